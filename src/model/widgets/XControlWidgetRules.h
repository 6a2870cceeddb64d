#pragma once

#include <base/core/XLogger.h>
#include <model/controls/XControlBaseComponent.h>

class XPropertyDataList;

//==============================================================================
/**
    What several panel widgets share beyond the control base: the action-value
    rows of the sending kinds (push buttons, wall-control action items, mini
    keys acting as action buttons), the colour rows' "DEFAULT", the reading
    of older kind names and the editability rules of their rows.

    Static functions only; message thread, like the widgets.
*/
struct XControlWidgetRules
{
    /** The rows under the locked rule: editable only while editing with drag
        and drop and when the control is not marked non-editable. */
    static bool XisLockedReadOnly (const XControlBaseComponent& control, bool editing, bool dragAndDrop) noexcept;

    /** The rows of the wall-panel items: editable unless both flags are set. */
    static bool XisPanelItemReadOnly (bool editing, bool dragAndDrop) noexcept   { return editing && dragAndDrop; }

    /** The lowest value the control may send: the larger of uiMin and the
        definition's minimum (uiMin alone without a definition). */
    static int XeffectiveMinimum (const XControlBaseComponent& control) noexcept;

    //==============================================================================
    /** Row 26 with the display text of actionValue when the parameter has no
        value names; otherwise the value names (with the definition's value
        list, or none) as the choices of row 27, which holds the same text. */
    static void XaddActionValueRows (XControlBaseComponent& control, XPropertyDataList& list, bool readOnly);

    /** Row 26: a decimal text converted to a display-raw value. True when
        actionValue changed. */
    static bool XeditActionValueText (XControlBaseComponent& control, const juce::var& value);

    /** Row 27: the chosen value name; the value list's entry at its index,
        when at least 1, less one. True when actionValue changed. */
    static bool XeditActionValueChoice (XControlBaseComponent& control, const juce::var& value);

    //==============================================================================
    /** A colour row's text; "DEFAULT" stands for no colour of its own. */
    static juce::String XcolourOf (const juce::var& value);

    /** The kind an older file names: the position of name in names plus
        one, or 0 for an unknown name (case-sensitive). */
    static int XkindOfOlderName (const juce::String& name, std::initializer_list<const char*> names) noexcept;

    //==============================================================================
    /** The clone target as a T, or null after logging text at ERROR: every
        widget copies its own fields only into its own class. */
    template <class T>
    static T* XcloneTarget (XBaseObject* target, const char* text)
    {
        return XBaseObject::XcloneTarget<T> (target, text);
    }

    XControlWidgetRules() = delete;
};
