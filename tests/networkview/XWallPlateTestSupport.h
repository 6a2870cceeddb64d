#pragma once

#include "XNetworkViewTestSupport.h"

#include <base/identities/XPelmorDeviceID.h>
#include <gui/lookandfeel/XLookAndFeel.h>
#include <gui/setup/wallplate/XDeviceSetupBluetoothScreen.h>
#include <gui/setup/device/XDeviceSetupDialog.h>
#include <gui/setup/wallplate/XDeviceSetupTarpaAmpScreen.h>
#include <gui/setup/wallplate/XDeviceSetupUSBScreen.h>
#include <gui/twins/XGUIConstant.h>
#include <proxy/pelmor/XPelmorZNBIODeviceProxy.h>
#include <proxy/physical/XPelmorZNBIOPhysicalDevice.h>

#include <atomic>
#include <thread>

namespace juce
{
    // Readable failures for the recorded commands and reads.
    inline void PrintTo (const StringArray& lines, std::ostream* os)  { *os << "[" << lines.joinIntoString (" | ") << "]"; }

    inline void PrintTo (const Array<int>& numbers, std::ostream* os)
    {
        StringArray texts;

        for (auto n : numbers)
            texts.add (String (n));

        PrintTo (texts, os);
    }
}

namespace XWallPlateTest
{
    /** A wall-plate proxy that records its pooled state reads instead of running them. */
    class XRecordingWallPlateProxy : public XPelmorZNBIODeviceProxy
    {
    public:
        using XPelmorZNBIODeviceProxy::XPelmorZNBIODeviceProxy;

        juce::Array<int> reads()
        {
            const std::lock_guard<std::mutex> lock (callLock);
            return recorded;
        }

        void clearReads()
        {
            const std::lock_guard<std::mutex> lock (callLock);
            recorded.clear();
        }

    protected:
        bool xprocessRemoteCommand (XProxyProcessingMode, XProxyCommandType command, const juce::var*, int) override
        {
            // Only the wall-plate state reads: the device's own set-up asks for others.
            const std::lock_guard<std::mutex> lock (callLock);

            if (command >= XPROXY_CMD_READ_BLUETOOTH && command <= XPROXY_CMD_READ_AMPLIFIER)
                recorded.add ((int) command);

            return true;
        }

    private:
        std::mutex callLock;
        juce::Array<int> recorded;
    };

    /** Takes the pages' commands on their worker: records them as
        "Set target value" lines and answers with answer; while hold is set it
        keeps the worker waiting, as a device that has not answered yet. */
    class XRecordingWallPlateSender : public XWallPlateCommandSender
    {
    public:
        bool XsendWallPlateCommand (XPelmorDeviceID& target, const XWallPlateCommand& command) override
        {
            while (hold.load())
                std::this_thread::sleep_for (std::chrono::milliseconds (2));

            const std::lock_guard<std::mutex> lock (sentLock);
            recorded.add (command.XgetDescription());
            targets.add (target.deviceID);
            return answer.load();
        }

        juce::StringArray sent()
        {
            const std::lock_guard<std::mutex> lock (sentLock);
            return recorded;
        }

        void clear()
        {
            const std::lock_guard<std::mutex> lock (sentLock);
            recorded.clear();
        }

        std::atomic<bool> answer { true }, hold { false };
        juce::Array<juce::uint64> targets;

    private:
        std::mutex sentLock;
        juce::StringArray recorded;
    };

    /** Wall plates on recording proxies, their pages sending to a recording
        sender; pages and dialog deleted after each test. */
    class XWallPlateSetupScreensTest : public XNetworkViewTest
    {
    protected:
        void SetUp() override
        {
            XNetworkViewTest::SetUp();
            XGUIConstant::XinitializeConstant();
            XWallPlateCommandQueue::XsetSender (&sender);
            // The application's look, so the pictures show what a user sees.
            juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
        }

        void TearDown() override
        {
            sender.hold = false;
            pump (50);
            XDeviceSetupDialog::XdeleteInstance();
            bt.reset();
            usb.reset();
            amp.reset();
            devices.clear();
            proxies.clear();
            XWallPlateCommandQueue::XsetSender (nullptr);
            juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
            XGUIConstant::XreleaseConstant();
            XNetworkViewTest::TearDown();
        }

        XPelmorZNBIOPhysicalDevice& make (const juce::String& model, bool online = true)
        {
            auto* identity = new XPelmorDeviceID();
            identity->deviceID = 0x0A0B0C0D0E00 + (juce::uint64) devices.size();
            identity->deviceName = "Plate " + juce::String ((int) devices.size());
            identity->deviceModelName = model;
            proxies.push_back (std::make_unique<XRecordingWallPlateProxy> (identity));
            proxies.back()->XsetDeviceOnlineStatus (online);
            devices.push_back (std::make_unique<XPelmorZNBIOPhysicalDevice> (proxies.back().get()));
            devices.back()->XobjectInitialize();
            pump (5);
            return *devices.back();
        }

        XRecordingWallPlateProxy& proxyOf (XPelmorZNBIOPhysicalDevice& device)
        {
            return *dynamic_cast<XRecordingWallPlateProxy*> (device.XgetDeviceProxy());
        }

        static XPelmorDeviceID& idOf (XPelmorZNBIOPhysicalDevice& device)
        {
            return *dynamic_cast<XPelmorDeviceID*> (device.XgetDeviceProxy()->XgetDeviceID());
        }

        /** The device's values changed: as a read ends. */
        void notify (XPelmorZNBIOPhysicalDevice& device)
        {
            device.XgetDeviceProxy()->XsendActionLetter (XPROXY_ACTION_STATUS_FLAGS);
            pump (20);
        }

        /** Until the page's commands have all come back. */
        static void settle (const XWallPlateSetupScreen& page)
        {
            for (int i = 0; i < 300 && page.XisSending(); ++i)
                pump (5);

            pump (5);
        }

        template <typename Page>
        Page& open (std::unique_ptr<Page>& page, XPelmorZNBIOPhysicalDevice& device)
        {
            page = std::make_unique<Page>();
            page->setSize (560, 100);
            page->XactivateScreen (&device);
            return *page;
        }

        XLookAndFeel lookAndFeel;
        XRecordingWallPlateSender sender;
        std::vector<std::unique_ptr<XRecordingWallPlateProxy>> proxies;
        std::vector<std::unique_ptr<XPelmorZNBIOPhysicalDevice>> devices;
        std::unique_ptr<XDeviceSetupBluetoothScreen> bt;
        std::unique_ptr<XDeviceSetupUSBScreen> usb;
        std::unique_ptr<XDeviceSetupTarpaAmpScreen> amp;
    };

    /** A click as the user makes it: delivered from the message loop. */
    inline void click (juce::Button& b)
    {
        b.triggerClick();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    }

    inline juce::Colour xButtonColour (juce::Button& b)   { return b.findColour (juce::TextButton::buttonColourId); }
}

