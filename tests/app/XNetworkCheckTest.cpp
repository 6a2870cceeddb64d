/*
 * Checks the network view's address and device handling without opening a window. Address texts
 * are parsed and filtered, and the result feeds the same kind of line the display builds from a
 * list of strings. The last test drives a display inside its panel: rows go in, ids are selected,
 * and the panel's button state and listener call show the selection arriving.
 */
#include <app/XNetworkInterfaceProvider.h>
#include <gui/panels/XNetworkViewDisplay.h>
#include <gui/panels/XNetworkViewPanel.h>

#include <gtest/gtest.h>

namespace
{
    juce::Array<juce::IPAddress> addressesOf (std::initializer_list<const char*> texts)
    {
        juce::Array<juce::IPAddress> list;

        for (auto* text : texts)
            list.add (juce::IPAddress (text));

        return list;
    }
}

TEST (XNetworkInterfaceProvider, KeepsUsableIPv4AddressesOnceInOrder)
{
    struct Case { std::initializer_list<const char*> found; juce::StringArray usable; };

    const Case cases[] =
    {
        { { "127.0.0.1", "0.0.0.0" },                                  {} },
        { { "239.255.0.1", "192.168.1.10" },                           { "192.168.1.10" } },
        { { "224.0.0.1", "239.255.255.255", "240.0.0.1" },             { "240.0.0.1" } },
        { { "10.0.0.5", "192.168.1.10", "10.0.0.5" },                  { "10.0.0.5", "192.168.1.10" } },
        { { "fe80::1", "::1", "172.16.0.2" },                          { "172.16.0.2" } },
        { {},                                                          {} }
    };

    for (auto& c : cases)
        EXPECT_EQ (XNetworkInterfaceProvider::XcollectUsableAddresses (addressesOf (c.found)), c.usable)
            << c.usable.joinIntoString (",");
}

TEST (XNetworkViewDisplay, InterfaceLineNamesEachAddressOrNone)
{
    EXPECT_EQ (XNetworkViewDisplay::XbuildInterfaceText ("Heading: ", {}), "Heading: No interface detected.");
    EXPECT_EQ (XNetworkViewDisplay::XbuildInterfaceText ("Heading: ", { "192.168.1.10", "10.0.0.5" }),
               "Heading:   [192.168.1.10]  [10.0.0.5]");
}

TEST (XNetworkViewDisplay, SelectedRowsEnableCreateAndReachTheListenerAcrossRefills)
{
    struct Recorder : public XNetworkViewPanelListener
    {
        void XcreateNewProjectHandler (juce::Array<long long>& ids) override  { created = ids; }
        juce::Array<long long> created;
    } recorder;

    XNetworkViewPanel panel;
    auto* display = new XNetworkViewDisplay();
    panel.XsetDisplay (display);
    // The listener list holds a plain pointer, so recorder is declared before panel and outlives
    // it.
    panel.networkViewListeners.add (&recorder);
    panel.setSize (800, 400);

    juce::Array<XNetworkViewDisplay::XDeviceRow> rows;

    for (int i = 0; i < 5; ++i)
        rows.add ({ 100 + i, "Brask " + juce::String (i), "PELMOR_BRASK", "198.18.0." + juce::String (10 + i), true });

    display->XsetDeviceRows (rows);
    EXPECT_FALSE (panel.createProjectButton.isEnabled());
    EXPECT_EQ (XNetworkViewDisplay::XbuildRowText (rows[0]), "Brask 0    PELMOR_BRASK    198.18.0.10    online");

    display->XselectDevices ({ 101, 103, 104 });
    EXPECT_TRUE (panel.createProjectButton.isEnabled());

    // A device going offline refills the rows; the choice stays.
    rows.getReference (3).online = false;
    display->XsetDeviceRows (rows);
    EXPECT_EQ (display->XgetSelectedDeviceIds(), juce::Array<long long> ({ 101, 103, 104 }));

    // Calling the handler directly delivers the click without a message loop.
    panel.buttonClicked (&panel.createProjectButton);
    EXPECT_EQ (recorder.created, juce::Array<long long> ({ 101, 103, 104 }));

    display->XselectDevices ({});
    EXPECT_FALSE (panel.createProjectButton.isEnabled());
}
