#pragma once

#include <proxy/core/XBaseProxy.h>

#include <base/parameters/XDSPParameterID.h>
#include <model/controls/XDSPProxySeam.h>

#include <atomic>
#include <memory>
#include <mutex>

class XDeviceID;
class XDSPKavrelProxy;

//==============================================================================
/**
    The live counterpart of one tunable parameter of one device, shared by
    every control bound to it. Controls hand it user values (XupdateNetwork);
    it coalesces and paces them and writes them on a pool thread. Values the
    device reports come back through the DSP proxy manager or the proxy's own
    reads (XupdateUIObject) and reach the controls as change messages.

    The value's state: 0 idle, 1 queued (a writer is on its way), 2 display
    update (a device value is being posted), 3 writing. A user value while
    idle, writing or while a device value is posted queues a write; while
    queued it replaces the queued value. A device value is taken only
    while idle, and a value the device gave in answer to a request sent
    before the latest user value was taken is dropped: the device answered
    before it held the user's value, and a read never undoes what the user
    set. Writes of one proxy start at least 100 ms apart, or the
    control's gap (100 to 2000 ms) apart. A failed send or read returns the
    proxy to idle, marks its value stale (no value received) and posts a
    change message, so a dead device never leaves the proxy deaf to reports.

    Subclasses supply the transport: xDSPWrite (one write cycle, built from
    xpaceWrite, xtakeQueuedValue and xwriteSucceeded / xwriteFailed) and
    xDSPRead. The use count (XDSPProxyHandle::userCount) counts holders:
    bound controls, queued and running pool commands, the manager's own
    callbacks; at 0 the manager's next clean-up deletes the proxy.

    Threads: user values on the message thread, device values on service,
    driver and pool threads; state and value only under the state mutex, which
    is released before any change message, pool hand-off or network exchange.
*/
class XDSPProxy : public XBaseProxy,
                  public XDSPProxyHandle
{
public:
    XDSPProxy() = default;
    ~XDSPProxy() override;

    /** Idle, value 0, no value received, no parameter, offline. */
    void XobjectInitialize() override;

    /** Use count 0; subclasses copy the parameter and set themselves up. */
    virtual void XinitializeDSPProxyObject (XDSPParameterID* id);

    /** The device identity to talk to, or null. */
    XDeviceID* XgetDeviceIDCache() override = 0;
    virtual void XclearDeviceIDCache() = 0;

    /** This proxy as the maker's proxy, or null: the manager's clean-up asks
        every proxy it collects, where a cast across the broadcaster bases
        would cost more than the rest of the collection. */
    virtual XDSPKavrelProxy* XasKavrelProxy() noexcept    { return nullptr; }

    //==============================================================================
    /** The user-to-device path (message thread): queues a write of value
        unless it equals the held value (same type and equal) and force is
        clear. False only when the pool refuses the write. */
    virtual bool XupdateNetwork (juce::var& value, bool force);

    /** Stores gap (100 to 2000, otherwise -1 for the default spacing), then
        the two-argument form. */
    bool XupdateNetwork (juce::var& value, bool force, int gap) override;

    /** The device-to-user path (any thread): takes value while idle and posts
        a change message; ignored while a user value is queued or written. */
    virtual bool XupdateUIObject (const juce::var& value);

    /** The same for a value the device gave in answer to a request sent when
        XgetUserValueCount read userValuesAtRequest: ignored as well when a
        user value has been taken since. */
    bool XupdateUIObjectAnswering (const juce::var& value, juce::uint32 userValuesAtRequest);

    /** How many user values this proxy has taken; a reader notes it before
        it sends its request. */
    juce::uint32 XgetUserValueCount() const noexcept          { return userValues.load(); }

    /** Queues a read on a pool thread, unless one is already queued or running. */
    void XreadProxyDSPValueFromNetwork() override;

    /** The text a write of value, or a read, would send; empty (logged) here. */
    virtual void XobtainDSPWriteCommandString (juce::var value, juce::String& text);
    virtual void XobtainDSPReadCommandString (juce::String& text);

    //==============================================================================
    /** The pool's command 100 runs xDSPWrite, 101 xDSPRead; true for both. */
    using XBaseProxy::XperformRemoteCommand;
    bool XperformRemoteCommand (XProxyCommandType command) override;

    /** A change is stored and posted; going offline marks the value stale. */
    bool XsetProxyOnlineStatus (bool online) override;

    /** One more holder: a control or a pooled command. */
    void XpreppareProxyObjectForAsyncProcessing() override;

    /** One holder less; the last raises the manager's clean-up flag. */
    void XfinishProxyObjectForAsyncProcessing() override;

    //==============================================================================
    bool XisProxyOnline() const override                     { return XisOnline(); }
    bool XisValueReceived() const override                   { return hasValue.load(); }
    bool XisValueReadFailed() const override                 { return readFailed.load() && ! hasValue.load(); }
    bool XisValueRefused() const override                    { return refused.load() && ! hasValue.load(); }
    juce::var XcopyProxyValue() override;
    XDSPParameterID* XgetParameterID() override              { return parameterID.get(); }

    /** Sets the has-value flag, posting a change message when it was clear;
        the value is no longer refused. */
    void XmarkValueReceived();

    /** The device refused what was sent to it: the value is no longer known
        and counts as refused until the next one arrives. Posts a change
        message when that changes anything. Any thread. */
    void XmarkValueRefused();

    int XgetState() const;
    int XgetWriteGap() const noexcept                        { return writeGap.load(); }
    int XgetUseCount() const noexcept                        { return userCount.load(); }
    bool XisReadInFlight() const noexcept                    { return readInFlight.load(); }

    /** The pause after a completed write before the controls re-read. */
    static constexpr int C_settleMs = 200;

protected:
    /** One write cycle of the subclass; true on success. Pool thread. */
    virtual bool xDSPWrite() = 0;

    /** One read of the subclass; true on success. Pool thread. */
    virtual bool xDSPRead() = 0;

    /** Pacing: sleeps the whole gap (or 100 ms) when the last write started
        less than that long ago, then notes the time. */
    void xpaceWrite();

    /** Takes the queued value into value and moves to writing; false when
        another writer has taken it already (state not queued). */
    bool xtakeQueuedValue (juce::var& value);

    /** After a successful send: settles, returns writing or idle to idle and
        posts a change message. */
    void xwriteSucceeded();

    /** After a failed send or read: writing or idle return to idle, the value
        is marked stale, a change message goes out. */
    void xexchangeFailed();

    /** After a successful read of value: the device-to-user path (unless a
        user value was taken since the read started), online, value received,
        and writing or idle return to idle. */
    void xreadSucceeded (const juce::var& value);

    /** Posts the change message of a device value just taken: the state is 2
        (display update) and the state mutex is free. */
    virtual void xpostDisplayUpdate()                        { sendChangeMessage(); }

    /** Writing or idle return to idle with a change message; other states stay. */
    void xreturnToIdle();

    /** While a write is under way (state writing): the value becomes resting,
        for the change message that ends the write. */
    void xrestValue (const juce::var& resting);

    /** The end of a write cycle: with an error it is logged and the exchange
        failed (false), otherwise the write succeeded (true). */
    bool xfinishWrite (const juce::String& error);

    bool xprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, const juce::var* args, int count) override;

    std::unique_ptr<XDSPParameterID> parameterID;
    std::atomic<XDeviceID*> deviceIDCache { nullptr };
    int state = 0;                      ///< guarded by stateMutex
    juce::var value;                    ///< guarded by stateMutex
    std::atomic<juce::int64> lastWriteTime { 0 };
    std::atomic<int> writeGap { -1 };
    std::atomic<bool> hasValue { false };
    std::atomic<bool> readInFlight { false };
    std::atomic<bool> readFailed { false };    ///< the last read ended without a value
    std::atomic<bool> refused { false };       ///< the device refused us since the last value
    std::atomic<juce::uint32> userValues { 0 };          ///< changed under stateMutex
    std::atomic<juce::uint32> userValuesAtRead { 0 };    ///< the count when the running read started

private:
    /** Guards state and value; readers copy the value under it. Never taken
        twice by one thread, and plain: a device's value read takes it twice
        for each of thousands of values. */
    mutable std::mutex stateMutex;

    bool xtakeDeviceValue (const juce::var& value, bool sinceRequest, juce::uint32 userValuesAtRequest);

    friend class XDSPProxyManager;
    XDSPProxy* retiredNext = nullptr;   ///< the manager's chain of proxies awaiting deletion

    JUCE_DECLARE_NON_COPYABLE (XDSPProxy)
};
