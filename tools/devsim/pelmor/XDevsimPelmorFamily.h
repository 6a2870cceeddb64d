#pragma once

#include "../XDevsimFamily.h"
#include "XDevsimPelmorDevice.h"

#include <array>
#include <deque>
#include <map>
#include <memory>
#include <set>

//==============================================================================
/**
    Simulated Pelmor devices: each has one address, sends its heartbeat to
    255.255.255.255:19153 every second, answers requests on its control port
    (19150 unless set otherwise) and takes subscriptions on its update port
    (19151), pushing "Update" frames when told and when a recalled preset
    changes a subscribed value (to every controller), or a controller's set
    does (to the others), and answers UDP tests.

    Every device shares one listener per TCP port, bound to all addresses; a
    connection belongs to the device whose address it was made to. Datagrams
    to one device arrive on its own socket, broadcasts on a shared one.

    Control commands ("pelmor" then one of these; n is a device number or
    "all"): reset (models too); count; connected; mac n; ip n; model n
    MODEL [SECONDS] (a unit of that model in the device's place, off the
    network for SECONDS first, by default C_swapSeconds once the
    application talked to it); model n (its model); card n SLOT|dante TYPE;
    cards n (the Dante card type, then each slot's); currentvalues n (how
    many, and the "/Dev/CurrentValue" text in hex); knob n name value
    (password TEXT|none, busy, error,
    errorcode, silent, noise, split, pair, wrongpath, answernoreply,
    shortchunk, failchunk, failword w (the next request of command word w
    fails), delay, status, ctrlport, heartbeat, corrupt k (byte k
    of every image read back flipped), hugesize (netlist and schematic sizes
    4294967295), clock s ("/Sys/Clock" reads the computer's time s seconds
    off, and runs on from a time set), move on (an uploaded
    "/Sys/NetworkConfig" moves the device to its address; rig only));
    network n (the uploaded settings: "ok IP GATEWAY MASK DHCP DNS"); value n path; setvalue n path value ("/Dev/Password" with no value:
    a device that reports no password); requests n word;
    last n word; log n (the "word target" of each control request, in order,
    each followed by ";"); clearlog n; heximage n target hex; imagehex n target (an image, a
    project group included, as hex); hexfile n path hex;
    presethash n index hash;
    targets n word (each followed by ";"); file n path;
    makefile n path size; image n target; makeimage n target size;
    preset n index size hash; subscriptions n; sessions n;
    update n path=value...; udptest n mac times; udpanswers n;
    udpcommands n (the resets and Ethernet settings it got by MAC over UDP;
    their values are kept as set over TCP); rawudp n hex;
    client host port waitms [ends n] hex... (ends once n carriage returns came, within waitms)
*/
class XDevsimPelmorFamily : public XDevsimFamily
{
public:
    explicit XDevsimPelmorFamily (asio::io_context& loop);
    ~XDevsimPelmorFamily() override;

    std::string name() const override  { return "pelmor"; }
    bool start (const std::vector<asio::ip::address_v4>& addresses) override;
    void useModels (const std::vector<std::string>& models) override  { startModels = models; }
    void useNames (const std::vector<std::string>& names) override    { startNames = names; }
    void control (const std::vector<std::string>& words, XAnswer answer) override;
    void stop() override;

    static constexpr unsigned short C_udpPort = 19153;
    static constexpr unsigned short C_updatePort = 19151;

    /** How long a unit the application knew is off the network when another
        model takes its place: longer than the longest offline tolerance the
        application offers (12 s). */
    static constexpr long long C_swapSeconds = 15;

private:
    class XSession;
    friend class XSession;

    void xlisten (unsigned short port, bool update);
    void xaccept (asio::ip::tcp::acceptor& acceptor, bool update);
    using XDatagramSocket = XDevsimDatagramSocket;

    void xreceive (XDatagramSocket& socket);
    void xheartBeat();
    void xbroadcast (int deviceIndex, std::vector<std::uint8_t> datagram);
    void xclient (const std::vector<std::string>& words, XAnswer answer);
    std::string xcommand (const std::vector<std::string>& words);
    std::string xknob (XDevsimPelmorDevice& device, const std::string& knob, const std::string& value);

    /** Moves a device to the address it was configured with, as a real one
        does after a network change: the address joins the interface of its
        old one, and the device answers and announces from there. */
    void xmove (XDevsimPelmorDevice& device);

    /** Sends one "Update" frame of pairs on every update connection of
        device, but those of the setter's controller (its address) when a
        controller's set is told; how many connections it went to. */
    int xsendUpdate (XDevsimPelmorDevice& device, const std::vector<std::pair<std::string, std::string>>& pairs,
                     const XSession* setter = nullptr);

    /** Ends the connections of a device. */
    void xdisconnect (int deviceIndex);

    /** The devices that n names ("all", or a number); empty when none. */
    std::vector<XDevsimPelmorDevice*> xselect (const std::string& n);

    asio::io_context& loop;
    std::vector<std::unique_ptr<XDevsimPelmorDevice>> devices;
    std::vector<std::string> startModels, startNames;
    std::map<std::uint32_t, int> deviceByAddress;
    std::map<unsigned short, std::unique_ptr<asio::ip::tcp::acceptor>> acceptors;
    std::vector<std::unique_ptr<XDatagramSocket>> deviceSockets;
    std::vector<std::unique_ptr<XDatagramSocket>> retiredSockets;   ///< closed, kept until the loop ends
    std::unique_ptr<XDatagramSocket> broadcastSocket;
    asio::steady_timer heartBeatTimer;
    std::set<std::shared_ptr<XSession>> sessions;
    bool stopped = false;
};
