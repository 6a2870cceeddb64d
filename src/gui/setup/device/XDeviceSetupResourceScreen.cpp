#include "XDeviceSetupResourceScreen.h"

#include "XDeviceSetupSection.h"

#include <base/identities/XPelmorDeviceID.h>
#include <gui/text/XTextTables.h>
#include <proxy/physical/XDSPPhysicalDevice.h>
#include <proxy/pelmor/XPelmorDSPDeviceProxy.h>

namespace
{
    XPelmorDSPDeviceProxy* xResourceScreenProxy (XProxyPhysicalDevice* device)
    {
        return device != nullptr ? dynamic_cast<XPelmorDSPDeviceProxy*> (device->XgetDeviceProxy()) : nullptr;
    }

    // The captions have the room up to the figures at x 245.
    constexpr int xcaptionRoom = 245 - 75 - 5;
}

//==============================================================================
XDeviceSetupResourceScreen::XDeviceSetupResourceScreen()
{
    for (auto& label : values)
    {
        label.setText ("0", juce::dontSendNotification);
        label.setFont (juce::Font (XLookAndFeel::C_fontSizeLarge));
        label.setColour (juce::Label::backgroundColourId, XGUIConstant::C_fieldDisabledColour);
        label.setColour (juce::Label::textColourId, XGUIConstant::C_dialogScreenTextColour);
        addAndMakeVisible (label);
    }
}

XDeviceSetupResourceScreen::~XDeviceSetupResourceScreen()
{
    xbind (nullptr);
}

void XDeviceSetupResourceScreen::XactivateScreen (XProxyPhysicalDevice* newDevice)
{
    XDeviceSetupScreen::XactivateScreen (newDevice);
    dspDevice = dynamic_cast<XPelmorDSPPhysicalDevice*> (device) != nullptr;

    if (dspDevice)
    {
        // The read runs on a pool thread; its figures come back through the
        // device's status-flag report.
        if (auto* proxy = xResourceScreenProxy (device); proxy != nullptr && XDeviceSetupSection::XisOnline (device))
            proxy->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_READ_RESOURCES);

        for (auto& label : values)
            label.setVisible (true);

        xupdateResourceUsage();
    }
    else
    {
        for (auto& label : values)
            label.setVisible (false);
    }

    setBounds (0, 0, getWidth(), C_height);
    resized();
    repaint();
}

void XDeviceSetupResourceScreen::xupdateResourceUsage()
{
    if (dynamic_cast<XPelmorDSPPhysicalDevice*> (device) == nullptr)
        return;

    auto* proxy = xResourceScreenProxy (device);
    const auto* id = proxy != nullptr ? dynamic_cast<const XPelmorDeviceID*> (proxy->XgetDeviceID()) : nullptr;
    juce::int32 numbers[XFIGURE_COUNT] {};

    if (id != nullptr)
    {
        const juce::int32 reported[XFIGURE_COUNT] =
        {
            id->deviceTemperature, id->deviceDSPWriteErrors,
            id->deviceDMDAUsed1, id->deviceDMDAUsed2,
            id->devicePMDAUsed1, id->devicePMDAUsed2,
            id->deviceExtMemUsed1, id->deviceExtMemUsed2,
        };
        std::copy (std::begin (reported), std::end (reported), std::begin (numbers));
    }

    for (int i = 0; i < XFIGURE_COUNT; ++i)
        values[i].setText (juce::String (numbers[i]) + (i == XFIGURE_TEMPERATURE ? juce::String::fromUTF8 (C_temperatureUnit) : juce::String()), juce::dontSendNotification);
}

void XDeviceSetupResourceScreen::XdeviceStatusFlagChangedHandler (XPhysicalDevice*)
{
    if (dspDevice)
        xupdateResourceUsage();

    repaint();
}

//==============================================================================
void XDeviceSetupResourceScreen::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (XGUIConstant::C_dialogScreenBackgroundColour);

    if (! dspDevice)
    {
        XDeviceSetupSection::XdrawNotice (g, XTextTables::XlookupLabel (807));
        return;
    }

    XDeviceSetupSection::XdrawFrame (g, w, 10, 55, XTextTables::XlookupLabel (802), 0);
    XDeviceSetupSection::XdrawFrame (g, w, 75, 55, XTextTables::XlookupLabel (803), 0);
    XDeviceSetupSection::XdrawFrame (g, w, 140, 130, XTextTables::XlookupLabel (102), 0);

    XDeviceSetupSection::XdrawCaption (g, XTextTables::XlookupLabel (797), 75, 30, xcaptionRoom);
    XDeviceSetupSection::XdrawCaption (g, XTextTables::XlookupLabel (801), 75, 95, xcaptionRoom);
    XDeviceSetupSection::XdrawCaption (g, "Core 1", 245, 160);
    XDeviceSetupSection::XdrawCaption (g, "Core 2", xsecondColumn(), 160);
    XDeviceSetupSection::XdrawCaption (g, XTextTables::XlookupLabel (798), 75, 185, xcaptionRoom);
    XDeviceSetupSection::XdrawCaption (g, XTextTables::XlookupLabel (799), 75, 210, xcaptionRoom);
    XDeviceSetupSection::XdrawCaption (g, XTextTables::XlookupLabel (800), 75, 235, xcaptionRoom);
}

void XDeviceSetupResourceScreen::resized()
{
    if (! dspDevice)
        return;

    const int x2 = xsecondColumn();
    values[XFIGURE_TEMPERATURE].setBounds (245, 30, 100, 18);
    values[XFIGURE_DSP_ERRORS].setBounds (245, 95, 100, 18);

    for (int row = 0; row < 3; ++row)
    {
        values[XFIGURE_DATA_1 + 2 * row].setBounds (245, 185 + 25 * row, 100, 18);
        values[XFIGURE_DATA_2 + 2 * row].setBounds (x2, 185 + 25 * row, 100, 18);
    }
}
