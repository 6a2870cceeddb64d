#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

//==============================================================================
/**
    The routing side of one simulated Dante device: answers ARCP requests
    (DGCP messages) about its names, capabilities, properties, channels,
    labels, subscriptions and flows, and keeps what they change.

    It is bytes in, datagrams out: the family owns the socket (on the port of
    the device's "_netaudio-arc" record) and the tests serve it on 127.0.0.1.
    Its answers are written from the protocol's layouts on their own, without
    the application's codec; bytes the application does not read are zero.

    Not thread-safe: one thread at a time (the family's event loop, or a
    test's server thread under its lock).
*/
struct XDevsimDanteProfile
{
    std::string model;
    std::uint16_t nodeFlags = 0x0100;
    std::uint16_t maxTx = 64, maxRx = 64;
    std::uint16_t txSlots = 8, rxSlots = 8;
    std::uint16_t maxTxFlows = 4, maxRxFlows = 16, maxLabels = 64;
    std::uint16_t interfaces = 1;
    std::uint32_t rate = 48000;
    std::vector<std::uint16_t> encodings { 24 };
    std::string rxNamePattern = "%02d";
    std::string routerVersion = "4.1.0";
    std::uint32_t txLatencyNs = 1000000, rxLatencyNs = 1000000;
    std::uint16_t fpp = 16;
    std::uint32_t writable = 0x031B;
    std::string macPrefix = "02:1d:c1:00";

    /** The profiles of a TSV file (comment lines start with "#"); empty when
        it cannot be read. */
    static std::vector<XDevsimDanteProfile> load (const std::string& path);
};

class XDevsimDanteRouter
{
public:
    XDevsimDanteRouter (const XDevsimDanteProfile& profile, int index, const std::string& name, int channels,
                        const std::string& arcpVersion);

    /** Knobs of the control channel. */
    struct Knobs
    {
        int drop = 0;               ///< requests left unanswered, counted down
        int split = 0;              ///< most entries per list response (0: as many as fit)
        bool otherPort = false;     ///< read by the family: answer from another port
        int slowMs = 0;             ///< read by the family: delay before each answer
        int refuse = 0;             ///< change requests answered with an error, counted down
    };

    Knobs knobs;

    /** The answers to one request datagram (none when it is dropped or not a request). */
    std::vector<std::vector<std::uint8_t>> respond (const std::uint8_t* data, std::size_t length);

    //==========================================================================
    /** The name as set by ARCP (what the device calls itself). */
    const std::string& name() const { return deviceName; }
    const std::string& defaultName() const { return defaultDeviceName; }
    /** A new name from the control channel (the default stays). */
    void setName (const std::string& name) { deviceName = name; }
    /** The name its DNS-SD records carry; set by the family once republished. */
    std::string advertisedName;

    /** Called when a rename asks for a new name (the family republishes). */
    std::function<void (const std::string& newName)> onRename;

    void setArcpVersion (const std::string& text);
    std::uint16_t arcpVersion() const { return version; }
    /** One receive channel more or less than the node query said before. */
    void changeCapabilities();
    void setChannels (int count);

    /** "CHANNEL@DEVICE" of receive channel id, or "-" . */
    std::string subscription (int rx) const;
    std::string rxName (int rx) const;
    bool rxMuted (int rx) const;
    bool txMuted (int tx) const;
    bool txEnabled (int tx) const;
    /** The labels of transmit channel id, "a,b" or "-". */
    std::string txLabels (int tx) const;
    std::string summary() const;

    /** What each kind of change notice covers, as comparable text: transmit
        channels, receive channels, labels, receive flows (the devices the
        receive channels take audio from) and properties. A kind whose text
        differs after a request has changed. */
    static constexpr std::size_t changeKinds = 5;
    std::array<std::string, changeKinds> changeState() const;

private:
    struct Tx
    {
        std::string name;
        bool enabled = true;
        bool muted = false;
    };

    struct Rx
    {
        std::string name, defaultName, subChannel, subDevice;
        bool muted = false;
    };

    struct Label
    {
        std::uint16_t id = 0;
        std::uint16_t channel = 0;
        std::string text;
    };

    std::vector<std::uint8_t> answer (const std::uint8_t* request, std::size_t length);

    XDevsimDanteProfile profile;
    int index;
    std::string deviceName, defaultDeviceName;
    std::uint16_t version = 0x2729;
    int rxExtra = 0;
    std::vector<Tx> tx;
    std::vector<Rx> rx;
    std::vector<Label> labels;
    std::uint32_t txLatency, rxLatency;
    std::uint16_t fpp, fppRx;

    friend struct XDevsimDanteRouterWriter;
};
