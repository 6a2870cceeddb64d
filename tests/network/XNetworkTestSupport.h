#pragma once

#include <KavrelTestSupport.h>
#include <base/core/XLogger.h>
#include <network/core/XNetworkListeners.h>

#include <gtest/gtest.h>

namespace juce { class ScopedJuceInitialiser_GUI; }

#include <atomic>
#include <functional>
#include <memory>
#include <set>
#include <vector>

//==============================================================================
/** Waits until the thread reaper has stopped and deleted everything handed to
    it; fails the test after 15 s. */
void XwaitForReaper();

/** The lines of text that contain fragment, in order. */
juce::StringArray XlinesContaining (const juce::String& text, const juce::String& fragment);

/** The interfaces of the network this process sees, each with "up" or "down". */
juce::StringPairArray XlistNetworkInterfaces();

/** True when the only interface is the loopback, up: the state a network
    namespace of the launcher gives. */
bool XisInOwnNetworkNamespace();

//==============================================================================
/** Fails the run when a thread of the framework is killed instead of ending:
    every thread of the transport must see its stop request. */
class XKillDetectingLogger : public juce::Logger
{
public:
    void logMessage (const juce::String& message) override;
};

//==============================================================================
/**
    The environment of a test program that talks to the network: it refuses to
    run where the tests could reach a real network (the launcher gives each run
    a namespace with the loopback only), ignores SIGPIPE, fails the run when a
    thread is killed, and keeps the framework initialised. The network timer
    and the thread reaper are the subclass's.
*/
class XNetworkNamespaceEnvironment : public ::testing::Environment
{
public:
    /** programName is what the refusal names. */
    explicit XNetworkNamespaceEnvironment (const char* programName);
    ~XNetworkNamespaceEnvironment() override;

    void SetUp() override;
    void TearDown() override;

private:
    const char* const name;
    XKillDetectingLogger logger;
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> initialiser;
};

//==============================================================================
/**
    The base of the network tests: captures the log at DEBUG from before the
    test's objects exist until every thread they retired has been reaped.
*/
class XNetworkTest : public ::testing::Test
{
protected:
    void TearDown() override  { XwaitForReaper(); }

    XLogCapture log { XLOG_DEBUG };
    XTestFolder folder;
};

//==============================================================================
/** Everything a test listener received, guarded for the processor threads. */
class XReceivedMessages
{
public:
    void add (const void* data, size_t size, int tag = 0);

    int count() const;
    juce::MemoryBlock message (int index) const;
    int tag (int index) const;

    /** Waits until at least n messages have arrived. */
    bool waitForCount (int n, int timeoutMs = 5000) const;

private:
    mutable juce::CriticalSection lock;
    std::vector<juce::MemoryBlock> messages;
    std::vector<int> tags;
};

//==============================================================================
/**
    A TCP peer on 127.0.0.1 for the clients under test: accepts connections one
    after another on its own thread, records what arrives and answers each
    chunk through respond (no answer when it returns an empty block). send and
    closeConnection act on the connection being served.
*/
class XTestTCPPeer : private juce::Thread
{
public:
    explicit XTestTCPPeer (int port);
    ~XTestTCPPeer() override;

    bool isListening() const noexcept { return listening; }

    std::function<juce::MemoryBlock (const juce::MemoryBlock&)> respond;

    /** Writes bytes on the current connection; false without one. */
    bool send (const void* data, int size);

    /** Closes the current connection from this end. */
    void closeConnection();

    bool waitForConnection (int timeoutMs = 5000) const;
    int connectionCount() const noexcept { return accepted.load(); }

    XReceivedMessages received;

private:
    void run() override;

    juce::StreamingSocket listener;
    bool listening = false;
    juce::CriticalSection connectionLock;
    std::unique_ptr<juce::StreamingSocket> connection;
    std::atomic<int> accepted { 0 };
};

//==============================================================================
/** A datagram socket of the test on 127.0.0.1, outside the code under test. */
class XTestUDPPeer
{
public:
    /** Binds port (0: any). */
    explicit XTestUDPPeer (int port = 0);

    int port() const { return socket.getBoundPort(); }

    bool send (int toPort, const void* data, int size);

    /** The next datagram within timeoutMs, or an empty block; sender filled. */
    juce::MemoryBlock receive (int timeoutMs, int* senderPort = nullptr, juce::String* senderIP = nullptr);

private:
    juce::DatagramSocket socket { false };
};

/** n bytes counting up from first, wrapping at 256. */
juce::MemoryBlock XcountingBytes (int n, int first = 0);

//==============================================================================
/**
    Runs work once on a thread of its own, as a worker of the application
    would: stopThread asks it to end the way the shut-down asks its workers.
    The time the work took is read after it has ended.
*/
class XStoppableCaller : public juce::Thread
{
public:
    explicit XStoppableCaller (std::function<void()> work);
    ~XStoppableCaller() override;

    bool hasEnded() const noexcept  { return ended.load(); }

private:
    void run() override;

    std::function<void()> job;
    std::atomic<bool> ended { false };
};

/** Milliseconds of the steady clock that step took. */
juce::int64 XmillisecondsTaken (const std::function<void()>& step);

/** The kernel's ids of this process's threads. */
std::set<long> XthreadIds();

/** The threads of this process that are not in before. */
std::set<long> XnewThreadIds (const std::set<long>& before);

/** How often the threads went to sleep of their own accord so far: a thread
    that waits in short slices for work sleeps and wakes many times a second,
    one that waits for the work itself does not. */
long XvoluntarySleeps (const std::set<long>& threads);
