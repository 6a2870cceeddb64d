#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    What a key or dial of a mini wall panel adds to a control widget for the
    panel's control table: the number of the hardware control it sits on and
    whether a key works reversed. The mini controls derive from this beside
    XControlBaseComponent; the mini page's compile finds them through it.

    Message thread only.
*/
class XControlMiniControlSettings
{
public:
    virtual ~XControlMiniControlSettings() = default;

    /** CONTROLLER_ID: the hardware control, 0 to 255. */
    virtual juce::uint8 XgetControllerID() const = 0;

    /** REVERSE of a key; 0 for a dial. */
    virtual juce::uint8 XgetReverseFlag() const = 0;
};
