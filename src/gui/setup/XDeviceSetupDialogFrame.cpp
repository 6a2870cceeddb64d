/*
 * Builds the tabs, outline and layout that the setup dialogs share, keeping no state of its own.
 * XaddDevicePages adds its tabs through XaddPage and returns the page that became the fourth,
 * which the calling dialog needs to bind it.
 */
#include "XDeviceSetupDialogFrame.h"

#include <gui/text/XTextTables.h>
#include <gui/twins/XGUIConstant.h>

void XDeviceSetupDialogFrame::XaddPage (juce::TabbedComponent& tabs, const juce::String& title, XScrollWindow* scroll)
{
    // The false leaves ownership with the dialogs' unique_ptrs; with true the tab would delete the
    // scroll window as well.
    tabs.addTab (title, XGUIConstant::C_dialogScreenBackgroundColour, scroll, false);
}

XDeviceSetupScreen* XDeviceSetupDialogFrame::XaddDevicePages (juce::TabbedComponent& tabs, const XProxyPhysicalDevice* device,
                                                              const XDevicePages& pages)
{
    XaddPage (tabs, XTextTables::XlookupLabel (214), pages.generalScroll);
    XaddPage (tabs, XTextTables::XlookupLabel (215), pages.networkScroll);
    XaddPage (tabs, XTextTables::XlookupLabel (674), pages.cardConfigScroll);

    // The model's name as the device reports it ("ZNB-IO-BT"), compared
    // exactly; the proxy's description is the definition's prose
    // ("ZNB Bluetooth Wall Plate") and would never match.
    auto* proxy = device != nullptr ? device->XgetDeviceProxy() : nullptr;
    // A missing device, proxy or identity leaves the model name empty, which matches no model
    // below and ends at the resource page.
    auto* identity = proxy != nullptr ? proxy->XgetDeviceID() : nullptr;
    const auto model = identity != nullptr ? identity->deviceModelName : juce::String();

    if (model == "ZNB-IO-BT")
    {
        XaddPage (tabs, XTextTables::XlookupLabel (962), pages.bluetoothScroll);
        return pages.bluetooth;
    }

    if (model == "ZNB-IO-USB")
    {
        XaddPage (tabs, "USB Config", pages.usbScroll);
        return pages.usb;
    }

    if (model == "TARPA-AMP")
    {
        XaddPage (tabs, "Amp Config", pages.amplifierScroll);
        return pages.amplifier;
    }

    XaddPage (tabs, XTextTables::XlookupLabel (102), pages.resourceScroll);
    return pages.resource;
}

void XDeviceSetupDialogFrame::XpaintOutline (juce::Graphics& g, const juce::Component& dialog)
{
    g.setColour (juce::Colours::grey);
    g.drawRect (dialog.getLocalBounds(), 1);
}

void XDeviceSetupDialogFrame::XlayOut (const juce::Component& dialog, juce::Button& done,
                                       std::initializer_list<XScrollWindow*> scrolls, std::initializer_list<juce::Component*> pages)
{
    const int w = dialog.getWidth(), h = dialog.getHeight();
    // At 600 x 460 the button lands at x 263, y 416.
    done.setBounds ((w - 74) / 2, h - 44, 70, 30);

    // The height stops at 0 in a dialog lower than 79 pixels.
    for (auto* scroll : scrolls)
        if (scroll != nullptr)
            scroll->setSize (w - 4, juce::jmax (0, h - 79));

    // The two widths meet at 504, where w - 24 is 480. A page keeps its height, which the network
    // page sets on activation.
    for (auto* page : pages)
        if (page != nullptr)
            page->setSize (w < 504 ? 480 : w - 24, page->getHeight());
}
