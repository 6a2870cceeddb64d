// The firmware side of XOstrevinDeviceProxy: an image or zip package loaded
// in segments, read back and compared before the device is told to run it,
// or a touch panel's application package in one message.

#include "XOstrevinDeviceProxy.h"
#include "XOstrevinProxyRequests.h"

#include <base/core/XLogger.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <network/ostrevin/XOstrevinCPUDataLoad.h>
#include <network/tcp/XTCPClient.h>

namespace
{
    constexpr int xOstrevinFirmwareLabel = 623;
    constexpr int xOstrevinFirmwareRowLoadError = 214;
    constexpr juce::uint32 xOstrevinAndroidMinimum = 14;
    constexpr juce::uint32 xOstrevinAndroidMaximum = 40000000;

    void xOstrevinFirmwareLog (const char* operation, const juce::String& text)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XOstrevinDeviceProxy::") + operation + ": " + text);
    }

    /** The segmented upload of the image with the data message of class Message. */
    template <typename Message>
    bool xOstrevinFirmwareUpload (XDeviceID* target, juce::uint16 segment, juce::uint8* data, juce::uint32 size)
    {
        Message message;
        message.XinitializeMessage();
        message.XloadCommand (XOSTREVIN_CPU_LOAD_FIRMWARE_DATA, 0);
        return XOstrevinService::xtcpSendCommandSequenceAndGetReply (target, XOSTREVIN_SEQUENCE_UPLOAD, XOSTREVIN_CPU_LOAD_FIRMWARE_BEGIN,
                                                                     XOSTREVIN_CPU_READ_FIRMWARE_END, segment, &message, data, size,
                                                                     false, xOstrevinFirmwareLabel);
    }
}

std::atomic<juce::String (*) (int row)> XOstrevinDeviceProxy::C_literalText { nullptr };

bool XOstrevinDeviceProxy::XloadFirmwareFile (XKavrelFirmware* firmware, juce::String& error)
{
    if (firmware == nullptr)
        return false;

    if (XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_LOAD_FIRMWARE, juce::var (firmware)))
        return true;

    auto* text = C_literalText.load();
    error = text != nullptr ? text (xOstrevinFirmwareRowLoadError) : juce::String ("Error loading in Firmware File. Abort.");
    return false;
}

bool XOstrevinDeviceProxy::xsendFirmwareRunCommand()
{
    auto client = ostrevinService.xgetTCPClient();
    bool sent = false;

    if (client != nullptr)
    {
        XOstrevinProxyRequest<XOstrevinCPUCommandMessage> run (XOSTREVIN_CPU_START_FIRMWARE_UPGRADE);
        run.XstampAddresses (XgetDeviceMacAddress(), XOSTREVIN_MARKER_TCP);
        auto* connection = run.XupdateMessageLengthAndCRC()
                               ? client->xgetConnection (XgetDeviceIPAddressString(), XOstrevinService::C_portTCP, true)
                               : nullptr;

        if (connection == nullptr)
            XLogger::Xlog (XLOG_ERROR, "XTCPClient->XsendMessage: Failed to get connection! Aborted!");
        else
            sent = connection->XsendMessage (run.XgetBuffer(), juce::jmin (run.XgetBufferLength(), (juce::uint32) run.XgetLengthField() + 2));

        if (connection != nullptr)
            client->XreleaseConnection (connection);

        if (! sent)
            XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xtcpSendCommand: Error writing TCP message with NO reply to remote");
    }

    if (! sent)
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XsendDeviceFirmwareUpgradeRunRequest: Error sending firmware upgrade run command to device");

    return sent;
}

bool XOstrevinDeviceProxy::xloadDeviceFirmware (XKavrelFirmware* firmware)
{
    const char* operation = "xloadDeviceFirmware";

    if (firmware == nullptr)
    {
        xOstrevinFirmwareLog (operation, "Null firmware data passed in!");
        return false;
    }

    const bool zip = firmware->firmwareType == XFIRMWARE_OSTREVIN_ZIP;

    if (! zip && firmware->firmwareType != XFIRMWARE_OSTREVIN_IMAGE)
        return false;

    if (xostrevinIdentity() == nullptr)
    {
        xOstrevinFirmwareLog (operation, "Invalid Device ID object");
        return false;
    }

    if (firmware->firmwareSize == 0 || firmware->firmwareData == nullptr)
    {
        xOstrevinFirmwareLog (operation, "Invalid buffer size!");
        return false;
    }

    if (! XtryClaimDevice ("firmware load"))
        return false;

    const auto segment = (juce::uint16) (zip ? 4096 : 512);
    const auto size = firmware->firmwareSize;
    juce::HeapBlock<juce::uint8> readBack (size, true);
    XsetLocalProgressSteps (2);
    progressPlanOwned = true;

    auto fail = [&] (const juce::String& text)
    {
        xOstrevinFirmwareLog (operation, text);
        progressPlanOwned = false;
        XreleaseDevice();
        return false;
    };

    const bool loaded = zip ? xOstrevinFirmwareUpload<XOstrevinCPUZipFirmwareLoadMessage> (identity.get(), segment, firmware->firmwareData.get(), size)
                            : xOstrevinFirmwareUpload<XOstrevinCPUFirmwareLoadMessage> (identity.get(), segment, firmware->firmwareData.get(), size);

    if (! loaded)
        return fail ("error loading device firmware!");

    const bool read = zip ? XOstrevinService::XreadZipFirmwareFromDevice (identity.get(), readBack.get(), size, segment)
                          : XOstrevinService::XreadFirmwareFromDevice (identity.get(), readBack.get(), size, segment);

    if (! read)
        return fail ("error loading device firmware!");

    for (juce::uint32 p = 0; p < size; ++p)
        if (readBack[p] != firmware->firmwareData[p])
            return fail ("Validation error at positoin :" + juce::String (p) + " value:" + juce::String (firmware->firmwareData[p])
                         + " device value:" + juce::String (readBack[p]));

    if (! xsendFirmwareRunCommand())
        return fail ("error sending upgrade run command!");

    {
        const juce::ScopedLock sl (deviceMutex);

        if (auto* id = xostrevinIdentity())
            id->deviceFirmwareUpgrade = true;
    }

    progressPlanOwned = false;
    XreleaseDevice();
    XsendActionLetter (XPROXY_ACTION_VERSION_CHANGED);
    return true;
}

bool XOstrevinDeviceProxy::xloadAndroidDeviceFirmware (XKavrelFirmware* firmware)
{
    const char* operation = "xloadAndroidDeviceFirmware";

    if (firmware == nullptr)
    {
        xOstrevinFirmwareLog (operation, "Null firmware data passed in!");
        return false;
    }

    if (firmware->firmwareType != XFIRMWARE_ANDROID_ZIP)
        return false;

    if (xostrevinIdentity() == nullptr)
    {
        xOstrevinFirmwareLog (operation, "Invalid Device ID object");
        return false;
    }

    const auto size = firmware->firmwareSize;

    if (size < xOstrevinAndroidMinimum || size > xOstrevinAndroidMaximum || firmware->firmwareData == nullptr)
    {
        xOstrevinFirmwareLog (operation, "Invalid buffer size!");
        return false;
    }

    juce::HeapBlock<juce::uint8> buffer ((size_t) size + 100, true);
    XOstrevinCPUPCDataLoadMessage request;
    XOstrevinProxyReply<XOstrevinCPUCommandMessage> reply;
    bool sent = false;

    if (request.XinitializeMessage (buffer.get(), size + 100))
    {
        request.XloadCommand (XOSTREVIN_CPU_LOAD_TABLET_FIRMWARE, 0);
        sent = request.XloadData ("AndroidApp.zip", firmware->firmwareData.get(), size)
                && ostrevinService.xgetTCPClient() != nullptr
                && XOstrevinService::xtcpSendExtendedMessageCommandAndGetReply (identity.get(), &request, &reply);
    }

    if (! sent)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XloadAndroidFirmwareToDevice: Error sending Android Firmware upgrade Request to device!");
        xOstrevinFirmwareLog (operation, "error loading Android device firmware!");
        return false;
    }

    const juce::ScopedLock sl (deviceMutex);

    if (auto* id = xostrevinIdentity())
        id->deviceFirmwareUpgrade = true;

    return true;
}
