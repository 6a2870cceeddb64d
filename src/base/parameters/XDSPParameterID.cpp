#include "XDSPParameterID.h"

#include <base/utilities/XUtility.h>
#include <base/settings/XXMLUtility.h>

// Literals rather than pieces of XXMLUtility's statics: those live in another
// translation unit whose initialisation order relative to this one is unknown.
const juce::String XDSPParameterID::C_paramDescNameAttribute ("DESC_NAME");
const juce::String XDSPParameterID::C_paramDescNameTag (" DESC_NAME=\"");
const juce::String XDSPParameterID::C_endQuote ("\"");

//==============================================================================
bool XDSPParameterID::XloadDSPParamXML (juce::XmlElement* element)
{
    return XloadDSPParamXMLAttribute (element);
}

bool XDSPParameterID::XloadDSPParamXMLAttribute (juce::XmlElement* element)
{
    parameterDescriptionName = element != nullptr
                                 ? element->getStringAttribute (C_paramDescNameAttribute)
                                 : juce::String();
    return true;
}

bool XDSPParameterID::XupdateDSPParamXML (juce::OutputStream* stream)
{
    if (stream == nullptr || ! XupdateDSPParamXMLAttribute (stream))
        return false;

    if (parameterDescriptionName.isNotEmpty()
        && ! XwriteText (stream, C_paramDescNameTag
                                   + XXMLUtility::XconvertTextForXML (parameterDescriptionName)
                                   + C_endQuote))
        return false;

    return XwriteText (stream, ">");
}

bool XDSPParameterID::XupdateDSPParamXMLAttribute (juce::OutputStream*)
{
    return true;
}

//==============================================================================
bool XDSPParameterID::XisPeriodicBroadcastFromNetwork()  { return false; }
bool XDSPParameterID::XneedPeriodicQueryFromNetwork()    { return true; }

bool XDSPParameterID::XisTheSame (XDSPParameterID*)                 { return false; }
bool XDSPParameterID::XisSimilarModuleType (XDSPParameterID*)       { return false; }
bool XDSPParameterID::XisTheSameDevice (XDSPParameterID*)           { return false; }
bool XDSPParameterID::XisTheSameModulePermID (XDSPParameterID*)     { return false; }
bool XDSPParameterID::XisSimilarModuleParamType (XDSPParameterID*)  { return false; }
bool XDSPParameterID::XisTheSameChannel (XDSPParameterID*)          { return false; }
bool XDSPParameterID::XisTheSameAux (XDSPParameterID*)              { return false; }
bool XDSPParameterID::XisTheSameParamID (XDSPParameterID*)          { return false; }

void XDSPParameterID::XcopyFromIDObject (XDSPParameterID* other)
{
    if (other != nullptr && other != this)
        parameterDescriptionName = other->parameterDescriptionName;
}

//==============================================================================
unsigned long long XDSPParameterID::XgetDevicePhysicalID()       { return 0; }
unsigned short XDSPParameterID::XgetDeviceProjectPermID()        { return 0; }
unsigned short XDSPParameterID::XgetModulePermID()               { return 0; }
const juce::String& XDSPParameterID::XgetModuleDefinitionName()  { return XUtility::C_stringEmpty; }
unsigned char XDSPParameterID::XgetDSPModType()                  { return 0; }
unsigned char XDSPParameterID::XgetDSPChannelID()                { return 0; }
unsigned char XDSPParameterID::XgetDSPAuxID()                    { return 0; }
unsigned char XDSPParameterID::XgetDSPParamID()                  { return 0; }

void XDSPParameterID::XsetDevicePhysicalID (unsigned long long)      {}
void XDSPParameterID::XsetDeviceProjectPermID (unsigned short)       {}
void XDSPParameterID::XsetModulePermID (unsigned short)              {}
void XDSPParameterID::XsetModuleDefinitionName (const juce::String&) {}
void XDSPParameterID::XsetModuleDefinitionName (const char*)         {}
void XDSPParameterID::XsetDSPModType (unsigned char)                 {}
void XDSPParameterID::XsetDSPChannelID (unsigned char)               {}
void XDSPParameterID::XsetDSPAuxID (unsigned char)                   {}
void XDSPParameterID::XsetDSPParamID (unsigned char)                 {}

//==============================================================================
long long XDSPParameterID::XgenerateProxyKey()    { return cachedProxyKey; }
int XDSPParameterID::XgenerateParamKey()          { return 0; }
long long XDSPParameterID::XregenerateProxyKey()  { return cachedProxyKey; }
int XDSPParameterID::XregenerateParamKey()        { return 0; }

//==============================================================================
void XDSPParameterID::XsetParameterDescriptionName (juce::String name)
{
    parameterDescriptionName = std::move (name);
}

bool XDSPParameterID::XwriteAttribute (juce::OutputStream* stream, const juce::String& tag,
                                       const juce::String& value)
{
    return XwriteText (stream, tag + XXMLUtility::XconvertTextForXML (value) + C_endQuote);
}

int XDSPParameterID::XreadIntAttribute (const juce::XmlElement* element, const juce::String& name)
{
    return element != nullptr ? XUtility::XatoiText (element->getStringAttribute (name)) : 0;
}

bool XDSPParameterID::XwriteText (juce::OutputStream* stream, const juce::String& text)
{
    return XXMLUtility::XappendText (stream, text);
}
