#include "XConsoleDeviceUSBUpgradeDialog.h"

#include <gui/windows/XComponentSingletonHolder.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLabelText.h>
#include <gui/text/XLiteral.h>
#include <proxy/ostrevin/XOstrevinDeviceProxy.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>

namespace
{
    XComponentSingletonHolder<XConsoleDeviceUSBUpgradeDialog> consoleDeviceUSBUpgradeDialogSingleton;

    juce::String xUSBUpgradeDialogLabel (int row)    { return XLabelText::XgetText ((XLabelTextID) row); }
    juce::String xUSBUpgradeDialogMessage (int row)  { return XLiteral::XgetText ((XLiteralID) row); }

    struct XUSBUpgradeDialogRow
    {
        int type;
        const char* prefix;
        int titleLabel;      // joined to prefix; 0 for none
        int successMessage;  // joined to its own prefix
        const char* successPrefix;
    };

    // Title line and success message of each operation.
    const XUSBUpgradeDialogRow xUSBUpgradeDialogRows[] =
    {
        {  0, "",                         678, 255, "" },
        {  1, "Ostrevin Diagnostic firmware ", 0, 319, "Ostrevin Diagnostic " },
        {  2, "Pelmor Main Board ",       975, 319, "Pelmor Main Board " },
        {  3, "Pelmor CPU Board ",        678, 320, "" },
        {  4, "Pelmor I/O Board ",        975, 319, "Pelmor I/O Board " },
        {  5, "Pelmor Tolk Front Panel ", 975, 319, "Pelmor Tolk Front Panel " },
        {  6, "Booting recovery mode",    0,   332, "Recovery boot " },
        {  7, "Booting (Quick Test) diagnostic mode", 0, 334, "Quick Diagnostic boot " },
        {  8, "Booting (Full Test) diagnostic mode",  0, 334, "Full Diagnostic boot " },
        {  9, "Quilo ",                   975, 319, "Quilo " },
        { 10, "Vek BT ",                  975, 319, "Vek BT " },
        { 11, "Vek USB ",                 975, 319, "Vek USB " },
        { 12, "Vek XLR ",                 975, 319, "Vek XLR " },
        { 13, "Tarpa Amp ",               975, 319, "Tarpa Amp " }
    };

    // The failure the work ended with stays red, like the work's progress;
    // a success is drawn in the colour the other dialogs give a success.
    const juce::Colour xUSBUpgradeDialogStatusColour = juce::Colours::red;
    const juce::Colour xUSBUpgradeDialogSuccessColour = juce::Colours::green;

    constexpr int xUSBUpgradeDialogStatusLines = 3;

    /** The height the status text needs at width, wrapped (one line at least,
        three at most: a longer text is the proxy's fault). */
    int xUSBUpgradeDialogStatusHeight (const juce::Label& status, int width)
    {
        const auto font = status.getFont();
        const auto area = status.getBorderSize();
        int lines = 1;

        if (status.getText().isNotEmpty() && width > area.getLeftAndRight())
        {
            juce::AttributedString text;
            text.append (status.getText(), font);
            juce::TextLayout layout;
            layout.createLayout (text, (float) (width - area.getLeftAndRight()));
            lines = juce::jlimit (1, xUSBUpgradeDialogStatusLines, layout.getNumLines());
        }

        return lines == 1 ? 20 : (int) std::ceil ((float) lines * font.getHeight()) + area.getTopAndBottom();
    }

    const XUSBUpgradeDialogRow* xUSBUpgradeDialogRow (int type)
    {
        for (auto& row : xUSBUpgradeDialogRows)
            if (row.type == type)
                return &row;

        return nullptr;
    }
}

//==============================================================================
XConsoleDeviceUSBUpgradeDialog::XConsoleDeviceUSBUpgradeDialog()
{
    titleLabel.setJustificationType (juce::Justification::centred);
    titleLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
    titleLabel.setColour (juce::Label::textColourId, juce::Colours::darkgrey);
    titleLabel.setText (xUSBUpgradeDialogLabel (678), juce::dontSendNotification);

    statusLabel.setJustificationType (juce::Justification::centred);
    statusLabel.setFont (juce::Font (XLookAndFeel::C_fontSizeTitle));
    statusLabel.setColour (juce::Label::textColourId, xUSBUpgradeDialogStatusColour);

    progressBar.setColour (juce::ProgressBar::foregroundColourId, juce::Colours::grey);
    button.setButtonText (xUSBUpgradeDialogLabel (79));
    button.addListener (this);

    for (auto* child : std::initializer_list<juce::Component*> { &titleLabel, &statusLabel, &progressBar, &button })
        addAndMakeVisible (child);

    setSize (500, 250);
}

XConsoleDeviceUSBUpgradeDialog::~XConsoleDeviceUSBUpgradeDialog()
{
    xforgetDevice();
}

XConsoleDeviceUSBUpgradeDialog* XConsoleDeviceUSBUpgradeDialog::XgetInstance()  { return consoleDeviceUSBUpgradeDialogSingleton.XgetInstance(); }
void XConsoleDeviceUSBUpgradeDialog::XdeleteInstance()                          { consoleDeviceUSBUpgradeDialogSingleton.XdeleteInstance(); }

//==============================================================================
juce::String XConsoleDeviceUSBUpgradeDialog::XgetTitleText (int type)
{
    auto* row = xUSBUpgradeDialogRow (type);

    if (row == nullptr)
        return "Unknown component";

    return juce::String (row->prefix) + (row->titleLabel != 0 ? xUSBUpgradeDialogLabel (row->titleLabel) : juce::String());
}

juce::String XConsoleDeviceUSBUpgradeDialog::XgetSuccessText (int type)
{
    auto* row = xUSBUpgradeDialogRow (type);

    if (row == nullptr)
        return "Unknown Component " + xUSBUpgradeDialogMessage (334);

    return juce::String (row->successPrefix) + xUSBUpgradeDialogMessage (row->successMessage);
}

//==============================================================================
void XConsoleDeviceUSBUpgradeDialog::xforgetDevice()
{
    if (device != nullptr)
        device->XremoveStatusListener (this);

    device = nullptr;
}

void XConsoleDeviceUSBUpgradeDialog::XsetupDialog (XOstrevinPhysicalDevice* newDevice, KavrelPelmorRecoveryType type)
{
    xforgetDevice();
    device = newDevice;
    recoveryType = type;
    succeeded = false;
    ++setups;
    button.setVisible (true);

    if (device != nullptr)
    {
        device->XaddStatusListener (this);
        XdeviceUSBStatusChangedHandler (device, false, false);
    }

    titleLabel.setText (XgetTitleText (type), juce::dontSendNotification);
}

void XConsoleDeviceUSBUpgradeDialog::XdeviceUSBStatusChangedHandler (XPhysicalDevice*, bool finished, bool failed)
{
    if (device != nullptr)
    {
        auto* proxy = dynamic_cast<XOstrevinDeviceProxy*> (device->XgetDeviceProxy());

        // A failure leaves the proxy's share at nothing; the bar keeps the
        // share the work reached, beside the failure the status line names,
        // rather than look like work not begun.
        if (! failed || proxy == nullptr)
            progress = proxy != nullptr ? proxy->XgetUSBUpgradeFraction() : 0.0;

        statusLabel.setText (proxy != nullptr ? proxy->XgetUSBUpgradeText() : juce::String(), juce::dontSendNotification);
        resized();

        const auto text = xUSBUpgradeDialogLabel (finished || failed ? 79 : 80);

        if (button.getButtonText() != text)
            button.setButtonText (text);
    }

    succeeded = succeeded || finished;
    statusLabel.setColour (juce::Label::textColourId, succeeded ? xUSBUpgradeDialogSuccessColour
                                                                : xUSBUpgradeDialogStatusColour);

    if (! (finished || failed))
        return;

    // The outcome box stands beside this dialog, which keeps the final status
    // in view; its Ok ends the dialog as well, and the dialog's own Ok gives
    // way meanwhile, so that one Ok ends the work.
    button.setVisible (false);

    XMessageBox::XshowInfoMessage (finished ? XgetSuccessText (recoveryType) : xUSBUpgradeDialogMessage (256), *this,
                                   [self = juce::Component::SafePointer<XConsoleDeviceUSBUpgradeDialog> (this), setup = setups]
    {
        // A dialog set up again since, or closed already, is left alone.
        if (self != nullptr && self->setups == setup && ! self->button.isVisible())
            self->buttonClicked (&self->button);
    });
}

void XConsoleDeviceUSBUpgradeDialog::XdeviceDestroyedHandler (XPhysicalDevice* gone)
{
    if (gone == static_cast<XPhysicalDevice*> (device))
        device = nullptr;
}

//==============================================================================
void XConsoleDeviceUSBUpgradeDialog::resized()
{
    const int w = getWidth(), h = getHeight();

    // A status too long for its line wraps, and the bar moves down beneath it.
    const int statusHeight = xUSBUpgradeDialogStatusHeight (statusLabel, w - 144);

    titleLabel.setBounds (70, 20, w - 144, 20);
    statusLabel.setBounds (70, 70, w - 144, statusHeight);
    progressBar.setBounds (70, 75 + statusHeight, w - 144, 20);
    button.setBounds ((w - 74) / 2, h - 44, 70, 30);
}

bool XConsoleDeviceUSBUpgradeDialog::XcloseRequested()
{
    auto* proxy = device != nullptr ? dynamic_cast<XOstrevinDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;

    if (proxy != nullptr && proxy->XisUSBUpgradeRunning())
    {
        // The running operation checks the request and reports how it ended.
        if (XMessageBox::XshowOkCancelMessageCancelByDefault (xUSBUpgradeDialogMessage (246)) && proxy->XisUSBUpgradeRunning())
            proxy->XrequestUSBUpgradeAbort();

        return false;
    }

    // Closed, the dialog no longer waits on an outcome box.
    xforgetDevice();
    button.setVisible (true);
    return true;
}

void XConsoleDeviceUSBUpgradeDialog::buttonClicked (juce::Button*)
{
    if (XcloseRequested())
        XendDialog (*this, 0);
}
