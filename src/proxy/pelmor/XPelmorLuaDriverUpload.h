#pragma once

#include <juce_core/juce_core.h>

class XDeviceID;
class XPelmorService;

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

    /** The script of driver number in the bytes of a Lua driver file (the
        "LUA_SCRIPT" of its "DEFINITION" with that id); empty when the bytes are
        no driver file or hold no such driver. */
    static juce::String XgetDriverFileScript (const void* data, size_t size, juce::uint32 number);

    /** True when the driver file's script of number has the digest
        (XLuaDriverTrust::XgetDigest) of the script the Lua driver library
        holds for number: a driver of the driver list, unchanged since it was
        listed or installed. False for a driver the library lacks, has removed
        or knows no script of. Reads the library, which the message thread
        changes only from the driver dialogs. */
    static bool XmatchesDriverList (juce::uint32 number, const void* data, size_t size);

    /** Uploads the cached file of every listed driver that can be read and
        matches the driver list (XmatchesDriverList; one that does not is
        logged under caller and skipped), in list order, to folder (ending with
        "/") and the driver's cached file name; a failed upload is logged under
        caller ("error updating Lua device driver definition!") and the others
        still go. The uploads go through service. */
    static void XuploadDrivers (XPelmorService& service, XDeviceID* device, const juce::String& list, const char* folder, const char* caller);

    static const char* const C_dataFolder;    ///< "/root/data/LuaDriverCache/"
};
