#include "XWorkWithProgress.h"

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>

#include <juce_gui_basics/juce_gui_basics.h>

std::function<void (juce::Component&)> XWorkWithProgress::C_windowShown;

namespace
{
    class XWorkWithProgressThread : public juce::Thread
    {
    public:
        explicit XWorkWithProgressThread (std::function<void()> w)
            : juce::Thread ("Work With Progress"), work (std::move (w)) {}

        void run() override
        {
            XThreadName::XnameCurrentThread();
            // The caller learns of a failure through what the task leaves
            // behind; an exception must not end the process.
            try
            {
                work();
            }
            catch (const std::exception& e)
            {
                XLogger::Xlog (XLOG_ERROR, juce::String ("XWorkWithProgress: the task failed: ") + e.what());
            }
            catch (...)
            {
                XLogger::Xlog (XLOG_ERROR, "XWorkWithProgress: the task failed");
            }

            done = true;
        }

        std::atomic<bool> done { false };

    private:
        std::function<void()> work;
    };

    //==============================================================================
    // Takes the input of every window while the task runs before its window
    // shows: a modal component the size of a pixel, off the screen. It must
    // be on the desktop, as the framework ends the modal state of a
    // component that is not showing.
    class XWorkWithProgressHold : public juce::Component
    {
    public:
        XWorkWithProgressHold()
        {
            setBounds (-10, -10, 1, 1);
            addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresMouseClicks);
        }

        void inputAttemptWhenModal() override {}
    };
}

//==============================================================================
void XWorkWithProgress::XrunTask (const juce::String& title, const juce::String& message, int showAfterMs,
                                  std::function<void (std::atomic<double>& share)> task)
{
    JUCE_ASSERT_MESSAGE_THREAD

    std::atomic<double> share { -1.0 };
    XWorkWithProgressThread thread ([&] { task (share); });
    juce::Component::SafePointer<juce::Component> focused (juce::Component::getCurrentlyFocusedComponent());

    // A chooser or box has just closed over these windows: they are drawn
    // again while the task runs, not after it.
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        desktop.getComponent (i)->repaint();

    auto hold = std::make_unique<XWorkWithProgressHold>();
    hold->enterModalState (false);
    thread.startThread();

    const auto started = juce::Time::getMillisecondCounterHiRes();
    double shown = -1.0;                        // the bar's value, read by its own timer
    std::unique_ptr<juce::AlertWindow> window;
    bool told = false;

    while (! thread.done)
    {
        // The loop waits a millisecond at a time when it has nothing to do;
        // a longer slice would leave the caller waiting for it after the
        // task ended (half of it on average, about 5 ms of each open).
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        shown = share.load();

        if (window == nullptr && ! thread.done && juce::Time::getMillisecondCounterHiRes() - started >= showAfterMs)
        {
            window.reset (juce::LookAndFeel::getDefaultLookAndFeel().createAlertWindow (title, message, {}, {}, {},
                                                                                         juce::MessageBoxIconType::NoIcon,
                                                                                         0, nullptr));
            window->setEscapeKeyCancels (false);
            window->addProgressBarComponent (shown);

            // In the dark look the bar's fill and its track take the window's
            // colours and vanish; a light fill on a black track keeps both, and
            // the percentage (drawn half-way to white from the track) readable.
            for (auto* child : window->getChildren())
                if (auto* bar = dynamic_cast<juce::ProgressBar*> (child))
                {
                    bar->setColour (juce::ProgressBar::foregroundColourId, juce::Colours::lightgrey);
                    bar->setColour (juce::ProgressBar::backgroundColourId, juce::Colours::black);
                }

            if (hold->isCurrentlyModal (false))
                hold->exitModalState (0);

            hold.reset();
            window->enterModalState (true);
        }

        // Asked last: whether the window shows is a round trip to the server.
        if (C_windowShown && window != nullptr && ! told && window->isShowing())
        {
            told = true;
            C_windowShown (*window);
        }
    }

    thread.waitForThreadToExit (-1);

    if (window != nullptr)
    {
        window->exitModalState (0);
        window->setVisible (false);
    }

    if (hold != nullptr && hold->isCurrentlyModal (false))
        hold->exitModalState (0);

    if (focused != nullptr && focused->isShowing())
        focused->grabKeyboardFocus();
}
