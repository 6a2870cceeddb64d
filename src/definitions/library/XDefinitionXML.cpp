#include "XDefinitionXML.h"

#include <base/utilities/XUtility.h>
#include <base/settings/XXMLUtility.h>

juce::String XDefinitionXML::XreadText (const juce::XmlElement& element, const juce::String& name,
                                        const juce::String& fallback)
{
    return element.hasAttribute (name) ? element.getStringAttribute (name) : fallback;
}

int XDefinitionXML::XreadInt (const juce::XmlElement& element, const juce::String& name, int fallback)
{
    // XatoiText keeps atoi's reading of library files but saturates where atoi
    // would be undefined.
    return element.hasAttribute (name) ? XUtility::XatoiText (element.getStringAttribute (name)) : fallback;
}

bool XDefinitionXML::XreadFlag (const juce::XmlElement& element, const juce::String& name)
{
    return element.getStringAttribute (name) == XXMLUtility::C_strue;
}

bool XDefinitionXML::XreadFlagUnlessFalse (const juce::XmlElement& element, const juce::String& name)
{
    return element.getStringAttribute (name) != XXMLUtility::C_sfalse;
}

void XDefinitionXML::XforEachChild (const juce::XmlElement& element, const juce::String& tag,
                                    const std::function<void (const juce::XmlElement&)>& visit)
{
    for (auto* child : element.getChildIterator())
        if (child->getTagName().equalsIgnoreCase (tag))
            visit (*child);
}

bool XDefinitionXML::XwriteAttribute (juce::OutputStream* stream, const juce::String& name, const juce::String& value)
{
    if (stream == nullptr)
        return false;

    return XXMLUtility::XappendText (stream, XXMLUtility::XattributeText (name, value));
}

bool XDefinitionXML::XwriteAttribute (juce::OutputStream* stream, const juce::String& name, juce::uint32 value)
{
    return XwriteAttribute (stream, name, juce::String (value));
}

bool XDefinitionXML::XwriteSignedAttribute (juce::OutputStream* stream, const juce::String& name, juce::int64 value)
{
    return XwriteAttribute (stream, name, juce::String (value));
}
