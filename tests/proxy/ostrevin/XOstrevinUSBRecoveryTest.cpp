#include "XOstrevinProxyFixture.h"

#include <KavrelTestSupport.h>

#include <base/identities/XOstrevinDeviceID.h>
#include <proxy/ostrevin/XOstrevinDeviceProxy.h>
#include <proxy/pelmor/XPelmorSerialDialogue.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include <XChildProcess.h>

namespace
{
    constexpr juce::uint32 xUSBTestRecordLength = 34;

    /** An image of count records of 34 characters and its 14-character
        trailer with start bytes 0x12 0x34; cut drops that many record bytes. */
    XBytes xUSBTestImage (juce::uint32 count, juce::uint32 cut = 0)
    {
        std::string text;

        for (juce::uint32 r = 0; r < count * xUSBTestRecordLength - cut; ++r)
            text += "0123456789ABCDEF"[(r * 7) % 16];

        text += juce::String::toHexString ((int) count).paddedLeft ('0', 4).toUpperCase().toStdString();
        text += juce::String::toHexString ((int) xUSBTestRecordLength).paddedLeft ('0', 4).toUpperCase().toStdString();
        text += "123400";
        return XBytes (text.begin(), text.end());
    }

    /**
        The device's boot loader at the far end of a pseudo-terminal: the
        master side, which the test drives byte by byte.
    */
    struct XUSBTestBootLoader
    {
        XUSBTestBootLoader()
        {
            char name[128] = {};
            opened = openpty (&master, &slave, name, nullptr, nullptr) == 0;
            path = name;

            // Raw from the start: a terminal in its default mode would echo
            // the prompt and take 0x03 for an interrupt.
            termios raw {};

            if (opened && tcgetattr (slave, &raw) == 0)
            {
                cfmakeraw (&raw);
                tcsetattr (slave, TCSANOW, &raw);
            }
        }

        ~XUSBTestBootLoader()
        {
            if (opened)
            {
                if (master >= 0)
                    ::close (master);

                ::close (slave);
            }
        }

        void send (std::initializer_list<juce::uint8> bytes) const
        {
            const XBytes b (bytes);
            (void) ::write (master, b.data(), b.size());
        }

        /** Reads exactly n bytes within timeoutMs; fewer when the time ran out. */
        XBytes take (size_t n, int timeoutMs = 5000) const
        {
            XBytes got;
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

            while (got.size() < n && juce::Time::getMillisecondCounter() < end)
            {
                pollfd p { master, POLLIN, 0 };

                if (::poll (&p, 1, 50) > 0 && (p.revents & POLLIN) != 0)
                {
                    juce::uint8 byte[512];
                    const auto r = ::read (master, byte, juce::jmin (sizeof (byte), n - got.size()));

                    if (r > 0)
                        got.insert (got.end(), byte, byte + r);
                }
            }

            return got;
        }

        bool opened = false;
        int master = -1, slave = -1;
        juce::String path;
    };

    class XOstrevinUSBRecoveryTest : public XOstrevinProxyTest
    {
    protected:
        void SetUp() override
        {
            XOstrevinProxyTest::SetUp();
            ASSERT_TRUE (loader.opened);
            proxy = std::make_unique<XOstrevinDeviceProxy> (XmakeOstrevinIdentity ({ 0x00, 0x50, 0xC2, 0, 0, 2 }, { 127, 0, 0, 2 }).release());
            proxy->XobjectInitialize();
            proxy->XsetDeviceDefinitionCache (XDefinitionLibraryManager::XgetDefinition ("QEV-OSTREVIN-0808"));
            proxy->addActionListener (&letters);
        }

        void TearDown() override
        {
            proxy->removeActionListener (&letters);
            proxy.reset();
            XOstrevinProxyTest::TearDown();
        }

        XKavrelFirmware::Ptr firmware (const XBytes& image) const
        {
            XKavrelFirmware::Ptr f (new XKavrelFirmware());
            f->firmwareType = XFIRMWARE_OSTREVIN_IMAGE;
            f->firmwareData.allocate (image.size(), false);
            std::copy (image.begin(), image.end(), f->firmwareData.get());
            f->firmwareSize = (juce::uint32) image.size();
            f->XsetSerialPortName (loader.path);
            return f;
        }

        /** Runs the recovery on its own thread while device plays the boot loader. */
        bool recover (const XKavrelFirmware::Ptr& f, const std::function<void()>& device)
        {
            std::atomic<bool> result { false };
            std::thread runner ([&] { result = proxy->xloadDeviceUSBFirmware (f.get()); });
            device();
            runner.join();
            XpumpMessages();
            return result;
        }

        XUSBTestBootLoader loader;
        std::unique_ptr<XOstrevinDeviceProxy> proxy;
        XActionCounter letters;
    };
}

//==============================================================================
TEST_F (XOstrevinUSBRecoveryTest, ABootLoaderThatIsReadyTakesTheStartAndEveryRecordAt115200)
{
    const auto image = xUSBTestImage (3);
    auto f = firmware (image);
    XBytes start, records;
    termios line {};

    EXPECT_TRUE (recover (f, [&]
    {
        // The prompt split over two reads, after some noise of the device.
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
        loader.send ({ 'b', 'o', 'o', 't', 0x03 });
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
        loader.send ({ 0x03 });
        start = loader.take (4);
        tcgetattr (loader.slave, &line);
        loader.send ({ 'o', 'k', 0x06, 0x02, 0x03 });

        for (int r = 0; r < 3; ++r)
        {
            const auto record = loader.take (xUSBTestRecordLength);
            records.insert (records.end(), record.begin(), record.end());
            loader.send ({ 0x06, 0x02, 0x03 });
        }
    }));

    EXPECT_EQ (start, (XBytes { 0x02, 0x12, 0x34, 0x03 }));
    EXPECT_EQ (cfgetospeed (&line), (speed_t) B115200);
    EXPECT_EQ (line.c_cflag & CSIZE, (tcflag_t) CS8);
    EXPECT_EQ (line.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);

    // The records as the image holds them after the model name went in.
    ASSERT_EQ (records.size(), 3 * xUSBTestRecordLength);
    EXPECT_TRUE (std::equal (records.begin(), records.end(), f->firmwareData.get()));
    EXPECT_EQ (proxy->XgetUSBUpgradeText(), "USB upgrade successful.");
    EXPECT_EQ (proxy->XgetUSBUpgradeFraction(), 1.0);
    EXPECT_EQ (letters.count ("m"), 1);
    EXPECT_EQ (letters.count ("l"), 3);      // initialising, then two of "Sending firmware data"
    EXPECT_FALSE (proxy->XisUSBUpgradeRunning());
    EXPECT_FALSE (proxy->XisFirmwareUpgrading());
}

TEST_F (XOstrevinUSBRecoveryTest, AnAbortDuringThePowerCycleWaitEndsTheDialogue)
{
    EXPECT_FALSE (recover (firmware (xUSBTestImage (2)), [&]
    {
        // Silent for the first second: the user is asked to power cycle. A
        // loaded machine may start the dialogue's thread late.
        XwaitUntil ([&] { return proxy->XgetUSBUpgradeText() == "Please Power cycle the device ..."; }, 10000);

        EXPECT_TRUE (proxy->XisUSBUpgradeRunning());
        proxy->XrequestUSBUpgradeAbort();
    }));

    EXPECT_EQ (proxy->XgetUSBUpgradeText(), "Upgrade failure, user aborted.");
    EXPECT_EQ (letters.count ("n"), 1);
    EXPECT_EQ (letters.count ("l"), 2);      // initialising, power cycle
    EXPECT_FALSE (proxy->XisUSBUpgradeRunning());
}

TEST_F (XOstrevinUSBRecoveryTest, AStartThatIsNotAcknowledgedTimesOut)
{
    XBytes start;

    EXPECT_FALSE (recover (firmware (xUSBTestImage (2)), [&]
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
        loader.send ({ 0x03, 0x03 });
        start = loader.take (4);
    }));

    EXPECT_EQ (start.size(), 4u);
    EXPECT_EQ (proxy->XgetUSBUpgradeText(), "Upgrade failure, operation timeout.");
    EXPECT_EQ (letters.count ("n"), 1);
}

TEST_F (XOstrevinUSBRecoveryTest, ABootLoaderGoneMidTransferEndsTheDialogueAtOnceWithTheClosedLineNamed)
{
    // The cable pulled after the second record: the dialogue ends on the
    // closed line, not on a record's time-out (248), and the progress goes.

    EXPECT_FALSE (recover (firmware (xUSBTestImage (10)), [&]
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (200));
        loader.send ({ 0x03, 0x03 });
        loader.take (4);
        loader.send ({ 0x06, 0x02, 0x03 });

        for (int r = 0; r < 2; ++r)
        {
            loader.take (xUSBTestRecordLength);
            loader.send ({ 0x06, 0x02, 0x03 });
        }

        loader.take (xUSBTestRecordLength);
        ::close (loader.master);
        loader.master = -1;
    }));

    EXPECT_EQ (proxy->XgetUSBUpgradeText(), XPelmorSerialDialogue::C_lineLostText);
    EXPECT_EQ (proxy->XgetUSBUpgradeFraction(), 0.0);
    EXPECT_EQ (letters.count ("n"), 1);
    EXPECT_EQ (letters.count ("m"), 0);
    EXPECT_FALSE (proxy->XisUSBUpgradeRunning());
}

TEST_F (XOstrevinUSBRecoveryTest, ACutOrForeignImageIsRefusedBeforeThePortOpens)
{
    EXPECT_FALSE (proxy->xloadDeviceUSBFirmware (firmware (xUSBTestImage (3, 5)).get()));
    EXPECT_TRUE (log.contains ("XOstrevinDeviceProxy::xloadDeviceUSBFirmware: Invalid buffer size or invalid buffer data!"));

    auto portless = firmware (xUSBTestImage (3));
    portless->XsetSerialPortName ({});
    EXPECT_FALSE (proxy->xloadDeviceUSBFirmware (portless.get()));
    EXPECT_TRUE (log.contains ("XOstrevinDeviceProxy::xloadDeviceUSBFirmware: Null firmware data or null serial port passed in!"));

    // Nothing reached the boot loader, and no second upgrade is held off.
    EXPECT_TRUE (loader.take (1, 200).empty());
    EXPECT_FALSE (proxy->XisUSBUpgradeRunning());
    EXPECT_EQ (letters.count ("j"), 0);

    // Firmware of another kind has no USB recovery here.
    auto other = firmware (xUSBTestImage (3));
    other->firmwareType = XFIRMWARE_PELMOR;
    juce::String error;
    EXPECT_FALSE (proxy->XloadUSBFirmwareFile (other, error));
    EXPECT_EQ (error, XOstrevinDeviceProxy::C_usbLoadNotAvailable);
}

TEST_F (XOstrevinUSBRecoveryTest, DevsimsSerialBootLoaderTakesAWholeImage)
{
    XChildProcess devsim;
    ASSERT_TRUE (devsim.start (juce::StringArray { KAVREL_DEVSIM_PROGRAM, "--serial-bootloader", "--record-length",
                                                   juce::String (xUSBTestRecordLength), "--seconds", "60" }));
    juce::String output;

    // One byte at a time: a larger read waits for the pipe to fill.
    for (char c = 0; ! output.fromFirstOccurrenceOf ("boot loader on ", false, false).contains ("\n")
                     && devsim.readProcessOutput (&c, 1) == 1;)
        output += juce::String::charToString ((juce::juce_wchar) (unsigned char) c);

    const auto port = output.fromFirstOccurrenceOf ("boot loader on ", false, false).upToFirstOccurrenceOf ("\n", false, false).trim();
    ASSERT_TRUE (port.startsWith ("/dev/")) << output;

    auto f = firmware (xUSBTestImage (5));
    f->XsetSerialPortName (port);
    EXPECT_TRUE (proxy->xloadDeviceUSBFirmware (f.get()));
    XpumpMessages();
    EXPECT_EQ (proxy->XgetUSBUpgradeText(), "USB upgrade successful.");
    EXPECT_EQ (letters.count ("l"), 5);
    devsim.kill();
}
