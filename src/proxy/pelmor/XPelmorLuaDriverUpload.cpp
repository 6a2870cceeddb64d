/*
 * Turns a text of driver numbers into uploads of cached driver files, letting a file through only
 * when its script matches the one in the driver library. XuploadDrivers runs the chain:
 * XparseDriverList yields the numbers, each cached file is read into memory, XmatchesDriverList
 * extracts its script through XgetDriverFileScript and compares digests, and the service sends the
 * bytes. A number that fails at one stage is dropped and the loop moves on; the void return tells
 * the caller nothing of it.
 */
#include "XPelmorLuaDriverUpload.h"

#include <base/core/XLogger.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/library/XDefinitionXML.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <definitions/thirdparty/XLuaDriverStore.h>
#include <lua/XLuaDriverTrust.h>
#include <network/pelmor/service/XPelmorService.h>

#include <memory>

juce::Array<juce::uint32> XPelmorLuaDriverUpload::XparseDriverList (const juce::String& list, const char* caller)
{
    juce::Array<juce::uint32> numbers;

    for (auto& part : juce::StringArray::fromTokens (list, " \n\r\t", {}))
    {
        // Neighbouring separators yield empty tokens: "12\r\n15" splits into "12", "" and "15".
        // Skipping them here keeps them from being logged as invalid numbers.
        if (part.isEmpty())
            continue;

        // The order matters: digits only, then at most 10 of them, so the 64-bit conversion cannot
        // overflow. 4294967295 passes, 4294967296 is refused, and so is an 11-character
        // "00000000001" despite its small value.
        if (! part.containsOnly ("0123456789") || part.length() > 10 || part.getLargeIntValue() > 0xFFFFFFFFll)
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": invalid Lua device driver number " + part.quoted());
            continue;
        }

        numbers.add ((juce::uint32) part.getLargeIntValue());
    }

    // Order and duplicates are kept, so "7 7" leads to two passes for driver 7.
    return numbers;
}

const char* const XPelmorLuaDriverUpload::C_dataFolder = "/root/data/LuaDriverCache/";

juce::String XPelmorLuaDriverUpload::XgetDriverFileScript (const void* data, size_t size, juce::uint32 number)
{
    const auto root = XXMLReader::XparseData (data, size, XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileName (number));
    juce::String application, version;
    KavrelOemID edition = OEM_KAVREL;

    if (XXMLUtility::XretrieverKavrelXMLType (root.get(), application, version, edition) != XML_TYPE_LUA_DRIVER)
        return {};

    for (auto* library : root->getChildIterator())
    {
        if (! library->getTagName().equalsIgnoreCase (XObjectDefinitionLibrary::C_libraryTag))
            continue;

        for (auto* driverDef : library->getChildIterator())
        {
            if (! driverDef->getTagName().equalsIgnoreCase (XLuaDriverStore::C_driverDefTag))
                continue;

            // The first definition with the number wins, even if its script is empty; later
            // duplicates are not looked at.
            for (auto* definition : driverDef->getChildIterator())
                if (definition->getTagName().equalsIgnoreCase (XObjectDefinitionLibrary::C_definitionTag)
                    && (juce::uint32) XUtility::XatoiText (definition->getStringAttribute (XObjectDefinition::C_idTag)) == number)
                    return XDefinitionXML::XreadText (*definition, XLuaDeviceDriverDefinition::C_luaScriptTag);
        }
    }

    return {};
}

bool XPelmorLuaDriverUpload::XmatchesDriverList (juce::uint32 number, const void* data, size_t size)
{
    // The script the application knows the driver by: from the official list
    // or the driver's installation. A cached file changed or replaced since
    // then is not what the user chose, and it would run on the device.
    auto* listed = dynamic_cast<XLuaDeviceDriverDefinition*> (XDefinitionLibraryManager::C_Singleton.luaDeviceDriverLibrary.XgetDefinition (number));

    if (listed == nullptr || listed->XisRemoved() || listed->XgetScript().isEmpty())
        return false;

    const auto script = XgetDriverFileScript (data, size, number);
    return script.isNotEmpty() && XLuaDriverTrust::XgetDigest (script) == XLuaDriverTrust::XgetDigest (listed->XgetScript());
}

void XPelmorLuaDriverUpload::XuploadDrivers (XPelmorService& service, XDeviceID* device, const juce::String& list, const char* folder, const char* caller)
{
    for (auto number : XparseDriverList (list, caller))
    {
        unsigned char* data = nullptr;
        juce::uint32 size = 0;

        if (! XUtility::XloadDataFromFile (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (number), &data, size))
            continue;

        // Takes ownership before the check below, so the buffer is freed on the early continue as
        // well as after the upload.
        const std::unique_ptr<unsigned char[]> owned (data);

        // The check reads the same buffer that is uploaded below; loading the file again in
        // between would let the sent bytes differ from the checked ones.
        if (! XmatchesDriverList (number, owned.get(), size))
        {
            XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": Lua device driver " + juce::String (number)
                                         + " does not match the driver list; not sent");
            continue;
        }

        const auto path = juce::String (folder) + XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileName (number);

        if (! service.XloadDeviceFile (device, path, owned.get(), size))
            XLogger::Xlog (XLOG_ERROR, juce::String (caller) + ": error updating Lua device driver definition!");
    }
}
