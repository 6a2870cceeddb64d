#include "XSerialTestSupport.h"

#include <base/firmware/XPelmorRecoveryFirmware.h>
#include <base/identities/XPelmorDeviceID.h>
#include <proxy/pelmor/XDravoDeviceProxy.h>
#include <proxy/pelmor/XPelmorRecoveryFrames.h>
#include <proxy/pelmor/XPelmorSerialDialogue.h>
#include <serial/XDevsimPelmorBootLoader.h>
#include <serial/XDevsimPelmorRecoveryImage.h>

#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

namespace
{
    using XSerialTestLoader = XDevsimPelmorBootLoader;
    using XSerialTestImage = std::vector<juce::uint8>;

    /** A flash image of whole 0xFF blocks but every tenth, which holds a
        pattern (so about 10 % of the blocks carry data). */
    XSerialTestImage xSerialTestFlashImage (juce::uint32 blockSize)
    {
        XSerialTestImage image (XPelmorRecoveryFrames::C_flashImageSize, 0xFF);

        for (size_t b = 0; b < image.size() / blockSize; b += 10)
            for (size_t i = 0; i < blockSize; ++i)
                image[b * blockSize + i] = (juce::uint8) ((b * 31 + i * 7) & 0xFF);

        return image;
    }

    XSerialTestImage xSerialTestPattern (size_t n, int seed)
    {
        XSerialTestImage bytes (n);

        for (size_t i = 0; i < n; ++i)
            bytes[i] = (juce::uint8) ((i * 13 + (size_t) seed) & 0xFF);

        return bytes;
    }

    /** True when path can be opened and locked: no one holds the port. */
    bool xSerialTestPortFree (const std::string& path)
    {
        const int fd = ::open (path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);

        if (fd < 0)
            return false;

        const bool locked = ::flock (fd, LOCK_EX | LOCK_NB) == 0;
        ::close (fd);
        return locked;
    }

    class XPelmorSerialConsoleTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            XSerialTestTexts::install();
            makeProxy (false);
        }

        void TearDown() override
        {
            loader.stop();
            proxy->removeActionListener (&letters);
            proxy.reset();
        }

        void makeProxy (bool quilo)
        {
            if (proxy != nullptr)
                proxy->removeActionListener (&letters);

            auto* id = new XPelmorDeviceID();
            proxy.reset (quilo ? new XZNBQuiloDeviceProxy (id) : new XPelmorDeviceProxy (id));
            proxy->XobjectInitialize();
            proxy->XsetSerialPollPauseMs (1);
            proxy->addActionListener (&letters);
        }

        /** Runs work on its own thread (the pool thread's part) while this one
            delivers the letters; then the letters still posted. */
        bool runDialogue (const std::function<bool()>& work, const std::function<void()>& meanwhile = {})
        {
            std::atomic<bool> finished { false }, result { false };
            std::thread runner ([&] { result = work(); finished = true; });

            if (meanwhile)
                meanwhile();

            while (! finished)
                juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

            runner.join();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
            return result;
        }

        /** The ending every failure shares: its text, progress 0, one "n", no
            "m", and the port free again. */
        void expectFailedWith (int row)
        {
            EXPECT_EQ (proxy->XgetUSBUpgradeText(), XSerialTestTexts::text (row));
            EXPECT_EQ (proxy->XgetUSBUpgradeFraction(), 0.0);
            EXPECT_EQ (letters.count ('n'), 1);
            EXPECT_EQ (letters.count ('m'), 0);
            EXPECT_TRUE (xSerialTestPortFree (loader.path()));
        }

        XSerialTestLoader loader;
        std::unique_ptr<XPelmorDeviceProxy> proxy;
        XSerialLetterCounter letters;
    };
}

//==============================================================================
TEST_F (XPelmorSerialConsoleTest, BootIntoRecoveryModeAnswersEitherPromptWithFiveReturnsAndRunRcvboot)
{
    for (bool enter : { false, true })
    {
        letters.letters.clear();
        XSerialTestLoader::Options o;
        o.procedure = XSerialTestLoader::Procedure::bootRecovery;
        o.enterPrompt = enter;
        ASSERT_TRUE (loader.start (o));

        EXPECT_TRUE (runDialogue ([&] { return proxy->XperformRemoteCommand (XPROXY_CMD_BOOT_RECOVERY, juce::var (juce::String (loader.path())), juce::var (6)); }));
        EXPECT_TRUE (loader.waitFinished (1000));
        EXPECT_EQ (loader.failure(), "");
        EXPECT_EQ (loader.steps(), (std::vector<std::string> { "prompt@57600", "rcvboot@57600" }));

        // What arrived from the application: five returns, then the command.
        std::string sent;

        for (auto& e : loader.transcript())
            if (e.direction == '<')
                sent += std::string (e.bytes.begin(), e.bytes.end());

        EXPECT_EQ (sent, "\r\r\r\r\rrun rcvboot\r");
        EXPECT_EQ (proxy->XgetUSBUpgradeText(), XSerialTestTexts::text (331));
        EXPECT_EQ (proxy->XgetUSBUpgradeFraction(), 1.0);
        EXPECT_EQ (letters.letters, "llm");   // 329, 330, then the success
        EXPECT_TRUE (xSerialTestPortFree (loader.path()));
        loader.stop();
    }
}

TEST_F (XPelmorSerialConsoleTest, DiagnosticBootsWriteTheirTwoBytesWithoutAReturn)
{
    for (int kind : { 7, 8 })
    {
        XSerialTestLoader::Options o;
        o.procedure = XSerialTestLoader::Procedure::bootDiagnostic;
        ASSERT_TRUE (loader.start (o));

        EXPECT_TRUE (runDialogue ([&] { return proxy->xbootDeviceIntoRecoveryMode (loader.path(), kind); }));
        EXPECT_TRUE (loader.waitFinished (1000));
        EXPECT_EQ (loader.steps().back(), kind == 7 ? "g1@57600" : "g0@57600");

        size_t fromApplication = 0;

        for (auto& e : loader.transcript())
            fromApplication += e.direction == '<' ? e.length : 0;

        EXPECT_EQ (fromApplication, 2u);
        loader.stop();
    }
}

TEST_F (XPelmorSerialConsoleTest, RefusedBootsEndWithTheirTextAndN)
{
    XLogCapture log;

    struct Row { juce::String port; int kind; int row; const char* logged; };

    for (const auto& row : { Row { "", 6, 303, "XPelmorDeviceProxy::xbootDeviceIntoRecoveryMode: Invalid serial port" },
                             Row { "/dev/null-none", 5, 214, "XPelmorDeviceProxy::xbootDeviceIntoRecoveryMode: Invalid boot type" },
                             Row { "/nonexistent/ttyUSB9", 6, 303, "cannot open /nonexistent/ttyUSB9" } })
    {
        letters.letters.clear();
        EXPECT_FALSE (runDialogue ([&] { return proxy->xbootDeviceIntoRecoveryMode (row.port, row.kind); }));
        EXPECT_EQ (proxy->XgetUSBUpgradeText(), XSerialTestTexts::text (row.row));
        EXPECT_EQ (letters.letters, "n");
        EXPECT_TRUE (log.contains (row.logged)) << row.logged;
    }
}

TEST_F (XPelmorSerialConsoleTest, AnAbortEndsTheEndlessWaitForTheBootLoader)
{
    XSerialTestLoader::Options o;
    o.procedure = XSerialTestLoader::Procedure::bootRecovery;
    o.fault = XSerialTestLoader::Fault::silent;
    ASSERT_TRUE (loader.start (o));

    EXPECT_FALSE (runDialogue ([&] { return proxy->xbootDeviceIntoRecoveryMode (loader.path(), 6); },
                               [&]
                               {
                                   std::this_thread::sleep_for (std::chrono::milliseconds (300));
                                   proxy->XrequestUSBUpgradeAbort();
                               }));
    expectFailedWith (247);
}

//==============================================================================
TEST_F (XPelmorSerialConsoleTest, TheCPUBoardProcedureLoadsProgramEraseAndEveryBlockAtItsSpeeds)
{
    const auto flash = xSerialTestFlashImage (XPelmorRecoveryFrames::C_cpuBlockSize);
    auto program = xSerialTestPattern (1024, 3);

    XSerialTestLoader::Options o;
    o.procedure = XSerialTestLoader::Procedure::cpuBoard;
    o.programLength = (std::uint32_t) program.size();
    ASSERT_TRUE (loader.start (o));

    EXPECT_TRUE (runDialogue ([&]
    {
        return proxy->xprocessPelmorUSBDSPFirmwareUpgrade (loader.path(), program.data(), (unsigned) program.size(),
                                                           const_cast<juce::uint8*> (flash.data()), (unsigned) flash.size(), 0, 0);
    }));

    ASSERT_TRUE (loader.waitFinished (2000));
    EXPECT_EQ (loader.failure(), "");
    EXPECT_EQ (loader.steps(), (std::vector<std::string> { "start@57600", "loader@115200", "ping@460800", "erase@460800",
                                                           "blocks@460800", "reboot@57600", "prompt@57600", "rcvboot@57600" }));
    EXPECT_EQ (loader.program(), program);

    const auto blocks = loader.blocks();
    ASSERT_EQ (blocks.size(), 2048u);
    EXPECT_EQ (loader.erasedBlocks(), 2048 - 205);

    for (size_t b = 0; b < blocks.size(); b += 10)
        EXPECT_TRUE (std::equal (blocks[b].begin(), blocks[b].end(), flash.begin() + (long) (b * 16384))) << b;

    EXPECT_EQ (proxy->XgetUSBUpgradeText(), XSerialTestTexts::text (253));
    EXPECT_EQ (proxy->XgetUSBUpgradeFraction(), 1.0);
    EXPECT_EQ (letters.count ('m'), 1);
    EXPECT_EQ (letters.count ('n'), 0);
    EXPECT_TRUE (xSerialTestPortFree (loader.path()));
}

TEST_F (XPelmorSerialConsoleTest, TheMainBoardAndIOProcedureSendsTheBlocksTheBoardAsksFor)
{
    struct Row { int kind; int blocks; };

    for (auto row : { Row { 2, 3 }, Row { 4, 3 }, Row { 5, 0 } })
    {
        letters.letters.clear();
        auto image = xSerialTestPattern (256 + 4096 * (size_t) row.blocks + 200, row.kind);

        XSerialTestLoader::Options o;
        o.procedure = XSerialTestLoader::Procedure::mainIO;
        o.mainIOKind = row.kind;
        o.mainIOBlocks = row.blocks;
        ASSERT_TRUE (loader.start (o));

        EXPECT_TRUE (runDialogue ([&]
        {
            return proxy->xprocessPelmorUSBMainIOFirmwareUpgrade (row.kind, loader.path(), image.data(), (unsigned) image.size(), 0x50, 0x20);
        })) << row.kind;

        ASSERT_TRUE (loader.waitFinished (2000));
        EXPECT_EQ (loader.failure(), "");
        const auto blocks = loader.blocks();
        ASSERT_EQ ((int) blocks.size(), row.blocks);

        for (size_t b = 0; b < blocks.size(); ++b)
            EXPECT_TRUE (std::equal (blocks[b].begin(), blocks[b].end(), image.begin() + (long) (b * 4098))) << b;

        // Kind 4 pauses after its second block (a second, counted in polls:
        // 50 ms here). The board asked for that block before it could be
        // written, and the third cannot arrive before the pause ends: from
        // the board's request, stamped before it goes out, to the third
        // block, stamped once read whole, is at least the pause. A loaded
        // machine's late reads only lengthen that span, where the span
        // between two blocks read late could shrink below the pause.
        if (row.kind == 4)
        {
            std::vector<double> requestTimes, blockTimes;

            for (auto& e : loader.transcript())
            {
                if (e.direction == '>' && e.bytes == std::vector<juce::uint8> { 0x01, 0x02, 0x03, 0x04 })
                    requestTimes.push_back (e.ms);

                if (e.direction == '<' && e.length == 4098)
                    blockTimes.push_back (e.ms);
            }

            ASSERT_EQ (requestTimes.size(), 4u);
            ASSERT_EQ (blockTimes.size(), 3u);
            EXPECT_GE (blockTimes[2] - requestTimes[1], 50.0);
        }

        EXPECT_EQ (proxy->XgetUSBUpgradeText(), XSerialTestTexts::text (253));
        EXPECT_EQ (letters.count ('m'), 1);
        EXPECT_TRUE (xSerialTestPortFree (loader.path()));
        loader.stop();
    }
}

TEST_F (XPelmorSerialConsoleTest, TheWallPlateProcedureErasesAndWritesEveryBlockAt460800)
{
    const auto image = xSerialTestFlashImage (XPelmorRecoveryFrames::C_wallPlateBlockSize);

    XSerialTestLoader::Options o;
    o.procedure = XSerialTestLoader::Procedure::wallPlate;
    ASSERT_TRUE (loader.start (o));

    EXPECT_TRUE (runDialogue ([&]
    {
        return proxy->xprocessQuiloUSBFirmwareUpgrade (loader.path(), const_cast<juce::uint8*> (image.data()), (unsigned) image.size(), false, false);
    }));

    ASSERT_TRUE (loader.waitFinished (2000));
    EXPECT_EQ (loader.failure(), "");
    EXPECT_EQ (loader.steps(), (std::vector<std::string> { "ping@57600", "erase@460800", "blocks@460800" }));
    EXPECT_EQ (loader.blocks().size(), 4096u);
    EXPECT_EQ (loader.erasedBlocks(), 4096 - 410);
    EXPECT_EQ (proxy->XgetUSBUpgradeText(), XSerialTestTexts::text (253));
    EXPECT_EQ (letters.count ('m'), 1);
    EXPECT_TRUE (xSerialTestPortFree (loader.path()));
}

//==============================================================================
TEST_F (XPelmorSerialConsoleTest, EachFaultOfTheBootLoaderEndsWithItsTextProgressZeroAndAClosedPort)
{
    const auto flash = xSerialTestFlashImage (XPelmorRecoveryFrames::C_cpuBlockSize);
    const auto plate = xSerialTestFlashImage (XPelmorRecoveryFrames::C_wallPlateBlockSize);
    auto program = xSerialTestPattern (8, 1);
    auto board = xSerialTestPattern (256 + 4096 * 3, 2);

    using P = XSerialTestLoader::Procedure;
    using F = XSerialTestLoader::Fault;
    struct Row { P procedure; F fault; int block; int row; };

    for (auto row : { Row { P::cpuBoard, F::bootID, 0, 301 }, Row { P::cpuBoard, F::loneBootIDByte, 0, 301 },
                      Row { P::cpuBoard, F::erase, 0, 301 }, Row { P::cpuBoard, F::verify, 2, 309 },
                      Row { P::cpuBoard, F::crc, 1, 310 }, Row { P::cpuBoard, F::silent, 0, 248 },
                      Row { P::mainIO, F::bootID, 0, 301 }, Row { P::mainIO, F::write, 1, 313 },
                      Row { P::mainIO, F::crc, 0, 310 }, Row { P::mainIO, F::spi, 2, 314 },
                      Row { P::wallPlate, F::erase, 0, 484 }, Row { P::wallPlate, F::verify, 3, 313 },
                      Row { P::wallPlate, F::crc, 0, 310 } })
    {
        SCOPED_TRACE ((int) row.procedure * 100 + (int) row.fault);
        letters.letters.clear();
        XLogCapture log (XLOG_ERROR);

        XSerialTestLoader::Options o;
        o.procedure = row.procedure;
        o.fault = row.fault;
        o.faultBlock = row.block;
        ASSERT_TRUE (loader.start (o));

        EXPECT_FALSE (runDialogue ([&]
        {
            if (row.procedure == P::cpuBoard)
                return proxy->xprocessPelmorUSBDSPFirmwareUpgrade (loader.path(), program.data(), 8,
                                                                   const_cast<juce::uint8*> (flash.data()), (unsigned) flash.size(), 0, 0);

            if (row.procedure == P::mainIO)
                return proxy->xprocessPelmorUSBMainIOFirmwareUpgrade (2, loader.path(), board.data(), (unsigned) board.size(), 0x50, 0x20);

            return proxy->xprocessQuiloUSBFirmwareUpgrade (loader.path(), const_cast<juce::uint8*> (plate.data()),
                                                           (unsigned) plate.size(), false, false);
        }));

        expectFailedWith (row.row);

        // The failure is in the log too, with the port and why.
        EXPECT_TRUE (log.contains ("the USB firmware procedure on " + juce::String (loader.path()) + " failed: "
                                   + XSerialTestTexts::text (row.row))) << log.text();
        loader.stop();
    }
}

TEST_F (XPelmorSerialConsoleTest, AMainBoardFileDevsimWritesIsRecoveredWholeWhateverItsSize)
{
    // The board asks for blocks until the application has sent its last one,
    // as a real board does; the file is the one "--write-image" writes.
    XTestFolder folder;

    for (int blocks : { 0, 3, 41 })
    {
        SCOPED_TRACE (blocks);
        letters.letters.clear();
        XSerialTestLoader::Options o;
        o.procedure = XSerialTestLoader::Procedure::mainIO;
        std::string why;
        const auto bytes = XDevsimPelmorRecoveryImage::make (o, blocks, why);
        ASSERT_FALSE (bytes.empty()) << why;
        const auto file = folder.file ("mainboard.xfw");
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));

        XPelmorRecoveryFirmware::Ptr recovery (new XPelmorRecoveryFirmware (XRECOVERY_PELMOR_MAIN_BOARD));
        ASSERT_TRUE (recovery->XloadDataFromFirmwareFile (XFIRMWARE_PELMOR, file));
        EXPECT_EQ (XPelmorRecoveryFrames::XmainIOBlockCount (recovery->part1Size), blocks);

        ASSERT_TRUE (loader.start (o));
        recovery->XsetSerialPortName (loader.path());
        EXPECT_TRUE (runDialogue ([&] { return proxy->xloadDeviceUSBFirmware (recovery.get()); }));
        ASSERT_TRUE (loader.waitFinished (20000));
        EXPECT_EQ (loader.failure(), "");
        const auto received = loader.blocks();
        ASSERT_EQ ((int) received.size(), blocks);

        for (size_t b = 0; b < received.size(); ++b)
            EXPECT_TRUE (std::equal (received[b].begin(), received[b].end(), recovery->part1Data.get() + b * 4098)) << b;

        EXPECT_EQ (proxy->XgetUSBUpgradeText(), XSerialTestTexts::text (253));
        loader.stop();
    }

    // The other procedures' files read as their recoveries want them; the
    // boots take none.
    struct Row { XSerialTestLoader::Procedure procedure; KavrelPelmorRecoveryType type; };

    for (auto row : { Row { XSerialTestLoader::Procedure::cpuBoard, XRECOVERY_PELMOR_CPU_BOARD },
                      Row { XSerialTestLoader::Procedure::wallPlate, XRECOVERY_QUILO_BIOS } })
    {
        XSerialTestLoader::Options o;
        o.procedure = row.procedure;
        std::string why;
        const auto bytes = XDevsimPelmorRecoveryImage::make (o, 0, why);
        const auto file = folder.file ("other.xfw");
        ASSERT_TRUE (file.replaceWithData (bytes.data(), bytes.size()));
        XPelmorRecoveryFirmware::Ptr recovery (new XPelmorRecoveryFirmware (row.type));
        ASSERT_TRUE (recovery->XloadDataFromFirmwareFile (XFIRMWARE_PELMOR, file));

        if (row.type == XRECOVERY_PELMOR_CPU_BOARD)
        {
            EXPECT_TRUE (XPelmorRecoveryFrames::XisRecoveryProgramLength (recovery->part1Size));
            EXPECT_EQ (recovery->part1Size, o.programLength);
            EXPECT_TRUE (XPelmorRecoveryFrames::XisFlashImageLength (recovery->part2Size));
        }
        else
        {
            EXPECT_TRUE (XPelmorRecoveryFrames::XisFlashImageLength (recovery->part1Size));
            const auto* at = recovery->part1Data.get() + XPelmorRecoveryFirmware::C_quiloBootIDOffset;
            EXPECT_EQ (at[0] | (at[1] << 8), 0x6120);
        }
    }

    for (auto procedure : { XSerialTestLoader::Procedure::bootRecovery, XSerialTestLoader::Procedure::bootDiagnostic })
    {
        XSerialTestLoader::Options o;
        o.procedure = procedure;
        std::string why;
        EXPECT_TRUE (XDevsimPelmorRecoveryImage::make (o, 3, why).empty());
        EXPECT_FALSE (why.empty());
    }
}

TEST_F (XPelmorSerialConsoleTest, ALineThatClosesMidTransferEndsTheDialogueAtOnceAndSaysSo)
{
    // Far more blocks than can go before the line is pulled.
    auto board = xSerialTestPattern (256 + 4098 * 400, 3);

    XSerialTestLoader::Options o;
    o.procedure = XSerialTestLoader::Procedure::mainIO;
    o.mainIOKind = 2;
    o.mainIOBlocks = 400;
    ASSERT_TRUE (loader.start (o));

    EXPECT_FALSE (runDialogue ([&]
    {
        return proxy->xprocessPelmorUSBMainIOFirmwareUpgrade (2, loader.path(), board.data(), (unsigned) board.size(), 0x50, 0x20);
    },
    [&]
    {
        const auto until = juce::Time::getMillisecondCounter() + 10000;

        while (loader.blocks().size() < 2 && juce::Time::getMillisecondCounter() < until)
            std::this_thread::sleep_for (std::chrono::milliseconds (1));

        loader.stop();
    }));

    // Not the step's time-out (248) after its 240 s: the closed line itself.
    EXPECT_EQ (proxy->XgetUSBUpgradeText(), XPelmorSerialDialogue::C_lineLostText);
    EXPECT_EQ (proxy->XgetUSBUpgradeFraction(), 0.0);
    EXPECT_EQ (letters.count ('n'), 1);
    EXPECT_EQ (letters.count ('m'), 0);
}

TEST_F (XPelmorSerialConsoleTest, ImagesAndPortsThatCannotWorkAreRefusedBeforeAnyByteGoesOut)
{
    XLogCapture log;
    auto program = xSerialTestPattern (8, 1);
    auto odd = xSerialTestPattern (6, 1);
    XSerialTestImage shortFlash (XPelmorRecoveryFrames::C_flashImageSize - 1, 0xFF), longFlash (XPelmorRecoveryFrames::C_flashImageSize + 1, 0xFF);
    XSerialTestImage flash (XPelmorRecoveryFrames::C_flashImageSize, 0xFF);
    auto board = xSerialTestPattern (256 + 4096 * 129, 1);

    XSerialTestLoader::Options o;
    o.fault = XSerialTestLoader::Fault::silent;
    ASSERT_TRUE (loader.start (o));

    struct Row { std::function<bool()> run; int row; const char* logged; };
    const char* cpuLine = "XPelmorDeviceProxy::xprocessPelmorUSBDSPFirmwareUpgrade: Invalid firmware data or serial port";

    for (const auto& row : std::vector<Row> {
             { [&] { return proxy->xprocessPelmorUSBDSPFirmwareUpgrade (loader.path(), program.data(), 8, shortFlash.data(), (unsigned) shortFlash.size(), 0, 0); }, 298, cpuLine },
             { [&] { return proxy->xprocessPelmorUSBDSPFirmwareUpgrade (loader.path(), program.data(), 8, longFlash.data(), (unsigned) longFlash.size(), 0, 0); }, 298, cpuLine },
             { [&] { return proxy->xprocessPelmorUSBDSPFirmwareUpgrade (loader.path(), odd.data(), 6, flash.data(), (unsigned) flash.size(), 0, 0); }, 298, cpuLine },
             { [&] { return proxy->xprocessPelmorUSBMainIOFirmwareUpgrade (2, loader.path(), board.data(), (unsigned) board.size(), 0x50, 0x20); }, 298,
               "XPelmorDeviceProxy::xprocessPelmorUSBMainIOFirmwareUpgrade: Invalid firmware data or serial port" },
             { [&] { return proxy->xprocessQuiloUSBFirmwareUpgrade (loader.path(), shortFlash.data(), (unsigned) shortFlash.size(), false, false); }, 298,
               "XPelmorDeviceProxy::xprocessQuiloUSBFirmwareUpgrade: Invalid firmware data or serial port" },
             { [&] { return proxy->xprocessQuiloUSBFirmwareUpgrade ("/nonexistent/ttyUSB9", flash.data(), (unsigned) flash.size(), false, false); }, 303,
               "cannot open /nonexistent/ttyUSB9" } })
    {
        letters.letters.clear();
        EXPECT_FALSE (runDialogue (row.run));
        EXPECT_EQ (proxy->XgetUSBUpgradeText(), XSerialTestTexts::text (row.row));
        EXPECT_EQ (letters.letters, "n");
        EXPECT_TRUE (log.contains (row.logged)) << row.logged;
    }

    // Nothing reached the boot loader.
    EXPECT_TRUE (loader.transcript().empty());
}

//==============================================================================
TEST_F (XPelmorSerialConsoleTest, TheUSBLoadRunsOneProcedureAtATimeAndClearsItsFlags)
{
    XPelmorRecoveryFirmware::Ptr recovery (new XPelmorRecoveryFirmware (XRECOVERY_BOOT_QUICK_DIAGNOSTIC));
    recovery->XsetSerialPortName ("/nonexistent/ttyUSB9");

    // A diagnostic kind has no procedure: flags set and cleared, false.
    EXPECT_FALSE (runDialogue ([&] { return proxy->XperformRemoteCommand (XPROXY_CMD_LOAD_USB_FIRMWARE, juce::var (recovery.get())); }));
    EXPECT_FALSE (proxy->XisUSBUpgradeRunning());
    EXPECT_FALSE (proxy->XisFirmwareUpgrading());
    EXPECT_EQ (letters.letters, "jnj");

    // A second load while one runs is refused and leaves the running one alone.
    letters.letters.clear();
    proxy->XsetUSBUpgradeRunning (true);
    EXPECT_FALSE (runDialogue ([&] { return proxy->xloadDeviceUSBFirmware (recovery.get()); }));
    EXPECT_TRUE (proxy->XisUSBUpgradeRunning());
    EXPECT_EQ (letters.letters, "");
    proxy->XsetUSBUpgradeRunning (false);
}

TEST_F (XPelmorSerialConsoleTest, TheQuiloLoadGivesOnlyAGenericImageThePlatesBootID)
{
    makeProxy (true);
    XLogCapture log;

    struct Row { juce::uint16 carried; bool accepted; };

    for (auto row : { Row { 0x4040, true }, Row { 0x6120, true }, Row { 0x6121, false } })
    {
        XPelmorRecoveryFirmware::Ptr recovery (new XPelmorRecoveryFirmware (XRECOVERY_QUILO_BIOS));
        recovery->part1Size = XPelmorRecoveryFrames::C_flashImageSize;
        recovery->part1Data.allocate (recovery->part1Size, false);
        std::fill (recovery->part1Data.get(), recovery->part1Data.get() + recovery->part1Size, 0xFF);
        recovery->part1Data[XPelmorRecoveryFirmware::C_quiloBootIDOffset] = (juce::uint8) row.carried;
        recovery->part1Data[XPelmorRecoveryFirmware::C_quiloBootIDOffset + 1] = (juce::uint8) (row.carried >> 8);
        recovery->XsetSerialPortName ("/nonexistent/ttyUSB9");

        letters.letters.clear();
        EXPECT_FALSE (runDialogue ([&] { return proxy->xloadDeviceUSBFirmware (recovery.get()); }));

        const auto at = recovery->part1Data.get() + XPelmorRecoveryFirmware::C_quiloBootIDOffset;
        EXPECT_EQ (at[0] | (at[1] << 8), row.accepted ? 0x6120 : (int) row.carried);
        // The accepted ones got as far as the port, which does not open.
        EXPECT_EQ (proxy->XgetUSBUpgradeText(), XSerialTestTexts::text (row.accepted ? 303 : 298));
    }

    // An image too short to hold the boot ID is refused with both lines.
    XPelmorRecoveryFirmware::Ptr cut (new XPelmorRecoveryFirmware (XRECOVERY_QUILO_BIOS));
    cut->part1Size = XPelmorRecoveryFirmware::C_quiloBootIDOffset;
    cut->part1Data.allocate (cut->part1Size, true);
    cut->XsetSerialPortName ("/nonexistent/ttyUSB9");
    EXPECT_FALSE (runDialogue ([&] { return proxy->xloadDeviceUSBFirmware (cut.get()); }));
    EXPECT_TRUE (log.contains ("XPelmorRecoveryFirmware::XreplaceQuiloFirmwareInfo: Invalid data buffer : BootID segment not exists"));
    EXPECT_TRUE (log.contains ("XZNBQuiloDeviceProxy::xloadDeviceUSBFirmware: Error replacing data to FW file!"));
}

TEST_F (XPelmorSerialConsoleTest, ABoardOnTheCableWaitsForTheApplicationLongerThanAnyReplyWait)
{
    // Each step of the application is given a tenth of a second here; the
    // application comes much later, as a user who first opens the menu does.
    auto image = xSerialTestPattern (256 + 4096 * 2 + 200, 2);
    XSerialTestLoader::Options o;
    o.procedure = XSerialTestLoader::Procedure::mainIO;
    o.mainIOBlocks = 2;
    o.replyWaitMs = 100;
    ASSERT_TRUE (loader.start (o));

    EXPECT_FALSE (loader.waitFinished (1000)) << loader.failure();
    EXPECT_TRUE (std::filesystem::exists (loader.path()));

    EXPECT_TRUE (runDialogue ([&]
    {
        return proxy->xprocessPelmorUSBMainIOFirmwareUpgrade (2, loader.path(), image.data(), (unsigned) image.size(), 0x50, 0x20);
    }));

    ASSERT_TRUE (loader.waitFinished (2000));
    EXPECT_EQ (loader.failure(), "");
    EXPECT_EQ (loader.blocks().size(), 2u);
}
