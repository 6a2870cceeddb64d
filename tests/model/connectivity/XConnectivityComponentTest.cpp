/*
 * Exercises a component that carries lists of input and output points: reading them from current
 * and older files, linking, listing, cloning, drawing and writing them. Most tests parse a short
 * piece of XML into a fixture component or place two linked fixtures in a container, then look at
 * the lists, the log and the written text. In-out points stand in the input list, so index 2 of
 * the two-by-two fixture's inputs is its in-out point. Refusals are told apart by the logged
 * message, so its exact wording matters. The fixture counts its rebuilds, which shows when points
 * are built from the definition instead of being read.
 */
#include "XConnectivityTestSupport.h"

#include <model/component/XBOMData.h>
#include <definitions/library/XDefinitionLibraryManager.h>

#include <functional>

namespace
{
    /** A fresh fixture component (DSP tables, or the system ones) reading text. */
    std::unique_ptr<XFixtureComponent> connectivityComponentLoaded (const juce::String& text, bool expected = true,
                                               XFixtureFamily family = XFixtureFamily::dsp,
                                               std::vector<XFixturePoint> points = {})
    {
        // The points are those the fixture creates when it is asked to build from its definition.
        // By default there are none, so what the lists then hold came from the text.
        auto component = std::make_unique<XFixtureComponent> (std::move (points), family);
        component->objectID = XFIXTURE_PASSING;
        // Initialisation comes before loading because it puts fields back to their starting values
        // and would wipe what was read.
        component->XobjectInitialize();
        // The parsed element lives only to the end of this statement. The result is checked here
        // and the component is returned even after a refused load, so callers can test the log or
        // the lists.
        EXPECT_EQ (component->XloadXML (XparseElement (text).get()), expected) << text;
        return component;
    }

    juce::String repeated (const juce::String& element, int times)
    {
        // With times at 0 the text stays empty.
        juce::String text;

        for (int i = 0; i < times; ++i)
            text << element;

        return text;
    }
}

//==============================================================================
TEST (XConnectivityComponent, PointsAreReadInDocumentOrderIntoTheirLists)
{
    // Declared first, so that it is still there when the components made under it are destroyed.
    XConnectivityScope scope;
    // The text claims nine inputs, but the count comes from the points really read. Unlike the
    // refusals in the next test, the last line's first three elements give no point and no error:
    // an id of 9999999, no id at all, and a network kind the DSP tables lack. That leaves three
    // inputs and two outputs.
    auto component = connectivityComponentLoaded ("<FIXTURE DEF_ID=\"700\" COMP_ID=\"3\" NAME=\"Mixer\" NUM_IN_IO=\"9\" CH_OFFSET_DONE=\"TRUE\">"
                             "<LA_IN DEF_ID=\"280000\" NU=\"5\"/>"
                             "<LA_OUT DEF_ID=\"280000\" IO=\"1\"/>"
                             "<LL_IN DEF_ID=\"280001\" NU=\"1\"/>"
                             "<LA_INOUT DEF_ID=\"280000\" IO=\"2\" NU=\"2\"/>"
                             "<LA_IN DEF_ID=\"9999999\"/><LA_IN/><NA_IN DEF_ID=\"280002\"/><SA_OUT DEF_ID=\"280004\" IO=\"1\"/>"
                             "</FIXTURE>");

    EXPECT_EQ (component->compName, "Mixer");
    EXPECT_EQ (component->numInPoints, 3);
    EXPECT_EQ (component->numOutPoints, 2);
    ASSERT_EQ (component->inputPoints.size(), 3);
    ASSERT_EQ (component->outputPoints.size(), 2);
    EXPECT_EQ (component->in (0).ioPointNum, 5);
    // Points of different kinds share one list, so an index follows the order in the document and
    // not the order within a kind.
    EXPECT_EQ (component->in (1).ioPointType, XIOTYPE_LOCAL_LOGIC);
    EXPECT_EQ (component->in (1).ioPointNum, 1);
    // The in-out point is placed after the two inputs, not among the outputs.
    EXPECT_EQ (component->in (2).ioInOut, XIO_INOUT);
    EXPECT_EQ (component->out (1).ioPointType, XIOTYPE_SYSTEM_AUDIO);
    EXPECT_EQ (component->in (0).owner, component.get());
    // CH_OFFSET_DONE="TRUE" tells the loader that the points are already in line, so nothing is
    // rebuilt.
    EXPECT_EQ (component->rebuilds, 0);

    // A file without the offset flag is brought into line with the points the
    // component builds; the base class cannot build and says so.
    auto unflagged = connectivityComponentLoaded ("<FIXTURE DEF_ID=\"700\"/>");
    EXPECT_EQ (unflagged->rebuilds, 1);

    XLogCapture log;
    XConnectivityComponent plain;
    plain.XobjectInitialize();
    // The missing implementation is only logged; the load itself still succeeds.
    EXPECT_TRUE (plain.XloadXML (XparseElement ("<C DEF_ID=\"700\"/>").get()));
    EXPECT_TRUE (log.contains ("*ERROR  * XConnectivityComponent::XreConstructIOPointsFromDefinition: Function NOT IMPLEMENTED"));
}

TEST (XConnectivityComponent, PointsItsListsCannotHoldAreRefused)
{
    XConnectivityScope scope;

    struct Case { const char* name; juce::String points; const char* logged; };
    // Each row is refused by a different check, and the message shows which one. Direction 0 is an
    // input, 1 an output and 2 an in-out point; the input list takes 0 and 2, the output list only
    // 1. In the third row the first point is valid, so the refusal comes from the second one
    // alone.
    const Case cases[] = {
        { "an unknown kind", "<LA_IN DEF_ID=\"37\"/>",
          "*ERROR  * XConnectivityComponent::XloadXML: Cannot create point LA_IN of object ID 37" },
        { "a link under a point's name", "<LA_IN DEF_ID=\"290000\"/>",
          "*ERROR  * XConnectivityComponent::XloadXML: Object of LA_IN is not an IO point" },
        { "an output among the inputs", "<LA_IN DEF_ID=\"280000\"/><LA_IN DEF_ID=\"280000\" IO=\"1\"/>",
          "*ERROR  * XConnectivityComponent::XloadXML: Point LA_IN of direction 1 cannot stand in the input list" },
        { "an input among the outputs", "<LA_OUT DEF_ID=\"280000\"/>",
          "*ERROR  * XConnectivityComponent::XloadXML: Point LA_OUT of direction 0 cannot stand in the output list" },
        { "an in-out point among the outputs", "<LA_OUT DEF_ID=\"280000\" IO=\"2\"/>",
          "*ERROR  * XConnectivityComponent::XloadXML: Point LA_OUT of direction 2 cannot stand in the output list" },
        { "a direction no list takes", "<LA_INOUT DEF_ID=\"280000\" IO=\"5\"/>",
          "*ERROR  * XConnectivityComponent::XloadXML: Point LA_INOUT of direction 5 cannot stand in the input list" },
        { "a kind past the last", "<LA_IN DEF_ID=\"280000\" PT=\"25\"/>",
          "*ERROR  * XConnectivityComponent::XloadXML: Point LA_IN of unknown point type 25" },
        { "a negative kind", "<LA_IN DEF_ID=\"280000\" PT=\"-1\"/>",
          "*ERROR  * XConnectivityComponent::XloadXML: Point LA_IN of unknown point type -1" },
        { "a generic point, which saves no element of its own", "<LA_OUT DEF_ID=\"80001\" IO=\"1\" BLBL=\"Preset Trigger\"/>",
          "*ERROR  * XConnectivityComponent::XloadXML: Point LA_OUT of object ID 80001 has no element of its own" },
        { "a plain point", "<LA_IN DEF_ID=\"80000\"/>",
          "*ERROR  * XConnectivityComponent::XloadXML: Point LA_IN of object ID 80000 has no element of its own" },
        { "a point saved under a name the component does not read", "<LA_IN DEF_ID=\"280019\"/>",
          "*ERROR  * XConnectivityComponent::XloadXML: Point LA_IN of object ID 280019 would be saved as CB_IN" },
        { "a point whose link cannot be made", "<LA_OUT DEF_ID=\"280000\" IO=\"1\"><LA_LNK DEF_ID=\"37\"/></LA_OUT>",
          "*ERROR  * XConnectivityComponent::XloadXML: Error loading point LA_OUT #0" },
        { "257 inputs", repeated ("<LA_IN DEF_ID=\"280000\"/>", 257),
          "*ERROR  * XConnectivityComponent::XloadXML: More than 256 input points" },
        { "257 outputs", repeated ("<LL_OUT DEF_ID=\"280001\" IO=\"1\"><LL_LNK DEF_ID=\"290001\"/></LL_OUT>", 257),
          "*ERROR  * XConnectivityComponent::XloadXML: More than 256 output points" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XLogCapture log;
        // The offset flag is set so that no rebuild takes part and the refusal is due to the
        // points alone.
        auto component = connectivityComponentLoaded ("<FIXTURE DEF_ID=\"700\" CH_OFFSET_DONE=\"TRUE\">" + c.points + "</FIXTURE>", false);
        EXPECT_TRUE (log.contains (c.logged)) << log.text();
    }

    // 256 points of each list still read.
    auto full = connectivityComponentLoaded ("<FIXTURE DEF_ID=\"700\" CH_OFFSET_DONE=\"TRUE\">"
                        + repeated ("<LA_IN DEF_ID=\"280000\"/>", 256) + repeated ("<LA_OUT DEF_ID=\"280000\" IO=\"1\"/>", 256)
                        + "</FIXTURE>");
    // The limit of 256 holds for each list by itself: this file reads 512 points in all.
    EXPECT_EQ (full->numInPoints, 256);
    EXPECT_EQ (full->numOutPoints, 256);
}

TEST (XConnectivityComponent, EveryPointIsDeletedWithTheComponent)
{
    XConnectivityScope scope;
    // More than a walk visits; the leak checker sees any that stays.
    std::vector<XFixturePoint> many (300, { 280001, XIO_OUTPUT, {} });
    // Points that are built, not read from a file, may go past 256, so clean-up must follow the
    // real size of the list.
    auto component = XmakeFixture (many);
    EXPECT_EQ (component->outputPoints.size(), 300);

    // Each link goes over to its point, which has to delete it. Were points beyond the 256th
    // skipped on destruction, their links would leak with them.
    for (auto* point : component->outputPoints)
        EXPECT_TRUE (point->XaddOutputLink (dynamic_cast<XComponent*> (XBaseObject::XcreateObject (290001, point, nullptr))));
}

TEST (XConnectivityComponent, OlderFilesReadOverTheBuiltPoints)
{
    XConnectivityScope scope;
    // The built points fix how many IN and OUT elements an older file must have: two and one.
    const std::vector<XFixturePoint> points { { 280000, XIO_INPUT, "L" }, { 280000, XIO_INPUT, "R" },
                                              { 280000, XIO_OUTPUT, "Out" } };

    // Older files name their points only IN and OUT, matched in any case, and carry no offset
    // flag. The points are therefore built first, and each element is read over the one in the
    // same place.
    auto component = connectivityComponentLoaded ("<FIXTURE DEF_ID=\"700\" COMP_ID=\"4\">"
                             "<in LBL=\"Left\"/><IN/>"
                             "<OUT NU=\"7\"><LNK DEF_ID=\"90001\" DEF_NAME=\"Link\" SRCID=\"4\" SRCIDX=\"0\" DSTID=\"5\" DSTIDX=\"0\"/></OUT>"
                             "</FIXTURE>",
                             true, XFixtureFamily::dsp, points);

    EXPECT_EQ (component->rebuilds, 1);     // built once; the flag the build sets spares a second
    EXPECT_EQ (component->in (0).ioLabel, "Left");
    EXPECT_EQ (component->in (0).ioBaseLabel, "");      // an older element without BLBL clears it
    // The second element has no NU, so the number 1 can only come from its place.
    EXPECT_EQ (component->in (1).ioPointNum, 1);
    EXPECT_EQ (component->out (0).ioPointNum, 0);   // numbered by place, not by NU
    ASSERT_EQ (component->out (0).ioOutputLinks.size(), 1);
    // The older link id 90001 is replaced by the kind that belongs to the audio point holding the
    // link.
    EXPECT_EQ (component->out (0).ioOutputLinks[0]->objectID, 290000);

    struct Case { const char* children; const char* logged; };
    // Too many elements fail at the first one without a built point, so a third IN is reported as
    // #2. Too few show only in the count afterwards, where the definition's number comes first: "2
    // vs 1" means two built and one read.
    const Case cases[] = {
        { "<IN/><IN/><IN/><OUT/>", "*ERROR  * XConnectivityComponent::XloadXML: Error loading OLD Input point #2" },
        { "<IN/><OUT/>", "*ERROR  * XConnectivityComponent::XloadXML: Number of IO IN points not match with definition 2 vs 1" },
        { "<IN/><IN/><OUT/><OUT/>", "*ERROR  * XConnectivityComponent::XloadXML: Error loading OLD Output point #1" },
        { "<IN/><IN/>", "*ERROR  * XConnectivityComponent::XloadXML: Number of IO OUT points not match with definition 1 vs 0" },
        { "<IN IO=\"1\"/><IN/><OUT/>", "*ERROR  * XConnectivityComponent::XloadXML: Point IN of direction 1 cannot stand in the input list" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.children);
        XLogCapture log;
        // The component is dropped at once; the helper has already checked the refusal, and only
        // the log is needed.
        connectivityComponentLoaded ("<FIXTURE DEF_ID=\"700\">" + juce::String (c.children) + "</FIXTURE>", false, XFixtureFamily::dsp, points);
        EXPECT_TRUE (log.contains (c.logged)) << log.text();
    }
}

TEST (XConnectivityComponent, DuplicateAndMisplacedLinksAreDroppedOnReading)
{
    XConnectivityScope scope;

    // The field "kept" is the number of links left on the point and "logged" the number of error
    // lines. Loading succeeds in every row: a bad link is dropped and does not fail the file.
    struct Case { const char* name; const char* points; int kept; int logged; const char* message; };
    // Links count as duplicates when all their ends agree. In the first row two links run to input
    // 1 of component 4 and the third to input 0, so one goes and two stay. The other rows compare
    // a link's stated source, and its in-out mark B, with the point holding it. A misplaced link
    // is removed, not moved to the point it names.
    const Case cases[] = {
        { "two links with the same ends",
          "<LA_OUT DEF_ID=\"280000\" IO=\"1\"><LA_LNK DEF_ID=\"290000\" SRCID=\"3\" DSTID=\"4\" DSTIDX=\"1\" SX=\"5\"/>"
          "<LA_LNK DEF_ID=\"290000\" SRCID=\"3\" DSTID=\"4\" DSTIDX=\"1\"/><LA_LNK DEF_ID=\"290000\" SRCID=\"3\" DSTID=\"4\"/></LA_OUT>",
          2, 1, "*ERROR  * XIO::XremoveDuplicateOutputLinks: Detected duplicate links! Removing duplicates" },
        { "a link from another component",
          "<LA_OUT DEF_ID=\"280000\" IO=\"1\"><LA_LNK DEF_ID=\"290000\" SRCID=\"9\" DSTID=\"4\"/></LA_OUT>",
          0, 1, "*ERROR  * XIO::XremoveLinksStartingElsewhere: Link from component 9 point #0 is held by point #0 of component 3. Removing it" },
        { "a link from another point",
          "<LA_OUT DEF_ID=\"280000\" IO=\"1\"><LA_LNK DEF_ID=\"290000\" SRCID=\"3\" SRCIDX=\"1\" DSTID=\"4\"/></LA_OUT>"
          "<LA_OUT DEF_ID=\"280000\" IO=\"1\" NU=\"1\"/>",
          0, 1, "*ERROR  * XIO::XremoveLinksStartingElsewhere: Link from component 3 point #1 is held by point #0 of component 3" },
        { "an in-out link under an output",
          "<LA_OUT DEF_ID=\"280000\" IO=\"1\"><LA_LNK DEF_ID=\"290000\" SRCID=\"3\" B=\"1\" DSTID=\"4\"/></LA_OUT>",
          0, 1, "*ERROR  * XIO::XremoveLinksStartingElsewhere: Link from component 3 point #0 (INOUT) is held by point #0" },
        { "an output link under an in-out point",
          "<LA_INOUT DEF_ID=\"280000\" IO=\"2\"><LA_LNK DEF_ID=\"290000\" SRCID=\"3\" DSTID=\"4\"/>"
          "<LA_LNK DEF_ID=\"290000\" SRCID=\"3\" B=\"1\" DSTID=\"4\"/></LA_INOUT>",
          1, 1, "*ERROR  * XIO::XremoveLinksStartingElsewhere: Link from component 3 point #0 is held by point #0" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XLogCapture log;
        auto component = connectivityComponentLoaded ("<FIXTURE DEF_ID=\"700\" COMP_ID=\"3\" CH_OFFSET_DONE=\"TRUE\">" + juce::String (c.points)
                                 + "</FIXTURE>");
        // In-out points are in the input list, so the row for one is recognised by that list not
        // being empty.
        auto& point = component->inputPoints.isEmpty() ? component->out (0) : component->in (0);
        // Links starting at an in-out point are kept apart from plain output links, so both lists
        // have to be added up.
        EXPECT_EQ (point.ioOutputLinks.size() + point.ioInOutSourceLinks.size(), c.kept);
        // The connected flag must follow the removal: a point that loses its last link is no
        // longer connected.
        EXPECT_EQ (point.ioConnected, c.kept > 0);
        // Taking out the nine-character mark "*ERROR  *" shortens the log by 9 for each error, so
        // the difference in length counts the errors. One error gives 9.
        EXPECT_EQ (log.text().length() - log.text().replace ("*ERROR  *", "").length(), c.logged * 9) << log.text();
        EXPECT_TRUE (log.contains (c.message)) << log.text();

        if (c.kept > 0 && point.ioOutputLinks.size() > 0)
        {
            // Only the first of the two duplicates carries SX="5", so this value tells which one
            // was kept.
            EXPECT_EQ (dynamic_cast<XLink*> (point.ioOutputLinks[0])->linkXStart, 5);   // the first stays
        }
    }
}

TEST (XConnectivityComponent, DanteIndexCountsTheNetworkAudioPointsOfEachList)
{
    XConnectivityScope scope;
    // The index counts the network points only, and each list starts again from 0. The inputs are
    // network, system, network and get 0, none and 1, whatever DANTE_IDX the file holds.
    auto component = connectivityComponentLoaded ("<FIXTURE DEF_ID=\"700\" CH_OFFSET_DONE=\"TRUE\">"
                             "<NA_IN DEF_ID=\"280002\" DANTE_IDX=\"9\"/><SA_IN DEF_ID=\"280004\"/><NA_IN DEF_ID=\"280002\"/>"
                             "<NA_OUT DEF_ID=\"280002\" IO=\"1\"/>"
                             "</FIXTURE>",
                             true, XFixtureFamily::system);

    // The cast to a reference throws if the point is of another kind, so a wrong list order cannot
    // pass unnoticed.
    auto danteIndex = [] (XIO& point) { return dynamic_cast<XSystemNetworkAudioIO&> (point).danteIndex; };
    EXPECT_EQ (danteIndex (component->in (0)), 0);
    EXPECT_EQ (danteIndex (component->in (2)), 1);
    EXPECT_EQ (danteIndex (component->out (0)), 0);

    const auto text = XwrittenBy (component->in (2));
    EXPECT_EQ (text, "\n<NA_IN DEF_ID=\"280002\" PT=\"2\" DANTE_IDX=\"1\">\n</NA_IN>");

    // The DSP tables do not know the network points.
    auto dsp = connectivityComponentLoaded ("<FIXTURE DEF_ID=\"700\" CH_OFFSET_DONE=\"TRUE\"><NA_IN DEF_ID=\"280002\"/></FIXTURE>");
    // The same element is silently skipped with the DSP tables, and the load still succeeds.
    EXPECT_EQ (dsp->numInPoints, 0);
}

TEST (XConnectivityComponent, AttributesAreWrittenOnlyWhenSet)
{
    XConnectivityScope scope;
    auto component = XmakeFixture ({});
    // Building the fixture sets this flag, so it is cleared to get a text without any of the five
    // attributes.
    component->chOffsetDone = false;
    const auto named = XattributesOf (*component);
    EXPECT_TRUE (named.endsWith (" NAME=\"Name\"")) << named;

    // The counts are set by hand although the lists are empty, since the text is written from the
    // fields. A value other than 0 is written, the negative one included.
    component->numInPoints = 2;
    component->numOutPoints = -1;
    component->chOffsetDone = true;
    component->inOffset = 1;
    component->outOffset = 3;
    const auto written = XattributesOf (*component);
    EXPECT_EQ (written, named + " NUM_IN_IO=\"2\" NUM_OUT_IO=\"-1\" CH_OFFSET_DONE=\"TRUE\" IN_OFFSET=\"1\" OUT_OFFSET=\"3\"");

    auto reread = XmakeFixture ({});
    // Only the attributes are read here, so no points are built that would correct the counts.
    reread->XloadXMLAttribute (XelementWith (written).get());
    EXPECT_EQ (reread->numOutPoints, -1);
    EXPECT_EQ (reread->outOffset, 3);
    EXPECT_TRUE (reread->chOffsetDone);

    // The flag is set by the exact text "TRUE" alone. Loading over a filled component also puts
    // absent attributes back, so the earlier input offset of 1 becomes 0.
    reread->XloadXMLAttribute (XelementWith (" CH_OFFSET_DONE=\"true\"").get());
    EXPECT_FALSE (reread->chOffsetDone);
    EXPECT_EQ (reread->inOffset, 0);

    // With both counts at 0 they agree with the empty lists again and drop out of the text, which
    // leaves the flag and the offsets to be written.
    component->numInPoints = 0;
    component->numOutPoints = 0;
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& out) { return component->XupdateXMLAttribute (&out, false, false); });
}

TEST (XConnectivityComponent, EveryFailedWriteStopsTheComponentAPointsIncluded)
{
    XConnectivityScope scope;
    auto schematic = XmakeContainer (1000, 1000);
    auto& a = XaddFixture (*schematic, 1, XtwoByTwo());
    auto& b = XaddFixture (*schematic, 2, XtwoByTwo());
    // The arguments are source component, source index, target component and target index. This
    // link and the next put links under both an output and an in-out point, so their writes can
    // fail as well.
    ASSERT_NE (a.out (1).XcreateNewOutputLink (1, 1, 2, 0), nullptr);
    ASSERT_NE (a.in (2).XcreateNewInputAndOutputSourceLink (1, 2, 2, 2), nullptr);

    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& out) { return a.XsaveElement (out); });
    // Component 2 is the far end of both links, so disconnecting it detaches them while both
    // components still exist.
    b.XdisconnectComponent();
}

TEST (XConnectivityComponent, IncomingLinksAttachOnlyToPointsThatTakeThem)
{
    XConnectivityScope scope;
    auto component = XmakeFixture (XtwoByTwo());
    XComponent link;

    // The attachment is kept as a callable so that it runs inside its own row, after the log
    // capture has been set up.
    struct Case { const char* name; std::function<bool()> attach; bool result; const char* logged; };
    // The valid indices are 0 to 2. An in-out link is taken only by the in-out point, while that
    // point takes an ordinary input link too. The rows share one component, so the last one
    // attaches to a point that already holds an in-out link.
    const Case cases[] = {
        { "input -1", [&] { return component->XconnectInputPoint (-1, &link); }, false,
          "*ERROR  * XConnectivityComponent::XconnectInputPoint: Error conencting Input Point index:-1 Available Points:3" },
        { "input 3", [&] { return component->XconnectInputPoint (3, &link); }, false,
          "*ERROR  * XConnectivityComponent::XconnectInputPoint: Error conencting Input Point index:3 Available Points:3" },
        { "in-out on an input", [&] { return component->XconnectInOutDestPoint (0, &link); }, false,
          "*ERROR  * XConnectivityComponent::XconnectInOutDestPoint: Error conencting Output Point index:0" },
        { "in-out 7", [&] { return component->XconnectInOutDestPoint (7, &link); }, false,
          "*ERROR  * XConnectivityComponent::XconnectInOutDestPoint: Error conencting Output Point index:7" },
        { "input 1", [&] { return component->XconnectInputPoint (1, &link); }, true, "" },
        { "in-out 2", [&] { return component->XconnectInOutDestPoint (2, &link); }, true, "" },
        { "input link on the in-out point", [&] { return component->XconnectInputPoint (2, &link); }, true, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        XLogCapture log;
        EXPECT_EQ (c.attach(), c.result);
        // A row without a message demands an empty log, so a successful attachment must report
        // nothing at all.
        EXPECT_TRUE (juce::String (c.logged).isEmpty() ? log.text().isEmpty() : log.contains (c.logged)) << log.text();
    }

    // The link is a local declared after the component and is therefore destroyed first. The
    // points must forget it before that, or they would be left with a dangling pointer.
    for (auto* point : component->inputPoints)
        point->XforgetIncomingLink (&link);
}

TEST (XConnectivityComponent, BillOfMaterialsListsTheIncomingLinks)
{
    XConnectivityScope scope;
    auto schematic = XmakeContainer (1000, 1000);
    auto& a = XaddFixture (*schematic, 1, XtwoByTwo());
    auto& b = XaddFixture (*schematic, 2, XtwoByTwo());
    ASSERT_NE (a.out (0).XcreateNewOutputLink (1, 0, 2, 1), nullptr);
    ASSERT_NE (a.in (2).XcreateNewInputAndOutputSourceLink (1, 2, 2, 2), nullptr);

    juce::Array<XBOMData*> rows;
    // Both counters run on through the two calls, which is how the second component gets item
    // number 2.
    int items = 0, subs = 0;

    for (auto* component : { &a, &b })
    {
        // The row passed in is put into the list, and a component with more than one incoming link
        // adds further rows of its own. Component 2 has two, so two calls give three rows.
        auto* row = new XBOMData();
        bool added = false;
        component->XfillBOMList (row, true, added, rows, true, items, subs);
        EXPECT_TRUE (added);
    }

    ASSERT_EQ (rows.size(), 3);
    EXPECT_EQ (rows[0]->XgetEquipmentName(), "C1");
    // The first component only sends links, its in-out point included, so it has no incoming
    // connection to name.
    EXPECT_EQ (rows[0]->inputConnections, "None");
    EXPECT_EQ (rows[0]->itemNumber, 1);
    EXPECT_EQ (rows[1]->XgetEquipmentName(), "C2");
    EXPECT_EQ (rows[1]->inputConnections, "Input 2(Audio)");
    EXPECT_EQ (rows[1]->itemNumber, 2);
    EXPECT_EQ (rows[1]->relatedItemNumber, 1);
    EXPECT_EQ (rows[2]->inputConnections, "Input 3(Audio)");
    // Rows for the same component share the item number and are told apart by the related number,
    // 1 and then 2.
    EXPECT_EQ (rows[2]->itemNumber, 2);
    EXPECT_EQ (rows[2]->relatedItemNumber, 2);

    XLogCapture log;
    bool added = false;
    // A null row is logged and refused, not followed.
    a.XfillBOMList (nullptr, true, added, rows, true, items, subs);
    EXPECT_TRUE (log.contains ("*ERROR  * XConnectivityComponent::XfillBOMList: null bomData"));

    // The array holds plain pointers and does not delete them, and this includes the row that the
    // method added itself.
    for (auto* row : rows)
        delete row;

    a.XdisconnectComponent();
}

TEST (XConnectivityComponent, LabelListsPointAtThePointsOwnLabels)
{
    XConnectivityScope scope;
    auto component = XmakeFixture (XtwoByTwo());
    // Only input 1 has a label of its own. Input 2 has none, so the list falls back to its base
    // label.
    component->in (1).ioLabel = "Vox";

    juce::Array<juce::String*> labels;
    // The list starts at the given index, so 1 of three inputs leaves two entries.
    component->XgetInputPointLabelList (1, labels);
    ASSERT_EQ (labels.size(), 2);
    // Addresses are compared, because the list refers to the strings inside the points and not to
    // copies. The entries are valid only as long as the points are.
    EXPECT_EQ (labels[0], &component->in (1).ioLabel);
    EXPECT_EQ (labels[1], &component->in (2).ioBaseLabel);

    // The length follows the stored count and not the real list, so a caller must be ready for a
    // null entry.
    component->numOutPoints = 3;    // a count past the list gives an empty entry
    juce::Array<juce::String*> outputs;
    component->XgetOutputPointLabelList (0, outputs);
    ASSERT_EQ (outputs.size(), 3);
    EXPECT_EQ (*outputs[1], "Out 2");
    EXPECT_EQ (outputs[2], nullptr);
    // The count is set back so that it agrees with the two real points again before the component
    // is used further or destroyed.
    component->numOutPoints = 2;

    juce::Array<juce::String*> none;
    // A start index equal to the count gives an empty list, not an error.
    component->XgetInputPointLabelList (3, none);
    EXPECT_TRUE (none.isEmpty());
}

TEST (XConnectivityComponent, CloneBuildsTheTargetsPointsAndCopiesThem)
{
    XConnectivityScope scope;
    auto schematic = XmakeContainer (1000, 1000);
    auto& a = XaddFixture (*schematic, 1, XtwoByTwo());
    XaddFixture (*schematic, 2, XtwoByTwo());
    a.in (0).ioLabel = "Kick";
    ASSERT_NE (a.out (1).XcreateNewOutputLink (1, 1, 2, 0), nullptr);

    // The copy is only initialised and has no points yet, so the single rebuild counted below must
    // come from the clone call itself.
    auto copy = std::make_unique<XFixtureComponent> (XtwoByTwo());
    copy->objectID = XFIXTURE_PASSING;
    copy->XobjectInitialize();
    a.XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->rebuilds, 1);
    EXPECT_EQ (copy->compName, "C1");
    // The clone takes over the component id too, so two components with id 1 exist until the
    // caller gives out a new one.
    EXPECT_EQ (copy->componentID, 1);
    EXPECT_EQ (copy->in (0).ioLabel, "Kick");
    ASSERT_EQ (copy->out (1).ioOutputLinks.size(), 1);
    // The link is a new object owned by the copy's point. If it still named the original's point
    // as its owner, it would dangle once that was gone.
    EXPECT_EQ (copy->out (1).ioOutputLinks[0]->owner, &copy->out (1));

    XLogCapture log;
    auto named = XmakeComponent<XNamedComponent>();
    a.XobjectClone (named.get(), true);
    // The name is copied although the target has no points: each level copies what the target can
    // take, and only the first one that does not fit complains.
    EXPECT_EQ (named->compName, "C1");
    EXPECT_TRUE (log.contains ("*ERROR  * XConnectivityComponent::XobjectClone: Invalid object type!"));
    // This must be checked before the next clone, which writes just this message into the same
    // log.
    EXPECT_FALSE (log.contains ("XNamedComponent::XobjectClone"));

    XComponent bare;
    a.XobjectClone (&bare, true);
    EXPECT_TRUE (log.contains ("*ERROR  * XNamedComponent::XobjectClone: Invalid object type!"));

    schematic->loading = true;
    a.XdisconnectComponent();
}

TEST (XConnectivityComponent, PointsAreDrawnDownBothEdges)
{
    XConnectivityScope scope;
    auto component = XmakeFixture (XtwoByTwo());
    component->compX = 10;
    component->compY = 20;
    component->compWidth = 100;
    component->compHeight = 80;

    // The origin's y of 500 is the drawing's upper edge: DXF counts y upwards while components
    // count it downwards, so lower points get smaller values.
    juce::Point<int> origin (0, 500), extent (0, 500);
    unsigned int handle = 100;
    XRecordingOutputStream out;
    EXPECT_TRUE (component->XprintDXF (&out, &origin, &extent, handle));

    juce::StringArray labels;

    // In an MTEXT entity the codes 10 and 20 hold the insertion point and 41 the width of the text
    // frame.
    for (const auto& entity : XparseDxfEntities (out.text()))
        if (entity.type == "MTEXT")
            labels.add (entity.value ("10") + "," + entity.value ("20") + "," + entity.value ("41"));

    // The name, then inputs 15 right of x + 2, then outputs ending 2 left of x + w - 15.
    ASSERT_EQ (labels.size(), 6);
    // With x = 10 the inputs stand at 10 + 2 + 15 = 27, and with a width of 100 the outputs at 10
    // + 100 - 15 - 2 = 93. Both columns start at 439 and go down by 10 for each point. Label 0 is
    // the component's name.
    EXPECT_EQ (labels[1], "27,439,100");
    EXPECT_EQ (labels[2], "27,429,100");
    EXPECT_EQ (labels[3], "27,419,100");
    EXPECT_EQ (labels[4], "93,439,100");
    EXPECT_EQ (labels[5], "93,429,100");
}

TEST (XConnectivityComponent, ModifiedStateReachesEveryPoint)
{
    XConnectivityScope scope;
    auto component = XmakeFixture (XtwoByTwo());
    // The result says whether any flag really changed, so repeating the same state returns false.
    EXPECT_TRUE (component->XpropagateChildModifiedState (true));
    EXPECT_TRUE (component->in (0).modified);
    EXPECT_TRUE (component->out (1).modified);
    EXPECT_FALSE (component->XpropagateChildModifiedState (true));

    // The component's own flag is still set here, so a result of true can only come from this one
    // point. Stopping early because the component already has the wanted state would miss it.
    component->out (0).modified = false;
    EXPECT_TRUE (component->XpropagateChildModifiedState (true));    // a point's flag changed
    EXPECT_TRUE (component->XpropagateChildModifiedState (false));
    EXPECT_FALSE (component->in (2).modified);
    EXPECT_FALSE (component->XpropagateChildModifiedState (false));
}

TEST (XConnectivityComponent, RemappingTheKindRebuildsThePoints)
{
    XConnectivityScope scope;
    auto component = XmakeFixture (XtwoByTwo());
    component->XreMapObjectID (XFIXTURE_STOPPING);
    EXPECT_EQ (component->objectID, XFIXTURE_STOPPING);
    EXPECT_EQ (component->definition, XDefinitionLibraryManager::XgetDefinition ((juce::uint32) XFIXTURE_STOPPING));
    // The first rebuild was made when the fixture was created and the second by the remapping,
    // because the new kind may define other points.
    EXPECT_EQ (component->rebuilds, 2);

    auto plain = XmakeComponent<XConnectivityComponent>();
    EXPECT_TRUE (plain->XcheckLinkLoop (plain.get(), true, 1));
}
