/*
 * Checks how wire views are routed, bent, tagged, saved, deleted, restored and pasted, and that
 * the model's links agree with them. A test usually places modules and wires in the model first
 * and then calls makeEditor, which builds the views that block and wireView look up. It then acts
 * through the editor's request handlers or on the view itself, and calls pump where a change
 * message or a filtered drag has to arrive before the result is read. In the routes checked here,
 * routeType 1 has no corners, 2 has two and 3 has four.
 */
#include "XWireTestSupport.h"

#include <gui/text/XTextTables.h>
#include <model/connectivity/XConnectivityComponent.h>

namespace
{
    using XWireViewTest = XWireFixture;

    // Copies just the first cornerCount entries of the parallel arrays cornerX and cornerY, the
    // part that belongs to the route, so one comparison covers the number, order and position of
    // the corners.
    std::vector<juce::Point<int>> xcorners (const XGUILink& view)
    {
        std::vector<juce::Point<int>> out;

        for (int i = 0; i < view.cornerCount; ++i)
            out.push_back ({ view.cornerX[i], view.cornerY[i] });

        return out;
    }

    using XPoints = std::vector<juce::Point<int>>;
}

TEST_F (XWireViewTest, RouterTakesTheFirstFreeChannelRightOfTheSource)
{
    auto& a = addModule (100, 100, 1);
    auto& b = addModule (400, 200, 1);
    auto& c = addModule (400, 400, 1);
    makeEditor();

    editor->XguiIOSingleSelectRequestHandler (block (a)->XgetOutputPoint (0));
    ASSERT_TRUE (XdropWire (*block (a)->XgetOutputPoint (0), *block (b)->XgetInputPoint (0)));
    editor->XguiIOSingleSelectRequestHandler (block (a)->XgetOutputPoint (0));
    ASSERT_TRUE (XdropWire (*block (a)->XgetOutputPoint (0), *block (c)->XgetInputPoint (0)));

    auto& views = block (a)->XgetOutputPoint (0)->outputLinks;
    ASSERT_EQ (views.size(), 2);
    auto* first = dynamic_cast<XGUILink*> (views[0]);
    auto* second = dynamic_cast<XGUILink*> (views[1]);
    EXPECT_EQ (first->routeType, 2);
    // The output of a lies on its right edge, x = 100 + 100, and 40 below its top. The first wire
    // turns 30 to the right of that, at x = 230. The second finds that channel taken and turns 10
    // further on, at 240.
    EXPECT_EQ (juce::Point<int> (first->startX, first->startY), juce::Point<int> (200, 140));
    EXPECT_EQ (xcorners (*first), (XPoints { { 230, 140 }, { 230, 240 } }));
    EXPECT_EQ (xcorners (*second), (XPoints { { 240, 140 }, { 240, 440 } }));

    // The route is the model's too.
    auto* link = first->XgetLinkModel();
    EXPECT_EQ (link->linkType, 2);
    // The model's corner arrays count from 0 like the view's, so index 1 is the second corner,
    // (230, 240).
    EXPECT_EQ (link->linkXCoord[1], 230);
    EXPECT_EQ (link->linkYCoord[1], 240);
    EXPECT_TRUE (link->linkCustomPath);
}

TEST_F (XWireViewTest, LevelEndsGoStraightAndMovingApartRestoresTheRoute)
{
    auto& a = addModule (100, 100, 1);
    auto& b = addModule (400, 200, 1);
    ASSERT_NE (wire (a, 0, b, 0), nullptr);
    makeEditor();
    auto* view = wireView (a, 0);
    ASSERT_NE (view, nullptr);
    ASSERT_EQ (xcorners (*view), (XPoints { { 230, 140 }, { 230, 240 } }));

    // Moves b by dy the way a mouse drag would: select, start, drag, end. The pump in between lets
    // the filtered drag event arrive before the move is closed.
    auto dragB = [this, &b] (int dy)
    {
        editor->XguiComponentSingleSelectRequestHandler (block (b));
        editor->XguiComponentStartMoveResizeRequestHandler();
        editor->XguiComponentDragRequestHandler (0, dy, 0, 0);
        pump();
        editor->XguiComponentEndMoveResizeRequestHandler();
    };

    // b goes from y = 200 to 100, level with a, so both ends of the wire lie at y = 140 and no
    // corner is needed.
    dragB (-100);
    EXPECT_EQ (b.compY, 100);
    EXPECT_EQ (view->routeType, 1);
    EXPECT_EQ (view->cornerCount, 0);
    EXPECT_EQ (view->XgetLinkModel()->linkType, 1);

    dragB (100);
    EXPECT_EQ (view->routeType, 2);
    EXPECT_EQ (xcorners (*view), (XPoints { { 230, 140 }, { 230, 240 } }));
}

TEST_F (XWireViewTest, BackwardWireGoesRoundBothBlocks)
{
    auto& a = addModule (400, 200, 1);
    auto& b = addModule (100, 100, 1);
    ASSERT_NE (wire (a, 0, b, 0), nullptr);
    makeEditor();
    auto* view = wireView (a, 0);
    ASSERT_NE (view, nullptr);
    EXPECT_EQ (view->routeType, 3);
    // The output is at (500, 240) and the input at (100, 140), to its left. The wire runs 30 out
    // to x = 530, up to y = 190, which is 10 above a's top and below b's bottom edge at 160, back
    // to x = 90, 10 left of b, and then down the page's y axis to the input's height of 140.
    EXPECT_EQ (xcorners (*view), (XPoints { { 530, 240 }, { 530, 190 }, { 90, 190 }, { 90, 140 } }));
}

TEST_F (XWireViewTest, TagLabelsSitAtBothEndsAndRenamesStayUniqueAcrossOneOutput)
{
    auto& a = addModule (100, 100, 1);
    auto& b = addModule (400, 200, 1);
    auto& c = addModule (400, 400, 1);
    auto& d = addModule (100, 500, 1);
    auto& e = addModule (700, 500, 1);
    auto* ab = wire (a, 0, b, 0);
    auto* ac = wire (a, 0, c, 0);
    auto* de = wire (d, 0, e, 0);
    makeEditor();

    // ab and ac may share the name T1 because both leave output 0 of a; de starts at another
    // output and so has a name of its own.
    for (auto [link, name] : { std::pair { ab, "T1" }, std::pair { ac, "T1" }, std::pair { de, "T2" } })
    {
        link->linkIsTag = true;
        link->linkTagName = name;
        link->sendChangeMessage();
    }

    pump (20);
    auto* view = wireView (a, 0);
    ASSERT_NE (view, nullptr);
    ASSERT_TRUE (view->tagged);
    ASSERT_NE (view->startLabel, nullptr);
    ASSERT_NE (view->endLabel, nullptr);
    // Each label is 50 wide, centred on the wire's height and 10 away from its end. With the start
    // at x = 200 the first covers 210 to 260; with the end at x = 400 the second covers 340 to
    // 390.
    EXPECT_EQ (view->startLabel->getBounds(), juce::Rectangle<int> (view->startX + 10, view->startY - 5, 50, 10));
    EXPECT_EQ (view->endLabel->getBounds(), juce::Rectangle<int> (view->endX - 60, view->endY - 5, 50, 10));
    EXPECT_EQ (view->startLabel->getText(), "T1");

    // A name another output uses is refused with the warning; nothing changes.
    XScriptedDialogPresenter presenter;
    juce::var taken ("T2");
    EXPECT_FALSE (view->XupdatePropertyAttributes ((KavrelPropertyID) 199, taken));
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, "\"T2\" " + XTextTables::XlookupMessage (432));
    EXPECT_EQ (ab->linkTagName, "T1");

    // A blank name is refused with its own warning.
    for (const auto* blank : { "", "   " })
    {
        // Cleared in each round, so that the count of one below stands for this name's warning
        // alone. A name of spaces counts as blank too.
        presenter.boxes.clear();
        juce::var name (blank);
        EXPECT_FALSE (view->XupdatePropertyAttributes ((KavrelPropertyID) 199, name)) << "\"" << blank << "\"";
        ASSERT_EQ (presenter.boxes.size(), 1u);
        EXPECT_EQ (presenter.boxes[0].message, XTextTables::XlookupMessage (490));
        EXPECT_EQ (ab->linkTagName, "T1");
    }

    // A free name goes to every tagged wire of the output, and to both labels of each.
    juce::var fresh ("T3");
    EXPECT_TRUE (view->XupdatePropertyAttributes ((KavrelPropertyID) 199, fresh));
    pump (20);
    EXPECT_EQ (ab->linkTagName, "T3");
    EXPECT_EQ (ac->linkTagName, "T3");
    EXPECT_EQ (de->linkTagName, "T2");
    EXPECT_EQ (view->endLabel->getText(), "T3");
    EXPECT_EQ (view->endLabel->getTooltip(), "T3");

    // A tagged wire is hit only on its stubs.
    const auto origin = view->getPosition();
    // hitTest takes coordinates relative to the view, so its position is subtracted from the sheet
    // coordinates. 30 from the start is within the label's span of 10 to 60, and 70 is past it.
    EXPECT_TRUE (view->hitTest (view->startX + 30 - origin.x, view->startY - origin.y));
    EXPECT_FALSE (view->hitTest (view->startX + 70 - origin.x, view->startY - origin.y));
}

TEST_F (XWireViewTest, BreakingAWireIntoATagRefusesABlankName)
{
    auto& a = addModule (100, 100, 1);
    auto& b = addModule (400, 200, 1);
    auto* ab = wire (a, 0, b, 0);
    ASSERT_NE (ab, nullptr);
    makeEditor();
    auto* view = wireView (a, 0);
    ASSERT_NE (view, nullptr);

    XScriptedDialogPresenter presenter;
    // The entry box is accepted with an empty text, so the refusal comes from the check on the
    // name and not from cancelling.
    presenter.answers.push_back ({ true, "" });
    view->XperformPopupAction (110);
    ASSERT_EQ (presenter.boxes.size(), 2u);                     // the entry, then the warning
    EXPECT_EQ (presenter.boxes[1].message, XTextTables::XlookupMessage (490));
    EXPECT_FALSE (ab->linkIsTag);

    presenter.boxes.clear();
    presenter.answers.push_back ({ true, "Feed" });
    view->XperformPopupAction (110);
    EXPECT_EQ (presenter.boxes.size(), 1u);
    EXPECT_TRUE (ab->linkIsTag);
    EXPECT_EQ (ab->linkTagName, "Feed");
}

TEST_F (XWireViewTest, BendingAStraightWireMakesFourCornersAndCleanUpMergesThem)
{
    auto& a = addModule (100, 100, 1);
    auto& b = addModule (400, 100, 1);
    ASSERT_NE (wire (a, 0, b, 0), nullptr);
    makeEditor();
    auto* view = wireView (a, 0);
    ASSERT_EQ (view->routeType, 1);

    // The wire leaves its line at x = 300, runs to y = 200, across to x = 330 and back to the line
    // at y = 140. Corner 2, at the second point given, is the one left selected, ready to be
    // dragged on.
    ASSERT_TRUE (view->xsplitLink (300, 140, 330, 200));
    EXPECT_EQ (view->routeType, 3);
    EXPECT_EQ (xcorners (*view), (XPoints { { 300, 140 }, { 300, 200 }, { 330, 200 }, { 330, 140 } }));

    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (view->cornerSelected[i], i == 2);

    // A six-corner wire is never bent further.
    view->routeType = 4;
    // Only the type is changed here and the four corners stay, so the refusal depends on
    // routeType. It is set back to 3 because the drag below works on the four-corner route.
    EXPECT_FALSE (view->xsplitLink (250, 140, 250, 300));
    view->routeType = 3;

    // Dragging the marked corner back onto the line leaves a straight wire.
    view->XstartMoveResize();
    // Moving corner 2 up by 60 takes it from y = 200 to 140, and corner 1 goes with it because the
    // two share a horizontal segment. All four corners then lie on the straight line and are
    // dropped.
    view->XdragMoveResize (0, -60, 0, 0, true);
    view->XendMoveResize();
    EXPECT_EQ (view->cornerCount, 0);
    EXPECT_EQ (view->routeType, 1);

    // Three corners on one vertical line: two of them go and the type drops by one.
    view->routeType = 3;
    view->cornerCount = 4;
    // The two middle corners coincide at (230, 190), on the line between the outer ones, so
    // removing them leaves the shape of the wire unchanged.
    const int xs[] = { 230, 230, 230, 230 }, ys[] = { 140, 190, 190, 240 };

    for (int i = 0; i < 4; ++i)
    {
        view->cornerX[i] = xs[i];
        view->cornerY[i] = ys[i];
    }

    // The end is put level with the last corner, so the last segment is horizontal.
    view->endY = 240;
    view->XstartMoveResize();
    // Nothing is dragged between start and end, so this pair of calls is enough to merge the
    // corners.
    view->XendMoveResize();
    EXPECT_EQ (view->routeType, 2);
    EXPECT_EQ (xcorners (*view), (XPoints { { 230, 140 }, { 230, 240 } }));
}

TEST_F (XWireViewTest, MouseBendCountsLaterDragsFromTheSplitPoint)
{
    auto& a = addModule (100, 100, 1);
    auto& b = addModule (400, 100, 1);
    ASSERT_NE (wire (a, 0, b, 0), nullptr);
    makeEditor();
    auto* view = wireView (a, 0);
    ASSERT_EQ (view->routeType, 1);

    // Press on the wire at (300, 140), drag down 60: a bend at the press.
    const auto origin = view->getPosition();
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // Mouse positions are relative to the view, while the corners are in sheet coordinates. The
    // same press is handed to each event as its mouse-down position, so drag distances count from
    // there.
    const juce::Point<float> press ((float) (300 - origin.x), (float) (140 - origin.y));
    const auto time = juce::Time::getCurrentTime();
    auto event = [&] (juce::Point<float> at, bool dragged)
    {
        return juce::MouseEvent (source, at, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f,
                                 0.0f, 0.0f, view, view, time, press, time, 1, dragged);
    };

    view->mouseDown (event (press, false));
    view->mouseDrag (event (press + juce::Point<float> (0.0f, 60.0f), true));
    EXPECT_EQ (view->routeType, 3);
    // The pointer went straight down, so the bend has no width and its corners coincide in pairs.
    // They are not merged while the drag is still going on.
    EXPECT_EQ (xcorners (*view), (XPoints { { 300, 140 }, { 300, 200 }, { 300, 200 }, { 300, 140 } }));

    // The next drag, 20 further, moves the grabbed corner 20 from where the bend put it.
    view->mouseDrag (event (press + juce::Point<float> (20.0f, 80.0f), true));
    pump();
    view->mouseUp (event (press + juce::Point<float> (20.0f, 80.0f), true));
    // The pointer is now 80 below the press but only 20 below the split point, so corner 2 goes
    // from (300, 200) to (320, 220). Adding the whole distance from the press would put it at y =
    // 280. Corner 1 follows in y to keep the segment between them horizontal.
    EXPECT_EQ (view->cornerX[2], 320);
    EXPECT_EQ (view->cornerY[2], 220);
    EXPECT_EQ (view->cornerY[1], 220);
    // The flag is static and so shared by all wire views; it must be down again once the button is
    // released.
    EXPECT_FALSE (XGUILink::C_splittingLink);
}

TEST_F (XWireViewTest, RouteSurvivesSaveAndLoadAndAMissingDestinationStillReconnects)
{
    auto& a = addModule (100, 100, 1);
    auto& b = addModule (400, 200, 1);
    auto* link = wire (a, 0, b, 0);
    makeEditor();
    auto* view = wireView (a, 0);
    ASSERT_EQ (view->routeType, 2);

    juce::MemoryOutputStream out;
    ASSERT_TRUE (link->XupdateXML (&out, true, false, false));
    auto xml = juce::parseXML (out.toString());
    ASSERT_NE (xml, nullptr);
    std::unique_ptr<XLink> loaded (dynamic_cast<XLink*> (XBaseObject::XcreateObject (link->objectID, nullptr, nullptr)));
    ASSERT_TRUE (loaded->XloadXML (xml.get()));

    // This view is built on the loaded link alone, outside the editor, so its route can come only
    // from the saved data. It is declared after loaded and is therefore destroyed before the link
    // it shows.
    XGUILink reread (loaded.get());
    reread.XobjectInitialize();
    reread.XobtainDataFromModel();
    EXPECT_TRUE (reread.routed);
    EXPECT_EQ (reread.routeType, 2);
    EXPECT_EQ (xcorners (reread), xcorners (*view));
    EXPECT_EQ (reread.destCompID, b.componentID);

    // With no destination yet, reconnection succeeds without an end twin.
    link->linkDestCompID = 0;
    // Cleared by hand, so a twin found here afterwards could only have been set by the
    // reconnection.
    view->endTwin = nullptr;
    EXPECT_TRUE (view->XreConnectGUILinks());
    EXPECT_EQ (view->endTwin, nullptr);
    EXPECT_EQ (view->startTwin, block (a));
}

TEST_F (XWireViewTest, MovingDeletingAndPastingBlocksCarryTheirWires)
{
    auto& a = addModule (100, 100, 1);
    auto& b = addModule (400, 200, 1);
    ASSERT_NE (wire (a, 0, b, 0), nullptr);
    makeEditor();
    auto* view = wireView (a, 0);

    // Move: the wire's start follows the block and the model learns it at the end.
    editor->XguiComponentSingleSelectRequestHandler (block (a));
    editor->XguiComponentStartMoveResizeRequestHandler();
    editor->XguiComponentDragRequestHandler (50, 30, 0, 0);
    pump();
    editor->XguiComponentEndMoveResizeRequestHandler();
    // The start moves with the block, from (200, 140) by (50, 30) to (250, 170). The first corner
    // takes the new height as well, which keeps the first segment horizontal.
    EXPECT_EQ (view->startX, 250);
    EXPECT_EQ (view->startY, 170);
    EXPECT_EQ (view->cornerY[0], 170);
    EXPECT_EQ (view->XgetLinkModel()->linkXStart, 250);

    // Delete B: its wire goes with it, as one undo group; undo brings both back.
    editor->xdeSelectAll();
    editor->XguiComponentSingleSelectRequestHandler (block (b));
    // The id is kept because the block is looked up by it after the undo. From then on the test
    // uses restored and back in place of b and view.
    const auto bID = b.componentID;
    editor->XguiComponentDeleteRequestHandler();
    EXPECT_TRUE (block (a)->XgetOutputPoint (0)->outputLinks.isEmpty());
    EXPECT_TRUE (editor->linkEnds.isEmpty());
    sheet.XperformUndoAction();
    pump (20);
    auto* restored = dynamic_cast<XConnectivityComponent*> (sheet.XgetChildComponent (bID));
    ASSERT_NE (restored, nullptr);
    auto* back = wireView (a, 0);
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->endTwin, block (*restored));
    EXPECT_EQ (block (*restored)->XgetInputPoint (0)->inputLink, back);

    // Delete the wire itself, then undo.
    editor->xdeSelectAll();
    editor->XguiLinkSingleSelectRequestHandler (back);
    editor->XguiComponentDeleteRequestHandler();
    EXPECT_TRUE (a.outputPoints[0]->ioOutputLinks.isEmpty());
    EXPECT_EQ (wireView (a, 0), nullptr);
    EXPECT_EQ (block (*restored)->XgetInputPoint (0)->inputLink, nullptr);
    sheet.XperformUndoAction();
    pump (20);
    ASSERT_NE (wireView (a, 0), nullptr);
    // The view is looked up again after the undo instead of using back, which belonged to the
    // deleted wire.
    EXPECT_EQ (wireView (a, 0)->endTwin, block (*restored));

    // Copy both blocks and paste: the copy has its own wire between the copies.
    editor->xdeSelectAll();
    editor->XguiComponentMultipleSelectRequestHandler (block (a));
    editor->XguiComponentMultipleSelectRequestHandler (block (*restored));
    editor->XcopySelectedDataModelComponents();
    editor->XpasteSelectedDataModelComponents();
    ASSERT_EQ (sheet.children.size(), 4);
    // The two originals come first among the children, then the copies, with a's before b's. The
    // wire is looked up at an output of the first copy, as only a has an outgoing wire.
    auto* pastedA = dynamic_cast<XConnectivityComponent*> (sheet.children[2]);
    auto* pastedB = dynamic_cast<XConnectivityComponent*> (sheet.children[3]);
    auto* pastedWire = wireView (*pastedA, 0);
    ASSERT_NE (pastedWire, nullptr);
    EXPECT_EQ (pastedWire->endTwin, block (*pastedB));
    EXPECT_TRUE (editor->selectedLinks.contains (pastedWire));
    // The original wire must still end at the original block and not at the copy.
    EXPECT_EQ (wireView (a, 0)->endTwin, block (*restored));
}
