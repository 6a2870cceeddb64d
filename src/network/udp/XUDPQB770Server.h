#pragma once

#include "XUDPServer.h"

//==============================================================================
/**
    Receives the answers of QB770 IP-to-serial bridges to the QB770 service's
    discovery and configuration broadcasts, on port 1500, the port those
    broadcasts go out from. Only datagrams of exactly 35 bytes pass; they reach
    the server listeners tagged XNETWORK_PROTOCOL_QB770.
*/
class XUDPQB770Server : public XUDPServer
{
public:
    XUDPQB770Server (int portNumber, bool& ok) : XUDPServer (portNumber, ok) {}
    ~XUDPQB770Server() override;

    /** The capture name of received datagrams: "QB770_UDP". */
    static const juce::String C_serverName;

    /** The length of every bridge answer. */
    static constexpr int C_answerSize = 35;

private:
    void run() override;
};
