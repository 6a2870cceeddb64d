#pragma once

#include <juce_core/juce_core.h>

namespace juce { class Component; }
class XDialogPresenter;

//==============================================================================
/**
    Told of the result of every routed dialog.

    Protocol: register with XModalDialog::XaddDialogResultListener right before
    displaying a dialog with a positive id; in XmodalDialogResultCallback first
    remove yourself from XModalDialog::C_callbackListener, then act on your own
    dialog ids only. A listener leaves the list when it is destroyed, so the
    host never calls a destroyed object.
*/
class XModalDialogResultListener
{
public:
    virtual ~XModalDialogResultListener();

    /** A dialog ended. Message thread. result is the content's own code, or
        XModalDialog::C_dismissedResult when the user closed the window. */
    virtual void XmodalDialogResultCallback (int dialogId, int result) = 0;
};

//==============================================================================
/** A dialog content that decides what the close button of its window does. */
class XDialogCloseGuard
{
public:
    virtual ~XDialogCloseGuard() = default;

    /** The window's close button (or Escape, where it closes) was pressed:
        true lets the window close as a dismissal; false keeps it open, the
        content having answered the press itself. Message thread. */
    virtual bool XcloseRequested() = 0;
};

//==============================================================================
/**
    Shows any component as an asynchronous modal dialog and hands the pair
    (dialog id, result) to every registered listener when it ends.

    Dialog ids are the caller's and need not be unique; id 0 (or less) marks a
    dialog whose result nobody needs. The content ends its dialog by calling
    exitModalState (code) on its nearest juce::DialogWindow parent, with a code
    of 0 or more.

    Static only; message thread only.
*/
class XModalDialog
{
public:
    /** The result of a dialog the user closed without answering: the window's
        close button, or Escape when the dialog allows it. It is never a code of
        a content, so no listener can take it for an accept. */
    static constexpr int C_dismissedResult = -1;

    /** The registered listeners, in order of registration; not owned. Public so
        that a listener removes itself with C_callbackListener.remove (this). */
    static juce::ListenerList<XModalDialogResultListener> C_callbackListener;

    /** Adds listener at the end of the list; null, or a listener already in the
        list, is ignored. */
    static void XaddDialogResultListener (XModalDialogResultListener* listener);

    /** Shows content (not owned, not deleted; it can be shown again later) in a
        new modal dialog window titled title and returns at once. Only a dialog
        id above 0 routes the result to the listeners. */
    static void XdisplayModalDialog (juce::Component* content, const juce::String& title,
                                     bool resizable, bool escapeKeyCloses, int dialogId);

    /** Routes a result: calls every listener, the last registered first, with
        (dialogId, result). A listener may remove itself or others during its
        call; one removed before its turn is not called. */
    static void XdialogExitCallback (int result, int dialogId);

    //==============================================================================
    /** Makes presenter (not owned) show every dialog and message box from now
        on; null restores the on-screen presenter. */
    static void XsetPresenter (XDialogPresenter* presenter) noexcept;

    /** The presenter in use. */
    static XDialogPresenter& XgetPresenter();

    XModalDialog() = delete;
};
