/*
 * Gives the proxy tests a simulated device that remembers what was loaded into it, listeners that
 * record what proxies announce, and a base fixture that starts and stops the service. A request
 * reaches XSimulatedOstrevinDevice, whose respond hook passes it to answer(). That method updates
 * the stored images, information and files under a lock, and either builds the reply itself and
 * closes it with finish() or leaves the reply to deviceAnswer(). Tests set the public fields
 * before a push to steer the answers and read them afterwards to see what arrived.
 */
#pragma once

#include "XOstrevinSimulatedDevice.h"

#include <base/settings/XSystemSetting.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <network/ostrevin/XOstrevinCPUDataLoad.h>
#include <network/ostrevin/XOstrevinCPUPayloads.h>
#include <network/ostrevin/XOstrevinCPUPresetInfo.h>
#include <network/ostrevin/XOstrevinService.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/core/XBaseProxy.h>
#include <proxy/core/XProxyListener.h>

#include <cstring>
#include <map>
#include <mutex>

//==============================================================================
/**
    A processor of the older line that keeps what is loaded into it: images
    by kind (netlist, schematic, third-party configuration, firmware) and
    presets by number, with the netlist and schematic information, and
    answers reads, information requests and preset information from them.
    Knobs make it flip the last byte of a read-back or answer busy.
*/
class XStatefulOstrevinDevice
{
public:
    // Presets use preset plus their number as key, so preset 12 is stored under 112. The other
    // kinds must stay below 100 to keep clear of them.
    enum Kind { netlist = 0, schematic = 1, config = 2, firmware = 3, miniPanel = 4, file = 5, preset = 100 };

    explicit XStatefulOstrevinDevice (const juce::String& address) : device (address)
    {
        // The hook captures this, so the object has to stay at its address for as long as the
        // device may call it.
        device.respond = [this] (const XSeenRequest& request) { return answer (request); };
    }

    struct Info
    {
        // This size with an empty hash stands for a device that holds nothing yet. It differs from
        // any real load, so a first push is not skipped as unchanged.
        juce::uint32 size = 0xFFFFFFFFu;
        juce::String hash;
    };

    XSimulatedOstrevinDevice device;

    // Taken by answer() and loadCount(). It is not recursive, so answer() and what it calls must
    // not use loadCount().
    std::mutex lock;
    std::map<int, XBytes> images;         ///< by kind, presets by preset + number
    Info netlistInfo, schematicInfo;
    // All presets are counted together under preset, so loading presets 4 and 7 leaves 2 under the
    // key 100.
    std::map<int, int> loads;             ///< begins of loads by kind
    // With -1 no read is changed, because the commands that read data all map to a kind of 0 or
    // more.
    int flipReadBackOf = -1;              ///< the kind whose reads come back with the last byte flipped
    juce::String clockText;               ///< the device clock; empty: the computer's
    std::map<juce::String, Info> files;   ///< what file information answers, by device path
    std::vector<juce::String> fileLoads;  ///< device paths of file loads, in order
    bool keepsNoFiles = false;            ///< acknowledges every file load and keeps none of them
    std::vector<std::pair<juce::String, size_t>> pcLoads;   ///< computer-panel loads: name and size

    // Ask with preset for the presets. The key of a single one, such as 104, is never counted and
    // gives 0.
    int loadCount (int kind)               { std::lock_guard<std::mutex> g (lock); return loads[kind]; }

    /** Data commands (load data, read data) by kind. */
    static int kindOf (juce::uint16 command, juce::uint16 parameter)
    {
        // Begin, data and read commands of one kind share a key, so a read returns exactly what
        // the loads before it put together. The parameter matters for presets only, and commands
        // that carry no image give -1.
        switch (command)
        {
            case XOSTREVIN_CPU_LOAD_NETLIST_BEGIN: case XOSTREVIN_CPU_LOAD_NETLIST_DATA: case XOSTREVIN_CPU_READ_NETLIST_DATA:
                return netlist;
            case XOSTREVIN_CPU_LOAD_SCHEMATIC_BEGIN: case XOSTREVIN_CPU_LOAD_SCHEMATIC_DATA: case XOSTREVIN_CPU_READ_SCHEMATIC_DATA:
                return schematic;
            case XOSTREVIN_CPU_LOAD_3RD_PARTY_BEGIN: case XOSTREVIN_CPU_LOAD_3RD_PARTY_DATA: case XOSTREVIN_CPU_READ_3RD_PARTY_DATA:
                return config;
            case XOSTREVIN_CPU_LOAD_FIRMWARE_BEGIN: case XOSTREVIN_CPU_LOAD_FIRMWARE_DATA: case XOSTREVIN_CPU_READ_FIRMWARE_DATA:
                return firmware;
            case XOSTREVIN_CPU_LOAD_PRESET_BEGIN: case XOSTREVIN_CPU_LOAD_PRESET_DATA: case XOSTREVIN_CPU_READ_PRESET_DATA:
                return preset + parameter;
            case XOSTREVIN_CPU_LOAD_MINI_PANEL_BEGIN: case XOSTREVIN_CPU_LOAD_MINI_PANEL_DATA: case XOSTREVIN_CPU_READ_MINI_PANEL_DATA:
                return miniPanel;
            case XOSTREVIN_CPU_LOAD_FILE_BEGIN: case XOSTREVIN_CPU_LOAD_FILE_DATA:
                return file;
            default:
                return -1;
        }
    }

    XBytes answer (const XSeenRequest& request)
    {
        std::lock_guard<std::mutex> g (lock);
        const auto command = request.command();
        const int kind = kindOf (command, request.parameter());

        switch (command)
        {
            case XOSTREVIN_CPU_LOAD_NETLIST_BEGIN: case XOSTREVIN_CPU_LOAD_SCHEMATIC_BEGIN: case XOSTREVIN_CPU_LOAD_3RD_PARTY_BEGIN:
            case XOSTREVIN_CPU_LOAD_FIRMWARE_BEGIN: case XOSTREVIN_CPU_LOAD_PRESET_BEGIN: case XOSTREVIN_CPU_LOAD_MINI_PANEL_BEGIN:
            case XOSTREVIN_CPU_LOAD_FILE_BEGIN:
                ++loads[kind < preset ? kind : preset];
                // Every begin drops the earlier image. Without this a second load of 5120 bytes
                // would be appended and leave 10240.
                images[kind].clear();

                if (command == XOSTREVIN_CPU_LOAD_FILE_BEGIN)
                {
                    XOstrevinCPUFileLoadBeginMessage begin;
                    // The message works on a writable buffer, so it gets a copy and the recorded
                    // request stays as it came.
                    auto frame = request.frame;
                    begin.XinitializeMessage (frame.data(), (juce::uint32) frame.size());
                    fileLoads.push_back (begin.Xpayload().filePath.XgetText());

                    // The entry is made at the begin, from the announced size and the hash text
                    // carried in the fileName field, and the data that follows does not change it.
                    // The path is listed in fileLoads either way, so a test can tell a load that
                    // was attempted from one that was kept.
                    if (! keepsNoFiles)
                        files[fileLoads.back()] = { begin.Xpayload().fileSize.Xget(), begin.Xpayload().fileName.XgetText() };
                }

                return device.deviceAnswer (request);

            case XOSTREVIN_CPU_LOAD_NETLIST_DATA: case XOSTREVIN_CPU_LOAD_SCHEMATIC_DATA: case XOSTREVIN_CPU_LOAD_3RD_PARTY_DATA:
            case XOSTREVIN_CPU_LOAD_FIRMWARE_DATA: case XOSTREVIN_CPU_LOAD_PRESET_DATA: case XOSTREVIN_CPU_LOAD_MINI_PANEL_DATA:
            case XOSTREVIN_CPU_LOAD_FILE_DATA:
            {
                const auto chunk = request.chunk();
                auto& image = images[kind];
                // Chunks are joined in order of arrival without looking at an offset. A block sent
                // twice therefore makes the image too long, which a size check in the tests would
                // show.
                image.insert (image.end(), chunk.begin(), chunk.end());
                return device.deviceAnswer (request);
            }

            case XOSTREVIN_CPU_READ_NETLIST_DATA: case XOSTREVIN_CPU_READ_SCHEMATIC_DATA: case XOSTREVIN_CPU_READ_3RD_PARTY_DATA:
            case XOSTREVIN_CPU_READ_FIRMWARE_DATA: case XOSTREVIN_CPU_READ_PRESET_DATA: case XOSTREVIN_CPU_READ_MINI_PANEL_DATA:
            {
                // deviceAnswer() serves the read from this copy. It is renewed for every read
                // command, so the flip below hits the same byte each time and never touches the
                // stored image.
                device.image = images[kind];

                if (kind == flipReadBackOf && ! device.image.empty())
                    device.image.back() ^= 0xFF;

                return device.deviceAnswer (request);
            }

            case XOSTREVIN_CPU_LOAD_NETLIST_INFO: case XOSTREVIN_CPU_LOAD_SCHEMATIC_INFO:
            {
                XOstrevinCPUNetlistInfoMessage sent;
                auto frame = request.frame;
                sent.XinitializeMessage (frame.data(), (juce::uint32) frame.size());
                // Size and hash are stored as sent, without comparing them with the loaded image.
                // A test that reads them sees what the proxy declared.
                auto& info = command == XOSTREVIN_CPU_LOAD_NETLIST_INFO ? netlistInfo : schematicInfo;
                info.size = sent.Xpayload().size.Xget();
                info.hash = sent.Xpayload().hash.XgetText();
                return device.deviceAnswer (request);
            }

            case XOSTREVIN_CPU_READ_NETLIST_INFO: case XOSTREVIN_CPU_READ_SCHEMATIC_INFO:
            {
                const auto& info = command == XOSTREVIN_CPU_READ_NETLIST_INFO ? netlistInfo : schematicInfo;
                XOstrevinCPUNetlistInfoMessage reply;
                reply.XinitializeMessage();
                // A reply carries the command of its request with the top bit set, so a command
                // 0x0012 would be answered as 0x8012.
                reply.XloadCommand ((juce::uint16) (command | 0x8000), 0);
                reply.Xpayload().size.Xset (info.size);
                reply.Xpayload().hash.XsetText (info.hash);
                return finish (reply);
            }

            case XOSTREVIN_CPU_PRESET_INFO_REQUEST:
            {
                XOstrevinCPUPresetInfoMultiResponseMessage reply;
                reply.XinitializeMessage();
                reply.XloadCommand ((juce::uint16) (command | 0x8000), request.parameter());

                // One reply covers ten presets beginning with the requested number, so a request
                // for 20 describes 20 to 29.
                for (int i = 0; i < 10; ++i)
                {
                    if (auto* entry = reply.XgetEntry (i))
                    {
                        const int number = request.parameter() + i;
                        auto found = images.find (preset + number);
                        // A preset counts as present if its first byte is 0 and it has more than
                        // 65 bytes. The name takes bytes 33 to 64, so the length test also makes
                        // sure that all 32 of them can be read.
                        const bool present = found != images.end() && found->second.size() > 65 && found->second[0] == 0x00;
                        entry->command.Xset ((juce::uint16) (command | 0x8000));
                        entry->parameter.Xset ((juce::uint16) number);
                        entry->state.Xset (present ? 0x00 : 0xFF);
                        entry->text.XsetText (present ? juce::String::fromUTF8 ((const char*) found->second.data() + 33, 32) : juce::String());
                    }
                }

                return finish (reply);
            }

            case XOSTREVIN_CPU_READ_FILE_INFO:
            {
                XOstrevinCPUFileInfoReadMessage asked;
                auto frame = request.frame;
                asked.XinitializeMessage (frame.data(), (juce::uint32) frame.size());
                const auto found = files.find (asked.Xpayload().filePath.XgetText());
                XOstrevinCPUFileInfoMessage reply;
                reply.XinitializeMessage();
                reply.XloadCommand ((juce::uint16) (command | 0x8000), 0);
                // The hash travels in the fileName field here too. An unknown path is answered
                // with an empty hash and size 0 rather than with a failure, which is how a caller
                // learns that the file is not held.
                reply.Xpayload().fileName.XsetText (found != files.end() ? found->second.hash : juce::String());
                reply.Xpayload().fileSize.Xset (found != files.end() ? found->second.size : 0u);
                return finish (reply);
            }

            case XOSTREVIN_CPU_LOAD_PC_PANEL_CONFIG: case XOSTREVIN_CPU_LOAD_PC_IMAGE_FILE:
            {
                // Name text at 25, size at 57, data from 61.
                const auto& f = request.frame;
                // A name that fills all 32 bytes has no terminator before the size field at 57, so
                // its length is capped at 32.
                const auto* name = (const char*) f.data() + 25;
                // Each command adds one entry, with the size the message declares and not a count
                // of the bytes that came with it.
                pcLoads.emplace_back (juce::String (std::string (name, strnlen (name, 32))),
                                      (size_t) XOstrevinBytes::XreadUint32 (f.data() + 57));
                return device.deviceAnswer (request);
            }

            case XOSTREVIN_CPU_READ_OMBREL_INFO:
            {
                XOstrevinCPUDeviceOmbrelInfoMessage reply;
                reply.XinitializeMessage();
                reply.XloadCommand ((juce::uint16) (command | 0x8000), 0);
                reply.Xpayload().ntp.Xset (1);
                // The clock test expects this same zone from the proxy, so the two texts have to
                // change together.
                reply.Xpayload().timeZone.XsetText ("Europe/Paris");
                return finish (reply);
            }

            case XOSTREVIN_CPU_READ_CLOCK:
            {
                XOstrevinCPURTCMessage reply;
                reply.XinitializeMessage();
                reply.XloadCommand ((juce::uint16) (command | 0x8000), 0);
                reply.Xpayload().clock.XsetText (clockText);
                return finish (reply);
            }

            default:
                return device.deviceAnswer (request);
        }
    }

    XBytes finish (XOstrevinMessage& reply)
    {
        const juce::uint8 noDevice[6] = {};
        reply.XstampAddresses (noDevice, XOSTREVIN_MARKER_TCP);
        // Length and checksum come last, once the payload and the addresses are final. A change
        // after this line would leave the checksum wrong.
        reply.XupdateMessageLengthAndCRC();
        return XframeOf (reply);
    }
};

//==============================================================================
/** Records the proxies a manager announces. */
struct XRecordingProxyListener : public XProxyListener
{
    void XproxyAddedHandler (XDeviceProxy* proxy) override     { added.push_back (proxy); }
    void XproxyRemovedHandler (XDeviceProxy* proxy) override   { removed.push_back (proxy); }
    void XproxyUpdatedHandler (XDeviceProxy*) override         {}

    // The pointers are only noted and not owned. A proxy in removed may already be gone, so
    // compare such pointers but do not follow them.
    std::vector<XDeviceProxy*> added, removed;
};

//==============================================================================
/** Counts the action letters a proxy posts (message thread). */
class XActionCounter : public juce::ActionListener
{
public:
    void actionListenerCallback (const juce::String& message) override  { letters += message; }

    int count (const juce::String& letter) const
    {
        int n = 0;

        // Compares single characters, so letter must be exactly one character long. With "ffa"
        // collected, "f" gives 2 and "ff" gives 0.
        for (auto c : letters)
            n += juce::String::charToString (c) == letter ? 1 : 0;

        return n;
    }

    juce::String letters;
};

/** Runs the message loop until condition holds (at most timeoutMs). */
inline bool XpumpUntil (const std::function<bool()>& condition, int timeoutMs = 10000)
{
    // Time is counted in slices of 10 ms, so the default allows 1000 rounds, and time spent in
    // condition itself is not counted. This has to run on the message thread, which owns the loop.
    for (int waited = 0; waited < timeoutMs; waited += 10)
    {
        if (condition())
            return true;

        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    // One more look, for a condition that came true during the last slice. With a timeout of 0
    // this is the only check.
    return condition();
}

/** Pumps the message loop a little, so that posted letters arrive. */
inline void XpumpMessages (int ms = 50)
{
    // Waits a fixed time whether or not anything arrives. Where the result can be tested,
    // XpumpUntil returns as soon as it is there.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

//==============================================================================
/** The service with fresh clients, the definition libraries and a data
    folder, for one test. */
class XOstrevinProxyTest : public XNetworkTest
{
protected:
    // Runs once for a whole suite, before its first test, so the definitions are loaded when a
    // test builds a proxy for a model.
    static void SetUpTestSuite()
    {
        juce::String error;
        XDefinitionLibraryManager::XloadLibraries (error);
    }

    static void TearDownTestSuite()
    {
        XDefinitionLibraryManager::XcleanupLibraries();
    }

    void SetUp() override
    {
        juce::Array<int> unbound;
        XOstrevinService::XgetInstance()->XstartService (unbound);
        // The pause is static and shared by all tests. The short value keeps tests with a busy
        // device quick, and TearDown sets it to 2000 again.
        XOstrevinService::C_busyRetryPauseMs = 50;
        // Points the program at this test's own folder, where the tests look for DeviceCache and
        // place the files that a site manager may send.
        XSystemSetting::XgetSettings().dataFolder = folder.folder().getFullPathName();
        XSystemSetting::XgetSettings().offlineTolerance = 3;
    }

    void TearDown() override
    {
        // Proxies going online make the DSP proxy manager, which leaves the
        // service's listener lists when it goes: before the service does.
        XDSPProxyManager::XdeleteInstance();
        XOstrevinService::XstopService();
        XOstrevinService::XstopClients();
        XOstrevinService::C_busyRetryPauseMs = 2000;
        XNetworkTest::TearDown();
    }
};
