#pragma once

#include "XNetworkViewTestSupport.h"

#include <XScreenCapture.h>

#include <cstdlib>

//==============================================================================
/**
    A fixture over Base with a real window on the test's own X server, driven
    by xdotool as a user would drive it.
*/
template <class Base>
class XOnScreenFixture : public Base
{
protected:
    static void SetUpTestSuite()
    {
        // Without a window manager some window properties are refused; JUCE
        // ignores such X errors only in a standalone application.
        if (juce::JUCEApplicationBase::createInstance == nullptr)
            juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
    }

    void SetUp() override
    {
        Base::SetUp();
        XScreenCapture::XparkPointer();
    }

    void TearDown() override
    {
        window.reset();
        Base::TearDown();
    }

    /** Shows content, w x h, in the window at the top left of the screen. */
    void show (juce::Component& content, int w, int h)
    {
        window = std::make_unique<juce::DocumentWindow> ("Kavrel", juce::Colours::white, 0, true);
        window->setUsingNativeTitleBar (true);
        content.setSize (w, h);
        window->setContentNonOwned (&content, true);
        window->setTopLeftPosition (0, 0);
        window->setVisible (true);
        XNetworkViewTest::pump (400);
    }

    static void xdotool (const juce::String& arguments)
    {
        const auto command = "xdotool " + arguments;
        EXPECT_EQ (std::system (command.toRawUTF8()), 0) << command;
    }

    /** Clicks the middle of component (on screen), holding modifierKey if given. */
    static void click (juce::Component& component, const juce::String& modifierKey = {})
    {
        const auto centre = component.getScreenBounds().getCentre();
        xdotool ("mousemove " + juce::String (centre.x) + " " + juce::String (centre.y));

        if (modifierKey.isNotEmpty())
            xdotool ("keydown " + modifierKey + " click 1 keyup " + modifierKey);
        else
            xdotool ("click 1");

        XNetworkViewTest::pump (150);
    }

    /** The whole screen, once painted, beside the test program. */
    static void picture (const juce::String& name)
    {
        XNetworkViewTest::pump (200);
        XScreenCapture::XwriteBesideTestProgram (XScreenCapture::XcaptureScreen(), name);
    }

    std::unique_ptr<juce::DocumentWindow> window;
};
