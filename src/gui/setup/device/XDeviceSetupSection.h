#pragma once

#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/twins/XGUIConstant.h>

#include <juce_gui_basics/juce_gui_basics.h>

//==============================================================================
/**
    The drawing every setup page shares: a section is a rounded frame across
    the page (50 pixels in from either side, corner 5) with its title in the
    medium font at its top left; captions are large-font texts in the page's
    text colour. Message thread (paint).
*/
struct XDeviceSetupSection
{
    /** The frame at (50, top, width - 100, height) and title at (55, top + titleOffset). */
    static void XdrawFrame (juce::Graphics& g, int width, int top, int height, const juce::String& title, int titleOffset = 2)
    {
        g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
        g.drawRoundedRectangle (50.0f, (float) top, (float) (width - 100), (float) height, 5.0f, 1.0f);
        g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
        g.drawText (title, 55, top + titleOffset, 400, 15, juce::Justification::centredLeft, true);
    }

    /** A caption left-justified in (x, y, width, height). */
    static void XdrawCaption (juce::Graphics& g, const juce::String& text, int x, int y, int width = 120, int height = 20)
    {
        g.setColour (XGUIConstant::C_dialogScreenTextColour);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        g.drawText (text, x, y, width, height, juce::Justification::centredLeft, true);
    }

    /** The red notice of a page that has nothing to show for its device, at (55, 22, 400, 15). */
    static void XdrawNotice (juce::Graphics& g, const juce::String& text)
    {
        g.setColour (juce::Colours::red);
        g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        g.drawText (text, 55, 22, 400, 15, juce::Justification::centredLeft, true);
    }

    /** A value field of a page: large font and the page's dark text, which
        reads on both the enabled and the disabled field colour. */
    static void XstyleField (juce::TextEditor& field)
    {
        field.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        field.setColour (juce::TextEditor::textColourId, XGUIConstant::C_dialogScreenTextColour);
        field.applyColourToAllText (XGUIConstant::C_dialogScreenTextColour);
    }

    /** The device's online state: its proxy's, or its own remembered flag
        without a proxy. */
    template <class Device>
    static bool XisOnline (const Device* device)
    {
        if (device == nullptr)
            return false;

        auto* proxy = device->XgetDeviceProxy();
        return proxy != nullptr ? proxy->XisDeviceOnline() : device->XisDeviceOnline();
    }
};
