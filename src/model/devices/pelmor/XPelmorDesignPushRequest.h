#pragma once

#include <base/images/XDSPKavrel3rdPartyControlConfig.h>
#include <base/images/XDSPKavrelNetlist.h>
#include <base/images/XDSPKavrelPreset.h>
#include <base/images/XDSPKavrelSchematic.h>

//==============================================================================
/**
    One design push to a Pelmor DSP processor: the compiled images, held by
    counted references so that they live as long as the push, and how the
    push goes.

    The processor device's push fills one and hands it to its box
    (XPhysicalDevice::XqueueDesignPush), whose proxy runs it on a pool
    thread; the proxy's commands 13 and 14 read their seven values into one
    (XfromCommandValues).

    @code
    XPelmorDesignPushRequest request;
    request.netlist = netlistImage;     // and the schematic, preset and config images
    request.deviceName = "Stage";
    box->XqueueDesignPush (request);
    @endcode
*/
struct XPelmorDesignPushRequest
{
    juce::ReferenceCountedObjectPtr<XDSPKavrelNetlist> netlist;            ///< normally an XDSPPelmorNetlist
    juce::ReferenceCountedObjectPtr<XDSPKavrelPreset> preset;              ///< the 200 preset slots
    juce::ReferenceCountedObjectPtr<XDSPKavrelSchematic> schematic;
    juce::ReferenceCountedObjectPtr<XDSPKavrel3rdPartyControlConfig> config;

    bool withGlivenConfig = false;      ///< push the touch-panel configuration file
    juce::String deviceName;            ///< the name written to the device
    juce::String backupTag;             ///< the project backup goes only when this is not empty
    bool force = false;                 ///< netlist and schematic go even when the device holds them

    /** True when it holds every image a push sends. */
    bool XisComplete() const noexcept
    {
        return netlist != nullptr && preset != nullptr && schematic != nullptr && config != nullptr;
    }

    /** The number of values commands 13 and 14 carry. */
    static constexpr int C_commandValueCount = 7;

    /** Reads the values of commands 13 and 14 (netlist, schematic, preset and
        third-party configuration images, the touch-panel flag, the device
        name, the backup tag) into request, with force. False, request
        untouched, when an image is missing or of another class. */
    static bool XfromCommandValues (const juce::var* values, bool force, XPelmorDesignPushRequest& request);
};
