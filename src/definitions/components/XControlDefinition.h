#pragma once

#include "XConnectivityObjectDefinition.h"

//==============================================================================
/**
    The kind of a control-panel element (dial, slider, meter, button, LED...):
    the palette data of XDragableDefinition plus the control template that draws
    and configures the element and whether it belongs to the Pelmor processor
    family only (the panel editors refuse such a control on a panel that does not
    support that family).

    Read at start-up, read-only afterwards, never written back; a clone carries
    the template and the flag too.
*/
class XControlDefinition : public XDragableDefinition
{
public:
    XControlDefinition() = default;
    ~XControlDefinition() override = default;

    /** Base fields, then "TEMPLATE" and "PELMOR_ONLY" (true only for "TRUE"). */
    juce::uint32 XloadXML (juce::XmlElement* element) override;

    /** Base fields; template and flag when target is an XControlDefinition. */
    void XcloneObject (XObjectDefinition* target) override;

    //==============================================================================
    const juce::String& XgetTemplate() const noexcept   { return controlTemplate; }
    bool XisPelmorOnly() const noexcept                 { return pelmorOnly; }

    static const juce::String C_templateTag;     ///< "TEMPLATE"
    static const juce::String C_pelmorOnlyTag;   ///< "PELMOR_ONLY"

protected:
    juce::String controlTemplate;
    bool pelmorOnly = false;
};

//==============================================================================
/**
    The kind of a design container (project, schematic, panel, preset, schedule,
    3rd-party control containers and their items): identity, manufacturer,
    palette and IO description of the connectivity class, nothing of its own.
*/
class XContainerDefinition : public XConnectivityObjectDefinition
{
public:
    XContainerDefinition() = default;
    ~XContainerDefinition() override = default;

    /** The connectivity class's load and nothing more. */
    juce::uint32 XloadXML (juce::XmlElement* element) override;
};
