/*
 * Announces sixteen made-up Dante devices to the shared physical-device manager and checks the
 * tiles that a network-view display builds for them. add() fills an identity, wraps it in a proxy
 * and announces it; the test then lays the display out, reads identity lines from the tiles and
 * samples lamp and body pixels from a snapshot. The GUI constants must be initialised before a
 * display exists, and the proxies must be withdrawn before they are destroyed.
 */
#include "XNetworkViewTestSupport.h"

#include <gui/devices/XNVDanteDeviceGUIComponent.h>
#include <gui/panels/XNetworkViewDisplay.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/dante/XDanteDeviceProxy.h>

#include <XScreenCapture.h>

namespace
{
    /** Dante devices of other makers handed to the physical-device manager as
        the Dante proxy manager announces them. */
    class XNVDanteTileTest : public XNetworkViewTest
    {
    protected:
        void SetUp() override
        {
            XNetworkViewTest::SetUp();
            XGUIConstant::XinitializeConstant();
        }

        void TearDown() override
        {
            // The manager was handed raw pointers, so each proxy is withdrawn while the vector
            // still owns it.
            for (auto& proxy : proxies)
                XPhysicalDeviceManager::XgetInstance()->XproxyRemovedHandler (proxy.get());

            XGUIConstant::XreleaseConstant();
            XNetworkViewTest::TearDown();
        }

        XDanteDeviceProxy& add (int n, int rx, int tx, bool online)
        {
            auto* identity = new XDanteDeviceID();
            identity->deviceID = 0x02AB00000000 + (juce::uint64) n;
            identity->deviceName = "Stage-" + juce::String (n).paddedLeft ('0', 2);
            identity->danteProductType = "SB-" + juce::String (rx);
            identity->danteVendor = "Fieldnote Audio";
            identity->danteSWVersion = "4.2.1";
            identity->danteNumOfInput = rx;
            identity->danteNumOfOutput = tx;
            identity->danteNumOfInterface = 1;
            identity->danteIP[0][0] = 10;
            identity->danteIP[0][3] = (juce::uint8) n;

            // Spreads the 48-bit ID over the MAC, highest byte first: for n = 1 the shifts 40 down
            // to 0 give 02-AB-00-00-00-01.
            for (int i = 0; i < 6; ++i)
                identity->danteMac[0][i] = (juce::uint8) (identity->deviceID >> (8 * (5 - i)));

            // Held by pointer, so the returned reference stays valid when the vector grows.
            proxies.push_back (std::make_unique<XDanteDeviceProxy> (identity));
            auto& proxy = *proxies.back();
            proxy.XsetDeviceOnlineStatus (online);
            XPhysicalDeviceManager::XgetInstance()->XproxyAddedHandler (&proxy);
            pump (5);
            return proxy;
        }

        std::vector<std::unique_ptr<XDanteDeviceProxy>> proxies;
    };
}

//==============================================================================
TEST_F (XNVDanteTileTest, SixteenDanteDevicesShowWhatDanteReportsAndTheirState)
{
    XNetworkViewDisplay display (juce::StringArray { "eth0 (10.0.0.9)" });
    display.availableWidth = 1100;
    display.availableHeight = 900;

    // Even numbers get 64 inputs and 32 outputs, odd ones 16 and 8; device 16 alone is offline.
    for (int n = 1; n <= 16; ++n)
        add (n, n % 2 == 0 ? 64 : 16, n % 2 == 0 ? 32 : 8, n != 16);

    display.xlayoutChild();
    const auto tiles = display.XgetTiles();
    // Stops the test on a wrong count, because lampOf (15) below indexes the last tile directly.
    ASSERT_EQ (tiles.size(), 16);

    for (int i = 0; i < tiles.size(); ++i)
    {
        auto* tile = dynamic_cast<XNVDanteDeviceGUIComponent*> (tiles[i]);
        ASSERT_NE (tile, nullptr) << i;
        EXPECT_EQ (tile->objectID, 410007);
        // Tiles are expected in the order of announcement, so index 1 is device 2 and must read
        // SB-64.
        const bool even = (i + 1) % 2 == 0;
        struct Expected { int line; const char* caption; juce::String value; };
        const Expected expected[] = {
            { 2, "Model :", even ? "SB-64" : "SB-16" },
            { 3, "Manufacturer :", "Fieldnote Audio" },
            { 4, "Version :", "4.2.1" },
        };

        for (const auto& e : expected)
        {
            const auto line = tile->XgetIdentityLine (e.line);
            EXPECT_EQ (line[0], e.caption) << i;
            EXPECT_EQ (line[1], e.value) << i;
        }
    }

    // The lamp: green while online, red for the device that is not.
    auto image = display.createComponentSnapshot (display.getLocalBounds(), true, 1.0f);
    auto lampOf = [&] (int i) { return image.getPixelAt (tiles[i]->getX() + 8, tiles[i]->getY() + 9); };
    EXPECT_EQ (lampOf (0), juce::Colours::green);
    EXPECT_EQ (lampOf (15), juce::Colours::red);
    EXPECT_EQ (image.getPixelAt (tiles[0]->getX() + 10, tiles[0]->getBottom() - 8), XGUIConstant::C_networkViewDeviceColour);

    XScreenCapture::XwriteBesideTestProgram (image, "network-view-16-dante.png");
}
