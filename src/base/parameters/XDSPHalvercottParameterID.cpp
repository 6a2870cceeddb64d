#include "XDSPHalvercottParameterID.h"

const juce::String XDSPHalvercottParameterID::C_elementName ("HALVERCOTT_CONTROL");
const juce::String XDSPHalvercottParameterID::C_instanceAttribute ("INST");
const juce::String XDSPHalvercottParameterID::C_moduleNameAttribute ("MOD");
const juce::String XDSPHalvercottParameterID::C_handleNameAttribute ("HANDLE");
const juce::String XDSPHalvercottParameterID::C_offsetAttribute ("OFFSET");
const juce::String XDSPHalvercottParameterID::C_instanceTag (" INST=\"");
const juce::String XDSPHalvercottParameterID::C_moduleNameTag (" MOD=\"");
const juce::String XDSPHalvercottParameterID::C_handleNameTag (" HANDLE=\"");
const juce::String XDSPHalvercottParameterID::C_offsetTag (" OFFSET=\"");
const juce::String XDSPHalvercottParameterID::C_pathStartTag ("/dspcName/");
const juce::String XDSPHalvercottParameterID::C_pathEndTag ("/1");

namespace
{
    XDSPHalvercottParameterID* asHalvercott (XDSPParameterID* other)
    {
        return dynamic_cast<XDSPHalvercottParameterID*> (other);
    }

    // A dot segment would climb out of the module's folder on the device.
    bool isDotSegment (const juce::String& name)
    {
        return name == "." || name == "..";
    }
}

//==============================================================================
bool XDSPHalvercottParameterID::XloadDSPParamXMLAttribute (juce::XmlElement* element)
{
    if (element == nullptr)
        return false;

    XDSPParameterID::XloadDSPParamXMLAttribute (element);
    instance = XreadIntAttribute (element, C_instanceAttribute);
    awModuleName = element->getStringAttribute (C_moduleNameAttribute);
    handleName = element->getStringAttribute (C_handleNameAttribute);
    offset = XreadIntAttribute (element, C_offsetAttribute);
    moduleDescription.XloadDSPModuleDescriptionXMLAttribute (element);
    return true;
}

bool XDSPHalvercottParameterID::XupdateDSPParamXML (juce::OutputStream* stream)
{
    return XwriteText (stream, "\n<" + C_elementName)
        && XDSPParameterID::XupdateDSPParamXML (stream)
        && XwriteText (stream, "\n</" + C_elementName + ">");
}

bool XDSPHalvercottParameterID::XupdateDSPParamXMLAttribute (juce::OutputStream* stream)
{
    if (instance != 0 && ! XwriteAttribute (stream, C_instanceTag, juce::String (instance)))
        return false;

    if (awModuleName.isNotEmpty() && ! XwriteAttribute (stream, C_moduleNameTag, awModuleName))
        return false;

    if (handleName.isNotEmpty() && ! XwriteAttribute (stream, C_handleNameTag, handleName))
        return false;

    if (offset != 0 && ! XwriteAttribute (stream, C_offsetTag, juce::String (offset)))
        return false;

    return moduleDescription.XupdateDSPModuleDescriptionXMLAttribute (stream);
}

//==============================================================================
bool XDSPHalvercottParameterID::XisTheSame (XDSPParameterID* other)
{
    auto* o = asHalvercott (other);

    return o != nullptr
        && awModuleName == o->awModuleName
        && handleName == o->handleName
        && offset == o->offset
        && moduleDescription.moduleDefinitionName.isNotEmpty()
        && moduleDescription == o->moduleDescription;
}

bool XDSPHalvercottParameterID::XisTheSameDevice (XDSPParameterID* other)
{
    auto* o = asHalvercott (other);
    return o != nullptr
        && moduleDescription.devicePhysicalID == o->moduleDescription.devicePhysicalID
        && moduleDescription.deviceProjectPermID == o->moduleDescription.deviceProjectPermID;
}

void XDSPHalvercottParameterID::XcopyFromIDObject (XDSPParameterID* other)
{
    if (other == nullptr || other == this)
        return;

    XDSPParameterID::XcopyFromIDObject (other);

    if (auto* o = asHalvercott (other))
    {
        awModuleName = o->awModuleName;
        handleName = o->handleName;
        offset = o->offset;
        targetPath = o->targetPath;
        moduleDescription = o->moduleDescription;
    }
}

//==============================================================================
unsigned long long XDSPHalvercottParameterID::XgetDevicePhysicalID()      { return moduleDescription.devicePhysicalID; }
unsigned short XDSPHalvercottParameterID::XgetDeviceProjectPermID()       { return moduleDescription.deviceProjectPermID; }
const juce::String& XDSPHalvercottParameterID::XgetModuleDefinitionName() { return moduleDescription.moduleDefinitionName; }
void XDSPHalvercottParameterID::XsetDevicePhysicalID (unsigned long long id) { moduleDescription.devicePhysicalID = id; }
void XDSPHalvercottParameterID::XsetDeviceProjectPermID (unsigned short id)  { moduleDescription.deviceProjectPermID = id; }

//==============================================================================
long long XDSPHalvercottParameterID::XgenerateProxyKey()
{
    return cachedProxyKey != -1 ? cachedProxyKey : computeProxyKey();
}

long long XDSPHalvercottParameterID::XregenerateProxyKey()
{
    return computeProxyKey();
}

long long XDSPHalvercottParameterID::computeProxyKey()
{
    targetPath = XgenerateProtocolTargetString (instance, awModuleName, handleName, offset);

    // A refused path names no control, so it must not share a key with others.
    cachedProxyKey = targetPath.isEmpty() ? -1 : (long long) targetPath.hashCode64();
    return cachedProxyKey;
}

int XDSPHalvercottParameterID::XgenerateParamKey()    { return targetPath.hashCode(); }
int XDSPHalvercottParameterID::XregenerateParamKey()  { return targetPath.hashCode(); }

//==============================================================================
void XDSPHalvercottParameterID::XsetAWModuleName (const juce::String& name)
{
    if (name == awModuleName)
        return;

    awModuleName = name;
    targetPath = XgenerateProtocolTargetString (instance, awModuleName, handleName, offset);
}

juce::String XDSPHalvercottParameterID::XgenerateProtocolTargetString (int instance, const juce::String& awModuleName,
                                                                       const juce::String& handleName, int offset)
{
    if (isDotSegment (awModuleName) || isDotSegment (handleName))
        return {};

    return C_pathStartTag + juce::String (instance)
         + "/" + XencodePathSegment (awModuleName)
         + "/" + XencodePathSegment (handleName)
         + "/" + juce::String (offset)
         + C_pathEndTag;
}

juce::String XDSPHalvercottParameterID::XencodePathSegment (const juce::String& text)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    juce::String encoded;

    for (auto* p = text.toRawUTF8(); *p != 0; ++p)
    {
        const auto byte = (unsigned char) *p;

        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
                             || (byte >= '0' && byte <= '9')
                             || byte == '-' || byte == '.' || byte == '_' || byte == '~';

        if (unreserved)
            encoded += (char) byte;
        else
            encoded << '%' << hexDigits[byte >> 4] << hexDigits[byte & 0x0F];
    }

    return encoded;
}
