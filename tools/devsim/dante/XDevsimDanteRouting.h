#pragma once

#include "XDevsimDanteRouter.h"

#include <asio.hpp>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

//==============================================================================
/**
    The routing side of the simulated Dante devices: one UDP socket per device
    on its address and the port its "_netaudio-arc" record gives (4440), fed
    to the device's XDevsimDanteRouter, and a second socket per device for the
    "reply from another port" knob.

    Control commands (after "dante"; I counts from 1, "all" for every device):
      knob I drop N           the next N requests go unanswered
      knob I split N          list answers carry at most N entries (0: as many as fit)
      knob I otherport on|off answers leave from port 4441
      knob I slow MS          each answer waits MS milliseconds
      knob I capchange on     the device gains (or loses again) a receive channel
      routing I               "ok" and a summary of the device's routing state
      sub I RX                "ok CHANNEL@DEVICE" of receive channel RX, or "ok -"
      rxname I RX             "ok NAME" of receive channel RX
      labels I TX             "ok LABEL,..." of transmit channel TX, or "ok -"
      mute I rx|tx N          "ok 1" or "ok 0"
      conmon I identified     "ok N": identify requests the device has had
      conmon I rate           "ok RATE": the device's sample rate
      conmon I state          "ok rate R encoding E preferred 0|1 slaveonly 0|1
                          txerrors N rxerrors N resets N identified N"
      conmon I received TYPE  "ok N HEX": how many Audinate bodies of TYPE came,
                          and the last one ("ok 0 -" when none)
      conmon I peers          "ok N": conmon peers it serves now
      conmon I silent on|off  the conmon link goes unanswered
      conmon I push TYPE      the status of TYPE to every conmon peer
      conmon I|all burst TYPE N [PACE]   N statuses of TYPE from each device to
                          its peers, PACE per device each millisecond, or each
                          second when given as "N/s" (all at once without)
      conmon I skip N         the device's next N status numbers are used up
                          unsent, as statuses lost on the way

    Each device also serves the conmon link (XDevsimDanteConmon) on its
    "_netaudio-cmc" port (8800) and, after an ARCP request changed its
    channels, labels, flows or properties, sends the matching change notices
    to its conmon peers.

    Everything runs on the simulator's event loop.
*/
class XDevsimDanteRouting
{
public:
    /** Told of a rename a request asked for: (device from 1, new name). */
    using XRenameHandler = std::function<void (int index, const std::string& name)>;
    /** The name a device's DNS-SD records carry now. */
    using XAdvertisedName = std::function<std::string (int index)>;

    XDevsimDanteRouting (asio::io_context& loop, const std::string& profilesPath);
    ~XDevsimDanteRouting();

    /** Opens the sockets; false (reason on stderr) when one cannot be bound. */
    bool start (const std::vector<asio::ip::address_v4>& addresses, const std::vector<std::string>& names,
                int channels, const std::string& arcpVersion, XRenameHandler onRename, XAdvertisedName advertised);
    void stop();

    void setChannels (int channels);
    void setArcpVersion (int index, const std::string& version);
    void setName (int index, const std::string& name);

    /** The model of device index's profile ("" before start). */
    std::string model (int index) const;

    /** A routing command (see the class comment); "" when the words are not one. */
    std::string control (const std::vector<std::string>& words);

private:
    struct Device;
    void receive (Device& device);
    void reply (Device& device, std::vector<std::uint8_t> message, const asio::ip::udp::endpoint& to);
    void receiveConmon (Device& device);
    void sendConmon (Device& device, const std::vector<std::uint8_t>& message, const asio::ip::udp::endpoint& to);
    void toPeers (Device& device, const std::vector<std::uint8_t>& message);
    /** count statuses of type from each target, perSecond of each a second
        (all at once when 0). */
    void burst (std::vector<Device*> targets, std::uint16_t type, int count, double perSecond);

    asio::io_context& loop;
    std::vector<XDevsimDanteProfile> profiles;
    std::vector<std::unique_ptr<Device>> devices;
    XAdvertisedName advertisedName;
    std::list<asio::steady_timer> bursts;
};
