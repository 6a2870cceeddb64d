// Pictures of the schematic views for a person to look at: every point shape,
// physical cards, selected, tagged and loop-coloured wires, and a
// control-logic schematic. Written next to the test program.

#include "XWireTestSupport.h"

#include <gui/schematic/XGUIDSPModuleComponent.h>
#include <model/connectivity/XModuleConnectivityComponent.h>

namespace
{
    using XWireScreenshotTest = XWireFixture;

    // Like the fixture's addModule, but for a block of any catalogue id and with separate input
    // and output group counts, where addModule gives both sides the same number.
    XConnectivityComponent& xaddKind (XBaseContainer& sheet, KavrelObjectID id, int x, int y, int in, int out, int w = 120, int h = 90)
    {
        auto* module = dynamic_cast<XModuleConnectivityComponent*> (XBaseObject::XcreateObject (id, dynamic_cast<XBaseObject*> (&sheet), nullptr));
        EXPECT_NE (module, nullptr) << id;
        // The counts must be set before XreConstructIOPointsFromDefinition rebuilds the block's
        // points.
        module->numInGroups = in;
        module->numOutGroups = out;
        module->XreConstructIOPointsFromDefinition();
        module->compX = x;
        module->compY = y;
        module->compWidth = w;
        module->compHeight = h;
        sheet.XaddChild (module);
        return *module;
    }
}

TEST_F (XWireScreenshotTest, DSPSchematicWithEveryPointShapeCardsAndWires)
{
    sheet.containerWidth = 1000;
    sheet.containerHeight = 600;
    auto& a = addModule (40, 40, 4, 140, 90);
    auto& b = addModule (340, 40, 4, 140, 90);
    auto& c = addModule (340, 260, 2, 140, 90);
    auto& gate = xaddKind (sheet, 75, 640, 40, 2, 1);               // logic points
    auto& control = xaddKind (sheet, 525, 640, 260, 1, 1);          // audio in, control out
    auto& card = xaddKind (sheet, 65527, 40, 260, 1, 0, 160, 130);  // analog input card
    ASSERT_NE (wire (a, 0, b, 0), nullptr);
    auto* tagged = wire (a, 1, b, 1);
    ASSERT_NE (wire (a, 2, c, 0), nullptr);
    ASSERT_NE (wire (b, 0, c, 1), nullptr);
    juce::ignoreUnused (gate, control, card);
    // Set before makeEditor, so the view finds the tag when it first reads the model; a change
    // made once views exist has to be announced with sendChangeMessage.
    tagged->linkIsTag = true;
    tagged->linkTagName = "BUS A";

    makeEditor();
    editor->XsetContainerSize (1000, 600);
    // Views exist only after makeEditor, so selecting, loop colouring and highlighting come after
    // it.
    wireView (a, 0)->XtriggerContainerSelect();
    wireView (b, 0)->XshowLinkLoop (true);
    // Input 3 of b has no wire, so this shows a selected free point; input 1 of c, highlighted
    // next, is where the wire from b ends.
    editor->XguiIOMultipleSelectRequestHandler (block (b)->XgetInputPoint (3));
    block (c)->XgetInputPoint (1)->dropHighlight = true;
    XsaveTestSnapshot (*editor, "wires_dsp_schematic.png");
}

TEST_F (XWireScreenshotTest, ControlLogicSchematic)
{
    int size = 0;
    const char* logic = BinaryData::getNamedResource ("KavrelCTLComponentConf_xml", size);
    ASSERT_NE (logic, nullptr);
    // The fixture loads just the DSP library, so the control-logic kinds are loaded here before
    // xaddKind creates them by id.
    libraries.manager.ctlLibrary.XloadLibraryText (juce::String::fromUTF8 (logic, size));

    sheet.containerWidth = 800;
    sheet.containerHeight = 400;
    auto& input = xaddKind (sheet, 800000, 40, 40, 1, 1, 130, 100);
    auto& gate = xaddKind (sheet, 800100, 300, 40, 2, 1, 120, 80);
    auto& feedback = xaddKind (sheet, 800600, 300, 220, 1, 1, 100, 60);
    auto& numeric = xaddKind (sheet, 800001, 560, 40, 1, 1, 130, 100);
    // wire indexes outputPoints directly, so the points it needs are checked first.
    ASSERT_GT (input.numOutPoints, 0);
    ASSERT_GT (gate.numInPoints, 0);
    ASSERT_NE (wire (input, 0, gate, 0), nullptr);

    // This wire is optional: without points on either block the picture is still saved.
    if (gate.numOutPoints > 0 && feedback.numInPoints > 0)
        wire (gate, 0, feedback, 0);

    juce::ignoreUnused (numeric);
    makeEditor();
    editor->XsetContainerSize (800, 400);
    XsaveTestSnapshot (*editor, "wires_logic_schematic.png");
}
