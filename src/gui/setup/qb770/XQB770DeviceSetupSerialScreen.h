#pragma once

#include "XQB770DeviceSetupScreen.h"

//==============================================================================
/**
    The "Serial Interface" tab of the serial bridge's setup dialog: the
    operating mode, the serial line (baud rate, data size, stop bits, parity)
    and, in the mode that sends serial commands on to a network device, that
    device's address and port. Read-only until "Modify Config"; Apply checks
    and sends them with the bridge's latest other settings.

    The line format travels as one byte, the low six bits of a 16550 line
    control register: data bits - 5 in bits 0-1, two stop bits in bit 2,
    parity in bits 3-5 (0 none, 0x08 odd, 0x18 even, 0x28 mark, 0x38 clear).
    Each list's item id is its field's value + 1, so a reported value with no
    item (4800 baud, mode 0 or 2) leaves the list without a selection; Apply
    then sends the bridge's reported value for that field.

    Filled at activation, at Cancel and after a failed hand-over only: the
    bridge's change messages do not refill it.

    Message thread only.
*/
class XQB770DeviceSetupSerialScreen : public XQB770DeviceSetupScreen,
                                      public juce::ComboBox::Listener
{
public:
    explicit XQB770DeviceSetupSerialScreen (XQB770ConfigurationWatch& watch);
    ~XQB770DeviceSetupSerialScreen() override;

    void XactivateScreen (XProxyPhysicalDevice* device) override;
    void XdeActivateScreen() override;

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void textEditorReturnKeyPressed (juce::TextEditor& editor) override;
    void comboBoxChanged (juce::ComboBox* box) override;

    bool XisEditing() const noexcept            { return editing; }
    bool XisTargetSectionShown() const noexcept { return targetShown; }
    int XgetButtonRowTop() const noexcept       { return buttonRowTop; }
    juce::uint8 XgetWorkingMode() const noexcept { return mode; }

    /** The description drawn under the mode list for a mode; empty for a
        mode the list does not offer. */
    static juce::String XgetModeDescription (int mode);

    /** The rates the baud list offers, in list order. */
    static const juce::uint32 C_baudRates[10];

    static constexpr int C_modeTop = 10, C_serialTop = 125, C_targetTop = 265;

    juce::ComboBox modeList, baudList, dataSizeList, stopBitList, parityList;
    juce::TextEditor targetIPEditor, targetPortEditor;
    juce::TextButton modifyButton, applyButton, cancelButton;

private:
    void xupdateDataFromProxy();
    void xsetEditorEnableState (bool enable);
    bool xcheckTargetIP();
    bool xcheckTargetPort();
    void xapply();
    void xconfigurationLost() override;

    bool sectionsShown = false;
    bool targetShown = false;
    bool editing = false;
    int buttonRowTop = C_targetTop;

    juce::uint8 mode = 1;
    juce::uint32 baudRate = 600;
    juce::uint8 parameter = 3;
    juce::uint8 targetIP[4] {};
    juce::uint16 targetPort = 0;

    JUCE_DECLARE_NON_COPYABLE (XQB770DeviceSetupSerialScreen)
};
