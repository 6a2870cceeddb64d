#include "XDSPKavrelParameterID.h"

#include <base/utilities/XUtility.h>
#include <base/settings/XXMLUtility.h>

#include <charconv>
#include <cstring>
#include <string>

const juce::String XDSPKavrelParameterID::C_elementName ("DSP_CONTROL");
const juce::String XDSPKavrelParameterID::C_dspStringStartTag ("/DSP/");
const juce::String XDSPKavrelParameterID::C_ctlStringStartTag ("/CTL/");
const juce::String XDSPKavrelParameterID::C_dspBinaryStringStartTag ("/D_B/");
const juce::String XDSPKavrelParameterID::C_stringSepTag ("/");
const juce::String XDSPKavrelParameterID::C_emptyProtocolString;
const juce::String XDSPKavrelParameterID::C_dspTypeAttribute ("DSP_TYPE");
const juce::String XDSPKavrelParameterID::C_pelmorProcessTypeAttribute ("PEL_PROC_T");
const juce::String XDSPKavrelParameterID::C_dspPrototypTypeTag (" DSP_TYPE=\"");
const juce::String XDSPKavrelParameterID::C_pelmorProcessTypeTag (" PEL_PROC_T=\"");

namespace
{
    // The device protocol carries module names in an 8-byte field.
    constexpr int moduleNameFieldSize = 8;

    XDSPKavrelParameterID* asKavrel (XDSPParameterID* other)
    {
        return dynamic_cast<XDSPKavrelParameterID*> (other);
    }

    bool namesMatch (const juce::String& a, const juce::String& b)
    {
        return a.isNotEmpty() && a == b;
    }
}

//==============================================================================
bool XDSPKavrelParameterID::XloadDSPParamXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    XDSPParameterID::XloadDSPParamXMLAttribute (element);
    dspType = XreadIntAttribute (element, C_dspTypeAttribute);
    processType = (XPelmorProcessType) XreadIntAttribute (element, C_pelmorProcessTypeAttribute);
    moduleDescription.XloadDSPModuleDescriptionXMLAttribute (element);
    parameterDescription.XloadDSPParamDescriptionXMLAttribute (element);
    XupdateKavrelControlString();
    return true;
}

bool XDSPKavrelParameterID::XupdateDSPParamXML (juce::OutputStream* stream)
{
    return XwriteText (stream, "\n<" + C_elementName)
        && XDSPParameterID::XupdateDSPParamXML (stream)
        && XwriteText (stream, "\n</" + C_elementName + ">");
}

bool XDSPKavrelParameterID::XupdateDSPParamXMLAttribute (juce::OutputStream* stream)
{
    if (processType != 0 && ! XwriteAttribute (stream, C_pelmorProcessTypeTag, juce::String ((int) processType)))
        return false;

    return XwriteAttribute (stream, C_dspPrototypTypeTag, juce::String (dspType))
        && moduleDescription.XupdateDSPModuleDescriptionXMLAttribute (stream)
        && parameterDescription.XupdateDSPParamDescriptionXMLAttribute (stream);
}

bool XDSPKavrelParameterID::XisPeriodicBroadcastFromNetwork()  { return parameterDescription.dspModType == 1; }
bool XDSPKavrelParameterID::XneedPeriodicQueryFromNetwork()    { return parameterDescription.dspModType != 1; }

//==============================================================================
bool XDSPKavrelParameterID::XisTheSame (XDSPParameterID* other)
{
    auto* o = asKavrel (other);

    return o != nullptr
        && dspType == o->dspType
        && processType == o->processType
        && namesMatch (moduleDescription.moduleDefinitionName, o->moduleDescription.moduleDefinitionName)
        && moduleDescription.devicePhysicalID == o->moduleDescription.devicePhysicalID
        && moduleDescription.deviceProjectPermID == o->moduleDescription.deviceProjectPermID
        && moduleDescription.modulePermID == o->moduleDescription.modulePermID
        && parameterDescription == o->parameterDescription;
}

bool XDSPKavrelParameterID::XisSimilarModuleType (XDSPParameterID* other)
{
    auto* o = asKavrel (other);
    return o != nullptr && namesMatch (moduleDescription.moduleDefinitionName, o->moduleDescription.moduleDefinitionName);
}

bool XDSPKavrelParameterID::XisTheSameDevice (XDSPParameterID* other)
{
    auto* o = asKavrel (other);
    return o != nullptr
        && moduleDescription.devicePhysicalID == o->moduleDescription.devicePhysicalID
        && moduleDescription.deviceProjectPermID == o->moduleDescription.deviceProjectPermID;
}

bool XDSPKavrelParameterID::XisTheSameModulePermID (XDSPParameterID* other)
{
    auto* o = asKavrel (other);
    return o != nullptr && moduleDescription.modulePermID == o->moduleDescription.modulePermID;
}

bool XDSPKavrelParameterID::XisSimilarModuleParamType (XDSPParameterID* other)
{
    auto* o = asKavrel (other);
    return o != nullptr
        && parameterDescription.dspModType == o->parameterDescription.dspModType
        && parameterDescription.dspParamID == o->parameterDescription.dspParamID
        && namesMatch (moduleDescription.moduleDefinitionName, o->moduleDescription.moduleDefinitionName);
}

bool XDSPKavrelParameterID::XisTheSameChannel (XDSPParameterID* other)
{
    auto* o = asKavrel (other);
    return o != nullptr && parameterDescription.dspChannelID == o->parameterDescription.dspChannelID;
}

bool XDSPKavrelParameterID::XisTheSameAux (XDSPParameterID* other)
{
    auto* o = asKavrel (other);
    return o != nullptr && parameterDescription.dspAuxID == o->parameterDescription.dspAuxID;
}

bool XDSPKavrelParameterID::XisTheSameParamID (XDSPParameterID* other)
{
    auto* o = asKavrel (other);
    return o != nullptr && parameterDescription.dspParamID == o->parameterDescription.dspParamID;
}

void XDSPKavrelParameterID::XcopyFromIDObject (XDSPParameterID* other)
{
    if (other == nullptr || other == this)
        return;

    XDSPParameterID::XcopyFromIDObject (other);

    if (auto* o = asKavrel (other))
    {
        dspType = o->dspType;
        processType = o->processType;
        controlString = o->controlString;
        controlStringStale = o->controlStringStale;
        snapshotModuleDefinitionName = o->snapshotModuleDefinitionName;
        snapshotModulePermID = o->snapshotModulePermID;
        snapshotParameterDescription = o->snapshotParameterDescription;
        moduleDescription = o->moduleDescription;
        parameterDescription = o->parameterDescription;
    }
}

//==============================================================================
unsigned long long XDSPKavrelParameterID::XgetDevicePhysicalID()       { return moduleDescription.devicePhysicalID; }
unsigned short XDSPKavrelParameterID::XgetDeviceProjectPermID()        { return moduleDescription.deviceProjectPermID; }
unsigned short XDSPKavrelParameterID::XgetModulePermID()               { return moduleDescription.modulePermID; }
const juce::String& XDSPKavrelParameterID::XgetModuleDefinitionName()  { return moduleDescription.moduleDefinitionName; }
unsigned char XDSPKavrelParameterID::XgetDSPModType()                  { return parameterDescription.dspModType; }
unsigned char XDSPKavrelParameterID::XgetDSPChannelID()                { return parameterDescription.dspChannelID; }
unsigned char XDSPKavrelParameterID::XgetDSPAuxID()                    { return parameterDescription.dspAuxID; }
unsigned char XDSPKavrelParameterID::XgetDSPParamID()                  { return parameterDescription.dspParamID; }

void XDSPKavrelParameterID::XsetDevicePhysicalID (unsigned long long id)    { moduleDescription.devicePhysicalID = id; }
void XDSPKavrelParameterID::XsetDeviceProjectPermID (unsigned short id)     { moduleDescription.deviceProjectPermID = id; }
void XDSPKavrelParameterID::XsetModulePermID (unsigned short id)            { moduleDescription.modulePermID = id; }
void XDSPKavrelParameterID::XsetModuleDefinitionName (const juce::String& name) { moduleDescription.moduleDefinitionName = name; }

// The name arrives in a fixed 8-byte field that is only terminated when the
// name is shorter, so nothing beyond the field is ever looked at.
void XDSPKavrelParameterID::XsetModuleDefinitionName (const char* name)
{
    juce::String text;

    if (name != nullptr)
    {
        const auto* bytes = reinterpret_cast<const unsigned char*> (name);
        int length = 0;

        while (length < moduleNameFieldSize && bytes[length] != 0)
            ++length;

        if (length == moduleNameFieldSize)   // no terminator within the field: 0xFF pads it
            for (int i = 0; i < moduleNameFieldSize; ++i)
                if (bytes[i] == 0xFF) { length = i; break; }

        for (int i = 0; i < length; ++i)
            text += (juce::juce_wchar) bytes[i];
    }

    moduleDescription.moduleDefinitionName = text;
}

void XDSPKavrelParameterID::XsetDSPModType (unsigned char type)     { parameterDescription.dspModType = type; }
void XDSPKavrelParameterID::XsetDSPChannelID (unsigned char channel){ parameterDescription.dspChannelID = channel; }
void XDSPKavrelParameterID::XsetDSPAuxID (unsigned char aux)        { parameterDescription.dspAuxID = aux; }
void XDSPKavrelParameterID::XsetDSPParamID (unsigned char param)    { parameterDescription.dspParamID = param; }

//==============================================================================
int XDSPKavrelParameterID::XgenerateParamKey()
{
    if (cachedParamKey == -1)
        cachedParamKey = parameterDescription.XgetParamKey();

    return cachedParamKey;
}

int XDSPKavrelParameterID::XregenerateParamKey()
{
    cachedParamKey = parameterDescription.XgetParamKey();
    return cachedParamKey;
}

long long XDSPKavrelParameterID::XgenerateProxyKey()
{
    return cachedProxyKey != -1 ? cachedProxyKey : computeProxyKey (false);
}

long long XDSPKavrelParameterID::XregenerateProxyKey()
{
    return computeProxyKey (true);
}

long long XDSPKavrelParameterID::computeProxyKey (bool regenerateParamKey)
{
    juce::uint64 key;

    if (dspType == 0)
    {
        const auto text = moduleDescription.moduleDefinitionName + juce::String (moduleDescription.modulePermID);
        const auto hash = (juce::uint64) text.hashCode64();
        const int paramKey = regenerateParamKey ? XregenerateParamKey() : XgenerateParamKey();

        // The signed param key is added, so a negative one borrows from the upper half.
        key = (hash << 32) + (juce::uint64) (juce::int64) paramKey;
    }
    else
    {
        XupdateKavrelControlString();
        key = (juce::uint64) controlString.hashCode64();
    }

    cachedProxyKey = (long long) key;
    return cachedProxyKey;
}

//==============================================================================
void XDSPKavrelParameterID::XupdateKavrelControlString()
{
    if (dspType != 1)
        return;

    if (! controlStringStale
        && snapshotModulePermID == moduleDescription.modulePermID
        && snapshotModuleDefinitionName == moduleDescription.moduleDefinitionName
        && snapshotParameterDescription == parameterDescription)
        return;

    controlStringStale = false;
    snapshotModulePermID = moduleDescription.modulePermID;
    snapshotModuleDefinitionName = moduleDescription.moduleDefinitionName;
    snapshotParameterDescription = parameterDescription;

    controlString = XgenerateProtocolTargetString (processType, moduleDescription.moduleDefinitionName,
                                                   moduleDescription.modulePermID,
                                                   parameterDescription.dspModType, parameterDescription.dspChannelID,
                                                   parameterDescription.dspAuxID, parameterDescription.dspParamID);
}

bool XDSPKavrelParameterID::XdecodeParameterFromControlString (const juce::String& text)
{
    if (dspType != 1)
        return false;

    if (text.startsWith (C_dspStringStartTag))            processType = XPELMOR_PROCESS_DSP;
    else if (text.startsWith (C_dspBinaryStringStartTag)) processType = XPELMOR_PROCESS_DSP_BINARY;
    else if (text.startsWith (C_ctlStringStartTag))       processType = XPELMOR_PROCESS_CTL;
    else return false;

    const int length = text.length();
    const int startTagLength = C_dspStringStartTag.length();

    if (length <= startTagLength)
        return false;

    int separator = text.indexOfChar (startTagLength, '/');

    if (separator < 0)
        return false;

    moduleDescription.moduleDefinitionName = text.substring (startTagLength, separator);

    // Each field ends at the next separator; the last one runs to the end.
    auto nextField = [&] (int& value) -> bool
    {
        const int start = separator + 1;

        if (start >= length)
            return false;

        separator = text.indexOfChar (start, '/');

        if (separator < 0)
            return false;

        value = XUtility::XatoiText (text.substring (start, separator));
        return true;
    };

    int value = 0;

    if (! nextField (value)) return false;
    moduleDescription.modulePermID = (unsigned short) value;

    if (! nextField (value)) return false;
    parameterDescription.dspModType = (unsigned char) value;

    if (! nextField (value)) return false;
    parameterDescription.dspChannelID = (unsigned char) value;

    if (! nextField (value)) return false;
    parameterDescription.dspAuxID = (unsigned char) value;

    const int start = separator + 1;

    if (start >= length)
        return false;

    parameterDescription.dspParamID = (unsigned char) XUtility::XatoiText (text.substring (start));

    controlStringStale = true;
    XupdateKavrelControlString();
    return true;
}

juce::String XDSPKavrelParameterID::XgenerateProtocolTargetString (XPelmorProcessType processType,
                                                                   const juce::String& moduleDefinitionName,
                                                                   unsigned short modulePermID,
                                                                   unsigned char modType, unsigned char channel,
                                                                   unsigned char aux, unsigned char param)
{
    std::string text;
    XwriteProtocolTarget (text, processType, moduleDefinitionName, modulePermID, modType, channel, aux, param);
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

void XDSPKavrelParameterID::XwriteProtocolTarget (std::string& text, XPelmorProcessType processType,
                                                  const juce::String& moduleDefinitionName,
                                                  unsigned short modulePermID, unsigned char modType,
                                                  unsigned char channel, unsigned char aux, unsigned char param)
{
    const auto& start = processType == XPELMOR_PROCESS_CTL        ? C_ctlStringStartTag
                      : processType == XPELMOR_PROCESS_DSP_BINARY ? C_dspBinaryStringStartTag
                                                                  : C_dspStringStartTag;

    // Built in one buffer from three pieces: a compile makes one of these for
    // every parameter place of every module, for the netlist and again for
    // the presets, and each further append cost about as much as the digits.
    const char* const startText = start.toRawUTF8();
    const char* const name = moduleDefinitionName.toRawUTF8();
    const auto startBytes = std::strlen (startText);
    const auto nameBytes = std::strlen (name);

    char numbers[32];   // "/65535/255/255/255/255" at most
    auto* end = numbers;

    for (const unsigned int number : { (unsigned int) modulePermID, (unsigned int) modType, (unsigned int) channel,
                                       (unsigned int) aux, (unsigned int) param })
    {
        *end++ = '/';
        end = std::to_chars (end, numbers + sizeof (numbers), number).ptr;
    }

    text.reserve (startBytes + nameBytes + (size_t) (end - numbers));
    text.assign (startText, startBytes);
    text.append (name, nameBytes);
    text.append (numbers, (size_t) (end - numbers));
}
