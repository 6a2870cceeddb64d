#pragma once

#include <definitions/library/XObjectDefinitionLibrary.h>
#include <definitions/components/XConnectivityObjectDefinition.h>

//==============================================================================
/** The catalogue entry of a system component (an accessory of the system
    view): the connectivity data and the name of the embedded picture drawn
    in its box (IMAGE, empty when absent). Read at start-up, never written. */
class XSystemComponentDefinition : public XConnectivityObjectDefinition
{
public:
    XSystemComponentDefinition() = default;
    ~XSystemComponentDefinition() override = default;

    /** The connectivity data, then IMAGE. */
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    const juce::String& XgetImageName() const noexcept     { return imageName; }

    static const juce::String C_imageTag;       ///< "IMAGE"

private:
    juce::String imageName;
};

//==============================================================================
/** The system component kinds. Filled at start-up, read without locks. */
class XSystemComponentDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XSystemComponentDefinitionLibrary() = default;
    ~XSystemComponentDefinitionLibrary() override = default;

    /** Creates, loads and adds an XSystemComponentDefinition; false (logged,
        destroyed) when it does not load. */
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};
