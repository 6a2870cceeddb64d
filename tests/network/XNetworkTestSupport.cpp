/*
 * Implements the guards, peers and probes that the network tests share. The environment first
 * checks that only the loopback is reachable, then installs the logger and starts JUCE. The TCP
 * peer serves one connection at a time on its own thread and stores what arrives in a locked
 * message list, which the test thread polls. The remaining helpers run work on a stoppable thread,
 * measure time, and read the process's threads from /proc.
 */
#include "XNetworkTestSupport.h"

#include <network/core/XNetworkThreadCleanupManager.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fstream>
#include <ifaddrs.h>
#include <iostream>
#include <net/if.h>

void XwaitForReaper()
{
    // Only an existing reaper is asked, so waiting never creates one; without an instance there is
    // nothing to wait for.
    if (auto* reaper = XNetworkThreadCleanupManager::XgetExistingInstance())
    {
        EXPECT_TRUE (reaper->XwaitUntilIdle (15000)) << "the thread reaper did not run empty";
    }
}

juce::StringPairArray XlistNetworkInterfaces()
{
    juce::StringPairArray result;
    ifaddrs* list = nullptr;

    if (getifaddrs (&list) != 0)
        return result;

    // getifaddrs lists an interface once for each of its addresses. Setting by name folds these
    // into one entry, on which the size check in XisInOwnNetworkNamespace depends.
    for (auto* entry = list; entry != nullptr; entry = entry->ifa_next)
        result.set (entry->ifa_name, (entry->ifa_flags & IFF_UP) != 0 ? "up" : "down");

    freeifaddrs (list);
    return result;
}

bool XisInOwnNetworkNamespace()
{
    const auto interfaces = XlistNetworkInterfaces();
    // A failed listing gives an empty array and so counts as "not isolated", which makes SetUp
    // refuse to run.
    return interfaces.size() == 1 && interfaces.getAllKeys()[0] == "lo" && interfaces["lo"] == "up";
}

void XKillDetectingLogger::logMessage (const juce::String& message)
{
    std::cerr << message << std::endl;

    // JUCE logs this text when stopThread runs out of time and kills the thread. The failure is
    // non-fatal, so the test goes on and still reports its other results.
    if (message.contains ("killing thread by force"))
        ADD_FAILURE() << "a thread was killed instead of ending: " << message;
}

XNetworkNamespaceEnvironment::XNetworkNamespaceEnvironment (const char* programName) : name (programName) {}
XNetworkNamespaceEnvironment::~XNetworkNamespaceEnvironment() = default;

void XNetworkNamespaceEnvironment::SetUp()
{
    // GTEST_FAIL returns from SetUp, so after a refusal neither the logger nor JUCE is set up.
    if (! XisInOwnNetworkNamespace())
        GTEST_FAIL() << name << " runs only in a network namespace of its own whose only interface is the loopback, "
                        "up; start it through tests/network/RunInNetworkNamespace.sh. Interfaces here: "
                     << XlistNetworkInterfaces().getDescription();

    // Writing to a socket whose other end has closed raises SIGPIPE, which would end the whole
    // test program; ignored, it becomes an ordinary write error.
    std::signal (SIGPIPE, SIG_IGN);
    juce::Logger::setCurrentLogger (&logger);
    initialiser = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
}

void XNetworkNamespaceEnvironment::TearDown()
{
    // JUCE shuts down while the logger is still installed, so a thread killed at that point is
    // reported too. The logger is then detached because JUCE holds only a raw pointer to this
    // member.
    initialiser.reset();
    juce::Logger::setCurrentLogger (nullptr);
}

juce::StringArray XlinesContaining (const juce::String& text, const juce::String& fragment)
{
    juce::StringArray result;

    for (auto& line : juce::StringArray::fromLines (text))
        if (line.contains (fragment))
            result.add (line);

    return result;
}

juce::MemoryBlock XcountingBytes (int n, int first)
{
    juce::MemoryBlock block ((size_t) n);

    // With n = 4 and first = 254 the bytes are 254, 255, 0, 1.
    for (int i = 0; i < n; ++i)
        static_cast<juce::uint8*> (block.getData())[i] = (juce::uint8) ((first + i) & 0xff);

    return block;
}

//==============================================================================
void XReceivedMessages::add (const void* data, size_t size, int tag)
{
    // Message and tag are added under one lock, so the same index in both lists belongs to the
    // same message.
    const juce::ScopedLock sl (lock);
    messages.emplace_back (data, size);
    tags.push_back (tag);
}

int XReceivedMessages::count() const
{
    const juce::ScopedLock sl (lock);
    return (int) messages.size();
}

juce::MemoryBlock XReceivedMessages::message (int index) const
{
    const juce::ScopedLock sl (lock);
    // An index out of range gives an empty block, which looks the same as a recorded empty
    // message; count() tells them apart.
    return juce::isPositiveAndBelow (index, (int) messages.size()) ? messages[(size_t) index] : juce::MemoryBlock();
}

int XReceivedMessages::tag (int index) const
{
    const juce::ScopedLock sl (lock);
    return juce::isPositiveAndBelow (index, (int) tags.size()) ? tags[(size_t) index] : -1;
}

bool XReceivedMessages::waitForCount (int n, int timeoutMs) const
{
    // The lock is taken anew for each look at the count, so add can get in between.
    return XwaitUntil ([this, n] { return count() >= n; }, timeoutMs);
}

//==============================================================================
XTestTCPPeer::XTestTCPPeer (int port)
    : juce::Thread ("Test TCP peer")
{
    listening = listener.createListener (port, "127.0.0.1");

    // Without a listening socket no thread starts; isListening tells the test whether the port
    // could be taken.
    if (listening)
        startThread();
}

XTestTCPPeer::~XTestTCPPeer()
{
    // The stop request comes first, so that run leaves its loops instead of serving another client
    // once the sockets close. The thread must have ended before the members it uses are destroyed.
    signalThreadShouldExit();
    listener.close();
    closeConnection();
    stopThread (5000);
}

bool XTestTCPPeer::send (const void* data, int size)
{
    const juce::ScopedLock sl (connectionLock);
    // The lock is held throughout the write, so the connection can't be replaced or closed
    // halfway. A partial write counts as failure.
    return connection != nullptr && connection->write (data, size) == size;
}

void XTestTCPPeer::closeConnection()
{
    const juce::ScopedLock sl (connectionLock);

    if (connection != nullptr)
        connection->close();
}

bool XTestTCPPeer::waitForConnection (int timeoutMs) const
{
    return XwaitUntil ([this] { return accepted.load() > 0; }, timeoutMs);
}

void XTestTCPPeer::run()
{
    char buffer[4096];

    while (! threadShouldExit())
    {
        // The short wait lets the loop notice a stop request within about 10 ms.
        if (listener.waitUntilReady (true, 10) != 1)
            continue;

        std::unique_ptr<juce::StreamingSocket> next (listener.waitForNextConnection());

        if (next == nullptr)
            continue;

        {
            const juce::ScopedLock sl (connectionLock);
            connection = std::move (next);
        }

        // Counted only after the connection is stored, so a test woken by waitForConnection can
        // call send at once.
        ++accepted;

        while (! threadShouldExit())
        {
            juce::StreamingSocket* current;

            {
                const juce::ScopedLock sl (connectionLock);
                // The raw pointer stays valid outside the lock because only this thread replaces
                // the connection.
                current = connection.get();
            }

            if (! current->isConnected())
                break;

            const int ready = current->waitUntilReady (true, 10);

            if (ready < 0)
                break;

            if (ready == 0)
            {
                // A pending connection is taken as soon as this one is idle.
                if (listener.waitUntilReady (true, 0) == 1)
                    break;

                continue;
            }

            // The read takes what is there, up to 4096 bytes, so chunks don't follow the sender's
            // writes: 5000 bytes arrive as at least two.
            const int n = current->read (buffer, (int) sizeof (buffer), false);

            if (n <= 0)
                break;

            juce::MemoryBlock chunk (buffer, (size_t) n);
            // Recorded before answering, so a client that has the answer can rely on the chunk
            // being in received.
            received.add (buffer, (size_t) n);

            // respond is read here without a lock, so a test sets it before a client connects.
            if (respond)
            {
                auto answer = respond (chunk);

                if (answer.getSize() > 0)
                    send (answer.getData(), (int) answer.getSize());
            }
        }
    }
}

//==============================================================================
XTestUDPPeer::XTestUDPPeer (int port)
{
    socket.bindToPort (port, "127.0.0.1");
}

bool XTestUDPPeer::send (int toPort, const void* data, int size)
{
    return socket.write ("127.0.0.1", toPort, data, size) == size;
}

juce::MemoryBlock XTestUDPPeer::receive (int timeoutMs, int* senderPort, juce::String* senderIP)
{
    if (socket.waitUntilReady (true, timeoutMs) != 1)
        return {};

    // 65536 bytes exceed the largest UDP payload, so no datagram is cut short.
    juce::HeapBlock<char> buffer (65536);
    juce::String ip;
    int from = 0;
    const int n = socket.read (buffer.getData(), 65536, false, ip, from);

    if (n < 0)
        return {};

    // The sender is written only after a successful read; on a timeout or error the caller's
    // variables keep their values.
    if (senderPort != nullptr)
        *senderPort = from;

    if (senderIP != nullptr)
        *senderIP = ip;

    return juce::MemoryBlock (buffer.getData(), (size_t) n);
}

//==============================================================================
XStoppableCaller::XStoppableCaller (std::function<void()> work)
    : juce::Thread ("Test_Caller"), job (std::move (work))
{
    startThread();
}

XStoppableCaller::~XStoppableCaller()
{
    // -1 waits without limit and never kills the thread, so the job must return by itself or on
    // the stop request.
    stopThread (-1);
}

void XStoppableCaller::run()
{
    job();
    // Set last, so hasEnded() implies that everything the job wrote is visible.
    ended = true;
}

juce::int64 XmillisecondsTaken (const std::function<void()>& step)
{
    const auto start = std::chrono::steady_clock::now();
    step();
    // The cast drops fractions: 1.9 ms gives 1.
    return (juce::int64) std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - start).count();
}

std::set<long> XthreadIds()
{
    std::set<long> ids;

    if (auto* folder = opendir ("/proc/self/task"))
    {
        while (auto* entry = readdir (folder))
            if (entry->d_name[0] != '.')
                ids.insert (std::atol (entry->d_name));

        closedir (folder);
    }

    return ids;
}

std::set<long> XnewThreadIds (const std::set<long>& before)
{
    std::set<long> fresh;

    for (auto id : XthreadIds())
        if (before.count (id) == 0)
            fresh.insert (id);

    return fresh;
}

long XvoluntarySleeps (const std::set<long>& threads)
{
    static const std::string key ("voluntary_ctxt_switches:");
    long total = 0;

    for (auto id : threads)
    {
        // The file of a thread that has ended can't be opened; the loop then reads no line and the
        // thread adds 0.
        std::ifstream status ("/proc/self/task/" + std::to_string (id) + "/status");
        std::string line;

        while (std::getline (status, line))
            if (line.rfind (key, 0) == 0)
                total += std::atol (line.c_str() + key.size());
    }

    return total;
}
