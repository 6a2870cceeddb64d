#include "XUDPPelmorServer.h"
#include "XPelmorFrameAssembler.h"
#include "XPelmorFrameRules.h"

#include <network/core/XNetworkThreadCleanupManager.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>

#include <cstring>
#include <map>
#include <memory>

const juce::String XUDPPelmorServer::C_serverName ("Pelmor_UDP");

namespace
{
    /** The part of a frame one sender has sent so far. */
    struct XPartialFrame
    {
        XPelmorFrameAssembler assembler { (juce::uint32) XUDPPelmorServer::C_bufferSize };
        juce::uint32 lastArrival = 0;
    };
}

XUDPPelmorServer::XUDPPelmorServer (int portNumber, bool& ok)
    : XUDPServer (portNumber, ok)
{
    isWholeMessage = [] (const unsigned char* data, int size)
    {
        return size >= 2 && size <= C_bufferSize && data[0] == 0x1B && data[size - 1] == 0x0D
               && std::memchr (data, 0x0D, (size_t) size - 1) == nullptr;
    };

    recordMessage = [] (int onPort, const unsigned char* data, unsigned int size)
    {
        XPelmorFrameRules::Xcapture (C_serverName, onPort, XCAPTURE_RECEIVE, data, size);
    };

    // Every device on the network sends a heartbeat a second; read as they
    // came, hundreds of them woke the port hundreds of times a second.
    isUnhurried = [] (const unsigned char* data, int size)
    {
        return XPelmorMessage::XobtainValidateCommandID (data, (unsigned int) size) == PELMOR_COMMAND_HEART_BEAT;
    };

    xsetPortGatherWindow (C_heartBeatGatherMs);
}

XUDPPelmorServer::~XUDPPelmorServer()
{
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);
}

void XUDPPelmorServer::run()
{
    XThreadName::XnameCurrentThread();
    if (! xhasSocket())
    {
        XLogger::Xlog (XLOG_ERROR, "XUDPPelmorServer->run: Not able to run UDP Server Thread on port " + juce::String (port));
        return;
    }

    xbeginReceiving();

    unsigned char datagram[C_bufferSize];
    juce::MemoryBlock frame ((size_t) C_bufferSize);
    std::map<juce::String, std::unique_ptr<XPartialFrame>> partials;

    while (! threadShouldExit() && ! stopped)
    {
        try
        {
            const int ready = xwaitForDatagram (idleWaitMs);
            const auto now = juce::Time::getMillisecondCounter();

            for (auto i = partials.begin(); i != partials.end();)
                i = now - i->second->lastArrival > (juce::uint32) receiveSliceMs ? partials.erase (i) : std::next (i);

            if (ready != 1 || stopped)
                continue;

            juce::String senderIP;
            int senderPort = 0;
            const int n = xreadDatagram (datagram, C_bufferSize, senderIP, senderPort);

            if (n <= 0)
                continue;

            auto& partial = partials[senderIP + ":" + juce::String (senderPort)];

            if (partial == nullptr)
                partial = std::make_unique<XPartialFrame>();

            auto& assembler = partial->assembler;

            if (! assembler.Xappend (datagram, (size_t) n))
            {
                assembler.Xclear();
                assembler.Xappend (datagram, (size_t) n);
            }

            for (;;)
            {
                juce::uint32 length = 0;
                const auto result = assembler.XnextFrame (frame, length);

                if (result == XPelmorFrameAssembler::XOVERFLOW)
                    assembler.Xclear();

                if (result != XPelmorFrameAssembler::XFRAME)
                    break;

                auto* bytes = static_cast<unsigned char*> (frame.getData());
                XPelmorFrameRules::Xcapture (C_serverName, port, XCAPTURE_RECEIVE, bytes, length);
                xassignProcessor (XNETWORK_PROTOCOL_PELMOR, bytes, length, senderIP, senderPort);
            }

            partial->lastArrival = now;

            if (assembler.XgetBufferedSize() == 0)
                partials.erase (senderIP + ":" + juce::String (senderPort));
        }
        catch (...)
        {
            XLogger::Xlog (XLOG_ERROR, "XUDPPelmorServer->run: Exception detected! Skipping message...");
        }
    }

    xendReceiving();
}
