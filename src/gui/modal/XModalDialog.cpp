#include "XModalDialog.h"

#include "XJuceDialogPresenter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>

juce::ListenerList<XModalDialogResultListener> XModalDialog::C_callbackListener;

namespace
{
    std::atomic<XDialogPresenter*> installedPresenter { nullptr };
}

XModalDialogResultListener::~XModalDialogResultListener()
{
    // The list does not own its entries and most listeners leave it only in
    // their result callback; one destroyed while its dialog is open must not be
    // called afterwards.
    XModalDialog::C_callbackListener.remove (this);
}

void XModalDialog::XaddDialogResultListener (XModalDialogResultListener* listener)
{
    if (listener != nullptr)
        C_callbackListener.add (listener);
}

void XModalDialog::XdisplayModalDialog (juce::Component* content, const juce::String& title,
                                        bool resizable, bool escapeKeyCloses, int dialogId)
{
    if (content == nullptr)
    {
        jassertfalse;   // a dialog needs something to show
        return;
    }

    std::function<void (int)> onEnd;

    if (dialogId > 0)
        onEnd = [dialogId] (int result) { XdialogExitCallback (result, dialogId); };

    XgetPresenter().XpresentDialog (*content, title, resizable, escapeKeyCloses, std::move (onEnd));
}

void XModalDialog::XdialogExitCallback (int result, int dialogId)
{
    C_callbackListener.call ([dialogId, result] (XModalDialogResultListener& l)
    {
        l.XmodalDialogResultCallback (dialogId, result);
    });
}

void XModalDialog::XsetPresenter (XDialogPresenter* presenter) noexcept
{
    installedPresenter = presenter;
}

XDialogPresenter& XModalDialog::XgetPresenter()
{
    if (auto* presenter = installedPresenter.load())
        return *presenter;

    static XJuceDialogPresenter onScreen;
    return onScreen;
}
