#pragma once

#include "../XDevsimFamily.h"
#include "../pelmor/XDevsimPelmorDevice.h"

#include <map>
#include <memory>
#include <set>

//==============================================================================
/**
    Simulated Halvercott DSPs: each answers HTTP/1.1 on port 8000 of its own
    address, one request per connection (the answer closes it).

    Each announces itself as the maker's network devices do: a Pelmor-protocol
    heartbeat from its own address to 255.255.255.255:19153 every second, with
    the model HALVERCOTT_DSP, its MAC 02-48-43-00-00-nn (n its number) and
    its control port 19170, where it answers the device-information request
    with its name ("Simulated N", N its place in the rig's list) among it
    (and the update connection on 19171 is taken and kept silent).

    - "GET /dspmodctrllist/0": the device's control list (JSON), by default two
      Audio Weaver modules: "Scaler1" (a scaler, its control "trimGain" of
      size "2") and "Tone1" (a tone, "freq" of size "1" and "amp" of size 1).
    - "GET /dspcName/...": "[v]" with the value stored for that path ("0"
      until one is).
    - "PUT /dspcName/..." with the body "[n]": stores n for that path.

    Control commands ("halvercott" then one of these; n is a device number or
    "all"): count; ip n; mac n; model n; reset; knob n name value (status: answer every request with that
    HTTP status; nonjson on/off: answer a body that is no JSON; delay ms);
    setvalue n path value; value n path; controllist n json (the rest of the
    line); requests n (the request lines so far, each followed by ";").
*/
class XDevsimHalvercottFamily : public XDevsimFamily
{
public:
    explicit XDevsimHalvercottFamily (asio::io_context& loop);
    ~XDevsimHalvercottFamily() override;

    std::string name() const override  { return "halvercott"; }
    bool start (const std::vector<asio::ip::address_v4>& addresses) override;
    void useNames (const std::vector<std::string>& names) override    { startNames = names; }
    void control (const std::vector<std::string>& words, XAnswer answer) override;
    void stop() override;

    static constexpr unsigned short C_httpPort = 8000;
    static constexpr unsigned short C_controlPort = 19170;
    static constexpr unsigned short C_updatePort = 19171;
    static constexpr unsigned short C_heartBeatPort = 19153;

    struct XDevice
    {
        std::string controlList;
        std::map<std::string, std::string> values;
        std::vector<std::string> requests;
        int forcedStatus = 0;
        bool nonJson = false;
        int delayMs = 0;
        std::unique_ptr<asio::ip::tcp::acceptor> acceptor;

        /** What it tells on the maker's discovery protocol. */
        std::unique_ptr<XDevsimPelmorDevice> identity;
        std::unique_ptr<asio::ip::tcp::acceptor> controlAcceptor, updateAcceptor;
        std::unique_ptr<XDevsimDatagramSocket> announcer;
    };

    /** The status and body a device answers to one request. */
    static std::pair<int, std::string> XanswerRequest (XDevice& device, const std::string& method,
                                                       const std::string& path, const std::string& body);

    static const char* const C_defaultControlList;

private:
    class XSession;
    class XIdentitySession;

    void xaccept (XDevice& device);
    void xacceptIdentity (XDevice& device, asio::ip::tcp::acceptor& acceptor, bool update);
    void xheartBeat();
    std::string xcommand (const std::vector<std::string>& words);

    asio::io_context& loop;
    std::vector<std::unique_ptr<XDevice>> devices;
    std::vector<std::string> startNames;
    std::set<std::shared_ptr<XSession>> sessions;
    std::set<std::shared_ptr<XIdentitySession>> identitySessions;
    asio::steady_timer heartBeatTimer;
    bool stopped = false;
};
