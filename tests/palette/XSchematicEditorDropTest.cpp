/*
 * Drops palette modules on a schematic editor and checks which are placed, where they land,
 * whether they are valid and what the user is told. Small definition texts replace the real module
 * rules, so the limits, exclusions and supported processors are known exactly. Each drop passes
 * through the editor's interest check and then its drop handler, and success is read from the
 * schematic's child count. Refusals are read from the boxes the scripted presenter collects. Rules
 * depend on state that tests alter between drops: the device model, the processor, the sampling
 * rate and the modules already placed.
 */
#include "XPaletteTestSupport.h"

#include "../gui/XScriptedDialogPresenter.h"

#include <XScopedObjectFactory.h>
#include <gui/editor/XEditorPlacement.h>
#include <gui/editor/XEditorRegistration.h>
#include <gui/editor/XSchematicEditor.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/twins/XGUIComponent.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <gui/widgets/XDragAndDropData.h>
#include <model/container/XModelRegistration.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <model/schematic/XSchematicContainer.h>

namespace
{
    // Module kinds of the factory (Level 28, Mute 29, Polarity 30, Trim 31,
    // Sine 32) redefined with the rules under test.
    const char* const xSchematicDropModules =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"28\" NAME=\"Level__0\" DESC=\"Level\" LIMITED_OBJ=\"TRUE\" TOTAL_LIMIT=\"4\">"
        "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1=\"TRUE\"/>"
        "<DSP_OSTREVIN_MIPS PER_CORE_LIMIT=\"3\"/><DSP_PELMOR_MIPS PER_CORE_LIMIT=\"1\"/></DEFINITION>"
        "<DEFINITION ID=\"29\" NAME=\"Mute___0\" DESC=\"Mute\" LIMITED_OBJ=\"TRUE\" EXCLUDED_SAMPLING_RATE=\"1\">"
        "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1=\"TRUE\"/><DSP_PELMOR_MIPS PER_CORE_LIMIT=\"5\"/></DEFINITION>"
        "<DEFINITION ID=\"30\" NAME=\"Pol____0\" DESC=\"Polarity\" EXCLUSIVE_MOD_ID=\"30\">"
        "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1=\"TRUE\"/></DEFINITION>"
        "<DEFINITION ID=\"31\" NAME=\"Trim___0\" DESC=\"Trim\" EXCLUSIVE_MOD_ID=\"7 32\">"
        "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1=\"TRUE\"/></DEFINITION>"
        "<DEFINITION ID=\"32\" NAME=\"Sine___0\" DESC=\"Sine Generator\" SUPPORTED_PROCESSOR=\"(OTHER_DSP)\" EXCLUDED_SAMPLING_RATE=\"0\">"
        "<IO G_1_T_0_OUT=\"1\" IN_1=\"TRUE\"/></DEFINITION>"
        "</LIBRARY></KAVREL>";

    // The two models differ only in FIXED_MODS, so a different result between them comes from that
    // attribute.
    const char* const xSchematicDropDevices =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"912001\" NAME=\"FIXED_BOX\" DESC=\"Fixed box\" FIXED_MODS=\"TRUE\"/>"
        "<DEFINITION ID=\"912002\" NAME=\"OPEN_BOX\" DESC=\"Open box\"/>"
        "</LIBRARY></KAVREL>";

    struct XSchematicDropTest : public ::testing::Test
    {
        // Classes are registered before the two XcreateObject calls, which make objects by class
        // number. Checks are EXPECT and not ASSERT, because a fatal assertion returns from its
        // function and cannot be used in a constructor.
        XSchematicDropTest()
        {
            XModelRegistration::XregisterClasses();
            XGUITwinRegistration::XregisterClasses();
            XEditorRegistration::XregisterClasses();
            XGUIConstant::XinitializeConstant();
            EXPECT_TRUE (scope.libraries.manager.dspLibrary.XloadLibraryText (xSchematicDropModules));
            EXPECT_TRUE (scope.libraries.manager.pelmorDeviceLibrary.XloadLibraryText (xSchematicDropDevices));

            schematic.reset (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr, nullptr)));
            EXPECT_NE (schematic, nullptr);
            schematic->containerWidth = 1000;
            schematic->containerHeight = 600;
            // With type 1 the Pelmor per-core limits apply, and the two cores double them: Level's
            // limit of 1 per core becomes 2 for the sheet.
            schematic->dspType = 1;
            schematic->numCores = 2;

            // The editor is created on the schematic and refers to it, so the schematic has to
            // outlive it.
            editor.reset (dynamic_cast<XSchematicEditor*> (XBaseObject::XcreateObject (220001, nullptr, static_cast<XBaseObject*> (schematic.get()))));
            EXPECT_NE (editor, nullptr);
            editor->setBounds (0, 0, 1000, 600);
            editor->XinstantiateContainerGUIComponent();
            editor->XsetEditingDeviceModelName ("OPEN_BOX", "PELMOR_DSP");
        }

        // The editor goes before the schematic it shows, and the constants follow once no
        // component is left.
        ~XSchematicDropTest() override
        {
            editor.reset();
            schematic.reset();
            XGUIConstant::XreleaseConstant();
            // The editors' property feed makes the side panels on first use.
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            // The pointer is cleared after the delete, or the next test would find a filter that
            // no longer exists.
            delete XMouseMoveEventFilter::C_Singleton;
            XMouseMoveEventFilter::C_Singleton = nullptr;
        }

        /** Drops the palette leaf of module kind id at (x, y). */
        bool drop (juce::uint32 id, int x, int y, XDragAndDropType kind = DRAG_TYPE_DSP_MODULE)
        {
            // The var below takes the data as a reference-counted object and releases it, so it is
            // not deleted here.
            auto* data = new XDragAndDropData (kind);
            data->payload = XDefinitionLibraryManager::XgetDefinition (id);
            juce::var description (data);
            const juce::DragAndDropTarget::SourceDetails details (description, nullptr, { x, y });

            // An editor that declines the drag never gets the drop, just as in a real drag. This
            // is also where false comes from when editing is off.
            if (! editor->isInterestedInDragSource (details))
                return false;

            const int before = schematic->children.size();
            editor->itemDropped (details);
            // Judged by the number of children alone: a module placed but marked invalid counts as
            // dropped, and a drop that only raises a box does not.
            return schematic->children.size() == before + 1;
        }

        // Empty when nothing was shown, so that a missing message fails the comparison.
        juce::String lastBox() const
        {
            return presenter.boxes.empty() ? juce::String() : presenter.boxes.back().message;
        }

        XPaletteScope scope;
        XScopedObjectFactory factory;
        XScriptedDialogPresenter presenter;
        std::unique_ptr<XSchematicContainer> schematic;
        std::unique_ptr<XSchematicEditor> editor;
    };
}

//==============================================================================
TEST (XSchematicEditorLimit, PerCoreAndTotalLimitsAsTheTableSays)
{
    // perCore0 belongs to DSP type 0 and perCore1 to type 1. The product of cores and per-core
    // limit counts only when it is above 0 and below the total: type 0 gives 2 x 3 = 6, so the
    // total of 4 stands.
    struct Case { int dspType; juce::uint32 cores; juce::uint32 total; int perCore0, perCore1; juce::uint32 limit; };
    const Case cases[] = {
        { 1, 2, 4, 3, 1, 2 },       // 2 cores x 1 below the total
        { 0, 2, 4, 3, 1, 4 },       // 2 x 3 not below 4: the total
        { 1, 2, 4, 3, 0, 4 },       // no per-core limit
        { 1, 2, 0, 3, 1, 0 },       // a total of 0 refuses all
        { 2, 2, 4, 3, 1, 4 },       // another DSP type: the total alone
        { -1, 2, 4, 3, 1, 4 },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.dspType);
        XSchematicContainer schematic;
        schematic.dspType = c.dspType;
        schematic.numCores = c.cores;
        const int perCore[2] = { c.perCore0, c.perCore1 };
        EXPECT_EQ (XSchematicEditor::XgetModuleLimit (schematic, c.total, perCore), c.limit);
    }
}

TEST_F (XSchematicDropTest, DropsSnapToTheGridAndStayInsideTheSheet)
{
    // Snapping goes down to the multiple of 10 and not to the nearest one: 123 becomes 120, and 57
    // becomes 50 where rounding would give 60.
    ASSERT_TRUE (drop (31, 123, 57));
    auto* first = dynamic_cast<XDSPModuleComponent*> (schematic->children.getLast());
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->compX, 120);
    EXPECT_EQ (first->compY, 50);
    EXPECT_EQ (first->compName, "Trim");
    EXPECT_TRUE (first->valid);

    // Sticking out over the right edge: W - w, then snapped.
    ASSERT_TRUE (drop (30, 995, 20));
    auto* second = dynamic_cast<XDSPModuleComponent*> (schematic->children.getLast());
    EXPECT_LE (second->compX + second->compWidth, 1000);
    EXPECT_EQ (second->compX % 10, 0);

    // The new object is selected; points being dragged are welcome but add nothing.
    EXPECT_EQ (editor->selectedComponents.size(), 1);
    // The editor may accept the drag itself, but no child is added, so drop() returns false.
    EXPECT_FALSE (drop (31, 10, 10, DRAG_TYPE_IO_POINTS));

    editor->XsetEditingState (false);
    EXPECT_FALSE (drop (31, 300, 300));
}

TEST_F (XSchematicDropTest, LimitsCountModulesOfTheKind)
{
    // Pelmor type, 2 cores x 1 per core, total 4: two fit.
    EXPECT_TRUE (drop (28, 10, 10));
    EXPECT_TRUE (drop (28, 10, 100));
    EXPECT_FALSE (drop (28, 10, 200));
    EXPECT_EQ (lastBox(), "DSP module type \"Level\" has reached the maximum: 2 for this design.");

    // LIMITED_OBJ without a total: every one is refused with the maximum 0.
    EXPECT_FALSE (drop (29, 200, 10));
    // Mute's 5 per core does not help: 2 x 5 is not below a total of 0, so the total is the limit.
    EXPECT_EQ (lastBox(), "DSP module type \"Mute\" has reached the maximum: 0 for this design.");
}

TEST_F (XSchematicDropTest, ExclusiveKindsReadOnlyTheNewModulesList)
{
    // Polarity's exclusion list holds its own ID, 30, so the first one meets nothing and the
    // second one meets the first.
    EXPECT_TRUE (drop (30, 10, 10));
    EXPECT_FALSE (drop (30, 10, 100));      // lists itself
    EXPECT_EQ (lastBox(), "DSP module type \"Polarity\" cannot co-exists with module type \"Polarity\" for this design.");
}

TEST_F (XSchematicDropTest, ExclusiveOneWay)
{
    // Trim lists Sine; Sine lists nothing: Sine after Trim is placed, Trim after Sine refused.
    editor->XsetEditingDeviceModelName ("OPEN_BOX", "OTHER_DSP");
    // Together with OTHER_DSP this makes Sine fully supported, as its excluded rate is 0. The only
    // box left to appear is the one about exclusion.
    schematic->samplingRate = 2;
    EXPECT_TRUE (drop (31, 10, 10));
    EXPECT_TRUE (drop (32, 10, 100));
    // Refused because of the Sine now on the sheet, not because of the first Trim: Trim's list is
    // 7 and 32 and does not hold its own 31.
    EXPECT_FALSE (drop (31, 10, 200));
    EXPECT_EQ (lastBox(), "DSP module type \"Trim\" cannot co-exists with module type \"Sine Generator\" for this design.");
}

TEST_F (XSchematicDropTest, UnsupportedProcessorOrRateIsPlacedButInvalid)
{
    // Sine is made for another processor: one box, placed, invalid.
    EXPECT_TRUE (drop (32, 10, 10));
    // The sampling rate is unsuitable here too, as the second half shows without changing it, yet
    // only the processor is reported: one box for each drop.
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_TRUE (lastBox().startsWith ("DSP module type \"Sine Generator\" is not supported by device model \"OPEN_BOX\""));
    EXPECT_FALSE (dynamic_cast<XDSPModuleComponent*> (schematic->children.getLast())->valid);

    // Supported by the processor but not at 48 kHz.
    editor->XsetEditingDeviceModelName ("OPEN_BOX", "OTHER_DSP");
    // The processor now matches, so the same module at the same rate brings up the message about
    // the rate.
    EXPECT_TRUE (drop (32, 300, 10));
    EXPECT_TRUE (lastBox().startsWith ("DSP module type \"Sine Generator\" is not supported for device sampling rate : 48KHz"));
    EXPECT_FALSE (dynamic_cast<XDSPModuleComponent*> (schematic->children.getLast())->valid);
}

TEST_F (XSchematicDropTest, AFixedArchitectureRefusesModulesAndTheirDeletion)
{
    // Placed while the model is still the open one, since the fixed model would refuse it and
    // leave nothing to delete.
    ASSERT_TRUE (drop (31, 10, 10));
    auto* placed = schematic->children.getFirst();

    editor->XsetEditingDeviceModelName ("FIXED_BOX", "PELMOR_DSP");
    ASSERT_TRUE (editor->XisFixedArchitecture());
    // The box counts below start from zero: the refused drop makes one and the refused delete the
    // second.
    presenter.boxes.clear();

    EXPECT_FALSE (drop (28, 10, 300));
    EXPECT_EQ (lastBox(), "This device is a fixed architecture device, you cannot add/delete modules into/from the design.");

    // Delete with a module selected deletes nothing.
    editor->XguiComponentSingleSelectRequestHandler (dynamic_cast<XBaseObject*> (editor->XgetTwinOf (placed->componentID)));
    ASSERT_EQ (editor->selectedComponents.size(), 1);
    editor->XguiComponentDeleteRequestHandler();
    EXPECT_EQ (schematic->children.size(), 1);
    EXPECT_EQ (presenter.boxes.size(), 2u);

    // Nothing selected: the base delete runs and asks nothing.
    editor->xdeSelectAll();
    editor->XguiComponentDeleteRequestHandler();
    EXPECT_EQ (presenter.boxes.size(), 2u);
}
