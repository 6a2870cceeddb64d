// The DSP schematic file "Schematic.xml" as a processor sends it back or a
// user's file holds it: the SCHEMATIC element with its modules, cards and
// system modules. A refused file may leave what was read before it; an
// accepted one must save, read again and save until the text settles (which
// it must after one round).
//
// Input: the file's bytes, read as the device's data buffer into a schematic
// made by the factory, with the shipped DSP module kinds.

#include "XFuzzTarget.h"

#include <model/compilable/XCompilableIO.h>
#include <model/connectivity/XIO.h>
#include <model/schematic/XSchematicContainer.h>

#include <definitions/library/BinaryData.h>
#include <definitions/library/XDefinitionLibraryManager.h>

#include <memory>

namespace
{
    /** The shipped kinds, loaded once per process: reading the library for
        every input would leave the fuzzer a few inputs a second. The libraries
        are emptied again when the process ends. */
    struct ShippedKinds
    {
        ShippedKinds()   { loadShippedKinds(); }
        ~ShippedKinds()  { XDefinitionLibraryManager::XcleanupLibraries(); }

        static void loadShippedKinds();
    };

    void ShippedKinds::loadShippedKinds()
    {
        XIO::XregisterClasses();
        XCompilableIO::XregisterClasses();
        XBaseContainer::XregisterClasses();

        int size = 0;
        const char* shipped = BinaryData::getNamedResource ("KavrelDSPComponentConf_xml", size);
        XfuzzCheck (shipped != nullptr, "the shipped DSP module library is missing");
        XDefinitionLibraryManager::C_Singleton.dspLibrary.XloadLibraryText (juce::String::fromUTF8 (shipped, size));
    }

    std::unique_ptr<XSchematicContainer> schematicFileMakeSchematic()
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (XSchematicContainer::C_objectID, nullptr, nullptr));
        auto* schematic = dynamic_cast<XSchematicContainer*> (object.get());
        XfuzzCheck (schematic != nullptr, "the factory makes no DSP schematic");
        object.release();
        return std::unique_ptr<XSchematicContainer> (schematic);
    }

    juce::String schematicFileSaved (XSchematicContainer& schematic)
    {
        juce::MemoryOutputStream out;
        XfuzzCheck (schematic.XupdateXML (&out, true, false, false), "writing a schematic to memory failed");
        XfuzzCheckReadsBack (out, "a saved schematic does not read back as XML");
        return out.toUTF8();
    }

    juce::String schematicFileSavedAgain (const juce::String& element)
    {
        const auto text = "<KAVREL>" + element + "</KAVREL>";
        juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
        auto schematic = schematicFileMakeSchematic();
        XfuzzCheck (schematic->XloadContainerXMLFromDataBuffer ((unsigned char*) bytes.getData(), (unsigned int) bytes.getSize()),
                    "a saved schematic does not load again");
        return schematicFileSaved (*schematic);
    }
}

KAVREL_FUZZ_TARGET (SchematicFile)
{
    static ShippedKinds kinds;
    XFuzzScope scope;

    auto schematic = schematicFileMakeSchematic();
    juce::MemoryBlock bytes (data, size);

    if (! schematic->XloadContainerXMLFromDataBuffer ((unsigned char*) bytes.getData(), (unsigned int) size))
        return 0;

    const auto first = schematicFileSaved (*schematic);
    const auto second = schematicFileSavedAgain (first);
    XfuzzCheck (schematicFileSavedAgain (second) == second, "a saved schematic saves differently after loading");

    schematic->XclearContainer();
    XfuzzCheck (schematic->children.isEmpty(), "a cleared schematic keeps children");
    return 0;
}
