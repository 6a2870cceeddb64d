#pragma once

#include "XDanteSystemErrorListener.h"
#include "XDanteNetworkListener.h"

#include <base/core/XListenerList.h>

//==============================================================================
/**
    The Dante layer's sink: the listeners told of Dante system errors and the
    kit's API object.

    This build has no Dante control kit and the Dante services it talks to are
    not on this computer, so XcreateApi always fails and the start-up reports
    the Dante environment error; nothing pretends to browse or route.

    Created on first use, on the message thread.
*/
class XDanteBase
{
public:
    /** The singleton, created when missing. */
    static XDanteBase* XgetInstance();

    /** The singleton or null; never creates it. */
    static XDanteBase* XgetExistingInstance() noexcept;

    /** Deletes the singleton (shut-down). */
    static void XdeleteInstance();

    /** Appends listener unless null or already listed; not owned. */
    void XaddSystemErrorListener (XDanteSystemErrorListener* listener);

    /** Removes listener when listed. */
    void XremoveSystemErrorListener (XDanteSystemErrorListener* listener);

    /** Tells every system-error listener, the last added first. */
    void XnotifySystemError (KavrelDanteErrorType type, const juce::String& text);

    /** Creates the kit's API object with its runtime and domain handler. False
        here: there is no kit. */
    bool XcreateApi();

    /** The text of a failed environment set-up. */
    static const char* const C_environmentErrorText;

    /** Appends listener unless null or already listed; not owned. */
    void XaddNetworkListener (XDanteNetworkListener* listener)  { networkListeners.XaddListener (listener); }

    juce::Array<XDanteNetworkListener*> XgetNetworkListeners() const  { return networkListeners.XgetListeners(); }

private:
    XListenerList<XDanteSystemErrorListener> systemErrorListeners;
    XListenerList<XDanteNetworkListener> networkListeners;
};
