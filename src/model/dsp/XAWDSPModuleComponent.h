#pragma once

#include "XCompilableComponent.h"

//==============================================================================
/**
    A module of the Audio Weaver platform (definition ids 2057, 2068, 2155):
    its parameters are addressed by name, its processing runs in an Audio
    Weaver layout, and it takes no IO buffers of the processor, so every point
    of it compiles to buffer 0. It adds its number of channels, written as
    NUM_CH only when not 1.

    @code
    <COMPONENT DEF_ID="2068" ... DSP_TYPE="1" NUM_CH="4">
    ...
    </COMPONENT>
    @endcode

    Message thread only.
*/
class XAWDSPModuleComponent : public XCompilableComponent
{
public:
    XAWDSPModuleComponent() = default;
    ~XAWDSPModuleComponent() override = default;

    /** The compilable initialisation, then one channel. */
    void XobjectInitialize() override;

    /** The compilable clone; the number of channels into an Audio Weaver
        module (logged otherwise). */
    void XobjectClone (XBaseObject* target, bool copy) override;

    /** The module's attributes, DSP_TYPE (0) and NUM_CH (1). True. */
    bool XloadXMLAttribute (juce::XmlElement* element) override;

    /** The compilable attributes, then NUM_CH when not 1. */
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    /** "\n<COMPONENT", the compilable part, "\n</COMPONENT>". */
    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;

    /** Buffer 0, no pool touched. */
    juce::uint16 XgetNextIOBuffer (int, juce::uint16&, juce::uint16&) override          { return 0; }
    void XreleaseIOBuffer (int, juce::uint16) override                                  {}
    juce::uint16 XgetEmptyInputIOBuffer (int, juce::uint16&, juce::uint16&) override    { return 0; }
    juce::uint16 XgetEmptyOutputIOBuffer (int, juce::uint16&, juce::uint16&) override   { return 0; }

    int XdeterminePelmorProcessType (int) override                                      { return 0; }

    /** The editing attributes, made (XDSPComponentEditingAttributes) first. */
    XBaseObject* XcreateEditingAttributes() override;

    int numChannels = 1;                                ///< NUM_CH

    static const juce::String C_numChannelTag;          ///< " NUM_CH=\""
    static const juce::String C_elementName;            ///< "COMPONENT"

private:
    JUCE_DECLARE_NON_COPYABLE (XAWDSPModuleComponent)
};
