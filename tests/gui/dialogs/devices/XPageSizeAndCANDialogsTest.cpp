// The page size and CAN panel dialogs of the paged editor, driven without a
// display.

#include "../../XCANControllerTestSupport.h"
#include "../../XKeyboardHost.h"
#include "../../XScopedLanguage.h"
#include "../../XScriptedDialogPresenter.h"
#include "../../XWidgetTestSupport.h"

#include <gui/dialogs/devices/XAsyncCANPanelConfigDialog.h>
#include <gui/dialogs/project/XAsyncControlPageSizeDialog.h>
#include <gui/twins/XGUIConstant.h>
#include <model/container/XCANControllerContainer.h>
#include <model/panel/XControlPanelCANContainer.h>

#include <gtest/gtest.h>

namespace
{
    // Records the results a dialog reports, in the order they arrive, and ignores the index passed
    // with them. Comparing the whole vector checks both the value and that a single press reported
    // once.
    struct XPageDialogsResults : public XModalDialogResultListener
    {
        void XmodalDialogResultCallback (int, int result) override    { results.push_back (result); }
        std::vector<int> results;
    };

    // Shared set-up for both dialogs. The member order matters: JUCE is initialised first and shut
    // down last, after the language setting and the listener are gone. The destructor body runs
    // before any member is destroyed, so the dialogs are deleted while JUCE still runs and while
    // heard, which they may still point to, still exists.
    struct XPageDialogsFixture : public ::testing::Test
    {
        XPageDialogsFixture()
        {
            XGUIConstant::XinitializeConstant();
            XBaseContainer::XregisterClasses();
        }

        ~XPageDialogsFixture() override
        {
            // The dialogs are shared instances that outlive a test's body, so they are deleted
            // here to keep one test's size, name or listeners out of the next. They go before the
            // GUI constants are released, the reverse of the order in which they were made.
            XAsyncControlPageSizeDialog::XdeleteInstance();
            XAsyncCANPanelConfigDialog::XdeleteInstance();
            XGUIConstant::XreleaseConstant();
        }

        std::unique_ptr<XCANControllerContainer> controllerWith (std::initializer_list<int> ids)
        {
            return XmakeTestCANController (ids);
        }

        juce::ScopedJuceInitialiser_GUI gui;
        XScopedLanguage language { 0 };
        XPageDialogsResults heard;
    };

    // Three parallel arrays, where one index gives a preset's name, width and height. The list's
    // item ids start at 1, so the preset at index 1, 1000 x 750, is item 2.
    const juce::String xPageDialogsNames[3] = { "800 x 600", "1000 x 750", "1200 x 900" };
    const int xPageDialogsWidths[3] = { 800, 1000, 1200 };
    const int xPageDialogsHeights[3] = { 600, 750, 900 };

    // Enters text the way a user commits it. setText is told to send no change message, so it is
    // the Return key that makes the dialog read the field. The messages are then pumped so that
    // posted work is done before the caller looks at the result.
    void xPageDialogsType (juce::TextEditor& editor, const juce::String& text)
    {
        editor.setText (text, false);
        editor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        XpumpMessages();
    }
}

TEST_F (XPageDialogsFixture, PageSizeOffersThePresetsAndTheCustomSize)
{
    auto* dialog = XAsyncControlPageSizeDialog::XgetInstance();
    EXPECT_EQ (dialog->getWidth(), 400);

    // The current size decides what is selected: 1000 x 750 equals the second preset, so item 2 is
    // chosen and the editors are locked. The list holds the three presets plus the custom entry,
    // which comes last at index 3.
    dialog->XsetupDialog (3, xPageDialogsNames, xPageDialogsWidths, xPageDialogsHeights, true, 1000, 750);
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 350, 180));
    EXPECT_EQ (dialog->sizeList.getNumItems(), 4);
    EXPECT_EQ (dialog->sizeList.getItemText (3), "Custom Defined Size");
    EXPECT_EQ (dialog->sizeList.getSelectedId(), 2);
    EXPECT_FALSE (dialog->widthEditor.isEnabled());
    EXPECT_EQ (dialog->widthEditor.getText(), "1000");

    // 640 x 480 equals none of the presets, so the dialog falls back to the custom entry and opens
    // the editors.
    dialog->XsetupDialog (3, xPageDialogsNames, xPageDialogsWidths, xPageDialogsHeights, true, 640, 480);
    EXPECT_EQ (dialog->sizeList.getSelectedId(), XAsyncControlPageSizeDialog::C_customItemId);
    EXPECT_TRUE (dialog->widthEditor.isEnabled());
    EXPECT_EQ (dialog->widthEditor.findColour (juce::TextEditor::backgroundColourId), XGUIConstant::C_dialogEditorBackgroundColour);

    // Choosing a preset takes its size and locks the editors.
    dialog->sizeList.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (dialog->width, 1200);
    EXPECT_EQ (dialog->height, 900);
    EXPECT_FALSE (dialog->heightEditor.isEnabled());
    EXPECT_EQ (dialog->heightEditor.getText(), "900");

    // Going to the custom entry only unlocks the editors. The size of the preset chosen before,
    // 1200 x 900, stays as the starting point.
    dialog->sizeList.setSelectedId (XAsyncControlPageSizeDialog::C_customItemId, juce::sendNotificationSync);
    EXPECT_TRUE (dialog->heightEditor.isEnabled());
    EXPECT_EQ (dialog->width, 1200);
}

TEST_F (XPageDialogsFixture, PageSizeTakesOnly200To3000InDigits)
{
    auto* dialog = XAsyncControlPageSizeDialog::XgetInstance();
    dialog->XsetupDialog (3, xPageDialogsNames, xPageDialogsWidths, xPageDialogsHeights, true, 640, 480);

    // A width is what the dialog must hold after the entry, and shown is what the field must read.
    // The two texts differ from what was typed when leading zeros are dropped or the entry is
    // refused.
    struct Case { const char* typed; int width; const char* shown; };
    const Case cases[] =
    {
        { "0250", 250, "250" },     { "200", 200, "200" },      { "3000", 3000, "3000" },
        { "0199", 3000, "3000" },   { "3001", 3000, "3000" },   { "", 3000, "3000" },
        { " 300", 3000, "3000" },   { "+300", 3000, "3000" },   { "-300", 3000, "3000" },
        { "0000000000000000000250", 250, "250" },                { "99999999999999999999", 250, "250" }
    };

    // The cases share one dialog and depend on their order, because a refused entry puts back the
    // last accepted width. After 3000 is taken, "0199" reads as 199, below the minimum, and leaves
    // 3000. " 300" and "+300" would be in range as numbers, so it is the extra character that has
    // them refused. Near the end the long run of zeros gives 250, and the twenty nines, too large
    // even for 64 bits, leave that 250 in place.
    for (auto& c : cases)
    {
        xPageDialogsType (dialog->widthEditor, c.typed);
        EXPECT_EQ (dialog->width, c.width) << "'" << c.typed << "'";
        EXPECT_EQ (dialog->widthEditor.getText(), c.shown) << "'" << c.typed << "'";
    }

    // Escape drops the edit; leaving the field commits it.
    dialog->heightEditor.setText ("777", false);
    dialog->heightEditor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    XpumpMessages();
    EXPECT_EQ (dialog->heightEditor.getText(), "480");
    dialog->heightEditor.setText ("777", false);
    // The callback is called directly, since the field is in no window here and has no keyboard
    // focus to lose.
    dialog->textEditorFocusLost (dialog->heightEditor);
    EXPECT_EQ (dialog->height, 777);
}

TEST_F (XPageDialogsFixture, PageSizeOkKeepsTheSizeAndCancelClearsIt)
{
    auto* dialog = XAsyncControlPageSizeDialog::XgetInstance();
    dialog->resultListeners.add (&heard);

    dialog->XsetupDialog (3, xPageDialogsNames, xPageDialogsWidths, xPageDialogsHeights, true, 800, 600);
    // triggerClick only posts the click, so the result is not there until the messages have been
    // pumped.
    dialog->okButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (heard.results, std::vector<int> { 0 });
    EXPECT_EQ (dialog->width, 800);
    EXPECT_EQ (dialog->height, 600);

    // Cancel reports 1 and sets both sides to 0, so a caller reading the size afterwards gets 0 x
    // 0 and not the 800 x 600 accepted before.
    dialog->cancelButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (heard.results.back(), 1);
    EXPECT_EQ (dialog->width, 0);
    EXPECT_EQ (dialog->height, 0);
    dialog->resultListeners.clear();
}

TEST_F (XPageDialogsFixture, CANPanelEditsAPageAndRefusesUsedIds)
{
    XScriptedDialogPresenter presenter;
    auto controller = controllerWith ({ 3, 4 });
    ASSERT_NE (controller, nullptr);
    auto* page = dynamic_cast<XControlPanelCANContainer*> (controller->children[0]);
    ASSERT_NE (page, nullptr);
    page->XsetCANBusID (3);

    auto* dialog = XAsyncCANPanelConfigDialog::XgetInstance();
    EXPECT_EQ (dialog->getBounds(), juce::Rectangle<int> (0, 0, 500, 280));
    juce::String ignored ("not read");
    // With an existing page the name comes from the page and the string passed in is not used. The
    // type list is locked, so only the name and the id can be edited.
    dialog->XsetupDialog (controller.get(), page, ignored);
    EXPECT_EQ (dialog->committedName, "Panel 3");
    EXPECT_EQ (dialog->nameEditor.getText(), "Panel 3");
    EXPECT_FALSE (dialog->typeList.isEnabled());
    EXPECT_EQ (dialog->typeList.getSelectedId(), 2);
    // Items in the id list are numbered one above the bus id, because a JUCE combo box uses 0 for
    // no selection. Bus id 3 is therefore item 4, and bus id 5 is item 6.
    EXPECT_EQ (dialog->idList.getSelectedId(), 4);
    EXPECT_EQ (dialog->nameEditor.getBounds(), juce::Rectangle<int> (225, 70, 200, 20));

    // 5 is free; 3 is then in use, the page itself still holding it.
    dialog->idList.setSelectedId (6, juce::sendNotificationSync);
    EXPECT_EQ (dialog->canBusID, 5);
    // A refused choice must be undone in both places: canBusID keeps 5 and the list goes back to
    // item 6, so what is shown and what is held stay the same.
    dialog->idList.setSelectedId (4, juce::sendNotificationSync);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XINFO);
    EXPECT_EQ (presenter.boxes[0].message, "CAN Bus ID already in use. Please select a different CAN bus ID");
    EXPECT_EQ (dialog->canBusID, 5);
    EXPECT_EQ (dialog->idList.getSelectedId(), 6);

    dialog->nameEditor.setText ("Bar", false);
    dialog->nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    XpumpMessages();

    juce::String name, resource;
    juce::uint8 id = 0;
    // The three arguments are filled in by the call. The resource follows the selected type: item
    // 2 gives CAN_S4_xml here, and item 3 gives CAN_K1_xml in the next test.
    dialog->XgetResult (name, resource, id);
    EXPECT_EQ (name, "Bar");
    EXPECT_EQ (resource, "CAN_S4_xml");
    EXPECT_EQ (id, 5);

    // Escape shows the committed name again.
    dialog->nameEditor.setText ("Half typed", false);
    dialog->nameEditor.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    XpumpMessages();
    EXPECT_EQ (dialog->nameEditor.getText(), "Bar");
}

TEST_F (XPageDialogsFixture, CANPanelNewPageTakesTheLowestFreeIdAndNamesWithIt)
{
    XScriptedDialogPresenter presenter;
    auto controller = controllerWith ({ 0, 1, 2, 4 });
    ASSERT_NE (controller, nullptr);
    auto* dialog = XAsyncCANPanelConfigDialog::XgetInstance();
    dialog->resultListeners.add (&heard);

    EXPECT_TRUE (XAsyncCANPanelConfigDialog::XcheckFreeBusIDForNewPage (*controller));
    juce::String proposed ("Panel 5");
    // A null page asks for a new one. The ids 0, 1, 2 and 4 are taken, so the first gap, 3, is
    // proposed as item 4. The proposed name is used as passed, so "Panel 5" goes with id 3.
    dialog->XsetupDialog (controller.get(), nullptr, proposed);
    EXPECT_TRUE (dialog->typeList.isEnabled());
    EXPECT_EQ (dialog->typeList.getSelectedId(), 1);
    EXPECT_EQ (dialog->canBusID, 3);
    EXPECT_EQ (dialog->idList.getSelectedId(), 4);

    dialog->typeList.setSelectedId (3, juce::sendNotificationSync);
    dialog->okButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (heard.results, std::vector<int> { 0 });

    // What the paged editor hands on to the controller for the new page.
    juce::String name, resource;
    juce::uint8 id = 0;
    dialog->XgetResult (name, resource, id);
    EXPECT_EQ (name, "Panel 5");
    EXPECT_EQ (resource, "CAN_K1_xml");
    EXPECT_EQ (id, 3);

    // Cancel hands back what was committed and makes nothing.
    const int pages = controller->children.size();
    dialog->cancelButton.triggerClick();
    XpumpMessages();
    EXPECT_EQ (heard.results.back(), 1);
    EXPECT_EQ (controller->children.size(), pages);
    dialog->resultListeners.clear();
}

TEST_F (XPageDialogsFixture, CANPanelTakesReturnAsOkFromTheNameAndTheLists)
{
    XScriptedDialogPresenter presenter;
    auto controller = controllerWith ({ 0, 1, 2, 4 });
    ASSERT_NE (controller, nullptr);
    auto* dialog = XAsyncCANPanelConfigDialog::XgetInstance();
    dialog->resultListeners.add (&heard);

    // As the paged editor shows it: in a window that has the keyboard, which
    // the name takes on.
    XKeyboardHost window (dialog->getWidth(), dialog->getHeight());
    window.addAndMakeVisible (dialog);

    // focus is a function so that it runs afresh in each case, after the dialog has been set up,
    // and it returns the component that should then hold the keyboard. The first case gives the
    // focus to the dialog itself and expects the name field to receive it. An empty typed leaves
    // the proposed name as it is.
    struct Case { const char* where; std::function<juce::Component&()> focus; juce::String typed, name; };
    const Case cases[] =
    {
        { "the name, as the dialog opens", [dialog] () -> juce::Component& { dialog->grabKeyboardFocus(); return dialog->nameEditor; },
          "Lobby", "Lobby" },
        { "the type list", [dialog] () -> juce::Component& { dialog->typeList.grabKeyboardFocus(); return dialog->typeList; }, {}, "Panel 5" },
        { "the id list", [dialog] () -> juce::Component& { dialog->idList.grabKeyboardFocus(); return dialog->idList; }, {}, "Panel 5" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.where);
        // Emptied for each case, so the comparison with a single Ok result shows that this Return
        // pressed Ok exactly once. Setting the dialog up again likewise replaces the "Lobby" typed
        // in the first case.
        heard.results.clear();
        juce::String proposed ("Panel 5");
        dialog->XsetupDialog (controller.get(), nullptr, proposed);
        auto& focused = c.focus();
        ASSERT_TRUE (focused.hasKeyboardFocus (false));

        if (c.typed.isNotEmpty())
        {
            // Selects the whole name first, so that the typed text replaces "Panel 5" and is not
            // added to it.
            window.XpressKey (juce::KeyPress ('a', juce::ModifierKeys::commandModifier, 0));
            window.XtypeText (c.typed);
        }

        EXPECT_TRUE (window.XpressKey (juce::KeyPress (juce::KeyPress::returnKey)));
        XpumpMessages();
        // A JUCE combo box opens its list on Return by default, so the dialog has to take the key
        // before that happens. Any menu that did open is dismissed next, to keep it from catching
        // the keys of the following case.
        EXPECT_FALSE (dialog->typeList.isPopupActive() || dialog->idList.isPopupActive()) << "Return opened a list";
        juce::PopupMenu::dismissAllActiveMenus();
        ASSERT_EQ (heard.results, std::vector<int> { XAsyncCANPanelConfigDialog::C_okResult }) << "Return pressed nothing";

        juce::String name, resource;
        juce::uint8 id = 0;
        // Return is pressed once only, so for the typed name that one key must both commit "Lobby"
        // and press Ok.
        dialog->XgetResult (name, resource, id);
        EXPECT_EQ (name, c.name);
        EXPECT_EQ (id, 3);
    }

    // The window is local to this test while the dialog is the shared instance, so the dialog is
    // taken out before the window is destroyed.
    window.removeChildComponent (dialog);
    dialog->resultListeners.clear();
}

TEST_F (XPageDialogsFixture, CANPanelWithEveryIdTaken)
{
    XScriptedDialogPresenter presenter;
    auto controller = controllerWith ({ 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 });
    ASSERT_NE (controller, nullptr);

    // The paged editor warns and opens no dialog.
    EXPECT_FALSE (XAsyncCANPanelConfigDialog::XcheckFreeBusIDForNewPage (*controller));
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (presenter.boxes[0].message, "Reached maximum number of CAN devices : 16");
    EXPECT_TRUE (presenter.dialogs.empty());

    // Opened anyway, the id is 99, shown as no item, and every id is in use.
    auto* dialog = XAsyncCANPanelConfigDialog::XgetInstance();
    juce::String proposed ("Panel 1");
    dialog->XsetupDialog (controller.get(), nullptr, proposed);
    EXPECT_EQ (dialog->canBusID, 99);
    EXPECT_EQ (dialog->idList.getSelectedId(), 0);
    // Item 8 is bus id 7, which is taken. The refusal adds the second box and restores the earlier
    // state, here 99 with nothing selected.
    dialog->idList.setSelectedId (8, juce::sendNotificationSync);
    EXPECT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (dialog->canBusID, 99);
    EXPECT_EQ (dialog->idList.getSelectedId(), 0);
}
