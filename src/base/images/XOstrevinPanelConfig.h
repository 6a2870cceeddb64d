#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The panel description a touch, computer or wall panel is loaded with: the
    saved panel device XML as one byte buffer, and beside it the XML text of the
    generic protocol definitions its controls use.

    The push sizes each buffer with its create operation, reads the written
    file into it and calls XgenerateHash; after a successful push it calls
    XwriteToCacheFile. Only the configuration is hashed and cached; the generic
    protocol buffer is sent alone.

    Filled by one thread, then shared by counted reference; no locks.
*/
class XOstrevinPanelConfig : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<XOstrevinPanelConfig>;

    XOstrevinPanelConfig();
    ~XOstrevinPanelConfig() override;

    //==============================================================================
    void XsetDeviceID (juce::uint64 newDeviceID) noexcept   { deviceID = newDeviceID; }

    /** Replaces the configuration buffer by a zeroed one of size bytes, stores
        the size and returns the buffer for the caller to fill (null for 0). */
    juce::uint8* XcreatePanelConfigBuffer (juce::uint32 size);

    /** The same for the generic protocol buffer. */
    juce::uint8* XcreatePanelGenericProtocolBuffer (juce::uint32 size);

    /** MD5 of the configuration's bytes as 32 lower-case hex digits; stored and
        returned. */
    juce::String XgenerateHash();

    /** Writes the configuration to "<device id>_Panel.xml" in the data folder
        through a temporary file. False, logged, for device id 0 or when the
        file cannot be written. */
    bool XwriteToCacheFile();

    //==============================================================================
    juce::uint64 XgetDeviceID() const noexcept                   { return deviceID; }
    const juce::String& XgetHash() const noexcept                { return hash; }
    juce::uint32 XgetPanelConfigSize() const noexcept            { return configSize; }
    const juce::uint8* XgetPanelConfig() const noexcept          { return config.get(); }
    juce::uint32 XgetGenericProtocolSize() const noexcept        { return genericProtocolSize; }
    const juce::uint8* XgetGenericProtocol() const noexcept      { return genericProtocol.get(); }

private:
    juce::uint64 deviceID = 0;
    juce::String hash;
    juce::uint32 configSize = 0;
    juce::HeapBlock<juce::uint8> config;
    juce::uint32 genericProtocolSize = 0;
    juce::HeapBlock<juce::uint8> genericProtocol;

    JUCE_DECLARE_NON_COPYABLE (XOstrevinPanelConfig)
};
