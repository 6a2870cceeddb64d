#pragma once

#include "XDeviceSetupScreen.h"

//==============================================================================
/**
    The "Resource Usage" page of the setup dialogs: what a main-family
    processor last reported of itself, its temperature, its DSP write-error
    count and, per DSP core, the use of data, program and external memory.
    The figures are the device's own numbers; only the temperature gets a
    unit ("C").

    Activated for an online processor it asks the proxy to read the figures
    again (remote command 32 on a pool thread); they reach the page with the
    device's next status-flag report. Any other device gets a red notice.
    The page never writes to the device.

    Message thread only.
*/
class XDeviceSetupResourceScreen : public XDeviceSetupScreen,
                                   public juce::TextEditor::Listener,
                                   public juce::ComboBox::Listener
{
public:
    XDeviceSetupResourceScreen();
    ~XDeviceSetupResourceScreen() override;

    /** Binds, decides whether device is a main-family processor, asks an
        online one for fresh figures and shows those already held. */
    void XactivateScreen (XProxyPhysicalDevice* device) override;
    int XgetNeededHeight (XProxyPhysicalDevice*) const override   { return C_height; }

    /** Copies the figures of the processor's identity into the labels (0 for
        each when the proxy or identity is missing or foreign); nothing for
        another device. */
    void xupdateResourceUsage();

    /** The figures of a finished read arrive this way. */
    void XdeviceStatusFlagChangedHandler (XPhysicalDevice*) override;

    void buttonClicked (juce::Button*) override         { repaint(); }
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override {}
    void comboBoxChanged (juce::ComboBox*) override {}

    /** True while the bound device is a main-family processor. */
    bool XisDSPDevice() const noexcept                   { return dspDevice; }

    /** The value labels, in this order. */
    enum XFigure { XFIGURE_TEMPERATURE = 0, XFIGURE_DSP_ERRORS, XFIGURE_DATA_1, XFIGURE_DATA_2,
                   XFIGURE_PROGRAM_1, XFIGURE_PROGRAM_2, XFIGURE_EXTERNAL_1, XFIGURE_EXTERNAL_2, XFIGURE_COUNT };

    juce::Label values[XFIGURE_COUNT];

    /** The page's height whatever the device. */
    static constexpr int C_height = 310;

    /** What follows the temperature figure: a space and degrees Celsius. */
    static constexpr const char* C_temperatureUnit = " \xc2\xb0" "C";

private:
    /** The left edge of the second core's column. */
    int xsecondColumn() const noexcept                   { return 245 + (getWidth() - 245) / 2; }

    bool dspDevice = true;

    JUCE_DECLARE_NON_COPYABLE (XDeviceSetupResourceScreen)
};
