// A shipped processor design drawn as a DXF file straight from its file,
// never shown in a window, is the drawing the same design gives once its
// editor has shown it: blocks at their full size, points and wires where the
// editor lays them.

#include "XWireTestSupport.h"

#include <export/XDxfDocWriter.h>
#include <gui/editor/XEditorRegistration.h>
#include <model/schematic/XSchematicContainer.h>

namespace
{
    struct XDrawingWithoutWindow : public XWireFixture
    {
        XDrawingWithoutWindow()
        {
            XEditorRegistration::XregisterClasses();
            juce::String luaErrors;
            EXPECT_TRUE (XDefinitionLibraryManager::XloadLibraries (luaErrors)) << luaErrors;
        }

        /** The design of resource as its file holds it; null when it does not load. */
        static std::unique_ptr<XSchematicContainer> load (const char* resource)
        {
            std::unique_ptr<XSchematicContainer> schematic (dynamic_cast<XSchematicContainer*> (XBaseObject::XcreateObject (130005, nullptr, nullptr)));

            if (schematic == nullptr || ! schematic->XloadContainerXMLFromResource (resource))
                return {};

            return schematic;
        }

        /** The DXF file of schematic, as bytes. */
        juce::MemoryBlock drawing (XSchematicContainer& schematic, const juce::String& name)
        {
            const auto target = output.file (name + ".dxf");
            juce::MemoryBlock bytes;
            EXPECT_TRUE (XDxfDocWriter::XsaveDXF ({ &schematic }, target)) << name;
            EXPECT_TRUE (target.loadFileAsData (bytes)) << name;
            return bytes;
        }

        XTestFolder output;
    };
}

TEST_F (XDrawingWithoutWindow, AShippedDesignDrawsAsItsEditorShowsIt)
{
    // Blocks saved at 10 x 10 and wires without a route, of every family:
    // straight rows, wires back round blocks, network and logic modules.
    for (const auto* resource : { "Ostrevin_0808_Schematic_xml", "Pelmor_X10_Schematic_xml", "OstrevinNetworkSchematic_xml",
                                  "Pelmor_Tolk1_Conference_Schematic_xml", "PRAVIK_CM24_Schematic_xml",
                                  "Garvo_1608_N_Schematic_xml", "Ostrevin_Conference8_Schematic_xml",
                                  "Pelmor_Brask1_Schematic_xml" })
    {
        auto unopened = load (resource);
        auto opened = load (resource);
        ASSERT_NE (unopened, nullptr) << resource;
        ASSERT_NE (opened, nullptr) << resource;

        const auto straight = drawing (*unopened, juce::String (resource) + "_straight");

        {
            XBaseEditor view (opened.get());
            view.setBounds (0, 0, opened->containerWidth, opened->containerHeight);
            view.XinstantiateContainerGUIComponent();
        }

        const auto shown = drawing (*opened, juce::String (resource) + "_shown");
        EXPECT_EQ (straight.getSize(), shown.getSize()) << resource;
        EXPECT_TRUE (straight == shown) << resource << ": " << output.folder().getFullPathName();
    }
}
