// The multi-page editor panel: the page strip beside the hosted page editor,
// pages added, renamed, resized, deleted and reordered through the page
// dialogs (answered by a scripted presenter), CAN controllers with their bus
// ids, and the strip's width and minimised form driving the layout.

#include "XCANControllerTestSupport.h"
#include "XSiteManagerListTestSupport.h"

#include "XScreenCapture.h"

#include <gui/dialogs/devices/XAsyncCANPanelConfigDialog.h>
#include <gui/widgets/XButtonFit.h>
#include <gui/dialogs/project/XAsyncControlPageSizeDialog.h>
#include <gui/dialogs/common/XAsyncUserInputDialog.h>
#include <gui/editor/XBaseEditor.h>
#include <gui/panels/XMultiPageEditorPanel.h>
#include <gui/windows/XScrollWindow.h>
#include <model/container/XCANControllerContainer.h>
#include <model/container/XProjectWebServerContainer.h>
#include <model/devices/XOstrevinSMDevice.h>
#include <model/panel/XControlPanelCANContainer.h>

namespace
{
    // Fixture for the panel tests: top hosts an editor on the project, and open() places the panel
    // under test on it. Dialogs and message boxes end up in s.presenter. A test queues box answers
    // in s.presenter.answers before the step that raises the box, and ends a dialog afterwards
    // through answerDialog.
    struct XMultiPageEditorPanelTest : public ::testing::Test
    {
        // Builds only the surroundings; panel stays null until a test calls open(), and
        // stripNames, expectInStep, picture and addPage dereference it.
        XMultiPageEditorPanelTest()
        {
            web = s.addSiteManager()->XgetWebServerContainer();

            top = std::make_unique<XEditorPanel> (nullptr, TITLE_BAR_PROJECT);
            top->setBounds (0, 0, 1400, 900);
            top->XsetEditor (new XBaseEditor (s.project.get()));
            // setBounds ran before there was an editor, so the layout is run again by hand now
            // that one is installed.
            top->resized();
        }

        ~XMultiPageEditorPanelTest() override
        {
            // The panel was built on top and is its child component, so it goes first. The dialogs
            // are shared instances that would otherwise carry their entered text and sizes into
            // the next test. The controller is released after this body, once nothing shows it any
            // more.
            panel.reset();
            top.reset();
            XAsyncUserInputDialog::XdeleteInstance();
            XAsyncControlPageSizeDialog::XdeleteInstance();
            XAsyncCANPanelConfigDialog::XdeleteInstance();
        }

        /** A panel over container, its editors made as the request makes them. */
        XMultiPageEditorPanel& open (XBaseContainer* container)
        {
            panel = std::make_unique<XMultiPageEditorPanel> (top.get());
            top->addAndMakeVisible (*panel);
            panel->setBounds (10, 10, 900, 600);
            // XcreateObjectEditor reports through both out parameters: the panel type the
            // container asks for and one editor for each page.
            KavrelEditingPanelType type {};
            juce::Array<XBaseObject*> editors;
            EXPECT_TRUE (container->XcreateObjectEditor (top->XgetEditor(), type, editors));
            EXPECT_EQ (type, XEDITING_PANEL_PAGES);
            panel->XsetMultiPageEditors (top->XgetEditor(), editors, container);
            // The array comes back empty because the panel has taken the editors over; the caller
            // must not delete them.
            EXPECT_TRUE (editors.isEmpty());
            return *panel;
        }

        /** The panel painted whole, written beside the test program for a person to look at. */
        void picture (const juce::String& name) const
        {
            // Messages still waiting are delivered first, so that the snapshot shows the state
            // after them.
            XpumpListMessages (20);
            XScreenCapture::XwriteBesideTestProgram (panel->createComponentSnapshot (panel->getLocalBounds(), true, 1.0f), name);
        }

        /** A left-button mouse event on c at (x, y), pressed at down (or there). */
        static juce::MouseEvent edgeMouse (juce::Component& c, float x, float y, juce::Point<float> down = { -1.0f, -1.0f })
        {
            // A negative down.x means that no press position was given: the event then counts as a
            // press at (x, y) and not as a drag. With down given, the last argument marks the
            // event as dragged. So (198, 100) with down (138, 100) is a drag of 60 px to the
            // right.
            const auto time = juce::Time::getCurrentTime();
            const juce::Point<float> at (x, y);
            return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at,
                                     juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                     &c, &c, time, down.x < 0.0f ? at : down, time, 1, down.x >= 0.0f);
        }

        /** The names the strip shows, top to bottom. */
        juce::StringArray stripNames() const
        {
            juce::StringArray names;
            // Reads the tree items themselves and not the container, so comparing the result with
            // pageNames shows whether the strip was refreshed.
            auto& root = panel->XgetPageStrip().XgetPageRoot();

            for (int i = 0; i < root.getNumSubItems(); ++i)
                names.add (static_cast<XTreeLeafItem*> (root.getSubItem (i))->name);

            return names;
        }

        /** The pages' names in child order. */
        juce::StringArray pageNames (XBaseContainer* container) const
        {
            juce::StringArray names;

            for (auto* child : container->children)
                names.add (dynamic_cast<XNamedComponent*> (child)->compName);

            return names;
        }

        /** Every editor edits the child of its index, and display orders follow. */
        void expectInStep (XBaseContainer* container) const
        {
            const auto& editors = panel->XgetPageEditors();
            // A failed ASSERT leaves only this helper, not the calling test. It is still needed
            // here, because the loop indexes both lists with the same i.
            ASSERT_EQ (editors.size(), container->children.size());

            for (int i = 0; i < editors.size(); ++i)
            {
                // The editor's model is cast to XBaseObject so that both sides are compared as
                // pointers of the same type. This is an identity check: an editor on another page
                // of the same name would fail.
                EXPECT_EQ (dynamic_cast<XBaseObject*> (static_cast<XBaseEditor*> (editors[i])->modelContainer), container->children[i]) << i;
                EXPECT_EQ (container->children[i]->displayOrder, i) << i;
            }
        }

        /** Presses button as the user does (a click is delivered as a message). */
        static void click (juce::Button& button)
        {
            button.triggerClick();
            XpumpListMessages (5);
        }

        /** Answers the dialog shown last as the user would, with result. */
        void answerDialog (int result)
        {
            // For the page dialogs used here 0 accepts and 1 cancels, while
            // XModalDialog::C_dismissedResult stands for closing the dialog without a button.
            ASSERT_FALSE (s.presenter.dialogs.empty());
            s.presenter.XendLastDialog (result);
        }

        /** Adds a page named name through "Add" and the text dialog. */
        void addPage (const juce::String& name)
        {
            // The dialog has to be open before it can be answered, hence the pumping in between.
            // The name goes straight into enteredText instead of through the text editor. If the
            // name will raise a yes/no box, its answer must be queued before this call, since the
            // box comes up while the dialog result is handled.
            click (panel->XgetPageStrip().addButton);
            XpumpListMessages (5);
            XAsyncUserInputDialog::XgetInstance()->enteredText = name;
            answerDialog (0);
        }

        // Declared first and therefore destroyed last: the project, the container behind web and
        // the presenter must be there as long as any panel or editor is.
        XSiteManagerListScope s;
        // Not owned; it belongs to the site manager added in the constructor.
        XProjectWebServerContainer* web = nullptr;
        std::unique_ptr<XCANControllerContainer> controller;    ///< outlives the panels showing it
        std::unique_ptr<XEditorPanel> top;
        std::unique_ptr<XMultiPageEditorPanel> panel;
    };
}

//==============================================================================
TEST_F (XMultiPageEditorPanelTest, InstallingShowsTheStripAndTheFirstPage)
{
    ASSERT_NE (web, nullptr);
    // A new web server container already holds one page, so the page counts in the tests below
    // start from 1.
    ASSERT_EQ (web->children.size(), 1);
    auto& p = open (web);

    EXPECT_EQ (p.XgetCurrentPage(), 0);
    EXPECT_EQ (p.XgetEditor(), p.XgetPageEditors()[0]);
    EXPECT_EQ (stripNames(), pageNames (web));
    EXPECT_FALSE (p.XisCANController());

    // Strip down the left of the content: x 2, below the title bar, 140 wide.
    const int t = XBaseTitleBarPanel::XgetTitleBarHeight (p.XgetTitleBarKind());
    // The height follows from the 600 px that open() gives the panel, less the title bar and a 2
    // px margin above and below. A title bar of 30 px would give y 32 and height 566.
    EXPECT_EQ (p.XgetPageStrip().getBounds(), juce::Rectangle<int> (2, t + 2, 140, 600 - t - 4));
    EXPECT_TRUE (p.XgetPageStrip().isVisible());
    // Only a lower bound: the page area must start to the right of the strip, but the exact gap is
    // left open.
    EXPECT_GE (p.XgetScrollWindow()->getX(), 140);
    EXPECT_EQ (p.XgetPageStrip().addButton.getButtonText(), "Add");
    EXPECT_TRUE (p.XgetPageStrip().resizeButton.isVisible());

    // Installing again deletes the earlier editors and starts on page 0 again.
    KavrelEditingPanelType type {};
    juce::Array<XBaseObject*> editors;
    web->XcreateObjectEditor (top->XgetEditor(), type, editors);
    p.XsetMultiPageEditors (top->XgetEditor(), editors, web);
    // One editor and not two: the second installation replaces the list instead of appending to
    // it.
    EXPECT_EQ (p.XgetPageEditors().size(), 1);
    EXPECT_EQ (p.XgetEditor(), p.XgetPageEditors()[0]);
}

// Goes through the outcomes of the name dialog in turn: dismissed, a free name, a taken name
// refused and then accepted, and an empty name. Each step builds on the pages left by the one
// before.
TEST_F (XMultiPageEditorPanelTest, AddingPagesTakesTheTypedNameOrTheOfferedFreeOne)
{
    auto& p = open (web);
    const auto first = pageNames (web)[0];

    // The proposal is the container's free name based on "Page 1".
    click (p.XgetPageStrip().addButton);
    ASSERT_EQ (s.presenter.dialogs.size(), 1u);
    EXPECT_EQ (s.presenter.dialogs.back().title, "Rename Page");
    EXPECT_FALSE (s.presenter.dialogs.back().resizable);
    EXPECT_TRUE (s.presenter.dialogs.back().escapeKeyCloses);
    // The expected text is asked of the container, so the test holds whatever name the first page
    // already has.
    EXPECT_EQ (XAsyncUserInputDialog::XgetInstance()->editor.getText(), web->XobtainAvailableName ("Page 1"));
    EXPECT_EQ (XAsyncUserInputDialog::XgetInstance()->promptLabel.getText(), "Please enter new page name");

    // Escape (a dismissal) adds nothing.
    answerDialog (XModalDialog::C_dismissedResult);
    EXPECT_EQ (web->children.size(), 1);

    addPage ("Lobby");
    ASSERT_EQ (web->children.size(), 2);
    EXPECT_EQ (pageNames (web)[1], "Lobby");
    // A page is appended at the end and becomes the current one, with its own editor shown.
    EXPECT_EQ (p.XgetCurrentPage(), 1);
    EXPECT_EQ (p.XgetEditor(), p.XgetPageEditors()[1]);
    EXPECT_EQ (stripNames(), juce::StringArray (first, "Lobby"));
    expectInStep (web);
    picture ("MultiPage_pages.png");

    // The new page takes the current page's size.
    auto* lobby = dynamic_cast<XBaseContainer*> (web->children[1]);
    auto* firstPage = dynamic_cast<XBaseContainer*> (web->children[0]);
    // Sizes are compared between the two pages and not with fixed numbers, because the first
    // page's default size is not the point here.
    EXPECT_EQ (lobby->containerWidth, firstPage->containerWidth);
    EXPECT_EQ (lobby->containerHeight, firstPage->containerHeight);

    // A taken name: "No" adds nothing; "Yes" adds the free name offered.
    s.presenter.answers.push_back ({ false, {} });
    addPage ("Lobby");
    EXPECT_EQ (web->children.size(), 2);
    ASSERT_FALSE (s.presenter.boxes.empty());
    EXPECT_TRUE (s.presenter.boxes.back().message.startsWith ("New name already in use, suggest to use the following name : "));
    // Asked while "Lobby" is taken and the suggestion is still free, so it matches the name in the
    // box. After the accepted add below, the suggested name would itself be in use and the call
    // would give another one.
    const auto offered = web->XobtainAvailableName ("Lobby");
    EXPECT_TRUE (s.presenter.boxes.back().message.endsWith (offered));

    s.presenter.answers.push_back ({ true, {} });
    addPage ("Lobby");
    ASSERT_EQ (web->children.size(), 3);
    EXPECT_EQ (pageNames (web)[2], offered);
    expectInStep (web);

    // An empty name warns and adds nothing.
    XtakeBoxTexts (s.presenter);
    addPage ("");
    EXPECT_EQ (web->children.size(), 3);
    EXPECT_EQ (XtakeBoxTexts (s.presenter), juce::StringArray ("New page name cannot be empty. Please retry."));
}

// Runs a table of typed names and dialog results against page 1. The rows before the last must
// leave "Lobby" in place; the accepted rename has to stay last, because the earlier rows rely on
// the old name.
TEST_F (XMultiPageEditorPanelTest, RenamingChecksTheNameAndKeepsTheOldOneOnRefusal)
{
    auto& p = open (web);
    addPage ("Lobby");
    addPage ("Bar");
    // Adding "Bar" made page 2 current, so "Lobby" has to be selected again before it can be
    // renamed.
    p.XgetPageStrip().XselectPageItem (1);
    ASSERT_EQ (p.XgetCurrentPage(), 1);
    XtakeBoxTexts (s.presenter);

    // An empty message means that no box may appear. Otherwise only the start of the text is
    // compared, since the "already in use" message ends with the suggested name. The name field is
    // what page 1 must be called afterwards.
    struct Case { juce::String typed; int result; juce::String message; juce::String name; bool answerYes; };
    const Case cases[] = {
        { "",       0, "New page name cannot be empty. Please retry.",          "Lobby", false },
        { "Lobby",  0, "New page name is the same as the old name. Please retry", "Lobby", false },
        { "Foyer",  1, {},                                                     "Lobby", false },    // Cancel
        { "Foyer", XModalDialog::C_dismissedResult, {},                        "Lobby", false },    // closed
        { "Bar",    0, "New name already in use, suggest to use the following name : ", "Lobby", false },
        { "Foyer",  0, {},                                                     "Foyer", false },
    };

    for (const auto& c : cases)
    {
        click (p.XgetPageStrip().renameButton);
        ASSERT_FALSE (s.presenter.dialogs.empty());
        // The dialog opens with the page's current name, not with a proposal as it does when a
        // page is added.
        EXPECT_EQ (XAsyncUserInputDialog::XgetInstance()->editor.getText(), pageNames (web)[1]);
        // Queued for every row, although only the "Bar" row raises a question. The clear() after
        // the answer removes what was not used, so it cannot answer a box of the next row.
        s.presenter.answers.push_back ({ c.answerYes, {} });
        XAsyncUserInputDialog::XgetInstance()->enteredText = c.typed;
        answerDialog (c.result);
        s.presenter.answers.clear();

        const auto boxes = XtakeBoxTexts (s.presenter);
        EXPECT_EQ (boxes.size(), c.message.isEmpty() ? 0 : 1) << c.typed;

        if (c.message.isNotEmpty() && ! boxes.isEmpty())
            EXPECT_TRUE (boxes[0].startsWith (c.message)) << boxes[0];

        EXPECT_EQ (pageNames (web)[1], c.name) << c.typed;
    }

    EXPECT_EQ (stripNames()[1], "Foyer");
    EXPECT_EQ (p.XgetCurrentPage(), 1);

    // A result of a dialog of somebody else's id is not the panel's.
    s.presenter.dialogs.clear();
    // The panel is made a listener by hand because no dialog of its own is open. With "Other"
    // waiting in enteredText, a panel that skipped the check of the id would rename page 1 here.
    XModalDialog::XaddDialogResultListener (&p);
    XAsyncUserInputDialog::XgetInstance()->enteredText = "Other";
    XModalDialog::XdialogExitCallback (0, 7);
    EXPECT_EQ (pageNames (web)[1], "Foyer");
}

// The size dialog acts on the whole container: "Lobby" is current when it opens, yet the first
// page must change as well.
TEST_F (XMultiPageEditorPanelTest, ResizingAppliesTheChosenSizeToEveryPage)
{
    auto& p = open (web);
    addPage ("Lobby");

    click (p.XgetPageStrip().resizeButton);
    ASSERT_FALSE (s.presenter.dialogs.empty());
    EXPECT_EQ (s.presenter.dialogs.back().title, "Resize Control Page");
    // The instance is shared, so this pointer also serves for the second opening further down.
    auto* dialog = XAsyncControlPageSizeDialog::XgetInstance();
    EXPECT_EQ (dialog->getWidth(), 350);
    EXPECT_EQ (dialog->getHeight(), 180);

    // The chosen size is written directly into the dialog's fields, which the panel reads when the
    // result arrives.
    dialog->width = 1000;
    dialog->height = 750;
    answerDialog (0);

    for (auto* child : web->children)
    {
        EXPECT_EQ (dynamic_cast<XBaseContainer*> (child)->containerWidth, 1000);
        EXPECT_EQ (dynamic_cast<XBaseContainer*> (child)->containerHeight, 750);
    }

    // Cancelled: nothing changes.
    click (p.XgetPageStrip().resizeButton);
    dialog->width = 800;
    dialog->height = 600;
    // Result 1 is the cancel button: the 800 x 600 left in the dialog must not reach the pages.
    answerDialog (1);
    EXPECT_EQ (dynamic_cast<XBaseContainer*> (web->children[0])->containerWidth, 1000);
}

// Deletes pages until none is left. The selection moves to the page before the deleted one, or
// stays at index 0 when the first page goes: deleting page 2 of three selects 1, and deleting page
// 0 of two selects 0.
TEST_F (XMultiPageEditorPanelTest, DeletingAsksAndSelectsThePreviousPage)
{
    auto& p = open (web);
    const auto first = pageNames (web)[0];
    addPage ("Lobby");
    addPage ("Bar");
    XtakeBoxTexts (s.presenter);

    // "No" keeps the page.
    s.presenter.answers.push_back ({ false, {} });
    // "Bar" was added last and is therefore the current page, the one that the delete button acts
    // on.
    click (p.XgetPageStrip().deleteButton);
    EXPECT_EQ (XtakeBoxTexts (s.presenter), juce::StringArray ("Are you sure you want to delete page: Bar"));
    EXPECT_EQ (web->children.size(), 3);

    s.presenter.answers.push_back ({ true, {} });
    click (p.XgetPageStrip().deleteButton);
    EXPECT_EQ (pageNames (web), juce::StringArray (first, "Lobby"));
    EXPECT_EQ (p.XgetCurrentPage(), 1);
    EXPECT_EQ (p.XgetEditor(), p.XgetPageEditors()[1]);
    expectInStep (web);

    // Deleting the first page selects the new first page.
    p.XgetPageStrip().XselectPageItem (0);
    s.presenter.answers.push_back ({ true, {} });
    click (p.XgetPageStrip().deleteButton);
    EXPECT_EQ (pageNames (web), juce::StringArray ("Lobby"));
    EXPECT_EQ (p.XgetCurrentPage(), 0);
    EXPECT_EQ (p.XgetEditor(), p.XgetPageEditors()[0]);

    // The only page can go too: no editor, current page -1.
    s.presenter.answers.push_back ({ true, {} });
    click (p.XgetPageStrip().deleteButton);
    EXPECT_TRUE (web->children.isEmpty());
    EXPECT_EQ (p.XgetCurrentPage(), -1);
    EXPECT_EQ (p.XgetEditor(), nullptr);
    EXPECT_TRUE (stripNames().isEmpty());

    // Nothing to delete, rename or resize now.
    s.presenter.dialogs.clear();
    s.presenter.boxes.clear();
    // Called directly and not through the buttons, so the requests themselves have to cope with a
    // current page of -1, whatever state the buttons are in.
    p.XpageDeleteRequest();
    p.XpageRenameRequest();
    p.XpageResizeRequest();
    EXPECT_TRUE (s.presenter.dialogs.empty());
    EXPECT_TRUE (s.presenter.boxes.empty());
}

// Covers drops downwards, upwards, onto the page itself and outside the list. The selection must
// stay with the moved page, and the editors must be reordered together with the children.
TEST_F (XMultiPageEditorPanelTest, ReorderMovesTheCurrentPageAndItsEditor)
{
    auto& p = open (web);
    const auto a = pageNames (web)[0];
    addPage ("B");
    addPage ("C");
    addPage ("D");

    // The rows are cumulative: each starts from the order the previous one left, so they cannot be
    // rearranged or run singly. In the first row a, B, C, D becomes B, a, C, D: once page 0 is
    // taken out, the target C slides from index 2 to 1, and the page goes in there. Moving up
    // needs no such shift, so D lands exactly on index 0.
    struct Case { int current; int index; juce::StringArray after; int selected; };
    const Case cases[] = {
        { 0, 2, { "B", a, "C", "D" }, 1 },     // down: lands before the item it was dropped on
        { 3, 0, { "D", "B", a, "C" }, 0 },     // up to the top
        { 1, 1, { "D", "B", a, "C" }, 1 },     // onto itself: nothing
        { 1, 4, { "D", "B", a, "C" }, 1 },     // past the end: nothing
        { 2, -1, { "D", "B", a, "C" }, 2 },    // before the start: nothing
        { 0, 3, { "B", a, "D", "C" }, 2 },
    };

    for (const auto& c : cases)
    {
        p.XgetPageStrip().XselectPageItem (c.current);
        ASSERT_EQ (p.XgetCurrentPage(), c.current);
        // The request names the dragged page by its object and the target by its index, so the
        // page is still identified after the children have shifted.
        p.XpageReorder (c.index, web->children[c.current]);
        EXPECT_EQ (pageNames (web), c.after) << c.current << " -> " << c.index;
        EXPECT_EQ (stripNames(), c.after);
        EXPECT_EQ (p.XgetCurrentPage(), c.selected);
        EXPECT_EQ (p.XgetEditor(), p.XgetPageEditors()[c.selected]);
        expectInStep (web);
    }

    // A page dragged without being selected first is the one that moves.
    p.XgetPageStrip().XselectPageItem (0);
    // The order is B, a, D, C at this point and B is selected. Dragging C to the top also selects
    // it: the current page is still 0, but that is now C and no longer B.
    p.XpageReorder (0, web->children[3]);
    EXPECT_EQ (pageNames (web), juce::StringArray ("C", "B", a, "D"));
    EXPECT_EQ (p.XgetCurrentPage(), 0);
    EXPECT_EQ (p.XgetEditor(), p.XgetPageEditors()[0]);
    expectInStep (web);
}

TEST_F (XMultiPageEditorPanelTest, TheStripsWidthAndMinimisedFormDriveTheLayout)
{
    auto& p = open (web);
    auto& strip = p.XgetPageStrip();
    // The title bar height is asked for, so that the bounds below hold for whatever height this
    // kind of title bar has.
    const int t = XBaseTitleBarPanel::XgetTitleBarHeight (p.XgetTitleBarKind());

    // The user drags the strip's right edge 60 px out: the editor area follows.
    juce::Component& edge = *strip.XgetBorder();     // its mouse handlers are public through Component
    // Every press in this test lies 2 px inside the strip's right edge: 138 for a width of 140,
    // 198 for 200 and 248 for 250. The width changes by the distance dragged, here 198 - 138 = 60,
    // which makes 200.
    edge.mouseDown (edgeMouse (edge, 138, 100));
    edge.mouseDrag (edgeMouse (edge, 198, 100, { 138.0f, 100.0f }));
    edge.mouseUp (edgeMouse (edge, 198, 100, { 138.0f, 100.0f }));
    EXPECT_EQ (strip.getBounds(), juce::Rectangle<int> (2, t + 2, 200, 600 - t - 4));
    EXPECT_GE (p.XgetScrollWindow()->getX(), 200);

    // Never wider than 250 px.
    edge.mouseDown (edgeMouse (edge, 198, 100));
    // A drag of 200 px would make the strip 400 wide; it stops at 250, and the page area starts to
    // the right of that.
    edge.mouseDrag (edgeMouse (edge, 398, 100, { 198.0f, 100.0f }));
    edge.mouseUp (edgeMouse (edge, 398, 100, { 198.0f, 100.0f }));
    EXPECT_EQ (strip.getWidth(), 250);
    EXPECT_GE (p.XgetScrollWindow()->getX(), 250);
    // Dragging back by 50 px takes the strip from 250 to 200. This also shows that the limit
    // leaves no hidden excess width to drag through first.
    edge.mouseDown (edgeMouse (edge, 248, 100));
    edge.mouseDrag (edgeMouse (edge, 198, 100, { 248.0f, 100.0f }));
    edge.mouseUp (edgeMouse (edge, 198, 100, { 248.0f, 100.0f }));
    ASSERT_EQ (strip.getWidth(), 200);

    // Minimised it keeps a 20 px column; restored it has its width again.
    click (strip.minimiseButton);
    EXPECT_EQ (strip.getWidth(), 20);
    // The page area has to move into the room given up by the strip, not just the strip shrink.
    EXPECT_LT (p.XgetScrollWindow()->getX(), 40);
    click (strip.restoreButton);
    // The width restored is the 200 px set by dragging, not the default of 140.
    EXPECT_EQ (strip.getWidth(), 200);

    // Operating mode disables the page buttons.
    p.XsetPanelOperatingMode (XGUI_MODE_OPERATE, 0, nullptr);
    EXPECT_FALSE (strip.addButton.isEnabled());
    EXPECT_FALSE (strip.deleteButton.isEnabled());
    p.XsetPanelOperatingMode (XGUI_MODE_EDIT, 0, nullptr);
    EXPECT_TRUE (strip.addButton.isEnabled());
}

//==============================================================================
TEST_F (XMultiPageEditorPanelTest, ACANControllerRelabelsTheStripAndKeepsBusIdsFree)
{
    // Two panels on bus ids 0 and 2 leave 1 as the lowest free id, which is the one the dialog is
    // expected to offer.
    controller = XmakeTestCANController ({ 0, 2 });
    ASSERT_NE (controller, nullptr);
    auto& p = open (controller.get());
    auto& strip = p.XgetPageStrip();

    EXPECT_TRUE (p.XisCANController());
    EXPECT_EQ (strip.addButton.getButtonText(), "New Panel");
    EXPECT_EQ (strip.deleteButton.getButtonText(), "Delete");
    EXPECT_EQ (strip.renameButton.getButtonText(), "Settings");

    // Each shows its text whole on one line in the strip's default width.
    for (auto* button : { &strip.addButton, &strip.deleteButton, &strip.renameButton })
        EXPECT_LE (XButtonFit::XwidthFor (*button, { button->getButtonText() }, 0, button->getHeight()), button->getWidth())
            << button->getButtonText() << " in " << button->getBounds().toString();

    EXPECT_FALSE (strip.resizeButton.isVisible());
    EXPECT_FALSE (strip.minimiseButton.isVisible());
    ASSERT_EQ (p.XgetPageEditors().size(), 2);
    EXPECT_EQ (p.XgetEditor(), p.XgetPageEditors()[0]);

    // "New Panel" proposes the free name based on "Panel 1"; the dialog offers bus id 1.
    click (strip.addButton);
    ASSERT_EQ (s.presenter.dialogs.size(), 1u);
    auto* dialog = XAsyncCANPanelConfigDialog::XgetInstance();
    juce::String name, resource;
    // Starts at a value that no check expects, so the 1 below can only have come from XgetResult.
    juce::uint8 bus = 99;
    dialog->XgetResult (name, resource, bus);
    EXPECT_EQ (name, controller->XobtainAvailableName ("Panel 1"));
    EXPECT_EQ (bus, 1);
    answerDialog (0);

    ASSERT_EQ (controller->children.size(), 3);
    auto* added = dynamic_cast<XControlPanelCANContainer*> (controller->children[2]);
    ASSERT_NE (added, nullptr);
    // The id offered by the dialog is the one the new panel gets, as long as it is still free when
    // the dialog is accepted.
    EXPECT_EQ (added->busID, 1);
    EXPECT_EQ (p.XgetCurrentPage(), 2);
    EXPECT_EQ (p.XgetEditor(), p.XgetPageEditors()[2]);
    EXPECT_EQ (added->containerWidth, 400);
    expectInStep (controller.get());
    picture ("MultiPage_CAN.png");

    // "Settings" renames and renumbers the current panel.
    click (strip.renameButton);
    ASSERT_EQ (s.presenter.dialogs.size(), 2u);
    dialog->XgetResult (name, resource, bus);
    // The stored name carries the bus id as a suffix, while the dialog shows the name without it:
    // "Panel 3" on bus id 1 is stored as "Panel 3 (ID:1)".
    EXPECT_EQ (name + " (ID:1)", added->compName);
    // Result 1 cancels, so the panel must keep its bus id.
    answerDialog (1);
    EXPECT_EQ (added->busID, 1);
}

// The offered bus id can be taken while the dialog is open, so the panel has to look for a free
// one again when the answer arrives.
TEST_F (XMultiPageEditorPanelTest, ANewCANPanelNeverTakesABusIdInUse)
{
    controller = XmakeTestCANController ({ 0, 2 });
    ASSERT_NE (controller, nullptr);
    auto& p = open (controller.get());

    // The dialog offers id 1; a panel on id 1 appears before the answer.
    click (p.XgetPageStrip().addButton);
    ASSERT_EQ (s.presenter.dialogs.size(), 1u);
    // Created directly in the container and behind the panel's back. Ids 0, 1 and 2 are now in
    // use, which leaves 3 as the next free one.
    ASSERT_NE (controller->XcreateSpecificChild ("CAN_S4_xml", "Other", 1), nullptr);
    answerDialog (0);

    // Two panels from the start, the one slipped in and the one from the dialog, which is appended
    // last at index 3.
    ASSERT_EQ (controller->children.size(), 4);
    auto* added = dynamic_cast<XControlPanelCANContainer*> (controller->children[3]);
    ASSERT_NE (added, nullptr);
    EXPECT_EQ (added->busID, 3);
    // The name suffix must show the id finally given, not the one the dialog offered.
    EXPECT_TRUE (added->compName.endsWith (" (ID:3)")) << added->compName;
}

// Ids 0 to 15 are all in use, so there is none to offer. The request must end with a message
// before any dialog opens.
TEST_F (XMultiPageEditorPanelTest, SixteenCANPanelsRefuseANewOneWithoutADialog)
{
    controller = XmakeTestCANController ({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 });
    ASSERT_NE (controller, nullptr);
    auto& p = open (controller.get());
    XtakeBoxTexts (s.presenter);

    click (p.XgetPageStrip().addButton);
    EXPECT_TRUE (s.presenter.dialogs.empty());
    // Joined with a separator so that a second box would make the comparison fail and show up in
    // its output.
    EXPECT_EQ (XtakeBoxTexts (s.presenter).joinIntoString ("|"), "Reached maximum number of CAN devices : 16");
    EXPECT_EQ (controller->children.size(), 16);
}

// Takes the route of an edit request instead of open(): top itself creates the window, and the
// fixture's panel stays null.
TEST_F (XMultiPageEditorPanelTest, APagedContainerOpensInAMultiPageWindow)
{
    controller = XmakeTestCANController ({ 3 });
    ASSERT_NE (controller, nullptr);
    auto* raw = controller.get();

    top->XeditContainerRequest (raw->componentID, XCONTAINER_EDITOR_OWN, raw, 0);
    // The window is looked up under the key made of editor kind and component id. The cast gives
    // null if it is some other kind of editor window, which the assertion stops on before it is
    // used.
    auto* opened = dynamic_cast<XMultiPageEditorPanel*> (
        top->childEditorWindows[XEditorPanel::XgetChildEditorKey (XCONTAINER_EDITOR_OWN, raw->componentID)]);
    ASSERT_NE (opened, nullptr);
    EXPECT_EQ (opened->XgetPagedContainer(), raw);
    EXPECT_EQ (opened->XgetPageEditors().size(), 1);
    EXPECT_EQ (opened->XgetEditor(), opened->XgetPageEditors()[0]);
    EXPECT_TRUE (opened->XgetPageStrip().isVisible());
}
