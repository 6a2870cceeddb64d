// A processor's design file, as the user imports it from a second-family
// processor's block on the system canvas: the schematic and its presets,
// checked against the processor's family, its physical IO put back. The
// shipped libraries are loaded once per process; each input gets a fresh
// processor of the first second-family model.
//
// Input: the file.

#include "XFuzzTarget.h"

#include <model/container/XModelRegistration.h>
#include <model/devices/ostrevin/XOstrevinDSPDevice.h>
#include <definitions/library/XDefinitionLibraryManager.h>

namespace
{
    constexpr KavrelObjectID ostrevinDesignFileModel = 700000;

    struct XOstrevinDesignFileWorld
    {
        XOstrevinDesignFileWorld()
        {
            juce::String luaErrors;
            XfuzzCheck (XDefinitionLibraryManager::XloadLibraries (luaErrors), "the shipped libraries load");
            XModelRegistration::XregisterClasses();
        }

        ~XOstrevinDesignFileWorld()  { XDefinitionLibraryManager::XcleanupLibraries(); }
    };
}

KAVREL_FUZZ_TARGET (OstrevinDesignFile)
{
    XFuzzScope scope;
    static XOstrevinDesignFileWorld world;

    const auto file = XFuzzScope::writeDataFile ("Design.sxml", data, size);
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (ostrevinDesignFileModel, nullptr, nullptr));
    auto* device = dynamic_cast<XOstrevinDSPDevice*> (made.get());
    XfuzzCheck (device != nullptr, "the factory makes the second-family processor");

    juce::String message;

    if (device->XimportSchematic (file, message))
    {
        // What was taken in is a design: it is written out again and read back.
        const auto again = XFuzzScope::dataFolder().getChildFile ("Again.sxml");

        if (device->XexportSchematic (again))
            XfuzzCheck (device->XimportSchematic (again, message), "an exported design imports again");
    }

    return 0;
}
