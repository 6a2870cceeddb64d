// The user's own generic-protocol library, "ConfigXML/CustomGenericProtocolConf.xml"
// in the data folder: read at start-up after the built-in libraries, and
// written again when the user exports protocols.

#include "XFuzzTarget.h"

#include <definitions/library/XDefinitionLibraryManager.h>

#include <limits>
#include <map>

namespace
{
    constexpr juce::uint32 probedMessages = 16;

    /** One bit per probed message id (1 to 16) that gives a value table; the
        tables found are read through every lookup on the way. */
    juce::uint32 probeValueTables (const XGenericProtocolDefinition& protocol)
    {
        juce::uint32 found = 0;

        for (juce::uint32 message = 1; message <= probedMessages; ++message)
        {
            const auto* table = protocol.XgetLookupTable (message, 0, 0, 0);

            if (table == nullptr)
                continue;

            found |= 1u << (message - 1);
            int value = 0;
            juce::String text;

            for (int probe : { 0, 1, -1, 16, std::numeric_limits<int>::min(), std::numeric_limits<int>::max() })
            {
                table->XlookupDSPValue (probe, value);
                table->XlookupUIValue (probe, value);
                table->XlookupDisplayText (probe, text);

                for (int decimals = -1; decimals <= 5; ++decimals)
                    table->XlookupUIValueForDisplayNumber (decimals, probe, value);
            }
        }

        return found;
    }

    /** The probe of every protocol, by protocol id. */
    std::map<int, juce::uint32> probeLibrary (XObjectDefinitionLibrary& protocols)
    {
        std::map<int, juce::uint32> tables;

        for (auto id : protocols.XgetDefinitionIDList())
            if (auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (protocols.XgetDefinition ((juce::uint32) id)))
                tables[id] = probeValueTables (*protocol);

        return tables;
    }
}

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
        const auto tables = probeLibrary (protocols);

        XDefinitionLibraryManager::XcleanupLibraries();
        XFuzzScope::writeDataFile (path, exported.getData(), exported.getDataSize());

        XfuzzCheck (protocols.XloadLibraryConfigFile (fileName), "an exported protocol file does not load again");
        XfuzzCheck (protocols.XgetNumDefinitions() == count, "an exported protocol file loads other protocols");
        XfuzzCheck (probeLibrary (protocols) == tables, "an exported protocol file gives other value tables");
    }

    XDefinitionLibraryManager::XcleanupLibraries();
    return 0;
}
