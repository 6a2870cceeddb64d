// The router on the editor's blocks: what its channel questions cost a
// canvas opening a fan of wires from one module, the routes it lays there,
// and the counts that answer those questions while edits change the wires.

#include "../system/XSystemCanvasTestSupport.h"
#include "XFannedSchematic.h"

#include <gui/twins/XGUIRoutingScope.h>
#include <model/connectivity/XChannelCounts.h>
#include <model/connectivity/XLinkRouter.h>

namespace
{
    using XGUILinkRoutingTest = XWireFixture;

    /** The router's work at every block of editor, summed, and what a walk of
        every side of them looks at once at most: its points and the entries
        of their wire lists. */
    struct XEditorRoutingWork
    {
        juce::int64 tests = 0, looks = 0, entries = 0;
    };

    XEditorRoutingWork xroutingWork (XBaseEditor& editor)
    {
        XEditorRoutingWork sum;

        for (auto* child : editor.children)
            if (auto* block = dynamic_cast<XGUIConnectivityComponent*> (child))
            {
                const auto work = block->XgetRoutingWork();
                sum.tests += work.tests;
                sum.looks += work.looks;

                for (auto* points : { &block->inputPoints, &block->outputPoints })
                    for (auto* point : *points)
                        if (point != nullptr)
                            sum.entries += 1 + point->outputLinks.size() + point->inOutSourceLinks.size()
                                         + (point->inputLink != nullptr ? 1 : 0) + point->inOutDestLinks.size();
            }

        return sum;
    }
}

TEST_F (XGUILinkRoutingTest, OpeningAFanLooksAtEachCrowdedSideOnceNotAtEachTest)
{
    // 256 wires from the 32 outputs of one module to 8 blocks, none routed:
    // the module's output side fills past the channels its finders try, so
    // a wire's search runs to hundreds of tests.
    ASSERT_EQ (XbuildFannedSchematic (sheet, 32, 8).size(), 9u);
    makeEditor();

    // Every side the wires ask holds more than a short walk: each is looked
    // at once, as the canvas opens, and then answers from its counts.
    const auto work = xroutingWork (*editor);
    EXPECT_GT (work.tests, 64 * 256);
    EXPECT_LE (work.looks, work.entries) << work.looks << " looks for " << work.tests << " tests";
}

TEST_F (XGUILinkRoutingTest, AnOpenedFanHasTheRoutesOfTheModelsLayout)
{
    // 1,024 wires from 64 outputs to 16 blocks, and 256 to 8: the source
    // side fills past the channels the finders try, and the fallbacks are
    // taken; the editor lays each as the drawing export does.
    for (const auto& [points, blocks] : { std::pair { 64, 16 }, std::pair { 32, 8 } })
    {
        const auto what = juce::String (points) + " x " + juce::String (blocks);
        XCanvasTestSheet laidOut { 1280, 800 }, opened { 1280, 800 };
        ASSERT_EQ (XbuildFannedSchematic (laidOut, points, blocks).size(), (size_t) blocks + 1) << what;
        ASSERT_EQ (XbuildFannedSchematic (opened, points, blocks).size(), (size_t) blocks + 1) << what;
        XLinkRouter::XlayOutUnshown (laidOut);

        {
            XBaseEditor view (&opened);
            view.setBounds (0, 0, opened.containerWidth, opened.containerHeight);
            view.XinstantiateContainerGUIComponent();
        }

        const auto expected = XrouteLines (laidOut);
        const auto shown = XrouteLines (opened);
        ASSERT_EQ (shown.size(), points * blocks) << what;
        ASSERT_EQ (shown.size(), expected.size()) << what;

        for (int i = 0; i < shown.size(); ++i)
            ASSERT_EQ (shown[i], expected[i]) << what << ", wire " << i;
    }
}

namespace
{
    /** Whether side inputs of block answers the router from counts: once
        asked about a channel no wire takes (a walk of it all), a question
        there looks at nothing. */
    bool xanswersFromCounts (const XGUIConnectivityComponent& block, bool inputs)
    {
        constexpr int nowhere = -1000000;
        block.XisSideChannelUsed (inputs, true, nowhere);
        const auto looks = block.XgetRoutingWork().looks;
        block.XisSideChannelUsed (inputs, true, nowhere);
        return block.XgetRoutingWork().looks == looks;
    }

    /** Whether every side of every block of editor answers the router as a
        walk of its point views does, for every channel from -500 to 2500,
        and how many of the sides answer from counts. */
    int xexpectCountsAsWalked (XBaseEditor& editor, const char* edit)
    {
        int counted = 0;

        for (auto* child : editor.children)
            if (auto* block = dynamic_cast<XGUIConnectivityComponent*> (child))
                for (const bool inputs : { false, true })
                {
                    counted += xanswersFromCounts (*block, inputs) ? 1 : 0;

                    for (const bool vertical : { false, true })
                        for (int c = -500; c <= 2500; c += 5)
                        {
                            const bool walked = block->XRoutingBlock::XisSideChannelUsed (inputs, vertical, c);
                            EXPECT_EQ (block->XisSideChannelUsed (inputs, vertical, c), walked)
                                << edit << ": block " << (int) static_cast<XBaseObject*> (block)->componentID << (inputs ? " inputs " : " outputs ")
                                << (vertical ? "x " : "y ") << c;

                            if (block->XisSideChannelUsed (inputs, vertical, c) != walked)
                                return counted;
                        }
                }

        return counted;
    }
}

TEST_F (XGUILinkRoutingTest, CountsKeptThroughEditsAnswerAsAWalkOfThePoints)
{
    // 72 wires from 24 outputs to 3 blocks (the first level with the
    // source), and a free block to wire to.
    const auto modules = XbuildFannedSchematic (sheet, 24, 3);
    ASSERT_EQ (modules.size(), 4u);
    auto& free = addModule (900, 20, 2);
    sheet.XclearUndoBuffer();
    makeEditor();

    // The counts of one batch, kept through everything a user may do.
    const XGUIRoutingScope batch;
    auto& source = *block (*modules[0]);
    EXPECT_GE (xexpectCountsAsWalked (*editor, "opened"), 4);
    ASSERT_TRUE (xanswersFromCounts (source, false));

    auto* bent = wireView (*modules[0], 5);
    ASSERT_NE (bent, nullptr);

    // Each edit as the user makes it; after it, the counts answer as a walk.
    struct Edit { const char* name; std::function<void()> make; };
    const Edit edits[] = {
        { "move block", [&]
          {
              // Down by 20: the first block's 24 straight wires bend.
              editor->xdeSelectAll();
              editor->XguiComponentSingleSelectRequestHandler (block (*modules[1]));
              editor->XguiComponentStartMoveResizeRequestHandler();
              editor->XguiComponentDragRequestHandler (0, 20, 0, 0);
              pump();
              editor->XguiComponentEndMoveResizeRequestHandler();
              EXPECT_EQ (wireView (*modules[0], 0)->routeType, 2);
          } },
        { "drag corner", [&]
          {
              // The wire's second corner, pressed and dragged 40 to the right.
              editor->xdeSelectAll();
              auto* view = dynamic_cast<XGUILink*> (block (*modules[0])->XgetOutputPoint (5)->outputLinks[1]);
              ASSERT_NE (view, nullptr);
              ASSERT_GE (view->cornerCount, 2);
              const auto origin = view->getPosition();
              const juce::Point<float> press ((float) (view->cornerX[1] - origin.x), (float) (view->cornerY[1] - origin.y));
              const int before = view->cornerX[1];
              auto mouse = juce::Desktop::getInstance().getMainMouseSource();
              const auto time = juce::Time::getCurrentTime();
              auto event = [&] (juce::Point<float> at, bool dragged)
              {
                  return juce::MouseEvent (mouse, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f,
                                           0.0f, 0.0f, 0.0f, view, view, time, press, time, 1, dragged);
              };

              view->mouseDown (event (press, false));
              view->mouseDrag (event (press + juce::Point<float> (40.0f, 0.0f), true));
              pump();
              view->mouseUp (event (press + juce::Point<float> (40.0f, 0.0f), true));
              EXPECT_EQ (view->cornerX[1], before + 40);
          } },
        { "delete wire", [&]
          {
              editor->xdeSelectAll();
              editor->XguiLinkSingleSelectRequestHandler (bent);
              editor->XguiComponentDeleteRequestHandler();
              EXPECT_EQ (block (*modules[0])->XgetOutputPoint (5)->outputLinks.size(), 2);
          } },
        { "undo", [&]
          {
              sheet.XperformUndoAction();
              pump (20);
              EXPECT_EQ (block (*modules[0])->XgetOutputPoint (5)->outputLinks.size(), 3);
          } },
        { "add wire", [&]
          {
              editor->xdeSelectAll();
              editor->XguiIOSingleSelectRequestHandler (source.XgetOutputPoint (7));
              ASSERT_TRUE (XdropWire (*source.XgetOutputPoint (7), *block (free)->XgetInputPoint (1)));
              EXPECT_EQ (source.XgetOutputPoint (7)->outputLinks.size(), 4);
          } },
    };

    for (const auto& edit : edits)
    {
        edit.make();
        EXPECT_GE (xexpectCountsAsWalked (*editor, edit.name), 4) << edit.name;
    }
}

namespace
{
    using XGUILinkRoutingInOutTest = XSystemCanvasTest;

    /** The index of block's first in-out point; -1 without one. */
    int xinOutPoint (XConnectivityComponent& block)
    {
        for (int i = 0; i < block.inputPoints.size(); ++i)
            if (block.inputPoints[i]->ioInOut == XIO_INOUT)
                return i;

        return -1;
    }
}

TEST_F (XGUILinkRoutingInOutTest, CountsOfInOutWiresAnswerAsAWalkOfThePoints)
{
    // The network ports of 20 amplifiers (2 inputs, 2 outputs, a network
    // port), left and right of a hub, all wired to the hub's: its in-out
    // point holds 20 arriving wires.
    auto& hub = addComponent (75005, 600, 400);
    const int hubPort = xinOutPoint (hub);
    ASSERT_GE (hubPort, 0);

    for (int k = 0; k < 20; ++k)
    {
        auto& from = addComponent (75005, k < 10 ? 20 : 1000, 20 + 150 * (k % 10));
        const int port = xinOutPoint (from);
        ASSERT_GE (port, 0);
        ASSERT_NE (from.inputPoints[port]->XcreateNewInputAndOutputSourceLink ((unsigned short) from.componentID, port,
                                                                              (unsigned short) hub.componentID, hubPort),
                   nullptr) << k;
    }

    sheet.XclearUndoBuffer();

    // The opening's counts, kept through the edits.
    const XGUIRoutingScope batch;
    makeEditor();
    auto& hubView = *block (hub);
    ASSERT_EQ (hubView.XgetInputPoint (hubPort)->inOutDestLinks.size(), 20);
    EXPECT_TRUE (xanswersFromCounts (hubView, true));
    xexpectCountsAsWalked (*editor, "opened");

    auto* arriving = dynamic_cast<XGUILink*> (hubView.XgetInputPoint (hubPort)->inOutDestLinks[3]);
    ASSERT_NE (arriving, nullptr);

    struct Edit { const char* name; std::function<void()> make; };
    const Edit edits[] = {
        { "move hub", [&]
          {
              editor->xdeSelectAll();
              editor->XguiComponentSingleSelectRequestHandler (&hubView);
              editor->XguiComponentStartMoveResizeRequestHandler();
              editor->XguiComponentDragRequestHandler (-200, 70, 0, 0);
              pump();
              editor->XguiComponentEndMoveResizeRequestHandler();
          } },
        { "delete wire", [&]
          {
              editor->xdeSelectAll();
              editor->XguiLinkSingleSelectRequestHandler (arriving);
              editor->XguiComponentDeleteRequestHandler();
              EXPECT_EQ (hubView.XgetInputPoint (hubPort)->inOutDestLinks.size(), 19);
          } },
        { "undo", [&]
          {
              sheet.XperformUndoAction();
              pump (20);
              EXPECT_EQ (hubView.XgetInputPoint (hubPort)->inOutDestLinks.size(), 20);
          } },
    };

    for (const auto& edit : edits)
    {
        edit.make();
        EXPECT_TRUE (xanswersFromCounts (hubView, true)) << edit.name;
        xexpectCountsAsWalked (*editor, edit.name);
    }
}
