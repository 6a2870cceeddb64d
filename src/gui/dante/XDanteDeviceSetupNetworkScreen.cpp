/*
 * Moves a device's addressing between three places: the bound device, a four-byte working copy for
 * each interface, and the text editors. xrestoreField fills the copy and editor from the device,
 * xparseField reads an editor back into the copy, and xapply checks the copies and sends them. The
 * editing flag steers this flow: while it is set, device updates no longer refill the fields.
 * Activation binds first, because the later steps read device, and joins the detail listeners only
 * after the layout stands. Painting reads the MAC addresses and statistics straight from the
 * physical device, so a repaint is enough to refresh them.
 */
#include "XDanteDeviceSetupNetworkScreen.h"

#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/physical/XOstrevinPhysicalDevice.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>

#include <algorithm>

namespace
{
    // Rows of the message table, read with XlookupMessage. The bare numbers elsewhere in the code
    // go to XlookupLabel, a separate lookup: row 231 here is the success message, while label 231
    // is a caption in paint.
    constexpr int xNetworkScreenInvalidAddressRow = 53;     // "Invalid IP address format. Please retry."
    constexpr int xNetworkScreenSetFailedRow = 55;          // "Fail to set device IP to physical device. Please retry."
    constexpr int xNetworkScreenProceedRow = 36;            // "\nDo you want to proceed?"
    constexpr int xNetworkScreenQuestionRow = 108;          // "Setting IP address for Dante Device :"
    constexpr int xNetworkScreenSuccessRow = 231;           // "Dante Network configuration successful. ..."

    juce::uint32 xNetworkScreenPacked (const juce::uint8* a)
    {
        return ((juce::uint32) a[0] << 24) | ((juce::uint32) a[1] << 16) | ((juce::uint32) a[2] << 8) | (juce::uint32) a[3];
    }

    // A null device address compares as 0.0.0.0. xrestoreField fills the working copy with zeros
    // in the same case, so an untouched field counts as unchanged.
    bool xNetworkScreenSame (const juce::uint8* working, const juce::uint8* device)
    {
        static const juce::uint8 none[4] {};
        return std::equal (working, working + 4, device != nullptr ? device : none);
    }
}

// Sets texts and registers listeners only. The widgets become children during activation, when the
// number of interfaces is known.
XDanteDeviceSetupNetworkScreen::XDanteDeviceSetupNetworkScreen()
{
    changeButton.setButtonText (XTextTables::XlookupLabel (228));
    applyButton.setButtonText (XTextTables::XlookupLabel (225));
    cancelButton.setButtonText (XTextTables::XlookupLabel (80));
    resetErrorButton.setButtonText (XTextTables::XlookupLabel (357));

    for (auto& fields : interfaces)
    {
        for (auto* editor : { &fields.ipEditor, &fields.maskEditor, &fields.gatewayEditor })
        {
            editor->setFont (XLookAndFeel::C_fontSizeLarge);
            editor->addListener (this);
        }

        fields.dhcpBox.addListener (this);
    }

    for (auto* button : { &changeButton, &applyButton, &cancelButton, &resetErrorButton })
        button->addListener (this);
}

// The division drops the fraction, so 2500 reads "2Mbps".
juce::String XDanteDeviceSetupNetworkScreen::XformatUtilisation (juce::uint32 kbps)
{
    return kbps <= 999 ? juce::String (kbps) + "Kbps" : juce::String (kbps / 1000) + "Mbps";
}

//==============================================================================
juce::TextEditor& XDanteDeviceSetupNetworkScreen::xeditor (int i, XField field)
{
    // The index is not range-checked, so i must be 0 or 1. A field that is neither ip nor mask
    // falls through to the gateway.
    auto& f = interfaces[(size_t) i];
    return field == XField::ip ? f.ipEditor : field == XField::mask ? f.maskEditor : f.gatewayEditor;
}

// Returns a pointer into the working copy itself; xparseField and xrestoreField write the four
// bytes through it.
juce::uint8* XDanteDeviceSetupNetworkScreen::xworking (int i, XField field)
{
    auto& f = interfaces[(size_t) i];
    return field == XField::ip ? f.ip : field == XField::mask ? f.mask : f.gateway;
}

const juce::uint8* XDanteDeviceSetupNetworkScreen::xdeviceValue (int i, XField field) const
{
    // Null stands for "no value", be it for want of a device or because the device's getter
    // returned null; xrestoreField turns it into zeros.
    if (device == nullptr)
        return nullptr;

    return field == XField::ip   ? device->XgetDanteDeviceIp (i)
         : field == XField::mask ? device->XgetDanteDeviceSubnetMask (i)
                                 : device->XgetDanteDeviceGateway (i);
}

void XDanteDeviceSetupNetworkScreen::xrestoreField (int i, XField field)
{
    auto* working = xworking (i, field);
    const auto* value = xdeviceValue (i, field);

    if (value != nullptr)
        std::copy (value, value + 4, working);
    else
        std::fill (working, working + 4, (juce::uint8) 0);

    // The text is made from the working copy just written, so the two agree even when the device
    // had no value.
    xeditor (i, field).setText (XUtility::XconvertIpAddressToString (working), true);
}

void XDanteDeviceSetupNetworkScreen::xupdateNetworkDataFromProxy()
{
    // Without the editing check, a device update arriving while the user types would overwrite the
    // text. Whoever wants a refill after an edit must therefore clear editing first.
    if (editing || device == nullptr || interfaceCount <= 0)
        return;

    for (int i = 0; i < interfaceCount; ++i)
    {
        for (auto field : { XField::ip, XField::mask, XField::gateway })
            xrestoreField (i, field);

        auto& fields = interfaces[(size_t) i];
        fields.dhcp = device->XgetDanteDeviceDHCP (i) != 0;
        // A notification would run buttonClicked, which unlocks the address fields of an interface
        // without DHCP although the screen is only viewing.
        fields.dhcpBox.setToggleState (fields.dhcp, juce::dontSendNotification);
    }
}

void XDanteDeviceSetupNetworkScreen::xsetEditorsEnabled (int i, bool enabled)
{
    auto& fields = interfaces[(size_t) i];

    for (auto* editor : { &fields.ipEditor, &fields.maskEditor, &fields.gatewayEditor })
    {
        editor->setEnabled (enabled);
        editor->setColour (juce::TextEditor::backgroundColourId,
                           enabled ? XGUIConstant::C_fieldEnabledColour : XGUIConstant::C_fieldDisabledColour);
    }
}

// Locks the rows and swaps the buttons, but leaves the editing flag alone: the callers clear it
// themselves.
void XDanteDeviceSetupNetworkScreen::xshowViewing()
{
    for (int i = 0; i < interfaceCount; ++i)
    {
        interfaces[(size_t) i].dhcpBox.setEnabled (false);
        xsetEditorsEnabled (i, false);
    }

    addAndMakeVisible (changeButton);
    // Removing a button that is not a child has no effect, so this can run in whichever state the
    // buttons are.
    removeChildComponent (&applyButton);
    removeChildComponent (&cancelButton);
}

//==============================================================================
void XDanteDeviceSetupNetworkScreen::XactivateScreen (XDanteConnectionDetailDevice* newDevice, bool)
{
    // Comes first: it lets go of the previous device and sets the pointer that XgetPhysicalDevice
    // and the steps below read.
    xbind (newDevice);
    showNetwork = showStatistics = device != nullptr;
    // Must be cleared before the refill below, which returns at once while editing is set, as it
    // would be if the screen was activated anew in the middle of an edit.
    editing = false;
    auto* physical = XgetPhysicalDevice();
    // Clamped because interfaces holds two entries: a device reporting 3 is shown with 2, and
    // without a physical device the count is 0.
    interfaceCount = physical != nullptr ? juce::jlimit (0, (int) C_numInterfaces, physical->XgetDanteNumOfInterface()) : 0;

    if (showNetwork)
        xupdateNetworkDataFromProxy();

    // Runs over both rows rather than interfaceCount, so that the second row left by a
    // two-interface device goes away when the next device has one.
    for (int i = 0; i < C_numInterfaces; ++i)
    {
        auto& fields = interfaces[(size_t) i];
        juce::Component* widgets[] = { &fields.ipEditor, &fields.maskEditor, &fields.gatewayEditor, &fields.dhcpBox };

        for (auto* widget : widgets)
        {
            if (showNetwork && i < interfaceCount)
            {
                addAndMakeVisible (widget);
            }
            else
            {
                removeChildComponent (widget);
                widget->setVisible (false);
            }
        }
    }

    // Collects the height of the screen. The network group takes 10 to 215 and the statistics
    // group 225 to 330, which gives a total of 340 with 10 pixels below; without a device it stays
    // 10.
    int y = 10;

    if (showNetwork)
    {
        networkTop = 10;
        xshowViewing();
        y = 225;
    }
    else
    {
        for (auto* button : { &changeButton, &applyButton, &cancelButton })
            removeChildComponent (button);
    }

    if (showStatistics)
    {
        statisticsTop = y;
        y += 115;
        addAndMakeVisible (resetErrorButton);
    }
    else
    {
        removeChildComponent (&resetErrorButton);
        resetErrorButton.setVisible (false);
    }

    setBounds (0, 0, getWidth(), y);
    // setBounds calls resized only when the size changes, yet the interface count or group
    // positions may have changed at the same size.
    resized();
    repaint();
    xfinishBinding();

    if (auto* target = xcommandTarget())
        target->XenableDanteIfstatPeriodicQuery (true);
}

void XDanteDeviceSetupNetworkScreen::XdeActivateScreen()
{
    // Has to precede xunbind, since xcommandTarget reaches the physical device through the bound
    // one. When the device was destroyed, the pointer is already null and this step is skipped.
    if (auto* target = xcommandTarget())
        target->XenableDanteIfstatPeriodicQuery (false);

    editing = false;
    xunbind();
}

void XDanteDeviceSetupNetworkScreen::changeListenerCallback (juce::ChangeBroadcaster*)
{
    xupdateNetworkDataFromProxy();
}

void XDanteDeviceSetupNetworkScreen::XdanteDeviceDetailUpdatedHandler()
{
    xupdateNetworkDataFromProxy();
    // The editors redraw themselves when their text is set; the painted MAC addresses and
    // statistics need this repaint.
    repaint();
}

//==============================================================================
void XDanteDeviceSetupNetworkScreen::buttonClicked (juce::Button* button)
{
    if (device == nullptr)
        return;

    // The DHCP boxes come first. Ticking one locks the three address fields of its row, unticking
    // unlocks them; nothing is sent until Apply.
    for (int i = 0; i < interfaceCount; ++i)
    {
        auto& fields = interfaces[(size_t) i];

        if (button == &fields.dhcpBox)
        {
            fields.dhcp = fields.dhcpBox.getToggleState();
            xsetEditorsEnabled (i, ! fields.dhcp);
            return;
        }
    }

    if (button == &changeButton)
    {
        editing = true;

        for (int i = 0; i < interfaceCount; ++i)
        {
            interfaces[(size_t) i].dhcpBox.setEnabled (true);
            // A row on DHCP keeps its address fields locked until its box is unticked.
            xsetEditorsEnabled (i, ! interfaces[(size_t) i].dhcpBox.getToggleState());
        }

        // JUCE expects a component to be showing when it takes the keyboard focus.
        if (interfaceCount > 0 && isShowing())
            interfaces[0].ipEditor.grabKeyboardFocus();

        removeChildComponent (&changeButton);
        addAndMakeVisible (applyButton);
        addAndMakeVisible (cancelButton);
    }
    else if (button == &cancelButton)
    {
        // Cleared before the refill, which would otherwise return early and leave the typed values
        // in place.
        editing = false;
        xupdateNetworkDataFromProxy();
        xshowViewing();
        repaint();
    }
    else if (button == &resetErrorButton)
    {
        if (auto* target = xcommandTarget())
            target->XsendDeviceIfstatClearError();
    }
    else if (button == &applyButton)
    {
        xapply();
    }
}

// Return checks just the field it was pressed in and stores it in the working copy; nothing goes
// to the device. The editor is recognised by its address.
void XDanteDeviceSetupNetworkScreen::textEditorReturnKeyPressed (juce::TextEditor& editor)
{
    for (int i = 0; i < C_numInterfaces; ++i)
        for (auto field : { XField::ip, XField::mask, XField::gateway })
            if (&xeditor (i, field) == &editor)
            {
                xparseField (i, field);
                return;
            }
}

bool XDanteDeviceSetupNetworkScreen::xparseField (int i, XField field)
{
    if (XUtility::XconvertStringToIPAddress (xeditor (i, field).getText(), xworking (i, field)))
        return true;

    XMessageBox::XshowWarningMessage (XTextTables::XlookupMessage (xNetworkScreenInvalidAddressRow));
    // Rewrites both the working copy and the text, so whatever the failed conversion left in the
    // four bytes is replaced.
    xrestoreField (i, field);
    return false;
}

void XDanteDeviceSetupNetworkScreen::xendChange()
{
    editing = false;
    xshowViewing();
    repaint();
}

// Works in stages: confirm, parse each row, validate each row, then send. Sending starts after
// both loops have passed, so an error in the second interface also holds back the first.
void XDanteDeviceSetupNetworkScreen::xapply()
{
    auto* physical = XgetPhysicalDevice();
    const auto name = physical != nullptr ? physical->XgetDanteDeviceName() : juce::String();

    if (! XMessageBox::XshowOkCancelMessage (XTextTables::XlookupMessage (xNetworkScreenQuestionRow) + name
                                             + XTextTables::XlookupMessage (xNetworkScreenProceedRow)))
    {
        xendChange();
        return;
    }

    if (auto* target = xcommandTarget())
        target->XenableDanteIfstatPeriodicQuery (false);

    for (int i = 0; i < interfaceCount; ++i)
    {
        for (auto field : { XField::ip, XField::mask, XField::gateway })
            if (! xparseField (i, field))
                return;

        interfaces[(size_t) i].dhcp = interfaces[(size_t) i].dhcpBox.getToggleState();
    }

    for (int i = 0; i < interfaceCount; ++i)
    {
        auto& f = interfaces[(size_t) i];
        juce::String message;

        // Needs the three addresses together, hence a second loop after parsing. The argument
        // order is ip, gateway, mask, unlike the ip, mask, gateway order of the send call below.
        if (! XUtility::XvalidateEthernetSetup (f.ip, f.gateway, f.mask, f.dhcp, message))
        {
            XMessageBox::XshowWarningMessage (message);
            return;
        }
    }

    // A dynamic_cast of null yields null, so without a physical device control reaches
    // xsendPerInterface, which then sends nothing and no success message appears.
    auto* proxied = dynamic_cast<XProxyPhysicalDevice*> (physical);
    auto* ostrevin = dynamic_cast<XOstrevinPhysicalDevice*> (physical);

    if (ostrevin != nullptr && proxied->XgetDanteAuxProxy() != nullptr
        && dynamic_cast<XPelmorDeviceProxy*> (proxied->XgetDeviceProxy()) == nullptr)
    {
        // The module's interfaces go in one command; one the device lacks
        // goes as DHCP, since a static 0.0.0.0 would be a real setting.
        auto& a = interfaces[0];
        auto& b = interfaces[1];
        const bool firstDhcp = interfaceCount > 0 ? a.dhcp : true;
        const bool secondDhcp = interfaceCount > 1 ? b.dhcp : true;

        if (ostrevin->XsetDeviceDanteEthernet (a.ip, a.mask, a.gateway, firstDhcp, b.ip, b.mask, b.gateway, secondDhcp))
        {
            XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (xNetworkScreenSuccessRow));
            ostrevin->XcleanupAndDisconnectDevice();
        }
        else
        {
            XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (xNetworkScreenSetFailedRow));
        }
    }
    else if (xsendPerInterface())
    {
        XMessageBox::XshowInfoMessage (XTextTables::XlookupMessage (xNetworkScreenSuccessRow));
    }

    // Reached after success and failure alike, so a failed send also returns the screen to
    // viewing.
    xendChange();
}

bool XDanteDeviceSetupNetworkScreen::xsendPerInterface()
{
    auto* target = xcommandTarget();
    bool sent = false;

    for (int i = 0; i < interfaceCount; ++i)
    {
        const auto& f = interfaces[(size_t) i];
        // Compares with the device's present values rather than with a record of edits, so a value
        // typed and then typed back sends nothing.
        const bool unchanged = xNetworkScreenSame (f.ip, device->XgetDanteDeviceIp (i))
                            && xNetworkScreenSame (f.mask, device->XgetDanteDeviceSubnetMask (i))
                            && xNetworkScreenSame (f.gateway, device->XgetDanteDeviceGateway (i))
                            && f.dhcp == (device->XgetDanteDeviceDHCP (i) != 0);

        if (unchanged || target == nullptr)
            continue;

        if (f.dhcp)
            target->XconfigDeviceInterfaceDynamic (i);
        else
            target->XconfigDeviceInterfaceStatic (i, (int) xNetworkScreenPacked (f.ip), (int) xNetworkScreenPacked (f.mask),
                                                  0, (int) xNetworkScreenPacked (f.gateway));

        // Records that a command was issued; the device's answer is not awaited here.
        sent = true;
    }

    return sent;
}

//==============================================================================
void XDanteDeviceSetupNetworkScreen::paint (juce::Graphics& g)
{
    const int W = getWidth();
    // Width of one interface column, the same formula as in resized, so that headings and editors
    // line up. At a width of 665 it is 200: the columns start at 195 and 395 and their contents
    // are 195 wide.
    const int C = (W - 265) / 2;
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    if (showNetwork)
        xpaintGroup (g, networkTop, 205, 187);

    if (showStatistics)
        xpaintGroup (g, statisticsTop, 105, 358);

    if (showNetwork)
    {
        g.setFont (XLookAndFeel::C_fontSizeLarge);
        g.setColour (XGUIConstant::C_dialogScreenTextColour);

        for (int i = 0; i < interfaceCount; ++i)
            g.drawText (XTextTables::XlookupLabel (168) + juce::String (i + 1), 195 + i * C, 20, C - 5, 20,
                        juce::Justification::centred, true);

        // Five rows 25 pixels apart, starting 40 below the group's top. The values of the first
        // row are painted further down; the other four belong to the widgets that resized places
        // at 65, 90, 115 and 140.
        const int captions[] = { 21, 22, 231, 232, 233 };

        for (int k = 0; k < 5; ++k)
            xpaintCaption (g, captions[k], networkTop + 40 + 25 * k);
    }

    if (showStatistics)
    {
        xpaintCaption (g, 355, statisticsTop + 20);
        xpaintCaption (g, 356, statisticsTop + 45);
    }

    if (device == nullptr || interfaceCount <= 0)
        return;

    auto* physical = XgetPhysicalDevice();
    g.setFont (XLookAndFeel::C_fontSizeLarge);
    g.setColour (XGUIConstant::C_dialogScreenTextColour);

    for (int i = 0; i < interfaceCount; ++i)
    {
        const int x = 195 + i * C;

        if (showNetwork)
            g.drawText (XUtility::XconvertMacAddressToString (physical != nullptr ? physical->XgetDanteDeviceMac (i) : nullptr),
                        x, networkTop + 40, C - 5, 20, juce::Justification::centredLeft, true);

        if (showStatistics)
        {
            // Takes the getter as a member pointer, so that the four readings share one null
            // check; without a physical device they read 0.
            auto value = [physical, i] (juce::uint32 (XPhysicalDevice::* getter) (int) const)
            {
                return physical != nullptr ? (physical->*getter) (i) : 0u;
            };

            g.drawText (XformatUtilisation (value (&XPhysicalDevice::XgetDanteInterfaceTxUtil)) + "  Error: "
                            + juce::String (value (&XPhysicalDevice::XgetDanteInterfaceTxError)),
                        x, statisticsTop + 20, C - 5, 20, juce::Justification::centredLeft, true);
            g.drawText (XformatUtilisation (value (&XPhysicalDevice::XgetDanteInterfaceRxUtil)) + "  Error : "
                            + juce::String (value (&XPhysicalDevice::XgetDanteInterfaceRxError)),
                        x, statisticsTop + 45, C - 5, 20, juce::Justification::centredLeft, true);
        }
    }
}

void XDanteDeviceSetupNetworkScreen::resized()
{
    if (! showNetwork)
        return;

    const int W = getWidth();
    const int C = (W - 265) / 2;

    for (int i = 0; i < interfaceCount; ++i)
    {
        auto& fields = interfaces[(size_t) i];
        const int x = 195 + i * C;
        fields.ipEditor.setBounds (x, networkTop + 65, C - 5, 20);
        fields.maskEditor.setBounds (x, networkTop + 90, C - 5, 20);
        fields.gatewayEditor.setBounds (x, networkTop + 115, C - 5, 20);
        fields.dhcpBox.setBounds (x, networkTop + 140, C - 5, 20);
    }

    // Shares its row with Apply and Cancel and would overlap them: it spans 75 pixels to either
    // side of the middle, they start 50 from it. That works because they are not shown together.
    changeButton.setBounds ((W - 150) / 2, networkTop + 165, 150, 25);
    applyButton.setBounds (W / 2 - 130, networkTop + 165, 80, 25);
    cancelButton.setBounds (W / 2 + 50, networkTop + 165, 80, 25);
    resetErrorButton.setBounds ((W - 150) / 2, statisticsTop + 70, 150, 20);
}
