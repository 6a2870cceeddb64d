#pragma once

#include "XDevsimFamily.h"

#include <memory>

//==============================================================================
/**
    Simulated Dante devices as DNS-SD sees them: each device publishes, through
    the avahi daemon of the devices' namespace, its host name "dante-NN.local"
    with its own address, a media device ("_netaudio-arc._udp"), a conmon
    device ("_netaudio-cmc._udp") and one "_netaudio-chan._udp" instance per
    receive channel ("channel@device"), with authored TXT records; on request
    also the safe-mode and upgrade-mode types.

    Control commands (after "dante"), each answered "ok" or "error ...":
      channels N          every device gets N channels (1 to 512), republished;
                          answered once all are established
      settled             "ok" once every publication is established
      rename I NAME       device I (from 1) takes another name
      name I LENGTH       device I takes a generated name of LENGTH bytes
      goodbye I / hello I withdraws or republishes device I
      txt I VERSION       device I's media-device TXT gets "arcp_vers=VERSION"
      mode I safe|upgrade device I adds that advertisement
      flood N             N more media devices "flood-NNNNN" (0 withdraws them)
      list                "ok" and the device names

    With KAVREL_DEVSIM_AVAHI_BUSES (bus socket paths, comma-separated) the
    devices are published in blocks through one daemon per bus, as real
    devices each answer for themselves; otherwise all through the system
    bus's daemon.

    The avahi clients run on one thread of their own; commands lock it.
*/
class XDevsimDanteFamily : public XDevsimFamily
{
public:
    explicit XDevsimDanteFamily (asio::io_context& loop);
    ~XDevsimDanteFamily() override;

    std::string name() const override { return "dante"; }
    bool start (const std::vector<asio::ip::address_v4>& addresses) override;
    void control (const std::vector<std::string>& words, XAnswer answer) override;
    void stop() override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
