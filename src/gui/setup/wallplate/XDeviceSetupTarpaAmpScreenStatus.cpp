// The amplifier page's drawing: its sections, captions and the indicators
// computed from the page's copy of the amplifier and its status word.

#include "XDeviceSetupTarpaAmpScreen.h"

#include <gui/text/XTextTables.h>

#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/twins/XGUIConstant.h>

namespace
{
    // Left edges of the output indicators, each 33 pixels right of its channel's column in
    // C_channelX (165 + 33 = 198). That puts a 16-pixel disc about in the middle of the 80-pixel
    // controls below it, so the two tables have to be changed together.
    const int xTarpaAmpStatusOutputX[XDeviceSetupTarpaAmpScreen::C_channels] = { 198, 288, 378, 468 };

    /** The faults in the order their texts take precedence. */
    const std::pair<juce::uint32, const char*> xTarpaAmpStatusFaults[] =
    {
        { 0x4000, "Output DC Voltage Fault" }, { 0x8000, "Over Current Fault" }, { 0x10000, "Over Voltage Fault" },
        { 0x20000, "Under Voltage Fault" }, { 0x40000, "Over Temperature Shutdown" }, { 0x100000, "Amp Shutdown" },
    };
}

//==============================================================================
juce::String XDeviceSetupTarpaAmpScreen::XgetAmpStatusText (bool online, juce::uint32 word)
{
    // Offline comes first, because the status word may still hold bits from when the device was
    // last heard.
    if (! online)
        return "Off";

    // The first match wins, so the table's order decides when several bits are set: 0x14000 holds
    // both 0x10000 and 0x4000 and reads "Output DC Voltage Fault".
    for (const auto& [mask, text] : xTarpaAmpStatusFaults)
        if ((word & mask) != 0)
            return text;

    // The warning is looked at only after the faults: 0x88000 reads "Over Current Fault", and
    // 0x80000 alone reads "Over Temperature Warning".
    return (word & C_warningBit) != 0 ? "Over Temperature Warning" : "Active";
}

// Makes its decisions in the same order as XgetAmpStatusText, so that disc and text agree.
// C_faultMask is the sum of the masks in the fault table; a fault added to the table needs its bit
// there too, or its text would appear beside a disc that is not red.
juce::Colour XDeviceSetupTarpaAmpScreen::XgetAmpStatusColour (bool online, juce::uint32 word)
{
    if (! online)
        return juce::Colours::lightgrey;

    if ((word & C_faultMask) != 0)
        return juce::Colours::red;

    return (word & C_warningBit) != 0 ? juce::Colours::yellow : juce::Colours::green;
}

// The position is the top left corner of a 16-pixel disc. In a text row 20 pixels high, an offset
// of 2 centres it, hence the y + 47 beside a text at y + 45. The call leaves its own colour set in
// the graphics context.
void XDeviceSetupTarpaAmpScreen::xdrawDisc (juce::Graphics& g, int x, int y, juce::Colour colour, bool ring) const
{
    g.setColour (colour);
    g.fillEllipse ((float) x, (float) y, 16.0f, 16.0f);

    if (ring)
    {
        g.setColour (juce::Colours::black);
        g.drawEllipse ((float) x, (float) y, 16.0f, 16.0f, 2.0f);
    }
}

// Draws only from the page's copy and the status word, so it needs no device lock. Section
// positions come from y1, y2 and y3, as they do in resized, which keeps the captions level with
// their controls.
void XDeviceSetupTarpaAmpScreen::paint (juce::Graphics& g)
{
    const float w = (float) getWidth();
    const bool online = xisWallPlateOnline();

    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    g.drawRoundedRectangle (50.0f, (float) y1, w - 100.0f, 130.0f, 5.0f, 1.0f);
    g.drawRoundedRectangle (50.0f, (float) y2, w - 100.0f, 135.0f, 5.0f, 1.0f);
    g.drawRoundedRectangle (50.0f, (float) y3, w - 100.0f, 135.0f, 5.0f, 1.0f);

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.drawText (XTextTables::XlookupLabel (814), 55, y1 + 2, 400, 15, juce::Justification::centredLeft, true);
    g.drawText ("Configuration", 55, y2 + 2, 400, 15, juce::Justification::centredLeft, true);
    g.drawText ("Loudspeakers", 55, y3 + 2, 400, 15, juce::Justification::centredLeft, true);

    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    const auto right = juce::Justification::centredRight;
    g.drawText ("Amp Status :", 55, y1 + 45, 90, 20, right, true);
    g.drawText ("Input Power :", 55, y1 + 20, 90, 20, right, true);
    g.drawText ("Mic Port PoE :", 55, y1 + 70, 90, 20, right, true);
    g.drawText ("Amp Power :", 55, y1 + 95, 90, 20, right, true);

    for (int n = 0; n < C_channels; ++n)
        g.drawText ("Channel " + juce::String (n + 1), C_channelX[n], y2 + 20, 80, 20, juce::Justification::centred, true);

    g.drawText ("Name :", 55, y2 + 45, 90, 20, right, true);
    g.drawText ("Spkr/Ch :", 55, y2 + 75, 90, 20, right, true);
    g.drawText ("Test Tone :", 55, y3 + 100, 90, 20, right, true);
    g.drawText ("Volume :", 275, y3 + 100, 90, 20, right, true);

    auto text = [&g] (const juce::String& s, int y)
    {
        // Set again for each text because xdrawDisc, called just before, changes the current
        // colour.
        g.setColour (juce::Colours::black);
        g.drawText (s, 195, y, 150, 20, juce::Justification::centredLeft, true);
    };

    if (online)
    {
        static const char* const powers[] = { "PoE", "PoE+", "PoE++" };
        g.setColour (juce::Colours::black);
        // The value indexes the table, so it is checked against 0 to 2 first; another value draws
        // an empty text.
        g.drawText (state.inputPower >= 0 && state.inputPower < 3 ? powers[state.inputPower] : "",
                    165, y1 + 20, 150, 20, juce::Justification::centredLeft, true);
    }

    xdrawDisc (g, 165, y1 + 47, XgetAmpStatusColour (online, statusWord), ! online);
    text (XgetAmpStatusText (online, statusWord), y1 + 45);

    // The microphone port shows its last state whether online or not.
    if (state.inputStatus == 1 || state.inputStatus == 0)
    {
        xdrawDisc (g, 165, y1 + 72, state.inputStatus == 1 ? juce::Colours::green : juce::Colours::lightgrey, state.inputStatus == 0);
        text (state.inputStatus == 1 ? "Active" : "Power off", y1 + 70);
    }

    // The standby flag means something only while the device is connected. Offline, a grey disc
    // with a ring takes its place, whatever the flag last said.
    if (online)
        xdrawDisc (g, 165, y1 + 97, state.standby ? juce::Colours::red : juce::Colours::green, false);
    else
        xdrawDisc (g, 165, y1 + 97, juce::Colours::lightgrey, true);

    text (online ? (state.standby ? "Standby" : "On") : "Off", y1 + 95);

    for (int n = 0; n < C_channels; ++n)
    {
        const auto box = juce::Rectangle<float> ((float) xTarpaAmpStatusOutputX[n], (float) (y3 + 22), 16.0f, 16.0f);

        // Values 0 and 1 draw an empty ring, black or red. Values 2 and 3 draw a green disc with a
        // digit, and the digit is not the value: 2 shows "2" but 3 shows "1", in line with the
        // loudspeaker choices, where value 3 is "1 Speaker".
        switch (state.outputStatus[n])
        {
            case 0:
            case 1:
                g.setColour (state.outputStatus[n] == 0 ? juce::Colours::black : juce::Colours::red);
                g.drawEllipse (box, 2.0f);
                break;

            case 2:
            case 3:
                g.setColour (juce::Colours::green);
                g.fillEllipse (box);
                g.setColour (juce::Colours::black);
                g.drawText (state.outputStatus[n] == 2 ? "2" : "1", box, juce::Justification::centred, false);
                break;

            default:
                break;
        }
    }
}
