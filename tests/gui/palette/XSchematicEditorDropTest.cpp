/*
 * Drives a schematic editor through palette drops, property edits, selections and a key press,
 * then checks what ends up in the schematic model and in the message boxes. All tests but the
 * limit table share one fixture, which loads small XML libraries of modules, boards and devices
 * and builds a schematic with an editor on it. Modules arrive through drop, which judges success
 * by the schematic's child count. Tests about I/O cards first call bindToCardDevice, because the
 * cards sit on the device that owns the schematic. Answers to question boxes are queued in the
 * scripted presenter before the edit that raises them, and the boxes shown are read back from it.
 */
#include "XPaletteTestSupport.h"

#include "../XScriptedDialogPresenter.h"

#include <XScopedObjectFactory.h>
#include <gui/editor/XEditorPlacement.h>
#include <gui/editor/XEditorRegistration.h>
#include <gui/editor/XSchematicEditor.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/twins/XGUIComponent.h>
#include <gui/twins/XGUIConnectivityComponent.h>
#include <gui/twins/XGUIIO.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <gui/widgets/XDragAndDropData.h>
#include <model/container/XModelRegistration.h>
#include <gui/editor/XEditorListener.h>
#include <model/cards/XCardConnectivityComponent.h>
#include <model/cards/XDeviceIOCard.h>
#include <model/dsp/XDSPCompilableComponent.h>
#include <model/dsp/XDSPIOModuleComponent.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <model/schematic/XSchematicContainer.h>

#include <vector>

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
        // The longest name of the shipped modules.
        "<DEFINITION ID=\"99\" NAME=\"SPLCS__0\" DESC=\"Ambient Noise Compensation (Continuous Sensing)\">"
        "<IO G_1_T_0_IN=\"1\" G_1_T_0_OUT=\"1\" IN_1=\"TRUE\"/></DEFINITION>"
        "</LIBRARY></KAVREL>";

    // The slot and Dante lists refer to boards by NAME, so each name here has to match a
    // definition in xSchematicDropBoards. FIXED_BOX and OPEN_BOX carry no card attributes; they
    // differ in FIXED_MODS, which decides whether modules may be added or deleted.
    const char* const xSchematicDropDevices =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"912001\" NAME=\"FIXED_BOX\" DESC=\"Fixed box\" FIXED_MODS=\"TRUE\"/>"
        "<DEFINITION ID=\"912002\" NAME=\"OPEN_BOX\" DESC=\"Open box\"/>"
        // Two slots taking the boards below, at most 4 analogue outputs; the
        // Dante card fixed by rate, or chosen by the user.
        "<DEFINITION ID=\"912003\" NAME=\"CARD_BOX\" DESC=\"Card box\" IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"2\""
        " SLOT_TYPE=\"AIN4 AOUT4 AOUT2 BLANK\" MAX_ANALOG_OUT=\"4\" DANTE_DEFAULT_TYPE=\"DANTE_48 DANTE_96\"/>"
        "<DEFINITION ID=\"912004\" NAME=\"OPTION_BOX\" DESC=\"Option box\" IOCARD_CONFIGURABLE=\"TRUE\" IOCARD_MAX=\"2\""
        " SLOT_TYPE=\"AIN4 AOUT4\" DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"DANTE_48\"/>"
        "</LIBRARY></KAVREL>";

    // Boards by the rate they work at: AIN4 every rate (no SUPPORT_RATE),
    // AOUT4 and AOUT2 48 kHz, DANTE_48 48 kHz, DANTE_96 96 kHz; BLANK has no IO.
    const char* const xSchematicDropBoards =
        "<KAVREL><LIBRARY>"
        "<DEFINITION ID=\"600020\" NAME=\"AIN4\" DESC=\"Analog In 4\" CARD_MODULE_ID=\"65505\"><IO G_3_T_4_IN=\"4\"/></DEFINITION>"
        "<DEFINITION ID=\"600021\" NAME=\"AOUT4\" DESC=\"Analog Out 4\" CARD_MODULE_ID=\"65506\" SUPPORT_RATE=\"0\">"
        "<IO G_3_T_4_OUT=\"4\"/></DEFINITION>"
        "<DEFINITION ID=\"600022\" NAME=\"AOUT2\" DESC=\"Analog Out 2\" CARD_MODULE_ID=\"65509\" SUPPORT_RATE=\"0\">"
        "<IO G_3_T_4_OUT=\"2\"/></DEFINITION>"
        "<DEFINITION ID=\"600023\" NAME=\"BLANK\" DESC=\"Blank\"><IO/></DEFINITION>"
        "<DEFINITION ID=\"600120\" NAME=\"DANTE_48\" DESC=\"Dante 48k\" CARD_MODULE_ID=\"65511\" SUPPORT_RATE=\"0\""
        " MIN_NUM_OF_POINTS=\"0\" NUM_OF_POINTS=\"16\"><IO G_3_T_2_IN=\"16\" G_3_T_2_OUT=\"16\"/></DEFINITION>"
        "<DEFINITION ID=\"600121\" NAME=\"DANTE_96\" DESC=\"Dante 96k\" CARD_MODULE_ID=\"65512\" SUPPORT_RATE=\"1\""
        " MIN_NUM_OF_POINTS=\"8\" NUM_OF_POINTS=\"8\"><IO G_3_T_2_IN=\"8\" G_3_T_2_OUT=\"8\"/></DEFINITION>"
        "</LIBRARY></KAVREL>";

    /** A card device that runs at its design's rate, as the processors do. */
    struct XSchematicDropCardDevice : public XCardConnectivityComponent
    {
        // Reads the design's rate at each call, so a rate change on the sheet is seen by the
        // device at once and nothing has to be copied over. Without a design it reports 48 kHz,
        // which is rate 0 in these tests.
        KavrelDSPSamplingRate XgetComponentSamplingRate() override
        {
            return design != nullptr ? (KavrelDSPSamplingRate) design->samplingRate : XSAMPLING_48KHZ;
        }

        // Not owned. bindToCardDevice points it at the fixture's schematic.
        XSchematicContainer* design = nullptr;
    };

    struct XSchematicDropTest : public ::testing::Test
    {
        // The order matters: classes are registered before XcreateObject is asked for them by
        // number, the libraries are filled before a device model name is set, and the schematic
        // exists before the editor that is built on it.
        XSchematicDropTest()
        {
            XModelRegistration::XregisterClasses();
            XGUITwinRegistration::XregisterClasses();
            XEditorRegistration::XregisterClasses();
            XGUIConstant::XinitializeConstant();
            EXPECT_TRUE (scope.libraries.manager.dspLibrary.XloadLibraryText (xSchematicDropModules));
            // The devices look their boards up as they are read.
            EXPECT_TRUE (scope.libraries.manager.ioBoardLibrary.XloadLibraryText (xSchematicDropBoards));
            EXPECT_TRUE (scope.libraries.manager.pelmorDeviceLibrary.XloadLibraryText (xSchematicDropDevices));

            schematic.reset (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr, nullptr)));
            EXPECT_NE (schematic, nullptr);
            schematic->containerWidth = 1000;
            schematic->containerHeight = 600;
            // Type 1 with two cores makes the second per-core limit count: a module with
            // DSP_PELMOR_MIPS PER_CORE_LIMIT 1 may appear 2 x 1 = 2 times, as long as its total
            // allows that.
            schematic->dspType = 1;
            schematic->numCores = 2;

            // The schematic is handed over as a plain pointer and stays owned by the fixture, so
            // the editor must go first.
            editor.reset (dynamic_cast<XSchematicEditor*> (XBaseObject::XcreateObject (220001, nullptr, static_cast<XBaseObject*> (schematic.get()))));
            EXPECT_NE (editor, nullptr);
            editor->setBounds (0, 0, 1000, 600);
            editor->XinstantiateContainerGUIComponent();
            // OPEN_BOX has no FIXED_MODS, so drops are allowed from the start. The second name is
            // the processor that a module's SUPPORTED_PROCESSOR list is held against.
            editor->XsetEditingDeviceModelName ("OPEN_BOX", "PELMOR_DSP");
        }

        ~XSchematicDropTest() override
        {
            // Members are destroyed after this body has run, which would be after the constants
            // and panels are released. The explicit resets take the editor and then its schematic
            // away while those still exist.
            editor.reset();
            schematic.reset();
            XGUIConstant::XreleaseConstant();
            // The editors' property feed makes the side panels on first use.
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            // The pointer is cleared as well as deleted, because it is static and outlives this
            // fixture: the next test would otherwise start with the address of a deleted filter.
            delete XMouseMoveEventFilter::C_Singleton;
            XMouseMoveEventFilter::C_Singleton = nullptr;
        }

        /** Drops the palette leaf of module kind id at (x, y). */
        bool drop (juce::uint32 id, int x, int y, XDragAndDropType kind = DRAG_TYPE_DSP_MODULE)
        {
            // The var below keeps the data alive by reference count, so it is not deleted here.
            auto* data = new XDragAndDropData (kind);
            data->payload = XDefinitionLibraryManager::XgetDefinition (id);
            juce::var description (data);
            // There is no source component, hence the null. The position is relative to the
            // editor, as JUCE passes it to a drop target, so x and y are sheet coordinates for an
            // editor that is not scrolled.
            const juce::DragAndDropTarget::SourceDetails details (description, nullptr, { x, y });

            // JUCE delivers a drop to a target that has shown interest, so the same question is
            // asked first. A refusal at this stage returns before itemDropped.
            if (! editor->isInterestedInDragSource (details))
                return false;

            // Success means that the schematic has exactly one child more. A module placed but
            // marked invalid therefore counts as dropped, while a refused one, or a drag kind that
            // adds nothing, gives false.
            const int before = schematic->children.size();
            editor->itemDropped (details);
            return schematic->children.size() == before + 1;
        }

        /** Makes the schematic the design of a card device of the model name
            (a main-family processor), its cards as the definition gives them. */
        XCardConnectivityComponent& bindToCardDevice (const juce::String& model)
        {
            XDeviceIOCard::XregisterClasses();
            // A second call in the same test destroys the former device here, so a reference
            // returned earlier must not be used after it.
            cardDevice = std::make_unique<XSchematicDropCardDevice>();
            cardDevice->design = schematic.get();
            // The design and the object ID are both set before XobjectInitialize, so that whatever
            // it chooses by rate or by model sees the final values. A CARD_BOX bound while the
            // sheet is at rate 0 comes up with the Dante 48k card.
            cardDevice->objectID = (KavrelObjectID) XDefinitionLibraryManager::XgetDefinition (model)->XgetDefinitionID();
            cardDevice->XobjectInitialize();
            // Device and sheet point at each other without owning. The fixture's destructor resets
            // the schematic in its body, when the cardDevice member still lives, so owner stays
            // valid for as long as the schematic does.
            schematic->owner = cardDevice.get();
            editor->XsetEditingDeviceModelName (model, "PELMOR_DSP");
            return *cardDevice;
        }

        // Sets a property by the text a user would pick, which is the board's DESC and not its
        // NAME: "Analog Out 2" for AOUT2. The result is the object's own answer, false when it
        // refuses the value. The named var is needed because XupdatePropertyAttributes takes a
        // reference it may change.
        static bool choose (XBaseObject& object, KavrelPropertyID id, const juce::String& text)
        {
            juce::var value (text);
            return object.XupdatePropertyAttributes (id, value);
        }

        // An empty slot reads as "-", which keeps it apart from a slot holding the BLANK board,
        // whose description is "Blank".
        static juce::String descOf (const std::unique_ptr<XDeviceIOCard>& card)
        {
            return card != nullptr && card->cardDefinition != nullptr ? card->cardDefinition->XgetDescription() : juce::String ("-");
        }

        /** The rate edit as the sheet hands it over (combo id: rate + 1). */
        bool changeRate (int rate)
        {
            // Rate 0 goes over as 1 and rate 2 as 3. The shift is needed because a juce::ComboBox
            // uses id 0 for no selection.
            juce::var value (rate + 1);
            return editor->XupdatePropertyAttributes (KPROP_SAMPLING_RATE, value);
        }

        // Gives an empty string when no box was shown, so a comparison with an expected message
        // fails in the ordinary way instead of reading from an empty list.
        juce::String lastBox() const
        {
            return presenter.boxes.empty() ? juce::String() : presenter.boxes.back().message;
        }

        // Members go in reverse order, so the libraries, the factory and the presenter, declared
        // first, outlive the device, the schematic and the editor that use them.
        XPaletteScope scope;
        XScopedObjectFactory factory;
        XScriptedDialogPresenter presenter;
        std::unique_ptr<XSchematicDropCardDevice> cardDevice;
        std::unique_ptr<XSchematicContainer> schematic;
        std::unique_ptr<XSchematicEditor> editor;
    };

    /** Keeps the mic-pre requests an editor sends; ignores the rest. */
    struct XSchematicDropMicPreHost : public XEditorListener
    {
        // The listener interface has to be implemented in full before a host can be created; the
        // empty bodies are requests that the mic-pre test does not look at.
        void XeditContainerRequest (unsigned short, KavrelContainerComponentType, XBaseContainer*, int) override {}
        void XdestroyContainerEditorRequest (unsigned short, XBaseContainer*) override {}
        void XeditDSPParameterRequest (unsigned short, XDSPModuleComponent*) override {}
        void XeditAWDSPParameterRequest (unsigned short, XAWDSPModuleComponent*) override {}
        void XeditSimpleDSPDeviceParameterRequest (unsigned short, XBaseDevice*, juce::String&, XDSPModuleComponent*) override {}
        void XeditDSPMicPreParameterRequest (unsigned short id, juce::String& name, XDSPModuleComponent* card,
                                             XDSPModuleComponent* first, XDSPModuleComponent* second) override
        {
            // The values fill Request in its field order, so card lands in input, first in system
            // and second in hardware. Reordering the fields would mix up the modules without an
            // error, since all three have the same type.
            requests.push_back ({ id, name, card, first, second });
        }
        void XeditSystemMIPsRequest (unsigned short, XDSPModuleComponent*, XDSPModuleComponent*) override {}
        void XdestroyDSPCTLParameterEditorRequest (unsigned short) override {}
        void XcheckDSPCTLParameterEditorOpenedRequest (unsigned short, bool&) override {}
        void XeditCTLParameterRequest (unsigned short, XCTLModuleComponent*) override {}
        void XeditDeviceControlContainerRequest (unsigned short, XBaseDevice*) override {}
        void XdestroyDeviceControlContainerRequest (unsigned short, XBaseDevice*) override {}
        void XeditComponentRemoveRequest (unsigned short) override {}
        void XeditorResized (int, int) override {}
        void XeditorDragAndDropMousePosition (int, int) override {}

        // The name is copied, the module pointers are not owned and are good for as long as the
        // schematic keeps its modules.
        struct Request { unsigned short id; juce::String name; XDSPModuleComponent* input; XDSPModuleComponent* system; XDSPModuleComponent* hardware; };
        std::vector<Request> requests;
    };
}

//==============================================================================
TEST (XSchematicEditorLimit, PerCoreAndTotalLimitsAsTheTableSays)
{
    // perCore0 belongs to DSP type 0 and perCore1 to type 1; types 2 and -1 use neither. The
    // expected limit is the smaller of cores x per-core and the total, with a per-core value of 0
    // meaning that the total stands alone. A total of 0 is not "unlimited": it lets no module in.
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
        // XgetModuleLimit is static and takes the schematic as an argument, so a bare container
        // with its DSP type and core count set is enough, without editor or libraries.
        XSchematicContainer schematic;
        schematic.dspType = c.dspType;
        schematic.numCores = c.cores;
        const int perCore[2] = { c.perCore0, c.perCore1 };
        EXPECT_EQ (XSchematicEditor::XgetModuleLimit (schematic, c.total, perCore), c.limit);
    }
}

// Positions are rounded down to a grid of 10, not to the nearest line: 123 becomes 120, and 57
// becomes 50 where rounding to the nearest would give 60.
TEST_F (XSchematicDropTest, DropsSnapToTheGridAndStayInsideTheSheet)
{
    ASSERT_TRUE (drop (31, 123, 57));
    auto* first = dynamic_cast<XDSPModuleComponent*> (schematic->children.getLast());
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->compX, 120);
    EXPECT_EQ (first->compY, 50);
    // The placed module takes the definition's DESC, "Trim", as its name and not the padded NAME
    // "Trim___0".
    EXPECT_EQ (first->compName, "Trim");
    EXPECT_TRUE (first->valid);

    // Sticking out over the right edge: W - w, then snapped.
    ASSERT_TRUE (drop (30, 995, 20));
    auto* second = dynamic_cast<XDSPModuleComponent*> (schematic->children.getLast());
    // Snapping down after moving the block left can only move it further left, so the right edge
    // still holds. A block 105 wide, for example, would go to 1000 - 105 = 895 and then to 890.
    EXPECT_LE (second->compX + second->compWidth, 1000);
    EXPECT_EQ (second->compX % 10, 0);

    // The new object is selected; points being dragged are welcome but add nothing.
    EXPECT_EQ (editor->selectedComponents.size(), 1);
    EXPECT_FALSE (drop (31, 10, 10, DRAG_TYPE_IO_POINTS));

    // With editing switched off, the same kind of drop that worked above adds nothing.
    editor->XsetEditingState (false);
    EXPECT_FALSE (drop (31, 300, 300));
}

TEST_F (XSchematicDropTest, ADroppedModuleShowsItsWholeNameInItsTitle)
{
    // The title strip stands 3 pixels inside each edge of the block.
    const auto titleFits = [this] (XDSPModuleComponent& module)
    {
        // XgetTwinOf gives the view of a model object by its component ID. The cast reaches its
        // width on the JUCE side, and a missing view makes titleFits false.
        auto* twin = dynamic_cast<juce::Component*> (editor->XgetTwinOf (module.componentID));
        const juce::Font font ((float) module.compFontSize);
        return twin != nullptr && font.getStringWidthFloat (module.compName) <= (float) (twin->getWidth() - 6);
    };

    // The cases run in order on one sheet, and the third depends on the second: the same kind
    // dropped again gets "-1" added to its name, and the block has to be wide enough for the
    // longer text too.
    struct Case { juce::uint32 kind; const char* name; bool widened; };
    const Case cases[] = {
        { 31, "Trim", false },                                              // the module's own width holds it
        { 99, "Ambient Noise Compensation (Continuous Sensing)", true },
        { 99, "Ambient Noise Compensation (Continuous Sensing)-1", true },  // numbered by the sheet
    };

    int y = 10;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (drop (c.kind, 10, y));
        y += 120;
        auto* module = dynamic_cast<XDSPModuleComponent*> (schematic->children.getLast());
        ASSERT_NE (module, nullptr);
        EXPECT_EQ (module->compName, c.name);
        EXPECT_TRUE (titleFits (*module));
        // Widened means wider than 100 here. "Trim" must leave the block at or below that, the
        // long name must push it above, and in both cases the cap on titled blocks has to hold.
        EXPECT_EQ (module->compWidth > 100, c.widened);
        EXPECT_LE (module->compWidth, XEditorPlacement::C_widestTitledBlock);
    }

    // A name no block could hold stops at the widest block and is shortened.
    EXPECT_EQ (XEditorPlacement::XwidthForTitle (juce::String::repeatedString ("Wide ", 40), 15), XEditorPlacement::C_widestTitledBlock);
}

// Level carries a per-core limit for both DSP types, 3 and 1. The fixture's type 1 picks the 1, so
// 2 cores allow 2 modules, which is below the total of 4.
TEST_F (XSchematicDropTest, LimitsCountModulesOfTheKind)
{
    // Pelmor type, 2 cores x 1 per core, total 4: two fit.
    EXPECT_TRUE (drop (28, 10, 10));
    EXPECT_TRUE (drop (28, 10, 100));
    // The third Level is the one too many, and the message gives the computed limit 2, not the
    // TOTAL_LIMIT of 4 from the definition.
    EXPECT_FALSE (drop (28, 10, 200));
    EXPECT_EQ (lastBox(), "DSP module type \"Level\" has reached the maximum: 2 for this design.");

    // LIMITED_OBJ without a total: every one is refused with the maximum 0.
    EXPECT_FALSE (drop (29, 200, 10));
    // A missing TOTAL_LIMIT acts as 0. Mute's per-core limit of 5 would allow 2 x 5 = 10, but the
    // smaller value wins.
    EXPECT_EQ (lastBox(), "DSP module type \"Mute\" has reached the maximum: 0 for this design.");
}

// Polarity has its own ID 30 in EXCLUSIVE_MOD_ID. The first one finds no such module on the sheet
// and is placed, the second finds the first, so the kind can appear once per design.
TEST_F (XSchematicDropTest, ExclusiveKindsReadOnlyTheNewModulesList)
{
    EXPECT_TRUE (drop (30, 10, 10));
    EXPECT_FALSE (drop (30, 10, 100));      // lists itself
    EXPECT_EQ (lastBox(), "DSP module type \"Polarity\" cannot co-exists with module type \"Polarity\" for this design.");
}

TEST_F (XSchematicDropTest, ExclusiveOneWay)
{
    // Trim lists Sine; Sine lists nothing: Sine after Trim is placed, Trim after Sine refused.
    editor->XsetEditingDeviceModelName ("OPEN_BOX", "OTHER_DSP");
    // Sine excludes rate 0 and asks for OTHER_DSP. With this rate and the processor set above,
    // neither rule interferes and the exclusion list alone decides.
    schematic->samplingRate = 2;
    EXPECT_TRUE (drop (31, 10, 10));
    // Trim is already there and lists 32, but the check reads the list of the module being
    // dropped, and Sine has none.
    EXPECT_TRUE (drop (32, 10, 100));
    // Now the new module is Trim, whose list "7 32" contains the Sine on the sheet. The Trim
    // placed earlier plays no part, as 31 is not in that list.
    EXPECT_FALSE (drop (31, 10, 200));
    EXPECT_EQ (lastBox(), "DSP module type \"Trim\" cannot co-exists with module type \"Sine Generator\" for this design.");
}

TEST_F (XSchematicDropTest, UnsupportedProcessorOrRateIsPlacedButInvalid)
{
    // Sine is made for another processor: one box, placed, invalid.
    EXPECT_TRUE (drop (32, 10, 10));
    // Sine breaks two rules at this point, the processor and the excluded rate 0, yet one box
    // appears and it is about the processor.
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_TRUE (lastBox().startsWith ("DSP module type \"Sine Generator\" is not supported by device model \"OPEN_BOX\""));
    EXPECT_FALSE (dynamic_cast<XDSPModuleComponent*> (schematic->children.getLast())->valid);

    // Supported by the processor but not at 48 kHz.
    editor->XsetEditingDeviceModelName ("OPEN_BOX", "OTHER_DSP");
    // With the processor matching, the rate rule is what remains. An unsuitable module is still
    // added, unlike one that breaks a limit or an exclusion, and valid carries the verdict.
    EXPECT_TRUE (drop (32, 300, 10));
    EXPECT_TRUE (lastBox().startsWith ("DSP module type \"Sine Generator\" is not supported for device sampling rate : 48 kHz"));
    EXPECT_FALSE (dynamic_cast<XDSPModuleComponent*> (schematic->children.getLast())->valid);
}

TEST_F (XSchematicDropTest, AFixedArchitectureRefusesModulesAndTheirDeletion)
{
    // The module has to be placed while the device is still OPEN_BOX, because a fixed device would
    // refuse the drop and leave nothing to delete.
    ASSERT_TRUE (drop (31, 10, 10));
    auto* placed = schematic->children.getFirst();

    editor->XsetEditingDeviceModelName ("FIXED_BOX", "PELMOR_DSP");
    ASSERT_TRUE (editor->XisFixedArchitecture());
    presenter.boxes.clear();

    EXPECT_FALSE (drop (28, 10, 300));
    EXPECT_EQ (lastBox(), "This device is a fixed architecture device, you cannot add/delete modules into/from the design.");

    // Delete with a module selected deletes nothing.
    editor->XguiComponentSingleSelectRequestHandler (dynamic_cast<XBaseObject*> (editor->XgetTwinOf (placed->componentID)));
    ASSERT_EQ (editor->selectedComponents.size(), 1);
    editor->XguiComponentDeleteRequestHandler();
    EXPECT_EQ (schematic->children.size(), 1);
    // One box came from the refused drop and the second from the refused delete. The count stays
    // at 2 below, which shows that a delete with an empty selection raises none.
    EXPECT_EQ (presenter.boxes.size(), 2u);

    // Nothing selected: the base delete runs and asks nothing.
    editor->xdeSelectAll();
    editor->XguiComponentDeleteRequestHandler();
    EXPECT_EQ (presenter.boxes.size(), 2u);
}

//==============================================================================
TEST_F (XSchematicDropTest, AFixedArchitectureStillDeletesWires)
{
    ASSERT_TRUE (drop (31, 10, 10));
    ASSERT_TRUE (drop (30, 300, 10));
    auto* from = dynamic_cast<XConnectivityComponent*> (schematic->children[0]);
    auto* to = dynamic_cast<XConnectivityComponent*> (schematic->children[1]);
    ASSERT_TRUE (from != nullptr && to != nullptr);
    // Output 0 of the first module is wired to input 0 of the second, directly in the model. A
    // null result would mean that no link was made.
    ASSERT_NE (from->outputPoints[0]->XcreateNewOutputLink ((unsigned short) from->componentID, 0, (unsigned short) to->componentID, 0), nullptr);

    // The wire's view comes with the editor built on the wired design.
    editor.reset (dynamic_cast<XSchematicEditor*> (XBaseObject::XcreateObject (220001, nullptr, static_cast<XBaseObject*> (schematic.get()))));
    editor->setBounds (0, 0, 1000, 600);
    editor->XinstantiateContainerGUIComponent();
    // The rebuilt editor knows nothing of the device set on the former one, so the model has to be
    // named again. It becomes a fixed device after both modules are in place.
    editor->XsetEditingDeviceModelName ("FIXED_BOX", "PELMOR_DSP");
    ASSERT_EQ (from->outputPoints[0]->ioOutputLinks.size(), 1);

    auto* block = dynamic_cast<XGUIConnectivityComponent*> (editor->XgetTwinOf (from->componentID));
    ASSERT_NE (block, nullptr);
    ASSERT_FALSE (block->XgetOutputPoint (0)->outputLinks.isEmpty());
    presenter.boxes.clear();
    editor->XguiLinkSingleSelectRequestHandler (block->XgetOutputPoint (0)->outputLinks.getFirst());
    ASSERT_EQ (editor->selectedLinks.size(), 1);
    // The delete refusal concerns selected modules, so the wire must be the sole selection for
    // this test to mean anything.
    ASSERT_TRUE (editor->selectedComponents.isEmpty());
    editor->XguiComponentDeleteRequestHandler();

    EXPECT_TRUE (presenter.boxes.empty());
    EXPECT_EQ (schematic->children.size(), 2);
    // The link is gone from the model's output point and not just from the view, while both
    // modules remain.
    EXPECT_TRUE (from->outputPoints[0]->ioOutputLinks.isEmpty());
}

TEST_F (XSchematicDropTest, TheFeedShowsThePaletteTreeOfTheSchematic)
{
    // The test has not touched the palette yet, so the tree it shows is the one that came up
    // through the fixture's editor.
    auto* palette = XComponentSelectionPanel::XgetInstance()->XgetPalette();
    ASSERT_NE (palette, nullptr);
    EXPECT_EQ (palette->XgetCurrentTreeKind(), XSELECTION_DSP_SCHEMATIC);

    // Another tree is forced in, as if a different kind of editor had been active. Feeding the
    // property editor again must bring the schematic's tree back.
    palette->XsetSelectionTree (XSELECTION_CONTROL_PANEL);
    editor->xupdatePropertyEditor (true);
    EXPECT_EQ (palette->XgetCurrentTreeKind(), XSELECTION_DSP_SCHEMATIC);
}

TEST_F (XSchematicDropTest, BindingAFixedDeviceHidesThePaletteObjectOfItsSheet)
{
    // The number is the one the schematic was created with. A device that takes modules leaves it
    // alone; a fixed one clears it.
    schematic->guiObjectID = 130005;
    editor->XsetEditingDeviceModelName ("OPEN_BOX", "PELMOR_DSP");
    EXPECT_EQ (schematic->guiObjectID, 130005);
    editor->XsetEditingDeviceModelName ("FIXED_BOX", "PELMOR_DSP");
    EXPECT_EQ (schematic->guiObjectID, XOBJECT_ID_NONE);
    EXPECT_EQ (editor->deviceModelName, "FIXED_BOX");
    EXPECT_EQ (editor->processorModelName, "PELMOR_DSP");
}

//==============================================================================
TEST_F (XSchematicDropTest, RateChangeWithAFixedDanteCardAsksAndReplacesIt)
{
    auto& device = bindToCardDevice ("CARD_BOX");
    ASSERT_EQ (descOf (device.danteCard), "Dante 48k");
    // Binding may have left undo records. Emptying the buffer here lets the later check for an
    // empty list speak for the refused rate change alone.
    schematic->XclearUndoBuffer();
    const auto question = "Will modify the Dante card to support the new device sampling rate. The number of channels available will be modified.\n\n"
                          "\n\nDo you wish to proceed and remove the card(s)?";

    // A first value of false stands for the second button, Cancel. The answer has to be queued
    // before changeRate, since the box is answered while the edit is still running.
    presenter.answers.push_back ({ false, {} });
    EXPECT_FALSE (changeRate (1));
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, question);
    EXPECT_EQ (presenter.boxes[0].title, "Please Select");
    EXPECT_EQ (presenter.boxes[0].firstButton, "Yes");
    EXPECT_EQ (presenter.boxes[0].secondButton, "Cancel");
    EXPECT_EQ (schematic->samplingRate, 0);
    EXPECT_EQ (descOf (device.danteCard), "Dante 48k");

    // The refusal left nothing to take back.
    EXPECT_TRUE (schematic->XgetUndoRecords().empty());

    // The same edit with Yes: CARD_BOX lists DANTE_48 and DANTE_96 as default types, and the one
    // that supports rate 1 takes the place of the other.
    presenter.answers.push_back ({ true, {} });
    EXPECT_TRUE (changeRate (1));
    EXPECT_EQ (presenter.boxes.size(), 2u);
    EXPECT_EQ (schematic->samplingRate, 1);
    EXPECT_EQ (descOf (device.danteCard), "Dante 96k");
    EXPECT_EQ (device.danteNumPoints, 8u);

    // One Ctrl+Z: the rate and the Dante card together.
    EXPECT_TRUE (editor->keyPressed (juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0)));
    EXPECT_EQ (schematic->samplingRate, 0);
    EXPECT_EQ (descOf (device.danteCard), "Dante 48k");
    // The point counts seen here, 8 after the change and 0 after the undo, equal MIN_NUM_OF_POINTS
    // of the 96 kHz and the 48 kHz board. Undo has to restore the number along with the card.
    EXPECT_EQ (device.danteNumPoints, 0u);
    EXPECT_EQ (presenter.boxes.size(), 2u);
}

TEST_F (XSchematicDropTest, OneUndoOfARateChangeBringsBackEveryRemovedCard)
{
    auto& device = bindToCardDevice ("CARD_BOX");
    // Two boards with 2 outputs each give 4, exactly the MAX_ANALOG_OUT of CARD_BOX, so both are
    // accepted. Neither supports rate 1, so both must go in the rate change.
    EXPECT_TRUE (choose (device, KPROP_CARD_SLOT_1, "Analog Out 2"));
    EXPECT_TRUE (choose (device, (KavrelPropertyID) (KPROP_CARD_SLOT_1 + 1), "Analog Out 2"));
    // Cleared after the cards are chosen, so that the drop below is the oldest step left and the
    // second undo has a known target.
    schematic->XclearUndoBuffer();
    ASSERT_TRUE (drop (31, 10, 10));

    // The sheet holds its own group open around the edit.
    presenter.answers.push_back ({ true, {} });
    // Opening the group by hand imitates a property edit already in progress. The rate change must
    // add its records to this group; a group of its own would split the step in two and one undo
    // would bring back just a part.
    schematic->XpushUndoBufferStart();
    schematic->groupOpen = true;
    EXPECT_TRUE (changeRate (1));
    schematic->groupOpen = false;
    EXPECT_EQ (descOf (device.slotCard[0]), "-");
    EXPECT_EQ (descOf (device.slotCard[1]), "-");

    schematic->XperformUndoAction();
    EXPECT_EQ (schematic->samplingRate, 0);
    EXPECT_EQ (descOf (device.slotCard[0]), "Analog Out 2");
    EXPECT_EQ (descOf (device.slotCard[1]), "Analog Out 2");
    EXPECT_EQ (descOf (device.danteCard), "Dante 48k");

    // The module dropped before stays: it belongs to an older step.
    EXPECT_EQ (schematic->children.size(), 1);
    schematic->XperformUndoAction();
    EXPECT_EQ (schematic->children.size(), 0);
}

TEST_F (XSchematicDropTest, RateChangeListsEveryCardThatCannotFollow)
{
    // A null slot2 or dante means that the card is not chosen in that case. The lines text is the
    // exact card list expected in the box, one indented line per card, with equal cards listed
    // twice.
    struct Case { const char* model; const char* slot1; const char* slot2; const char* dante; const char* lines; };
    const Case cases[] = {
        // An optional Dante card is listed like a slot card, and removed.
        { "OPTION_BOX", "Analog In 4", nullptr, "Dante 48k", "    Dante 48k\n" },
        // Two slot cards and a fixed Dante card: one box, no Dante sentence.
        { "CARD_BOX", "Analog Out 2", "Analog Out 2", nullptr, "    Analog Out 2\n    Analog Out 2\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.model);
        // The previous case leaves the sheet at rate 1. It has to be back at 0 before the new
        // device is bound, because the device reads its rate from the sheet.
        schematic->samplingRate = 0;
        auto& device = bindToCardDevice (c.model);
        EXPECT_TRUE (choose (device, KPROP_CARD_SLOT_1, c.slot1));

        if (c.slot2 != nullptr)
        {
            EXPECT_TRUE (choose (device, (KavrelPropertyID) (KPROP_CARD_SLOT_1 + 1), c.slot2));
        }

        if (c.dante != nullptr)
        {
            EXPECT_TRUE (choose (device, KPROP_DANTE_OPTION_CARD, c.dante));
        }

        // Boxes are cleared here so that the count below covers the rate change alone, not the
        // setup or an earlier case.
        presenter.boxes.clear();
        presenter.answers.push_back ({ true, {} });
        EXPECT_TRUE (changeRate (1));
        ASSERT_EQ (presenter.boxes.size(), 1u);
        EXPECT_EQ (presenter.boxes[0].message,
                   juce::String ("The following detected I/O card(s) are not supported by the new sample rate. If you proceed, "
                                 "reselect the card(s) with the updated appropriate sample rate.\n\n")
                       + c.lines + "\n\nDo you wish to proceed and remove the card(s)?");
        EXPECT_EQ (schematic->samplingRate, 1);

        // A card for every rate stays; the others are gone.
        EXPECT_EQ (descOf (device.slotCard[0]), c.slot2 == nullptr ? "Analog In 4" : "-");
        EXPECT_EQ (descOf (device.slotCard[1]), "-");

        if (c.dante != nullptr)
        {
            // An optional Dante card is removed without a replacement, unlike the fixed one of
            // CARD_BOX, which is exchanged.
            EXPECT_EQ (device.danteCard, nullptr);
        }
    }
}

TEST_F (XSchematicDropTest, RateChangeAsksNothingWhenEveryCardFollows)
{
    // Cards for every rate and a second-family processor: straight through.
    auto& device = bindToCardDevice ("OPTION_BOX");
    EXPECT_TRUE (choose (device, KPROP_CARD_SLOT_1, "Analog In 4"));
    // No answer is queued, because no box is expected. OPTION_BOX has no Dante card until one is
    // chosen, and the slot card works at every rate.
    EXPECT_TRUE (changeRate (2));
    EXPECT_TRUE (presenter.boxes.empty());
    EXPECT_EQ (schematic->samplingRate, 2);

    // Written straight to the field, not through the editor, so going back to 0 raises no question
    // that would spoil the second half.
    schematic->samplingRate = 0;
    auto& other = bindToCardDevice ("CARD_BOX");
    // With DSP type 0 the Dante card is left as it is: it still reads Dante 48k after the change
    // to rate 1, where type 1 would have asked and exchanged it.
    schematic->dspType = 0;
    EXPECT_TRUE (changeRate (1));
    EXPECT_TRUE (presenter.boxes.empty());
    EXPECT_EQ (schematic->samplingRate, 1);
    EXPECT_EQ (descOf (other.danteCard), "Dante 48k");
}

TEST_F (XSchematicDropTest, RateChangeWarnsOfModulesThatNoLongerFit)
{
    // The sine generator does not run at 48 kHz: it stays, marked invalid,
    // and the warning names it.
    editor->XsetEditingDeviceModelName ("OPEN_BOX", "OTHER_DSP");
    // Rate 2 is outside Sine's EXCLUDED_SAMPLING_RATE of 0, so both modules go in without a box
    // and start out valid.
    schematic->samplingRate = 2;
    ASSERT_TRUE (drop (31, 10, 10));
    ASSERT_TRUE (drop (32, 10, 200));
    ASSERT_TRUE (presenter.boxes.empty());

    // A module that no longer fits does not stop the change: the edit returns true, the rate is 0,
    // and the warning comes in addition.
    EXPECT_TRUE (changeRate (0));
    EXPECT_EQ (schematic->samplingRate, 0);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (presenter.boxes[0].title, "Warning Detected.");
    EXPECT_TRUE (presenter.boxes[0].message.contains ("Sine Generator"));
    // Children keep the order of the drops, so index 1 is Sine and index 0 is Trim, which has no
    // rate rule and stays valid.
    EXPECT_FALSE (dynamic_cast<XDSPModuleComponent*> (schematic->children[1])->valid);
    EXPECT_TRUE (dynamic_cast<XDSPModuleComponent*> (schematic->children[0])->valid);
}

TEST_F (XSchematicDropTest, ARefusedCardSlotShowsTheDevicesMessageAndKeepsTheSlot)
{
    auto& device = bindToCardDevice ("CARD_BOX");
    // The edit goes to the editor this time, which passes card properties on to the device. AOUT4
    // uses up all 4 analogue outputs that CARD_BOX allows.
    EXPECT_TRUE (choose (*editor, KPROP_CARD_SLOT_1, "Analog Out 4"));
    EXPECT_EQ (descOf (device.slotCard[0]), "Analog Out 4");
    EXPECT_TRUE (presenter.boxes.empty());

    // Four more outputs than the device allows.
    EXPECT_FALSE (choose (*editor, (KavrelPropertyID) (KPROP_CARD_SLOT_1 + 1), "Analog Out 2"));
    // Slot 2 would bring the sum to 4 + 2 = 6 outputs against a maximum of 4. The device refuses,
    // the editor shows its reason, and the slot stays empty.
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XWARNING);
    EXPECT_EQ (presenter.boxes[0].title, "Warning Detected.");
    EXPECT_FALSE (presenter.boxes[0].message.isEmpty());
    EXPECT_EQ (descOf (device.slotCard[1]), "-");

    // The Blank board has no IO, so the sum stays at 4 and the slot can take it.
    EXPECT_TRUE (choose (*editor, (KavrelPropertyID) (KPROP_CARD_SLOT_1 + 1), "Blank"));
    EXPECT_EQ (descOf (device.slotCard[1]), "Blank");
}

TEST_F (XSchematicDropTest, MicPreRequestNeedsTheSystemAndCPUModules)
{
    XSchematicDropMicPreHost host;
    editor->editorListeners.add (&host);
    schematic->hardwarePanelName = "HW_PANEL_8";

    // A panel name by itself is not enough for a request. The modules are added one at a time
    // below to show that both the CPU and the system module are needed.
    editor->XeditMicPreParameters();
    EXPECT_TRUE (host.requests.empty());

    auto make = [] (juce::uint16 id)
    {
        auto module = std::make_unique<XDSPCompilableComponent>();
        module->componentID = id;
        return module;
    };

    schematic->cpuModule = make (XSchematicContainer::C_cpuModuleID);
    editor->XeditMicPreParameters();
    EXPECT_TRUE (host.requests.empty());

    schematic->systemModule = make (XSchematicContainer::C_systemModuleID);
    editor->XeditMicPreParameters();
    ASSERT_EQ (host.requests.size(), 1u);
    // The request carries the ID of the CPU module, while the system module travels as a pointer.
    // The other two pointers are null, because this sheet has no such modules.
    EXPECT_EQ (host.requests[0].id, XSchematicContainer::C_cpuModuleID);
    EXPECT_EQ (host.requests[0].name, "HW_PANEL_8");
    EXPECT_EQ (host.requests[0].input, nullptr);
    EXPECT_EQ (host.requests[0].system, schematic->systemModule.get());
    EXPECT_EQ (host.requests[0].hardware, nullptr);

    // The host is a local and the editor belongs to the fixture, so the editor would otherwise
    // keep a pointer to a host that no longer exists.
    editor->editorListeners.removeFirstMatchingValue (&host);
}
