/*
 * Checks how a control schematic editor turns a dropped widget into a logic block and how it
 * pastes a copied block. The fixture creates a 1000 by 600 sheet with its editor after loading the
 * shipped block library. widget() makes a bound dial from a small parameter description, and
 * drop() offers twins to the editor and counts the children added to the sheet. The paste test
 * uses the editor's own selection, copy and paste calls, then undoes the paste through the sheet.
 */
#include "XPaletteTestSupport.h"

#include <XScopedObjectFactory.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/library/BinaryData.h>
#include <gui/controls/XGUIControlComponent.h>
#include <gui/editor/XControlSchematicEditor.h>
#include <gui/editor/XEditorRegistration.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <gui/twins/XGUIConstant.h>
#include <gui/twins/XGUITwinRegistration.h>
#include <gui/widgets/XDragAndDropData.h>
#include <model/component/XNamedComponent.h>
#include <model/container/XControlSchematicContainer.h>
#include <model/container/XModelRegistration.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/logic/XCTLModuleComponent.h>

namespace
{
    struct XLogicDropTest : public ::testing::Test
    {
        XLogicDropTest()
        {
            XModelRegistration::XregisterClasses();
            XGUITwinRegistration::XregisterClasses();
            XEditorRegistration::XregisterClasses();
            XGUIConstant::XinitializeConstant();

            int size = 0;
            const char* shipped = BinaryData::getNamedResource ("KavrelCTLComponentConf_xml", size);
            // The block library is loaded before the sheet and editor are made, so the definitions
            // are in place for the drops and for the gate's connection points.
            EXPECT_TRUE (shipped != nullptr && scope.libraries.manager.ctlLibrary.XloadLibraryText (juce::String::fromUTF8 (shipped, size)));

            sheet.reset (dynamic_cast<XControlSchematicContainer*> (XBaseObject::XcreateObject (130022, nullptr, nullptr)));
            EXPECT_NE (sheet, nullptr);
            sheet->containerWidth = 1000;
            sheet->containerHeight = 600;
            editor.reset (dynamic_cast<XControlSchematicEditor*> (XBaseObject::XcreateObject (220017, nullptr, static_cast<XBaseObject*> (sheet.get()))));
            EXPECT_NE (editor, nullptr);
            editor->setBounds (0, 0, 1000, 600);
            editor->XinstantiateContainerGUIComponent();
        }

        ~XLogicDropTest() override
        {
            // Twins go before the controls they show, and controls before the parameter
            // definitions they point to. The editor likewise goes before its sheet.
            twins.clear();
            widgets.clear();
            definitions.clear();
            editor.reset();
            sheet.reset();
            XGUIConstant::XreleaseConstant();
            XObjectPropertyPanel::XdeleteInstance();
            XComponentSelectionPanel::XdeleteInstance();
            delete XMouseMoveEventFilter::C_Singleton;
            XMouseMoveEventFilter::C_Singleton = nullptr;
        }

        /** A dial of control kind bound to one parameter of value type vt and range min to max. */
        XGUIControlComponent* widget (int kind, int vt, int min, int max)
        {
            // The value type and range travel as XML attributes, so the definition is filled by
            // its normal loader and not field by field. The step is fixed at 1.
            auto element = juce::parseXML ("<DSP_PARAMETER ID=\"0\" NAME=\"Gain\" VT=\"" + juce::String (vt) + "\" D_MIN=\""
                                           + juce::String (min) + "\" D_MAX=\"" + juce::String (max) + "\" D_STEP=\"1\"/>");
            auto* definition = definitions.add (new XDSPParameterDefinition());
            definition->XloadXML (element.get());

            auto* control = dynamic_cast<XControlBaseComponent*> (XBaseObject::XcreateObject (112000, nullptr, nullptr));
            EXPECT_NE (control, nullptr);
            widgets.add (control);
            control->controlKind = kind;
            control->parameterIDs.add (new XDSPKavrelParameterID());
            // The control gets a plain pointer while the definitions array keeps ownership, so the
            // definition has to outlive the control.
            control->parameterDefinition = definition;
            return twins.add (new XGUIControlComponent (control));
        }

        /** Drops the given twins; the number of children added, -1 when not accepted. */
        int drop (juce::Array<XBaseObject*, juce::DummyCriticalSection, 0>& dragged, int x, int y)
        {
            // Only the address of the array goes into the payload, so the caller's array must stay
            // alive until itemDropped returns.
            auto* data = new XDragAndDropData (DRAG_TYPE_COMPONENTS);
            data->payload = &dragged;
            juce::var description (data);
            const juce::DragAndDropTarget::SourceDetails details (description, nullptr, { x, y });

            if (! editor->isInterestedInDragSource (details))
                return -1;

            const int before = sheet->children.size();
            editor->itemDropped (details);
            return sheet->children.size() - before;
        }

        XPaletteScope scope;
        XScopedObjectFactory factory;
        std::unique_ptr<XControlSchematicContainer> sheet;
        std::unique_ptr<XControlSchematicEditor> editor;
        juce::OwnedArray<XGUIControlComponent> twins;
        juce::OwnedArray<XBaseObject> widgets;
        juce::OwnedArray<XDSPParameterDefinition> definitions;
    };
}

TEST_F (XLogicDropTest, AWidgetBecomesTheInputBlockOfItsParameter)
{
    struct Case { int kind, vt, min, max; KavrelObjectID block; };
    // The value type is tested before the range: the first and third rows share the range 0 to
    // 100, yet type 4 gives block 800006 and type 0 gives 800001. With type 0 the range decides,
    // as 0 to 1 gives 800000.
    const Case cases[] = {
        { 1, 4, 0, 100, 800006 },     // binary value type, whatever the range
        { 1, 0, 0, 1,   800000 },     // range 0 to 1
        { 1, 0, 0, 100, 800001 },
    };

    int x = 10;

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.block);
        juce::Array<XBaseObject*, juce::DummyCriticalSection, 0> dragged;
        dragged.add (widget (c.kind, c.vt, c.min, c.max));
        // Both coordinates are off the grid; y = 57 has to come down to 50 below. Moving x on by
        // 200 per case keeps the blocks apart on the sheet.
        ASSERT_EQ (drop (dragged, x + 3, 57), 1);
        auto* block = sheet->children.getLast();
        EXPECT_EQ (block->objectID, c.block);
        // Just the part of the name before the first space is compared, so whatever follows it
        // does not matter to the test.
        EXPECT_EQ (dynamic_cast<XNamedComponent*> (block)->compName.upToFirstOccurrenceOf (" ", false, false), "Device");
        EXPECT_EQ (dynamic_cast<XSizableComponent*> (block)->compY, 50);
        x += 200;
    }

    // Two widgets at once are not welcome.
    juce::Array<XBaseObject*, juce::DummyCriticalSection, 0> two;
    two.add (widget (1, 0, 0, 1));
    two.add (widget (1, 0, 0, 1));
    EXPECT_EQ (drop (two, 10, 300), -1);
}

TEST_F (XLogicDropTest, APastedBlockIsPulledInsideTheSheetWithItsPoints)
{
    // A gate sticking out over the bottom edge (copied from a larger sheet).
    auto* gate = dynamic_cast<XCTLModuleComponent*> (XBaseObject::XcreateObject (800100, static_cast<XBaseObject*> (sheet.get()), nullptr));
    ASSERT_NE (gate, nullptr);
    gate->XreConstructIOPointsFromDefinition();
    gate->compX = 123;
    gate->compY = 545;
    gate->compWidth = 120;
    gate->compHeight = 100;
    sheet->XaddChild (gate);
    ASSERT_FALSE (gate->inputPoints.isEmpty());
    // The gate covers y = 545 to 645, which is 45 past the 600-pixel sheet. Without that overhang
    // the paste would have nothing to correct.
    ASSERT_EQ (gate->compY + gate->compHeight, 645);

    // The sheet grows around what is added to it; this one is held at 600.
    sheet->containerHeight = 600;

    // Selection works on twins, so the gate's view is looked up by its component ID. The copy call
    // takes its input from this selection.
    editor->XguiComponentSingleSelectRequestHandler (dynamic_cast<XBaseObject*> (editor->XgetTwinOf (gate->componentID)));
    ASSERT_EQ (editor->selectedComponents.size(), 1);
    editor->XcopySelectedDataModelComponents();
    editor->XpasteSelectedDataModelComponents();

    ASSERT_EQ (sheet->children.size(), 2);
    auto* copy = dynamic_cast<XCTLModuleComponent*> (sheet->children.getLast());
    ASSERT_NE (copy, nullptr);
    EXPECT_NE (copy->componentID, gate->componentID);
    // The copy is moved up until its bottom edge meets the sheet's: 600 - 100 = 500. Its x must be
    // a multiple of 10 although the original sits at 123.
    EXPECT_EQ (copy->compY, 600 - 100);
    EXPECT_EQ (copy->compX % 10, 0);
    EXPECT_LE (copy->compX + copy->compWidth, 1000);
    // Matching point counts show that the copy brought its connections along, and the twin lookup
    // below shows that the editor has a view for it.
    EXPECT_EQ (copy->inputPoints.size(), gate->inputPoints.size());
    EXPECT_EQ (copy->outputPoints.size(), gate->outputPoints.size());
    EXPECT_NE (editor->XgetTwinOf (copy->componentID), nullptr);

    // One undo takes the paste back.
    sheet->XperformUndoAction();
    EXPECT_EQ (sheet->children.size(), 1);
}
