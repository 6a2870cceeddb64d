#include "XNetworkThreadCleanupManager.h"

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>

XNetworkThreadCleanupManager* XNetworkThreadCleanupManager::C_Singleton = nullptr;
juce::CriticalSection XNetworkThreadCleanupManager::C_createLock;

namespace
{
    constexpr int C_idleWaitMs = 1000;
}

//==============================================================================
XNetworkThreadCleanupManager* XNetworkThreadCleanupManager::XgetInstance()
{
    // Two owners may retire their first threads at the same moment.
    const juce::ScopedLock sl (C_createLock);

    if (C_Singleton == nullptr)
    {
        C_Singleton = new XNetworkThreadCleanupManager();
        C_Singleton->startThread();
    }

    return C_Singleton;
}

XNetworkThreadCleanupManager* XNetworkThreadCleanupManager::XgetExistingInstance() noexcept
{
    const juce::ScopedLock sl (C_createLock);
    return C_Singleton;
}

void XNetworkThreadCleanupManager::XdeleteInstance()
{
    XNetworkThreadCleanupManager* reaper = nullptr;

    {
        const juce::ScopedLock sl (C_createLock);
        reaper = C_Singleton;
        C_Singleton = nullptr;
    }

    if (reaper == nullptr)
        return;

    reaper->stopThread (C_stopLimitMs);

    juce::Array<juce::Thread*> left;

    {
        const juce::ScopedLock sl (reaper->queueLock);
        left.swapWith (reaper->queue);
    }

    for (auto* thread : left)
    {
        if (thread != nullptr)
        {
            thread->stopThread (C_stopLimitMs);
            delete thread;
        }
    }

    delete reaper;
}

//==============================================================================
XNetworkThreadCleanupManager::XNetworkThreadCleanupManager()
    : juce::Thread ("XNetworkCleanupThrad")
{
}

XNetworkThreadCleanupManager::~XNetworkThreadCleanupManager()
{
    stopThread (C_stopLimitMs);
}

void XNetworkThreadCleanupManager::XaddThreadToCleanup (juce::Thread* thread)
{
    {
        const juce::ScopedLock sl (queueLock);
        queue.add (thread);
    }

    notify();
}

int XNetworkThreadCleanupManager::XgetPendingCount() const
{
    const juce::ScopedLock sl (queueLock);
    return queue.size() + stopping;
}

bool XNetworkThreadCleanupManager::XwaitUntilIdle (int timeoutMs) const
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);

    while (XgetPendingCount() > 0)
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;

        juce::Thread::sleep (5);
    }

    return true;
}

void XNetworkThreadCleanupManager::run()
{
    XThreadName::XnameCurrentThread();
    while (! threadShouldExit())
    {
        bool empty;

        {
            const juce::ScopedLock sl (queueLock);
            empty = queue.isEmpty();
        }

        if (empty)
            wait (C_idleWaitMs);

        juce::Thread* thread = nullptr;

        {
            const juce::ScopedLock sl (queueLock);

            if (queue.isEmpty())
                continue;

            thread = queue.removeAndReturn (0);
            ++stopping;
        }

        if (thread != nullptr)
        {
            const auto start = juce::Time::currentTimeMillis();
            thread->stopThread (C_stopLimitMs);

            if (juce::Time::currentTimeMillis() - start > C_slowStopMs)
                XLogger::Xlog (XLOG_ERROR, "XNetworkThreadCleanupManager::run: **** Thread stopped using more than 200ms : "
                                               + juce::String (juce::Time::currentTimeMillis() - start));

            delete thread;
        }

        const juce::ScopedLock sl (queueLock);
        --stopping;
    }
}
