/*
 * Drops definitions on a project editor and checks where the component lands, which kinds are
 * taken and which dialog follows. drop() plays the part of the drag: it wraps a definition as drag
 * data, asks the editor whether it is interested, drops it and looks at what was added to the
 * project. Dialogs arrive at a scripted presenter, where a test reads title and content and ends
 * them with a result of its choice. The project has to be created and sized before the editor that
 * is built on it.
 */
#include "XPaletteTestSupport.h"

#include "../XScriptedDialogPresenter.h"

#include <XScopedObjectFactory.h>
#include <definitions/library/BinaryData.h>
#include <base/settings/XDSPDesignInfo.h>
#include <gui/dialogs/project/XConsoleDesignTemplateSelectionDialog.h>
#include <gui/dialogs/devices/XDeviceCardConfigDialog.h>
#include <gui/editor/XEditorPlacement.h>
#include <gui/editor/XEditorRegistration.h>
#include <gui/editor/XProjectEditor.h>
#include <gui/modal/XModalDialog.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/text/XLabelText.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <gui/widgets/XDragAndDropData.h>
#include <model/component/XSizableComponent.h>
#include <model/container/XModelRegistration.h>
#include <model/container/XProjectContainer.h>

namespace
{
    constexpr juce::uint32 xProjectDropRectangle = 70011;   // "Rectangle", a drawing element

    struct XProjectDropTest : public ::testing::Test
    {
        XProjectDropTest()
        {
            // The three registrations come before XcreateObject is asked for the project (130001)
            // and the editor (220000).
            XModelRegistration::XregisterClasses();
            XGUITwinRegistration::XregisterClasses();
            XEditorRegistration::XregisterClasses();
            XGUIConstant::XinitializeConstant();

            int size = 0;
            const char* shipped = BinaryData::getNamedResource ("KavrelSystemComponentConf_xml", size);
            // getNamedResource gives null for an unknown name and otherwise sets size, so null is
            // tested before the text is built.
            EXPECT_TRUE (shipped != nullptr
                         && scope.libraries.manager.systemComponentLibrary.XloadLibraryText (juce::String::fromUTF8 (shipped, size)));

            project.reset (dynamic_cast<XProjectContainer*> (XBaseObject::XcreateObject (130001, nullptr, nullptr)));
            EXPECT_NE (project, nullptr);
            project->containerWidth = 1000;
            project->containerHeight = 700;

            editor.reset (dynamic_cast<XProjectEditor*> (XBaseObject::XcreateObject (220000, nullptr, static_cast<XBaseObject*> (project.get()))));
            EXPECT_NE (editor, nullptr);
            editor->setBounds (0, 0, 1000, 700);
            // Called once the sheet size and the editor bounds are set.
            editor->XinstantiateContainerGUIComponent();
        }

        ~XProjectDropTest() override
        {
            // The editor was created on the project, so it goes first; the constants are released
            // when both are gone.
            editor.reset();
            project.reset();
            XGUIConstant::XreleaseConstant();
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            delete XMouseMoveEventFilter::C_Singleton;
            // Cleared after the delete, or the next test would find a dangling pointer here.
            XMouseMoveEventFilter::C_Singleton = nullptr;
        }

        // Returns the new component, or null when the editor refuses the data, when the drop does
        // not add exactly one child, or when the child is not an XSizableComponent. A test that
        // must tell these cases apart also looks at the number of children.
        XSizableComponent* drop (juce::uint32 id, int x, int y, XDragAndDropType kind = DRAG_TYPE_SYSTEM_COMPONENT)
        {
            auto* data = new XDragAndDropData (kind);
            data->payload = XDefinitionLibraryManager::XgetDefinition (id);
            // The var holds a counted reference to data and frees it with the last copy, so there
            // is no delete here.
            juce::var description (data);
            const juce::DragAndDropTarget::SourceDetails details (description, nullptr, { x, y });

            // itemDropped is called only after this answer, in the order a JUCE drag keeps.
            if (! editor->isInterestedInDragSource (details))
                return nullptr;

            const int before = project->children.size();
            editor->itemDropped (details);
            return project->children.size() == before + 1 ? dynamic_cast<XSizableComponent*> (project->children.getLast()) : nullptr;
        }

        // Declared first, so the libraries and JUCE outlive the project and the editor.
        XPaletteScope scope;
        XScopedObjectFactory factory;
        XScriptedDialogPresenter presenter;
        std::unique_ptr<XProjectContainer> project;
        std::unique_ptr<XProjectEditor> editor;
    };
}

TEST_F (XProjectDropTest, DropsLandOnTheGridInsideTheSheet)
{
    auto* first = drop (xProjectDropRectangle, 123, 57);
    ASSERT_NE (first, nullptr);
    // The grid step is 10 and positions are rounded down: 123 becomes 120 and 57 becomes 50, not
    // 60.
    EXPECT_EQ (first->compX, 120);
    EXPECT_EQ (first->compY, 50);

    // 200 wide at 950 on a 1000 sheet: W - w = 800.
    first->compWidth = 200;
    first->compX = 950;
    first->compY = 57;
    XEditorPlacement::XfitIntoSheet (*first, 1000, 700);
    // 950 + 200 = 1150 runs past 1000, so x moves back to 1000 - 200 = 800. As the component has
    // to move, y is put on the grid too, from 57 to 50.
    EXPECT_EQ (first->compX, 800);
    EXPECT_EQ (first->compY, 50);

    // Wholly inside: exactly where it was, off the grid too.
    first->compX = 123;
    first->compY = 57;
    XEditorPlacement::XfitIntoSheet (*first, 1000, 700);
    EXPECT_EQ (first->compX, 123);
    EXPECT_EQ (first->compY, 57);

    // Wider than the sheet: at 0, never at a negative x.
    first->compWidth = 1200;
    XEditorPlacement::XfitIntoSheet (*first, 1000, 700);
    // Here 1000 - 1200 = -200, which is held at 0, so the left edge stays in reach.
    EXPECT_EQ (first->compX, 0);
}

TEST_F (XProjectDropTest, OnlyDevicesComponentsAndPointsAreWelcome)
{
    EXPECT_EQ (drop (xProjectDropRectangle, 10, 10, DRAG_TYPE_DSP_MODULE), nullptr);
    EXPECT_EQ (drop (xProjectDropRectangle, 10, 10, DRAG_TYPE_IO_POINTS), nullptr);     // accepted, adds nothing
    // Both drops returned null for different reasons, so the count confirms that neither left a
    // child behind.
    EXPECT_EQ (project->children.size(), 0);

    editor->XsetEditingState (false);
    // The same rectangle is taken again below once editing is back on, so the editing state makes
    // the difference.
    EXPECT_EQ (drop (xProjectDropRectangle, 10, 10), nullptr);

    // No device, no dialog.
    editor->XsetEditingState (true);
    EXPECT_NE (drop (xProjectDropRectangle, 10, 10), nullptr);
    EXPECT_TRUE (presenter.dialogs.empty());

    // A project without processors takes any preset.
    EXPECT_TRUE (XProjectEditor::XprojectActivatePreset (project.get(), true, 3));
    // A null project is answered with false.
    EXPECT_FALSE (XProjectEditor::XprojectActivatePreset (nullptr, true, 3));
}

TEST_F (XProjectDropTest, DroppedProcessorsOpenTheirCardOrTemplateDialog)
{
    // Processors of the factory's DSP device kinds: one with option-card slots, one without.
    EXPECT_TRUE (scope.libraries.manager.ioBoardLibrary.XloadLibraryText (
        "<KAVREL><LIBRARY><DEFINITION ID=\"600030\" NAME=\"DROP_AIN4\" DESC=\"Analog In 4\" CARD_MODULE_ID=\"65505\">"
        "<IO G_3_T_4_IN=\"4\"/></DEFINITION></LIBRARY></KAVREL>"));
    // SLOT_TYPE of the first device names the board loaded just above. The second has no card
    // attributes, but a PHYSICAL_MODEL that the design template further down refers to.
    EXPECT_TRUE (scope.libraries.manager.pelmorDeviceLibrary.XloadLibraryText (
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"700700\" NAME=\"DROP_CARD_DSP\" DESC=\"Card processor\" IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"2\" SLOT_TYPE=\"DROP_AIN4\"/>"
        "<DEFINITION ID=\"700701\" NAME=\"DROP_PLAIN_DSP\" DESC=\"Plain processor\" PHYSICAL_MODEL=\"PLAIN_DSP\"/>"
        "</LIBRARY></KAVREL>"));

    // There is no template for PLAIN_DSP yet, so this drop opens nothing. The same definition is
    // dropped again at the end, with a template in place.
    auto* plain = drop (700701, 400, 300, DRAG_TYPE_DEVICE);
    ASSERT_NE (plain, nullptr);
    EXPECT_TRUE (presenter.dialogs.empty());

    auto* device = drop (700700, 123, 57, DRAG_TYPE_DEVICE);
    ASSERT_NE (device, nullptr);
    EXPECT_EQ (device->compX, 120);
    // An ASSERT, because the next lines index the list.
    ASSERT_EQ (presenter.dialogs.size(), 1u);
    EXPECT_EQ (presenter.dialogs[0].title, XLabelText::XgetGuardedText ((XLabelTextID) 674));
    EXPECT_EQ (presenter.dialogs[0].content, XDeviceCardConfigDialog::XgetInstance());

    // Closed by its title bar: the device stays, and the editor no longer waits for an answer.
    presenter.XendLastDialog (XModalDialog::C_dismissedResult);
    EXPECT_EQ (project->children.size(), 2);
    // The editor registers as listener while a dialog is open; an entry left behind would still
    // point to it after it is destroyed.
    EXPECT_FALSE (XModalDialog::C_callbackListener.contains (static_cast<XModalDialogResultListener*> (editor.get())));
    // The dialog's content is a shared instance, so it is deleted by hand, and only after the
    // dialog has ended.
    XDeviceCardConfigDialog::XdeleteInstance();

    // With a design template for its model, the plain processor offers the templates.
    auto& settings = XSystemSetting::XgetSettings();
    ASSERT_TRUE (settings.XgetDataFile (XDSPDesignInfo::C_fileName).replaceWithText (
        "<DESIGN_LIST DESIGN_TEMPLATE_VERSION=\"1\"><DESIGN NAME=\"Lecture hall\" DESC=\"Two rooms\""
        " DESIGN_CACHE_LOCATION=\"hall.dsn\" IMAGE_CACHE_LOCATION=\"hall.png\" SUPPORTED_MODEL=\"(PLAIN_DSP)\"/></DESIGN_LIST>"));
    // Reads the file written just above, so the order matters. The template lists its model as
    // "(PLAIN_DSP)", and the lookup below finds it by the bare name.
    XDSPDesignInfo::XloadDesignListFromFile();
    ASSERT_TRUE (XDSPDesignInfo::XhasDesignDescription ("PLAIN_DSP"));

    ASSERT_NE (drop (700701, 600, 300, DRAG_TYPE_DEVICE), nullptr);
    ASSERT_EQ (presenter.dialogs.size(), 2u);
    EXPECT_EQ (presenter.dialogs[1].title, XLabelText::XgetGuardedText ((XLabelTextID) 854));
    EXPECT_EQ (presenter.dialogs[1].content, XConsoleDesignTemplateSelectionDialog::XgetInstance());
    presenter.XendLastDialog (XModalDialog::C_dismissedResult);
    // Dismissing the templates keeps the device as well: two children from before plus this one
    // make 3.
    EXPECT_EQ (project->children.size(), 3);

    // Empties the list that was loaded into the settings, so the template for PLAIN_DSP does not
    // stay there.
    settings.designInfo.XcleanupList();
    XConsoleDesignTemplateSelectionDialog::XdeleteInstance();
}
