#pragma once

#include "XOstrevinSimulatedDevice.h"

#include <base/settings/XSystemSetting.h>
#include <network/ostrevin/XOstrevinService.h>

    /** What the device listeners heard of transfers. */
    struct XProgress
    {
        bool first, last;
        juce::String label;
        double fraction;
    };

    class XRecordingDeviceListener : public XOstrevinDeviceServiceListener
    {
    public:
        void XDeviceHeartBeatReceived (juce::uint64 id, unsigned short status) override
        {
            const juce::ScopedLock sl (lock);
            heartbeats.push_back ({ id, status });
        }

        void XDeviceLocalProgressUpdate (juce::uint64, bool first, bool last, const juce::String& label, double fraction) override
        {
            const juce::ScopedLock sl (lock);
            progress.push_back ({ first, last, label, fraction });
        }

        void XDeviceInfoReceived (juce::uint64 id, XDeviceID* identity, bool) override
        {
            const juce::ScopedLock sl (lock);
            auto copy = std::make_unique<XOstrevinDeviceID>();
            *copy = *static_cast<XOstrevinDeviceID*> (identity);
            identities.push_back ({ id, std::move (copy) });
        }

        void XDevicePresetRecalled (juce::uint64 id) override        { note ("preset", id); }
        void XDeviceNetlistRenewed (juce::uint64 id) override        { note ("netlist", id); }
        void XConfigReLoadReceived() override                        { note ("config", 0); }
        void XAndroidFirmwareLoadReceived() override                 { note ("firmware", 0); }
        void XDeviceFlashActionReceived (bool on) override           { note ("flash", on ? 1 : 0); }
        void XDeviceUDPTestResultReceived (juce::uint64 id) override { note ("udptest", id); }

        void note (const juce::String& what, juce::uint64 id)
        {
            const juce::ScopedLock sl (lock);
            notices.add (what + ":" + juce::String (id));
        }

        juce::StringArray XgetNotices() const   { const juce::ScopedLock sl (lock); return notices; }

        juce::CriticalSection lock;
        std::vector<std::pair<juce::uint64, unsigned short>> heartbeats;
        std::vector<XProgress> progress;
        std::vector<std::pair<juce::uint64, std::unique_ptr<XOstrevinDeviceID>>> identities;
        juce::StringArray notices;
    };

    /** The service with fresh clients and servers, and a listener, for one test. */
    class XOstrevinServiceTest : public XNetworkTest
    {
    protected:
        void SetUp() override
        {
            juce::Array<int> unbound;
            service->XstartService (unbound);
            ASSERT_TRUE (unbound.isEmpty());
            service->deviceListeners.XaddListener (&listener);
            XOstrevinService::C_busyRetryPauseMs = 50;
            XSystemSetting::XgetSettings().dataFolder = folder.folder().getFullPathName();
        }

        void TearDown() override
        {
            service->deviceListeners.XremoveListener (&listener);
            XOstrevinService::XstopService();
            XOstrevinService::XstopClients();
            XOstrevinService::C_busyRetryPauseMs = 2000;
            XNetworkTest::TearDown();
        }

        XOstrevinService* service = XOstrevinService::XgetInstance();
        XRecordingDeviceListener listener;
        std::unique_ptr<XOstrevinDeviceID> target = XmakeOstrevinIdentity ({ 0x00, 0x50, 0xC2, 0x00, 0x00, 0x02 }, { 127, 0, 0, 2 });
        XSimulatedOstrevinDevice device { "127.0.0.2" };
    };
