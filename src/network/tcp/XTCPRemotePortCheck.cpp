#include "XTCPRemotePortCheck.h"

#include <base/core/XLogger.h>

bool XTCPRemotePortCheck::Xadmit (const juce::String& ip, int port)
{
    if (XisUsablePort (port))
        return true;

    const auto remote = ip + ":" + juce::String (port);
    bool first = false;

    {
        const juce::ScopedLock sl (lock);
        first = refused.insert (remote).second;
    }

    // Not a failure of the device: it has not told its ports yet (a proxy
    // made from a heartbeat), and the next check after it has reaches it.
    if (first)
        XLogger::Xlog (XLOG_WARNING, ownerName + "->xgetConnection: No port known for remote host " + remote + ", nothing sent");

    return false;
}
