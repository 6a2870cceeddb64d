#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

//==============================================================================
/**
    Lets threads that outlive their hand-over (retired processors and reader
    threads on their way through the thread reaper) call into their owner only
    while the owner lives. The owner closes the gate before it goes: closing
    waits for the calls in progress, and every later call is skipped.

    Shared by the owner and its threads through a std::shared_ptr.

    @code
    XCallGate::XPass pass (*gate);

    if (pass.XisOpen())
        owner->XincomingUDPMessageHandler (block, size, &flag);
    @endcode
*/
class XCallGate
{
public:
    /** Holds the gate open for one call. */
    class XPass
    {
    public:
        explicit XPass (XCallGate& g) : gate (g)  { gate.lock.enterRead(); }
        ~XPass()                                   { gate.lock.exitRead(); }

        bool XisOpen() const noexcept  { return gate.open.load(); }

    private:
        XCallGate& gate;
        JUCE_DECLARE_NON_COPYABLE (XPass)
    };

    /** Waits for the calls in progress; no call passes afterwards. A call in
        progress on the closing thread itself does not block it. */
    void Xclose()
    {
        const juce::ScopedWriteLock sl (lock);
        open = false;
    }

    static std::shared_ptr<XCallGate> Xcreate()  { return std::make_shared<XCallGate>(); }

private:
    juce::ReadWriteLock lock;
    std::atomic<bool> open { true };
};
