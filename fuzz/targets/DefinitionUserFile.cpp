// The user's own generic-protocol library, "ConfigXML/CustomGenericProtocolConf.xml"
// in the data folder: read at start-up after the built-in libraries, and
// written again when the user exports protocols.

#include "XFuzzTarget.h"

#include <definitions/XDefinitionLibraryManager.h>

KAVREL_FUZZ_TARGET (DefinitionUserFile)
{
    XFuzzScope scope;

    const auto fileName = juce::String (XDefinitionLibraryManager::C_userProtocolFileName);
    const auto path = XObjectDefinitionLibrary::C_configFolder + "/" + fileName;
    XFuzzScope::writeDataFile (path, data, size);

    auto& protocols = XDefinitionLibraryManager::C_Singleton.genericProtocolLibrary;

    if (protocols.XloadLibraryConfigFile (fileName))
    {
        // Exported the way the console exports protocols, the file must open again.
        juce::MemoryOutputStream exported;
        XDefinitionLibraryManager::XexportGenericProtocolXMLHeader (&exported);

        for (auto id : protocols.XgetDefinitionIDList())
            if (auto* protocol = protocols.XgetDefinition (id))
                XfuzzCheck (protocol->XupdateXML (&exported), "writing a protocol to memory failed");

        XDefinitionLibraryManager::XexportGenericProtocolXMLFooter (&exported);
        const auto count = protocols.XgetNumDefinitions();

        XDefinitionLibraryManager::XcleanupLibraries();
        XFuzzScope::writeDataFile (path, exported.getData(), exported.getDataSize());

        XfuzzCheck (protocols.XloadLibraryConfigFile (fileName), "an exported protocol file does not load again");
        XfuzzCheck (protocols.XgetNumDefinitions() == count, "an exported protocol file loads other protocols");
    }

    XDefinitionLibraryManager::XcleanupLibraries();
    return 0;
}
