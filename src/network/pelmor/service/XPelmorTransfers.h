#pragma once

#include <network/services/XServiceListeners.h>

#include <network/pelmor/XPelmorMessage.h>
#include <base/core/XListenerList.h>

class XDeviceID;
class XPelmorControlChannel;

//==============================================================================
/**
    The image and file transfers of the Pelmor service over the control
    connection: netlist, schematic, configurations, presets, current values
    and chunked files, each with its progress told to the device listeners.

    Owned by the service; it sends through the service's control channel and
    tells the service's device listeners. Holds no state.

    Every call runs on its caller's thread (a proxy's command thread), which
    also hears the progress; the listeners are called without a lock.
*/
class XPelmorTransfers
{
public:
    XPelmorTransfers (XPelmorControlChannel& controlChannel, const XListenerList<XPelmorDeviceServiceListener>& listeners)
        : channel (controlChannel), deviceListeners (listeners) {}

    /** @name Transfers (see XPelmorService) */
    bool XloadDeviceNetlist (XDeviceID* device, const unsigned char* data, unsigned int size);
    bool XloadDeviceSchematic (XDeviceID* device, const unsigned char* data, unsigned int size);
    bool XloadDevice3rdPartyConfig (XDeviceID* device, const unsigned char* data, unsigned int size);
    bool XloadDeviceCardConfigInfo (XDeviceID* device, const unsigned char* data, unsigned int size);
    bool XreadDeviceNetlist (XDeviceID* device, unsigned char* buffer, unsigned int capacity);
    bool XreadDevice3rdPartyConfig (XDeviceID* device, unsigned char* buffer, unsigned int capacity);
    bool XreadDevicePresetData (XDeviceID* device, unsigned short index, unsigned char* buffer, unsigned int capacity);
    bool XreadDeviceCurrentDSPValue (XDeviceID* device, unsigned char* buffer, unsigned int& size);
    bool XreadDevicePresetInfo (XDeviceID* device, juce::uint8* present, int* sizes, juce::String* texts, juce::String* hashes);
    bool XreadDeviceSchematic (XDeviceID* device, unsigned char* buffer, unsigned int size);
    bool XloadDeviceFile (XDeviceID* device, const juce::String& path, const unsigned char* data, unsigned int size);
    bool XreadDeviceFile (XDeviceID* device, const juce::String& path, unsigned char* buffer, unsigned int size);
    bool XreadDeviceFileInfo (XDeviceID* device, const juce::String& path, unsigned int& size, juce::String& hash, bool optional);
    bool XdeleteDeviceFile (XDeviceID* device, const juce::String& path);

    /** The chunk of a file transfer. */
    static constexpr unsigned int C_chunkSize = 0x100000;   ///< 1 MiB

private:
    void xnotifyProgress (juce::uint64 deviceId, bool started, bool finished, int labelRow, double progress);
    bool xloadImage (XDeviceID* device, KavrelSystemTargetID target, int labelRow, const char* name,
                     const unsigned char* data, unsigned int size);
    bool xreadImage (XDeviceID* device, const juce::String& target, int labelRow, const char* name, const char* readBackText,
                     unsigned char* buffer, unsigned int& size, bool exactSizeFromDevice);

    XPelmorControlChannel& channel;
    const XListenerList<XPelmorDeviceServiceListener>& deviceListeners;

    JUCE_DECLARE_NON_COPYABLE (XPelmorTransfers)
};
