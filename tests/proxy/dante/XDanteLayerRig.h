#pragma once

#include "XDanteLayerTestSupport.h"

#include "DanteDnsSdFake.h"
#include "DanteLocalProcess.h"
#include "DanteRoutingSim.h"
#include "DanteTxtRecord.h"

#include <dante/XDanteBrowseProcessor.h>
#include <dante/XDanteConmonProcessor.h>
#include <dante/XDanteRouteProcessor.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <net/if.h>
#include <thread>

//==============================================================================
/**
    Simulated Dante devices ("dante-01" up) on 127.0.0.1 found through the
    in-memory DNS-SD service, the layer started on its thread, and optionally
    the stand-in for the local Dante services, which relays status messages as
    the devices would send them. Tests and the benchmark share it.
*/
class XDanteLayerRig
{
public:
    ~XDanteLayerRig()   { stopLayer(); }

    static std::string deviceName (int i)
    {
        return "dante-" + juce::String (i).paddedLeft ('0', 2).toStdString();
    }

    /** profile: the line of devsim's routing profiles the devices take (2
        offers 128 channels each way, the others 64). */
    void addDevices (int count, int channels, bool conmonService, int profile = 0)
    {
        for (int i = 1; i <= count; ++i)
        {
            const auto name = deviceName (i);
            sims.push_back (std::make_unique<DanteRoutingSim> (name, channels, "2.7.41", profile));

            DanteDnsSdFake::Instance arc;
            arc.type = "_netaudio-arc._udp.";
            arc.name = name;
            arc.interfaceIndex = if_nametoindex ("lo");
            arc.port = sims.back()->port();
            arc.txt = danteTxtRecord ({ "arcp_vers=2.7.41", "arcp_min=2.7.0", "router_vers=4.1.0" });
            dns.publish (arc);

            if (conmonService)
            {
                DanteDnsSdFake::Instance cmc = arc;
                cmc.type = "_netaudio-cmc._udp.";
                cmc.port = 8800;
                cmc.txt = danteTxtRecord ({ "id=00000200000000" + juce::String (i).paddedLeft ('0', 2).toStdString(),
                                            "process=0", "cmcp_vers=1.2.0", "cmcp_min=1.0.0", "mf=Kavrel", "model=KV8" });
                dns.publish (cmc);
            }
        }
    }

    /** The stand-in, told of every device so that it accepts subscriptions. */
    bool startStandIn()
    {
        standIn = std::make_unique<DanteLocalProcess>();

        for (int i = 1; i <= (int) sims.size(); ++i)
            relay (deviceName (i), XDanteStatusBody::change (0x0106));

        return standIn->running();
    }

    bool startLayer (juce::uint16 conmonPort, juce::uint16 configPort)
    {
        auto* base = XDanteBase::XgetInstance();
        base->XaddNetworkListener (&recorder);
        base->XaddSystemErrorListener (&errors);
        XDanteBase::XStartOptions options;
        options.conmonPort = conmonPort;
        options.cmmPort = configPort;
        return base->XstartDanteProcessing (options);
    }

    bool startLayer()
    {
        return standIn != nullptr ? startLayer (standIn->conmonPort, standIn->configPort)
                                  : startLayer (danteLocalFreePort(), danteLocalFreePort());
    }

    /** Stops and tears down; how long it took in milliseconds. */
    juce::int64 stopLayer()
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        XDanteBase::XdeleteInstance();
        return (juce::int64) (juce::Time::getMillisecondCounterHiRes() - start);
    }

    template <typename F>
    static bool onDante (F f)   { return XdanteLayerOnDante (f); }

    template <typename Condition>
    static bool waitFor (Condition condition, double seconds)   { return XdanteLayerWaitFor (condition, seconds); }

    int records()
    {
        int n = -1;
        onDante ([&] { n = XDanteProcessDeviceList::XgetInstance()->Xsize(); });
        return n;
    }

    /** Status messages as device i would send them, gapMs apart. */
    void sendStatus (int i, int gapMs = 0)
    {
        const auto device = deviceName (i);
        const std::array<juce::uint8, 6> mac { 0x02, 0, 0, 0, 0, (juce::uint8) i };
        relay (device, XDanteStatusBody::interfaces ({ mac }, 1, 0x7F000001));
        juce::Thread::sleep (gapMs);
        relay (device, XDanteStatusBody::manufacturer ("Kavrel", "KV8", 0x01000002));
        juce::Thread::sleep (gapMs);
        relay (device, XDanteStatusBody::versions (0x04010000, 9, "Brooklyn"));
        juce::Thread::sleep (gapMs);
        relay (device, XDanteStatusBody::list (0x0080, 48000, { 44100, 48000, 96000 }));
        juce::Thread::sleep (gapMs);
        relay (device, XDanteStatusBody::list (0x0082, 24, { 16, 24, 32 }));
        juce::Thread::sleep (gapMs);
        relay (device, XDanteStatusBody::clocking (4, { 9, 6 }));
        juce::Thread::sleep (gapMs);
        relay (device, XDanteStatusBody::ifstats ({ { 8192, 1024, 0, 0 } }));
    }

    /** One conmon message (head and body) relayed by the stand-in from
        device. Messages of one sequence number after the first are dropped
        as repeats: a device counts on. */
    void relay (const std::string& device, const XDanteStatusBody& body, juce::uint16 sequence = 0)
    {
        static const char* const digits = "0123456789abcdef";
        std::string head (48, '0');
        const int total = 24 + body.size;
        head.replace (0, 4, "ffff");
        head[4] = digits[(total >> 12) & 15];
        head[5] = digits[(total >> 8) & 15];
        head[6] = digits[(total >> 4) & 15];
        head[7] = digits[total & 15];

        for (int k = 0; k < 4; ++k)
            head[(size_t) (8 + k)] = digits[(sequence >> (12 - 4 * k)) & 15];

        head.replace (32, 16, "417564696e617465");   // "Audinate"
        standIn->command ("message 2 1 " + device + " " + head + body.hex());
    }

    DanteDnsSdFake dns;
    std::vector<std::unique_ptr<DanteRoutingSim>> sims;
    std::unique_ptr<DanteLocalProcess> standIn;
    XDanteNetworkRecorder recorder;
    XDanteLayerErrorRecorder errors;
};

//==============================================================================
/**
    devsim's part of the conmon link for one device of the rig: once a
    request has changed the device's receive channels, their change notice
    (0x0102) goes out through the stand-in, as the simulated device sends it
    in the avahi rig. Watches from a thread of its own while it lives.
*/
class XDanteLayerRigNoticeRelay
{
public:
    /** device counts from 1. */
    XDanteLayerRigNoticeRelay (XDanteLayerRig& r, int device) : rig (r), index (device)
    {
        thread = std::thread ([this] { run(); });
    }

    ~XDanteLayerRigNoticeRelay()
    {
        running = false;
        thread.join();
    }

    /** Notices sent so far. */
    int sent() const   { return notices.load(); }

private:
    std::string receiveState()
    {
        return rig.sims[(size_t) index - 1]->with ([] (XDevsimDanteRouter& r) { return r.changeState()[1]; });
    }

    void run()
    {
        auto seen = receiveState();

        while (running)
        {
            auto now = receiveState();

            if (now != seen)
            {
                seen = std::move (now);
                rig.relay (XDanteLayerRig::deviceName (index), XDanteStatusBody::change (0x0102));
                ++notices;
            }

            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    XDanteLayerRig& rig;
    const int index;
    std::atomic<bool> running { true };
    std::atomic<int> notices { 0 };
    std::thread thread;
};
