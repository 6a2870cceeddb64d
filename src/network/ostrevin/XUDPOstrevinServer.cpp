#include "XUDPOstrevinServer.h"
#include "XOstrevinCPUDeviceInfo.h"

#include <network/core/XNetworkThreadCleanupManager.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>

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
    XThreadName::XnameCurrentThread();
    juce::HeapBlock<juce::uint8> data ((size_t) C_readSize);

    xrunReceiveLoop ("XUDPOstrevinServer", data.get(), C_readSize,
                     [this, &data] (int received, const juce::String& senderIP, int senderPort)
    {
        if (received <= 0)
            return;

        if (data[0] != XOstrevinMessage::C_startByte)
        {
            XLogger::Xlog (XLOG_DEBUG, "XUDPOstrevinServer->run: Invalid Start Byte Read \"" + juce::String ((int) (signed char) data[0])
                                           + "\". Ignore message.");
            return;
        }

        const juce::uint32 length = received >= 3 ? XOstrevinBytes::XreadUint16 (data.get() + 1) : 1;
        const juce::uint32 frameSize = length + 2;

        if ((juce::uint32) received < frameSize || data[length + 1] != XOstrevinMessage::C_endByte)
        {
            XLogger::Xlog (XLOG_DEBUG, "XUDPOstrevinServer->run: Message buffer \"" + juce::String (received)
                                           + "\" shorter than expected message size \"" + juce::String (frameSize)
                                           + "\". Ignore message.");
            return;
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

                return;
            }
        }

        if (XLogger::C_networkCapture)
            capture (port, XCAPTURE_RECEIVE, data.get(), frameSize);

        xassignProcessor (XNETWORK_PROTOCOL_OSTREVIN, data.get(), frameSize, senderIP, senderPort);
    });
}
