// The geometry a block's points and a schematic's wires take without any
// view: the least sizes and point places of the module views, and a shipped
// design laid out straight from its file.

#include "XModelTestSupport.h"
#include "XScopedManagerLibraries.h"

#include <model/connectivity/XBlockLayout.h>
#include <model/connectivity/XConnectivityComponent.h>
#include <model/connectivity/XLink.h>
#include <model/connectivity/XLinkRouter.h>
#include <model/container/XModelRegistration.h>
#include <model/schematic/XSchematicContainer.h>

#include <gtest/gtest.h>

TEST (XBlockLayout, LeastSizesAndPointPlaces)
{
    const XBlockLayout layout;
    const auto module = XBlockLayout::C_moduleLeastSize;

    struct SizeCase { int inputs, outputs; juce::Point<int> least, minimum; };
    const SizeCase sizes[] = {
        { 0, 0, module, { 100, 50 } },
        { 8, 8, module, { 100, 130 } },       // 10 x 9 + 35 + 9, down to the grid
        { 16, 4, module, { 100, 210 } },
        { 2, 1, XBlockLayout::C_controlIOModuleLeastSize, { 120, 100 } },
        { 1, 1, {}, { 0, 60 } },          // no side along the width: the view's own least size rules
    };

    for (const auto& c : sizes)
        EXPECT_EQ (layout.XgetMinimumSize (c.inputs, c.outputs, c.least), c.minimum) << c.inputs << " " << c.outputs;

    // Inputs down the left edge, outputs down the right, 10 apart from 35 below the top.
    const juce::Point<int> size (100, 130), point (15, 10);
    EXPECT_EQ (layout.XgetPointBox (true, 0, size, size, point), juce::Rectangle<int> (3, 35, 15, 10));
    EXPECT_EQ (layout.XgetPointBox (false, 2, size, size, point), juce::Rectangle<int> (82, 55, 15, 10));
    EXPECT_EQ (layout.XgetPointBox (false, 0, { 10, 10 }, size, point), juce::Rectangle<int> (82, 35, 15, 10));
    EXPECT_EQ (XBlockLayout::XgetInputAnchor ({ 3, 35, 15, 10 }), juce::Point<int> (3, 45));
    EXPECT_EQ (XBlockLayout::XgetOutputAnchor ({ 82, 55, 15, 10 }), juce::Point<int> (105, 65));

    EXPECT_EQ (XBlockLayout::XgetShownCount (257, 3), 0);
    EXPECT_EQ (XBlockLayout::XgetShownCount (8, 0), 0);
    EXPECT_EQ (XBlockLayout::XgetLeastSizeOfView (XBlockLayout::C_controlIOModuleView), XBlockLayout::C_controlIOModuleLeastSize);
    EXPECT_EQ (XBlockLayout::XgetLeastSizeOfView (XOBJECT_ID_NONE), juce::Point<int>());
}

TEST (XBlockLayout, AShippedDesignIsLaidOutStraightFromItsFile)
{
    XScopedObjectFactory factory;
    XScopedManagerLibraries libraries;
    juce::String luaErrors;
    ASSERT_TRUE (XDefinitionLibraryManager::XloadLibraries (luaErrors)) << luaErrors;
    XModelRegistration::XregisterClasses();

    std::unique_ptr<XSchematicContainer> schematic (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr, nullptr)));
    ASSERT_NE (schematic, nullptr);
    ASSERT_TRUE (schematic->XloadContainerXMLFromResource ("Ostrevin_0808_Schematic_xml"));

    // The file keeps every module at 10 x 10 and no wire's path.
    juce::Array<XConnectivityComponent*> modules;
    juce::Array<XLink*> wires;

    for (auto* child : schematic->children)
        if (auto* module = dynamic_cast<XConnectivityComponent*> (child))
        {
            modules.add (module);
            EXPECT_EQ (module->compWidth, 10);

            for (auto* point : module->outputPoints)
                for (auto* link : point->ioOutputLinks)
                    wires.add (dynamic_cast<XLink*> (link));
        }

    ASSERT_EQ (modules.size(), 10);
    ASSERT_EQ (wires.size(), 72);
    EXPECT_EQ (wires[0]->linkType, 0);

    XLinkRouter::XlayOutUnshown (*schematic);

    for (auto* module : modules)
    {
        EXPECT_EQ (module->compWidth, 100) << module->compName;
        EXPECT_EQ (module->compHeight, 130) << module->compName;
    }

    // Each wire runs straight from its output point to the next module's input, 80 long.
    for (auto* wire : wires)
    {
        ASSERT_NE (wire, nullptr);
        EXPECT_EQ (wire->linkType, 1);
        EXPECT_EQ (wire->linkYStart, wire->linkYEnd);
        EXPECT_EQ (wire->linkXEnd - wire->linkXStart, 80);

        auto* source = dynamic_cast<XConnectivityComponent*> (wire->sourceComponent);
        ASSERT_NE (source, nullptr);
        EXPECT_EQ (wire->linkXStart, source->compX + 100);
        EXPECT_EQ (wire->linkYStart, source->compY + 40 + 10 * wire->linkSourceOutIndex);
    }

    // A wire the user shaped, and a block the user sized, stay as they are.
    wires[0]->linkType = 2;
    wires[0]->linkPointCount = 2;
    wires[0]->linkXCoord[0] = wires[0]->linkXCoord[1] = 310;
    modules[0]->compHeight = 300;
    XLinkRouter::XlayOutUnshown (*schematic);
    EXPECT_EQ (wires[0]->linkType, 2);
    EXPECT_EQ (wires[0]->linkXCoord[0], 310);
    EXPECT_EQ (modules[0]->compHeight, 300);
}
