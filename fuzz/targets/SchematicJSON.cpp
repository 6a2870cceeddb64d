// The JSON description of an Audio Weaver design as a Halvercott DSP reports
// it: a list of module objects, perhaps wrapped in quotes with its inner
// quotes escaped. Whatever the text, the schematic must end up holding only
// Audio Weaver modules of the known kinds, stacked in their column, with a
// channel count a module can carry.
//
// Input: the bytes as the device proxy hands them over, read into a schematic
// made by the factory, with the shipped Audio Weaver module kinds.

#include "XFuzzTarget.h"

#include <model/compilable/XCompilableIO.h>
#include <model/connectivity/XIO.h>
#include <model/dsp/XAWDSPModuleComponent.h>
#include <model/schematic/XSchematicContainer.h>

#include <definitions/library/BinaryData.h>
#include <definitions/library/XDefinitionLibraryManager.h>

#include <memory>

namespace
{
    /** The shipped Audio Weaver kinds, loaded once per process; emptied again
        when the process ends. */
    struct AudioWeaverKinds
    {
        AudioWeaverKinds()
        {
            XIO::XregisterClasses();
            XCompilableIO::XregisterClasses();
            XBaseContainer::XregisterClasses();
            XCompilableComponent::XregisterClasses();

            int size = 0;
            const char* shipped = BinaryData::getNamedResource ("KavrelAWDSPComponentConf_xml", size);
            XfuzzCheck (shipped != nullptr, "the shipped Audio Weaver module library is missing");
            XDefinitionLibraryManager::C_Singleton.awDSPLibrary.XloadLibraryText (juce::String::fromUTF8 (shipped, size));
        }

        ~AudioWeaverKinds()  { XDefinitionLibraryManager::XcleanupLibraries(); }
    };
}

KAVREL_FUZZ_TARGET (SchematicJSON)
{
    static AudioWeaverKinds kinds;
    XFuzzScope scope;

    std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XSchematicContainer::C_objectID, nullptr, nullptr));
    auto* schematic = dynamic_cast<XSchematicContainer*> (object.get());
    XfuzzCheck (schematic != nullptr, "the factory makes no DSP schematic");

    schematic->XloadContainerAWJsonFromDataBuffer (data, (unsigned int) juce::jmin (size, (std::size_t) 0xFFFFFFFFu));

    int y = 10;

    for (auto* child : schematic->children)
    {
        auto* module = dynamic_cast<XAWDSPModuleComponent*> (child);
        XfuzzCheck (module != nullptr, "a design made something other than an Audio Weaver module");
        XfuzzCheck (module->objectID == 2057 || module->objectID == 2068 || module->objectID == 2155,
                    "a design made a module of an unknown kind");
        XfuzzCheck (module->numChannels >= 0 && module->numChannels <= XSchematicContainer::C_maxAWChannels,
                    "a module took a channel count beyond its limit");
        XfuzzCheck (module->compX == 10 && module->compY == y && module->compWidth == 100 && module->compHeight == 60,
                    "a module is out of its column");
        y += 70;
    }

    schematic->XclearContainer();
    XfuzzCheck (schematic->children.isEmpty(), "a cleared schematic keeps children");
    return 0;
}
