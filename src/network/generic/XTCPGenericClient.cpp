#include "XTCPGenericClient.h"

#include <network/core/XConnectionThreads.h>
#include <network/core/XNetworkThreadCleanupManager.h>
#include <network/core/XNetworkTimerManager.h>

#include <base/core/XLogger.h>
#include <definitions/thirdparty/XGenericProtocolDescription.h>

XTCPGenericClient::~XTCPGenericClient()
{
    // Owners stop the client first; one deleted without it stops here.
    if (XgetConnectionCount() > 0)
        XstopClient();

    if (auto* timer = XNetworkTimerManager::XgetExistingInstance())
        timer->XremoveTimerListener (this);

    gate->Xclose();
}

void XTCPGenericClient::XstartClient()
{
    if (auto* timer = XNetworkTimerManager::XgetInstance())
        timer->XaddTimerListener (this);

    const juce::ScopedLock sl (lock);
    running = true;
}

int XTCPGenericClient::XgetConnectionCount() const
{
    const juce::ScopedLock sl (lock);
    return (int) pool.size();
}

bool XTCPGenericClient::XisBackingOff (const juce::String& ip, int port) const
{
    const juce::ScopedLock sl (lock);
    return backOff.count (xkey (ip, port)) != 0;
}

//==============================================================================
XTCPGenericClientConnection* XTCPGenericClient::xlend (XTCPGenericClientConnection* connection, bool closeWhenIdle)
{
    if (! connection->XisConnected())
        return nullptr;

    connection->xaddUse (1);
    connection->closeWhenIdle = closeWhenIdle;

    if (! connection->isThreadRunning())
        connection->startThread();

    return connection;
}

XTCPGenericClientConnection* XTCPGenericClient::xdetach (std::map<juce::String, XTCPGenericClientConnection*>::iterator pooled)
{
    auto* connection = pooled->second;
    pool.erase (pooled);
    connection->connected = false;

    if (connection->XgetActiveUses() == 0)
        return connection;

    retiring.add (connection);
    return nullptr;
}

XTCPGenericClientConnection* XTCPGenericClient::xlendPooled (const juce::String& key, const XGenericProtocolDescription* protocol,
                                                              bool closeWhenIdle)
{
    auto* connection = pool.at (key);

    if (connection->XgetProtocol() != protocol)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPGenericClient->xgetConnection: Detected a different protocol for connection. Abort!");
        return nullptr;
    }

    return xlend (connection, closeWhenIdle);
}

XTCPGenericClientConnection* XTCPGenericClient::xgetConnection (const juce::String& ip, int port,
                                                                const XGenericProtocolDescription* protocol,
                                                                bool closeWhenIdle, bool create, bool& created)
{
    const auto key = xkey (ip, port);
    const char* const notRunning = "XTCPGenericClient->xgetConnection: TCP client service NOT running or exiting!";
    created = false;
    XTCPGenericClientConnection* closed = nullptr;
    bool backingOff = false;

    {
        const juce::ScopedLock sl (lock);

        if (! running)
        {
            XLogger::Xlog (XLOG_WARNING, notRunning);
            return nullptr;
        }

        const auto pooled = pool.find (key);

        // A connection closed by the device (a refused password) would only
        // leave the pool at the next tick, and a command sent meanwhile would
        // be lost: the command gets a fresh connection now.
        if (pooled != pool.end() && create && ! pooled->second->XisConnected() && pooled->second->XgetProtocol() == protocol)
            closed = xdetach (pooled);
        else if (pooled != pool.end())
            return xlendPooled (key, protocol, closeWhenIdle);

        backingOff = backOff.count (key) != 0 || ! create;
    }

    // Closing waits for the connection's reader: never under the lock.
    if (closed != nullptr)
        xretire (closed);

    if (backingOff)
        return nullptr;

    if (! portCheck.Xadmit (ip, port))
        return nullptr;

    const bool greeted = protocol != nullptr && protocol->authentication != X_AUTH_NONE;

    for (int attempt = 0;; ++attempt)
    {
        // Connecting takes up to the connect time-out: never under the client's
        // lock, which the network tick on the message thread takes too.
        const auto attemptStart = juce::Time::getMillisecondCounter();
        std::unique_ptr<XTCPGenericClientConnection> fresh (new XTCPGenericClientConnection (ip, port, protocol, limits, gate));
        created = true;
        juce::String password;

        if (greeted)
        {
            password = xpassword (key);

            // Greeted before anyone can send on it, so that no command goes out
            // without the prefix the greeting asks for.
            fresh->XgreetDevice (password, C_greetingBudgetMs);
        }

        XTCPGenericClientConnection* stale = nullptr;

        if (! fresh->XisConnected())
        {
            {
                const juce::ScopedLock sl (lock);
                backOff.emplace (key, XgetBackOffTicks (ip, port, (int) (juce::Time::getMillisecondCounter() - attemptStart)));
            }

            // What the device showed last is stale now: its views show it
            // unknown until it answers again.
            auto remote = ip;
            const auto receivers = xlisteners();

            for (int i = receivers.size(); --i >= 0;)
                receivers.getUnchecked (i)->XgenericDeviceUnreachableHandler (remote, port);

            return nullptr;     // its thread never ran, so it goes at once
        }

        {
            const juce::ScopedLock sl (lock);

            if (! running)
            {
                XLogger::Xlog (XLOG_WARNING, notRunning);
                return nullptr;
            }

            // Another caller connected meanwhile: its connection is the pool's.
            if (pool.count (key) != 0)
                return xlendPooled (key, protocol, closeWhenIdle);

            // The password changed while this connection was greeted: it would
            // answer with the old one's digest, and every command on it would
            // be refused, so a connection greeted with the new one takes its
            // place (once: a password that keeps changing is the last one's).
            if (greeted && attempt == 0 && xpassword (key) != password)
            {
                stale = fresh.release();
            }
            else
            {
                {
                    const juce::ScopedLock ll (fresh->listenerLock);
                    fresh->listeners.addIfNotAlreadyThere (this);
                }

                auto* connection = fresh.release();
                pool.emplace (key, connection);
                return xlend (connection, closeWhenIdle);
            }
        }

        // Closing waits for the connection's reader: never under the lock.
        xretire (stale);
    }
}

void XTCPGenericClient::XgiveBackConnection (XTCPGenericClientConnection* connection)
{
    if (connection == nullptr)
        return;

    const juce::ScopedLock sl (lock);
    connection->xaddUse (-1);
}

void XTCPGenericClient::XreleaseConnection (const juce::String& ip, int port, const XGenericProtocolDescription* protocol)
{
    const juce::ScopedLock sl (lock);
    const auto pooled = pool.find (xkey (ip, port));

    if (pooled == pool.end() || pooled->second->XgetProtocol() != protocol)
        return;

    pooled->second->connected = false;
    pooled->second->xaddUse (-1);
}

void XTCPGenericClient::XinactivateAllConnections()
{
    const juce::ScopedLock sl (lock);

    for (auto& entry : pool)
        entry.second->connected = false;
}

//==============================================================================
bool XTCPGenericClient::XsendMessage (const juce::String& ip, int port, const XGenericProtocolDescription* protocol,
                                      bool closeWhenIdle, const void* bytes, unsigned int length)
{
    bool created = false;
    auto* connection = xgetConnection (ip, port, protocol, closeWhenIdle, true, created);

    if (connection == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPGenericClient->XsendMessage: Failed to get connection! Aborted!");
        return false;
    }

    const bool sent = connection->XsendCommand (bytes, length);
    XgiveBackConnection (connection);
    return sent;
}

bool XTCPGenericClient::XsendStartupMessage (const juce::String& ip, int port, const XGenericProtocolDescription* protocol,
                                             bool closeWhenIdle, const juce::Array<const unsigned char*>& messages,
                                             const juce::Array<int>& lengths, const juce::Array<int>& gaps)
{
    bool created = false;
    auto* connection = xgetConnection (ip, port, protocol, closeWhenIdle, true, created);

    if (connection == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XTCPGenericClient->XsendStartupMessage: Failed to get connection! Aborted!");
        return false;
    }

    if (! created)
    {
        XgiveBackConnection (connection);
        return true;
    }

    bool allSent = true;

    for (int i = 0; i < messages.size(); ++i)
    {
        const int length = juce::jmax (0, lengths[i]);

        if (! connection->XsendMessage (messages.getUnchecked (i), (unsigned int) length))
            allSent = false;

        if (gaps[i] > 0 && i < messages.size() - 1)
            juce::Thread::sleep (gaps[i]);
    }

    XgiveBackConnection (connection);
    return allSent;
}

void XTCPGenericClient::XsetPassword (const juce::String& ip, int port, const juce::String& password)
{
    XTCPGenericClientConnection* idle = nullptr;

    {
        const juce::ScopedLock sl (lock);
        const auto key = xkey (ip, port);

        if (xpassword (key) == password)
            return;

        if (password.isEmpty())
            passwords.erase (key);
        else
            passwords[key] = password;

        {
            const juce::ScopedLock rl (refusedLock);
            refused.erase (key);
        }

        // A connection greeted with the old password answers with the old
        // digest: it leaves the pool now, so that the very next request greets
        // a fresh one rather than finding none until the tick.
        const auto pooled = pool.find (key);

        if (pooled != pool.end())
            idle = xdetach (pooled);
    }

    if (idle != nullptr)
        xretire (idle);
}

//==============================================================================
void XTCPGenericClient::XaddListener (XGenericProtocolListener* listener)
{
    const juce::ScopedLock sl (listenerLock);

    if (listener != nullptr)
        listeners.addIfNotAlreadyThere (listener);
}

void XTCPGenericClient::XremoveListener (XGenericProtocolListener* listener)
{
    const juce::ScopedLock sl (listenerLock);
    listeners.removeFirstMatchingValue (listener);
}

juce::Array<XGenericProtocolListener*> XTCPGenericClient::xlisteners() const
{
    const juce::ScopedLock sl (listenerLock);
    return listeners;
}

void XTCPGenericClient::XgenericMessageHandler (KavrelControlTransportType transport, juce::String& ip, int port,
                                                void* data, unsigned int length)
{
    // An answer means the device takes what is sent: a later refusal is news.
    {
        const juce::ScopedLock rl (refusedLock);
        refused.erase (xkey (ip, port));
    }

    const auto receivers = xlisteners();

    for (int i = receivers.size(); --i >= 0;)
        receivers.getUnchecked (i)->XgenericMessageHandler (transport, ip, port, data, length);
}

void XTCPGenericClient::XgenericPasswordRefusedHandler (juce::String& ip, int port, bool passwordGiven)
{
    const auto key = xkey (ip, port);

    // Every command of a refused device meets the same refusal, each on a
    // connection of its own: the log says it once until the device answers
    // or the password changes.
    {
        const juce::ScopedLock rl (refusedLock);

        if (! refused.insert (key).second)
            return;
    }

    XLogger::Xlog (XLOG_ERROR, "XTCPGenericClient->XgenericPasswordRefusedHandler: The PJLink projector at " + key
                                   + (passwordGiven ? " refused the password (PJLINK ERRA): check the device's Password"
                                                    : " asks for a password, and the device's Password is empty: it refuses every command (PJLINK ERRA)"));

    const auto receivers = xlisteners();

    for (int i = receivers.size(); --i >= 0;)
        receivers.getUnchecked (i)->XgenericPasswordRefusedHandler (ip, port, passwordGiven);
}

//==============================================================================
void XTCPGenericClient::XsetPollPeriod (const juce::String& ip, int port, int milliseconds)
{
    const juce::ScopedLock sl (lock);

    const auto key = xkey (ip, port);

    // Several lists of periodic messages may query one address: the soonest
    // of their queries is the one that tries it again.
    if (milliseconds <= 0)
        pollPeriods.erase (key);
    else if (const auto known = pollPeriods.find (key); known == pollPeriods.end() || milliseconds < known->second)
        pollPeriods[key] = milliseconds;
}

void XTCPGenericClient::XclearPollPeriods()
{
    const juce::ScopedLock sl (lock);
    pollPeriods.clear();
}

int XTCPGenericClient::XgetBackOffTicks (const juce::String& ip, int port, int attemptMs) const
{
    const juce::ScopedLock sl (lock);
    const auto found = pollPeriods.find (xkey (ip, port));

    if (found == pollPeriods.end())
        return limits.backOffTicks;

    // The hold ends at the latest one tick after its count runs out; the
    // next periodic message comes a period after the one that failed.
    return juce::jlimit (1, juce::jmax (1, limits.backOffTicks), (found->second - juce::jmax (0, attemptMs)) / 1000 - 1);
}

juce::String XTCPGenericClient::xpassword (const juce::String& key) const
{
    const juce::ScopedLock sl (lock);
    const auto found = passwords.find (key);
    return found == passwords.end() ? juce::String() : found->second;
}

void XTCPGenericClient::xretire (XTCPGenericClientConnection* connection)
{
    connection->XcloseConnection();

    {
        const juce::ScopedLock ll (connection->listenerLock);
        connection->listeners.removeAllInstancesOf (this);
    }

    XNetworkThreadCleanupManager::XgetInstance()->XaddThreadToCleanup (connection);
}

void XTCPGenericClient::XtimerCallback()
{
    juce::Array<XTCPGenericClientConnection*> removed;

    {
        const juce::ScopedLock sl (lock);

        for (auto entry = pool.begin(); entry != pool.end();)
        {
            auto* connection = entry->second;
            bool remove = false;

            if (connection->XgetActiveUses() == 0)
            {
                if (idleTimeout == -1 || ! connection->XisConnected())
                    remove = true;
                else if (connection->closeWhenIdle)
                    remove = (connection->idleTime += 1000) > idleTimeout;
            }

            if (remove)
            {
                removed.addIfNotAlreadyThere (connection);
                entry = pool.erase (entry);
            }
            else
            {
                ++entry;
            }
        }

        for (int i = retiring.size(); --i >= 0;)
        {
            if (retiring.getUnchecked (i)->XgetActiveUses() == 0)
            {
                removed.addIfNotAlreadyThere (retiring.getUnchecked (i));
                retiring.remove (i);
            }
        }

        for (auto entry = backOff.begin(); entry != backOff.end();)
        {
            if (entry->second <= 1)
                entry = backOff.erase (entry);
            else
                (entry++)->second -= 1;
        }
    }

    // Closing waits for at most one framed read of the connection's reader.
    for (auto* connection : removed)
        xretire (connection);
}

void XTCPGenericClient::XstopClient()
{
    XleaveTickAndHalt (this, lock, running);

    XstopConnectionThreads ([this]
                            {
                                const juce::ScopedLock sl (lock);
                                juce::Array<XTCPGenericClientConnection*> current;

                                for (auto& entry : pool)
                                    current.add (entry.second);

                                current.addArray (retiring);
                                return current;
                            },
                            [this]
                            {
                                const juce::ScopedLock sl (lock);

                                for (auto& entry : pool)
                                    if (entry.second->XgetActiveUses() > 0)
                                        return true;

                                for (auto* connection : retiring)
                                    if (connection->XgetActiveUses() > 0)
                                        return true;

                                return false;
                            },
                            threadStopLimitMs, limits.stopPauseMs);

    std::map<juce::String, XTCPGenericClientConnection*> stopped;

    {
        const juce::ScopedLock sl (lock);
        stopped.swap (pool);

        for (int i = 0; i < retiring.size(); ++i)
            stopped.emplace ("retiring " + juce::String (i), retiring.getUnchecked (i));

        retiring.clear();
    }

    for (auto& entry : stopped)
    {
        {
            const juce::ScopedLock ll (entry.second->listenerLock);
            entry.second->listeners.removeAllInstancesOf (this);
        }

        delete entry.second;
    }
}
