/*
 * Receives datagrams on the server's own thread and passes each non-empty one to the base class
 * for processing. The loop runs until the thread is asked to exit or the server is stopped, and
 * goes on after socket errors and exceptions. The Lua server's handler then calls its listeners
 * under a read lock, while adding and removing them takes the write lock.
 */
#include "XUDPControllerServer.h"
#include <network/core/XNetworkThreadCleanupManager.h>

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>

const juce::String XUDPControllerServer::C_serverName ("Controller_UDP");
const juce::String XUDPLuaServer::C_serverName ("Lua_UDP");

//==============================================================================
XUDPReadingServer::XUDPReadingServer (int p, bool& ok, const char* classPrefix, const juce::String& name)
    : XUDPServer (p, ok), prefix (classPrefix), captureName (name)
{
}

XUDPReadingServer::~XUDPReadingServer()
{
    // The thread has to end here, while prefix and captureName still exist; run() uses both, and
    // they are gone by the time the base destructor runs.
    stopThread (XNetworkThreadCleanupManager::C_stopLimitMs);
}

void XUDPReadingServer::run()
{
    XThreadName::XnameCurrentThread();
    // Returns before xbeginReceiving, so the two receiving calls stay paired.
    if (! xhasSocket())
    {
        XLogger::Xlog (XLOG_ERROR, prefix + "->run: Not able to run UDP Server Thread on port " + juce::String (port));
        return;
    }

    xbeginReceiving();
    unsigned char data[C_readSize];

    while (! threadShouldExit() && ! stopped)
    {
        try
        {
            if (! xhasSocket())
            {
                XLogger::Xlog (XLOG_ERROR, prefix + "->run: ***** UDP socket wait error ***** !");
                // Pauses so that a lost socket does not turn the loop into a busy spin.
                wait (receiveSliceMs);
                continue;
            }

            const int ready = xwaitForDatagram (idleWaitMs);

            if (ready == -1)
                XLogger::Xlog (XLOG_ERROR, prefix + "->run: ***** UDP socket wait error ***** !");

            // Checks stopped again because it may have been set during the wait; a datagram that
            // is ready by then is left unread.
            if (ready != 1 || stopped)
                continue;

            juce::String senderIP;
            int senderPort = 0;
            const int n = xreadDatagram (data, C_readSize, senderIP, senderPort);

            if (n == -1)
            {
                XLogger::Xlog (XLOG_ERROR, prefix + "->run: ***** UDP socket read error ***** !");
                continue;
            }

            if (n <= 0)
                continue;

            if (XLogger::C_networkCapture)
                XLogger::XnetworkCapture (captureName, port, XCAPTURE_RECEIVE, data, (unsigned int) n);

            xassignProcessor (XNETWORK_PROTOCOL_CONTROLLER, data, (unsigned int) n, senderIP, senderPort);
        }
        catch (...)
        {
            // Caught inside the loop, so an exception costs one message and not the thread.
            XLogger::Xlog (XLOG_ERROR, prefix + "->run: Exception detected! Skipping message...");
        }
    }

    xendReceiving();
}

//==============================================================================
bool XUDPControllerServer::XsendMessage (juce::String& ip, int destinationPort, void* data, unsigned int size)
{
    return xsend ("XUDPControllerServer->XsendMessage: ", ip, destinationPort, data, size);
}

//==============================================================================
void XUDPLuaServer::XaddLuaListener (XLuaNetworkListener* listener)
{
    const juce::ScopedWriteLock wl (listenerLock);

    if (listener != nullptr)
        luaListeners.addIfNotAlreadyThere (listener);
}

void XUDPLuaServer::XremoveLuaListener (XLuaNetworkListener* listener)
{
    // A handler running on another thread holds the read lock, so removal waits for it to finish.
    const juce::ScopedWriteLock wl (listenerLock);
    luaListeners.removeFirstMatchingValue (listener);
}

void XUDPLuaServer::XincomingUDPMessageHandler (juce::MemoryBlock& block, unsigned int size, unsigned char*)
{
    const juce::ScopedReadLock rl (listenerLock);

    for (int i = luaListeners.size(); i > 0; --i)
    {
        // A listener may remove listeners during its call, so the index is cut to the current
        // size. With three listeners, if the third removes itself and one other, i falls to 2, is
        // cut to 1, and the remaining listener is called. At 0 the loop must break, since
        // getUnchecked does no range check.
        i = juce::jmin (i, luaListeners.size());

        if (i == 0)
            break;

        luaListeners.getUnchecked (i - 1)->XudpLuaMessageHandler (serverID, block, size);
    }
}
