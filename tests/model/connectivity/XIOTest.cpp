/*
 * Drives connection points through creation, XML writing and reading, cloning, renumbering, DXF
 * drawing, bill of materials rows and property edits, and compares the outcome with literal text
 * and values. Points come from the object factory and are then set up through their public fields.
 * A link is made from the point that owns it, is listed there, and may also be entered at the
 * point where it ends, so one link object can sit in the lists of two points. Each test declares
 * its XConnectivityScope first, so that the scope outlives the points and links made after it.
 */
#include "XConnectivityTestSupport.h"

#include <model/component/XBOMData.h>
#include <base/parameters/XPropertyDataList.h>
#include <export/XDxfDocWriter.h>

namespace
{
    /** A point of kind made by the factory, as a component makes it. */
    std::unique_ptr<XIO> ioMakePoint (KavrelObjectID kind, int direction = XIO_INPUT, XBaseObject* owner = nullptr)
    {
        // The cast gives null for an object that is no point, so the check below reports a wrong
        // class as well as a failed creation, along with the kind.
        std::unique_ptr<XIO> point (dynamic_cast<XIO*> (XBaseObject::XcreateObject (kind, owner, nullptr)));
        EXPECT_NE (point, nullptr) << kind;

        // EXPECT_NE records the failure but lets the function run on, so null has to be kept away
        // from the field access.
        if (point != nullptr)
            point->ioInOut = direction;

        return point;
    }

    /** A link of the point's kind, made with the point as its owner and listed there. */
    XLink& addLink (XIO& point, unsigned short destID, int destIndex)
    {
        // The link kind is asked of the point and not passed in: a point of kind 280000 gets a
        // 290000 link.
        auto* link = dynamic_cast<XLink*> (XBaseObject::XcreateObject (point.XgetLinkObjectID(), &point, nullptr));
        link->linkDestCompID = destID;
        link->linkDestInIndex = destIndex;
        // Direction picks the list: an in-out point takes the link among its in-out source links,
        // and a point of another direction takes it as an output link. Set ioInOut before calling
        // this, since changing it later would not move the link.
        EXPECT_TRUE (point.ioInOut == XIO_INOUT ? point.XaddInOutSourceLink (link) : point.XaddOutputLink (link));
        return *link;
    }
}

//==============================================================================
TEST (XIO, LocalAudioInputOfTheExampleIsWrittenByteForByteAndReadBack)
{
    XConnectivityScope scope;
    // PT and IO are missing because local audio and input are both 0, while the point number 1 is
    // written as NU.
    const juce::String golden ("\n<LA_IN DEF_ID=\"280000\" BLBL=\"CPU 2\" GT=\"1\" GI=\"1\" NU=\"1\"></LA_IN>");

    auto point = ioMakePoint (280000);
    point->ioBaseLabel = "CPU 2";
    point->ioGroupType = 1;
    point->ioGroupIndex = 1;
    point->ioPointNum = 1;
    EXPECT_EQ (XwrittenBy (*point), golden);

    auto reread = ioMakePoint (280000);
    // A failed read stops the test here, since the field checks would then only describe an unread
    // point. The parsed element is a temporary that lives until this statement ends, long enough
    // for the call.
    ASSERT_TRUE (reread->XloadXML (XparseElement (golden).get()));
    EXPECT_EQ (reread->ioPointType, XIOTYPE_LOCAL_AUDIO);
    EXPECT_EQ (reread->ioInOut, XIO_INPUT);
    EXPECT_EQ (reread->ioPointNum, 1);
    EXPECT_EQ (reread->ioGroupType, 1);
    EXPECT_EQ (reread->ioGroupIndex, 1);
    EXPECT_EQ (reread->ioBaseLabel, "CPU 2");
    EXPECT_TRUE (reread->ioOutputLinks.isEmpty());
    // Writing the reread point again closes the round trip, which also shows that reading added
    // nothing that would be written.
    EXPECT_EQ (XwrittenBy (*reread), golden);

    // Zero values are never written: a bare point has no attribute of its own.
    EXPECT_EQ (XwrittenBy (*ioMakePoint (280000)), "\n<LA_IN DEF_ID=\"280000\"></LA_IN>");
}

TEST (XIO, AttributesReadAsTheFileHasThem)
{
    XConnectivityScope scope;

    // The first column goes in; the next four are the fields expected after reading, and the last
    // is the text the point then writes.
    struct Case { const char* attributes; int type; int direction; int number; const char* label; const char* written; };
    // PT 21 and IO 99 are out of range and leave the preset 4 and 1 alone, whereas an explicit 0
    // replaces them and then drops out of the written text. Numbers are read leniently: "7x" gives
    // 7 and " 2" gives 2. Attribute names are matched by case, so lbl does not disturb LBL.
    const Case cases[] = {
        // A system audio port starts as kind 4; set to output before reading.
        { "", 4, 1, 0, "", " DEF_ID=\"280004\" PT=\"4\" IO=\"1\"" },
        { " PT=\"21\" IO=\"99\"", 4, 1, 0, "", " DEF_ID=\"280004\" PT=\"4\" IO=\"1\"" },     // "absent"
        { " PT=\"0\" IO=\"0\"", 0, 0, 0, "", " DEF_ID=\"280004\"" },
        { " PT=\"7x\" IO=\" 2\" NU=\"-3\"", 7, 2, -3, "", " DEF_ID=\"280004\" PT=\"7\" IO=\"2\" NU=\"-3\"" },
        { " LBL=\"a &amp; &lt;b&gt;\" lbl=\"x\"", 4, 1, 0, "a & <b>",
          " DEF_ID=\"280004\" LBL=\"a &amp; &lt;b&gt;\" PT=\"4\" IO=\"1\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        // Starting as an output makes an untouched direction, 1, distinguishable from one that was
        // read as 0.
        auto point = ioMakePoint (280004, XIO_OUTPUT);
        point->ioLabel = "stale";   // a label not in the element does not survive reading it
        EXPECT_TRUE (point->XloadXMLAttribute (XelementWith (c.attributes).get()));
        EXPECT_EQ (point->ioPointType, c.type);
        EXPECT_EQ (point->ioInOut, c.direction);
        EXPECT_EQ (point->ioPointNum, c.number);
        EXPECT_EQ (point->ioLabel, c.label);
        EXPECT_EQ (XattributesOf (*point), c.written);
    }
}

TEST (XIO, EachKindWritesItsElementAndMakesItsLinks)
{
    XConnectivityScope scope;

    // lineBreak tells whether a line break stands between the opening tag and the closing one, as
    // it does for NA, NL and NC.
    struct Case { KavrelObjectID kind; const char* prefix; KavrelObjectID link; bool lineBreak; };
    // Link kinds follow the point's offset up to 280013. PA, PL and PC then share the links of LA,
    // LL and LC, so the later kinds lag by three: 280017 makes 290014, not 290017.
    const Case cases[] = {
        { 280000, "LA", 290000, false }, { 280001, "LL", 290001, false }, { 280002, "NA", 290002, true },
        { 280003, "NL", 290003, true },  { 280004, "SA", 290004, false }, { 280005, "SL", 290005, false },
        { 280006, "LC", 290006, false }, { 280007, "NC", 290007, true },  { 280008, "SC", 290008, false },
        { 280009, "SE", 290009, false }, { 280010, "S232", 290010, false }, { 280011, "S485", 290011, false },
        { 280012, "SPOT", 290012, false }, { 280013, "DD", 290013, false }, { 280014, "PA", 290000, false },
        { 280015, "PL", 290001, false }, { 280016, "PC", 290006, false }, { 280017, "CL", 290014, false },
        { 280018, "CN", 290015, false }, { 280019, "CB", 290016, false }, { 280020, "SUSB", 290017, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        // The type is the kind's offset from 280000 and also its index in C_IOTypeToObjectID, so
        // 280017 must stand at index 17.
        const int type = (int) (c.kind - 280000);
        EXPECT_EQ (XIO::C_IOTypeToObjectID[type], c.kind);

        // Direction 5 lies beyond the three named ones and still yields INOUT, so an odd value
        // does not leave the element without a name.
        const struct { int direction; const char* suffix; } directions[] = { { 0, "IN" }, { 1, "OUT" }, { 2, "INOUT" }, { 5, "INOUT" } };

        for (const auto& d : directions)
        {
            auto point = ioMakePoint (c.kind, d.direction);
            EXPECT_EQ (point->ioPointType, type);
            EXPECT_EQ (point->XgetLinkObjectID(), c.link);

            const juce::String name = juce::String (c.prefix) + "_" + d.suffix;
            const auto text = XwrittenBy (*point);
            // Only the two ends of the text are compared, because the attributes between them vary
            // with type and direction. Kind 280002 as an output starts with NA_OUT and its DEF_ID
            // and ends with a line break before the closing tag.
            EXPECT_TRUE (text.startsWith ("\n<" + name + " DEF_ID=\"" + juce::String (c.kind) + "\"")) << text;
            EXPECT_TRUE (text.endsWith ((c.lineBreak ? ">\n</" : "></") + name + ">")) << text;
        }
    }

    // The generic kinds write no element name and make the plain links.
    const struct { KavrelObjectID kind; KavrelObjectID link; } generic[] = {
        { 80000, 90000 }, { 80001, 90000 }, { 80002, 90002 }, { 80003, 90000 } };

    for (const auto& g : generic)
    {
        auto point = ioMakePoint (g.kind);
        EXPECT_EQ (point->XgetLinkObjectID(), g.link);
        EXPECT_EQ (XwrittenBy (*point), " DEF_ID=\"" + juce::String (g.kind) + "\">");
    }

    // These tables are read by position, so an entry inserted or dropped would shift the names
    // after it. In C_IOTypeName the index is the kind's offset: 13 belongs to 280013 and 19 to
    // 280019.
    EXPECT_EQ (XIO::C_IOTypeName[13], "Dante Detail");
    EXPECT_EQ (XIO::C_IOTypeName[19], "Controller Byte Stream");
    EXPECT_EQ (XIO::C_DSPAllowedInputOutputIO[6], "");
    EXPECT_EQ (XIO::C_SystemAllowedInputIO[10], "SUSB_IN");
    EXPECT_EQ (XIO::C_DeviceAllowedInputOutputIO[5], "NC_INOUT");
    EXPECT_EQ (XIO::C_CTLAllowedOutputIO[2], "CB_OUT");
}

TEST (XIO, ReadsItsOwnLinkChildrenAndTheOlderOnes)
{
    XConnectivityScope scope;

    // firstKind is the object ID expected of the first link, with 0 where no link is to be looked
    // at.
    struct Case { KavrelObjectID kind; int direction; const char* children; int outputLinks; int inOutLinks;
                  KavrelObjectID firstKind; bool loads; const char* logged; };
    // Tag names match regardless of case. A LA_LNK with ID 9999999 or with none is skipped and the
    // load still succeeds, but an ID of the wrong link kind, or of an object that is no link,
    // fails the load. The older LNK needs no ID, and one that it has does not count: 90001 under a
    // 280000 point still becomes a 290000 link.
    const Case cases[] = {
        { 280000, 1, "<LA_LNK DEF_ID=\"290000\" DSTID=\"4\"/><la_lnk DEF_ID=\"290000\" DSTID=\"5\"/>", 2, 0, 290000, true, "" },
        { 280000, 1, "<LA_LNK DEF_ID=\"9999999\"/><LA_LNK/><LA_LNK DEF_ID=\"290000\"/>", 1, 0, 290000, true, "" },
        { 280000, 0, "<LA_LNK DEF_ID=\"290000\"/><LNK/>", 0, 0, 0, true, "" },                // inputs hold none
        { 280004, 1, "<SA_LNK DEF_ID=\"290008\"/>", 0, 0, 0, false,                            // saved as SC_LNK, lost at the next open
          "*ERROR  * XSystemAudioIO::XloadXML: Link ID 290008 under SA_LNK is not of the point's kind 290004" },
        { 280000, 1, "<LA_LNK DEF_ID=\"290001\"/>", 0, 0, 0, false,
          "*ERROR  * XLocalAudioIO::XloadXML: Link ID 290001 under LA_LNK is not of the point's kind 290000" },
        { 280004, 1, "<SC_LNK DEF_ID=\"290008\"/>", 0, 0, 0, true, "" },
        { 280014, 2, "<LA_LNK DEF_ID=\"290000\" B=\"1\"/><PA_LNK DEF_ID=\"290000\"/>", 0, 1, 290000, true, "" },
        { 280000, 1, "<LNK DEF_ID=\"90001\" DEF_NAME=\"x\"/>", 1, 0, 290000, true, "" },       // made by the point's kind
        { 280000, 2, "<Lnk/>", 0, 1, 290000, true, "" },                                       // in-out link whatever B says
        { 280000, 1, "<LA_LNK DEF_ID=\"280000\"/>", 0, 0, 0, false,
          "*ERROR  * XLocalAudioIO::XloadXML: Object ID 280000 under LA_LNK is not a link" },
        { 280000, 1, "<LA_LNK DEF_ID=\"37\"/>", 0, 0, 0, false, "XBaseObject->XcreateObject" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.children);
        // A new capture for each case, opened before the load, keeps a message of an earlier case
        // from satisfying a later one.
        XLogCapture log;
        auto point = ioMakePoint (c.kind);
        // The helper makes the point an input, so the IO given here has to take effect for the
        // links to be kept and to reach the right list.
        const auto element = XparseElement ("<P DEF_ID=\"" + juce::String (c.kind) + "\" IO=\"" + juce::String (c.direction)
                                            + "\">" + c.children + "</P>");

        EXPECT_EQ (point->XloadXML (element.get()), c.loads);
        EXPECT_EQ (point->ioOutputLinks.size(), c.outputLinks);
        EXPECT_EQ (point->ioInOutSourceLinks.size(), c.inOutLinks);

        if (c.firstKind != 0)
        {
            // The expected counts choose the list, as no case fills both.
            auto& list = c.outputLinks > 0 ? point->ioOutputLinks : point->ioInOutSourceLinks;
            EXPECT_EQ (list[0]->objectID, c.firstKind);
            EXPECT_EQ (list[0]->owner, point.get());
            EXPECT_EQ (dynamic_cast<XLink*> (list[0])->XisInOut(), c.inOutLinks > 0);
        }

        EXPECT_TRUE (log.contains (c.logged)) << log.text();
    }
}

TEST (XIO, EveryFailedWriteStopsThePointAndALinkFailsIt)
{
    XConnectivityScope scope;
    auto point = ioMakePoint (280001, XIO_OUTPUT);
    // A label and two links, one of them a tag, give the writer several places at which a write
    // can fail.
    point->ioLabel = "L";
    addLink (*point, 3, 1);
    addLink (*point, 4, 0).linkIsTag = true;

    // The whole element is tried first, then the attribute part on its own.
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& out) { return point->XupdateXML (&out, true, false, false); });
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& out) { return point->XupdateXMLAttribute (&out, false, false); });
}

TEST (XIO, DeepCloneGivesTheTargetLinksOfItsOwn)
{
    XConnectivityScope scope;
    auto source = ioMakePoint (280000, XIO_OUTPUT);
    source->ioLabel = "Mix";
    source->ioBaseLabel = "Out";
    source->ioPointNum = 3;
    source->ioCardSlot = 2;
    source->ioTypeIndex = 4;
    // Unlike the fields set above it, the colour is not carried over by the clone, and the target
    // keeps 0xFFFFFFFF.
    source->ioDXFLabelColour = 0xFF00EE33;
    auto& original = addLink (*source, 9, 1);
    original.linkXStart = 40;

    auto shallow = ioMakePoint (280000);
    source->XobjectClone (shallow.get(), false);
    EXPECT_EQ (shallow->ioInOut, XIO_OUTPUT);
    EXPECT_EQ (shallow->ioLabel, "Mix");
    EXPECT_EQ (shallow->ioPointNum, 3);
    EXPECT_EQ (shallow->ioCardSlot, 2);
    EXPECT_EQ (shallow->ioTypeIndex, 4);
    // True although the target holds no links, so ioConnected must not be taken as proof that a
    // link list has entries.
    EXPECT_TRUE (shallow->ioConnected);
    EXPECT_TRUE (shallow->ioOutputLinks.isEmpty());
    EXPECT_EQ (shallow->ioDXFLabelColour, 0xFFFFFFFFu);

    auto deep = ioMakePoint (280000);
    source->XobjectClone (deep.get(), true);
    // The count has to hold before the first element is used below.
    ASSERT_EQ (deep->ioOutputLinks.size(), 1);
    auto* copy = dynamic_cast<XLink*> (deep->ioOutputLinks[0]);
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy, &original);
    EXPECT_EQ (copy->owner, deep.get());
    EXPECT_EQ (copy->objectID, 290000);
    EXPECT_EQ (copy->linkDestCompID, 9);
    EXPECT_EQ (copy->linkXStart, 40);
    // The copied link knows its destination by number only, here component 9; the pointer is still
    // to be resolved.
    EXPECT_EQ (copy->destComponent, nullptr);

    XLogCapture log;
    // Neither a target of another class nor null stops the program; the log is where the test sees
    // the error.
    XComponent notAPoint;
    source->XobjectClone (&notAPoint, true);
    source->XobjectClone (nullptr, true);
    EXPECT_TRUE (log.contains ("*ERROR  * XIO::XobjectClone: Invalid object type!"));
    EXPECT_TRUE (log.contains ("*ERROR  * XComponent::XobjectClone: Invalid object type!"));
}

TEST (XIO, RenumberingCarriesTheLinksAlong)
{
    XConnectivityScope scope;
    // JUCE delivers change messages through its message manager, which this sets up. Declared
    // before the points, it is also torn down after them.
    juce::ScopedJuceInitialiser_GUI messageThread;

    auto output = ioMakePoint (280000, XIO_OUTPUT);
    auto& outgoing = addLink (*output, 2, 0);
    auto inOut = ioMakePoint (280000, XIO_INOUT);
    auto& incoming = addLink (*inOut, 2, 0);   // stands in for a link from elsewhere
    // The link now sits in both the source and the destination list of one point, so a renumbering
    // has to reach both of its ends.
    inOut->XaddInOutDestLink (&incoming);

    XChangeCounter outgoingChanges (outgoing), incomingChanges (incoming);

    // The number is already 0, so nothing changes and no message goes out.
    output->XsetPointIndex (0);
    EXPECT_EQ (outgoingChanges.delivered(), 0);

    output->XsetPointIndex (5);
    EXPECT_EQ (output->ioPointNum, 5);
    EXPECT_EQ (outgoing.linkSourceOutIndex, 5);
    EXPECT_EQ (outgoingChanges.delivered(), 1);

    // Both ends of the link move to 7, yet the listener hears of it once.
    inOut->XsetPointIndex (7);
    EXPECT_EQ (incoming.linkDestInIndex, 7);
    EXPECT_EQ (incoming.linkSourceOutIndex, 7);
    EXPECT_EQ (incomingChanges.delivered(), 1);
    // The extra entry is taken out while point and link are both alive, leaving the link only in
    // the list where addLink put it.
    inOut->XremoveInOutDestLink (&incoming);
}

TEST (XIO, LabelIsDrawnBesideThePointAsItsDirectionWants)
{
    XConnectivityScope scope;

    struct Case { int direction; const char* label; const char* base; int x; const char* alignment; const char* text; };
    // ioLabel wins over ioBaseLabel, which is used when the label is empty. With both empty the
    // label entity is still drawn, without text. Characters are written as Unicode escapes, so
    // "Out" becomes 004F, 0075 and 0074. Alignment 6 is middle right and 4 is middle left, which
    // makes the text grow away from the point.
    const Case cases[] = {
        { XIO_OUTPUT, "", "Out", 98, "6", "\\U+004F\\U+0075\\U+0074" },     // ends 2 left of the point
        { XIO_INPUT, "In", "Base", 115, "4", "\\U+0049\\U+006E" },          // starts 15 right of it
        { XIO_INOUT, "", "", 115, "4", "" },
    };

    for (const auto& c : cases)
    {
        auto point = ioMakePoint (280000, c.direction);
        point->ioLabel = c.label;
        point->ioBaseLabel = c.base;
        point->ioDXFLabelColour = 0x00EE33;

        // From x 100 the label lands at 100 - 2 = 98 for an output and at 100 + 15 = 115
        // otherwise; y is 400 - 4 = 396, and the text width is the 80 of the extent.
        juce::Point<int> position (100, 400), extent (80, 60);
        unsigned int handle = 60;
        XRecordingOutputStream out;
        EXPECT_TRUE (point->XprintDXF (&out, &position, &extent, handle));

        const auto entities = XparseDxfEntities (out.text());
        // The label, then the audio point's glyph.
        ASSERT_EQ (entities.size(), 2u);
        EXPECT_EQ (entities[0].type, "MTEXT");
        EXPECT_EQ (entities[1].type, "HATCH");
        EXPECT_EQ (entities[0].value ("10"), juce::String (c.x));
        EXPECT_EQ (entities[0].value ("20"), "396");
        EXPECT_EQ (entities[0].value ("41"), "80");
        EXPECT_EQ (entities[0].value ("40"), "5");
        EXPECT_EQ (entities[0].value ("71"), c.alignment);
        EXPECT_EQ (entities[0].value ("420"), juce::String (0x00EE33));
        EXPECT_EQ (entities[0].value ("1"), c.text);
        // Each entity takes one handle, so two entities move it from 60 to 62.
        EXPECT_EQ (handle, 62u);
    }
}

TEST (XIO, BillOfMaterialsRowsAreMadeWhereLinksEnd)
{
    XConnectivityScope scope;
    // Declared ahead of the points because they refer to it by plain pointer and must be gone
    // before it is.
    auto owner = XmakeFixture ({});
    auto source = ioMakePoint (280000, XIO_OUTPUT, owner.get());
    auto& link = addLink (*source, 1, 2);

    auto input = ioMakePoint (280000, XIO_INPUT, owner.get());
    input->ioPointNum = 2;
    input->XaddInputLink (&link);

    juce::Array<XBOMData*> list;
    bool added = false;
    int items = 4, subs = 0;
    XBOMData row;
    // With a row passed in, the point fills that row and leaves the list alone. The text counts
    // from one, so point number 2 reads "Input 3".
    input->XfillBOMList (&row, false, added, list, true, items, subs);
    EXPECT_EQ (row.inputConnections, "Input 3(Audio)");
    EXPECT_TRUE (added);
    EXPECT_EQ (row.itemNumber, 4);
    EXPECT_EQ (row.relatedItemNumber, 1);
    EXPECT_TRUE (list.isEmpty());

    // An in-out point whose only link ends in its destination links.
    auto inOut = ioMakePoint (280008, XIO_INOUT, owner.get());
    inOut->XaddInOutDestLink (&link);
    // With the second argument true the row must be null, and the point appends a new one to the
    // list. The related number runs on from the earlier call, from 1 to 2.
    inOut->XfillBOMList (nullptr, true, added, list, false, items, subs);
    ASSERT_EQ (list.size(), 1);
    EXPECT_EQ (list[0]->inputConnections, "Input 1(Control)");
    EXPECT_EQ (list[0]->relatedItemNumber, 2);

    XLogCapture log;
    // A row passed together with true is refused: the error is logged and the list keeps its one
    // entry.
    inOut->XfillBOMList (&row, true, added, list, false, items, subs);
    EXPECT_TRUE (log.contains ("*ERROR  * XIO::XfillBOMList: bomData should be null"));
    EXPECT_EQ (list.size(), 1);

    input->XremoveInputLink (&link);
    inOut->XremoveInOutDestLink (&link);

    // juce::Array does not delete what its pointers refer to, so the appended rows are freed here;
    // the local row was never in the list.
    for (auto* r : list)
        delete r;
}

TEST (XIO, LabelEntriesAndTheirEdits)
{
    XConnectivityScope scope;
    XScriptedPrompt prompt;

    auto output = ioMakePoint (280000, XIO_OUTPUT);
    output->ioLabel = "Left";

    XPropertyDataList list;
    EXPECT_TRUE (output->XloadPropertyAttributes (list, true, false));
    EXPECT_EQ (list.entries[KPROP_IO_POINT_LABEL].value.toString(), "Left");
    EXPECT_FALSE (list.entries[KPROP_IO_POINT_LABEL].readOnly);
    EXPECT_TRUE (list.entries[KPROP_IO_POINT_PROPAGATE_LABEL].present);

    XPropertyDataList inputList;
    // Direction and both flags differ from the first call. The label is now read-only and the
    // propagate entry is missing.
    ioMakePoint (280000, XIO_INPUT)->XloadPropertyAttributes (inputList, false, true);
    EXPECT_TRUE (inputList.entries[KPROP_IO_POINT_LABEL].readOnly);
    EXPECT_FALSE (inputList.entries[KPROP_IO_POINT_PROPAGATE_LABEL].present);

    // Blanks only clear the label; surrounding blanks stay.
    struct Case { const char* typed; const char* stored; };
    for (const Case& c : { Case { "   ", "" }, Case { " Vox ", " Vox " } })
    {
        juce::var value (c.typed);
        auto owner = XmakeFixture ({});
        auto point = ioMakePoint (280000, XIO_INPUT, owner.get());
        EXPECT_TRUE (point->XupdatePropertyAttributes (KPROP_IO_POINT_LABEL, value));
        EXPECT_EQ (point->ioLabel, c.stored);
        // Set for the blank entry too, although that leaves the label as empty as it was.
        EXPECT_TRUE (point->modified);
    }

    // A point without a component cannot have its label checked.
    juce::var value ("Lost");
    EXPECT_FALSE (output->XupdatePropertyAttributes (KPROP_IO_POINT_LABEL, value));
    EXPECT_EQ (output->ioLabel, "Left");
    // Exactly one box also proves that the two accepted edits above raised none.
    ASSERT_EQ (prompt.boxes.size(), 1u);
    EXPECT_EQ (prompt.boxes[0].titleRow, 341);
    EXPECT_EQ (prompt.boxes[0].firstButtonRow, 79);
    EXPECT_EQ (prompt.boxes[0].secondButtonRow, 80);

    juce::var other (3);
    EXPECT_FALSE (output->XupdatePropertyAttributes (KPROP_NAME, other));
}
