/*
 * Holds one parameter's value in a small state machine under stateMutex. A user value enters
 * through XupdateNetwork, becomes queued and goes to the pool, which calls back into
 * XperformRemoteCommand; the subclass's write then paces itself, takes the queued value, sends it
 * and ends in xfinishWrite. A device value enters through xtakeDeviceValue and is taken only while
 * no user value is pending. Controls learn of results by change messages, sent after the mutex is
 * released.
 */
#include "XDSPProxy.h"

#include <proxy/core/XProxyProcessorPool.h>

#include <base/core/XLogger.h>

namespace
{
    juce::int64 xDSPProxyNowMs()
    {
        return juce::Time::currentTimeMillis();
    }

    // The == of juce::var converts between types, so int 1 equals double 1.0; the type check makes
    // that pair count as a change.
    bool xDSPProxySameValue (const juce::var& a, const juce::var& b)
    {
        return a.hasSameTypeAs (b) && a == b;
    }
}

XDSPProxy::~XDSPProxy() = default;

void XDSPProxy::XobjectInitialize()
{
    {
        const std::lock_guard<std::mutex> sl (stateMutex);
        state = 0;
        // The held value starts as int 0, so an unforced user value of int 0 counts as unchanged
        // on a fresh proxy and is not sent, while double 0.0 is.
        value = 0;
    }

    hasValue = false;
    parameterID.reset();
    deviceIDCache = nullptr;
    XBaseProxy::XobjectInitialize();
}

void XDSPProxy::XinitializeDSPProxyObject (XDSPParameterID*)
{
    userCount = 0;
}

//==============================================================================
bool XDSPProxy::xprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType, const juce::var*, int)
{
    XLogger::Xlog (XLOG_ERROR, "XDSPProxy->XprocessRemoteCommand: DSPProxy does not support this calling method!");
    return false;
}

bool XDSPProxy::XperformRemoteCommand (XProxyCommandType command)
{
    if (command == XPROXY_CMD_DSP_WRITE)
    {
        xDSPWrite();
        return true;
    }

    if (command == XPROXY_CMD_DSP_READ)
    {
        // One read of a proxy runs at a time (readInFlight).
        userValuesAtRead = userValues.load();
        const bool read = xDSPRead();
        // Judged after the read, because a failing one may clear hasValue through xexchangeFailed.
        // A failed read that leaves an earlier value valid is not reported as failed.
        readFailed = ! read && ! hasValue.load();
        readInFlight = false;

        // The widgets waiting for this value learn that none comes.
        if (readFailed.load())
            sendChangeMessage();

        return true;
    }

    XLogger::Xlog (XLOG_ERROR, "XDSPProxy->XperformRemoteCommand: DSPProxy does not support this calling method!");
    return false;
}

bool XDSPProxy::XsetProxyOnlineStatus (bool online)
{
    if (! XBaseProxy::XsetProxyOnlineStatus (online))
        return false;

    if (! online)
    {
        hasValue = false;
        readFailed = false;
    }

    sendChangeMessage();
    return true;
}

void XDSPProxy::XpreppareProxyObjectForAsyncProcessing()
{
    ++userCount;
}

void XDSPProxy::XfinishProxyObjectForAsyncProcessing()
{
    // fetch_sub gives the count before the decrement, so 1 means the last holder left. Nothing is
    // deleted here: the flag leaves that to the manager.
    if (userCount.fetch_sub (1) <= 1)
    {
        userCount = 0;
        C_needDSPProxyCleanup = true;
    }
}

//==============================================================================
bool XDSPProxy::XupdateNetwork (juce::var& newValue, bool force, int gap)
{
    writeGap = (gap >= 100 && gap <= 2000) ? gap : -1;
    return XupdateNetwork (newValue, force);
}

bool XDSPProxy::XupdateNetwork (juce::var& newValue, bool force)
{
    {
        const std::lock_guard<std::mutex> sl (stateMutex);

        if (! force && xDSPProxySameValue (newValue, value))
            return true;

        if (state == 1)
        {
            // The writer already on its way takes whatever is held when it runs: 10, 11 and 12
            // arriving while queued lead to one write of 12.
            value = newValue;
            ++userValues;
            return true;
        }

        // A device value being posted (state 2) is no reason to lose the
        // user's: the last step of a drag would never reach the device.
        value = newValue;
        ++userValues;
        // Moving from 3 to 1 protects this value from the write still running, whose ending resets
        // only states 3 and 0; a second pool command then sends it.
        state = 1;
    }

    if (! XProxyProcessorPool::XsubmitToPool (this, XPROXY_CMD_DSP_WRITE, nullptr, 0))
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPProxy->XupdateNetwork: Cannot get processor.");
        return false;
    }

    return true;
}

bool XDSPProxy::XupdateUIObject (const juce::var& newValue)
{
    return xtakeDeviceValue (newValue, false, 0);
}

bool XDSPProxy::XupdateUIObjectAnswering (const juce::var& newValue, juce::uint32 userValuesAtRequest)
{
    return xtakeDeviceValue (newValue, true, userValuesAtRequest);
}

bool XDSPProxy::xtakeDeviceValue (const juce::var& newValue, bool sinceRequest, juce::uint32 userValuesAtRequest)
{
    std::unique_lock<std::mutex> sl (stateMutex);

    // A reader that noted count 4 finds 5 if the user moved the control meanwhile, and its older
    // answer is dropped.
    if (xDSPProxySameValue (newValue, value) || (sinceRequest && userValues.load() != userValuesAtRequest))
        return true;

    if (state == 0)
    {
        value = newValue;
        state = 2;

        sl.unlock();
        xpostDisplayUpdate();
        sl.lock();

        // A user value that came in meanwhile is queued (state 1) and stays so.
        if (state == 2)
            state = 0;
    }
    else if (state == 2)
    {
        value = newValue;
    }

    return true;
}

void XDSPProxy::XreadProxyDSPValueFromNetwork()
{
    if (readInFlight.exchange (true))
        return;

    if (! XProxyProcessorPool::XsubmitToPool (this, XPROXY_CMD_DSP_READ, nullptr, 0))
    {
        readInFlight = false;
        XLogger::Xlog (XLOG_ERROR, "XDSPProxy->XreadProxyDSPValueFromNetwork: Cannot get processor.");
    }
}

juce::var XDSPProxy::XcopyProxyValue()
{
    const std::lock_guard<std::mutex> sl (stateMutex);
    return value;
}

int XDSPProxy::XgetState() const
{
    const std::lock_guard<std::mutex> sl (stateMutex);
    return state;
}

void XDSPProxy::XmarkValueReceived()
{
    refused = false;

    // Reports come in bursts, so the plain load settles the usual case; the exchange lets just one
    // of several threads post the message.
    if (! hasValue.load() && ! hasValue.exchange (true))
        sendChangeMessage();
}

void XDSPProxy::XmarkValueRefused()
{
    const bool wasRefused = refused.exchange (true);

    if (hasValue.exchange (false) || ! wasRefused)
        sendChangeMessage();
}

void XDSPProxy::XobtainDSPWriteCommandString (juce::var, juce::String& text)
{
    XLogger::Xlog (XLOG_ERROR, "XDSPProxy::XobtainDSPWriteCommandString: obtain string method not defined yet!");
    text.clear();
}

void XDSPProxy::XobtainDSPReadCommandString (juce::String& text)
{
    XLogger::Xlog (XLOG_ERROR, "XDSPProxy::XobtainDSPReadCommandString: obtain string method not defined yet!");
    text.clear();
}

//==============================================================================
void XDSPProxy::xpaceWrite()
{
    // With a gap of 500, a last start at 1000 and now 1200, the thread sleeps the full 500 and
    // starts at 1700, not at 1500. The noted time is taken after the sleep.
    const auto now = xDSPProxyNowMs();
    const int gap = writeGap.load();
    const auto last = lastWriteTime.load();

    if (gap >= 101 && last + gap > now)
        juce::Thread::sleep (gap);
    else if (last + 100 > now)
        juce::Thread::sleep (100);

    lastWriteTime = xDSPProxyNowMs();
}

bool XDSPProxy::xtakeQueuedValue (juce::var& taken)
{
    const std::lock_guard<std::mutex> sl (stateMutex);

    if (state != 1)
        return false;

    // Copying and leaving state 1 happen under one lock, so a user value arriving later finds 3
    // and queues its own write.
    taken = value;
    state = 3;
    return true;
}

void XDSPProxy::xwriteSucceeded()
{
    // The state is still 3 during the pause, so a device report arriving then is ignored and
    // cannot replace the value just written.
    juce::Thread::sleep (C_settleMs);

    // The device took the value written: the widgets know it as well as a
    // value the device reported.
    hasValue = true;
    readFailed = false;
    xreturnToIdle();
}

void XDSPProxy::xreturnToIdle()
{
    bool post = false;

    {
        const std::lock_guard<std::mutex> sl (stateMutex);

        if (state == 3 || state == 0)
        {
            state = 0;
            post = true;
        }
    }

    if (post)
        sendChangeMessage();
}

void XDSPProxy::xrestValue (const juce::var& resting)
{
    const std::lock_guard<std::mutex> sl (stateMutex);

    if (state == 3)
        value = resting;
}

bool XDSPProxy::xfinishWrite (const juce::String& error)
{
    if (error.isNotEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, error);
        xexchangeFailed();
        return false;
    }

    xwriteSucceeded();
    return true;
}

void XDSPProxy::xexchangeFailed()
{
    {
        // A state of 1 is left alone: a user value queued during the failed exchange still has its
        // own write coming.
        const std::lock_guard<std::mutex> sl (stateMutex);

        if (state == 3)
            state = 0;
    }

    hasValue = false;
    sendChangeMessage();
}

void XDSPProxy::xreadSucceeded (const juce::var& readValue)
{
    // The value goes in before the flags, so controls woken by the online or received message
    // already find it.
    XupdateUIObjectAnswering (readValue, userValuesAtRead.load());
    XsetProxyOnlineStatus (true);
    XmarkValueReceived();
    xreturnToIdle();
}
