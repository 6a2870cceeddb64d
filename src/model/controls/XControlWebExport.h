#pragma once

#include <model/component/XWebExport.h>

#include <juce_core/juce_core.h>

class XControlBaseComponent;

//==============================================================================
/**
    A control's share of a generated web control panel: the bindings, range
    and display lines of its object-list entry, the pieces of its HTML block
    the widget kinds assemble, and its lines of "webserver.conf".

    Reads the control's bindings, range and definition; writes nothing back
    into the control. Message thread only.
*/
class XControlWebExport
{
public:
    explicit XControlWebExport (const XControlBaseComponent& control) noexcept   : owner (control) {}

    /** The parameter-binding, range, display-text, nonControl and open
        display lines written after the common head; records each bound
        parameter's page in map. */
    void XwriteEntryLines (juce::OutputStream& js, XWebControlHash& map, int pageIndex) const;

    /** One DSP line per bound parameter still in map; the record is taken out. */
    void XwriteConfigLines (juce::OutputStream& stream, XWebControlHash& map) const;

    /** "G_objectList[" + objectIndex + "] =\n{\n", the index advanced at once;
        then the type and name line when type is not empty. */
    void XopenEntry (juce::OutputStream& js, int& objectIndex, const juce::String& type) const;

    /** "X_" + component ID. */
    juce::String XobjectName() const;

    juce::String XvalueLines (const juce::String& holderClass, const juce::String& valueClass) const;
    juce::String XtailLines() const;

private:
    const XControlBaseComponent& owner;

    JUCE_DECLARE_NON_COPYABLE (XControlWebExport)
};
