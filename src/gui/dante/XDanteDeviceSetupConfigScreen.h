#pragma once

#include "XDanteDeviceSetupScreen.h"

#include <array>

//==============================================================================
/**
    The "Dante Config" tab: the device's sampling rate, encoding,
    preferred-master flag and unicast latency, and its clock status. Each
    change goes to the device at once as one command (no Apply, no undo);
    the device's reports bring the widgets up to date.

    The rate and encoding lists are copied when the screen is activated;
    detail updates refresh the clock flag and the latency buttons only.

    Message thread only.
*/
class XDanteDeviceSetupConfigScreen : public XDanteDeviceSetupScreen,
                                      public XDanteDetailListener,
                                      public juce::ComboBox::Listener
{
public:
    XDanteDeviceSetupConfigScreen();
    ~XDanteDeviceSetupConfigScreen() override = default;

    void XactivateScreen (XDanteConnectionDetailDevice* device, bool standalone) override;
    void XdeActivateScreen() override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override     { repaint(); }
    void buttonClicked (juce::Button* button) override;
    void XdanteDeviceDetailUpdatedHandler() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void comboBoxChanged (juce::ComboBox* box) override;

    //==============================================================================
    static constexpr int C_numLatencies = 6;

    /** The latencies the buttons stand for, in microseconds. */
    static constexpr juce::uint64 C_latencies[C_numLatencies] = { 150, 250, 500, 1000, 2000, 5000 };

    /** The button shown for a device latency (microseconds): the first whose
        value is not below it, the last beyond 2000. */
    static int XgetLatencyButtonFor (juce::uint64 latency) noexcept;

    /** Whether button n may be chosen with the device's least latency; a
        least latency of 0 (unreported) counts as 200. */
    static bool XisLatencyButtonEnabled (int n, juce::uint64 minimum) noexcept;

    /** An encoding as shown: 4864 "RAW 32", any other v "PCM" and v. */
    static juce::String XformatEncoding (juce::uint64 encoding);

    /** The two lines of the clock status as drawn: the servo state ("SYNC"
        for a clock master) with the clock's drift and the largest drift
        reported, then each interface's port state. Empty without a device. */
    juce::StringArray XgetClockStatusLines() const;

    /** The id of the single entry shown when the device offers no list. */
    static constexpr int C_currentValueItemId = 99999;

    juce::ComboBox rateBox, encodingBox;
    juce::ToggleButton preferredMasterBox;
    std::array<juce::ToggleButton, C_numLatencies> latencyButtons;

    /** Copies of the offered lists taken at activation; entry i is item id i + 1. */
    juce::Array<juce::uint64> availableRates, availableEncodings;

private:
    void xfillBox (juce::ComboBox& box, juce::Array<juce::uint64>& list, const juce::Array<juce::uint64>& offered,
                   juce::uint64 current, int unsupportedRow, bool encoding);
    void xshowClockAndLatency();
    void xsetLatencyListening (bool listening);
    bool xisMaster (const XPhysicalDevice& physical) const;

    bool showConfiguration = false, showClock = false, showLatency = false;
    int configurationTop = 0, clockTop = 0, latencyTop = 0;
    int interfaceCount = 0;
};
