// The Pelmor service's readers of the network: datagrams on its UDP port
// (heartbeats, device information, UDP tests, "Run" requests), requests on a
// device-side TCP server (the responder answering as a device does), and
// frames of a device's update connection handed to the DSP listeners (the DSP
// proxy manager, made here and deleted in the shut-down's order). The
// service runs without its clients and servers, so it sends nothing.
//
// Input: one byte choosing the reader (modulo 3), then the frame. For the
// update path two more bytes come first: the port and the device id's last
// byte.

#include "XFuzzTarget.h"

#include <network/pelmor/service/XPelmorService.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/core/XProxyShutdown.h>

KAVREL_FUZZ_TARGET (PelmorService)
{
    XFuzzScope scope;
    XFuzzInput input (data, size);
    auto* service = XPelmorService::XgetInstance();

    const int reader = input.takeByte() % 3;

    if (reader == 0)
    {
        auto frame = input.takeRest();
        unsigned char status = 0;
        service->XudpMessageHandler (frame, (unsigned int) frame.getSize(), &status);
    }
    else if (reader == 1)
    {
        auto request = input.takeRest();
        juce::MemoryBlock reply (64);
        unsigned int replyLength = (unsigned int) reply.getSize();
        unsigned char status = 0;
        service->XtcpMessageHandler (1, request, (unsigned int) request.getSize(), reply, &replyLength, &status);
        XfuzzCheck (replyLength <= reply.getSize(), "a reply fits its block");
    }
    else
    {
        const int port = input.takeByte() % 2 == 0 ? XPelmorService::C_updatePort : XPelmorService::C_controlPort;
        const juce::uint64 deviceID = 0x0050C2000000ull | input.takeByte();
        auto frame = input.takeRest();
        juce::String ip ("127.0.0.2");

        // As the start-up does; the manager leaves the list when deleted.
        service->dspListeners.XaddListener (XDSPProxyManager::XgetInstance());
        service->XpelmorMessageHandler (deviceID, ip, port, frame, (unsigned int) frame.getSize());
    }

    // The managers go in the application's shut-down order: left to the end
    // of the process, the DSP proxy manager would outlive the services it
    // leaves on its way out.
    XProxyShutdown::XdeleteManagers();
    return 0;
}
