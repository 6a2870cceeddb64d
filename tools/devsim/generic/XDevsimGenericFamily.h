#pragma once

#include "../XDevsimFamily.h"
#include "XDevsimGenericScenario.h"

#include <chrono>
#include <deque>
#include <memory>

//==============================================================================
/**
    Scripted peers for the protocols that users describe in XML: devices of
    other makers as the generic TCP client and UDP server meet them. Each
    device listens on its own address and runs its script
    (XDevsimGenericScenario) of literal bytes: it expects, replies, sends by
    itself, in chunks or several frames at once, from other addresses, closes
    and waits. It shares no code with the application's codec, so a message
    the application builds wrongly cannot pass as right.

    Every frame (TCP read or datagram) is logged with its time, transport,
    port, sender and bytes, on stdout and in the device's log.

    Until a script is loaded a device runs the one named by the environment
    variable KAVREL_DEVSIM_GENERIC_SCENARIO, or listens on TCP port 5000 and
    UDP port 5001 and logs what arrives.

    Control commands ("generic" then one of these; n is a device number or
    "all"): load n PATH (a new script: listeners, connection, counters and log
    start afresh; answers "ok steps S"); status n ("ok step D of S matched M
    mismatched X connections C errors E", D the steps done); log n PATH (writes
    the device's log lines to PATH, "ok lines L").
*/
class XDevsimGenericFamily : public XDevsimFamily
{
public:
    explicit XDevsimGenericFamily (asio::io_context& loop);
    ~XDevsimGenericFamily() override;

    std::string name() const override  { return "generic"; }
    bool start (const std::vector<asio::ip::address_v4>& addresses) override;
    void control (const std::vector<std::string>& words, XAnswer answer) override;
    void stop() override;

private:
    struct XDevice;
    class XConnection;

    std::string xcommand (const std::vector<std::string>& words);
    bool xload (XDevice& device, const std::string& scriptText, std::string& error);

    asio::io_context& loop;
    std::vector<std::unique_ptr<XDevice>> devices;
    const std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};
