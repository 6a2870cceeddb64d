#include "XDesktopWatcher.h"

#include <algorithm>

JUCE_IMPLEMENT_SINGLETON (XDesktopWatcher)

XDesktopWatcher::XDesktopWatcher() : nudge (XWindowSystemNudge::XcreateForThisPlatform()) {}

XDesktopWatcher::~XDesktopWatcher()
{
    stopTimer();
    xdetach();
    clearSingletonInstance();
}

void XDesktopWatcher::XstartWatching()
{
    JUCE_ASSERT_MESSAGE_THREAD

    auto* watcher = getInstance();

    if (! watcher->isTimerRunning())
        watcher->startTimer (C_intervalMs);
}

bool XDesktopWatcher::XisWatching()
{
    auto* watcher = getInstanceWithoutCreating();
    return watcher != nullptr && watcher->isTimerRunning();
}

void XDesktopWatcher::timerCallback()
{
    if (attachedTo != nullptr)
    {
        const bool ticking = juce::Time::getMillisecondCounterHiRes() - lastLookMs < C_checkMs;

        if (attachedTo->getPeer() != nullptr && ticking)
            return;

        // A window whose tick stopped coming: the timer looks from now on.
        if (attachedTo->getPeer() != nullptr)
            riding = false;
    }

    xlook();

    if (riding)
        xattach();
    else if (attachedTo != nullptr || getTimerInterval() != C_intervalMs)
    {
        xdetach();
        startTimer (C_intervalMs);
    }
}

void XDesktopWatcher::xattach()
{
    xdetach();
    auto& desktop = juce::Desktop::getInstance();

    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* component = desktop.getComponent (i);

        if (component != nullptr && component->getPeer() != nullptr)
        {
            attachedTo = component;
            attachedTo->addComponentListener (this);
            repaintTick = std::make_unique<juce::VBlankAttachment> (component, [this] { xonRepaintTick(); });
            startTimer (C_checkMs);
            return;
        }
    }

    if (getTimerInterval() != C_intervalMs)
        startTimer (C_intervalMs);
}

void XDesktopWatcher::xdetach()
{
    // The attachment goes first: it must not outlive its window.
    repaintTick.reset();

    if (attachedTo != nullptr)
        attachedTo->removeComponentListener (this);

    attachedTo = nullptr;
}

void XDesktopWatcher::xonRepaintTick()
{
    // The last tick whose successor would come after the interval is up:
    // looks are never further apart than the interval, at any refresh rate.
    const auto now = juce::Time::getMillisecondCounterHiRes();
    const auto frame = juce::jlimit (0.0, (double) C_intervalMs, now - lastTickMs);
    lastTickMs = now;

    if (now - lastLookMs + frame > C_intervalMs)
        xlook();
}

void XDesktopWatcher::componentBeingDeleted (juce::Component& component)
{
    // The window goes, and with it its tick (it is still on the desktop
    // now): the timer looks within an interval, and then rides on the tick
    // of a window still there.
    if (&component == attachedTo)
    {
        xdetach();
        startTimer (C_intervalMs);
    }
}

void XDesktopWatcher::componentParentHierarchyChanged (juce::Component& component)
{
    if (&component == attachedTo && component.getPeer() == nullptr)
        componentBeingDeleted (component);
}

void XDesktopWatcher::xlook()
{
    lastLookMs = juce::Time::getMillisecondCounterHiRes();
    auto& desktop = juce::Desktop::getInstance();
    std::vector<Window> now;

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* component = desktop.getComponent (i))
            if (auto* peer = component->getPeer())
                now.push_back ({ peer->getNativeHandle(), component->getScreenBounds(), component->isVisible() });

    xkeepModalWindowsInOrder();

    const bool changed = now != windows;
    windows = std::move (now);

    // A change seen now may still have events on their way from the server:
    // the second nudge, one look later, collects those. Input that Xlib took
    // in while the framework waited for a reply (a button asking where the
    // pointer is) waits for a nudge too, at once rather than at the regular
    // one, which puts back the size limits the framework's placing drops.
    const bool due = changed || nudgeAgain || nudge->XframeworkHasUnreadEvents()
                  || ++ticksSinceNudge >= C_refreshTicks;
    nudgeAgain = changed;

    if (! due)
        return;

    ticksSinceNudge = 0;

    for (auto& window : windows)
        if (window.visible)
            nudge->XnudgeWindow (window.handle);
}

void XDesktopWatcher::xkeepModalWindowsInOrder()
{
    // The framework brings its modal windows forward (when a window they block
    // gains the keyboard or is clicked) by putting each under the one above
    // it, and on X11 that call puts the window over the other instead: a
    // message box shown from a dialog ends up hidden behind the dialog. The
    // modal windows are put back in the framework's own order.
    auto& modal = *juce::ModalComponentManager::getInstance();
    std::vector<void*> frontFirst;

    for (int i = 0; i < modal.getNumModalComponents(); ++i)
        if (auto* component = modal.getModalComponent (i); component != nullptr && component->isShowing())
            if (auto* peer = component->getPeer())
                if (std::find (frontFirst.begin(), frontFirst.end(), peer->getNativeHandle()) == frontFirst.end())
                    frontFirst.push_back (peer->getNativeHandle());

    nudge->XstackInOrder (frontFirst);
}
