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
    // the second nudge, one look later, collects those. The regular one puts
    // back the size limits that the framework's own placing of a window drops.
    const bool due = changed || nudgeAgain || ++ticksSinceNudge >= C_refreshTicks;
    nudgeAgain = changed;

    if (! due)
        return;

    ticksSinceNudge = 0;

    for (auto& window : windows)
        if (window.visible)
            nudge->XnudgeWindow (window.handle);
}
