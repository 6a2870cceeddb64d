#include "XJuceDialogPresenter.h"

#include "XDialogWorkArea.h"
#include "XFieldEscapeRelay.h"
#include "XModalDialog.h"

#include <gui/windows/XDesktopWatcher.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

namespace juce
{
    // The framework's own message loop step (MessageManager::runDispatchLoop):
    // waits for the next message without a time limit and dispatches it.
    bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

const char* const XJuceDialogPresenter::C_userInputName = "UserInput";

namespace
{
    //==============================================================================
    // A dialog window whose every ending not chosen by its content is a
    // dismissal: JUCE would report 0 for the close button and Escape, and 0 is
    // the accept code of some of our dialogs.
    class XModalDialogWindow : public juce::DialogWindow
    {
    public:
        XModalDialogWindow (juce::Component& content, const juce::String& title,
                            bool resizable, bool escapeKeyCloses)
            : juce::DialogWindow (title, juce::Colours::lightgrey, escapeKeyCloses, true),
              escapeCloses (escapeKeyCloses)
        {
            // The title bar goes first: sized to the content under the
            // framework's own title bar and border, the window would keep that
            // size once they are gone, the content would grow by them, and the
            // next showing of the same content would start from the larger size.
            setUsingNativeTitleBar (true);
            setContentNonOwned (&content, true);

            // Inside the room below the main window's menu bar: a content
            // larger than that room (a small screen) gets the room, and
            // scrolls or lays itself out in it.
            setBounds (XDialogWorkArea::XplaceInArea (getBounds(), XDialogWorkArea::XgetWorkArea()));
            setResizable (resizable, false);

            // Escape in a text field of the content then reaches the
            // content's own keys and this window, as from its buttons.
            fieldEscape = std::make_unique<XFieldEscapeRelay> (*this);
        }

        void closeButtonPressed() override
        {
            if (closeAllowed())
                dismiss();
        }

        void focusGained (FocusChangeType cause) override
        {
            // The window system hands the window the keyboard once the window
            // is on screen, and the framework then gives it to the window
            // itself: the content's controls take it on, so that the keys
            // reach the dialog's own handling.
            juce::DialogWindow::focusGained (cause);

            if (auto* content = getContentComponent(); content != nullptr && content->isShowing())
                content->grabKeyboardFocus();
        }

        bool escapeKeyPressed() override
        {
            if (! escapeCloses)
                return false;

            // Escape closes as the close button does, the content asked alike.
            if (closeAllowed())
                dismiss();

            return true;
        }

        void visibilityChanged() override
        {
            // Hidden by any other path while still waiting for an answer: the
            // modal manager would report 0, so end it as a dismissal first.
            if (! isVisible() && isCurrentlyModal (false))
                exitModalState (XModalDialog::C_dismissedResult);

            juce::DialogWindow::visibilityChanged();
        }

    private:
        bool closeAllowed()
        {
            auto* guard = dynamic_cast<XDialogCloseGuard*> (getContentComponent());
            return guard == nullptr || guard->XcloseRequested();
        }

        void dismiss()
        {
            exitModalState (XModalDialog::C_dismissedResult);
            setVisible (false);
        }

        const bool escapeCloses;
        std::unique_ptr<XFieldEscapeRelay> fieldEscape;

        JUCE_DECLARE_NON_COPYABLE (XModalDialogWindow)
    };

    //==============================================================================
    // A new window asks the server for the keyboard before the server has put
    // it on screen, which the server refuses; without a window manager to
    // hand it over, keys then reach no dialog until it is clicked. So the
    // window asks again once it is on screen, a few times at most.
    constexpr int C_focusAttempts = 100;
    constexpr int C_focusRetryMs = 20;

    void xtakeKeyboardWhenOnScreen (std::function<juce::Component*()> findWindow,
                                    juce::Component::SafePointer<juce::Component> focusTarget, int attemptsLeft)
    {
        juce::Timer::callAfterDelay (C_focusRetryMs, [findWindow, focusTarget, attemptsLeft]
        {
            auto* window = findWindow();
            auto* peer = window != nullptr && window->isShowing() ? window->getPeer() : nullptr;

            if (peer != nullptr && ! peer->isFocused())
                peer->grabFocus();

            if (peer != nullptr && peer->isFocused())
            {
                auto* target = focusTarget != nullptr ? focusTarget.getComponent() : window;

                if (target->isShowing() && ! target->hasKeyboardFocus (true))
                    target->grabKeyboardFocus();

                return;
            }

            if (attemptsLeft > 1)
                xtakeKeyboardWhenOnScreen (findWindow, focusTarget, attemptsLeft - 1);
        });
    }

    /** The window that holds the keyboard now, or else the front window
        showing (a menu's or a tip's window is none): the window a dialog
        opened over. */
    juce::Component* xwindowUnderneath()
    {
        if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
            if (auto* window = focused->getTopLevelComponent(); window->isShowing())
                return window;

        auto& desktop = juce::Desktop::getInstance();

        for (int i = desktop.getNumComponents(); --i >= 0;)
            if (auto* window = dynamic_cast<juce::TopLevelWindow*> (desktop.getComponent (i)); window != nullptr && window->isShowing())
                return window;

        return nullptr;
    }

    /** A closed dialog's keyboard goes back to the window it covered. A
        window manager would hand it over; without one the server gives it to
        no window, and the first click into a field of that window then only
        asks for it: the field's focus is taken back by the framework as the
        server's answer comes, and what the user types next is lost. Nothing
        is asked while another dialog is up: that one takes the keyboard. */
    void xgiveKeyboardBack (juce::Component::SafePointer<juce::Component> window, int attemptsLeft)
    {
        if (window == nullptr)
            return;

        if (auto* front = juce::ModalComponentManager::getInstance()->getModalComponent (0))
            if (front != window.getComponent() && ! window->isParentOf (front))
                return;

        auto* peer = window->isShowing() ? window->getPeer() : nullptr;

        if (peer == nullptr || peer->isFocused())
            return;

        peer->grabFocus();

        if (! peer->isFocused() && attemptsLeft > 1)
            juce::Timer::callAfterDelay (C_focusRetryMs, [window, attemptsLeft]
            {
                xgiveKeyboardBack (window, attemptsLeft - 1);
            });
    }

    /** The same for the message box about to run its own loop: the front
        modal window once there is one. */
    void xtakeKeyboardForTheNextBox()
    {
        xtakeKeyboardWhenOnScreen ([] { return juce::ModalComponentManager::getInstance()->getModalComponent (0); },
                                   nullptr, C_focusAttempts);
    }

    /** The box just shown (the front modal window) moved off the window
        that holds reported, where the work area has room for it. */
    void xkeepClearOf (juce::Component* reported)
    {
        auto* box = juce::ModalComponentManager::getInstance()->getModalComponent (0);
        auto* covered = reported != nullptr ? reported->getTopLevelComponent() : nullptr;

        if (box == nullptr || covered == nullptr || box == covered || ! covered->isShowing())
            return;

        box->setBounds (XDialogWorkArea::XplaceClearOf (box->getScreenBounds(), covered->getScreenBounds(),
                                                        XDialogWorkArea::XgetWorkArea()));
    }

    int xrunModal (juce::Component& window)
    {
        return XJuceDialogPresenter::XwaitForAnswer ([&window] (juce::ModalComponentManager::Callback* callback)
        {
            window.enterModalState (true, callback);
        });
    }

    juce::MessageBoxIconType iconFor (XMessageBoxRequest::Kind kind)
    {
        switch (kind)
        {
            case XMessageBoxRequest::XINFO:     return juce::MessageBoxIconType::InfoIcon;
            case XMessageBoxRequest::XWARNING:  return juce::MessageBoxIconType::WarningIcon;
            case XMessageBoxRequest::XQUESTION:
            case XMessageBoxRequest::XTEXT_INPUT:
            default:                            return juce::MessageBoxIconType::QuestionIcon;
        }
    }

    bool xshowOkCancelBox (const XMessageBoxRequest& request)
    {
        return XJuceDialogPresenter::XwaitForAnswer ([&request] (juce::ModalComponentManager::Callback* callback)
        {
            juce::AlertWindow::showOkCancelBox (iconFor (request.kind), request.title, request.message,
                                                request.firstButton, request.secondButton, nullptr, callback);
        }) != 0;
    }

    bool runCancelByDefault (const XMessageBoxRequest& request)
    {
        juce::AlertWindow window (request.title, request.message, juce::MessageBoxIconType::QuestionIcon);
        window.addButton (request.firstButton, 1);
        window.addButton (request.secondButton, 0, juce::KeyPress (juce::KeyPress::returnKey),
                          juce::KeyPress (juce::KeyPress::escapeKey));

        // A button that holds the keyboard takes Return for itself, before
        // any shortcut: the careful answer holds it (and so the mark) as the
        // box opens, the first button coming after it in the focus order.
        for (auto* child : window.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getCommandID() == 1)
                button->setExplicitFocusOrder (2);

        return xrunModal (window) != 0;
    }

    bool runTextInput (const XMessageBoxRequest& request, juce::String& text)
    {
        juce::AlertWindow window (request.title, request.message, juce::MessageBoxIconType::QuestionIcon);
        window.addTextEditor (XJuceDialogPresenter::C_userInputName, text, {}, request.password);

        if (request.password)
            if (auto* editor = window.getTextEditor (XJuceDialogPresenter::C_userInputName))
                editor->setPasswordCharacter ((juce::juce_wchar) 0x2022);

        window.addButton (request.firstButton, 1, juce::KeyPress (juce::KeyPress::returnKey));
        window.addButton (request.secondButton, 0, juce::KeyPress (juce::KeyPress::escapeKey));

        // The line takes the keys once the box is on screen: handed the
        // keyboard, the box passes it on to its first button, where what the
        // user types goes nowhere.
        juce::Component::SafePointer<juce::Component> shown (&window);
        xtakeKeyboardWhenOnScreen ([shown] { return shown.getComponent(); },
                                   window.getTextEditor (XJuceDialogPresenter::C_userInputName), C_focusAttempts);

        const int result = xrunModal (window);

        if (result != 0)
            text = window.getTextEditorContents (XJuceDialogPresenter::C_userInputName);

        return result != 0;
    }
}

//==============================================================================
int XJuceDialogPresenter::XwaitForAnswer (const std::function<void (juce::ModalComponentManager::Callback*)>& show)
{
    JUCE_ASSERT_MESSAGE_THREAD

    juce::WeakReference<juce::Component> lastFocus (juce::Component::getCurrentlyFocusedComponent());
    auto answer = std::make_shared<std::optional<int>>();

    show (juce::ModalCallbackFunction::create ([answer] (int result) { *answer = result; }));

    auto* messages = juce::MessageManager::getInstance();

    while (! answer->has_value() && ! messages->hasStopMessageBeenSent())
        juce::dispatchNextMessageOnSystemQueue (false);

    if (lastFocus != nullptr && lastFocus->isShowing() && ! lastFocus->isCurrentlyBlockedByAnotherModalComponent())
        lastFocus->grabKeyboardFocus();

    return answer->value_or (0);
}

//==============================================================================
void XJuceDialogPresenter::XpresentDialog (juce::Component& content, const juce::String& title,
                                           bool resizable, bool escapeKeyCloses,
                                           std::function<void (int result)> onEnd)
{
    JUCE_ASSERT_MESSAGE_THREAD

    // The window is deleted from a message, not from an input event, and the
    // windows it uncovers would not repaint until the next one without it.
    XDesktopWatcher::XstartWatching();

    juce::Component::SafePointer<juce::Component> underneath (xwindowUnderneath());
    auto* window = new XModalDialogWindow (content, title, resizable, escapeKeyCloses);

    // The keyboard goes back once the window is gone: the window's own end
    // hands the keyboard of its content to itself and then to nobody. A
    // dialog that the ending opens keeps it.
    auto* callback = juce::ModalCallbackFunction::create ([onEnd, underneath] (int result)
    {
        juce::MessageManager::callAsync ([underneath] { xgiveKeyboardBack (underneath, C_focusAttempts); });

        if (onEnd)
            onEnd (result);
    });

    // The modal manager owns the window from here and deletes it once dismissed;
    // the content is not owned and survives.
    window->enterModalState (true, callback, true);
    content.grabKeyboardFocus();

    juce::Component::SafePointer<juce::Component> shown (window);
    xtakeKeyboardWhenOnScreen ([shown] { return shown.getComponent(); }, &content, C_focusAttempts);
}

bool XJuceDialogPresenter::XpresentMessageBox (const XMessageBoxRequest& request, juce::String& text)
{
    JUCE_ASSERT_MESSAGE_THREAD

    XDesktopWatcher::XstartWatching();

    if (request.kind != XMessageBoxRequest::XTEXT_INPUT)
        xtakeKeyboardForTheNextBox();

    switch (request.kind)
    {
        case XMessageBoxRequest::XINFO:
            juce::AlertWindow::showMessageBoxAsync (iconFor (request.kind), request.title, request.message,
                                                    request.firstButton, nullptr,
                                                    request.onDismissed == nullptr ? nullptr
                                                        : juce::ModalCallbackFunction::create ([onDismissed = request.onDismissed] (int)
                                                                                              { onDismissed(); }));
            xkeepClearOf (request.keepClearOf);
            return false;

        case XMessageBoxRequest::XTEXT_INPUT:
            return runTextInput (request, text);

        case XMessageBoxRequest::XQUESTION:
            if (request.secondIsDefault)
                return runCancelByDefault (request);

            return xshowOkCancelBox (request);

        case XMessageBoxRequest::XWARNING:
        default:
            if (request.secondButton.isEmpty())
            {
                XJuceDialogPresenter::XwaitForAnswer ([&request] (juce::ModalComponentManager::Callback* callback)
                {
                    juce::AlertWindow::showMessageBoxAsync (iconFor (request.kind), request.title, request.message,
                                                            request.firstButton, nullptr, callback);
                });
                return true;
            }

            return xshowOkCancelBox (request);
    }
}

int XJuceDialogPresenter::XpresentChoiceBox (const XMessageBoxRequest& request)
{
    JUCE_ASSERT_MESSAGE_THREAD

    XDesktopWatcher::XstartWatching();
    xtakeKeyboardForTheNextBox();

    // The framework answers 1 for its first button, 2 for its second and 0 for
    // the third and for a dismissal.
    const int answer = XJuceDialogPresenter::XwaitForAnswer ([&request] (juce::ModalComponentManager::Callback* callback)
    {
        juce::AlertWindow::showYesNoCancelBox (juce::MessageBoxIconType::QuestionIcon, request.title,
                                               request.message, request.firstButton, request.secondButton,
                                               request.thirdButton, nullptr, callback);
    });

    switch (answer)
    {
        case 1:     return 0;
        case 2:     return 1;
        default:    return 2;
    }
}
