#include "XDSPGenericProxy.h"

#include <proxy/dsp/XDSPProxyManager.h>

#include <base/core/XLogger.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/thirdparty/XGenericProtocolDefinition.h>
#include <definitions/thirdparty/XLuaDeviceDriverDefinition.h>
#include <lua/XLuaDeviceDriverManager.h>
#include <lua/XLuaDeviceDriverProcessor.h>
#include <network/generic/XGenericMessage.h>
#include <network/services/XGenericDSPService.h>

#include <algorithm>

XDSPGenericProxy::XDSPGenericProxy (XDSPProxyManager& m, XGenericDSPService& s) : manager (m), service (s)
{
    objectID = 310003;
}

XDSPGenericProxy::~XDSPGenericProxy()
{
    xcleanupDynamicValues();
}

XDSPGenericParameterID* XDSPGenericProxy::xparameter() const
{
    return dynamic_cast<XDSPGenericParameterID*> (parameterID.get());
}

XDSPGenericParameterID* XDSPGenericProxy::XgetDynamicParameter (int i) const
{
    return juce::isPositiveAndBelow (i, (int) dynamicParameters.size()) ? dynamicParameters[(size_t) i].get() : nullptr;
}

void XDSPGenericProxy::xcleanupDynamicValues()
{
    dynamicParameters.clear();
    dynamicValues.clear();
}

void XDSPGenericProxy::XinitializeDSPProxyObject (XDSPParameterID* id)
{
    XDSPProxy::XinitializeDSPProxyObject (id);
    auto* generic = dynamic_cast<XDSPGenericParameterID*> (id);

    if (generic == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->XinitializeDSPProxyObject: Invalid DSP Generic Parameter.");
        return;
    }

    auto copy = std::make_unique<XDSPGenericParameterID>();
    copy->XcopyFromIDObject (generic);
    copy->XregenerateProxyKey();
    parameterID = std::move (copy);
    protocolID = (juce::int64) generic->protocolID;

    description = nullptr;
    writeMessage = writeReply = readMessage = readReply = nullptr;
    luaDriver = false;
    xcleanupDynamicValues();

    if (XisGenericProtocolID (protocolID))
    {
        if (auto* definition = dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) protocolID)))
        {
            description = &definition->XgetProtocolDescription();
            auto message = [this] (juce::uint32 messageID) -> const XGenericMessageDescription*
            {
                return messageID > 0 ? description->XgetMessage ((int) messageID) : nullptr;
            };

            writeMessage = message (generic->writeMessageID);
            writeReply = message (generic->writeReplyMessageID);
            readMessage = message (generic->readMessageID);
            readReply = message (generic->readReplyMessageID);

            if (writeMessage != nullptr)
            {
                for (auto* field : writeMessage->dynamicProxyFields)
                {
                    auto sibling = std::make_unique<XDSPGenericParameterID>();
                    sibling->XcopyFromIDObject (generic);

                    if (field != nullptr && field->fieldProxy != nullptr)
                        for (auto& entry : field->fieldProxy->hardcoded.entries)
                            XGenericMessage::XreplaceParamIDKeyAttribute (sibling.get(), entry.dataType, (unsigned int) entry.keyNumber,
                                                                          static_cast<const unsigned char*> (entry.value.getData()),
                                                                          (unsigned int) entry.value.getSize());

                    sibling->XregenerateProxyKey();
                    dynamicParameters.push_back (std::move (sibling));
                    dynamicValues.push_back (std::make_unique<juce::var>());
                }
            }
        }
    }
    else if (XisLuaDriverID (protocolID))
    {
        luaDriver = true;
    }

    // A value the device reports is not known before it has spoken (a
    // projector switched on shows neither its design's "off" nor a dark
    // lamp); anything else, a command among them, leaves nothing to wait for.
    if (! xisReportedByDevice())
        XmarkValueReceived();
}

bool XDSPGenericProxy::xisReportedByDevice() const
{
    auto* own = xparameter();

    if (description == nullptr || own == nullptr)
        return false;

    const auto key = own->XgenerateProxyKey();

    for (const auto* message : description->processMessages)
    {
        if (message == nullptr)
            continue;

        for (const auto* reporter : message->processingProxies)
        {
            // Only a report that names its parameter whole, by hard-coded
            // keys, tells which one it is before it arrives.
            if (std::any_of (reporter->keyFields.begin(), reporter->keyFields.end(), [] (int field) { return field >= 0; }))
                continue;

            XDSPGenericParameterID named;
            named.XcopyFromIDObject (own);

            for (int k = 0; k < reporter->keyFields.size(); ++k)
                if (const auto* entry = reporter->hardcoded.XfindEntry (k))
                    XGenericMessage::XreplaceParamIDKeyAttribute (&named, *entry, (unsigned int) k);

            if (named.XgenerateProxyKey() == key)
                return true;
        }
    }

    return false;
}

//==============================================================================
void XDSPGenericProxy::xrefreshDynamicValues()
{
    auto* generic = xparameter();

    if (generic == nullptr)
        return;

    for (size_t i = 0; i < dynamicParameters.size(); ++i)
    {
        // The sibling is held while its value is read, so that a clean-up
        // cannot delete it in between.
        auto* sibling = manager.XholdDSPProxyObject ((juce::int64) generic->XgetDevicePhysicalID(), dynamicParameters[i].get());

        if (sibling == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "Cannot obtain dynamic DSP Proxy for the following proxy object");
            continue;
        }

        *dynamicValues[i] = sibling->XcopyProxyValue();
        sibling->XfinishProxyObjectForAsyncProcessing();
    }
}

bool XDSPGenericProxy::xDSPWrite()
{
    xpaceWrite();
    juce::var taken;

    if (! xtakeQueuedValue (taken))
        return true;

    auto* generic = xparameter();

    if (generic == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->xDSPWrite: Null parameter ID.");
        xexchangeFailed();
        return false;
    }

    if (XisGenericProtocolID (protocolID) && description == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->xDSPWrite: Invalid protocol.");
        xexchangeFailed();
        return false;
    }

    if (XisGenericProtocolID (protocolID) && writeMessage == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->xDSPWrite: No write message for this parameter.");
        xexchangeFailed();
        return false;
    }

    xrefreshDynamicValues();
    juce::String error;

    {
        const juce::ScopedLock io (ioMutex);

        if (XisGenericProtocolID (protocolID))
        {
            juce::Array<juce::var*> values;

            for (auto& v : dynamicValues)
                values.add (v.get());

            auto* proxyValues = dynamicValues.empty() ? nullptr : &values;

            if (description->transport == X_TRANSPORT_UDP)
            {
                if (! service.XsendDSPUDPCommand (description, writeMessage, generic, proxyValues, taken))
                    error = "XDSPGenericProxy->xDSPWrite: Error sending Generic DSP UDP write command";
            }
            else if (description->transport == X_TRANSPORT_TCP)
            {
                if (! service.XsendDSPTCPCommand (description, writeMessage, writeReply, generic, proxyValues, taken))
                    error = "XDSPGenericProxy->xDSPWrite: Error sending Generic DSP TCP write command";
            }
            else
            {
                error = "XDSPGenericProxy->xDSPWrite: Unknown transport of the protocol.";
            }
        }
        else if (luaDriver)
        {
            auto* host = XLuaDeviceDriverManager::XgetExistingInstance();
            auto* processor = host != nullptr ? host->XgetDeviceDriverProcessor (generic->ipAddress) : nullptr;

            if (processor == nullptr)
            {
                error = "XDSPGenericProxy->xDSPWrite: No Lua driver runs for " + generic->ipAddress;
            }
            else
            {
                juce::String objectName;
                auto& keys = generic->keyAttributes;

                if (keys.count > 0 && keys.typeList[0] == 12)
                    objectName = juce::String::fromUTF8 (reinterpret_cast<const char*> (keys.locationList[0]), (int) keys.lengthList[0]);

                // The driver's own thread runs the callback, serialised with
                // its timers and network handlers; its errors go to its console.
                processor->XUIUpdatedHandler (objectName, taken.toString());
            }
        }
        else
        {
            error = "XDSPGenericProxy->xDSPWrite: Unknown protocol " + juce::String (protocolID);
        }
    }

    // A command without a value (one volume step, say) leaves the device in
    // no state this parameter could show: the proxy rests at 0 again, so a
    // control lit by the value it sends is lit only while the command goes.
    if (error.isEmpty() && writeMessage != nullptr && ! writeMessage->XcarriesValue())
        xrestValue (juce::var (0));

    return xfinishWrite (error);
}

bool XDSPGenericProxy::xDSPRead()
{
    if (XisLuaDriverID (protocolID))
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->xDSPRead: Does not support DSP read for Lua Driver parameters");
        return false;
    }

    if (readMessage == nullptr)
        return true;

    auto* generic = xparameter();

    if (generic == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->xDSPRead: Null parameter ID.");
        return false;
    }

    if (description == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->xDSPRead: Invalid protocol.");
        return false;
    }

    const juce::ScopedLock io (ioMutex);
    juce::Array<juce::var*> values;

    for (auto& v : dynamicValues)
        values.add (v.get());

    auto* proxyValues = dynamicValues.empty() ? nullptr : &values;
    juce::var empty;

    if (description->transport == X_TRANSPORT_UDP)
    {
        if (service.XsendDSPUDPCommand (description, readMessage, generic, proxyValues, empty))
            return true;

        XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->xDSPRead: Error sending Generic DSP UDP read command");
        return false;
    }

    if (description->transport == X_TRANSPORT_TCP)
    {
        if (service.XsendDSPTCPCommand (description, readMessage, readReply, generic, proxyValues, empty))
            return true;

        XLogger::Xlog (XLOG_ERROR, "XDSPGenericProxy->xDSPRead: Error sending Generic DSP TCP read command");
        return false;
    }

    return true;
}
