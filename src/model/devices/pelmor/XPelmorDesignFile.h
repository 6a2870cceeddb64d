#pragma once

#include <juce_core/juce_core.h>

class XPelmorDSPDevice;

//==============================================================================
/**
    A Pelmor processor's design file: its schematic without the option-card
    modules (the cards belong to the device, not to the design) and its
    built-in control device, kept by the user and read back into a device
    whose own cards and sampling rate then apply.

    @code
    <KAVREL>
    <KAVREL_HEADER XML_TYPE="1" .../>
    <SCHEMATIC ...>...</SCHEMATIC>
    <PELMOR_CONTROL_DEVICE ...>...</PELMOR_CONTROL_DEVICE>
    </KAVREL>
    @endcode

    Holds nothing: it works on the processor it is handed, through the
    processor's schematic, cards, built-in control device and associations.
    Message thread only; a read may show one warning through XComponentPrompt.
*/
struct XPelmorDesignFile
{
    /** The processor's design to target, through a temporary file; see
        XPelmorDSPDevice::XexportSchematic. */
    static bool Xwrite (XPelmorDSPDevice& processor, const juce::File& target);

    /** The processor's design replaced by source's; see
        XPelmorDSPDevice::XimportSchematic. */
    static bool Xread (XPelmorDSPDevice& processor, const juce::File& source, juce::String& message);
};
