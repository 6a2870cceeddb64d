#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The bookkeeping the pooled TCP clients (XTCPClient, XTCPControllerClientBase)
    share: connections keyed by ip:port, each with a use count under its own
    lock, and back-offs counted in network ticks for remote ends that refused
    a connection.

    A connection type used here has useCount, useCountLock, idleTime,
    closeWhenIdle, active and XisActive(), and names XTCPConnectionPool its
    friend.

    Static only. Every function expects the caller to hold the pool's lock.
*/
struct XTCPConnectionPool
{
    template <class Connection>
    using Connections = juce::HashMap<juce::String, Connection*>;
    using BackOffs = juce::HashMap<juce::String, int>;

    /** The pool's key of a remote end. */
    static juce::String Xkey (const juce::String& ip, int port)    { return ip + ":" + juce::String (port); }

    /** Gives back a lent connection: its use count drops by one. */
    template <class Connection>
    static void XgiveBack (Connection& connection)
    {
        const juce::ScopedLock ul (connection.useCountLock);
        --connection.useCount;
    }

    /** Marks every connection inactive, so that no new send starts and an
        exchange still running ends. */
    template <class Connection>
    static void XinactivateAll (Connections<Connection>& connections)
    {
        for (typename Connections<Connection>::Iterator i (connections); i.next();)
            i.getValue()->active = false;
    }

    /** True while any connection is lent out. */
    template <class Connection>
    static bool XanyInUse (const Connections<Connection>& connections)
    {
        for (typename Connections<Connection>::Iterator i (connections); i.next();)
        {
            const juce::ScopedLock ul (i.getValue()->useCountLock);

            if (i.getValue()->useCount > 0)
                return true;
        }

        return false;
    }

    /** Every connection of the pool, which is empty afterwards. */
    template <class Connection>
    static juce::Array<Connection*> XtakeAll (Connections<Connection>& connections)
    {
        juce::Array<Connection*> taken;

        for (typename Connections<Connection>::Iterator i (connections); i.next();)
            taken.add (i.getValue());

        connections.clear();
        return taken;
    }

    /** One network tick (a second) of housekeeping. An unused connection
        leaves the pool when it is inactive, when idleLimit is -1, or when it
        closes when idle and its idle time, a second longer now, passes
        idleLimit; expired (connection) runs for that last kind before it
        leaves. Every back-off counts one tick down and ends at its last.

        @returns the connections taken out, which the caller retires once it
                 has let go of the pool's lock. */
    template <class Connection, class Expired>
    static juce::Array<Connection*> Xsweep (Connections<Connection>& connections, BackOffs& backOff,
                                            int idleLimit, Expired&& expired)
    {
        juce::Array<Connection*> removed;
        juce::StringArray keys;

        for (typename Connections<Connection>::Iterator i (connections); i.next();)
        {
            auto* connection = i.getValue();

            {
                const juce::ScopedLock ul (connection->useCountLock);

                if (connection->useCount > 0)
                    continue;
            }

            // Nobody holds the connection, so its own lock is free.
            if (idleLimit == -1 || ! connection->XisActive())
            {
                keys.add (i.getKey());
            }
            else if (connection->closeWhenIdle && (connection->idleTime += 1000) > idleLimit)
            {
                expired (*connection);
                keys.add (i.getKey());
            }
        }

        for (auto& key : keys)
        {
            removed.addIfNotAlreadyThere (connections[key]);
            connections.remove (key);
        }

        juce::StringArray backOffKeys;
        juce::Array<int> backOffTicks;

        for (BackOffs::Iterator i (backOff); i.next();)
        {
            backOffKeys.add (i.getKey());
            backOffTicks.add (i.getValue());
        }

        for (int i = 0; i < backOffKeys.size(); ++i)
        {
            if (backOffTicks[i] <= 1)
                backOff.remove (backOffKeys[i]);
            else
                backOff.set (backOffKeys[i], backOffTicks[i] - 1);
        }

        return removed;
    }

    XTCPConnectionPool() = delete;
};
