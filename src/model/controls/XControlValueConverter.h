#pragma once

#include <juce_core/juce_core.h>

class XControlBaseComponent;
class XControlDisplayUnitLink;

//==============================================================================
/**
    The arithmetic between a control's value forms: display-raw, display
    number, rounded display number, display text and device value, for each
    control kind (1 and 5 through the parameter definition, 2 through the
    third-party binding, 3 and 4 through the generic binding and its value
    table), and a count of samples shown in the unit a selector has chosen.

    Reads the control's kind, range, caches and unit link; the cache updates
    write the control's value fields. A conversion that the base offers as a
    virtual of the control calls the control's virtual where the base did, so
    a widget's override keeps its say. Message thread only.
*/
class XControlValueConverter
{
public:
    XControlValueConverter (XControlBaseComponent& control, const XControlDisplayUnitLink& link) noexcept
        : owner (control), unitLink (link) {}

    //==============================================================================
    /** The value cache from a display-raw value. */
    void XupdateFromDisplayRaw (int displayRaw);

    /** The value cache from a device value; false when nothing was stored. */
    bool XupdateFromDSPValue (const juce::var& value);

    /** The display text at a display-raw value, with the unit when shown. */
    juce::String XdisplayStringOf (int displayRaw) const;

    /** The number a display-raw value stands for, without value names. */
    juce::String XnumberTextOf (int displayRaw) const;

    //==============================================================================
    /** @name The base forms of the control's virtual conversions */
    /** @{ */
    juce::String XdisplayStringFromDSPValue (int dspRaw) const;
    juce::String XdisplayStringFromDisplayRaw (int displayRaw) const;
    juce::var& XdisplayDoubleToDSPRaw (double display);
    int XdisplayDoubleToDisplayRaw (double display) const;
    int XdisplayDoubleToDisplayRawUnchecked (double display) const;
    double XdisplayRawToDisplayDouble (int displayRaw) const;
    double XdspToDisplayDouble (int dspRaw) const;
    /** @} */

private:
    void xsetDefinitionDisplayNumbers (int raw);
    double xdefinitionNumberOf (int raw) const;
    int xdefinitionRawOf (double display) const;

    XControlBaseComponent& owner;
    const XControlDisplayUnitLink& unitLink;

    JUCE_DECLARE_NON_COPYABLE (XControlValueConverter)
};
