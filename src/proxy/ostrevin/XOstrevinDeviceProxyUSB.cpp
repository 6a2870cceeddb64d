// USB recovery of XOstrevinDeviceProxy: the boot loader's byte dialogue on
// the device's USB serial port.

#include "XOstrevinDeviceProxy.h"
#include <proxy/pelmor/XPelmorSerialDialogue.h>

#include <base/core/XLogger.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/utilities/XUtility.h>
#include <definitions/devices/XCardBasedDeviceDefinition.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>
#include <network/serial/XSerialPort.h>
#include <network/serial/XSerialPortInputStream.h>
#include <network/serial/XSerialPortOutputStream.h>

#include <thread>

namespace
{
    constexpr int xOstrevinUSBTickMs = 20;
    constexpr int xOstrevinUSBBufferSize = 512;
    constexpr juce::uint32 xOstrevinUSBTrailerSize = 14;

    struct XOstrevinUSBRow { int row; const char* english; };

    constexpr XOstrevinUSBRow xOstrevinUSBAborted      { 247, "Upgrade failure, user aborted." };
    constexpr XOstrevinUSBRow xOstrevinUSBTimeout      { 248, "Upgrade failure, operation timeout." };
    constexpr XOstrevinUSBRow xOstrevinUSBInitialising { 249, "Initializing for USB upgrade" };
    constexpr XOstrevinUSBRow xOstrevinUSBPowerCycle   { 250, "Please Power cycle the device ..." };
    constexpr XOstrevinUSBRow xOstrevinUSBPoweredUp    { 251, "Device power up detected. Proceed with firmware upgrade..." };
    constexpr XOstrevinUSBRow xOstrevinUSBSending      { 252, "Sending firmware data to device ..." };
    constexpr XOstrevinUSBRow xOstrevinUSBSuccess      { 253, "USB upgrade successful." };
    constexpr XOstrevinUSBRow xOstrevinUSBSystemError  { 254, "Upgrade failure: System Error." };
    constexpr int xOstrevinUSBLoadErrorRow = 214;

    constexpr XOstrevinUSBRow xOstrevinUSBLineLost     { 0, XPelmorSerialDialogue::C_lineLostText };   // row 0: no table row

    const juce::uint8 xOstrevinUSBPrompt[] = { 0x03, 0x03 };
    const juce::uint8 xOstrevinUSBAck[] = { 0x06, 0x02, 0x03 };

    bool xOstrevinUSBHolds (const juce::uint8* buffer, int filled, const juce::uint8* pattern, int length)
    {
        for (int at = 0; at + length <= filled; ++at)
            if (std::memcmp (buffer + at, pattern, (size_t) length) == 0)
                return true;

        return false;
    }

    void xOstrevinUSBDrain (XSerialPortInputStream& in)
    {
        juce::uint8 discard[xOstrevinUSBBufferSize];

        while (in.getTotalLength() > 0 && in.read (discard, xOstrevinUSBBufferSize) > 0)
        {
        }
    }
}

juce::String XOstrevinDeviceProxy::xusbText (int row, const char* english)
{
    auto* table = C_literalText.load();
    const auto text = table != nullptr ? table (row) : juce::String();
    return text.isNotEmpty() ? text : juce::String (english);
}

void XOstrevinDeviceProxy::xsetUSBProgress (int row, const char* english, double fraction, int action)
{
    xsetUSBStatus (xusbText (row, english), fraction, action);
}

void XOstrevinDeviceProxy::xsetUSBStatus (const juce::String& text, double fraction, int action)
{
    if (text.isNotEmpty())
    {
        const juce::ScopedLock sl (textLock);
        usbUpgradeText = text;
    }

    usbUpgradeFraction = fraction;

    if (action >= 0)
        XsendActionLetter ((XProxyActionType) action);
}

bool XOstrevinDeviceProxy::xclaimUSBUpgrade() noexcept
{
    bool idle = false;
    return usbUpgradeRunning.compare_exchange_strong (idle, true);
}

juce::String XOstrevinDeviceProxy::XgetUSBUpgradeText() const
{
    const juce::ScopedLock sl (textLock);
    return usbUpgradeText;
}

//==============================================================================
bool XOstrevinDeviceProxy::XloadUSBFirmwareFile (XKavrelFirmware::Ptr firmware, juce::String& errorText)
{
    if (firmware == nullptr)
        return false;

    // Only an image of this line goes through the boot loader's dialogue.
    if (firmware->firmwareType != XFIRMWARE_OSTREVIN_IMAGE)
    {
        errorText = C_usbLoadNotAvailable;
        XLogger::Xlog (XLOG_ERROR, "XOstrevinDeviceProxy->XloadUSBFirmwareFile: no USB recovery for this kind of firmware (port "
                                     + firmware->serialPortName + ")");
        return false;
    }

    if (XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_LOAD_USB_FIRMWARE, juce::var (firmware.get())))
        return true;

    errorText = xusbText (xOstrevinUSBLoadErrorRow, "Error loading in Firmware File. Abort.");
    return false;
}

bool XOstrevinDeviceProxy::xloadDeviceUSBFirmware (XKavrelFirmware* firmware)
{
    if (firmware == nullptr || firmware->serialPortName.isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinDeviceProxy::xloadDeviceUSBFirmware: Null firmware data or null serial port passed in!");
        return false;
    }

    if (! xclaimUSBUpgrade())
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinDeviceProxy::xloadDeviceUSBFirmware: Loading already in progress! Abort!");
        return false;
    }

    auto refuse = [this] (const char* text)
    {
        if (text != nullptr)
            XLogger::Xlog (XLOG_ERROR, text);

        usbUpgradeRunning = false;
        return false;
    };

    if (firmware->firmwareType != XFIRMWARE_OSTREVIN_IMAGE)
        return refuse (nullptr);

    if (xostrevinIdentity() == nullptr)
        return refuse ("XOstrevinDeviceProxy::xloadDeviceUSBFirmware: Invalid Device ID object");

    juce::uint32 count = 0, length = 0, first = 0, second = 0;
    auto* image = firmware->firmwareData.get();
    const auto size = firmware->firmwareSize;

    // The records must lie within the file before its trailer: a cut file
    // is refused before the port is touched.
    if (image == nullptr || size == 0 || ! XUtility::XgetOstrevinFirmwareInfo (image, size, count, length, first, second)
         || count == 0 || length == 0 || (juce::uint64) count * length > (juce::uint64) (size - xOstrevinUSBTrailerSize))
        return refuse ("XOstrevinDeviceProxy::xloadDeviceUSBFirmware: Invalid buffer size or invalid buffer data!");

    juce::String model;

    if (auto* ostrevin = dynamic_cast<XOstrevinDeviceDefinition*> (XgetDeviceDefinitionCache()))
        model = ostrevin->XgetBaseName();
    else if (auto* cards = dynamic_cast<XCardBasedDeviceDefinition*> (XgetDeviceDefinitionCache()))
        model = cards->XgetBaseName();

    if (! XUtility::XinsertModelStringIntoOstrevinFirmware (image, count, length, size, model, model))
        return refuse ("XOstrevinDeviceProxy::xloadDeviceUSBFirmware: Invalid buffer size or invalid buffer data!");

    auto setUpgrading = [this] (bool on)
    {
        const juce::ScopedLock sl (deviceMutex);

        if (auto* id = xostrevinIdentity())
            id->deviceFirmwareUpgrade = on;
    };

    setUpgrading (true);
    XsendActionLetter (XPROXY_ACTION_VERSION_CHANGED);

    const bool result = xprocessOstrevinUSBFirmwareUpgrade (firmware->serialPortName, image, count, length, first, second);

    setUpgrading (false);
    usbUpgradeRunning = false;
    return result;
}

//==============================================================================
bool XOstrevinDeviceProxy::xprocessOstrevinUSBFirmwareUpgrade (const juce::String& port, unsigned char* image, unsigned recordCount,
                                                                unsigned recordLength, unsigned startByte1, unsigned startByte2)
{
    if (image == nullptr || port.isEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinDeviceProxy::xprocessOstrevinUSBFirmwareUpgrade: Invalid firmware data or serial port");
        return false;
    }

    usbUpgradeAbortRequest = false;

    // Eight data bits, no parity, one stop bit and no flow control: the line's defaults.
    XSerialPortConfig settings;
    settings.speed = 115200;

    auto serial = std::make_unique<XSerialPort> (port, settings);

    if (! serial->XisOpen())
        return false;

    // The streams go before the port on every path.
    std::unique_ptr<XSerialPortOutputStream> out;
    std::unique_ptr<XSerialPortInputStream> in;

    auto finish = [&] (const XOstrevinUSBRow& text, double fraction, int action, bool drain, bool result)
    {
        if (drain && in != nullptr)
            xOstrevinUSBDrain (*in);

        in.reset();
        out.reset();
        serial.reset();
        xsetUSBProgress (text.row, text.english, fraction, action);
        return result;
    };

    try
    {
        out = std::make_unique<XSerialPortOutputStream> (serial.get());
        in = std::make_unique<XSerialPortInputStream> (serial.get());

        if (usbUpgradeAbortRequest)
            return finish (xOstrevinUSBAborted, 0.0, XPROXY_ACTION_USB_SECOND_OUTCOME, true, false);

        const juce::uint8 start[4] = { 0x02, (juce::uint8) startByte1, (juce::uint8) startByte2, 0x03 };
        juce::uint8 buffer[xOstrevinUSBBufferSize];
        int filled = 0, state = 0, budget = 0;
        unsigned record = 0;

        auto receive = [&]
        {
            if (filled < xOstrevinUSBBufferSize)
                filled += juce::jmax (0, in->read (buffer + filled, xOstrevinUSBBufferSize - filled));
        };

        auto sendStart = [&]
        {
            out->write (start, sizeof (start));
            out->flush();
            filled = 0;
            budget = 4000;
            state = 3;
        };

        for (;;)
        {
            switch (state)
            {
                case 0:
                    xsetUSBProgress (xOstrevinUSBInitialising.row, xOstrevinUSBInitialising.english, 0.0, XPROXY_ACTION_USB_PROGRESS);
                    xOstrevinUSBDrain (*in);
                    filled = 0;
                    record = 0;
                    budget = 1000;
                    state = 1;
                    break;

                case 1:
                    if (budget > 0)
                    {
                        receive();

                        if (xOstrevinUSBHolds (buffer, filled, xOstrevinUSBPrompt, 2))
                            sendStart();
                    }
                    else
                    {
                        xsetUSBProgress (xOstrevinUSBPowerCycle.row, xOstrevinUSBPowerCycle.english, 0.0, XPROXY_ACTION_USB_PROGRESS);
                        filled = 0;
                        budget = 120000;
                        state = 2;
                    }
                    break;

                case 2:
                    if (budget <= 0)
                        return finish (xOstrevinUSBTimeout, 0.0, XPROXY_ACTION_USB_SECOND_OUTCOME, true, false);

                    receive();

                    if (xOstrevinUSBHolds (buffer, filled, xOstrevinUSBPrompt, 2))
                    {
                        xsetUSBProgress (xOstrevinUSBPoweredUp.row, xOstrevinUSBPoweredUp.english, 0.0, XPROXY_ACTION_USB_PROGRESS);
                        xOstrevinUSBDrain (*in);
                        sendStart();
                    }
                    break;

                case 3:
                    if (budget <= 0)
                        return finish (xOstrevinUSBTimeout, 0.0, XPROXY_ACTION_USB_SECOND_OUTCOME, true, false);

                    receive();

                    if (xOstrevinUSBHolds (buffer, filled, xOstrevinUSBAck, 3))
                    {
                        budget = 0;
                        filled = 0;
                        state = 4;
                    }
                    break;

                case 4:
                    xOstrevinUSBDrain (*in);
                    out->write (image + (size_t) record * recordLength, recordLength);
                    out->flush();
                    filled = 0;
                    budget = 10000;
                    state = 5;
                    break;

                default:
                    if (budget <= 0)
                        return finish (xOstrevinUSBTimeout, 0.0, XPROXY_ACTION_USB_SECOND_OUTCOME, true, false);

                    receive();

                    if (xOstrevinUSBHolds (buffer, filled, xOstrevinUSBAck, 3))
                    {
                        if (++record >= recordCount)
                            return finish (xOstrevinUSBSuccess, 1.0, XPROXY_ACTION_USB_FIRST_OUTCOME, false, true);

                        xsetUSBProgress (xOstrevinUSBSending.row, xOstrevinUSBSending.english,
                                         (double) record / (double) recordCount, XPROXY_ACTION_USB_PROGRESS);
                        budget = 0;
                        filled = 0;
                        state = 4;
                    }
                    break;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (xOstrevinUSBTickMs));

            if (budget > 0)
                budget -= xOstrevinUSBTickMs;

            if (usbUpgradeAbortRequest)
                return finish (xOstrevinUSBAborted, 0.0, XPROXY_ACTION_USB_SECOND_OUTCOME, true, false);

            if (in->XisLineLost())
                return finish (xOstrevinUSBLineLost, 0.0, XPROXY_ACTION_USB_SECOND_OUTCOME, false, false);
        }
    }
    catch (...)
    {
        // The port was opened for exclusive use: it is closed here too.
        return finish (xOstrevinUSBSystemError, 0.0, XPROXY_ACTION_USB_SECOND_OUTCOME, false, false);
    }
}
