#pragma once

#include <network/pelmor/XPelmorMessage.h>
#include <network/pelmor/XTCPPelmorClient.h>

#include <base/core/KavrelTypes.h>
#include <base/core/XLogger.h>

#include <memory>

class XDeviceID;
class XPelmorDeviceID;

//==============================================================================
/**
    The control connection of the Pelmor service: one request, then the wait
    for its reply, on the port a device announces as "/Sys/CtrlPort"; and the
    commands and configuration records that travel on it.

    Owned by the service, which owns the control client pool and replaces it
    at XstartClient and XstopClient; the channel reads the pool each time and
    finds none before the start and after the stop. Holds no other state.

    Every call runs on its caller's thread and returns false (or -1) after one
    log line on failure; the client pool serialises the exchanges.
*/
class XPelmorControlChannel
{
public:
    /** pool is the service's control client pool, read at every call. */
    explicit XPelmorControlChannel (const std::unique_ptr<XTCPPelmorClient>& pool) : controlClient (pool) {}

    //==============================================================================
    /** @name The exchange */

    /** One send and read: the reply's length, or -1 without a pool or reply. */
    int Xexchange (XPelmorDeviceID& device, XPelmorMessage& message, juce::MemoryBlock& reply, unsigned int& replyLength);

    /** One control exchange that must be answered: the reply's length, or -1
        (logged under operation) without a device or without a valid reply.
        An exchange that failed is an error; a device that answered with
        anything but OK refused the request, logged at refusalLevel. */
    int Xrequest (XDeviceID* device, XPelmorMessage& message, juce::MemoryBlock& reply, const char* operation,
                  XLogLevel refusalLevel = XLOG_WARNING);

    /** Xrequest for a message that may be null; true on "Ok", with its length. */
    bool XsendAndGetReply (XDeviceID* device, XPelmorMessage* message, juce::MemoryBlock& reply, unsigned int& replyLength);

    /** Sends message without waiting for a reply. */
    bool XsendNoReply (XDeviceID* device, XPelmorMessage* message);

    //==============================================================================
    /** @name Commands and configuration (see XPelmorService) */
    bool XsendTCPCommand (XDeviceID* device, const juce::String& target, const juce::String& value);
    bool XsendTCPStringCommand (XDeviceID* device, KavrelPelmorCommandID command, const juce::String& target, const juce::String& text);
    bool XsendTCPBinaryCommand (XDeviceID* device, KavrelPelmorCommandID command, const juce::String& target,
                                const unsigned char* data, int length);
    bool XsendTCPStringCommandNoReply (XDeviceID* device, KavrelPelmorCommandID command, const juce::String& target, const juce::String& text);
    bool XsendTCPBinaryCommandNoReply (XDeviceID* device, KavrelPelmorCommandID command, const juce::String& target,
                                       const unsigned char* data, int length);
    bool XsendDeviceAmpChannelConfig (XDeviceID* device, const int outputs[4]);
    bool XsendSimpleTCPStringCommand (XDeviceID* device, KavrelPelmorCommandID command);
    bool XsetDeviceConfigInfo (XDeviceID* device, const juce::String& projectID, const juce::String& netlistHash,
                               unsigned int netlistSize, const juce::String& schematicHash, unsigned int schematicSize);
    bool XreadDeviceConfigInfo (XDeviceID* device, juce::String& projectID, juce::String& netlistHash,
                                unsigned int& netlistSize, juce::String& schematicHash, unsigned int& schematicSize);
    bool XsendDeviceFirmwareUpgradeSetRequest (XDeviceID* device, int upgradeType);
    bool XsendDeviceFirmwareUpgradeRunRequest (XDeviceID* device);
    bool XsendDevicePowerOnPresetRequest (XDeviceID* device, unsigned short preset);
    bool XremoveDevicePreset (XDeviceID* device, const juce::Array<unsigned short>& presets);
    bool XreadDeviceRTClock (XDeviceID* device, juce::String& clock);

private:
    const std::unique_ptr<XTCPPelmorClient>& controlClient;

    JUCE_DECLARE_NON_COPYABLE (XPelmorControlChannel)
};
