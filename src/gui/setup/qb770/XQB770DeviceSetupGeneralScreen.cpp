/*
 * Shows a device's name and three identity rows, none of them editable. XactivateScreen copies the
 * name into the editor and fixes which sections appear and where, while paint asks the device for
 * the identity rows each time. A repaint therefore picks up new identity values, but a new name
 * waits for the next activation.
 */
#include "XQB770DeviceSetupGeneralScreen.h"
#include "XQB770DeviceSetupScreen.h"

#include <base/identities/XDeviceID.h>
#include <base/utilities/XUtility.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>

XQB770DeviceSetupGeneralScreen::XQB770DeviceSetupGeneralScreen()
{
    nameEditor.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
    nameEditor.setReadOnly (true);
}

void XQB770DeviceSetupGeneralScreen::XactivateScreen (XProxyPhysicalDevice* newDevice)
{
    // The base call comes first because everything below reads the inherited device, not the
    // parameter.
    XDeviceSetupScreen::XactivateScreen (newDevice);
    nameShown = identityShown = device != nullptr;

    if (device != nullptr)
    {
        auto* proxy = device->XgetDeviceProxy();
        auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;

        if (nameEditor.getParentComponent() != this)
            addChildComponent (nameEditor);

        // A device without a proxy or an identity still gets its name section, with an empty
        // field. The false keeps the editor from sending a text change message.
        nameEditor.setText (identity != nullptr ? identity->deviceName : juce::String(), false);
        nameEditor.setVisible (true);
        nameEditor.setEnabled (false);
        nameEditor.setColour (juce::TextEditor::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
        identityTop = 75;
    }
    else
    {
        nameEditor.setVisible (false);
        removeChildComponent (&nameEditor);
        identityTop = 10;
    }

    // With a device, the name box ends at 65 and the identity box runs from 75 to 180, so 190
    // leaves a margin of 10. The shorter 125 is the identity box at top 10 with the same margin,
    // though neither section is painted without a device.
    setBounds (0, 0, getWidth(), device != nullptr ? 190 : 125);
    resized();
    repaint();
}

juce::StringArray XQB770DeviceSetupGeneralScreen::XgetIdentityValues() const
{
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;

    // Three empty strings, not an empty array: paint indexes rows 0 to 2 without checking the
    // size.
    if (identity == nullptr)
        return { {}, {}, {} };

    return { XUtility::XconvertMacAddressToString (proxy->XgetDeviceMacAddress()), identity->deviceModelName,
             identity->XgetDeviceVersion() };
}

void XQB770DeviceSetupGeneralScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.setColour (XGUIConstant::C_dialogScreenBackgroundColour);
    g.fillRect (g.getClipBounds());

    if (nameShown)
    {
        XQB770DeviceSetupScreen::XdrawSection (g, w, C_nameTop, 55, 131);
        XQB770DeviceSetupScreen::XdrawCaption (g, 188, C_nameTop + 20);
    }

    if (! identityShown)
        return;

    XQB770DeviceSetupScreen::XdrawSection (g, w, identityTop, 105, 196);

    const int captions[] = { 21, 23, 192 };
    const auto values = XgetIdentityValues();

    for (int i = 0; i < 3; ++i)
    {
        // With identityTop at 75 the rows start at 95, 120 and 145.
        const int y = identityTop + 20 + 25 * i;
        XQB770DeviceSetupScreen::XdrawCaption (g, captions[i], y);
        g.drawText (values[i], 195, y, XQB770DeviceSetupScreen::XfieldWidth (w), 20, juce::Justification::centredLeft, true);
    }
}

void XQB770DeviceSetupGeneralScreen::resized()
{
    if (nameShown)
        nameEditor.setBounds (195, C_nameTop + 20, XQB770DeviceSetupScreen::XfieldWidth (getWidth()), 20);
}
