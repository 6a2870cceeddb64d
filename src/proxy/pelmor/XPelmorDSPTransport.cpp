/*
 * Carries DSP parameter values to and from Pelmor devices through the service it is built with. A
 * read or a write first refreshes the parameter's control string, then picks a numeric or a text
 * command by the process type, and answers with an error text that is empty on success. The
 * command-text methods build a message in memory and send nothing, so they show what a command
 * looks like without touching a device. Subscriptions go to the same service, while proxies and
 * the listener list are looked up at the time of the call.
 */
#include "XPelmorDSPTransport.h"

#include "XPelmorDeviceProxyManager.h"
#include <proxy/core/XDeviceProxy.h>
#include <proxy/dsp/XDSPProxyManager.h>

#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/utilities/XUtility.h>
#include <network/pelmor/XPelmorMessage.h>
#include <network/pelmor/service/XPelmorService.h>

namespace
{
    // Builds a real message and cuts the text out of its buffer, so the text shown follows the
    // message's own format rather than a second copy of it. The result is empty when the command
    // cannot start a message.
    juce::String xPelmorDSPTransportText (KavrelPelmorCommandID command, const juce::String& target, const juce::String& data)
    {
        XPelmorNumericMessage message;

        if (! message.XinitializeMessage (command))
            return {};

        // These copies must live until XaddSegment returns, as it is given raw pointers into them.
        // The sizes are UTF-8 byte counts, not character counts: "é" counts as two.
        const auto targetBytes = target.toStdString();
        const auto dataBytes = data.toStdString();
        message.XaddSegment (command, (const unsigned char*) targetBytes.data(), (juce::uint32) targetBytes.size(),
                             (const unsigned char*) dataBytes.data(), (juce::uint32) dataBytes.size());

        const auto length = message.XgetMessageLength();
        const auto* bytes = message.XgetMessageBuffer();

        // Below three bytes nothing lies between the first and the last byte.
        if (bytes == nullptr || length < 3)
            return {};

        juce::String text;

        // Skips the first and the last byte and stops early at a zero byte. With a length of 10 it
        // reads indexes 1 to 8 at most.
        for (juce::uint32 i = 1; i + 1 < length && bytes[i] != 0; ++i)
            text += juce::String::charToString ((juce::juce_wchar) bytes[i]);

        return text;
    }

    // The pointers lead into the caller's array, so they hold only while that array lives and is
    // not added to or cut.
    juce::Array<juce::String*> xPelmorDSPTransportPointers (juce::StringArray& targets)
    {
        juce::Array<juce::String*> list;

        for (auto& target : targets)
            list.add (&target);

        return list;
    }
}

XPelmorDSPTransport::XPelmorDSPTransport (XPelmorService& s) : service (s) {}

XDeviceProxy* XPelmorDSPTransport::XfindDeviceProxy (juce::uint64 deviceId) const
{
    // The manager is looked up at each use: it may be deleted and made anew
    // while the DSP proxies live.
    return XPelmorDeviceProxyManager::XgetInstance()->XgetDeviceProxy (deviceId);
}

//==============================================================================
juce::String XPelmorDSPTransport::XwriteValue (XDeviceID& device, XDSPKavrelParameterID& parameter,
                                               const juce::var& value, KavrelValueDataType type)
{
    // The refresh must come before the control string is read, or the command could go to an
    // outdated target.
    parameter.XupdateKavrelControlString();
    const auto target = parameter.controlString;

    switch (parameter.processType)
    {
        case XPELMOR_PROCESS_DSP:
            // The value is cut to a whole number here: a var holding 2.7 is sent as 2.
            if (! service.XsendDSPWrite (&device, target, (int) value))
                return "XDSPKavrelProxy->xDSPWrite: Error sending Pelmor DSP write command";

            return {};

        case XPELMOR_PROCESS_CTL:
        // Both types share the text command and differ only in the error text, which names the
        // kind that failed.
        case XPELMOR_PROCESS_DSP_BINARY:
            if (! service.XsendTCPStringCommand (&device, PELMOR_COMMAND_SET_STR, target,
                                                 XUtility::XconvertVarDataValueToString (value, type)))
                return parameter.processType == XPELMOR_PROCESS_CTL ? "XDSPKavrelProxy->xDSPWrite: Error sending Pelmor CLT write command"
                                                                    : "XDSPKavrelProxy->xDSPWrite: Error sending Pelmor DSP_BIN write command";

            return {};

        default:
            return "XDSPKavrelProxy->xDSPWrite: Invalid processor type. Operation aborted!";
    }
}

juce::String XPelmorDSPTransport::XreadValue (XDeviceID& device, XDSPKavrelParameterID& parameter,
                                              KavrelValueDataType type, juce::var& value)
{
    parameter.XupdateKavrelControlString();
    const auto target = parameter.controlString;
    const auto key = parameter.XgenerateProxyKey();

    switch (parameter.processType)
    {
        case XPELMOR_PROCESS_DSP:
        {
            int number = 0;

            if (! service.XsendDSPRead (&device, target, key, &number))
                return "XDSPKavrelProxy->xDSPRead: Error sending Pelmor DSP read command";

            // Set only after the service reports success, so a failed read leaves the caller's
            // value as it was.
            value = number;
            return {};
        }

        case XPELMOR_PROCESS_CTL:
        case XPELMOR_PROCESS_DSP_BINARY:
        {
            juce::String text;

            if (! service.XsendCTLRead (&device, target, key, text))
                return parameter.processType == XPELMOR_PROCESS_CTL ? "XDSPKavrelProxy->xDSPRead: Error sending Pelmor CLT read command"
                                                                    : "XDSPKavrelProxy->xDSPRead: Error sending Pelmor DSP_BIN read command";

            // The reply is text, and the data type passed in decides what kind of value it
            // becomes, the reverse of the conversion in XwriteValue.
            XUtility::XconvertStringToVarDataValue (value, type, text);
            return {};
        }

        default:
            return "XDSPKavrelProxy->xDSPRead: Invalid processor type. Operation aborted!";
    }
}

juce::String XPelmorDSPTransport::XgetWriteCommandText (XDeviceID&, XDSPKavrelParameterID& parameter, int value) const
{
    parameter.XupdateKavrelControlString();
    return xPelmorDSPTransportText (PELMOR_COMMAND_SET, parameter.controlString, juce::String (value));
}

juce::String XPelmorDSPTransport::XgetReadCommandText (XDeviceID&, XDSPKavrelParameterID& parameter) const
{
    parameter.XupdateKavrelControlString();
    return xPelmorDSPTransportText (PELMOR_COMMAND_GET, parameter.controlString, {});
}

//==============================================================================
bool XPelmorDSPTransport::XfollowsBySubscription (XDSPKavrelParameterID& parameter) const
{
    // Clearing bit 3 makes types 1 and 9 equal: 9 & ~8 is 1. Type 3 stays 3 and type 17 stays 17,
    // so neither follows by subscription.
    return (parameter.XgetDSPModType() & ~8) == 1;
}

void XPelmorDSPTransport::XsendSubscription (XDeviceID* device, const juce::StringArray& targets, bool subscribe)
{
    // The service takes pointers to writable strings while the caller's list is const, hence the
    // copy. It is gone when this method returns, and the pointers with it.
    juce::StringArray copy (targets);

    if (subscribe)
        service.XsendDSPSubscriptionMessage (device, xPelmorDSPTransportPointers (copy));
    else
        service.XsendDSPUnsubscriptionMessage (device, xPelmorDSPTransportPointers (copy));
}

void XPelmorDSPTransport::XstopReportingTo (XDSPProxyManager& manager)
{
    // At exit the service may be gone already, or never have been made.
    if (auto* existing = XPelmorService::XgetExistingInstance())
        existing->dspListeners.XremoveListener (&manager);
}
