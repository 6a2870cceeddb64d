#include "XComponentXML.h"

#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>

const juce::String XComponentXML::C_true ("TRUE");

juce::String XComponentXML::XmakeTag (const char* name)
{
    return " " + juce::String (name) + "=\"";
}

juce::String XComponentXML::XnameOfTag (const juce::String& tag)
{
    return tag.substring (1, tag.length() - 2);
}

//==============================================================================
bool XComponentXML::XwriteRaw (juce::OutputStream* stream, const juce::String& tag, const juce::String& value)
{
    return XXMLUtility::XappendText (stream, tag + value + "\"");
}

bool XComponentXML::XwriteText (juce::OutputStream* stream, const juce::String& tag, const juce::String& text)
{
    return XwriteRaw (stream, tag, XXMLUtility::XconvertTextForXML (text));
}

bool XComponentXML::XwriteInt (juce::OutputStream* stream, const juce::String& tag, int value)
{
    return XwriteRaw (stream, tag, juce::String (value));
}

bool XComponentXML::XwriteFlag (juce::OutputStream* stream, const juce::String& tag)
{
    return XwriteRaw (stream, tag, C_true);
}

//==============================================================================
const juce::String* XComponentXML::XfindValue (const juce::XmlElement* element, const juce::String& tag)
{
    if (element == nullptr)
        return nullptr;

    const auto name = XnameOfTag (tag);

    // The element's own lookup takes the first attribute of exactly this name.
    if (! element->hasAttribute (name))
        return nullptr;

    return &element->getStringAttribute (juce::StringRef (name));
}

int XComponentXML::XreadInt (const juce::XmlElement* element, const juce::String& tag, int absent)
{
    const auto* value = XfindValue (element, tag);
    return value != nullptr ? XUtility::XatoiText (*value) : absent;
}

bool XComponentXML::XreadFlag (const juce::XmlElement* element, const juce::String& tag)
{
    const auto* value = XfindValue (element, tag);
    return value != nullptr && *value == C_true;
}

juce::String XComponentXML::XreadText (const juce::XmlElement* element, const juce::String& tag,
                                       const juce::String& absent)
{
    const auto* value = XfindValue (element, tag);
    return value != nullptr ? *value : absent;
}
