#include "XDesktopWatcher.h"

JUCE_IMPLEMENT_SINGLETON (XDesktopWatcher)

XDesktopWatcher::XDesktopWatcher() : nudge (XWindowSystemNudge::XcreateForThisPlatform()) {}

XDesktopWatcher::~XDesktopWatcher()
{
    stopTimer();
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
    auto& desktop = juce::Desktop::getInstance();
    std::vector<Window> now;

    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* component = desktop.getComponent (i))
            if (auto* peer = component->getPeer())
                now.push_back ({ peer->getNativeHandle(), component->getScreenBounds(), component->isVisible() });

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
