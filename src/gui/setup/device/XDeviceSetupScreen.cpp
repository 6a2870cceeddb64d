#include "XDeviceSetupScreen.h"

#include <gui/widgets/XButtonFit.h>

#include <gui/lookandfeel/XLookAndFeel.h>

#include <cmath>

XDeviceSetupScreen::~XDeviceSetupScreen()
{
    xbind (nullptr);
}

void XDeviceSetupScreen::xbind (XProxyPhysicalDevice* newDevice)
{
    if (device != nullptr)
    {
        device->removeChangeListener (this);
        device->XremoveStatusListener (this);
    }

    device = newDevice;

    if (device != nullptr)
    {
        device->addChangeListener (this);
        // The device keeps its list free of duplicates.
        device->XaddStatusListener (this);
    }
}

void XDeviceSetupScreen::XactivateScreen (XProxyPhysicalDevice* newDevice)
{
    jassert (newDevice != nullptr);
    xbind (newDevice);
}

void XDeviceSetupScreen::XdeActivateScreen()
{
    xbind (nullptr);
}

void XDeviceSetupScreen::XdeviceDestroyedHandler (XPhysicalDevice* destroyed)
{
    if (device != nullptr && static_cast<XPhysicalDevice*> (device) == destroyed)
        XdeActivateScreen();
}

void XDeviceSetupScreen::XfitCaptions (const juce::StringArray& captions)
{
    const juce::Font font (XLookAndFeel::C_fontSizeLarge);
    int widest = 0;

    for (const auto& caption : captions)
        widest = juce::jmax (widest, (int) std::ceil (font.getStringWidthFloat (caption)));

    // A few pixels beside the text: the framework cuts a text that only just fits.
    captionWidth = juce::jmax ((int) C_captionWidth, widest + 6);
}

void XDeviceSetupScreen::XplaceEditButtons (juce::TextButton& edit, juce::Component& apply, juce::Component& cancel, int y, int width)
{
    const int editWidth = XgetButtonWidth (edit, { edit.getButtonText() }, 150, 25);
    edit.setBounds ((width - editWidth) / 2, y, editWidth, 25);
    apply.setBounds (width / 2 - 130, y, 80, 25);
    cancel.setBounds (width / 2 + 50, y, 80, 25);
}

int XDeviceSetupScreen::XgetButtonWidth (juce::TextButton& button, const juce::StringArray& texts, int least, int height)
{
    return XButtonFit::XwidthFor (button, texts, least, height);
}
