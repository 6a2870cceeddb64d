#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <gtest/gtest.h>

#include <cstdlib>

//==============================================================================
/**
    The steps the widget suites that run in a real window share: xdotool
    commands with time for the window to handle what they sent, and screen
    places of points of a component. Fixtures take it as a second base.
*/
struct XOnScreenSteps
{
    /** Without a window manager some window properties are refused; JUCE
        ignores such X errors only in a standalone application. Call from the
        fixture's SetUpTestSuite. */
    static void XignoreXErrorsAsAnApplication()
    {
        if (juce::JUCEApplicationBase::createInstance == nullptr)
            juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    }

    /** Runs xdotool with args, then lets the window handle what it sent. */
    static void xdo (const juce::String& args, int settleMs = 200)
    {
        const auto command = "xdotool " + args;
        EXPECT_EQ (std::system (command.toRawUTF8()), 0) << command;
        pump (settleMs);
    }

    static void pump (int ms)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
    }

    /** Where (x, y) of c is on the screen, as xdotool takes it. */
    static juce::String at (juce::Component& c, int x, int y)
    {
        const auto p = c.localPointToGlobal (juce::Point<int> (x, y));
        return juce::String (p.x) + " " + juce::String (p.y);
    }
};
