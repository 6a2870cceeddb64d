#include "XConsoleWanDeviceDialog.h"

#include <gui/text/XTextTables.h>

namespace
{
    XConsoleWanDeviceDialog* xConsoleWanDeviceDialogSingleton = nullptr;
}

XConsoleWanDeviceScreen::XConsoleWanDeviceScreen()
{
    addAndMakeVisible (ipAddressEntry);
    addAndMakeVisible (promptLabel);

    for (auto& label : resultLabels)
        addAndMakeVisible (label);

    searchButton.setButtonText (XTextTables::XlookupLabel (958));
    acceptButton.setButtonText (XTextTables::XlookupLabel (79));
    addAndMakeVisible (searchButton);
    addAndMakeVisible (acceptButton);
}

void XConsoleWanDeviceScreen::resized()
{
    promptLabel.setBounds (10, 10, getWidth() - 20, 22);
    ipAddressEntry.setBounds (10, 38, getWidth() - 130, 24);
    searchButton.setBounds (getWidth() - 110, 38, 100, 24);

    for (int i = 0; i < 3; ++i)
        resultLabels[i].setBounds (10, 72 + i * 22, getWidth() - 20, 20);

    acceptButton.setBounds (getWidth() - 110, getHeight() - 34, 100, 24);
}

XConsoleWanDeviceDialog::XConsoleWanDeviceDialog()
{
    C_wanScreen = std::make_unique<XConsoleWanDeviceScreen>();
    addAndMakeVisible (*C_wanScreen);
    setSize (420, 200);
}

XConsoleWanDeviceDialog* XConsoleWanDeviceDialog::XgetInstance()
{
    if (xConsoleWanDeviceDialogSingleton == nullptr)
        xConsoleWanDeviceDialogSingleton = new XConsoleWanDeviceDialog();

    return xConsoleWanDeviceDialogSingleton;
}

void XConsoleWanDeviceDialog::XdeleteInstance()
{
    delete xConsoleWanDeviceDialogSingleton;
    xConsoleWanDeviceDialogSingleton = nullptr;
}

void XConsoleWanDeviceDialog::resized()
{
    if (C_wanScreen != nullptr)
        C_wanScreen->setBounds (getLocalBounds());
}
