#include "XUDPGenericServer.h"

#include <definitions/thirdparty/XGenericProtocolDescription.h>
#include <network/core/XNetworkThreadCleanupManager.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>

XUDPGenericServer::XUDPGenericServer (int p, bool& ok, const XGenericProtocolDescription* d, const juce::String& ip)
    : XUDPServer (p, ok), protocol (d), deviceIP (ip)
{
}

XUDPGenericServer::~XUDPGenericServer()
{
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);
}

void XUDPGenericServer::XaddListener (XGenericProtocolListener* listener)
{
    const juce::ScopedLock sl (listenerLock);

    if (listener != nullptr)
        genericListeners.addIfNotAlreadyThere (listener);
}

void XUDPGenericServer::XremoveListener (XGenericProtocolListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    genericListeners.removeFirstMatchingValue (listener);
}

bool XUDPGenericServer::xreadStep()
{
    if (xwaitForDatagram (C_passWaitMs) != 1)
        return false;

    juce::String senderIP;
    int senderPort = 0;
    const int free = receiveBuffer.XgetFreeCount();

    // A datagram longer than the room left is cut to it; with no room left
    // it is read and dropped.
    const int n = xreadDatagram (free > 0 ? receiveBuffer.XgetFreeSpace() : overflow, free > 0 ? free : (int) sizeof (overflow),
                                 senderIP, senderPort);

    if (n < 0)
        return false;

    if (senderIP != deviceIP)
        XLogger::Xlog (XLOG_DEBUG, "XUDPGenericServer->run: Datagram from " + senderIP + ":" + juce::String (senderPort)
                                       + " on port " + juce::String (XgetBoundPort()) + " taken as from " + deviceIP);

    if (free > 0)
        receiveBuffer.XcommitReceived (n);

    return true;
}

int XUDPGenericServer::xpass()
{
    switch (protocol != nullptr ? protocol->frameType : X_FRAME_TYPE_NONE)
    {
        case X_USE_IP_FRAME:
            return xreadStep() ? receiveBuffer.XtakeAll (message) : -1;

        case X_STOP_BYTE_ONLY:
            xreadStep();
            return receiveBuffer.XtakeStopFrame (protocol->stopBytes, message);

        case X_START_STOP_BYTE:
            // A second message of one datagram waits in the buffer; it is cut
            // in the next pass whether or not a datagram comes.
            xreadStep();
            return receiveBuffer.XtakeStartStopFrame (protocol->startBytes, protocol->stopBytes, message);

        default:
            // No framing: datagrams are taken off the port and dropped, so the
            // thread waits like any other instead of spinning.
            xreadStep();
            return -1;
    }
}

void XUDPGenericServer::run()
{
    XThreadName::XnameCurrentThread();
    const int boundPort = XgetBoundPort();

    if (! xhasSocket())
    {
        XLogger::Xlog (XLOG_ERROR, "XUDPGenericServer->run: Not able to run UDP Server Thread on port " + juce::String (port));
        return;
    }

    stopped = false;

    while (! threadShouldExit() && ! stopped)
    {
        try
        {
            const int length = xpass();

            if (length <= 0)
            {
                receiveBuffer.Xclear();
                continue;
            }

            if (XLogger::C_networkCapture)
                XLogger::XnetworkCapture (deviceIP, boundPort, XCAPTURE_RECEIVE, message, (unsigned int) length);

            juce::String ip (deviceIP);
            const juce::ScopedLock sl (listenerLock);

            for (int i = genericListeners.size(); i > 0; --i)
            {
                i = juce::jmin (i, genericListeners.size());

                if (i == 0)
                    break;

                genericListeners.getUnchecked (i - 1)->XgenericMessageHandler (X_TRANSPORT_UDP, ip, port, message, (unsigned int) length);
            }
        }
        catch (...)
        {
            XLogger::Xlog (XLOG_ERROR, "XUDPGenericServer->run: Exception detected! Skipping message...");
        }
    }
}
