// The wire router of the schematics: the routes it gives ordinary designs
// (pinned, as the drawings and the editor show them), the same routes from
// the layout of unshown schematics as from asking every point, and the work
// one wire's search costs whatever the blocks at its ends hold.

#include "XConnectivityTestSupport.h"
#include "XFannedSchematic.h"
#include "XModelTestSupport.h"
#include "XScopedManagerLibraries.h"

#include <model/connectivity/XConnectivityComponent.h>
#include <model/connectivity/XLink.h>
#include <model/connectivity/XLinkRouter.h>
#include <model/container/XModelRegistration.h>
#include <model/container/XUndoableContainer.h>
#include <model/schematic/XSchematicContainer.h>

#include <gtest/gtest.h>

namespace
{
    class XLinkRouterTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            juce::String luaErrors;
            ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraries (luaErrors)) << luaErrors;
            XModelRegistration::XregisterClasses();
        }

        XScopedObjectFactory factory;
        XScopedManagerLibraries libraries;
    };

    class XLinkRouterSheet : public XUndoableContainer
    {
    public:
        ~XLinkRouterSheet() override     { XclearUndoBuffer(); }
    };

    /** The routes laid the way the layout lays them, each wire in turn with
        every block asked point by point: the layout's reference. The blocks
        must have their sizes already. */
    void linkRouterRouteByPoints (XBaseContainer& container)
    {
        std::map<int, XConnectivityComponent*> byID;
        std::vector<XConnectivityComponent*> order;

        for (auto* child : container.children)
            if (auto* block = dynamic_cast<XConnectivityComponent*> (child))
            {
                order.push_back (block);
                byID.emplace (block->componentID, block);
            }

        std::sort (order.begin(), order.end(), [] (auto* a, auto* b) { return a->displayOrder < b->displayOrder; });

        // Block by block, the wires leaving its outputs, then its in-out points.
        for (auto* block : order)
            for (auto* points : { &block->outputPoints, &block->inputPoints })
                for (auto* point : *points)
                    for (auto* entry : juce::Array<XComponent*> (point->ioInOut == XIO_INOUT ? point->ioInOutSourceLinks : point->ioOutputLinks))
                    {
                        auto* link = dynamic_cast<XLink*> (entry);
                        ASSERT_NE (link, nullptr);
                        const auto start = XLinkRouter::XmakeModelBlock (*byID.at (link->linkSourceCompID));
                        const auto end = XLinkRouter::XmakeModelBlock (*byID.at (link->linkDestCompID));
                        auto route = XLinkRouter::XreadRoute (*link);

                        if (XLinkRouter::XrouteLink (route, *start, *end))
                            XLinkRouter::XstoreRoute (route, *link);
                    }
    }

    XDSPCompilableComponent& linkRouterModule (XBaseContainer& sheet, int x, int y)
    {
        auto* module = dynamic_cast<XDSPCompilableComponent*> (XBaseObject::XcreateObject (28, dynamic_cast<XBaseObject*> (&sheet), nullptr));
        module->numInGroups = module->numOutGroups = 8;
        module->XreConstructIOPointsFromDefinition();
        module->compX = x;
        module->compY = y;
        module->compWidth = module->compHeight = 10;
        sheet.XaddChild (module);
        return *module;
    }

    void linkRouterWire (XDSPCompilableComponent& from, int output, XDSPCompilableComponent& to, int input)
    {
        from.outputPoints[output]->XcreateNewOutputLink ((unsigned short) from.componentID, output, (unsigned short) to.componentID, input);
    }

    /** Straight, bent and looped wires among four modules, and 40 wires
        leaving one module for five stacked beside it: more than the 32
        channels its finders try. */
    void linkRouterOrdinaryDesign (XBaseContainer& sheet)
    {
        auto& a = linkRouterModule (sheet, 20, 20);
        auto& b = linkRouterModule (sheet, 300, 20);
        auto& c = linkRouterModule (sheet, 300, 400);
        auto& d = linkRouterModule (sheet, 20, 400);

        for (int i = 0; i < 4; ++i)
            linkRouterWire (a, i, b, i);          // level: straight

        for (int i = 4; i < 8; ++i)
            linkRouterWire (a, i, c, i - 4);      // down to the right: bent

        linkRouterWire (c, 0, a, 4);              // back and up: round above
        linkRouterWire (b, 0, c, 4);              // back and down: round below
        linkRouterWire (d, 0, b, 5);              // up to the right
        linkRouterWire (d, 1, c, 5);              // level, the end to the right
        linkRouterWire (c, 1, d, 2);              // level, the end to the left: a loop

        auto& e = linkRouterModule (sheet, 20, 800);

        for (int k = 0; k < 5; ++k)
        {
            auto& to = linkRouterModule (sheet, 400, 700 + 160 * k);

            for (int i = 0; i < 8; ++i)
                linkRouterWire (e, i, to, i);
        }
    }

    /** A block of two inputs, an in-out point and two outputs, shown as a module. */
    XFixtureComponent& linkRouterFixtureBlock (XBaseContainer& sheet, unsigned short id, int x, int y)
    {
        auto& block = XaddFixture (sheet, id, XtwoByTwo());
        block.guiObjectID = XBlockLayout::C_firstModuleView;
        block.compX = x;
        block.compY = y;
        block.compWidth = block.compHeight = 10;
        return block;
    }

    /** Wires from in-out points: forward to an input, forward and backward
        to another in-out point, among blocks of two inputs, an in-out point
        and two outputs shown as modules. */
    void linkRouterInOutDesign (XBaseContainer& sheet)
    {
        std::vector<XFixtureComponent*> blocks;

        for (int i = 0; i < 4; ++i)
            blocks.push_back (&linkRouterFixtureBlock (sheet, (unsigned short) (11 + i), 20 + 250 * (i % 2), 20 + 200 * (i / 2)));

        blocks[0]->in (2).XcreateNewInputAndOutputSourceLink (11, 2, 12, 0);    // to an input, forward and level
        blocks[0]->in (2).XcreateNewInputAndOutputSourceLink (11, 2, 14, 2);    // to an in-out point, forward and down
        blocks[3]->in (2).XcreateNewInputAndOutputSourceLink (14, 2, 13, 2);    // backward, to the left
        blocks[2]->out (0).XcreateNewOutputLink (13, 0, 14, 1);
        blocks[1]->out (1).XcreateNewOutputLink (12, 1, 13, 0);               // backward and down
    }

    /** 20 in-out wires into one in-out point, from blocks left and right of
        it, and an output wire into its first input: its input side holds
        more wires than a side that is walked. */
    void linkRouterInOutFan (XBaseContainer& sheet)
    {
        auto& hub = linkRouterFixtureBlock (sheet, 60, 600, 400);

        for (int k = 0; k < 20; ++k)
        {
            auto& from = linkRouterFixtureBlock (sheet, (unsigned short) (30 + k), k < 10 ? 20 : 1000, 20 + 150 * (k % 10));
            from.in (2).XcreateNewInputAndOutputSourceLink (from.componentID, 2, hub.componentID, 2);

            if (k == 0)
                from.out (0).XcreateNewOutputLink (from.componentID, 0, hub.componentID, 0);
        }
    }
}

//==============================================================================
namespace
{
    /** The routes of container as XrouteLines gives them: their number,
        the hash of all their lines, and the lines given. */
    void linkRouterExpectRoutes (XBaseContainer& container, int count, const char* hash,
                                 std::initializer_list<const char*> lines)
    {
        const auto routes = XrouteLines (container);
        EXPECT_EQ (routes.size(), count);
        EXPECT_EQ (juce::String::toHexString (routes.joinIntoString ("\n").hashCode64()), hash);

        for (auto* line : lines)
            EXPECT_TRUE (routes.contains (line)) << line;
    }
}

TEST_F (XLinkRouterTest, OrdinaryRoutesStayAsTheyAre)
{
    XLinkRouterSheet sheet;
    linkRouterOrdinaryDesign (sheet);
    XLinkRouter::XlayOutUnshown (sheet);

    // The drawing and the editor show these: start, end, then the corners.
    // Module 5's 40 wires take channels 150 to 460 right of it; past the
    // 32 its finder tries, a wire takes 470 untested and then the next
    // channel free at its far block.
    linkRouterExpectRoutes (sheet, 53, "c12529533acf306d", {
        "1.0>2.0 1: 120,60 300,60",
        "1.3>2.3 1: 120,90 300,90",
        "1.4>3.0 2: 120,100 300,440 150,100 150,440",
        "1.7>3.3 2: 120,130 300,470 180,130 180,470",
        "2.0>3.4 3: 400,60 300,480 430,60 430,160 220,160 220,480",
        "3.0>1.4 3: 400,440 20,100 430,440 430,390 0,390 0,100",
        "3.1>4.2 3: 400,450 20,460 440,450 440,540 10,540 10,460",
        "4.0>2.5 2: 120,440 300,110 150,440 150,110",
        "4.1>3.5 2: 120,450 300,490 190,450 190,490",
        "5.0>6.0 2: 120,840 400,740 150,840 150,740",
        "5.5>10.5 2: 120,890 400,1430 440,890 440,1430",
        "5.6>8.6 2: 120,900 400,1120 470,900 470,1120",
        "5.6>10.6 2: 120,900 400,1440 470,900 470,1440",
        "5.7>7.7 2: 120,910 400,970 470,910 470,970",
        "5.7>8.7 2: 120,910 400,1130 480,910 480,1130",
        "5.7>10.7 2: 120,910 400,1450 500,910 500,1450",
    });
}

TEST (XLinkRouter, InOutRoutesStayAsTheyAre)
{
    XConnectivityScope scope;
    XPlainSchematic sheet;
    linkRouterInOutDesign (sheet);
    XLinkRouter::XlayOutUnshown (sheet);

    linkRouterExpectRoutes (sheet, 5, "85e782e1bf6f5523", {
        "11.2>12.0 2: 20,80 270,60 0,80 0,60",
        "11.2>14.2 2: 20,80 270,280 0,80 0,280",
        "12.1>13.0 3: 370,70 20,260 400,70 400,110 0,110 0,260",
        "13.0>14.1 2: 120,260 270,270 150,260 150,270",
        "14.2>13.2 2: 270,280 20,280 230,280 230,280",
    });
}

TEST_F (XLinkRouterTest, TheLargestShippedDesignKeepsItsRoutes)
{
    std::unique_ptr<XSchematicContainer> schematic (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr, nullptr)));
    ASSERT_NE (schematic, nullptr);
    ASSERT_TRUE (schematic->XloadContainerXMLFromResource ("Ostrevin_1616_N_Schematic_xml"));
    XLinkRouter::XlayOutUnshown (*schematic);

    // 176 straight wires and 32 bent.
    linkRouterExpectRoutes (*schematic, 208, "32faca1ebf4323d6", {
        "5.0>7.0 1: 120,80 200,80",
        "6.9>11.9 1: 120,590 380,590",
        "10.20>18.4 2: 840,280 1460,540 910,280 910,540",
        "11.13>10.29 2: 480,630 740,370 640,630 640,370",
        "18.8>17.8 1: 1560,580 1640,580",
    });
}

namespace
{
    /** Lays out two copies of the design build makes: one as the drawing
        export does, the other wire by wire with every point asked; the
        routes must be the same. */
    template <class Sheet, class Build>
    void linkRouterExpectLayoutAsByPoints (Build&& build)
    {
        Sheet laidOut, reference;
        build (laidOut);
        build (reference);
        XLinkRouter::XlayOutUnshown (laidOut);
        XLinkRouter::XlayOutUnshown (reference);
        XunrouteWires (reference);
        linkRouterRouteByPoints (reference);

        const auto expected = XrouteLines (reference);
        const auto routes = XrouteLines (laidOut);
        ASSERT_EQ (routes.size(), expected.size());

        for (int i = 0; i < routes.size(); ++i)
            ASSERT_EQ (routes[i], expected[i]) << "wire " << i;
    }
}

TEST_F (XLinkRouterTest, TheLayoutGivesTheRoutesOfAPointByPointSearch)
{
    linkRouterExpectLayoutAsByPoints<XLinkRouterSheet> ([] (XBaseContainer& sheet) { linkRouterOrdinaryDesign (sheet); });

    // 256 wires from one module: its output side fills past what the finders try.
    linkRouterExpectLayoutAsByPoints<XLinkRouterSheet> ([] (XBaseContainer& sheet)
    {
        ASSERT_EQ (XbuildFannedSchematic (sheet, 32, 8).size(), 9u);
    });
}

TEST (XLinkRouter, TheLayoutOfInOutWiresGivesTheRoutesOfAPointByPointSearch)
{
    XConnectivityScope scope;
    linkRouterExpectLayoutAsByPoints<XPlainSchematic> ([] (XBaseContainer& sheet) { linkRouterInOutDesign (sheet); });
    linkRouterExpectLayoutAsByPoints<XPlainSchematic> ([] (XBaseContainer& sheet) { linkRouterInOutFan (sheet); });
}

//==============================================================================
namespace
{
    /** A block of n points a side whose last point's wires take every
        channel, and that counts the questions the router asks it. */
    class XCrowdedBlock : public XRoutingBlock
    {
    public:
        XCrowdedBlock (juce::Rectangle<int> b, int n) : box (b), points (n) {}

        juce::Rectangle<int> XgetBlockBounds() const override      { return box; }
        int XgetPointCount (bool) const override                    { return points; }
        bool XhasPoint (bool, int index) const override             { ++questions; return juce::isPositiveAndBelow (index, points); }

        bool XgetAnchor (bool inputs, int index, juce::Point<int>& anchor) const override
        {
            anchor = inputs ? juce::Point<int> (box.getX(), box.getY() + 45 + 10 * index)
                            : juce::Point<int> (box.getRight() + 8, box.getY() + 45 + 10 * index);
            return true;
        }

        bool XisChannelUsed (bool, int index, bool, int) const override    { ++questions; return index == points - 1; }
        bool XshowsAnyPoint (bool) const override                           { ++questions; ++sides; return points > 0; }
        bool XisSideChannelUsed (bool, bool, int) const override            { ++questions; return points > 0; }

        juce::Rectangle<int> box;
        int points;
        mutable int questions = 0;
        mutable int sides = 0;          ///< of them, whether a side shows a point
    };
}

TEST (XLinkRouter, AWiresSearchAsksEachBlockOnceAChannelWhateverItsPoints)
{
    // Every channel is taken, so each finder tries all it may and the wire
    // takes its fallback route, in the same number of questions for a block
    // of 8 points as for one of 256: one a channel tried (a loop's bands
    // beside the blocks are cut short by fewer points), and one a finder
    // whether the side shows a point at all.
    struct Case { bool backward; int points, tests; };
    const Case cases[] = { { false, 8, 1088 }, { false, 256, 1088 },
                           { true, 8, 1102 }, { true, 256, XLinkRouter::C_maxChannelTests } };
    XLinkRouter::XRoute forward;

    for (const auto& c : cases)
    {
        // The same box for both: only the points behind it differ.
        constexpr int height = 2620;
        XCrowdedBlock start ({ c.backward ? 600 : 20, 20, 100, height }, c.points);
        XCrowdedBlock end ({ 300, 20 + height + 100, 100, height }, c.points);
        XLinkRouter::XRoute route;
        ASSERT_TRUE (XLinkRouter::XrouteLink (route, start, end));
        EXPECT_EQ (route.type, c.backward ? 3 : 2);

        const auto what = juce::String (c.points) + (c.backward ? " backward" : " forward");
        const int tests = start.questions + end.questions - start.sides - end.sides;
        EXPECT_EQ (tests, c.tests) << what;
        EXPECT_LE (tests, XLinkRouter::C_maxChannelTests) << what;
        EXPECT_LE (start.sides + end.sides, c.backward ? 35 : 33) << what;

        if (c.backward)
            continue;

        if (c.points == 8)
            forward = route;
        else
            for (int i = 0; i < route.count; ++i)
                EXPECT_EQ (juce::Point<int> (route.x[i], route.y[i]), juce::Point<int> (forward.x[i], forward.y[i])) << i;
    }
}
