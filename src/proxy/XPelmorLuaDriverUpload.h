#pragma once

#include <juce_core/juce_core.h>

class XDeviceID;

//==============================================================================
/**
    The Lua drivers a design or panel names, sent to a Pelmor-line device
    beside it. The list is the compile's text of driver numbers; every device
    path is made here from the number alone (the device's driver folder and
    the driver's cached file name), so nothing of the list reaches a path.

    Caller's thread (a proxy pool thread); blocks for each upload.
*/
struct XPelmorLuaDriverUpload
{
    /** Tokens of decimal digits fitting 32 bits, split at blanks, line feeds,
        carriage returns and tabs; anything else is logged under caller and
        left out. */
    static juce::Array<juce::uint32> XparseDriverList (const juce::String& list, const char* caller);

    /** Uploads the cached file of every listed driver that can be read, in
        list order, to folder (ending with "/") and the driver's cached file
        name; a failed upload is logged under caller ("error updating Lua
        device driver definition!") and the others still go. */
    static void XuploadDrivers (XDeviceID* device, const juce::String& list, const char* folder, const char* caller);

    static const char* const C_dataFolder;    ///< "/root/data/LuaDriverCache/"
};
