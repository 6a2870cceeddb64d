#pragma once

#include "XProxyTypes.h"

#include <base/core/XBaseObject.h>

#include <juce_events/juce_events.h>

#include <atomic>

//==============================================================================
/**
    The base of every live counterpart of something on the network: one device
    proxy per device, one DSP proxy per bound DSP parameter.

    Commanded by number (XProxyCommandType) with zero to eight juce::var
    arguments, either at once on the caller's thread (mode 1) or on a
    "Proxy_Processor" pool thread (mode 0, XProxyProcessorPool); a pooled
    command answers true once it is queued, and its own result reaches the
    caller only through the proxy's change and action messages.

    Reports back through its change broadcaster (listeners re-read the proxy)
    and its action broadcaster (one-letter texts of C_actionText, optionally
    "@" and a number). The broadcasters are virtual bases so that the DSP
    proxies share them with the widgets' XDSPProxyHandle view.

    @code
    proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_SET_NAME, juce::var ("Lobby"));
    @endcode

    Threads: both broadcasters may be used from any thread and deliver on the
    message thread. The base keeps no lock; subclasses guard what their
    commands share. Proxies are never saved.
*/
class XBaseProxy : public XBaseObject,
                   public virtual juce::ChangeBroadcaster,
                   public virtual juce::ActionBroadcaster
{
public:
    XBaseProxy() = default;
    ~XBaseProxy() override;

    /** The root's initialisation, then offline. */
    void XobjectInitialize() override;

    /** Proxies are not cloned: logs and copies nothing. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    //==============================================================================
    /** Hooks run by the pool around a pooled command: the DSP proxies count
        holders with them. Prepare runs when the command is queued (so a queued
        command keeps the proxy alive), finish on the worker after the run. */
    virtual void XpreppareProxyObjectForAsyncProcessing()  {}
    virtual void XfinishProxyObjectForAsyncProcessing()    {}

    //==============================================================================
    /** Mode 1 runs the XperformRemoteCommand of the same argument count here
        and returns its result; mode 0 queues it on the pool and returns true
        (false when the pool refuses); any other mode logs and returns false. */
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command);
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1);
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1, juce::var a2);
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1, juce::var a2,
                                        juce::var a3);
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1, juce::var a2,
                                        juce::var a3, juce::var a4);
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1, juce::var a2,
                                        juce::var a3, juce::var a4, juce::var a5);
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1, juce::var a2,
                                        juce::var a3, juce::var a4, juce::var a5, juce::var a6);
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1, juce::var a2,
                                        juce::var a3, juce::var a4, juce::var a5, juce::var a6, juce::var a7);
    virtual bool XprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, juce::var a1, juce::var a2,
                                        juce::var a3, juce::var a4, juce::var a5, juce::var a6, juce::var a7, juce::var a8);

    /** Carries a command out; true on success. Subclasses handle their numbers
        and pass the rest to their parent's overload of the same count; the
        base handles none: it logs the command as unknown and returns false. */
    virtual bool XperformRemoteCommand (XProxyCommandType command);
    virtual bool XperformRemoteCommand (XProxyCommandType command, juce::var a1);
    virtual bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2);
    virtual bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3);
    virtual bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3, juce::var a4);
    virtual bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3, juce::var a4,
                                        juce::var a5);
    virtual bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3, juce::var a4,
                                        juce::var a5, juce::var a6);
    virtual bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3, juce::var a4,
                                        juce::var a5, juce::var a6, juce::var a7);
    virtual bool XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3, juce::var a4,
                                        juce::var a5, juce::var a6, juce::var a7, juce::var a8);

    /** Calls the XperformRemoteCommand overload of count arguments (0 to 8)
        with the first count of args; any other count logs and returns false.
        The pool's workers run commands through it. */
    bool XperformRemoteCommandWith (XProxyCommandType command, const juce::var* args, int count);

    //==============================================================================
    /** Stores the flag; true exactly when it changed. Subclasses announce it. */
    virtual bool XsetProxyOnlineStatus (bool online);

    bool XisOnline() const noexcept                      { return onlineFlag.load(); }

    /** Posts the letter of type, "@" and value in decimal. */
    void XsendActionMessage (XProxyActionType type, int value);

    /** Posts the bare letter of type. */
    void XsendActionLetter (XProxyActionType type);

    /** The 42 letters: "a" to "z", then "A" to "P". */
    static const juce::String C_actionText[XPROXY_ACTION_COUNT];

    /** The action type of a letter text, or -1 when it is none of them. */
    static int XgetActionType (const juce::String& letter);

    /** Decodes a message posted by XsendActionMessage or XsendActionLetter:
        false when its letter is none of C_actionText. The number after "@"
        reads as XUtility::XbreakActionEventString reads it. */
    static bool XdecodeActionMessage (const juce::String& message, XProxyAction& action);

protected:
    /** The common dispatch of the nine XprocessRemoteCommand overloads. */
    virtual bool xprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, const juce::var* args, int count);

    std::atomic<bool> onlineFlag { false };

private:
    JUCE_DECLARE_NON_COPYABLE (XBaseProxy)
};
