#include "XDeviceSetupDialogFrame.h"

#include <gui/modal/XDialogWorkArea.h>
#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>

XDeviceSetupDialogFrame::XDeviceSetupDialogFrame() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
{
    doneButton.setButtonText (XTextTables::XlookupLabel (219));
    doneButton.addListener (this);
    addAndMakeVisible (doneButton);
    setTabBarDepth (25);

    // Return is Done from anywhere in the dialog; Escape stays the window's,
    // which lets go of the device as the close button does.
    XsetDialogKeys (*this, &doneButton, nullptr, XDEFAULT_TAKES_KEYBOARD);
}

XDeviceSetupDialogFrame::~XDeviceSetupDialogFrame()
{
    xfollow (nullptr);
}

void XDeviceSetupDialogFrame::xfollow (XProxyPhysicalDevice* device)
{
    if (boundDevice != nullptr)
        boundDevice->XremoveStatusListener (this);

    boundDevice = device;

    if (boundDevice != nullptr)
        boundDevice->XaddStatusListener (this);
}

void XDeviceSetupDialogFrame::XaddPage (const juce::String& title, XScrollWindow* scroll)
{
    addTab (title, XGUIConstant::C_dialogScreenBackgroundColour, scroll, false);
}

XDeviceSetupScreen* XDeviceSetupDialogFrame::XaddDevicePages (const XProxyPhysicalDevice* device, const XDevicePages& devicePages)
{
    XaddPage (XTextTables::XlookupLabel (214), devicePages.generalScroll);
    XaddPage (XTextTables::XlookupLabel (215), devicePages.networkScroll);
    XaddPage (XTextTables::XlookupLabel (674), devicePages.cardConfigScroll);

    // The model's name as the device reports it ("ZNB-IO-BT"), compared
    // exactly; the proxy's description is the definition's prose
    // ("ZNB Bluetooth Wall Plate") and would never match.
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;
    const auto model = identity != nullptr ? identity->deviceModelName : juce::String();

    if (model == "ZNB-IO-BT")
    {
        XaddPage (XTextTables::XlookupLabel (962), devicePages.bluetoothScroll);
        return devicePages.bluetooth;
    }

    if (model == "ZNB-IO-USB")
    {
        XaddPage ("USB Config", devicePages.usbScroll);
        return devicePages.usb;
    }

    if (model == "TARPA-AMP")
    {
        XaddPage ("Amp Config", devicePages.amplifierScroll);
        return devicePages.amplifier;
    }

    XaddPage (XTextTables::XlookupLabel (102), devicePages.resourceScroll);
    return devicePages.resource;
}

//==============================================================================
void XDeviceSetupDialogFrame::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    if (building || ! xisBound())
        return;

    xdeactivatePage (currentTab);
    currentTab = newCurrentTabIndex;
    xactivatePage (currentTab);
}

void XDeviceSetupDialogFrame::xactivatePage (int tabIndex)
{
    if (auto* screen = XgetScreen (tabIndex); screen != nullptr && boundDevice != nullptr)
    {
        screen->XactivateScreen (boundDevice);
        xgrowToShow (*screen);
    }
}

void XDeviceSetupDialogFrame::xgrowToShow (const juce::Component& page)
{
    // A page taller than the view grows the dialog, as far as the room
    // below the menu bar allows (the page scrolls beyond); the dialog never shrinks,
    // so that it does not jump from tab to tab.
    const int wanted = page.getHeight() + C_pageChromeHeight;

    if (wanted <= getHeight())
        return;

    auto* window = findParentComponentOfClass<juce::ResizableWindow>();
    const auto area = XDialogWorkArea::XgetWorkArea();
    int height = wanted;

    if (! area.isEmpty())
        height = juce::jmin (height, area.getHeight() - (window != nullptr ? window->getHeight() - getHeight() : 0));

    if (height <= getHeight())
        return;

    setSize (getWidth(), height);

    if (window != nullptr && ! area.isEmpty())
        window->setBounds (window->getBounds().constrainedWithin (area));
}

void XDeviceSetupDialogFrame::xfitTallestPage()
{
    // Every page's height is known before any is shown, so the dialog opens
    // as tall as its tallest page and keeps that height from tab to tab,
    // neither jumping as a taller page comes up nor standing half empty.
    int tallest = 0;

    for (int tab = 0; tab < getNumTabs(); ++tab)
        if (auto* screen = XgetScreen (tab))
            tallest = juce::jmax (tallest, screen->XgetNeededHeight (boundDevice));

    auto* window = findParentComponentOfClass<juce::ResizableWindow>();
    const auto area = XDialogWorkArea::XgetWorkArea();
    int height = tallest + C_pageChromeHeight;

    if (! area.isEmpty())
        height = juce::jmin (height, area.getHeight() - (window != nullptr ? window->getHeight() - getHeight() : 0));

    setSize (getWidth(), height);

    if (window != nullptr && ! area.isEmpty())
        window->setBounds (window->getBounds().constrainedWithin (area));
}

void XDeviceSetupDialogFrame::xdeactivatePage (int tabIndex)
{
    if (auto* screen = XgetScreen (tabIndex))
        screen->XdeActivateScreen();
}

void XDeviceSetupDialogFrame::buttonClicked (juce::Button* button)
{
    if (button != &doneButton)
        return;

    xletGoOfTheDevice();
    XendDialog (*this, 0);
}

bool XDeviceSetupDialogFrame::XcloseRequested()
{
    xletGoOfTheDevice();
    return true;
}

void XDeviceSetupDialogFrame::xletGoOfTheDevice()
{
    xdeactivatePage (getCurrentTabIndex());
    currentTab = -1;
    xfollow (nullptr);
    xreleaseDevice();
}

void XDeviceSetupDialogFrame::XdeviceDestroyedHandler (XPhysicalDevice* device)
{
    if (boundDevice == nullptr || static_cast<XPhysicalDevice*> (boundDevice) != device)
        return;

    // The pages unbind themselves; the dialog forgets the device and closes,
    // as its window's close button would.
    xletGoOfTheDevice();

    if (findParentComponentOfClass<juce::DialogWindow>() != nullptr)
        XendDialog (*this, -1);
}

//==============================================================================
void XDeviceSetupDialogFrame::paint (juce::Graphics& g)
{
    juce::TabbedComponent::paint (g);
    g.setColour (juce::Colours::grey);
    g.drawRect (getLocalBounds(), 1);
}

void XDeviceSetupDialogFrame::resized()
{
    juce::TabbedComponent::resized();
    const int w = getWidth(), h = getHeight();
    doneButton.setBounds ((w - 74) / 2, h - 44, 70, 30);

    for (auto* scroll : scrolls)
        scroll->setSize (w - 4, juce::jmax (0, h - C_pageChromeHeight));

    const int least = 480 + XgetCaptionAllowance();

    for (auto* page : pages)
        page->setSize (w < least + 24 ? least : w - 24, page->getHeight());
}

int XDeviceSetupDialogFrame::XgetCaptionAllowance() const
{
    int allowance = 0;

    for (auto* page : pages)
        if (auto* screen = dynamic_cast<XDeviceSetupScreen*> (page))
            allowance = juce::jmax (allowance, screen->XgetCaptionWidth() - XDeviceSetupScreen::C_captionWidth);

    return allowance;
}
