#pragma once

#include <network/pelmor/XPelmorMessage.h>

#include <juce_core/juce_core.h>

class XDeviceID;
class XPelmorControlChannel;

//==============================================================================
/**
    Live DSP and control values of a Pelmor device, written and read on the
    control connection: one value at a time, or several in one "Get".

    Owned by the service; it sends through the service's control channel.
    Holds no state. Every call runs on its caller's thread.
*/
class XPelmorValueReader
{
public:
    explicit XPelmorValueReader (XPelmorControlChannel& controlChannel) : channel (controlChannel) {}

    /** @name Values (see XPelmorService) */
    bool XsendDSPWrite (XDeviceID* device, const juce::String& target, int value);
    bool XsendDSPRead (XDeviceID* device, const juce::String& target, juce::int64 targetKey, int* value);
    bool XsendCTLRead (XDeviceID* device, const juce::String& target, juce::int64 targetKey, juce::String& value);
    bool XreadDeviceValues (XDeviceID* device, const char* operation, const juce::StringArray& targets,
                            juce::StringArray& values, KavrelPelmorCommandID command);

    /** The values a reply to a "Get" (or "GetStr") holds for targets, in
        order: empty for a target it does not name, and all empty for a reply
        that cannot be read; a target named twice keeps the last. Never reads
        outside reply. */
    static void XdecodeValueReply (const unsigned char* reply, juce::uint32 length, KavrelPelmorCommandID command,
                                   const juce::StringArray& targets, juce::StringArray& values);

private:
    bool xreadValue (XDeviceID* device, bool text, const juce::String& target, juce::int64 targetKey,
                     int* value, juce::String* textValue);

    XPelmorControlChannel& channel;

    JUCE_DECLARE_NON_COPYABLE (XPelmorValueReader)
};
