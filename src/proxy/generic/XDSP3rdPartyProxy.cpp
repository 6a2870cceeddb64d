#include "XDSP3rdPartyProxy.h"

#include <base/core/XLogger.h>
#include <base/core/XThreadName.h>
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/utilities/XUtility.h>
#include <network/services/X3rdPartyService.h>
#include <network/tcp/XTCPClient.h>
#include <network/udp/XUDPClient.h>

#include <cstdio>

namespace
{
    constexpr int xDSP3rdPartyProxyConnectTimeoutMs = 3000;
    constexpr size_t xDSP3rdPartyProxyTestReplySize = 100;

    /** The TCP exchange of a write (no reply) or a read; -1 on failure. */
    int xDSP3rdPartyProxyExchange (XTCPClient& client, const XDSP3rdPartyParameterID& parameter, bool closeWhenIdle,
                                   juce::MemoryBlock& message, juce::MemoryBlock& reply)
    {
        const auto got = client.XsendMessageAndGetReply (parameter.ipAddress, parameter.port, closeWhenIdle,
                                                         message.getData(), (unsigned int) message.getSize(),
                                                         reply.getData(), (unsigned int) reply.getSize(), true,
                                                         parameter.endType != THIRD_PARTY_END_NONE, parameter.endByte);

        if (got == XTCPClient::C_exchangeFailed)
        {
            XLogger::Xlog (XLOG_ERROR, "X3rdPartyService::xtcpSendCommandAndGetReply: Error writing TCP message to remote.");
            return -1;
        }

        return (int) got;
    }

    void xDSP3rdPartyProxyReplyCapacity (const XDSP3rdPartyParameterID& parameter, juce::MemoryBlock& reply)
    {
        reply.setSize (parameter.readResultRawString.isNotEmpty() ? parameter.readResultBytes.getSize() : 0, true);
    }

    // A test goes to the user's one device: never to "any", a broadcast or a
    // multicast group, and never more than a device message's worth of bytes.
    constexpr size_t xDSP3rdPartyProxyTestMaximum = 1024;

    bool xDSP3rdPartyProxyTestAllowed (const XDSP3rdPartyParameterID& parameter, const juce::MemoryBlock& data)
    {
        juce::uint8 a[4] = {};

        if (! XUtility::XconvertStringToIPAddress (parameter.ipAddress, a)
            || (a[0] | a[1] | a[2] | a[3]) == 0 || (a[0] & a[1] & a[2] & a[3]) == 0xff || (a[0] >= 224 && a[0] <= 239))
        {
            XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyTestProcessor::run: refused destination " + parameter.ipAddress);
            return false;
        }

        if (data.getSize() > xDSP3rdPartyProxyTestMaximum)
        {
            XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyTestProcessor::run: message of " + juce::String ((int) data.getSize()) + " bytes not sent");
            return false;
        }

        XLogger::Xlog (XLOG_DEBUG, "XDSP3rdPartyTestProcessor::run: to " + parameter.ipAddress + ":" + juce::String (parameter.port)
                                       + ": " + juce::String::toHexString (data.getData(), (int) data.getSize()));
        return true;
    }
}

XDSP3rdPartyProxy::XDSP3rdPartyProxy (X3rdPartyService& s) : service (s)
{
    objectID = 310002;
}

XDSP3rdPartyProxy::~XDSP3rdPartyProxy() = default;

XDSP3rdPartyParameterID* XDSP3rdPartyProxy::xparameter() const
{
    return dynamic_cast<XDSP3rdPartyParameterID*> (parameterID.get());
}

void XDSP3rdPartyProxy::XinitializeDSPProxyObject (XDSPParameterID* id)
{
    XDSPProxy::XinitializeDSPProxyObject (id);
    auto* thirdParty = dynamic_cast<XDSP3rdPartyParameterID*> (id);

    if (thirdParty == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyProxy->XinitializeDSPProxyObject: Invalid DSP 3rd party Parameter.");
        return;
    }

    auto copy = std::make_unique<XDSP3rdPartyParameterID>();
    copy->XcopyFromIDObject (thirdParty);
    copy->XregenerateProxyKey();
    parameterID = std::move (copy);
    XgetDeviceIDCache();

    if (! thirdParty->readEnable)
        XmarkValueReceived();
}

//==============================================================================
bool XDSP3rdPartyProxy::XinsertValue (const XDSP3rdPartyParameterID& parameter, juce::MemoryBlock& data, int v)
{
    const int start = parameter.writeValueStart;
    const int n = parameter.writeValueLength;
    const int format = (int) parameter.valueFormat;

    if (format == THIRD_PARTY_VALUE_NONE || start < 1 || n < 1
        || (juce::int64) start - 1 + n + parameter.endByteCount > (juce::int64) data.getSize())
        return true;

    auto* at = static_cast<unsigned char*> (data.getData()) + (start - 1);

    switch (format)
    {
        case THIRD_PARTY_VALUE_DECIMAL:
        {
            char text[64] = {};
            const int d = parameter.dspDecimals;
            const int width = juce::jmin (n, 40);

            if (d >= 1 && d <= 4)
                std::snprintf (text, sizeof (text), "%0*.*f", width, d, (double) v / std::pow (10.0, d));
            else
                std::snprintf (text, sizeof (text), "%0*d", width, v);

            const auto length = juce::jmin ((size_t) n, std::strlen (text));
            std::memcpy (at, text, length);
            return true;
        }

        case THIRD_PARTY_VALUE_INT32:
            if (n != 4)
                return false;

            for (int i = 0; i < 4; ++i)
                at[i] = (unsigned char) ((juce::uint32) v >> (8 * (3 - i)));

            return true;

        case THIRD_PARTY_VALUE_UINT16:
            if (n != 2)
                return false;

            at[0] = (unsigned char) ((juce::uint32) v >> 8);
            at[1] = (unsigned char) v;
            return true;

        case THIRD_PARTY_VALUE_INT8:
            if (n != 1)
                return false;

            at[0] = (unsigned char) v;
            return true;

        case THIRD_PARTY_VALUE_TOVRIN:
        {
            int rest = v;

            for (int i = n - 1; i >= 0; --i)
            {
                at[i] = (unsigned char) (rest % 96 + 32);
                rest /= 96;
            }

            return true;
        }

        default:
            return false;
    }
}

bool XDSP3rdPartyProxy::XbuildWriteMessage (const XDSP3rdPartyParameterID& parameter, int value, juce::MemoryBlock& data)
{
    data = parameter.writeBytes;

    if (XinsertValue (parameter, data, value) && parameter.checkSumType != THIRD_PARTY_CHECKSUM_NONE)
        parameter.xgenerateCheckSum (data);

    return true;
}

//==============================================================================
bool XDSP3rdPartyProxy::xDSPWrite()
{
    xpaceWrite();
    juce::var taken;

    if (! xtakeQueuedValue (taken))
        return true;

    auto* parameter = xparameter();

    if (parameter == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyProxy->xDSPWrite: Null parameter ID.");
        xexchangeFailed();
        return false;
    }

    juce::MemoryBlock data;
    XbuildWriteMessage (*parameter, (int) taken, data);
    juce::String error;

    {
        const juce::ScopedLock io (ioMutex);

        if (parameter->transport == X_TRANSPORT_UDP)
        {
            auto udp = service.XgetUDPClient();
            juce::String ip (parameter->ipAddress);

            if (udp == nullptr)
            {
                error = "X3rdPartyService->XsendDSPWriteCommand: Error sending UDP DSP write command. Send Aborted!";
            }
            else if (! udp->XsendMessage (ip, parameter->port, udp->defaultLocalPort, data.getData(), (unsigned int) data.getSize()))
            {
                XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xudpSendCommand: Error writing 3rd party UDP message to remote");
                error = "X3rdPartyService->XsendDSPWriteCommand: Error sending UDP DSP write command. Send Aborted!";
            }
        }
        else if (parameter->transport == X_TRANSPORT_TCP)
        {
            auto tcp = service.XgetTCPClient();
            juce::MemoryBlock none;

            if (tcp == nullptr || xDSP3rdPartyProxyExchange (*tcp, *parameter, ! parameter->keepTCPConnection, data, none) < 0)
                error = "X3rdPartyService->XsendDSPWriteCommand: Error sending TCP DSP write command. Send Aborted!";
        }
        else
        {
            error = "X3rdPartyService->XsendDSPWriteCommand: Invalid transport type. Send Aborted!";
        }
    }

    if (error.isNotEmpty())
        XLogger::Xlog (XLOG_ERROR, error);

    return xfinishWrite (error.isNotEmpty() ? juce::String ("XDSP3rdPartyProxy->xDSPWrite: Error sending DSP write command") : juce::String());
}

bool XDSP3rdPartyProxy::xDSPRead()
{
    auto* parameter = xparameter();

    if (parameter == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyProxy->xDSPRead: Null parameter ID.");
        return false;
    }

    if (! parameter->readEnable)
    {
        XmarkValueReceived();
        return true;
    }

    juce::String error;
    int number = 0;
    juce::MemoryBlock reply;

    {
        const juce::ScopedLock io (ioMutex);
        auto tcp = service.XgetTCPClient();

        if (parameter->transport != X_TRANSPORT_TCP)
        {
            error = "X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Does not support NON-TCP Read. Send Aborted!";
        }
        else if (tcp == nullptr)
        {
            error = "X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!";
        }
        else
        {
            juce::MemoryBlock request (parameter->readBytes);
            xDSP3rdPartyProxyReplyCapacity (*parameter, reply);
            const int got = xDSP3rdPartyProxyExchange (*tcp, *parameter, ! parameter->keepTCPConnection, request, reply);

            if (got < 0)
            {
                error = "X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!";
            }
            else
            {
                reply.setSize ((size_t) got);

                if (! parameter->XinterpretReadResultString (reply, number))
                {
                    error = "X3rdPartyService->XsendDSPReadCommand: Error sending DSP read command. Send Aborted!";
                }
                else
                {
                    const auto listeners = service.dspListeners.XgetListeners();

                    for (int i = listeners.size(); --i >= 0;)
                        listeners.getUnchecked (i)->XDSP3rdPartyDataUpdated (parameter, reply);
                }
            }
        }
    }

    if (error.isNotEmpty())
    {
        XLogger::Xlog (XLOG_ERROR, error);
        XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyProxy->xDSPRead: Error sending DSP read command");
        xexchangeFailed();
        return false;
    }

    // The online state is the device proxies' business, not a control string's.
    XupdateUIObject (juce::var (number));
    XmarkValueReceived();
    xreturnToIdle();
    return true;
}

//==============================================================================
juce::CriticalSection XDSP3rdPartyTestProcessor::C_testLock;

XDSP3rdPartyTestProcessor::XDSP3rdPartyTestProcessor (int testKind, XDSP3rdPartyParameterID* id, X3rdPartyService& s)
    : juce::Thread ("3rdPartyTest_Processor"), kind (testKind), parameter (id), service (s)
{
}

XDSP3rdPartyTestProcessor::XDSP3rdPartyTestProcessor (int testKind, XDSP3rdPartyParameterID* id)
    : XDSP3rdPartyTestProcessor (testKind, id, *X3rdPartyService::XgetInstance())
{
}

XDSP3rdPartyTestProcessor::~XDSP3rdPartyTestProcessor()
{
    stopThread (-1);
}

void XDSP3rdPartyTestProcessor::run()
{
    XThreadName::XnameCurrentThread();
    if (parameter == nullptr)
        return;

    if (kind == 1)
        xwriteTest();
    else if (kind == 0)
        xreadTest();
    else
        xconnectionTest();
}

void XDSP3rdPartyTestProcessor::xwriteTest()
{
    {
        const juce::ScopedLock sl (C_testLock);
        parameter->lastTestMessage.reset();
        parameter->lastTestReply.reset();
    }

    juce::MemoryBlock data (parameter->writeBytes);

    if (parameter->checkSumType != THIRD_PARTY_CHECKSUM_NONE)
        parameter->xgenerateCheckSum (data);

    if (! xDSP3rdPartyProxyTestAllowed (*parameter, data))
        return;


    if (parameter->transport == X_TRANSPORT_UDP)
    {
        auto udp = service.XgetUDPClient();

        if (udp == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPTestWriteCommand: Error sending UDP DSP Test write command. null value. Send Aborted!");
            return;
        }

        {
            const juce::ScopedLock sl (C_testLock);
            parameter->lastTestMessage = data;
        }

        juce::String ip (parameter->ipAddress);

        if (! udp->XsendMessage (ip, parameter->port, udp->defaultLocalPort, data.getData(), (unsigned int) data.getSize()))
        {
            XLogger::Xlog (XLOG_ERROR, "XOstrevinService->xudpSendCommand: Error writing 3rd party UDP message to remote");
            XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPTestWriteCommand: Error sending UDP DSP Test write command. Send Aborted!");
        }
    }
    else if (parameter->transport == X_TRANSPORT_TCP)
    {
        auto tcp = service.XgetTCPClient();

        if (tcp == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPTestWriteCommand: Error sending TCP DSP Test write command. null value. Send Aborted!");
            return;
        }

        juce::MemoryBlock reply;

        if (parameter->endType != THIRD_PARTY_END_NONE)
            reply.setSize (xDSP3rdPartyProxyTestReplySize, true);

        {
            const juce::ScopedLock sl (C_testLock);
            parameter->lastTestMessage = data;
        }

        const int got = xDSP3rdPartyProxyExchange (*tcp, *parameter, true, data, reply);
        reply.setSize ((size_t) juce::jmax (0, got));

        {
            const juce::ScopedLock sl (C_testLock);
            parameter->lastTestReply = reply;
        }

        if (got < 0)
            XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPTestWriteCommand: Error sending TCP DSP Test write command. Send Aborted!");
    }
}

void XDSP3rdPartyTestProcessor::xreadTest()
{
    {
        const juce::ScopedLock sl (C_testLock);
        parameter->lastTestMessage.reset();
        parameter->lastTestReply.reset();
    }

    juce::MemoryBlock data (parameter->readBytes);

    if (parameter->checkSumType != THIRD_PARTY_CHECKSUM_NONE)
        parameter->xgenerateCheckSum (data);

    if (parameter->transport != X_TRANSPORT_TCP)
    {
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Does not support NON-TCP Read. Send Aborted!");
        return;
    }

    if (! xDSP3rdPartyProxyTestAllowed (*parameter, data))
        return;

    auto tcp = service.XgetTCPClient();

    if (tcp == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP read command. Null value. Send Aborted!");
        return;
    }

    juce::MemoryBlock reply;
    xDSP3rdPartyProxyReplyCapacity (*parameter, reply);

    {
        const juce::ScopedLock sl (C_testLock);
        parameter->lastTestMessage = data;
    }

    const int got = xDSP3rdPartyProxyExchange (*tcp, *parameter, true, data, reply);

    if (got < 0)
    {
        XLogger::Xlog (XLOG_ERROR, "X3rdPartyService->XsendDSPTestReadCommand: Error sending DSP Test read command. Send Aborted!");
        return;
    }

    reply.setSize ((size_t) got);
    int number = 0;
    parameter->XinterpretReadResultString (reply, number);

    const juce::ScopedLock sl (C_testLock);
    parameter->lastTestReply = reply;
}

void XDSP3rdPartyTestProcessor::xconnectionTest()
{
    juce::uint8 address[4] = {};
    int status = 3;
    const bool validAddress = parameter->ipAddress.isNotEmpty()
                              && XUtility::XconvertStringToIPAddress (parameter->ipAddress, address)
                              && xDSP3rdPartyProxyTestAllowed (*parameter, {});

    if (validAddress && parameter->port >= 1 && parameter->port <= 65535
        && service.XgetTCPClient() != nullptr)
    {
        juce::StreamingSocket socket;

        if (socket.connect (parameter->ipAddress, parameter->port, xDSP3rdPartyProxyConnectTimeoutMs))
        {
            socket.close();
            status = 2;
        }
    }

    const juce::ScopedLock sl (C_testLock);
    parameter->testStatus = status;
}
