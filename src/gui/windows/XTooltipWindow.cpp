/*
 * Turns mouse events from the desktop's windows into one floating tip. Most mouse callbacks and
 * the timer end in xlook, which compares the component, text and position under the pointer with
 * those of the previous look, then shows, hides or waits. It stores the new state before calling
 * xshowTip, because getDesktopScaleFactor reads the component from it. Each look also sets or
 * stops the timer for the next one, so callers need not do so.
 */
#include "XTooltipWindow.h"

#include <algorithm>

namespace
{
    // A pointer that left one component may have entered another, or left
    // the windows: the framework says which only after the exit's event.
    constexpr int C_afterExitLookMs = 20;
}

XTooltipWindow::XTooltipWindow (int delay)
    : juce::Component ("tooltip"), delayMs (juce::jmax (0, delay))
{
    setAlwaysOnTop (true);
    setOpaque (true);
    setAccessible (false);

    juce::Desktop::getInstance().addFocusChangeListener (this);
    XwatchDesktopWindows();
}

XTooltipWindow::~XTooltipWindow()
{
    stopTimer();
    xhideTip();
    juce::Desktop::getInstance().removeFocusChangeListener (this);

    // A watched window may have been deleted earlier; its SafePointer is then null and there is
    // nothing to unregister from.
    for (auto& window : watched)
        if (auto* w = window.getComponent())
            w->removeMouseListener (this);
}

// Drops the entries of deleted windows, then registers with each desktop window not yet listed.
// The tip's own window is left out: its mouse events arrive here anyway, and the callbacks tell
// them apart by eventComponent.
void XTooltipWindow::XwatchDesktopWindows()
{
    auto& desktop = juce::Desktop::getInstance();

    watched.erase (std::remove_if (watched.begin(), watched.end(),
                                   [] (const auto& window) { return window == nullptr; }),
                   watched.end());

    for (int i = 0; i < desktop.getNumComponents(); ++i)
    {
        auto* window = desktop.getComponent (i);

        if (window == nullptr || window == this
            || std::any_of (watched.begin(), watched.end(), [window] (const auto& w) { return w == window; }))
            continue;

        // The true asks for the events of nested children as well, so one registration per window
        // covers the components inside it.
        window->addMouseListener (this, true);
        watched.emplace_back (window);
    }

    // The count includes this window while a tip is up, so showing or hiding a tip also leads to a
    // rescan at the next event.
    desktopCountWatched = desktop.getNumComponents();
}

void XTooltipWindow::xwatchWhenWindowsChanged()
{
    if (juce::Desktop::getInstance().getNumComponents() != desktopCountWatched)
        XwatchDesktopWindows();
}

void XTooltipWindow::globalFocusChanged (juce::Component*)
{
    xwatchWhenWindowsChanged();
}

//==============================================================================
void XTooltipWindow::paint (juce::Graphics& g)
{
    getLookAndFeel().drawTooltip (g, tipShowing, getWidth(), getHeight());
}

float XTooltipWindow::getDesktopScaleFactor() const
{
    // The tip takes the scale of the component it describes; without one, or once that component
    // is deleted, the default applies.
    if (lastComponentUnderMouse != nullptr)
        return juce::Component::getApproximateScaleFactorForComponent (lastComponentUnderMouse.getComponent());

    return juce::Component::getDesktopScaleFactor();
}

//==============================================================================
void XTooltipWindow::mouseEnter (const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
        xhideTip();
    else
        xlookAtEvent (e);
}

void XTooltipWindow::mouseExit (const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
        return;

    xwatchWhenWindowsChanged();

    // An enter that follows at once looks again and sets the timer anew.
    startTimer (C_afterExitLookMs);
    // Makes timerCallback ask the mouse source what is under the pointer now, instead of looking
    // again at the component just left. xlook clears the flag, so an enter within the 20 ms
    // cancels this.
    lookAtPointerNext = true;
}

void XTooltipWindow::mouseMove (const juce::MouseEvent& e)
{
    xlookAtEvent (e);
}

void XTooltipWindow::mouseDown (const juce::MouseEvent& e)
{
    xdismissAndLook (e);
}

void XTooltipWindow::mouseDrag (const juce::MouseEvent& e)
{
    xlookAtEvent (e);
}

void XTooltipWindow::mouseUp (const juce::MouseEvent& e)
{
    xlookAtEvent (e);
}

void XTooltipWindow::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails&)
{
    xdismissAndLook (e);
}

void XTooltipWindow::xdismissAndLook (const juce::MouseEvent& e)
{
    if (e.eventComponent == this)
        return;

    // Turning the wheel holds no button down, so xtipFor may still return the same text and xlook
    // would leave the tip up. The flag forces the hide.
    if (isVisible())
        dismissed = true;

    xlookAtEvent (e);
}

//==============================================================================
void XTooltipWindow::xlookAtEvent (const juce::MouseEvent& e)
{
    // The tip's own window only ever hides it (mouseEnter).
    if (e.eventComponent == this)
        return;

    xwatchWhenWindowsChanged();

    if (e.source.isTouch())
    {
        // A touch has no hovering pointer: looking at no component hides a tip that is up and
        // stops the timer.
        xlook (nullptr, {}, {});
        return;
    }

    // The event's own press position is its position for a move: the
    // source keeps where the last press really was.
    auto* under = e.eventComponent;
    const auto at = under != nullptr ? under->localPointToGlobal (e.position) : e.source.getScreenPosition();
    xlook (under, at, e.source.getLastMouseDownPosition());
}

void XTooltipWindow::xlookAtPointer()
{
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    auto* under = source.isTouch() ? nullptr : source.getComponentUnderMouse();
    xlook (under == this ? nullptr : under, source.getScreenPosition(), source.getLastMouseDownPosition());
}

void XTooltipWindow::timerCallback()
{
    if (lookAtPointerNext)
        xlookAtPointer();
    else
        xlook (lastComponentUnderMouse.getComponent(), lastPosition, lastDownPosition);
}

// Gives an empty text, which xlook treats as no tip, while the application is in the background, a
// mouse button is down, the component is no TooltipClient or a modal component blocks it.
juce::String XTooltipWindow::xtipFor (juce::Component& c)
{
    if (juce::Process::isForegroundProcess() && ! juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        if (auto* client = dynamic_cast<juce::TooltipClient*> (&c))
            if (! c.isCurrentlyBlockedByAnotherModalComponent())
                return client->getTooltip();

    return {};
}

void XTooltipWindow::xlook (juce::Component* under, juce::Point<float> at, juce::Point<float> down)
{
    lookAtPointerNext = false;
    const auto tip = under != nullptr ? xtipFor (*under) : juce::String();
    // Measured from where the rest began, not from the last position, so slow drift adds up: from
    // x = 100, a move to 110 keeps the rest, and a further one to 113 (13 pixels away) restarts it
    // there.
    const bool moved = at.getDistanceFrom (restPosition) > C_restRadius;
    // The component counts as well as the text, so moving between two neighbours with equal tips
    // still places the tip anew.
    const bool tipChanged = tip != lastTipUnderMouse || under != lastComponentUnderMouse.getComponent();
    const auto now = juce::Time::getMillisecondCounter();

    lastComponentUnderMouse = under;
    lastTipUnderMouse = tip;
    lastPosition = at;
    lastDownPosition = down;

    if (tipChanged || dismissed || moved)
    {
        restSince = now;
        restPosition = at;
    }

    // A tip never shows where the pointer was last pressed, as the framework's.
    const auto show = [this, &tip, at, down]
    {
        if (down != at)
            xshowTip (tip, at);
    };

    // Until hasHidden is set, lastHideTime is only its initial zero and must not count as a hide.
    // The unsigned difference stays right when the millisecond counter wraps.
    const bool quickReturn = hasHidden && now - lastHideTime < (juce::uint32) C_quickReturnMs;
    juce::uint32 showAt = 0;

    // A changed tip shows at once here. An unchanged one that was just hidden must wait for both
    // limits: hidden at 10000 with the rest begun at 10100, it is due at max (10800, 10500) =
    // 10800 with the default delay.
    if (isVisible() || quickReturn)
    {
        if (under == nullptr || dismissed || tip.isEmpty())
            xhideTip();
        else if (tipChanged)
            show();
        else if (! isVisible())
            showAt = juce::jmax (restSince + (juce::uint32) delayMs, lastHideTime + (juce::uint32) C_quickReturnMs);
    }
    else if (tip.isNotEmpty() && tip != tipShowing)
    {
        if (now - restSince >= (juce::uint32) delayMs)
            show();
        else
            showAt = restSince + (juce::uint32) delayMs;
    }

    // The timer runs only while something is to come: a tip's delay, or a
    // shown tip to follow. A pointer at rest with nothing to show wakes nobody.
    if (isVisible())
    {
        // startTimer begins the interval anew, so calling it at every mouse move would keep
        // putting off the next look. The comparison also replaces the short interval left by
        // mouseExit.
        if (getTimerInterval() != C_shownLookMs)
            startTimer (C_shownLookMs);
    }
    else if (showAt != 0)
        startTimer (juce::jmax (1, (int) (showAt - now)));
    else
        stopTimer();
}

void XTooltipWindow::xshowTip (const juce::String& tip, juce::Point<float> at)
{
    // Showing a window can call back into this class; the guard stops a nested show, and xhideTip
    // checks the same flag so that it cannot undo a half-finished one.
    if (reentrant)
        return;

    const juce::ScopedValueSetter<bool> guard (reentrant, true, false);

    if (tipShowing != tip)
    {
        tipShowing = tip;
        repaint();
    }

    const auto point = at.roundToInt();
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (point);
    const auto area = display != nullptr ? display->userArea : juce::Rectangle<int> (point, point).expanded (1000);

    setBounds (getLookAndFeel().getTooltipBounds (tip, point, area));
    setVisible (true);

    if (! isOnDesktop())
        addToDesktop (juce::ComponentPeer::windowHasDropShadow | juce::ComponentPeer::windowIsTemporary
                      | juce::ComponentPeer::windowIgnoresKeyPresses | juce::ComponentPeer::windowIgnoresMouseClicks);

    toFront (false);
    dismissed = false;
}

void XTooltipWindow::xhideTip()
{
    if (! isVisible() || reentrant)
        return;

    tipShowing = {};
    dismissed = false;
    removeFromDesktop();
    setVisible (false);
    // Starts the quick-return period that xlook measures.
    lastHideTime = juce::Time::getMillisecondCounter();
    hasHidden = true;
}
