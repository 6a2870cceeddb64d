#pragma once

#include "../XDevsimFamily.h"
#include "XDevsimOstrevinState.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <set>

//==============================================================================
/**
    Simulated devices of the older processor line (the Ostrevin protocol), with
    frames built here byte by byte, independently of the application's codec.

    Each device has one address and the MAC 02-4F-53-00-00-nn (n its number
    from 0). On UDP it answers the device-information request (command 14) with
    0x800E and the UDP test (55) with 0x8037, both to port 10002 of the asker,
    and sends a heartbeat (0x8000, its status in the sequence field) to
    255.255.255.255:10002 every second. On TCP port 10001 it answers every
    request with one frame: a parameter read with its address and the value
    the device holds there, image reads from what was loaded with the sequence
    echoed, netlist, schematic, preset and file information, the load side
    of every transfer (133 for a second begin, 134 for data or end outside
    one, 136 for a chunk out of sequence), the settings it keeps, and an
    acknowledgement for the rest; the firmware's run command gets no answer.
    The netlist run (39) makes the values the loaded netlist's parameter
    records carry its current values (preset 70; zero before any netlist
    runs). A parameter write to a parameter of the loaded netlist changes its
    current value, which parameter reads and reads of preset 70 then answer;
    another address keeps the value last written there (0 before any write).
    A preset recall (49) of a preset it holds puts the values that
    preset sets into its current values, the others left as they run, and is
    then announced (0x8002 to 255.255.255.255:10002).
    What a device keeps (XDevsimOstrevinState) is also written to its folder
    of the state directory, when there is one, and read from it at start.

    Control commands ("ostrevin" then one of these; n is a device number or
    "all"): count; mac n; ip n; requests n command; after n first then (how
    many TCP requests of command then came after the last of command first);
    model n NAME [SECONDS] (a unit of that model in the device's
    place, its connections ended, off the network for SECONDS first, by
    default C_swapSeconds once the application talked to it; OSTREVIN-0808 by
    default, the model table's first); model n (the model it reports); received n kind (size and
    fingerprint of the last receive of that kind: netlist schematic firmware
    preset file minipanel); image n size; knob n name value (busy: the next
    value answers carry result 20; badchecksum: the next value answers carry a
    wrong checksum; wrongsequence: the read reply of that segment says 0, -1
    none; short: the next value answers are cut to half; close: the
    connection ends where the n-th answer from now was due; empty: 1 makes
    the netlist and schematic information report 0xFFFFFFFF; size: what they
    report, -1 the loaded size; delay: milliseconds before each TCP answer;
    drop: the next TCP answers are not sent; flip IMAGE|none: reads of the
    image come back with the last byte changed; clock: seconds the clock
    reads off; heartbeat: 1 or 0; status: the heartbeat's value); notice n
    preset|netlist; dsp n port module value (a change the device broadcasts
    to that port as its own: parameter 0 of channel 0, aux 0 of that module,
    of type 2, takes the value); multi n port count (count such changes in
    one frame, the i-th parameter i of module 256 + i taking the value i);
    the device keeps each change as it keeps a write of it; lastdsp n (the
    payload of the last parameter read or write received on TCP, in hex);
    image n size [IMAGE]; stored n ITEM; restart n (reads the device's
    folder again, closing its connections); state DIR (all devices take
    their folders there); serve n (a site manager's pushed pages served on
    its address, port 80, by sitebox/ServeSiteManager.sh).
*/
class XDevsimOstrevinFamily : public XDevsimFamily
{
public:
    explicit XDevsimOstrevinFamily (asio::io_context& loop);
    ~XDevsimOstrevinFamily() override;

    std::string name() const override  { return "ostrevin"; }
    bool start (const std::vector<asio::ip::address_v4>& addresses) override;
    void control (const std::vector<std::string>& words, XAnswer answer) override;
    void stop() override;
    std::string useStateDirectory (const std::string& directory) override;
    void useModels (const std::vector<std::string>& models) override  { startModels = models; }
    void useNames (const std::vector<std::string>& names) override    { startNames = names; }

    static constexpr unsigned short C_mainPort = 10002;
    static constexpr unsigned short C_tcpPort = 10001;

    /** How long a unit the application knew is off the network when another
        model takes its place: longer than the longest offline tolerance the
        application offers (12 s). */
    static constexpr long long C_swapSeconds = 15;

    using Bytes = std::vector<std::uint8_t>;

    //==============================================================================
    // The devices' frame handling without sockets: start() and the sessions
    // use it, and so does the fuzz target of these handlers.

    /** Adds a device of that address (host order) without opening a socket;
        its number. */
    int addDevice (std::uint32_t address);

    /** Takes the whole frames at the front of received (the bytes a TCP
        connection to device deviceIndex delivered so far) and gives the frames
        the device writes back, in order. An incomplete frame stays in
        received; bytes that start no frame empty it. */
    std::vector<Bytes> answerStream (int deviceIndex, Bytes& received);

    /** The answer of device deviceIndex to one datagram from sender (host
        order), or empty: only a whole, correctly summed request frame of
        payload type 1 from an address that is no simulated device's is
        answered. */
    Bytes answerDatagram (int deviceIndex, const Bytes& datagram, std::uint32_t sender);

private:
    struct XDevice;
    class XSession;
    friend class XSession;

    using XDatagramSocket = XDevsimDatagramSocket;

    void xreceive (XDatagramSocket& socket);
    void xsend (int deviceIndex, Bytes frame, const asio::ip::udp::endpoint& to);
    /** Broadcasts the device's change notice (0x8002 preset recalled, 0x8035
        netlist renewed) to port 10002, as a device does. */
    void xannounce (int deviceIndex, std::uint16_t command);
    void xheartBeat();
    void xaccept();
    Bytes xanswer (XDevice& device, const Bytes& request);
    Bytes xfinish (XDevice& device, Bytes frame);
    std::string xcommand (const std::vector<std::string>& words);
    std::vector<XDevice*> xselect (const std::string& n);
    std::string xloadState (XDevice& device);
    void xdisconnect (int deviceIndex);
    std::string xserve (XDevice& device);
    void xendSiteServer();

    asio::io_context& loop;
    std::vector<std::unique_ptr<XDevice>> devices;
    std::map<std::uint32_t, int> deviceByAddress;
    std::vector<std::unique_ptr<XDatagramSocket>> deviceSockets;
    std::unique_ptr<XDatagramSocket> broadcastSocket;
    std::unique_ptr<asio::ip::tcp::acceptor> acceptor;
    asio::steady_timer heartBeatTimer;
    std::set<std::shared_ptr<XSession>> sessions;
    std::string stateDirectory;
    std::vector<std::string> startModels, startNames;
    bool stopped = false;
    int siteServer = -1;    // the web server of "serve", a process id
};
