// The serial boot console of XPelmorDeviceProxy: command 30 (boot into
// recovery or diagnostic mode) and the three USB recovery procedures.

#include "XPelmorDeviceProxy.h"

#include "XPelmorRecoveryFrames.h"
#include "XPelmorSerialDialogue.h"

#include <base/core/XLogger.h>
#include <base/firmware/XPelmorRecoveryFirmware.h>

#include <cstring>

namespace
{
    constexpr int xPelmorUSBLowBaud = 57600;
    constexpr int xPelmorUSBLoaderBaud = 115200;
    constexpr int xPelmorUSBFastBaud = 460800;

    const char* const xPelmorUSBAnyKeyPrompt = "Hit any key to stop autoboot: ";
    const char* const xPelmorUSBEnterPrompt = "Hit 'ENTER' to stop autoboot: ";
    const char* const xPelmorUSBMacPrompt = "Seting MAC Address";
    const char* const xPelmorUSBRunRecovery = "run rcvboot\r";

    const juce::uint8 xPelmorUSBBootDetected[] = { 0x0C, 0x06, 0x09 };
    const juce::uint8 xPelmorUSBLoaderReady[] = { 0xBF, 0x0D, 0x00, 0x00 };
    const juce::uint8 xPelmorUSBProgramRunning[] = { 0x03, 0x03 };
    const juce::uint8 xPelmorUSBAcknowledged[] = { 0x06, 0x02, 0x03 };
    const juce::uint8 xPelmorUSBBootRefused[] = { 0x05, 0x08, 0x01 };
    const juce::uint8 xPelmorUSBVerifyError[] = { 0x09, 0x04, 0x07 };
    const juce::uint8 xPelmorUSBCRCError[] = { 0x08, 0x02, 0x09 };
    const juce::uint8 xPelmorUSBReady[] = { 0x03 };
    const juce::uint8 xPelmorUSBNextBlock[] = { 0x01, 0x02, 0x03, 0x04 };
    const juce::uint8 xPelmorUSBWriteError[] = { 0x01, 0x02, 0x03, 0x05 };
    const juce::uint8 xPelmorUSBBlockCRCError[] = { 0x01, 0x02, 0x03, 0x06 };
    const juce::uint8 xPelmorUSBSPIError[] = { 0x01, 0x02, 0x03, 0x07 };
    const juce::uint8 xPelmorUSBCPUBootIDs[2][2] = { { 0x20, 0x50 }, { 0x21, 0x50 } };

    constexpr juce::uint32 xPelmorUSBCPUBlocks = XPelmorRecoveryFrames::C_flashImageSize / XPelmorRecoveryFrames::C_cpuBlockSize;
    constexpr juce::uint32 xPelmorUSBWallPlateBlocks = XPelmorRecoveryFrames::C_flashImageSize / XPelmorRecoveryFrames::C_wallPlateBlockSize;

    template <size_t n>
    bool xPelmorUSBFind (XPelmorSerialDialogue& d, const juce::uint8 (&reply)[n])
    {
        return d.XgetBuffer().Xfind (reply, (int) n);
    }

    /** Sends one block frame: marker, and for data the block and its check. */
    void xPelmorUSBSendBlock (XPelmorSerialDialogue& d, const juce::uint8* block, juce::uint32 length)
    {
        const auto frame = XPelmorRecoveryFrames::XmakeBlockFrame (block, length);

        if (frame.erased)
        {
            d.Xwrite ({ XPelmorRecoveryFrames::C_markerErased });
            return;
        }

        d.Xwrite ({ XPelmorRecoveryFrames::C_markerData });
        d.Xwrite (block, length);
        d.Xwrite (frame.check, sizeof (frame.check));
    }

    /** Reads the console and decides a boot ID: the fail row (301, or 248 for
        a time-out without any byte) comes back with XREFUSED. */
    XSerialConsoleBuffer::XDecision xPelmorUSBReadBootID (XPelmorSerialDialogue& d, const juce::uint8 (*accepted)[2], int count,
                                                          int& failRow)
    {
        d.XreadAvailable();
        const bool timedOut = d.XgetTimeOut() <= 0;
        const auto decision = d.XgetBuffer().XdecidePair (accepted, count, timedOut);
        failRow = timedOut && d.XgetBuffer().XgetFill() == 0 ? 248 : 301;
        return decision;
    }

    /** Answers the boot loader's autoboot prompt, when it is there, with five
        single returns and, 3 s later, "run rcvboot"; true when it was. */
    bool xPelmorUSBAnswerAutoboot (XPelmorSerialDialogue& d)
    {
        if (! d.XgetBuffer().XfindText (xPelmorUSBAnyKeyPrompt) && ! d.XgetBuffer().XfindText (xPelmorUSBEnterPrompt))
            return false;

        for (int i = 0; i < 5; ++i)
            d.Xwrite ({ 0x0D });

        d.Xpause (3000);
        d.Xwrite (xPelmorUSBRunRecovery, std::strlen (xPelmorUSBRunRecovery));
        return true;
    }
}

//==============================================================================
juce::String XPelmorDeviceProxy::xmessageText (int row)
{
    // The table lives above this layer; without it the row number still tells
    // a reader of the log which text was meant.
    auto* table = C_literalText.load();
    const auto text = table != nullptr ? table (row) : juce::String();
    return text.isNotEmpty() ? text : "#" + juce::String (row);
}

bool XPelmorDeviceProxy::xrefuseUSBDialogue (const juce::String& logLine, int row)
{
    if (logLine.isNotEmpty())
        XLogger::Xlog (XLOG_ERROR, logLine);

    xsetUSBStatus (xmessageText (row), 0.0, XPROXY_ACTION_USB_SECOND_OUTCOME);
    return false;
}

void XPelmorDeviceProxy::xsetUpgradingFlag (bool on)
{
    const juce::ScopedLock sl (deviceMutex);

    if (auto* pelmor = XgetPelmorDeviceID())
        pelmor->deviceUpgrading = on;
}

//==============================================================================
bool XPelmorDeviceProxy::XbootDeviceIntoRecoveryMode (const juce::String& portPath, int kind)
{
    return XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_BOOT_RECOVERY, juce::var (portPath), juce::var (kind));
}

bool XPelmorDeviceProxy::XloadUSBFirmwareFile (XKavrelFirmware::Ptr firmware, juce::String& errorText)
{
    if (firmware == nullptr)
        return false;

    if (dynamic_cast<XPelmorRecoveryFirmware*> (firmware.get()) == nullptr)
        return XOstrevinDeviceProxy::XloadUSBFirmwareFile (firmware, errorText);

    if (XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_LOAD_USB_FIRMWARE, juce::var (firmware.get())))
        return true;

    errorText = xmessageText (214);
    return false;
}

bool XPelmorDeviceProxy::xloadDeviceUSBFirmware (XKavrelFirmware* firmware)
{
    auto* recovery = dynamic_cast<XPelmorRecoveryFirmware*> (firmware);

    if (recovery == nullptr || recovery->serialPortName.isEmpty())
        return xrefuseUSBDialogue ("XPelmorDeviceProxy::xloadDeviceUSBFirmware: Null firmware data or null serial port passed in!", 214);

    // The load that runs keeps its status, flags and letters.
    if (! xclaimUSBUpgrade())
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorDeviceProxy::xloadDeviceUSBFirmware: Loading already in progress! Abort!");
        return false;
    }

    bool result = false;

    if (XgetPelmorDeviceID() == nullptr)
    {
        xrefuseUSBDialogue ("XPelmorDeviceProxy::xloadDeviceUSBFirmware: Invalid Device ID object", 214);
    }
    else
    {
        xsetUpgradingFlag (true);
        XsendActionLetter (XPROXY_ACTION_VERSION_CHANGED);

        switch ((int) recovery->recoveryType)
        {
            case XRECOVERY_PELMOR_MAIN_BOARD:
            case XRECOVERY_PELMOR_IO_BOARD:
            case XRECOVERY_TOLK_FRONT_PANEL:
                result = xprocessPelmorUSBMainIOFirmwareUpgrade ((int) recovery->recoveryType, recovery->serialPortName,
                                                                 recovery->part1Data.get(), recovery->part1Size,
                                                                 recovery->recoveryBootID[0], recovery->recoveryBootID[1]);
                break;

            case XRECOVERY_PELMOR_CPU_BOARD:
                result = xprocessPelmorUSBDSPFirmwareUpgrade (recovery->serialPortName, recovery->part1Data.get(), recovery->part1Size,
                                                              recovery->part2Data.get(), recovery->part2Size, 0, 0);
                break;

            default:
                xrefuseUSBDialogue ("XPelmorDeviceProxy::xloadDeviceUSBFirmware: recovery kind "
                                      + juce::String ((int) recovery->recoveryType) + " has no USB procedure", 214);
                break;
        }

        xsetUpgradingFlag (false);
    }

    XsetUSBUpgradeRunning (false);
    XsendActionLetter (XPROXY_ACTION_VERSION_CHANGED);
    return result;
}

//==============================================================================
std::unique_ptr<XPelmorSerialDialogue> XPelmorDeviceProxy::xmakeSerialDialogue (const juce::String& port)
{
    XPelmorSerialDialogue::XSink sink;
    sink.status = [this] (const juce::String& text, double progress, bool letter)
    {
        xsetUSBStatus (text, progress, letter ? XPROXY_ACTION_USB_PROGRESS : -1);
    };
    sink.outcome = [this] (bool success)
    {
        XsendActionLetter (success ? XPROXY_ACTION_USB_FIRST_OUTCOME : XPROXY_ACTION_USB_SECOND_OUTCOME);
    };
    sink.abortRequested = [this] { return XisUSBUpgradeAbortRequested(); };
    sink.messageText = [] (int row) { return xmessageText (row); };

    return std::make_unique<XPelmorSerialDialogue> (port, std::move (sink), serialPollPauseMs.load());
}

bool XPelmorDeviceProxy::xbootDeviceIntoRecoveryMode (const juce::String& portPath, int kind)
{
    if (portPath.isEmpty())
        return xrefuseUSBDialogue ("XPelmorDeviceProxy::xbootDeviceIntoRecoveryMode: Invalid serial port", 303);

    if (kind < XRECOVERY_BOOT_RECOVERY_MODE || kind > XRECOVERY_BOOT_FULL_DIAGNOSTIC)
        return xrefuseUSBDialogue ("XPelmorDeviceProxy::xbootDeviceIntoRecoveryMode: Invalid boot type", 214);

    xclearUSBUpgradeAbortRequest();
    auto d = xmakeSerialDialogue (portPath);

    if (! d->Xreopen (xPelmorUSBLowBaud))
        return xrefuseUSBDialogue ("XPelmorDeviceProxy::xbootDeviceIntoRecoveryMode: cannot open " + portPath, 303);

    try
    {
        d->Xstatus (xmessageText (329), 0.0);

        for (;;)
        {
            if (! d->XbeginPoll (false))
                return d->Xfail();

            d->XreadAvailable();

            if (kind == XRECOVERY_BOOT_RECOVERY_MODE)
            {
                if (xPelmorUSBAnswerAutoboot (*d))
                {
                    d->Xstatus (xmessageText (330), 1.0);
                    break;
                }
            }
            else if (d->XgetBuffer().XfindText (xPelmorUSBMacPrompt))
            {
                const bool quick = kind == XRECOVERY_BOOT_QUICK_DIAGNOSTIC;
                d->Xwrite (quick ? "g1" : "g0", 2);
                d->Xstatus (quick ? "Running diagnostic Quick Test mode" : "Running diagnostic Full Test mode", 1.0);
                break;
            }

            d->XendPoll();
        }

        d->XendPoll();
        d->Xpause (kind == XRECOVERY_BOOT_RECOVERY_MODE ? 60000 : 5000);
        return d->Xsucceed (xmessageText (331), 1.0);
    }
    catch (...)
    {
        return d->Xfail (xmessageText (254));
    }
}

//==============================================================================
bool XPelmorDeviceProxy::xprocessPelmorUSBDSPFirmwareUpgrade (const juce::String& serialPort, unsigned char* program,
                                                              unsigned int programLength, unsigned char* flashImage,
                                                              unsigned int flashImageLength, unsigned char, unsigned char)
{
    if (program == nullptr || flashImage == nullptr || serialPort.isEmpty()
         || ! XPelmorRecoveryFrames::XisFlashImageLength (flashImageLength)
         || ! XPelmorRecoveryFrames::XisRecoveryProgramLength (programLength))
        return xrefuseUSBDialogue ("XPelmorDeviceProxy::xprocessPelmorUSBDSPFirmwareUpgrade: Invalid firmware data or serial port", 298);

    xclearUSBUpgradeAbortRequest();
    auto d = xmakeSerialDialogue (serialPort);

    if (! d->Xreopen (xPelmorUSBLowBaud))
        return xrefuseUSBDialogue ("XPelmorDeviceProxy: cannot open the serial port " + serialPort, 303);

    enum { start, waitCPU, waitBootID, switchToLoader, waitLoader, ping, erase, sendBlock, waitAck, waitReboot, done };
    juce::uint32 block = 0;
    int eraseMs = 0;

    try
    {
        for (;;)
        {
            const bool timed = d->XgetState() != start && d->XgetState() != waitBootID && d->XgetState() != sendBlock && d->XgetState() != done;

            if (! d->XbeginPoll (timed))
                return d->Xfail();

            switch (d->XgetState())
            {
                case start:
                    d->Xstatus (xmessageText (249), 0.0);
                    d->XdropInput();
                    d->Xwrite ({ 0x07, 0x01, 0x06 });
                    d->XsetState (waitCPU);
                    d->XsetTimeOut (60000);
                    break;

                case waitCPU:
                    d->XreadAvailable();

                    if (xPelmorUSBFind (*d, xPelmorUSBBootDetected))
                    {
                        d->Xstatus (xmessageText (299), XgetUSBUpgradeFraction());
                        d->XsetState (waitBootID);
                        d->XsetTimeOut (60000);
                    }
                    break;

                case waitBootID:
                {
                    int failRow = 0;
                    const auto decision = xPelmorUSBReadBootID (*d, xPelmorUSBCPUBootIDs, 2, failRow);

                    if (decision == XSerialConsoleBuffer::XREFUSED)
                        return d->Xfail (xmessageText (failRow));

                    if (decision == XSerialConsoleBuffer::XACCEPTED)
                    {
                        d->Xstatus (xmessageText (300), 0.0);
                        block = 0;
                        d->XsetState (switchToLoader);
                        d->XsetTimeOut (60000);
                    }
                    break;
                }

                case switchToLoader:
                    if (! d->Xreopen (xPelmorUSBLoaderBaud))
                        return d->Xfail (xmessageText (303));

                    d->Xpause (3000);
                    d->Xwrite ({ 0x40 });
                    d->Xstatus (xmessageText (302), 0.0);
                    d->XsetState (waitLoader);
                    d->XsetTimeOut (60000);
                    break;

                case waitLoader:
                    d->XreadAvailable();

                    if (xPelmorUSBFind (*d, xPelmorUSBLoaderReady))
                    {
                        d->Xstatus (xmessageText (304), 0.0);

                        for (juce::uint32 at = 0; at + 4 <= programLength; at += 4)
                        {
                            d->Xwrite (program + at, 4);
                            d->Xpause (1);
                        }

                        if (! d->Xreopen (xPelmorUSBFastBaud))
                            return d->Xfail (xmessageText (303));

                        d->Xstatus (xmessageText (305), 0.0);
                        d->XsetState (ping);
                        d->XsetTimeOut (60000);
                    }
                    break;

                case ping:
                    d->XreadAvailable();

                    if (xPelmorUSBFind (*d, xPelmorUSBProgramRunning))
                    {
                        d->Xwrite ({ 0x02, 0x50, 0x20, 0x03 });
                        d->Xstatus (xmessageText (306), 0.0);
                        d->XsetState (erase);
                        d->XsetTimeOut (600000);
                        eraseMs = 0;
                    }
                    else
                    {
                        d->Xwrite ({ 0x7E });
                    }
                    break;

                case erase:
                    d->XreadAvailable();

                    if (xPelmorUSBFind (*d, xPelmorUSBAcknowledged))
                    {
                        d->XsetState (sendBlock);
                    }
                    else if (xPelmorUSBFind (*d, xPelmorUSBBootRefused))
                    {
                        return d->Xfail (xmessageText (301));
                    }
                    else
                    {
                        eraseMs += XPelmorSerialDialogue::C_pollMs;

                        if (eraseMs % 1000 == 0)
                        {
                            const int seconds = eraseMs / 1000;
                            d->Xstatus (xmessageText (307) + juce::String (seconds / 60) + ":" + juce::String (seconds % 60),
                                        XgetUSBUpgradeFraction());
                        }
                    }
                    break;

                case sendBlock:
                    d->XdropInput();
                    xPelmorUSBSendBlock (*d, flashImage + (size_t) block * XPelmorRecoveryFrames::C_cpuBlockSize,
                                         XPelmorRecoveryFrames::C_cpuBlockSize);
                    d->XsetState (waitAck);
                    d->XsetTimeOut (10000);
                    break;

                case waitAck:
                    d->XreadAvailable();

                    if (xPelmorUSBFind (*d, xPelmorUSBAcknowledged))
                    {
                        if (++block == xPelmorUSBCPUBlocks)
                        {
                            d->Xstatus (xmessageText (308), 0.0);

                            if (! d->Xreopen (xPelmorUSBLowBaud))
                                return d->Xfail (xmessageText (303));

                            d->XsetState (waitReboot);
                            d->XsetTimeOut (999000);
                            break;
                        }

                        d->Xstatus (xmessageText (252), (double) block / xPelmorUSBCPUBlocks);

                        if (block % 100 == 0 && ! d->Xreopen (xPelmorUSBFastBaud))
                            return d->Xfail();

                        d->XsetState (sendBlock);
                    }
                    else if (xPelmorUSBFind (*d, xPelmorUSBVerifyError))
                    {
                        return d->Xfail (xmessageText (309));
                    }
                    else if (xPelmorUSBFind (*d, xPelmorUSBCRCError))
                    {
                        return d->Xfail (xmessageText (310));
                    }
                    break;

                case waitReboot:
                    d->XreadAvailable();

                    if (xPelmorUSBAnswerAutoboot (*d))
                        d->XsetState (done);
                    break;

                default:
                    return d->Xsucceed (xmessageText (253), 1.0);
            }

            d->XendPoll();
        }
    }
    catch (...)
    {
        return d->Xfail (xmessageText (254));
    }
}

//==============================================================================
bool XPelmorDeviceProxy::xprocessPelmorUSBMainIOFirmwareUpgrade (int kind, const juce::String& serialPort, unsigned char* image,
                                                                 unsigned int imageLength, unsigned char bootIdHigh,
                                                                 unsigned char bootIdLow)
{
    const int blocks = XPelmorRecoveryFrames::XmainIOBlockCount (imageLength);

    if (image == nullptr || serialPort.isEmpty() || blocks < 0
         || (kind != XRECOVERY_PELMOR_MAIN_BOARD && kind != XRECOVERY_PELMOR_IO_BOARD && kind != XRECOVERY_TOLK_FRONT_PANEL))
        return xrefuseUSBDialogue ("XPelmorDeviceProxy::xprocessPelmorUSBMainIOFirmwareUpgrade: Invalid firmware data or serial port", 298);

    xclearUSBUpgradeAbortRequest();
    auto d = xmakeSerialDialogue (serialPort);

    if (! d->Xreopen (xPelmorUSBLowBaud))
        return xrefuseUSBDialogue ("XPelmorDeviceProxy: cannot open the serial port " + serialPort, 303);

    enum { start, waitBoot, checkBootID, waitRequest, sendBlock };
    const juce::uint8 boardBootID[1][2] = { { bootIdLow, bootIdHigh } };
    const bool mainBoard = kind == XRECOVERY_PELMOR_MAIN_BOARD;
    int block = 0;

    try
    {
        for (;;)
        {
            if (! d->XbeginPoll (d->XgetState() != start && d->XgetState() != sendBlock && d->XgetState() != checkBootID))
                return d->Xfail();

            switch (d->XgetState())
            {
                case start:
                    d->Xstatus (xmessageText (mainBoard ? 311 : 312), 0.0);
                    d->XdropInput();

                    if (mainBoard)
                        d->Xwrite ({ 0x05, 0x03, 0x08 });
                    else if (kind == XRECOVERY_PELMOR_IO_BOARD)
                        d->Xwrite ({ 0x06, 0x09, 0x02, bootIdHigh, bootIdLow });
                    else
                        d->Xwrite ({ 0x08, 0x02, 0x07, bootIdHigh, bootIdLow });

                    d->XsetState (waitBoot);
                    d->XsetTimeOut (240000);
                    break;

                case waitBoot:
                    d->XreadAvailable();

                    if (xPelmorUSBFind (*d, xPelmorUSBBootDetected))
                    {
                        if (mainBoard)
                        {
                            d->Xstatus ("Main board " + xmessageText (315), XgetUSBUpgradeFraction());
                            d->XsetState (checkBootID);
                        }
                        else
                        {
                            d->Xstatus ("I/O board " + xmessageText (316), 0.0);
                            block = 0;
                            d->XsetState (waitRequest);
                        }

                        d->XsetTimeOut (240000);
                    }
                    break;

                case checkBootID:
                {
                    int failRow = 0;
                    const auto decision = xPelmorUSBReadBootID (*d, boardBootID, 1, failRow);

                    if (decision == XSerialConsoleBuffer::XREFUSED)
                        return d->Xfail (xmessageText (failRow));

                    if (decision == XSerialConsoleBuffer::XACCEPTED)
                    {
                        d->Xstatus ("Main board " + xmessageText (316), 0.0);
                        block = 0;
                        d->XsetState (waitRequest);
                        d->XsetTimeOut (240000);
                    }
                    break;
                }

                case waitRequest:
                    d->XreadAvailable();

                    if (xPelmorUSBFind (*d, xPelmorUSBNextBlock))
                    {
                        if (block >= blocks)
                            return d->Xsucceed (xmessageText (253), 1.0);

                        d->Xstatus (xmessageText (252), (double) block / blocks);
                        d->XsetState (sendBlock);
                    }
                    else if (xPelmorUSBFind (*d, xPelmorUSBWriteError))
                    {
                        return d->Xfail (xmessageText (313));
                    }
                    else if (xPelmorUSBFind (*d, xPelmorUSBBlockCRCError))
                    {
                        return d->Xfail (xmessageText (310));
                    }
                    else if (xPelmorUSBFind (*d, xPelmorUSBSPIError))
                    {
                        return d->Xfail (xmessageText (314));
                    }
                    break;

                default:
                    d->Xwrite (image + (size_t) block * XPelmorRecoveryFrames::C_mainIOBlockSize, XPelmorRecoveryFrames::C_mainIOBlockSize);

                    if (kind == XRECOVERY_PELMOR_IO_BOARD && block == 1)
                        d->Xpause (1000);

                    ++block;
                    d->XsetState (waitRequest);
                    d->XsetTimeOut (240000);
                    break;
            }

            d->XendPoll();
        }
    }
    catch (...)
    {
        return d->Xfail (xmessageText (254));
    }
}

//==============================================================================
bool XPelmorDeviceProxy::xprocessQuiloUSBFirmwareUpgrade (const juce::String& serialPort, unsigned char* image,
                                                          unsigned int imageLength, bool, bool)
{
    if (image == nullptr || serialPort.isEmpty() || ! XPelmorRecoveryFrames::XisFlashImageLength (imageLength))
        return xrefuseUSBDialogue ("XPelmorDeviceProxy::xprocessQuiloUSBFirmwareUpgrade: Invalid firmware data or serial port", 298);

    xclearUSBUpgradeAbortRequest();
    auto d = xmakeSerialDialogue (serialPort);

    if (! d->Xreopen (xPelmorUSBLowBaud))
        return xrefuseUSBDialogue ("XPelmorDeviceProxy: cannot open the serial port " + serialPort, 303);

    enum { start, boot, waitReady, erase, sendBlock, waitAck };
    juce::uint32 block = 0;

    try
    {
        for (;;)
        {
            if (! d->XbeginPoll (d->XgetState() != start && d->XgetState() != sendBlock))
                return d->Xfail();

            switch (d->XgetState())
            {
                case start:
                    d->Xstatus (xmessageText (249), 0.0);
                    d->XdropInput();
                    d->XsetState (boot);
                    d->XsetTimeOut (240000);
                    break;

                case boot:
                    d->Xstatus (xmessageText (485), 0.0);
                    d->Xwrite ({ 0x7E });
                    d->XreadAvailable();

                    if (xPelmorUSBFind (*d, xPelmorUSBBootDetected))
                    {
                        d->Xstatus (xmessageText (315), XgetUSBUpgradeFraction());
                        d->XsetState (waitReady);
                        d->XsetTimeOut (240000);
                    }
                    break;

                case waitReady:
                    d->XreadAvailable();

                    if (xPelmorUSBFind (*d, xPelmorUSBReady))
                    {
                        d->Xstatus (xmessageText (480), XgetUSBUpgradeFraction());
                        d->Xwrite ({ 0x08, 0x61, 0x20, 0x05 });

                        if (! d->Xreopen (xPelmorUSBFastBaud))
                            return d->Xfail (xmessageText (303));

                        d->Xstatus (xmessageText (482) + "0s", 0.0);
                        d->XsetState (erase);
                        d->XsetTimeOut (500000);
                    }
                    break;

                case erase:
                    d->XreadAvailable();

                    if (xPelmorUSBFind (*d, xPelmorUSBAcknowledged))
                    {
                        d->Xstatus (xmessageText (252), 0.0);
                        block = 0;
                        d->XsetState (sendBlock);
                    }
                    else if (xPelmorUSBFind (*d, xPelmorUSBBootRefused))
                    {
                        return d->Xfail (xmessageText (484));
                    }
                    break;

                case sendBlock:
                    d->XdropInput();
                    xPelmorUSBSendBlock (*d, image + (size_t) block * XPelmorRecoveryFrames::C_wallPlateBlockSize,
                                         XPelmorRecoveryFrames::C_wallPlateBlockSize);
                    d->XsetState (waitAck);
                    d->XsetTimeOut (240000);
                    break;

                default:
                    d->XreadAvailable();

                    if (xPelmorUSBFind (*d, xPelmorUSBAcknowledged))
                    {
                        if (++block == xPelmorUSBWallPlateBlocks)
                            return d->Xsucceed (xmessageText (253), 1.0);

                        d->Xstatus (xmessageText (252), (double) block / xPelmorUSBWallPlateBlocks);
                        d->XsetState (sendBlock);
                    }
                    else if (xPelmorUSBFind (*d, xPelmorUSBVerifyError))
                    {
                        return d->Xfail (xmessageText (313));
                    }
                    else if (xPelmorUSBFind (*d, xPelmorUSBCRCError))
                    {
                        return d->Xfail (xmessageText (310));
                    }
                    break;
            }

            d->XendPoll();
        }
    }
    catch (...)
    {
        return d->Xfail (xmessageText (254));
    }
}

