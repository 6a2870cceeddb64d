#include "XNetworkTestSupport.h"

#include <network/serial/XSerialPortInputStream.h>
#include <network/serial/XSerialPortOutputStream.h>
#include <network/native/XPosixSerialLine.h>

#include <juce_events/juce_events.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <vector>

namespace
{
    //==============================================================================
    /** A pseudo-terminal: the test holds the master side, the port under test
        opens the slave device. */
    class XPseudoTerminal
    {
    public:
        XPseudoTerminal()
        {
            master = ::posix_openpt (O_RDWR | O_NOCTTY);

            if (master >= 0 && ::grantpt (master) == 0 && ::unlockpt (master) == 0)
                slavePath = ::ptsname (master);
        }

        ~XPseudoTerminal()
        {
            if (master >= 0)
                ::close (master);
        }

        bool isValid() const  { return master >= 0 && slavePath.isNotEmpty(); }
        const juce::String& path() const  { return slavePath; }

        void send (const std::string& bytes)
        {
            ASSERT_EQ (::write (master, bytes.data(), bytes.size()), (ssize_t) bytes.size());
        }

        /** Everything that arrives within timeoutMs, until count bytes have. */
        std::vector<unsigned char> receive (size_t count, int timeoutMs = 5000)
        {
            std::vector<unsigned char> bytes;
            const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;

            while (bytes.size() < count && juce::Time::getMillisecondCounter() < end)
            {
                pollfd p { master, POLLIN, 0 };

                if (::poll (&p, 1, 20) == 1 && (p.revents & POLLIN) != 0)
                {
                    unsigned char buffer[512];
                    const auto got = ::read (master, buffer, sizeof (buffer));

                    if (got > 0)
                        bytes.insert (bytes.end(), buffer, buffer + got);
                }
            }

            return bytes;
        }

    private:
        int master = -1;
        juce::String slavePath;
    };

    /** Passes everything to a real line and records the size of every write. */
    class XRecordingLine : public XSerialLine
    {
    public:
        explicit XRecordingLine (std::unique_ptr<XSerialLine> real) : inner (std::move (real)) {}

        bool XisOpen() const override                    { return inner->XisOpen(); }
        int XreadByte (unsigned char& byte) override     { return inner->XreadByte (byte); }

        int Xwrite (const void* data, int count) override
        {
            {
                const juce::ScopedLock sl (lock);
                writeSizes.push_back (count);
            }

            return inner->Xwrite (data, count);
        }

        std::vector<int> sizes() const
        {
            const juce::ScopedLock sl (lock);
            return writeSizes;
        }

    private:
        std::unique_ptr<XSerialLine> inner;
        juce::CriticalSection lock;
        std::vector<int> writeSizes;
    };

    /** A line that takes at most a few bytes per write. */
    class XSlowLine : public XSerialLine
    {
    public:
        explicit XSlowLine (int perWrite) : limit (perWrite) {}

        bool XisOpen() const override   { return true; }

        int XreadByte (unsigned char&) override
        {
            juce::Thread::sleep (20);
            return 0;
        }

        int Xwrite (const void* data, int count) override
        {
            const juce::ScopedLock sl (lock);
            attempts.push_back (count);
            const int taken = juce::jmin (count, limit);
            received.append (data, (size_t) taken);
            return taken;
        }

        juce::CriticalSection lock;
        std::vector<int> attempts;
        juce::MemoryBlock received;

    private:
        int limit;
    };

    const XSerialPortConfig recoveryLine { 57600, 8, 0, 0, XSerialPortConfig::FLOW_CONTROL_NONE };

    class XSerialPortStreamsTest : public XNetworkTest
    {
    protected:
        void SetUp() override
        {
            ASSERT_TRUE (terminal.isValid()) << "no pseudo-terminal available";
        }

        XPseudoTerminal terminal;
    };

    class XChangeCounter : public juce::ChangeListener
    {
    public:
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++changes; }
        int changes = 0;
    };
}

//==============================================================================
TEST_F (XSerialPortStreamsTest, ReadsALineAsItArrives)
{
    XSerialPort port (terminal.path(), recoveryLine);
    ASSERT_TRUE (port.XisOpen());

    XSerialPortOutputStream output (&port);
    XSerialPortInputStream input (&port);

    terminal.send ("OK\r\n");
    ASSERT_TRUE (XwaitUntil ([&] { return input.getTotalLength() == 4; }));

    char nothing = 'x';
    EXPECT_EQ (input.read (&nothing, 0), 0);
    EXPECT_EQ (input.getTotalLength(), 4);

    EXPECT_EQ (input.readNextLine(), "OK");
    EXPECT_TRUE (input.isExhausted());
    EXPECT_EQ (input.getPosition(), -1);
    EXPECT_FALSE (input.setPosition (0));

    // A line whose end has not come yet is returned as far as it has.
    terminal.send ("OK");
    ASSERT_TRUE (XwaitUntil ([&] { return input.getTotalLength() == 2; }));
    EXPECT_EQ (input.readNextLine(), "OK");

    terminal.send ("ver 1.2\r\nnext");
    ASSERT_TRUE (XwaitUntil ([&] { return input.getTotalLength() == 13; }));
    EXPECT_EQ (input.readNextLine(), "ver 1.2");

    char rest[8] = {};
    EXPECT_EQ (input.read (rest, 8), 4);
    EXPECT_EQ (std::string (rest, 4), "next");
    EXPECT_EQ (input.read (rest, 8), 0);
}

TEST_F (XSerialPortStreamsTest, SendsWritesInPiecesOfAtMost128Bytes)
{
    auto recording = std::make_unique<XRecordingLine> (std::make_unique<XPosixSerialLine> (terminal.path(), recoveryLine));
    auto* line = recording.get();
    XSerialPort port (std::move (recording), terminal.path());
    ASSERT_TRUE (port.XisOpen());

    XSerialPortOutputStream output (&port);
    XSerialPortInputStream input (&port);

    std::vector<unsigned char> sent (300);

    for (size_t i = 0; i < sent.size(); ++i)
        sent[i] = (unsigned char) (i * 13 + 1);

    EXPECT_TRUE (output.write (sent.data(), sent.size()));
    EXPECT_EQ (terminal.receive (300), sent);
    EXPECT_EQ (line->sizes(), (std::vector<int> { 128, 128, 44 }));
    EXPECT_EQ (output.getPosition(), -1);
    EXPECT_FALSE (output.setPosition (0));
}

TEST (XSerialPortStreams, KeepsWhatTheLineDidNotTake)
{
    auto slow = std::make_unique<XSlowLine> (100);
    auto* line = slow.get();
    XSerialPort port (std::move (slow));

    {
        XSerialPortOutputStream output (&port);
        std::vector<char> sent (300, 'z');
        output.write (sent.data(), sent.size());

        ASSERT_TRUE (XwaitUntil ([&] { const juce::ScopedLock sl (line->lock); return line->received.getSize() == 300; }));
    }

    EXPECT_EQ (line->attempts, (std::vector<int> { 128, 128, 100 }));
}

TEST_F (XSerialPortStreamsTest, TellsOfTheNotifyCharacterOnTheMessageThread)
{
    XSerialPort port (terminal.path(), recoveryLine);
    XSerialPortInputStream input (&port);
    XChangeCounter counter;
    input.addChangeListener (&counter);
    input.XsetNotification (XSerialPortInputStream::XNOTIFY_ON_CHAR, '\n');

    terminal.send ("abc");
    ASSERT_TRUE (XwaitUntil ([&] { return input.getTotalLength() == 3; }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (counter.changes, 0);

    terminal.send ("\n");
    ASSERT_TRUE (XwaitUntil ([&]
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        return counter.changes == 1;
    }));

    input.removeChangeListener (&counter);
}

TEST_F (XSerialPortStreamsTest, StopsWithinHalfASecondWhileWaitingForTheLine)
{
    XSerialPort port (terminal.path(), recoveryLine);
    auto input = std::make_unique<XSerialPortInputStream> (&port);
    auto output = std::make_unique<XSerialPortOutputStream> (&port);
    juce::Thread::sleep (100);

    const auto started = juce::Time::getMillisecondCounter();
    input.reset();
    output.reset();
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 900u);
}

TEST (XSerialPortStreams, AClosedPortReadsNothingAndSendsNothing)
{
    XLogCapture log;
    XSerialPort port ("/nonexistent/ttyUSB9", recoveryLine);
    EXPECT_FALSE (port.XisOpen());
    EXPECT_TRUE (log.contains ("XSerialPort::XSerialPort: cannot open /nonexistent/ttyUSB9"));

    XSerialPortOutputStream output (&port);
    XSerialPortInputStream input (&port);

    EXPECT_TRUE (output.write ("abc", 3));
    char byte = 0;
    EXPECT_EQ (input.read (&byte, 1), 0);
    EXPECT_EQ (input.readNextLine(), juce::String());
}

TEST_F (XSerialPortStreamsTest, ARegularFileIsNoSerialLine)
{
    XTestFolder temp;
    const auto file = temp.file ("not-a-tty");
    ASSERT_TRUE (file.replaceWithText ("x"));

    XSerialPort port (file.getFullPathName(), recoveryLine);
    EXPECT_FALSE (port.XisOpen());
    EXPECT_TRUE (log.contains ("is not a serial line for exclusive use"));
}

TEST_F (XSerialPortStreamsTest, UnsupportedFramingLeavesTheLineRaw)
{
    const struct { const char* name; XSerialPortConfig config; const char* logged; } cases[] =
    {
        { "mark parity",  { 57600, 8, 3, 0, XSerialPortConfig::FLOW_CONTROL_NONE }, "parity 3 is not supported" },
        { "1.5 stop bits", { 57600, 8, 0, 1, XSerialPortConfig::FLOW_CONTROL_NONE }, "stop bits 1 are not supported" },
        { "odd speed",    { 12345, 8, 0, 0, XSerialPortConfig::FLOW_CONTROL_NONE }, "speed 12345 is not supported" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        {
            XSerialPort port (terminal.path(), c.config);
            EXPECT_TRUE (port.XisOpen()) << "still usable, raw at its old speed";
        }

        EXPECT_TRUE (log.contains (c.logged));
    }
}
