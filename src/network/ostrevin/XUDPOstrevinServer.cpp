#include "XUDPOstrevinServer.h"
#include "XOstrevinCPUDeviceInfo.h"

#include <network/core/XNetworkThreadCleanupManager.h>

#include <base/core/XLogger.h>

const juce::String XUDPOstrevinServer::C_serverName ("Ostrevin_UDP");

namespace
{
    /** Records a frame; device information is recorded without its passwords. */
    void capture (int port, XNetworkCaptureType type, const juce::uint8* frame, juce::uint32 size)
    {
        juce::HeapBlock<juce::uint8> copy (size);
        std::memcpy (copy.get(), frame, size);
        XOstrevinCPUDeviceInfoMessage::XmaskPasswords (copy.get(), size);
        XLogger::XnetworkCapture (XUDPOstrevinServer::C_serverName, port, type, copy.get(), size);
    }
}

XUDPOstrevinServer::~XUDPOstrevinServer()
{
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);
}

void XUDPOstrevinServer::run()
{
    if (! xhasSocket())
    {
        XLogger::Xlog (XLOG_ERROR, "XUDPOstrevinServer->run: Not able to run UDP Server Thread on port " + juce::String (port));
        return;
    }

    xbeginReceiving();
    juce::HeapBlock<juce::uint8> data ((size_t) C_readSize);

    while (! threadShouldExit() && ! stopped)
    {
        try
        {
            if (xwaitForDatagram (idleWaitMs) != 1 || stopped)
                continue;

            juce::String senderIP;
            int senderPort = 0;
            const int received = xreadDatagram (data.get(), C_readSize, senderIP, senderPort);

            if (received <= 0)
                continue;

            if (data[0] != XOstrevinMessage::C_startByte)
            {
                XLogger::Xlog (XLOG_DEBUG, "XUDPOstrevinServer->run: Invalid Start Byte Read \"" + juce::String ((int) (signed char) data[0])
                                               + "\". Ignore message.");
                continue;
            }

            const juce::uint32 length = received >= 3 ? XOstrevinBytes::XreadUint16 (data.get() + 1) : 1;
            const juce::uint32 frameSize = length + 2;

            if ((juce::uint32) received < frameSize || data[length + 1] != XOstrevinMessage::C_endByte)
            {
                XLogger::Xlog (XLOG_DEBUG, "XUDPOstrevinServer->run: Message buffer \"" + juce::String (received)
                                               + "\" shorter than expected message size \"" + juce::String (frameSize)
                                               + "\". Ignore message.");
                continue;
            }

            if (filtering && ! messageFilters.isEmpty())
            {
                bool drop = false;

                for (int i = messageFilters.size(); --i >= 0;)
                {
                    bool vetoed = false;
                    messageFilters.getUnchecked (i)->XcheckMessageFilter (XNETWORK_PROTOCOL_OSTREVIN, data.get(), frameSize, &vetoed);
                    drop = drop || vetoed;
                }

                if (drop)
                {
                    if (XLogger::C_networkCapture)
                        capture (port, XCAPTURE_IGNORE, data.get(), frameSize);

                    continue;
                }
            }

            if (XLogger::C_networkCapture)
                capture (port, XCAPTURE_RECEIVE, data.get(), frameSize);

            xassignProcessor (XNETWORK_PROTOCOL_OSTREVIN, data.get(), frameSize, senderIP, senderPort);
        }
        catch (...)
        {
            XLogger::Xlog (XLOG_ERROR, "XUDPOstrevinServer->run: Exception detected! Skipping message...");
        }
    }

    xendReceiving();
}
