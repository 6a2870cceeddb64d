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

    if (first)
        XLogger::Xlog (XLOG_ERROR, ownerName + "->xgetConnection: No port known for remote host " + remote + ", nothing sent");

    return false;
}
