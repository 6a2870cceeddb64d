#pragma once

#include <definitions/library/XObjectDefinitionLibrary.h>
#include "XParameterDefinition.h"

//==============================================================================
/**
    One Audio Weaver module kind of a processor schematic: its identity (the id
    is the low 16 bits of the module's Audio Weaver class id), the handle of the
    parameter that exists once per channel, and its parameters, known both by a
    small parameter id and by their Audio Weaver handle.

    Derives from XObjectDefinition directly: no manufacturer, palette or IO data.
    Loaded once by XAWDSPDefinitionLibrary, read without locks afterwards, owns
    its parameters. Never written beyond the base attributes; a clone carries the
    channel parameter but not the parameters, which stay with their owner.
*/
class XAWDSPModuleDefinition : public XObjectDefinition
{
public:
    XAWDSPModuleDefinition() = default;
    ~XAWDSPModuleDefinition() override = default;

    /** Base fields and, when the id is usable, "CHANNEL_PARAM"; then, whatever the
        id, every "AW_DSP_PARAMETER" child (tag compared without regard to case).
        A parameter whose low 8 bits are negative or already taken is logged at
        ERROR and dropped. Returns the base result. */
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    /** Base fields; the channel parameter when target is an XAWDSPModuleDefinition. */
    void XcloneObject (XObjectDefinition* target) override;

    //==============================================================================
    const juce::String& XgetChannelParameter() const noexcept           { return channelParameter; }
    /** Accepted parameter ids in document order. */
    const juce::Array<juce::int8>& XgetParameterOrder() const noexcept  { return parameterOrder; }
    int XgetNumParameters() const noexcept                              { return parameterMap.size(); }

    /** The parameter under id, or null. */
    XAWDSPParameterDefinition* XgetParameter (int parameterID) const;

    /** The parameter with that handle (the later one when two share a handle hash), or null. */
    XAWDSPParameterDefinition* XgetParameterByHandle (const juce::String& handle) const;

    static const juce::String C_channelParamTag;   ///< "CHANNEL_PARAM"
    static const juce::String C_parameterTag;      ///< "AW_DSP_PARAMETER"

protected:
    juce::String channelParameter;
    juce::Array<juce::int8> parameterOrder;
    juce::OwnedArray<XAWDSPParameterDefinition> parameters;      // owns what the maps point to
    juce::HashMap<int, XAWDSPParameterDefinition*> parameterMap;
    juce::HashMap<juce::int64, XAWDSPParameterDefinition*> handleMap;
};

//==============================================================================
/** The Audio Weaver module definitions. Filled at start-up, read without locks. */
class XAWDSPDefinitionLibrary : public XObjectDefinitionLibrary
{
public:
    XAWDSPDefinitionLibrary() = default;
    ~XAWDSPDefinitionLibrary() override = default;

    /** Creates, loads and adds an XAWDSPModuleDefinition; false (logged,
        destroyed) when it does not load. */
    bool xloadComponentDefinition (juce::XmlElement* element) override;
};
