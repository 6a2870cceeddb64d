/*
 * Holds what the bridge's editable screens share: finding the bridge and its record, sending a
 * changed record, and drawing and enabling fields alike. To change settings a screen takes a copy
 * from XstartRecord, alters its own values and passes it to xsendRecord. That hands the record to
 * the bridge and then has the shared configurationWatch wait for the outcome. The pending record
 * in the watch links the screens, since one screen's new record can build on what another has just
 * sent.
 */
#include "XQB770DeviceSetupScreen.h"

#include <gui/setup/device/XDeviceSetupScreen.h>

#include <base/core/XLogger.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>

// Null both without a device and with a device of another type.
XQB770PhysicalDevice* XQB770DeviceSetupScreen::XgetBridge() const
{
    return dynamic_cast<XQB770PhysicalDevice*> (device);
}

const XQB770DeviceID* XQB770DeviceSetupScreen::XgetReportedRecord() const
{
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    return proxy != nullptr ? dynamic_cast<const XQB770DeviceID*> (proxy->XgetDeviceID()) : nullptr;
}

// Builds on the record still pending for this device, if there is one, else on the reported one.
// If a new address has been sent but not yet reported, a later change from another screen thus
// keeps that address. The result is a fresh record, so the caller can alter it without touching
// the source; it is null when there is no source.
XQB770DeviceID::Ptr XQB770DeviceSetupScreen::XstartRecord() const
{
    const XQB770DeviceID* source = configurationWatch.XgetPendingRecord (device).get();

    if (source == nullptr)
        source = XgetReportedRecord();

    if (source == nullptr)
        return nullptr;

    XQB770DeviceID::Ptr record (new XQB770DeviceID());
    record->XcopyFromIDObject (source, false);
    return record;
}

// The proxy's online state wins; the device's own is asked only when it has no proxy.
bool XQB770DeviceSetupScreen::XisBridgeOnline() const
{
    if (device == nullptr)
        return false;

    auto* proxy = device->XgetDeviceProxy();
    return proxy != nullptr ? proxy->XisDeviceOnline() : device->XisDeviceOnline();
}

// Accepts 1 to 65535 after optional white space and a sign, and leaves port untouched on failure.
// Empty text stays at 0 and is refused, as is any minus sign. Reading stops at the first character
// that is no digit, so "80 x" gives 80.
bool XQB770DeviceSetupScreen::XparsePort (const juce::String& text, juce::uint16& port)
{
    auto p = text.getCharPointer();

    while (p.isWhitespace())
        ++p;

    bool negative = false;

    if (*p == '+' || *p == '-')
        negative = (p.getAndAdvance() == '-');

    // Digits beyond the port range only need to stay out of it.
    juce::int64 value = 0;

    // The loop ends once the value passes 65535, so a long number cannot overflow: "7000012" stops
    // at 70000, and value never exceeds 655359.
    while (p.isDigit() && value <= 65535)
        value = value * 10 + (p.getAndAdvance() - '0');

    if (negative || value < 1 || value > 65535)
        return false;

    port = (juce::uint16) value;
    return true;
}

// True means the bridge accepted the record and the watch has started, not that the settings have
// arrived. On false the user has already been told and nothing is watched.
bool XQB770DeviceSetupScreen::xsendRecord (XQB770DeviceID::Ptr record, XQB770ConfigurationWatch::XMessages messages)
{
    auto* bridge = XgetBridge();

    if (bridge == nullptr || record == nullptr || ! bridge->XconfigQB770Device (record.get()))
    {
        XLogger::Xlog (XLOG_DEBUG, "XQB770DeviceSetupScreen->xsendRecord: configuration not handed to the bridge");
        XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (messages.failed));
        return false;
    }

    lastSent = record;
    // The watch may call back after this screen is deleted. The safe pointer is then null, and the
    // test keeps the callback from using the captured this.
    juce::Component::SafePointer<juce::Component> screen (this);
    configurationWatch.XwatchFor (*bridge, record, [this, screen]
    {
        if (screen != nullptr)
            xconfigurationLost();
    }, messages);
    return true;
}

// Hiding takes the widget out of the screen altogether. The parent test leaves alone a widget that
// was never added here.
void XQB770DeviceSetupScreen::xshowWidget (juce::Component& c, bool show)
{
    if (show)
        addAndMakeVisible (c);
    else if (c.getParentComponent() == this)
        removeChildComponent (&c);
}

void XQB770DeviceSetupScreen::xplaceButtons (juce::TextButton& edit, juce::Button& apply, juce::Button& cancel, int y) const
{
    XDeviceSetupScreen::XplaceEditButtons (edit, apply, cancel, y, getWidth());
}

void XQB770DeviceSetupScreen::xsetFieldEnabled (juce::Component& field, bool enabled)
{
    const auto colour = enabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour;
    // The look and feel writes white, unreadable on the light editing background.
    const auto text = enabled ? juce::Colours::black : juce::Colours::white;
    field.setEnabled (enabled);
    // The field may be a text editor or a combo box, so the colours of both are set; the ids that
    // do not apply have no effect.
    field.setColour (juce::TextEditor::backgroundColourId, colour);
    field.setColour (juce::TextEditor::textColourId, text);
    field.setColour (juce::CaretComponent::caretColourId, text);
    field.setColour (juce::ComboBox::backgroundColourId, colour);
    field.setColour (juce::ComboBox::textColourId, text);

    // A new text colour id affects only text inserted later, so the text already in the editor is
    // recoloured here.
    if (auto* editor = dynamic_cast<juce::TextEditor*> (&field))
        editor->applyColourToAllText (text, true);
}

void XQB770DeviceSetupScreen::xwarnInvalid()
{
    XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (53));
}

void XQB770DeviceSetupScreen::XdrawSection (juce::Graphics& g, int width, int top, int height, int titleLabel)
{
    g.setColour (XGUIConstant::C_dialogScreenGroupBoxColour);
    // The box keeps 50 free on each side: a width of 576 gives a box 476 wide, from 50 to 526.
    g.drawRoundedRectangle (50.0f, (float) top, (float) (width - 100), (float) height, 5.0f, 1.0f);
    g.setColour (XGUIConstant::C_dialogScreenGroupTextColour);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeMedium));
    g.drawText (XTextTables::XlookupLabel (titleLabel), 55, top + 2, 400, 15, juce::Justification::centredLeft, true);
}

void XQB770DeviceSetupScreen::XdrawCaption (juce::Graphics& g, int labelRow, int y)
{
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    // Starts at 75 and is 120 wide, so a caption ends at 195, where the fields begin; longer text
    // is cut with an ellipsis.
    g.drawText (XTextTables::XlookupLabel (labelRow), 75, y, 120, 20, juce::Justification::centredLeft, true);
}
