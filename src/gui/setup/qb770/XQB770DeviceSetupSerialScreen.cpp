#include "XQB770DeviceSetupSerialScreen.h"

#include <gui/controls/XValueTextFit.h>

#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>

const juce::uint32 XQB770DeviceSetupSerialScreen::C_baudRates[10] =
{
    600, 1200, 2400, 9600, 14400, 19200, 38400, 56000, 57600, 115200
};

namespace
{
    // What a bridge reports that has not reported at all.
    constexpr juce::uint8 xQB770SerialDefaultMode = 1;
    constexpr juce::uint32 xQB770SerialDefaultBaud = 600;
    constexpr juce::uint8 xQB770SerialDefaultParameter = 3;

    // Bits of the line format byte that each list sets.
    constexpr juce::uint8 xQB770DataBits = 0x03, xQB770StopBits = 0x04, xQB770ParityBits = 0x38;

    // A list shows the item of id, or nothing when no item has it.
    void xQB770SerialSelect (juce::ComboBox& box, int id)
    {
        box.setSelectedId (box.indexOfItemId (id) >= 0 ? id : 0, juce::dontSendNotification);
    }

    // The list's field value (item id - 1), or fallback without a selection.
    juce::uint32 xQB770SerialValue (const juce::ComboBox& box, juce::uint32 fallback)
    {
        const int id = box.getSelectedId();
        return id > 0 ? (juce::uint32) (id - 1) : fallback;
    }
}

//==============================================================================
XQB770DeviceSetupSerialScreen::XQB770DeviceSetupSerialScreen (XQB770ConfigurationWatch& watch)
    : XQB770DeviceSetupScreen (watch)
{
    modeList.addItem (XTextTables::XlookupLabel (613), XQB770DeviceID::modeEthernetToSerial + 1);
    modeList.addItem (XTextTables::XlookupLabel (614), XQB770DeviceID::modeSerialToEthernet + 1);

    for (auto rate : C_baudRates)
        baudList.addItem (juce::String (rate), (int) rate + 1);

    for (int bits = 5; bits <= 8; ++bits)
        dataSizeList.addItem (juce::String (bits) + " bits", bits - 4);

    stopBitList.addItem ("1 stop bit", 1);
    stopBitList.addItem ("2 stop bits", 5);

    const std::pair<const char*, int> parities[] = { { "None", 0x00 }, { "Odd", 0x08 }, { "Even", 0x18 },
                                                     { "Mark", 0x28 }, { "Clear", 0x38 } };

    for (const auto& [text, bits] : parities)
        parityList.addItem (text, bits + 1);

    for (auto* box : { &modeList, &baudList, &dataSizeList, &stopBitList, &parityList })
        box->addListener (this);

    for (auto* editor : { &targetIPEditor, &targetPortEditor })
    {
        editor->setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        editor->addListener (this);
    }

    modifyButton.setButtonText (XTextTables::XlookupLabel (615));
    applyButton.setButtonText (XTextTables::XlookupLabel (225));
    cancelButton.setButtonText (XTextTables::XlookupLabel (80));

    for (auto* b : { &modifyButton, &applyButton, &cancelButton })
        b->addListener (this);
}

XQB770DeviceSetupSerialScreen::~XQB770DeviceSetupSerialScreen()
{
    xbind (nullptr);
}

juce::String XQB770DeviceSetupSerialScreen::XgetModeDescription (int m)
{
    if (m == XQB770DeviceID::modeEthernetToSerial)
        return XTextTables::XlookupMessage (205);

    if (m == XQB770DeviceID::modeSerialToEthernet)
        return XTextTables::XlookupMessage (206);

    return {};
}

//==============================================================================
void XQB770DeviceSetupSerialScreen::XactivateScreen (XProxyPhysicalDevice* newDevice)
{
    XDeviceSetupScreen::XactivateScreen (newDevice);
    editing = false;
    xupdateDataFromProxy();

    sectionsShown = true;

    for (auto* box : { &modeList, &baudList, &dataSizeList, &stopBitList, &parityList })
        xshowWidget (*box, true);

    xshowWidget (modifyButton, true);
    xshowWidget (applyButton, false);
    xshowWidget (cancelButton, false);
    xsetEditorEnableState (false);
    setBounds (0, 0, getWidth(), C_targetTop + 155);
}

void XQB770DeviceSetupSerialScreen::XdeActivateScreen()
{
    // Selections not sent are dropped: the next activation shows the bridge's.
    editing = false;
    XDeviceSetupScreen::XdeActivateScreen();
}

void XQB770DeviceSetupSerialScreen::xupdateDataFromProxy()
{
    if (editing || XgetBridge() == nullptr)
        return;

    const auto* reported = XgetReportedRecord();

    mode = reported != nullptr ? reported->qb770Mode : xQB770SerialDefaultMode;
    baudRate = reported != nullptr ? reported->baudRate : xQB770SerialDefaultBaud;
    parameter = reported != nullptr ? reported->qb770Param : xQB770SerialDefaultParameter;
    std::memcpy (targetIP, reported != nullptr ? reported->targetIP : XQB770DeviceID::C_defaultIPAddress, 4);
    targetPort = reported != nullptr ? (juce::uint16) reported->targetPort : (juce::uint16) 0;

    xQB770SerialSelect (modeList, mode + 1);
    // A rate beyond any item id must not wrap onto one.
    xQB770SerialSelect (baudList, baudRate < 0x7FFFFFFFu ? (int) baudRate + 1 : 0);
    xQB770SerialSelect (dataSizeList, (parameter & xQB770DataBits) + 1);
    xQB770SerialSelect (stopBitList, (parameter & xQB770StopBits) + 1);
    xQB770SerialSelect (parityList, (parameter & xQB770ParityBits) + 1);
    targetIPEditor.setText (XUtility::XconvertIpAddressToString (targetIP), false);
    targetPortEditor.setText (juce::String (targetPort), false);
}

void XQB770DeviceSetupSerialScreen::xsetEditorEnableState (bool enable)
{
    if (XgetBridge() == nullptr)
        return;

    sectionsShown = true;
    targetShown = mode == XQB770DeviceID::modeSerialToEthernet;
    xshowWidget (targetIPEditor, targetShown);
    xshowWidget (targetPortEditor, targetShown);

    xshowWidget (modifyButton, ! editing);
    xshowWidget (applyButton, editing);
    xshowWidget (cancelButton, editing);
    modifyButton.setEnabled (! editing && XisBridgeOnline());

    for (juce::Component* field : { (juce::Component*) &modeList, (juce::Component*) &baudList, (juce::Component*) &dataSizeList,
                                    (juce::Component*) &stopBitList, (juce::Component*) &parityList,
                                    (juce::Component*) &targetIPEditor, (juce::Component*) &targetPortEditor })
        xsetFieldEnabled (*field, enable);

    buttonRowTop = targetShown ? C_targetTop + 90 : C_targetTop;
    resized();
    repaint();
}

//==============================================================================
void XQB770DeviceSetupSerialScreen::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &modeList || modeList.getSelectedId() <= 0)
        return;

    mode = (juce::uint8) (modeList.getSelectedId() - 1);
    xsetEditorEnableState (true);
}

bool XQB770DeviceSetupSerialScreen::xcheckTargetIP()
{
    juce::uint8 parsed[4] {};

    if (XUtility::XconvertStringToIPAddress (targetIPEditor.getText(), parsed))
    {
        std::memcpy (targetIP, parsed, 4);
        return true;
    }

    xwarnInvalid();
    const auto* reported = XgetReportedRecord();
    std::memcpy (targetIP, reported != nullptr ? reported->targetIP : XQB770DeviceID::C_defaultIPAddress, 4);
    targetIPEditor.setText (XUtility::XconvertIpAddressToString (targetIP), false);
    return false;
}

bool XQB770DeviceSetupSerialScreen::xcheckTargetPort()
{
    if (XparsePort (targetPortEditor.getText(), targetPort))
        return true;

    xwarnInvalid();
    targetPortEditor.setText (juce::String (targetPort), false);
    return false;
}

void XQB770DeviceSetupSerialScreen::xapply()
{
    if (XgetBridge() == nullptr)
        return;

    auto record = XstartRecord();
    const juce::uint8 reportedParameter = record != nullptr ? record->qb770Param : parameter;

    mode = (juce::uint8) xQB770SerialValue (modeList, record != nullptr ? record->qb770Mode : mode);
    baudRate = xQB770SerialValue (baudList, record != nullptr ? record->baudRate : baudRate);
    parameter = (juce::uint8) (xQB770SerialValue (dataSizeList, reportedParameter & xQB770DataBits)
                               + xQB770SerialValue (stopBitList, reportedParameter & xQB770StopBits)
                               + xQB770SerialValue (parityList, reportedParameter & xQB770ParityBits));

    if (mode == XQB770DeviceID::modeSerialToEthernet)
    {
        if (! xcheckTargetIP() || ! xcheckTargetPort())
            return;
    }
    else
    {
        // Only the forwarding mode has a target; the hidden fields are not sent.
        std::memcpy (targetIP, XQB770DeviceID::C_defaultIPAddress, 4);
        targetPort = 0;
    }

    if (record != nullptr)
    {
        record->qb770Mode = mode;
        record->baudRate = baudRate;
        record->qb770Param = parameter;
        std::memcpy (record->targetIP, targetIP, 4);
        record->targetIPText = XUtility::XconvertIpAddressToString (targetIP);
        record->targetPort = (juce::int16) targetPort;
    }

    // The serial settings have boxes of their own: the address's speak of
    // the device's address, which this screen leaves as it is.
    if (! xsendRecord (record, { 562, 563 }))
    {
        editing = false;
        xupdateDataFromProxy();
    }
}

void XQB770DeviceSetupSerialScreen::xconfigurationLost()
{
    if (! editing)
    {
        xupdateDataFromProxy();
        xsetEditorEnableState (false);
    }
}

void XQB770DeviceSetupSerialScreen::buttonClicked (juce::Button* button)
{
    if (button == &modifyButton)
    {
        editing = true;
        xsetEditorEnableState (true);

        // Focus is for a screen on the display.
        if (modeList.isShowing())
            modeList.grabKeyboardFocus();

        return;
    }

    if (button == &cancelButton)
    {
        editing = false;
        xupdateDataFromProxy();
    }
    else if (button == &applyButton)
    {
        xapply();
    }
    else
    {
        return;
    }

    editing = false;
    xsetEditorEnableState (false);
}

void XQB770DeviceSetupSerialScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (&editor == &targetIPEditor)
        xcheckTargetIP();
    else if (&editor == &targetPortEditor)
        xcheckTargetPort();
}

//==============================================================================
void XQB770DeviceSetupSerialScreen::paint (juce::Graphics& g)
{
    g.setColour (XGUIConstant::C_dialogScreenBackgroundColour);
    g.fillRect (g.getClipBounds());

    if (! sectionsShown)
        return;

    const int w = getWidth();
    XdrawSection (g, w, C_modeTop, 105, 606);
    XdrawSection (g, w, C_serialTop, 130, 605);
    XdrawCaption (g, 606, C_modeTop + 20);

    const int serialCaptions[] = { 607, 608, 609, 610 };

    for (int i = 0; i < 4; ++i)
        XdrawCaption (g, serialCaptions[i], C_serialTop + 20 + 25 * i);

    if (targetShown)
    {
        XdrawSection (g, w, C_targetTop, 80, 611);
        XdrawCaption (g, 616, C_targetTop + 20);
        XdrawCaption (g, 612, C_targetTop + 45);
    }

    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.drawFittedText (XgetModeDescription (mode), 195, C_modeTop + 45, XfieldWidth (w), 60,
                      juce::Justification::topLeft, 4, 1.0f);
}

void XQB770DeviceSetupSerialScreen::resized()
{
    const int w = getWidth(), fieldWidth = XfieldWidth (w);

    modeList.setBounds (195, C_modeTop + 20, fieldWidth, 20);
    baudList.setBounds (195, C_serialTop + 20, fieldWidth, 20);
    dataSizeList.setBounds (195, C_serialTop + 45, fieldWidth, 20);
    stopBitList.setBounds (195, C_serialTop + 70, fieldWidth, 20);
    parityList.setBounds (195, C_serialTop + 95, fieldWidth, 20);
    targetIPEditor.setBounds (195, C_targetTop + 20, fieldWidth, 20);
    targetPortEditor.setBounds (195, C_targetTop + 45, fieldWidth, 20);

    // The modes' names are long: the shown one takes a smaller type where
    // the field is narrow.
    XValueTextFit::XfitComboBoxText (modeList);

    xplaceButtons (modifyButton, applyButton, cancelButton, buttonRowTop + 20);
}
