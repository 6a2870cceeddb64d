#pragma once

#include <juce_core/juce_core.h>

class XControlBaseComponent;
class XControlBindings;

//==============================================================================
/**
    The control's own share of its COMPONENT element: its attributes (each
    only when it differs from its reading default, the to-all-devices lists,
    and for the panel files of the devices the definition block), the
    binding and graph-link children, and their older forms when read.

    The control writes and reads its base classes' share around these calls.
    Reading fills the control's fields and hands every binding to the
    binding list (caches, fan-out). Message thread only.
*/
class XControlXMLCodec
{
public:
    XControlXMLCodec (XControlBaseComponent& control, XControlBindings& controlBindings) noexcept
        : owner (control), bindings (controlBindings) {}

    /** The control's attributes after its base's; false at the first failed write. */
    bool XwriteAttributes (juce::OutputStream* stream, bool withDefinition);

    /** The binding elements (with toAllDevices only the first) and the graph links. */
    bool XwriteChildren (juce::OutputStream* stream);

    /** The kind, the control's attributes, the to-all-devices lists and the
        older single binding; false when that binding fails to read (logged). */
    bool XreadAttributes (juce::XmlElement* element);

    /** The binding children family by family, the graph links and their older
        forms; false when a binding fails to read or the older loudspeaker
        graph collides (logged). */
    bool XreadChildren (juce::XmlElement* element);

private:
    bool xwriteDefinitionBlock (juce::OutputStream* stream);
    bool xloadBindingFamily (juce::XmlElement* element, const juce::String& tag, int family, bool& cacheTaken);
    bool xloadOlderGraphLinks (juce::XmlElement* element);

    XControlBaseComponent& owner;
    XControlBindings& bindings;

    JUCE_DECLARE_NON_COPYABLE (XControlXMLCodec)
};
