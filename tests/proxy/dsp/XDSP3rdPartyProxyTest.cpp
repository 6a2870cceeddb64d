/*
 * Checks the third-party DSP proxies against real sockets on the loopback. A value is first put
 * into a write template in memory, then whole strings go from a proxy through the processor pool
 * and the service to a recorder that listens on TCP and UDP. The recorder's two threads fill
 * buffers under one lock, and the tests poll copies of them until the expected bytes arrive. The
 * connection and write tests run as threads of their own and leave their results in the parameter
 * they were given. The service has to be started before a proxy or test processor is used.
 */
#include "KavrelTestSupport.h"

#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <network/services/X3rdPartyService.h>
#include <proxy/generic/XDSP3rdPartyProxy.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/core/XProxyProcessorPool.h>

#include <gtest/gtest.h>

#include <thread>

namespace
{
    // The block holds the characters without a terminating zero, so "PING;" gives 5 bytes. The
    // length comes from strlen, which rules out texts with a zero byte inside.
    juce::MemoryBlock xThirdPartyBytes (const char* text)
    {
        return juce::MemoryBlock (text, std::strlen (text));
    }

    /** What a TCP listener and a UDP socket on the loopback received. */
    class XThirdPartyRecorder
    {
    public:
        XThirdPartyRecorder()
        {
            // Port 0 lets the system pick a free port for each socket, so parallel runs don't
            // collide; the tests ask for the chosen ones through tcpPort and udpPort. Both sockets
            // are bound before the threads that use them start.
            listener.createListener (0, "127.0.0.1");
            udp.bindToPort (0, "127.0.0.1");
            tcpThread = std::thread ([this] { serveTCP(); });
            udpThread = std::thread ([this] { serveUDP(); });
        }

        ~XThirdPartyRecorder()
        {
            // The flag is set before the sockets close, so a loop woken by the closing finds it
            // and ends. Both threads must be joined here, since they use the members and a
            // joinable std::thread may not be destroyed.
            stopping = true;
            listener.close();
            udp.shutdown();
            tcpThread.join();
            udpThread.join();
        }

        int tcpPort() const  { return listener.getBoundPort(); }
        int udpPort() const  { return udp.getBoundPort(); }

        // A copy is returned under the lock, because the socket thread may append at the same
        // moment.
        std::string tcpBytes() const  { const juce::ScopedLock sl (lock); return tcp; }
        std::vector<std::string> datagrams() const  { const juce::ScopedLock sl (lock); return received; }

    private:
        void serveTCP()
        {
            while (! stopping)
            {
                // One client is served at a time and the next is accepted when it has gone. A null
                // client means that the listener was closed, which ends the thread.
                std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());

                if (client == nullptr)
                    return;

                char buffer[512];

                while (! stopping && client->isConnected())
                {
                    // The wait is cut to 50 ms so that a silent but open connection still notices
                    // the stopping flag.
                    const int ready = client->waitUntilReady (true, 50);

                    if (ready < 0)
                        break;

                    if (ready == 0)
                        continue;

                    // Without blocking, the read returns what has arrived instead of waiting for
                    // all 512 bytes.
                    const int got = client->read (buffer, sizeof (buffer), false);

                    if (got <= 0)
                        break;

                    const juce::ScopedLock sl (lock);
                    // Bytes of successive connections run together in one string, and the borders
                    // between reads are lost. A test therefore compares with everything sent so
                    // far.
                    tcp.append (buffer, (size_t) got);
                }
            }
        }

        void serveUDP()
        {
            char buffer[512];

            while (! stopping)
            {
                if (udp.waitUntilReady (true, 50) != 1)
                    continue;

                const int got = udp.read (buffer, sizeof (buffer), false);

                if (got > 0)
                {
                    const juce::ScopedLock sl (lock);
                    // One read takes one datagram, so each entry is a whole message, unlike the
                    // TCP string.
                    received.emplace_back (buffer, (size_t) got);
                }
            }
        }

        juce::StreamingSocket listener;
        juce::DatagramSocket udp;
        std::thread tcpThread, udpThread;
        std::atomic<bool> stopping { false };
        mutable juce::CriticalSection lock;
        std::string tcp;
        std::vector<std::string> received;
    };

    struct XThirdPartyScopedService
    {
        XThirdPartyScopedService()   { X3rdPartyService::XgetInstance()->XstartService(); }

        ~XThirdPartyScopedService()
        {
            // The pool goes first, then the proxies, and the service they send through stops last.
            // A test declares this object before its recorder, so the recorder is destroyed before
            // any of it.
            XProxyProcessorPool::XdeleteInstance();
            XDSPProxyManager::XdeleteInstance();
            X3rdPartyService::XgetInstance()->XstopService();
        }
    };

    bool xThirdPartyWaitUntil (const std::function<bool()>& condition, int timeoutMs = 5000)
    {
        // The condition is asked once more after the loop, so one that comes true during the last
        // sleep still counts. It may thus run again after it held and must not have side effects.
        for (int waited = 0; waited < timeoutMs && ! condition(); waited += 10)
            juce::Thread::sleep (10);

        return condition();
    }
}

//==============================================================================
TEST (XDSP3rdPartyProxy, ValuesGoIntoTheWriteStringByFormat)
{
    // The start is counted from 1: in "VOL=xxx;" a start of 5 is the first x. The value overwrites
    // its field in place, so the data keeps its length. False as the result goes with unchanged
    // data; true can too, as for format 0.
    struct Case { int format; int start; int length; int decimals; int value; const char* templ; int endCount; const char* expected; bool fits; };

    // Text in format 1 is padded with zeros and cut at the field's end: 7 gives 007, 125 with one
    // decimal gives 012.5, and 1234 in three places gives 123. Format 2 with a field of 2 bytes
    // and the unknown format 9 are refused.
    const Case cases[] =
    {
        { 1, 5, 3, 0, 1234,  "VOL=xxx;",  0, "VOL=123;", true },
        { 1, 5, 5, 1, 125,   "VOL=xxxxx", 0, "VOL=012.5", true },
        { 1, 5, 3, 0, 7,     "VOL=xxx;",  0, "VOL=007;", true },
        { 2, 2, 4, 0, 258,   "Sxxxx;",    0, "S\x00\x00\x01\x02;", true },
        { 3, 2, 2, 0, -2,    "Sxx;",      0, "S\xff\xfe;", true },
        { 4, 2, 1, 0, 65,    "Sx;",       0, "SA;", true },
        { 5, 2, 2, 0, 200,   "Sxx;",      0, "S\x22\x28;", true },
        { 2, 2, 2, 0, 258,   "Sxx;",      0, "Sxx;", false },
        { 9, 2, 2, 0, 258,   "Sxx;",      0, "Sxx;", false },
        { 1, 5, 3, 0, 1234,  "VOL=xxx",   1, "VOL=xxx", true },      // would reach the end byte
        { 0, 5, 3, 0, 1234,  "VOL=xxx;",  0, "VOL=xxx;", true },
    };

    for (const auto& c : cases)
    {
        XDSP3rdPartyParameterID parameter;
        parameter.valueFormat = (Kavrel3rdPartyValueFormat) c.format;
        parameter.writeValueStart = c.start;
        parameter.writeValueLength = c.length;
        parameter.dspDecimals = c.decimals;
        parameter.endByteCount = c.endCount;

        auto data = juce::MemoryBlock (c.templ, std::strlen (c.templ));
        const auto expectedLength = std::strlen (c.templ);
        EXPECT_EQ (XDSP3rdPartyProxy::XinsertValue (parameter, data, c.value), c.fits) << c.format << " " << c.value;
        // The expected text may contain zero bytes, so its length is taken from the template and
        // not from a search for the end.
        EXPECT_EQ (std::string ((const char*) data.getData(), data.getSize()), std::string (c.expected, expectedLength))
            << c.format << " " << c.value;
    }
}

TEST (XDSP3rdPartyProxy, StringsReachARecorderOverTCPAndUDPInEveryValueFormat)
{
    XThirdPartyScopedService scoped;
    XThirdPartyRecorder recorder;
    auto* manager = XDSPProxyManager::XgetInstance();

    const char* const tcpExpected[] = { "", "V=042;", "V=\x00\x00\x00\x2a;", "V=\x00\x2a;", "V=\x2a;", "V= J;" };
    // Indexed by the format like the texts above, with entry 0 as filler. The lengths are explicit
    // because some texts contain zero bytes.
    const size_t lengths[] = { 0, 6, 7, 5, 4, 5 };
    std::string tcpAll;

    for (int transport : { 0, 1 })
    {
        for (int format = 1; format <= 5; ++format)
        {
            XDSP3rdPartyParameterID parameter;
            parameter.ipAddress = "127.0.0.1";
            parameter.port = transport == 0 ? recorder.tcpPort() : recorder.udpPort();
            parameter.transport = transport;
            parameter.valueFormat = (Kavrel3rdPartyValueFormat) format;
            parameter.writeValueStart = 3;
            parameter.writeValueLength = format == 2 ? 4 : (format == 3 ? 2 : (format == 4 ? 1 : (format == 5 ? 2 : 3)));
            const std::string templ = "V=" + std::string ((size_t) parameter.writeValueLength, 'x') + ";";
            parameter.writeBytes = juce::MemoryBlock (templ.data(), templ.size());
            bool changed = false;
            // Each pass gets a read string of its own, from "R10" for format 1 over TCP to "R51"
            // for format 5 over UDP.
            parameter.XsetReadRawString ("R" + juce::String (format) + juce::String (transport), changed);

            auto* proxy = manager->XgetDSPProxyObject ((juce::int64) parameter.XgetDevicePhysicalID(), &parameter);
            ASSERT_NE (proxy, nullptr);
            EXPECT_EQ (proxy->objectID, 310002);
            EXPECT_TRUE (proxy->XisValueReceived());        // never read: its own value shows
            proxy->XpreppareProxyObjectForAsyncProcessing();

            juce::var value (42);
            // The second argument forces the write, so it is not dropped as equal to the value
            // held.
            ASSERT_TRUE (proxy->XupdateNetwork (value, true));
            const std::string expected (tcpExpected[format], lengths[format]);

            if (transport == 0)
            {
                tcpAll += expected;
                EXPECT_TRUE (xThirdPartyWaitUntil ([&] { return recorder.tcpBytes() == tcpAll; })) << format;
            }
            else
            {
                EXPECT_TRUE (xThirdPartyWaitUntil ([&] { return ! recorder.datagrams().empty() && recorder.datagrams().back() == expected; }))
                    << format;
            }

            // The proxy must be idle again before the pass gives up its hold on it.
            EXPECT_TRUE (xThirdPartyWaitUntil ([&] { return proxy->XgetState() == 0; }));
            proxy->XfinishProxyObjectForAsyncProcessing();
        }
    }
}

TEST (XDSP3rdPartyProxy, TheConnectionTestReportsConnectedOrFailed)
{
    XThirdPartyScopedService scoped;
    XThirdPartyRecorder recorder;

    struct Case { const char* ip; int port; int status; };

    for (auto c : { Case { "127.0.0.1", recorder.tcpPort(), 2 }, Case { "127.0.0.1", 0, 3 }, Case { "0.0.0.0", 80, 3 },
                    Case { "", 80, 3 }, Case { "not an address", 80, 3 } })
    {
        XDSP3rdPartyParameterID parameter;
        parameter.ipAddress = c.ip;
        parameter.port = c.port;
        // The status starts at 1, which is neither result, so a test thread that reported nothing
        // would be noticed.
        parameter.testStatus = 1;

        XDSP3rdPartyTestProcessor test (2, &parameter);
        test.startThread();
        ASSERT_TRUE (test.waitForThreadToExit (10000));
        EXPECT_EQ (parameter.testStatus, c.status) << c.ip << ":" << c.port;
    }
}

TEST (XDSP3rdPartyProxy, WriteTestsSendTheTemplateAndKeepWhatWentOut)
{
    XThirdPartyScopedService scoped;
    XThirdPartyRecorder recorder;

    XDSP3rdPartyParameterID parameter;
    parameter.ipAddress = "127.0.0.1";
    parameter.port = recorder.udpPort();
    parameter.transport = 1;
    parameter.writeBytes = xThirdPartyBytes ("PING;");

    // Mode 1 is the write test, where the case above used 2 for the connection. No value settings
    // are made, so the template goes out as it stands.
    XDSP3rdPartyTestProcessor test (1, &parameter);
    test.startThread();
    ASSERT_TRUE (test.waitForThreadToExit (10000));
    EXPECT_EQ (parameter.lastTestMessage.toString(), "PING;");
    EXPECT_TRUE (xThirdPartyWaitUntil ([&] { return ! recorder.datagrams().empty() && recorder.datagrams().back() == "PING;"; }));
}
