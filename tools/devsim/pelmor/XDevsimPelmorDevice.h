#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

//==============================================================================
/** How a simulated device misbehaves; all off after a reset. */
struct XDevsimPelmorKnobs
{
    int busyAnswers = 0;          ///< the next requests answered "Error" /Int/Error:10
    int errorAnswers = 0;         ///< the next requests answered "Error" with errorCode
    int errorCode = 3;
    std::string failWord;         ///< the next request of this command word is answered with errorCode
    bool silent = false;          ///< answers nothing on TCP
    bool noiseBeforeFrames = false; ///< bytes that are no frame before every frame it writes
    bool splitFrames = false;     ///< writes each frame in two parts, 5 ms apart
    bool pairFrames = false;      ///< puts a keep-alive status before each answer, in the same write
    bool wrongReplyPaths = false; ///< answers "Get" and "GetStr" for another path
    bool answerNoReplyCommands = false; ///< answers the firmware-run commands, which expect no answer
    bool shortChunks = false;     ///< answers "DownloadFile" one byte short
    int failChunk = 0;            ///< the nth file chunk from now is answered "Error"
    long long corruptByte = -1;   ///< this byte of every image and file read back is flipped (xor 0x5A)
    bool unreadableSizes = false; ///< reports netlist and schematic sizes as 4294967295
    int replyDelayMs = 0;
    bool clockRuns = false;       ///< "/Sys/Clock" reads the computer's local time + clockOffsetSeconds
    long long clockOffsetSeconds = 0;
    bool moveOnNetworkConfig = false; ///< takes the address of an uploaded "/Sys/NetworkConfig" (in the rig only)
};

/** The network settings the application last uploaded ("/Sys/NetworkConfig"),
    addresses in host order. */
struct XDevsimPelmorNetwork
{
    std::uint32_t ip = 0, gateway = 0, subnet = 0, dns = 0;
    bool dhcp = false;
};

/** What the device's heartbeat looks like. */
enum class XDevsimHeartBeat { normal, off, withoutControlPort, otherDestination, otherAddress };

//==============================================================================
/**
    One simulated Pelmor device: its identity, values, images, files and preset
    directory, and how it answers each request frame. It knows no socket: its
    family feeds it frames and sends what it answers.

    Event-loop thread only.
*/
class XDevsimPelmorDevice
{
public:
    XDevsimPelmorDevice (int index, std::uint32_t address);

    /** The frames to write back for one request frame of a control or update
        connection (empty: no answer). */
    std::vector<std::vector<std::uint8_t>> answer (const std::uint8_t* frame, std::size_t length, bool updateConnection);

    /** The heartbeat datagram, or empty when heartbeats are off. */
    std::vector<std::uint8_t> heartBeat() const;

    /** One "Update" frame of the given path-value pairs. */
    static std::vector<std::uint8_t> updateFrame (const std::vector<std::pair<std::string, std::string>>& values);

    /** The answer to a UDP datagram addressed to the device, or empty. */
    std::vector<std::uint8_t> answerDatagram (const std::uint8_t* frame, std::size_t length);

    /** A "Run" UDP test request from this device to destinationMac. */
    std::vector<std::uint8_t> udpTestRequest (const std::string& destinationMac) const;

    /** An amplifier told "/CPU/TARPA-AMP/StartTest" 1 detects its
        loudspeakers for this many reads of that value, then reports 0 and
        sets each "OutNStatus" to "OutNDetected" (the output's "OutNConfig"
        when that is not set). */
    static constexpr int C_ampDetectionReads = 3;

    /** Forgets values, files, images, current values, counters and knobs;
        the model stays. */
    void reset();

    /** Becomes a device of that model (from the model table, the family's
        default when it is not there, keeping the name asked for): it reports
        the model's firmware and cards from then on. */
    void takeModel (const std::string& modelName);

    /** Until then the device is off the network (a unit being swapped):
        no heartbeat, no answer. */
    std::chrono::steady_clock::time_point absentUntil;
    bool absent() const;

    /** The family's default model (the model table's first Pelmor model). */
    static std::string defaultModel();

    /** The card type the device reports in slot (1 to 24), or in the Dante
        slot (0): the value set for "/Dev/CardID/N", else its model's. */
    int cardIn (int slot) const;

    /** How many option slots the device reports. */
    int slotCount() const;

    //==============================================================================
    /** The current values of the running netlist, in its order: the
        power-on preset's pairs, or the netlist's defaults, when "/Dev/NetlistRun"
        runs it; changed by sets of its parameters, preset recalls and updates
        from the control channel. */
    std::vector<std::pair<std::string, std::string>> currentValues;

    /** Takes a value of a current-value target (true) or ignores one that the
        running netlist does not hold (false). */
    bool setCurrentValue (const std::string& target, const std::string& value);

    /** The value current value index runs with, as a read answers it: a
        text value without its zero byte. */
    std::string runningValue (std::size_t index) const;

    /** The "/Dev/CurrentValue" text: "target:value" pairs joined by ";", a
        "/CTL" or "/D_B" value ended by a zero byte, the last pair by CR. */
    std::vector<std::uint8_t> currentValueText() const;

    /** The pairs of a value text (a preset's or the netlist's parameter
        section), in order; stops at the first malformed pair. */
    static std::vector<std::pair<std::string, std::string>> pairsOf (const std::uint8_t* text, std::size_t size);

    //==============================================================================
    /** Gives the device another MAC address, and the id it makes. */
    void useMac (const std::uint8_t bytes[6]);

    /** The name the device reports: the one a "SetStr" of "/Dev/Name" (or
        `setvalue`) gave it, as a device keeps its name, else the one it
        started with. */
    std::string reportedName() const;

    std::string macText() const;
    std::string ipText() const;

    /** The gateway, mask and DHCP flag the device reports: the uploaded
        settings once there are some, else those of its rig address. */
    std::string gatewayText() const;
    std::string subnetText() const;
    std::string dhcpText() const;
    std::uint64_t id() const noexcept   { return deviceID; }

    int index;
    std::uint32_t address;                ///< host order
    std::uint8_t mac[6];
    int controlPort = 19150;
    int updatePort = 19151;
    unsigned int status = 0;
    std::string model, name, version;
    std::string modelFamily = "pelmor";      ///< whose models of the model table it takes
    int danteCard = 0;
    std::vector<int> slotCards;
    XDevsimPelmorKnobs knobs;
    XDevsimHeartBeat heartBeatMode = XDevsimHeartBeat::normal;

    std::map<std::string, std::string> values;                        ///< path to value text
    std::map<std::string, std::vector<std::uint8_t>> images;          ///< "/Dev/Netlist" and the like
    std::map<std::string, std::vector<std::uint8_t>> files;           ///< device file path to contents
    struct XPresetRecord { int index; std::uint32_t size; std::string text, hash; };
    std::vector<XPresetRecord> presetDirectory;
    std::map<std::string, int> requestCounts;                         ///< command word to requests
    std::map<std::string, std::vector<std::uint8_t>> lastRequests;    ///< command word to its last frame
    std::map<std::string, std::vector<std::string>> requestTargets;   ///< command word to the first targets of its last 64 requests
    std::vector<std::string> requestLog;                              ///< "word target" of its last 4096 control requests, in order
    std::vector<std::string> subscriptions;                           ///< paths, in order
    /** Subscribed values the device changed itself (a preset recall), not
        yet told on its update connections; the family sends and empties it. */
    std::vector<std::pair<std::string, std::string>> unreported;

    /** Subscribed values a client's "Set" or "SetStr" changed, not yet told on
        the update connections of the device's other clients; the family sends
        and empties it. */
    std::vector<std::pair<std::string, std::string>> setByClient;

    /** The preset the device runs, as "/Dev/CurrentPreset" reads it: the
        last one recalled, or the power-on preset a netlist run recalled;
        C_noPreset when none runs. */
    int runningPreset = C_noPreset;
    static constexpr int C_noPreset = 1000;
    int lastSubscribeSegments = 0;
    int udpTestAnswers = 0;                                           ///< answers to its own UDP tests
    bool networkConfigured = false;                                   ///< network holds an upload
    XDevsimPelmorNetwork network;
    bool moveRequested = false;                                       ///< the family moves it to network.ip
    int ampDetectionReads = 0;                                        ///< reads of the amplifier's "StartTest" until its detection ends
    std::map<std::string, int> udpCommands;                           ///< "Reset", "SetEthernet" received by MAC over UDP

private:
    /** Puts the unit's serial number and main-board version among its values
        where they are not: made anew and after a reset. */
    void xkeepIdentity();

    /** Runs the netlist loaded: the current values become the power-on
        preset's, or the netlist's defaults. */
    void xrunNetlist();

    /** Takes value for the running netlist's target (none other), and adds
        the pair to news when that changed a subscribed value. */
    void xtakeRunningValue (const std::string& target, const std::string& value,
                            std::vector<std::pair<std::string, std::string>>& news);

    /** Recalls preset slot: its pairs become current values. */
    bool xrecallPreset (int slot);

    std::map<std::string, std::size_t> currentIndex;
    std::uint64_t deviceID = 0;
    int fileChunksSeen = 0;
};
