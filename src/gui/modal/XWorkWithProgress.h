#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

namespace juce { class Component; }

//==============================================================================
/**
    Runs a long task off the message thread, with a progress window when it
    takes long, and returns once it has ended.

    While the task runs, the message loop goes on: windows repaint (the area a
    file chooser just left included) and timers fire, but no window takes
    input, so nothing can start a second task or change what the task works
    on. A task still running after showAfterMs gets a progress window titled
    title, with message and a bar filled from the share the task writes (0 to
    1; below 0 the bar only shows that work goes on). The window has no
    buttons: the task cannot be cancelled.

    @code
    XWorkWithProgress::XrunTask ("Open Project", "Loading ...", 500,
                                 [&] (std::atomic<double>& share) { ok = project.XloadProjectXML (file, nullptr, &share); });
    @endcode

    Message thread. The task runs on a thread of its own and must touch only
    what nothing on the message thread uses meanwhile.
*/
class XWorkWithProgress
{
public:
    static void XrunTask (const juce::String& title, const juce::String& message, int showAfterMs,
                          std::function<void (std::atomic<double>& share)> task);

    /** Called on the message thread with the progress window once it is on
        screen; for tests and screenshots. */
    static std::function<void (juce::Component& window)> C_windowShown;

    XWorkWithProgress() = delete;
};
