#include "XBaseProxy.h"

#include "XProxyProcessorPool.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>

namespace
{
    juce::String xBaseProxyUnknownCommandText (int count, XProxyCommandType command)
    {
        if (count <= 4)
            return "XBaseProxy->XperformRemoteCommand: unknown command with " + juce::String (count) + " argument :"
                   + juce::String ((int) command);

        return "XBaseProxy->XperformRemoteCommand: unknown command with " + juce::String (count) + " arguments: "
               + juce::String ((int) command);
    }

    bool xBaseProxyUnknown (int count, XProxyCommandType command)
    {
        XLogger::Xlog (XLOG_ERROR, xBaseProxyUnknownCommandText (count, command));
        return false;
    }
}

const juce::String XBaseProxy::C_actionText[XPROXY_ACTION_COUNT] =
{
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
    "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P"
};

int XBaseProxy::XgetActionType (const juce::String& letter)
{
    for (int i = 0; i < XPROXY_ACTION_COUNT; ++i)
        if (C_actionText[i] == letter)
            return i;

    return -1;
}

bool XBaseProxy::XdecodeActionMessage (const juce::String& message, XProxyAction& action)
{
    const bool hasValue = message.indexOfChar ('@') > 0;
    juce::String letter = message;
    int value = 0;

    if (hasValue)
        XUtility::XbreakActionEventString (message, letter, value);

    const int type = XgetActionType (letter);

    if (type < 0)
        return false;

    action.type = (XProxyActionType) type;
    action.value = value;
    action.hasValue = hasValue;
    return true;
}

//==============================================================================
XBaseProxy::~XBaseProxy()
{
    // A command still queued for this proxy would run on freed memory.
    if (auto* pool = XProxyProcessorPool::XgetExistingInstance())
        pool->XforgetProxy (this);
}

void XBaseProxy::XobjectInitialize()
{
    XBaseObject::XobjectInitialize();
    guiObjectID = XOBJECT_ID_NONE;
    onlineFlag = false;
}

void XBaseProxy::XobjectClone (XBaseObject*, bool)
{
    XLogger::Xlog (XLOG_ERROR, "XBaseProxy::XobjectClone: Does NOT support object clone for Proxy!");
}

bool XBaseProxy::XsetProxyOnlineStatus (bool online)
{
    // Device reports set it on every value: a read first keeps the flag's
    // cache line shared while it does not change.
    return onlineFlag.load() != online && onlineFlag.exchange (online) != online;
}

void XBaseProxy::XsendActionMessage (XProxyActionType type, int value)
{
    if (type < 0 || type >= XPROXY_ACTION_COUNT)
        return;

    sendActionMessage (C_actionText[type] + "@" + juce::String (value));
}

void XBaseProxy::XsendActionLetter (XProxyActionType type)
{
    if (type >= 0 && type < XPROXY_ACTION_COUNT)
        sendActionMessage (C_actionText[type]);
}

//==============================================================================
bool XBaseProxy::xprocessRemoteCommand (XProxyProcessingMode mode, XProxyCommandType command, const juce::var* args, int count)
{
    if (mode == XPROXY_MODE_NOW)
        return XperformRemoteCommandWith (command, args, count);

    if (mode != XPROXY_MODE_POOL_THREAD)
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseProxy->XprocessRemoteCommand: Invalid proxy command mode! command operation aborted!");
        return false;
    }

    if (! XProxyProcessorPool::XsubmitToPool (this, command, args, count))
    {
        XLogger::Xlog (XLOG_ERROR, "XBaseProxy->XprocessRemoteCommand: Cannot create processor. command operation aborted!");
        return false;
    }

    return true;
}

bool XBaseProxy::XperformRemoteCommandWith (XProxyCommandType command, const juce::var* a, int count)
{
    switch (count)
    {
        case 0: return XperformRemoteCommand (command);
        case 1: return XperformRemoteCommand (command, a[0]);
        case 2: return XperformRemoteCommand (command, a[0], a[1]);
        case 3: return XperformRemoteCommand (command, a[0], a[1], a[2]);
        case 4: return XperformRemoteCommand (command, a[0], a[1], a[2], a[3]);
        case 5: return XperformRemoteCommand (command, a[0], a[1], a[2], a[3], a[4]);
        case 6: return XperformRemoteCommand (command, a[0], a[1], a[2], a[3], a[4], a[5]);
        case 7: return XperformRemoteCommand (command, a[0], a[1], a[2], a[3], a[4], a[5], a[6]);
        case 8: return XperformRemoteCommand (command, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]);
        default: break;
    }

    XLogger::Xlog (XLOG_ERROR, "XProxyProcessor->run: Invalid number of argument :" + juce::String (count) + " Operation Skipped");
    return false;
}

//==============================================================================
bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c)
{
    return xprocessRemoteCommand (m, c, nullptr, 0);
}

bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var a1)
{
    const juce::var a[] { a1 };
    return xprocessRemoteCommand (m, c, a, 1);
}

bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var a1, juce::var a2)
{
    const juce::var a[] { a1, a2 };
    return xprocessRemoteCommand (m, c, a, 2);
}

bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var a1, juce::var a2, juce::var a3)
{
    const juce::var a[] { a1, a2, a3 };
    return xprocessRemoteCommand (m, c, a, 3);
}

bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var a1, juce::var a2, juce::var a3,
                                        juce::var a4)
{
    const juce::var a[] { a1, a2, a3, a4 };
    return xprocessRemoteCommand (m, c, a, 4);
}

bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var a1, juce::var a2, juce::var a3,
                                        juce::var a4, juce::var a5)
{
    const juce::var a[] { a1, a2, a3, a4, a5 };
    return xprocessRemoteCommand (m, c, a, 5);
}

bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var a1, juce::var a2, juce::var a3,
                                        juce::var a4, juce::var a5, juce::var a6)
{
    const juce::var a[] { a1, a2, a3, a4, a5, a6 };
    return xprocessRemoteCommand (m, c, a, 6);
}

bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var a1, juce::var a2, juce::var a3,
                                        juce::var a4, juce::var a5, juce::var a6, juce::var a7)
{
    const juce::var a[] { a1, a2, a3, a4, a5, a6, a7 };
    return xprocessRemoteCommand (m, c, a, 7);
}

bool XBaseProxy::XprocessRemoteCommand (XProxyProcessingMode m, XProxyCommandType c, juce::var a1, juce::var a2, juce::var a3,
                                        juce::var a4, juce::var a5, juce::var a6, juce::var a7, juce::var a8)
{
    const juce::var a[] { a1, a2, a3, a4, a5, a6, a7, a8 };
    return xprocessRemoteCommand (m, c, a, 8);
}

//==============================================================================
bool XBaseProxy::XperformRemoteCommand (XProxyCommandType c)    { return xBaseProxyUnknown (0, c); }
bool XBaseProxy::XperformRemoteCommand (XProxyCommandType c, juce::var)    { return xBaseProxyUnknown (1, c); }
bool XBaseProxy::XperformRemoteCommand (XProxyCommandType c, juce::var, juce::var)    { return xBaseProxyUnknown (2, c); }
bool XBaseProxy::XperformRemoteCommand (XProxyCommandType c, juce::var, juce::var, juce::var)    { return xBaseProxyUnknown (3, c); }

bool XBaseProxy::XperformRemoteCommand (XProxyCommandType c, juce::var, juce::var, juce::var, juce::var)
{
    return xBaseProxyUnknown (4, c);
}

bool XBaseProxy::XperformRemoteCommand (XProxyCommandType c, juce::var, juce::var, juce::var, juce::var, juce::var)
{
    return xBaseProxyUnknown (5, c);
}

bool XBaseProxy::XperformRemoteCommand (XProxyCommandType c, juce::var, juce::var, juce::var, juce::var, juce::var, juce::var)
{
    return xBaseProxyUnknown (6, c);
}

bool XBaseProxy::XperformRemoteCommand (XProxyCommandType c, juce::var, juce::var, juce::var, juce::var, juce::var, juce::var,
                                        juce::var)
{
    return xBaseProxyUnknown (7, c);
}

bool XBaseProxy::XperformRemoteCommand (XProxyCommandType c, juce::var, juce::var, juce::var, juce::var, juce::var, juce::var,
                                        juce::var, juce::var)
{
    return xBaseProxyUnknown (8, c);
}
