#pragma once

#include <base/core/KavrelPropertyID.h>

#include <juce_core/juce_core.h>

class XControlBaseComponent;
class XControlDescriptions;
class XControlValueConverter;
class XPropertyDataList;

//==============================================================================
/**
    The property-sheet rows every control contributes after its base's: the
    rows of its control kind (bindings, device addresses, decimals, unit,
    description) and the range rows, and what an edit of one of them does.

    Reads and edits the control's fields and its primary binding; range texts
    come through the control's (virtual) conversions, names through the
    control's descriptions. Refused values show a warning box. Message
    thread only.
*/
class XControlPropertyRows
{
public:
    XControlPropertyRows (XControlBaseComponent& control, const XControlDescriptions& controlDescriptions,
                          const XControlValueConverter& valueConverter) noexcept
        : owner (control), descriptions (controlDescriptions), converter (valueConverter) {}

    /** The rows of the control kind, then the range rows. */
    void XaddRows (XPropertyDataList& list, bool editing, bool dragAndDrop);

    /** Applies one edit; true when the control took it and counts as
        modified. Refused values show a warning box and give false. */
    bool XapplyEdit (KavrelPropertyID id, juce::var& value);

private:
    void xaddKindRows (XPropertyDataList& list, bool editing, bool dragAndDrop);

    XControlBaseComponent& owner;
    const XControlDescriptions& descriptions;
    const XControlValueConverter& converter;

    JUCE_DECLARE_NON_COPYABLE (XControlPropertyRows)
};
