#include "XDeviceSetupForceDanteNetworkScreen.h"

#include "XDeviceSetupSection.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>
#include <proxy/physical/XPhysicalDeviceManager.h>

#include <cstring>

const juce::uint8 XDeviceSetupForceDanteNetworkScreen::C_emptyIP[4] = { 0, 0, 0, 0 };

namespace
{
    bool xForceDanteSameAddress (const juce::uint8* reported, const juce::uint8* sent)
    {
        return reported != nullptr && std::memcmp (reported, sent, 4) == 0;
    }

    juce::uint64 xForceDanteDeviceId (const XProxyPhysicalDevice* device)
    {
        auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
        auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;
        return identity != nullptr ? identity->deviceID : 0;
    }

    /** How often a send awaiting its report is looked at while the page is not bound to its device. */
    constexpr int xForceDanteCheckIntervalMs = 500;
}

//==============================================================================
XDeviceSetupForceDanteNetworkScreen::XDeviceSetupForceDanteNetworkScreen()
{
    for (auto* editor : { &addressEditor, &maskEditor, &gatewayEditor })
    {
        XDeviceSetupSection::XstyleField (*editor);
        editor->addListener (this);
    }

    changeButton.setButtonText (XTextTables::XlookupLabel (228));
    applyButton.setButtonText (XTextTables::XlookupLabel (225));
    cancelButton.setButtonText (XTextTables::XlookupLabel (80));

    for (auto* button : std::initializer_list<juce::Button*> { &dhcpToggle, &changeButton, &applyButton, &cancelButton })
        button->addListener (this);

    findDevice = [] (juce::uint64 id) { return XPhysicalDeviceManager::XgetInstance()->XgetDevice (id); };
    confirmTimer.onTick = [this] { xcheckSent(); };
}

XDeviceSetupForceDanteNetworkScreen::~XDeviceSetupForceDanteNetworkScreen()
{
    confirmTimer.stopTimer();

    for (auto* editor : { &addressEditor, &maskEditor, &gatewayEditor })
        editor->removeListener (this);

    xbind (nullptr);
}

void XDeviceSetupForceDanteNetworkScreen::xshowWidget (juce::Component& c, bool show)
{
    if (show)
        addAndMakeVisible (c);
    else if (c.getParentComponent() == this)
        removeChildComponent (&c);
}

void XDeviceSetupForceDanteNetworkScreen::xsetEditorsEnabled (bool enabled)
{
    for (auto* editor : { &addressEditor, &maskEditor, &gatewayEditor })
    {
        editor->setEnabled (enabled);
        editor->setColour (juce::TextEditor::backgroundColourId,
                           enabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
    }
}

//==============================================================================
void XDeviceSetupForceDanteNetworkScreen::XactivateScreen (XProxyPhysicalDevice* newDevice)
{
    XDeviceSetupScreen::XactivateScreen (newDevice);
    deviceShown = device != nullptr;
    const bool online = XDeviceSetupSection::XisOnline (device);

    if (deviceShown)
    {
        xupdateNetworkDataFromProxy();

        for (auto* c : std::initializer_list<juce::Component*> { &addressEditor, &maskEditor, &gatewayEditor, &dhcpToggle })
            addAndMakeVisible (c);

        dhcpToggle.setEnabled (false);
        xsetEditorsEnabled (false);
        groupTop = 80;
        addAndMakeVisible (changeButton);
        changeButton.setEnabled (online);
        xshowWidget (applyButton, false);
        xshowWidget (cancelButton, false);
        setBounds (0, 0, getWidth(), 270);
    }
    else
    {
        for (auto* c : std::initializer_list<juce::Component*> { &addressEditor, &maskEditor, &gatewayEditor, &dhcpToggle,
                                                                &changeButton, &applyButton, &cancelButton })
        {
            xshowWidget (*c, false);
            c->setVisible (false);
        }

        setBounds (0, 0, getWidth(), 80);
    }

    resized();
    repaint();
}

void XDeviceSetupForceDanteNetworkScreen::XdeActivateScreen()
{
    // A send still unconfirmed is told all the same when its device reports
    // it (or fails to): the timer keeps watching it by its id.
    editing = false;
    XDeviceSetupScreen::XdeActivateScreen();
}

void XDeviceSetupForceDanteNetworkScreen::xupdateNetworkDataFromProxy()
{
    if (editing || device == nullptr)
        return;

    // A device that reports no Dante interface shows 0.0.0.0 rather than
    // the previous device's figures.
    const std::pair<juce::TextEditor*, const juce::uint8*> fields[] =
    {
        { &addressEditor, device->XgetDanteDeviceIp (0) },
        { &maskEditor, device->XgetDanteDeviceSubnetMask (0) },
        { &gatewayEditor, device->XgetDanteDeviceGateway (0) },
    };

    for (const auto& [editor, reported] : fields)
    {
        auto* field = xfieldOf (*editor);
        std::memcpy (field, reported != nullptr ? reported : C_emptyIP, 4);
        editor->setText (XUtility::XconvertIpAddressToString (field), true);
    }

    dhcp = device->XgetDanteDeviceDHCP (0) != 0;
    dhcpToggle.setToggleState (dhcp, juce::dontSendNotification);
}

juce::uint8* XDeviceSetupForceDanteNetworkScreen::xfieldOf (juce::TextEditor& editor)
{
    return &editor == &addressEditor ? address : (&editor == &maskEditor ? mask : gateway);
}

const juce::uint8* XDeviceSetupForceDanteNetworkScreen::xreportedValueOf (juce::TextEditor& editor) const
{
    if (device == nullptr)
        return nullptr;

    if (&editor == &addressEditor)
        return device->XgetDanteDeviceIp (0);

    return &editor == &maskEditor ? device->XgetDanteDeviceSubnetMask (0) : device->XgetDanteDeviceGateway (0);
}

bool XDeviceSetupForceDanteNetworkScreen::xtakeAddress (juce::TextEditor& editor)
{
    auto* field = xfieldOf (editor);

    if (XUtility::XconvertStringToIPAddress (editor.getText(), field))
        return true;

    XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (53));
    const auto* reported = xreportedValueOf (editor);
    std::memcpy (field, reported != nullptr ? reported : C_emptyIP, 4);
    editor.setText (XUtility::XconvertIpAddressToString (field), true);
    return false;
}

//==============================================================================
void XDeviceSetupForceDanteNetworkScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    xupdateNetworkDataFromProxy();
    xcheckSent();
}

void XDeviceSetupForceDanteNetworkScreen::XdanteDeviceDetailUpdatedHandler()
{
    xupdateNetworkDataFromProxy();
    repaint();
}

bool XDeviceSetupForceDanteNetworkScreen::xreportsSentSettings (XProxyPhysicalDevice* target) const
{
    if (target == nullptr || (target->XgetDanteDeviceDHCP (0) != 0) != sent.dhcp)
        return false;

    // Under DHCP the device picks its own address; the switch is the report.
    return sent.dhcp || (xForceDanteSameAddress (target->XgetDanteDeviceIp (0), sent.address)
                         && xForceDanteSameAddress (target->XgetDanteDeviceSubnetMask (0), sent.mask)
                         && xForceDanteSameAddress (target->XgetDanteDeviceGateway (0), sent.gateway));
}

XProxyPhysicalDevice* XDeviceSetupForceDanteNetworkScreen::xgetSentDevice() const
{
    if (device != nullptr && xForceDanteDeviceId (device) == sent.deviceId)
        return device;

    // Unbound, or bound to another device since: a device gone meanwhile is
    // not found, so nothing stale is touched.
    return findDevice != nullptr ? findDevice (sent.deviceId) : nullptr;
}

void XDeviceSetupForceDanteNetworkScreen::xcheckSent()
{
    if (! sent.active)
    {
        confirmTimer.stopTimer();
        return;
    }

    if (xreportsSentSettings (xgetSentDevice()))
        xconfirmed (true);
    else if ((juce::int32) (juce::Time::getMillisecondCounter() - sent.deadline) >= 0)
        xconfirmed (false);
}

void XDeviceSetupForceDanteNetworkScreen::xconfirmed (bool confirmed)
{
    sent.active = false;
    confirmTimer.stopTimer();

    if (! confirmed)
    {
        XLogger::Xlog (XLOG_DEBUG, "XDeviceSetupForceDanteNetworkScreen->xconfirmed: Device did not report the new Dante settings");
        XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (55));
        return;
    }

    XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (231));

    // The box ran a modal loop: the device that was set up is looked up
    // again, and it is that one, not whichever the page shows now, that lets
    // go of its Dante interface.
    if (auto* target = xgetSentDevice())
        target->XcleanupAndDisconnectDevice();
}

//==============================================================================
void XDeviceSetupForceDanteNetworkScreen::buttonClicked (juce::Button* button)
{
    if (button == &dhcpToggle)
    {
        dhcp = dhcpToggle.getToggleState();
        xsetEditorsEnabled (! dhcp);
    }
    else if (button == &changeButton)
    {
        editing = true;
        dhcpToggle.setEnabled (true);
        xsetEditorsEnabled (! dhcp);
        if (addressEditor.isShowing())
            addressEditor.grabKeyboardFocus();
        xshowWidget (changeButton, false);
        addAndMakeVisible (applyButton);
        addAndMakeVisible (cancelButton);
    }
    else if (button == &applyButton)
    {
        xapply();
    }
    else if (button == &cancelButton)
    {
        editing = false;
        xupdateNetworkDataFromProxy();
        xendEditing();
    }

    repaint();
}

void XDeviceSetupForceDanteNetworkScreen::xapply()
{
    const auto name = device != nullptr ? device->XgetDanteDeviceName() : juce::String();

    if (XMessageBox::XshowOkCancelMessage (XTextTables::XlookupMessage (108) + name + XTextTables::XlookupMessage (36))
        && xtakeAddress (addressEditor) && xtakeAddress (maskEditor) && xtakeAddress (gatewayEditor))
    {
        dhcp = dhcpToggle.getToggleState();

        // The box may have been open while the device went away.
        if (auto* ostrevin = dynamic_cast<XOstrevinPhysicalDevice*> (device))
        {
            if (ostrevin->XsetDeviceDanteEthernet (address, mask, gateway, dhcp, C_emptyIP, C_emptyIP, C_emptyIP, true))
            {
                // The fields follow the device again from here on; what was
                // sent is kept to recognise the device's report of it.
                sent = { true, xForceDanteDeviceId (ostrevin),
                         juce::Time::getMillisecondCounter() + (juce::uint32) confirmTimeoutMs, {}, {}, {}, dhcp };
                std::memcpy (sent.address, address, 4);
                std::memcpy (sent.mask, mask, 4);
                std::memcpy (sent.gateway, gateway, 4);
                confirmTimer.startTimer (xForceDanteCheckIntervalMs);
            }
            else
                XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (55));
        }
    }

    xendEditing();
}

void XDeviceSetupForceDanteNetworkScreen::xendEditing()
{
    editing = false;
    dhcpToggle.setEnabled (false);
    xsetEditorsEnabled (false);

    if (deviceShown)
        addAndMakeVisible (changeButton);

    xshowWidget (applyButton, false);
    xshowWidget (cancelButton, false);
}

void XDeviceSetupForceDanteNetworkScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    if (&editor == &addressEditor || &editor == &maskEditor || &editor == &gatewayEditor)
        xtakeAddress (editor);
}

//==============================================================================
void XDeviceSetupForceDanteNetworkScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int top = groupTop;
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    if (deviceShown)
        XDeviceSetupSection::XdrawFrame (g, w, top, 180, XTextTables::XlookupLabel (187));

    g.setColour (juce::Colours::red);
    g.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    g.drawFittedText (XTextTables::XlookupLabel (654), 50, 20, w - 100, 50, juce::Justification::centred, 10);

    if (! deviceShown)
        return;

    const int columnWidth = (w - 265) / 2 - 5;
    g.setColour (XGUIConstant::C_dialogScreenTextColour);
    g.drawText (XTextTables::XlookupLabel (168) + "1", 195, top + 20, columnWidth, 20, juce::Justification::centred, true);

    const int captions[] = { 22, 231, 232, 233 };

    for (int i = 0; i < 4; ++i)
        XDeviceSetupSection::XdrawCaption (g, XTextTables::XlookupLabel (captions[i]), 75, top + 45 + 25 * i);
}

void XDeviceSetupForceDanteNetworkScreen::resized()
{
    if (! deviceShown)
        return;

    const int w = getWidth();
    const int top = groupTop;
    const int columnWidth = (w - 265) / 2 - 5;
    addressEditor.setBounds (195, top + 45, columnWidth, 20);
    maskEditor.setBounds (195, top + 70, columnWidth, 20);
    gatewayEditor.setBounds (195, top + 95, columnWidth, 20);
    dhcpToggle.setBounds (195, top + 120, columnWidth, 20);
    XplaceEditButtons (changeButton, applyButton, cancelButton, top + 145, w);
}
