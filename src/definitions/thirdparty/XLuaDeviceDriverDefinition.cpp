#include "XLuaDeviceDriverDefinition.h"
#include <definitions/library/XDefinitionXML.h>
#include <definitions/native/XUserFullName.h>

#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDeviceGenericParameterID.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLUtility.h>

XUniqueName XLuaDeviceDriverDefinition::C_nameChecker;
XUniqueName XLuaDeviceDriverDefinition::C_descriptionChecker;
juce::uint32 XLuaDeviceDriverDefinition::C_maxCustomDriverID = XLuaDeviceDriverDefinition::C_firstCustomDriverID;
const juce::String XLuaDeviceDriverDefinition::C_defaultKeyAttribute ("Default");
const juce::String XLuaDeviceDriverDefinition::C_luaVersionAttribute ("XML_LUA_VERSION");

const juce::String XLuaDeviceDriverDefinition::C_signTag ("SIGN");
const juce::String XLuaDeviceDriverDefinition::C_versionTag ("VERSION");
const juce::String XLuaDeviceDriverDefinition::C_luaScriptTag ("LUA_SCRIPT");
const juce::String XLuaDeviceDriverDefinition::C_customTag ("CUSTOM");
const juce::String XLuaDeviceDriverDefinition::C_downloadURLTag ("DL_URL");
const juce::String XLuaDeviceDriverDefinition::C_authorTag ("AUTHOR");
const juce::String XLuaDeviceDriverDefinition::C_creationDateTag ("C_DATE");
const juce::String XLuaDeviceDriverDefinition::C_modificationDateTag ("M_DATE");
const juce::String XLuaDeviceDriverDefinition::C_deviceParamTag ("DEVICE_PARAM_ID");
const juce::String XLuaDeviceDriverDefinition::C_paramIDTag ("ID");
const juce::String XLuaDeviceDriverDefinition::C_paramDataTypeTag ("PARAM_ID_D_TYPE");
const juce::String XLuaDeviceDriverDefinition::C_paramNameTag ("NAME");
const juce::String XLuaDeviceDriverDefinition::C_paramDefaultTag ("DEFAULT");
const juce::String XLuaDeviceDriverDefinition::C_ioCountTags[4] { "NUM_IN", "NUM_OUT", "NUM_NET_IN", "NUM_NET_OUT" };
const juce::String XLuaDeviceDriverDefinition::C_newDriverName ("NewDriver");
const juce::String XLuaDeviceDriverDefinition::C_newDriverDescription ("Custom Lua Driver");

const juce::String XLuaDeviceDriverDefinition::C_templateScript (
    "--------------------------------------------------------------------------------\n"
    "-- Called once when the driver starts.\n"
    "--------------------------------------------------------------------------------\n"
    "function LuaDriverInitialization(id, ip, deviceParamTable)\n"
    "    G_driverID = id\n"
    "    G_deviceIP = ip\n"
    "    -- Read the device parameters by name, for example:\n"
    "    -- G_userName = deviceParamTable[\"UserName\"]\n"
    "    -- G_password = deviceParamTable[\"Password\"]\n"
    "    XConsoleLog(G_driverID, \"Starting Lua Script initialization for processor ID : \" .. tostring(id) .. \" Device IP : \" .. ip .. \"\\n\")\n"
    "    return\n"
    "end\n"
    "\n"
    "--------------------------------------------------------------------------------\n"
    "-- Called when a client connects to a TCP server of the driver.\n"
    "--------------------------------------------------------------------------------\n"
    "function LuaTCPServerConnectionCreatedCallback(serverId, connectionId)\n"
    "    G_connectionID = connectionId\n"
    "    XConsoleLog(G_driverID, \"LuaTCPServerConnectionCreatedCallback serverId : \" .. tostring(serverId) .. \" connectionId : \" .. tostring(connectionId) .. \"\\n\")\n"
    "    return\n"
    "end\n"
    "\n"
    "--------------------------------------------------------------------------------\n"
    "-- Called when a client connection of a TCP server closes.\n"
    "--------------------------------------------------------------------------------\n"
    "function LuaTCPServerConnectionClosedCallback(serverId, connectionId)\n"
    "    G_connectionID = 0\n"
    "    XConsoleLog(G_driverID, \"LuaTCPServerConnectionClosedCallback serverId : \" .. tostring(serverId) .. \" connectionId : \" .. tostring(connectionId) .. \"\\n\")\n"
    "    return\n"
    "end\n"
    "\n"
    "--------------------------------------------------------------------------------\n"
    "-- Called when a TCP server of the driver receives data.\n"
    "--------------------------------------------------------------------------------\n"
    "function LuaTCPServerMessageReceivedCallback(serverId, connectionId, receivedData)\n"
    "    XConsoleLog(G_driverID, \"LuaTCPServerMessageReceivedCallback serverId : \" .. tostring(serverId) .. \" connectionId : \" .. tostring(connectionId) .. \" data : \" .. receivedData .. \"\\n\")\n"
    "    return\n"
    "end\n"
    "\n"
    "--------------------------------------------------------------------------------\n"
    "-- Called when a TCP client of the driver receives data.\n"
    "--------------------------------------------------------------------------------\n"
    "function LuaTCPClientMessageReceivedCallback(clientId, receivedData)\n"
    "    XConsoleLog(G_driverID, \"LuaTCPClientMessageReceivedCallback clientId : \" .. tostring(clientId) .. \" data : \" .. receivedData .. \"\\n\")\n"
    "    return\n"
    "end\n"
    "\n"
    "--------------------------------------------------------------------------------\n"
    "-- Called when a UDP server of the driver receives data.\n"
    "--------------------------------------------------------------------------------\n"
    "function LuaUDPServerMessageReceivedCallback(serverId, receivedData)\n"
    "    XConsoleLog(G_driverID, \"LuaUDPServerMessageReceivedCallback serverId : \" .. tostring(serverId) .. \" data : \" .. receivedData .. \"\\n\")\n"
    "    return\n"
    "end\n"
    "\n"
    "--------------------------------------------------------------------------------\n"
    "-- Called when a user-interface object bound to the driver changes.\n"
    "--------------------------------------------------------------------------------\n"
    "function LuaUIUpdatedCallback(objectName, strData)\n"
    "    XConsoleLog(G_driverID, \"LuaUIUpdatedCallback objectName : \" .. objectName .. \" data : \" .. strData .. \"\\n\")\n"
    "    return\n"
    "end\n"
    "\n"
    "--------------------------------------------------------------------------------\n"
    "-- Called on every tick of the driver's timer.\n"
    "--------------------------------------------------------------------------------\n"
    "function LuaTimerCallback()\n"
    "    XConsoleLog(G_driverID, \"LuaTimerCallback\\n\")\n"
    "    return\n"
    "end\n");

//==============================================================================
XLuaDeviceDriverDefinition::XLuaDeviceDriverDefinition()
{
    XinitDefinitionForLuaDriver();
}

void XLuaDeviceDriverDefinition::XinitDefinitionForLuaDriver()
{
    XCardBasedDeviceDefinition::XinitDefinitionForLuaDriver();

    auto newName = C_newDriverName;
    while (C_nameChecker.XisNameUsed (newName))
        newName = C_nameChecker.XgenerateName (newName);
    name = newName;

    auto newDescription = C_newDriverDescription;
    while (C_descriptionChecker.XisNameUsed (newDescription))
        newDescription = C_descriptionChecker.XgenerateName (newDescription);
    description = newDescription;

    script = C_templateScript;
    version = "1.0.0";
    author = XgetUserFullName();
    creationDate = XUtility::XgetCurrentTimeStampUpToSecond();
    modificationDate = creationDate;
    custom = true;
    deviceParameters.clear();
}

juce::uint32 XLuaDeviceDriverDefinition::XloadXML (juce::XmlElement* element)
{
    const auto id = XCardBasedDeviceDefinition::XloadXML (element);

    if (id == 0)
        return 0;

    signature        = XDefinitionXML::XreadText (*element, C_signTag);
    version          = XDefinitionXML::XreadText (*element, C_versionTag);
    script           = XDefinitionXML::XreadText (*element, C_luaScriptTag);
    custom           = XDefinitionXML::XreadFlag (*element, C_customTag);
    author           = XDefinitionXML::XreadText (*element, C_authorTag);
    creationDate     = XDefinitionXML::XreadText (*element, C_creationDateTag);
    modificationDate = XDefinitionXML::XreadText (*element, C_modificationDateTag);

    const auto url = XDefinitionXML::XreadText (*element, C_downloadURLTag);
    if (url.isNotEmpty())
        downloadURL = url;

    for (int i = 0; i < 4; ++i)
        ioCounts[i] = (juce::uint16) (juce::uint32) XDefinitionXML::XreadInt (*element, C_ioCountTags[i]);

    deviceParameters.clear();

    XDefinitionXML::XforEachChild (*element, C_deviceParamTag, [this] (const juce::XmlElement& child)
    {
        XDeviceParameter parameter;
        parameter.id           = XDefinitionXML::XreadInt (child, C_paramIDTag, -1);
        parameter.dataType     = XDefinitionXML::XreadInt (child, C_paramDataTypeTag, 0);
        parameter.name         = XDefinitionXML::XreadText (child, C_paramNameTag);
        parameter.defaultValue = XDefinitionXML::XreadText (child, C_paramDefaultTag);

        if (parameter.id >= 0)
            deviceParameters.add (parameter);
    });

    XupdateDriverDefinitionStatus();
    return id;
}

bool XLuaDeviceDriverDefinition::XupdateXML (juce::OutputStream* stream)
{
    if (! XXMLUtility::XappendText (stream, XXMLUtility::C_snewline + XXMLUtility::C_slt + "DEFINITION"))
        return false;

    if (! XCardBasedDeviceDefinition::XupdateXML (stream))
        return false;

    // The signature is escaped like every other attribute: an unescaped quote
    // would cut the element short.
    if (! XDefinitionXML::XwriteAttribute (stream, C_signTag, signature))
        return false;

    for (int i = 0; i < 4; ++i)
        if (ioCounts[i] != 0 && ! XDefinitionXML::XwriteAttribute (stream, C_ioCountTags[i], (juce::uint32) ioCounts[i]))
            return false;

    const std::pair<const juce::String*, const juce::String*> texts[] = {
        { &C_versionTag, &version }, { &C_authorTag, &author },
        { &C_creationDateTag, &creationDate }, { &C_modificationDateTag, &modificationDate } };

    for (auto& [tag, value] : texts)
        if (value->isNotEmpty() && ! XDefinitionXML::XwriteAttribute (stream, *tag, *value))
            return false;

    if (custom && ! XDefinitionXML::XwriteAttribute (stream, C_customTag, XXMLUtility::C_strue))
        return false;

    if (script.isNotEmpty()
        && ! XXMLUtility::XappendText (stream, XXMLUtility::C_sspace + XXMLUtility::C_snewline + C_luaScriptTag
                                                   + XXMLUtility::C_sequal + XXMLUtility::C_squot
                                                   + XXMLUtility::XconvertTextForXML (script) + XXMLUtility::C_squot))
        return false;

    if (! XXMLUtility::XappendText (stream, XXMLUtility::C_snewline + XXMLUtility::C_sgt))
        return false;

    for (auto& parameter : deviceParameters)
    {
        const auto text = XXMLUtility::C_snewline + XXMLUtility::C_slt + C_deviceParamTag
                        + XXMLUtility::XattributeText (C_paramIDTag, juce::String (parameter.id))
                        + XXMLUtility::XattributeText (C_paramDataTypeTag, juce::String (parameter.dataType))
                        + XXMLUtility::XattributeText (C_paramNameTag, parameter.name)
                        + XXMLUtility::XattributeText (C_paramDefaultTag, parameter.defaultValue)
                        + XXMLUtility::C_sgt + XXMLUtility::C_scloselt + C_deviceParamTag + XXMLUtility::C_sgt;

        if (! XXMLUtility::XappendText (stream, text))
            return false;
    }

    return XXMLUtility::XappendText (stream, XXMLUtility::C_snewline + XXMLUtility::C_scloselt + "DEFINITION" + XXMLUtility::C_sgt);
}

void XLuaDeviceDriverDefinition::XcloneObject (XObjectDefinition* target)
{
    XCardBasedDeviceDefinition::XcloneObject (target);

    auto* other = dynamic_cast<XLuaDeviceDriverDefinition*> (target);

    if (other == nullptr || other == this)
        return;

    other->signature = signature;
    other->version = version;
    other->script = script;
    other->custom = custom;
    other->downloadURL = downloadURL;
    other->author = author;
    other->creationDate = creationDate;
    other->modificationDate = modificationDate;

    for (int i = 0; i < 4; ++i)
        other->ioCounts[i] = ioCounts[i];

    other->deviceParameters = deviceParameters;
}

//==============================================================================
juce::String XLuaDeviceDriverDefinition::XgetLuaDriverCachedDirectory()
{
    const auto& dataFolder = XSystemSetting::XgetSettings().dataFolder;

    // Without a data folder there is no cache; "/LuaDriverCache/" would point
    // into the file system's root.
    if (dataFolder.isEmpty())
        return {};

    return dataFolder + "/" + XSystemSetting::C_luaDriverCacheFolder + "/";
}

juce::String XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileName (unsigned int id)
{
    return "Lua_" + juce::String (id) + ".xml";
}

void XLuaDeviceDriverDefinition::XupdateDriverDefinitionStatus()
{
    installed = false;
    downloading = false;
    cachedVersionDiffers = false;

    const auto path = XgetLuaDriverCachedFileFullName (definitionID);

    if (path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return;

    juce::String cachedVersion;
    installed = XisLuaDriverFile (juce::File (path), &cachedVersion);
    cachedVersionDiffers = installed && cachedVersion != version;
}

bool XLuaDeviceDriverDefinition::XisLuaDriverFile (const juce::File& file, juce::String* luaVersion)
{
    if (! file.existsAsFile())
        return false;

    // The whole document, not just its start up to the header: a file whose
    // header is sound but whose body is cut or broken cannot be loaded as a
    // driver, so it is neither installed nor counted as installed.
    const auto root = XXMLReader::XparseFile (file);
    juce::String application, xmlVersion;
    KavrelOemID edition = OEM_KAVREL;

    if (XXMLUtility::XretrieverKavrelXMLType (root.get(), application, xmlVersion, edition) != XML_TYPE_LUA_DRIVER)
        return false;

    if (luaVersion != nullptr)
        if (const auto* header = XXMLUtility::XfindHeader (root.get()))
            *luaVersion = header->getStringAttribute (C_luaVersionAttribute);

    return true;
}

//==============================================================================
juce::String XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (unsigned int id)
{
    const auto folder = XgetLuaDriverCachedDirectory();
    return folder.isEmpty() ? juce::String() : folder + XgetLuaDriverCachedFileName (id);
}

juce::uint32 XLuaDeviceDriverDefinition::XgetLuaDriverIDFromFileName (const juce::String& fileName)
{
    const auto end = fileName.lastIndexOf (".xml");

    if (end < 0)
        return 0;

    // Without "Lua_" the index below is -1 + 4: the text starts at the fourth character.
    const auto start = fileName.lastIndexOf ("Lua_") + 4;
    const auto digits = fileName.substring (start, end).initialSectionContainingOnly ("0123456789");

    if (digits.isEmpty() || digits.length() > 10)
        return 0;

    const auto value = digits.getLargeIntValue();
    return value <= (juce::int64) 0xffffffffu ? (juce::uint32) value : 0u;
}

void XLuaDeviceDriverDefinition::XinitializeDeviceParameterIDData (XDeviceGenericParameterID* id) const
{
    if (id == nullptr)
        return;

    id->XclearData();

    for (const auto& parameter : deviceParameters)
        id->deviceAttributes.XappendDefaultValue (parameter.dataType, parameter.defaultValue);
}

void XLuaDeviceDriverDefinition::XinitializeLuaDriverParameterIDData (XDSPGenericParameterID* id)
{
    if (id == nullptr)
        return;

    id->XclearData();
    id->XaddKeyAttr (C_defaultKeyAttribute);
}
