#include "XDefinitionLibraryManager.h"

#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>

void XDefinitionLibraryManager::XreloadDeviceAndDriverFromConfigFile()
{
    XinstallOfficialLuaDriverList (XparseOfficialLuaDriverList());
}

XLuaOfficialDriverList XDefinitionLibraryManager::XparseOfficialLuaDriverList()
{
    return XLuaDriverStore::XparseOfficialDriverList (XLuaDriverStore::XgetOfficialDriverListFile());
}

void XDefinitionLibraryManager::XinstallOfficialLuaDriverList (const XLuaOfficialDriverList& list)
{
    XLuaDriverStore::XinstallOfficialDriverList (list, C_Singleton.luaDeviceDriverLibrary, C_Singleton.pelmorDeviceLibrary);
}

void XDefinitionLibraryManager::XinstallCachedLuaDrivers (juce::String& errorText)
{
    XLuaDriverStore::XinstallCachedDrivers (errorText, C_Singleton.luaDeviceDriverLibrary, C_Singleton.pelmorDeviceLibrary);
}

bool XDefinitionLibraryManager::XreInstallSpecificLuaDriverDefinition (juce::uint32 id, juce::String& errorText)
{
    return XLuaDriverStore::XreInstallSpecificLuaDriverDefinition (id, errorText, C_Singleton.luaDeviceDriverLibrary,
                                                                   C_Singleton.pelmorDeviceLibrary);
}

XLuaDeviceDriverDefinition* XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition (juce::uint32 id)
{
    return XLuaDriverStore::XgetLuaDeviceDriverDefinition (id, C_Singleton.luaDeviceDriverLibrary);
}

juce::uint32 XDefinitionLibraryManager::XsearchLuaDefinitionIDWithSignature (const juce::String& signature)
{
    return XLuaDriverStore::XsearchLuaDefinitionIDWithSignature (signature, C_Singleton.luaDeviceDriverLibrary);
}

void XDefinitionLibraryManager::XgetListOfAllNonCachedOfficialLuaDriverID (juce::Array<juce::uint32>& ids)
{
    XLuaDriverStore::XgetListOfAllNonCachedOfficialLuaDriverID (ids, C_Singleton.luaDeviceDriverLibrary);
}

void XDefinitionLibraryManager::XremoveLuaDeviceAndDriverID (juce::uint32 id)
{
    XLuaDriverStore::XremoveLuaDeviceAndDriverID (id, C_Singleton.luaDeviceDriverLibrary, C_Singleton.pelmorDeviceLibrary);
}

juce::String XDefinitionLibraryManager::XgenerateLuaDriverName (const juce::String& text)
{
    return XLuaDriverStore::XgenerateLuaDriverName (text);
}

juce::String XDefinitionLibraryManager::XgenerateLuaDriverDescription (const juce::String& text)
{
    return XLuaDriverStore::XgenerateLuaDriverDescription (text);
}

//==============================================================================
void XDefinitionLibraryManager::XexportGenericProtocolXMLHeader (juce::OutputStream* stream)
{
    const auto start = XXMLUtility::C_snewline + XXMLUtility::C_slt + XObjectDefinitionLibrary::C_libraryTag
                     + XXMLUtility::C_sgt + XXMLUtility::C_snewline;

    if (stream == nullptr
        || ! XXMLUtility::XwriteXMLHeader (stream, XML_TYPE_PROJECT)
        || ! XXMLUtility::XappendText (stream, start))
        XLogger::Xlog (XLOG_ERROR, "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLHeader: Error writing header");
}

void XDefinitionLibraryManager::XexportGenericProtocolXMLFooter (juce::OutputStream* stream)
{
    const auto end = XXMLUtility::C_snewline + XXMLUtility::C_scloselt + XObjectDefinitionLibrary::C_libraryTag
                   + XXMLUtility::C_sgt + XXMLUtility::C_snewline;

    if (stream == nullptr || ! XXMLUtility::XappendText (stream, end))
    {
        XLogger::Xlog (XLOG_ERROR, "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLFooter: Error writing end tag");
        return;
    }

    if (! XXMLUtility::XwriteXMLFooter (stream))
        XLogger::Xlog (XLOG_ERROR, "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLFooter: Error writing footer");
}
