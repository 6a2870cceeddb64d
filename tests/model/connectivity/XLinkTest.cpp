/*
 * Checks what a link writes, reads, copies, draws and reports, from the links of single IO points
 * up to its property sheet. Most tests build a bare link from its kind with makeLink, set its
 * public fields directly and compare the captured text to the last character. The tests about ends
 * build a schematic with two fixtures and let an IO point create the link, so that both components
 * are attached. The connectivity scope is the first local of a test, so it is in place before the
 * first link is made and goes after the last one. The DXF origin is shared by the whole program,
 * so a test that moves it does so through a guard.
 */
#include "XConnectivityTestSupport.h"

#include <model/component/XBOMData.h>
#include <base/parameters/XPropertyDataList.h>
#include <export/XDxfDocWriter.h>

namespace
{
    std::unique_ptr<XLink> makeLink (KavrelObjectID kind)
    {
        // The factory hands back a base object; the cast gives null when the kind yields nothing
        // or something other than a link.
        std::unique_ptr<XLink> link (dynamic_cast<XLink*> (XBaseObject::XcreateObject (kind, nullptr, nullptr)));
        // ASSERT_NE needs a function returning void, so a failure is only recorded here and the
        // caller still receives the null pointer.
        EXPECT_NE (link, nullptr) << kind;
        return link;
    }

    /** Sets the DXF writer's origin for the scope. */
    struct ScopedDxfOrigin
    {
        ScopedDxfOrigin (int x, int y)
        {
            XDxfDocWriter::C_SingletonDXF.originX = x;
            XDxfDocWriter::C_SingletonDXF.originY = y;
        }

        // The origin goes back to 0, 0 and not to its earlier value, so these guards are not meant
        // to be nested.
        ~ScopedDxfOrigin()
        {
            XDxfDocWriter::C_SingletonDXF.originX = 0;
            XDxfDocWriter::C_SingletonDXF.originY = 0;
        }
    };
}

//==============================================================================
TEST (XLink, LocalLogicLinkOfTheExampleIsWrittenByteForByteAndReadBack)
{
    XConnectivityScope scope;
    // SRCIDX is missing because the source index is 0: an attribute with its default value is not
    // written, and reading must give the 0 back.
    const juce::String golden ("\n<LL_LNK DEF_ID=\"290001\" SRCID=\"13\" DSTID=\"14\" DSTIDX=\"8\" SX=\"260\" SY=\"270\""
                               " EX=\"430\" EY=\"350\" T=\"2\" P0X=\"360\" P0Y=\"270\" P1X=\"360\" P1Y=\"350\">\n</LL_LNK>");

    auto link = makeLink (290001);
    link->linkSourceCompID = 13;
    link->linkDestCompID = 14;
    link->linkDestInIndex = 8;
    link->linkXStart = 260;
    link->linkYStart = 270;
    link->linkXEnd = 430;
    link->linkYEnd = 350;
    link->linkType = 2;
    link->linkXCoord[0] = 360;
    link->linkYCoord[0] = 270;
    link->linkXCoord[1] = 360;
    link->linkYCoord[1] = 350;
    EXPECT_EQ (XwrittenBy (*link), golden);

    auto reread = makeLink (290001);
    ASSERT_TRUE (reread->XloadXML (XparseElement (golden).get()));
    // The file holds no point count. It follows from T: type 2 has 2 bend points, type 3 has 4 and
    // type 4 has 6.
    EXPECT_EQ (reread->linkPointCount, 2);
    // No attribute stands for this flag either; finding a bend coordinate such as P0X sets it.
    EXPECT_TRUE (reread->linkCustomPath);
    EXPECT_EQ (reread->linkSourceOutIndex, 0);
    // Writing the reread link again also covers the fields that have no expectation of their own
    // above.
    EXPECT_EQ (XwrittenBy (*reread), golden);
}

TEST (XLink, EachKindWritesItsElement)
{
    XConnectivityScope scope;

    // A null element marks a kind that has no element name and writes its attributes alone.
    struct Case { KavrelObjectID kind; const char* element; };
    const Case cases[] = {
        { 290000, "LA_LNK" }, { 290001, "LL_LNK" }, { 290002, "NA_LNK" }, { 290003, "NL_LNK" }, { 290004, "SA_LNK" },
        { 290005, "SL_LNK" }, { 290006, "LC_LNK" }, { 290007, "NC_LNK" }, { 290008, "SC_LNK" }, { 290009, "SE_LNK" },
        { 290010, "S232_LNK" }, { 290011, "S485_LNK" }, { 290012, "SPOT_LNK" }, { 290013, "DD_LNK" },
        { 290014, "CL_LNK" }, { 290015, "CN_LNK" }, { 290016, "CB_LNK" }, { 290017, "SUSB_LNK" },
        { 90000, nullptr }, { 90001, nullptr }, { 90002, nullptr }, { 90003, nullptr },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.kind);
        auto link = makeLink (c.kind);
        // The Dante routing cable is locked from the start.
        const auto attributes = " DEF_ID=\"" + juce::String (c.kind) + "\"" + (c.kind == 290013 ? " NON_EDITABLE=\"TRUE\"" : "") + ">";
        // juce::String turns the null pointer into an empty string, so the nameless kinds expect
        // just the attributes and the closing bracket.
        const juce::String name (c.element);
        EXPECT_EQ (XwrittenBy (*link), name.isEmpty() ? attributes : "\n<" + name + attributes + "\n</" + name + ">");
    }
}

TEST (XLink, AttributesReadAsTheFileHasThem)
{
    XConnectivityScope scope;

    // The columns are the attributes read, the expected point count, custom path flag and tag
    // flag, and the attributes written back.
    struct Case { const char* attributes; int points; bool custom; bool tag; const char* written; };
    // Ids are held in 16 unsigned bits: 70000 becomes 70000 - 65536 = 4464 and -1 becomes 65535.
    // Numbers are read up to the first character that is not a digit, so "3x" gives 3. TAG counts
    // only as upper-case "TRUE", yet the tag name is kept without it. Attribute names are
    // case-sensitive, so sx does not replace SX.
    const Case cases[] = {
        { "", 0, false, false, "" },
        { " P0Y=\"5\"", 0, true, false, " P0Y=\"5\"" },
        { " T=\"5\" P2X=\"3\"", 0, true, false, " T=\"5\" P2X=\"3\"" },
        { " T=\"1\"", 0, false, false, " T=\"1\"" },
        { " T=\"3\"", 4, false, false, " T=\"3\"" },
        { " T=\"4\" P5Y=\"-1\"", 6, true, false, " T=\"4\" P5Y=\"-1\"" },
        { " TAG=\"true\" TAG_N=\"a&amp;b\"", 0, false, false, " TAG_N=\"a&amp;b\"" },
        { " TAG=\"TRUE\"", 0, false, true, " TAG=\"TRUE\"" },
        { " SRCID=\"70000\" DSTID=\"-1\"", 0, false, false, " SRCID=\"4464\" DSTID=\"65535\"" },
        { " SRCIDX=\"-1\" DSTIDX=\"3x\" B=\"7\"", 0, false, false, " B=\"7\" SRCIDX=\"-1\" DSTIDX=\"3\"" },
        { " SX=\"1\" SY=\"2\" EX=\"3\" EY=\"4\" sx=\"9\"", 0, false, false, " SX=\"1\" SY=\"2\" EX=\"3\" EY=\"4\"" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.attributes);
        auto link = makeLink (90000);
        // Odd values do not make the load fail; they are converted or passed over, and the row
        // states what remains.
        EXPECT_TRUE (link->XloadXML (XelementWith (c.attributes).get()));
        EXPECT_EQ (link->linkPointCount, c.points);
        EXPECT_EQ (link->linkCustomPath, c.custom);
        EXPECT_EQ (link->linkIsTag, c.tag);
        // The written order is the link's own and not that of the input: B moves ahead of SRCIDX.
        EXPECT_EQ (XattributesOf (*link), " DEF_ID=\"90000\"" + juce::String (c.written));
    }
}

// The fields get values other than their defaults, since an attribute that is left out causes no
// write that could fail.
TEST (XLink, EveryFailedWriteStopsTheLink)
{
    XConnectivityScope scope;
    auto link = makeLink (290004);
    link->componentID = 3;
    link->linkBehavior = 1;
    link->linkSourceCompID = 2;
    link->linkDestCompID = 4;
    link->linkSourceOutIndex = 1;
    link->linkDestInIndex = 2;
    link->linkXStart = link->linkYStart = link->linkXEnd = link->linkYEnd = 7;
    link->linkType = 4;
    link->linkIsTag = true;
    // The angle brackets have to be escaped in XML, which brings the escaping into the writes
    // under test.
    link->linkTagName = "T<1>";

    // Counting from 1 keeps the first coordinate from being 0, which would leave it out of the
    // file.
    for (int i = 0; i < XLink::C_maxBendPoints; ++i)
        link->linkXCoord[i] = link->linkYCoord[i] = i + 1;

    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& out) { return link->XupdateXML (&out, true, false, false); });
}

TEST (XLink, CloneCopiesTheWireButNotItsEnds)
{
    XConnectivityScope scope;
    auto schematic = XmakeContainer (1000, 1000);
    auto& a = XaddFixture (*schematic, 1, XtwoByTwo());
    XaddFixture (*schematic, 2, XtwoByTwo());
    // The arguments are source component, output index, destination component and input index:
    // output 0 of component 1 to input 1 of component 2.
    auto* link = dynamic_cast<XLink*> (a.out (0).XcreateNewOutputLink (1, 0, 2, 1));
    ASSERT_NE (link, nullptr);
    link->linkType = 3;
    link->linkPointCount = 4;
    link->linkCustomPath = true;
    // Index 5 lies past the 4 points in use. The clone must carry it too, so the coordinates are
    // copied whole and not up to the count.
    link->linkXCoord[5] = 11;
    link->linkIsTag = true;
    link->linkTagName = "Feed";

    auto copy = makeLink (290000);
    link->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->linkSourceCompID, 1);
    EXPECT_EQ (copy->linkDestCompID, 2);
    EXPECT_EQ (copy->linkDestInIndex, 1);
    EXPECT_EQ (copy->linkPointCount, 4);
    EXPECT_EQ (copy->linkXCoord[5], 11);
    EXPECT_TRUE (copy->linkCustomPath);
    EXPECT_EQ (copy->linkTagName, "Feed");
    // The ids come across but the component pointers stay null: a clone knows which components it
    // ran between without being attached to them.
    EXPECT_EQ (copy->sourceComponent, nullptr);
    EXPECT_EQ (copy->destComponent, nullptr);

    XLogCapture log;
    // A component that is no link is refused by XLink itself, before the base class is called.
    XComponent notALink;
    link->XobjectClone (&notALink, true);
    EXPECT_TRUE (log.contains ("*ERROR  * XLink::XobjectClone: Invalid object type!"));
    // This has to be checked before the null clone below, which does log the base class's message.
    EXPECT_FALSE (log.contains ("XComponent::XobjectClone"));
    // A null target gets past the link's own check and is reported by XComponent.
    link->XobjectClone (nullptr, true);
    EXPECT_TRUE (log.contains ("*ERROR  * XComponent::XobjectClone: Invalid object type!"));
}

TEST (XLink, DrawsOnePolylineThroughItsBendPoints)
{
    XConnectivityScope scope;
    // With this origin x is 5 + x and y is 500 - y, because DXF counts y upwards: the start 10, 20
    // is drawn at 15, 480.
    const ScopedDxfOrigin origin (5, 500);

    struct Case { int type; unsigned int colour; juce::StringArray vertices; const char* colourGroup; };
    // Type 0 has no bends, type 4 has six and type 2 has two, drawn between start and end. The
    // colour 0x2020A0 is 2105504 in decimal, as group 420 holds it.
    const Case cases[] = {
        { 0, XDxfDocWriter::C_noColour, { "15", "480", "45", "460" }, "" },
        { 4, XDxfDocWriter::C_noColour, { "15", "480", "6", "499", "7", "498", "8", "497", "9", "496", "10", "495",
                                          "11", "494", "45", "460" }, "" },
        { 2, 0x2020A0, { "15", "480", "6", "499", "7", "498", "45", "460" }, "2105504" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.type);
        auto link = makeLink (90000);
        link->linkXStart = 10;
        link->linkYStart = 20;
        link->linkXEnd = 40;
        link->linkYEnd = 40;
        link->linkType = c.type;
        // The count is normally derived on loading; here it is set by hand with the same rule, so
        // type 4 gives 2 * 4 - 2 = 6.
        link->linkPointCount = c.type >= 2 ? 2 * c.type - 2 : 0;

        // Coordinates past the count are filled as well, so a drawing that ignored the count would
        // show extra vertices.
        for (int i = 0; i < XLink::C_maxBendPoints; ++i)
        {
            link->linkXCoord[i] = i + 1;
            link->linkYCoord[i] = i + 1;
        }

        unsigned int handle = 77;
        XRecordingOutputStream out;
        // The plain call draws without a colour group; only the variant that takes a colour may
        // write group 420.
        EXPECT_TRUE (c.colour == XDxfDocWriter::C_noColour ? link->XprintDXF (&out, nullptr, nullptr, handle)
                                                           : link->XprintDXFAttribute (&out, nullptr, nullptr, handle, c.colour));
        // The handle is passed by reference: the entity takes 77 and leaves 78 for the next one.
        EXPECT_EQ (handle, 78u);

        const auto entities = XparseDxfEntities (out.text());
        ASSERT_EQ (entities.size(), 1u);
        EXPECT_EQ (entities[0].type, "LWPOLYLINE");
        EXPECT_EQ (entities[0].value ("5"), "77");
        EXPECT_EQ (entities[0].values ("100"), juce::StringArray ({ "AcDbEntity", "AcDbPolyline" }));
        // For a row without a colour the empty text means that the group is absent.
        EXPECT_EQ (entities[0].value ("420"), c.colourGroup);
        EXPECT_EQ (entities[0].value ("90"), juce::String (c.vertices.size() / 2));

        juce::StringArray vertices;

        for (const auto& group : entities[0].groups)
            if (group.first == "10" || group.first == "20")
                vertices.add (group.second);

        EXPECT_EQ (vertices, c.vertices);

        // Nothing but these groups: no layer, flags, width or elevation.
        EXPECT_EQ ((int) entities[0].groups.size(), 4 + (c.colourGroup[0] != 0 ? 1 : 0) + c.vertices.size());
    }
}

TEST (XLink, BillOfMaterialsRowIsNumberedAndFiled)
{
    XConnectivityScope scope;
    auto link = makeLink (290001);
    juce::Array<XBOMData*> list;
    bool used = false;
    int items = 2, subs = 5;

    XBOMData row;
    // With the fourth flag set the row becomes a new item, one past the 2 passed in, and keeps the
    // related number 5. The false second argument keeps it out of the list.
    link->XfillBOMList (&row, false, used, list, true, items, subs);
    EXPECT_TRUE (used);
    EXPECT_EQ (row.itemNumber, 3);
    EXPECT_EQ (row.relatedItemNumber, 5);
    EXPECT_TRUE (list.isEmpty());

    // The list holds plain pointers and does not own them, so the row is deleted by hand below.
    auto* filed = new XBOMData();
    link->XfillBOMList (filed, true, used, list, false, items, subs);
    EXPECT_EQ (list, juce::Array<XBOMData*> ({ filed }));
    // Without the item flag the related number moves on instead, from 5 to 6.
    EXPECT_EQ (filed->relatedItemNumber, 6);
    delete filed;

    XLogCapture log;
    // Cleared again so that a null row wrongly counted as used would show.
    used = false;
    link->XfillBOMList (nullptr, true, used, list, false, items, subs);
    EXPECT_FALSE (used);
    EXPECT_EQ (subs, 6);
    EXPECT_TRUE (log.contains ("*ERROR  * XLink::XfillBOMList: null bomData"));
}

TEST (XLink, LabelEntriesFollowTheEndsThatAreThere)
{
    XConnectivityScope scope;
    auto schematic = XmakeContainer (1000, 1000);
    auto& a = XaddFixture (*schematic, 1, XtwoByTwo());
    auto& b = XaddFixture (*schematic, 2, XtwoByTwo());
    // One end gets a label and the other only a base label, to show that the base label stands in
    // when there is no label.
    a.out (0).ioLabel = "Mix";
    b.in (1).ioBaseLabel = "Aux";

    auto* link = dynamic_cast<XLink*> (a.out (0).XcreateNewOutputLink (1, 0, 2, 1));
    // The third input of the fixture is an in-out point, which can be the source of a link
    // although it is in the input list.
    auto* bus = dynamic_cast<XLink*> (a.in (2).XcreateNewInputAndOutputSourceLink (1, 2, 2, 2));
    ASSERT_NE (link, nullptr);
    ASSERT_NE (bus, nullptr);
    a.in (2).ioLabel = "Bus A";
    bus->linkIsTag = true;
    bus->linkTagName = "Feed";

    XPropertyDataList list;
    link->XloadPropertyAttributes (list, true, false);
    EXPECT_EQ (list.entries[KPROP_SOURCE_LABEL].value.toString(), "Mix");
    EXPECT_EQ (list.entries[KPROP_DEST_LABEL].value.toString(), "Aux");
    EXPECT_TRUE (list.entries[KPROP_PROPAGATE_LABEL].present);
    EXPECT_FALSE (list.entries[KPROP_PROPAGATE_LABEL].readOnly);
    // The wire tag entry depends on the tag flag, which is set on the bus alone.
    EXPECT_FALSE (list.entries[KPROP_WIRE_TAG_LABEL].present);

    // An in-out link's source stands in the input list.
    XPropertyDataList busList;
    // The first flag says whether the sheet may be edited; with false the label is offered
    // read-only.
    bus->XloadPropertyAttributes (busList, false, true);
    EXPECT_EQ (busList.entries[KPROP_SOURCE_LABEL].value.toString(), "Bus A");
    EXPECT_TRUE (busList.entries[KPROP_SOURCE_LABEL].readOnly);
    EXPECT_EQ (busList.entries[KPROP_WIRE_TAG_LABEL].value.toString(), "Feed");

    // Without its destination the link offers neither 36 nor 37.
    b.in (1).XremoveInputLink (link);
    // The input has already let go of the link; clearing the pointer completes the state of a link
    // with one end.
    link->destComponent = nullptr;
    XPropertyDataList halfList;
    link->XloadPropertyAttributes (halfList, true, false);
    EXPECT_TRUE (halfList.entries[KPROP_SOURCE_LABEL].present);
    EXPECT_FALSE (halfList.entries[KPROP_DEST_LABEL].present);
    EXPECT_FALSE (halfList.entries[KPROP_PROPAGATE_LABEL].present);

    juce::var label ("X");
    // Propagating needs both ends, and the name is no property a link accepts. Both calls must
    // return false and leave the source label as it was.
    EXPECT_FALSE (link->XupdatePropertyAttributes (KPROP_PROPAGATE_LABEL, label));
    EXPECT_FALSE (link->XupdatePropertyAttributes (KPROP_NAME, label));
    EXPECT_EQ (a.out (0).ioLabel, "Mix");
}
