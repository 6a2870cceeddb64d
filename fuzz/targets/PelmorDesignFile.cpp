// A processor's design file, as the user imports it into a main-family
// processor: the schematic (modules, wires, presets, cards and system
// modules), checked against the processor's family, its cards put back, and
// the built-in control device the file carries. The shipped libraries are
// loaded once per process; each input gets a fresh processor of the first
// main-family model.
//
// Input: the file.

#include "XFuzzTarget.h"

#include <model/container/XModelRegistration.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <definitions/library/XDefinitionLibraryManager.h>

namespace
{
    constexpr KavrelObjectID pelmorDesignFileModel = 701001;

    struct XPelmorDesignFileWorld
    {
        XPelmorDesignFileWorld()
        {
            juce::String luaErrors;
            XfuzzCheck (XDefinitionLibraryManager::XloadLibraries (luaErrors), "the shipped libraries load");
            XModelRegistration::XregisterClasses();
        }

        ~XPelmorDesignFileWorld()  { XDefinitionLibraryManager::XcleanupLibraries(); }
    };
}

KAVREL_FUZZ_TARGET (PelmorDesignFile)
{
    XFuzzScope scope;
    static XPelmorDesignFileWorld world;

    const auto file = XFuzzScope::writeDataFile ("Design.xml", data, size);
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (pelmorDesignFileModel, nullptr, nullptr));
    auto* device = dynamic_cast<XPelmorDSPDevice*> (made.get());
    XfuzzCheck (device != nullptr, "the factory makes the main-family processor");

    juce::String message;

    if (device->XimportSchematic (file, message))
    {
        // What was taken in is a design: it is written out again.
        const auto again = XFuzzScope::dataFolder().getChildFile ("Again.xml");
        device->XexportSchematic (again);
    }

    return 0;
}
