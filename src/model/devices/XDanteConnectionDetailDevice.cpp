#include "XDanteConnectionDetailDevice.h"

#include <model/cards/KavrelCardTypes.h>

#include <base/core/XLogger.h>

namespace
{
    /** Calls fn on every listener from the last to the first. A listener may
        leave the list, or take others off, during its call: the walk goes over
        the listeners registered when it began and skips those gone since, so
        none is called twice or after it left. */
    template <typename Listener, typename Fn>
    void callDeviceListeners (const juce::Array<Listener*>& list, Fn&& fn)
    {
        const auto registered = list;

        for (int i = registered.size(); --i >= 0;)
            if (auto* listener = registered.getUnchecked (i); listener != nullptr && list.contains (listener))
                fn (*listener);
    }
}

//==============================================================================
XDanteConnectionDetailDevice::XDanteConnectionDetailDevice (XPhysicalDevice* device)
    : XDanteDevice (device)
{
    xtables();
}

XDanteConnectionDetailDevice::~XDanteConnectionDetailDevice()
{
    danteDeviceName.clear();
    connectionListeners.clear();
    detailListeners.clear();
}

void XDanteConnectionDetailDevice::XobjectInitialize()
{
    danteDeviceName.clear();
    XDanteDevice::XobjectInitialize();
    nonEditable = true;
}

void XDanteConnectionDetailDevice::XobjectClone (XBaseObject* target, bool deep)
{
    XDanteDevice::XobjectClone (target, deep);

    if (auto* detail = dynamic_cast<XDanteConnectionDetailDevice*> (target))
        detail->danteDeviceName = danteDeviceName;
    else
        XLogger::Xlog (XLOG_ERROR, "XDanteConnectionDetailDevice::XobjectClone: Invalid object type!");
}

void XDanteConnectionDetailDevice::XsetNumOfDanteInputOutput (int, int inputs, int outputs)
{
    int in[XDeviceIOCard::C_numCardIOTypes] {}, inOut[XDeviceIOCard::C_numCardIOTypes] {},
        out[XDeviceIOCard::C_numCardIOTypes] {};
    in[XCARD_IO_DANTE_DETAIL] = inputs;
    out[XCARD_IO_DANTE_DETAIL] = outputs;
    XsetCustomMasterCardConfig (in, inOut, out);
}

//==============================================================================
const XDanteConnectionDetailDevice::XChannelTables& XDanteConnectionDetailDevice::xtables() const
{
    if (tables.source != mappedPhysicalDevice)
    {
        auto copy = [] (const juce::StringArray* from) { return from != nullptr ? *from : juce::StringArray(); };
        const auto* box = mappedPhysicalDevice;
        tables.source = box;
        tables.transmitNames = copy (box != nullptr ? box->XgetDanteTransmitChannelNames() : nullptr);
        tables.transmitLabels = copy (box != nullptr ? box->XgetDanteTransmitChannelLabels() : nullptr);
        tables.receiveNames = copy (box != nullptr ? box->XgetDanteReceiveChannelNames() : nullptr);
        tables.receiveConnections = copy (box != nullptr ? box->XgetDanteReceiveConnectionNames() : nullptr);
    }

    return tables;
}

void XDanteConnectionDetailDevice::xkeep (juce::StringArray XChannelTables::* table, int channel, const juce::String& text)
{
    xtables();
    auto& list = tables.*table;

    if (juce::isPositiveAndBelow (channel, list.size()))
        list.set (channel, text);
}

void XDanteConnectionDetailDevice::xnotifyInput (KavrelDanteConnectionChangeType change, int channel, const XDanteChannelValue& value)
{
    callDeviceListeners (connectionListeners, [&] (XDanteConnectionListener& l)
                   { l.XdanteConnectionInputModifiedHandler (change, this, channel, value); });
}

void XDanteConnectionDetailDevice::xnotifyOutput (KavrelDanteConnectionChangeType change, int channel, const XDanteChannelValue& value)
{
    callDeviceListeners (connectionListeners, [&] (XDanteConnectionListener& l)
                   { l.XdanteConnectionOutputModifiedHandler (change, this, channel, value); });
}

void XDanteConnectionDetailDevice::XdeviceDanteIdentityChangedHandler (const juce::String& name, const juce::String&,
                                                                      const juce::String&)
{
    XsetName (name);
    callDeviceListeners (connectionListeners, [this] (XDanteConnectionListener& l) { l.XdanteConnectionDeviceRenamedHandler (this); });
    sendChangeMessage();
}

void XDanteConnectionDetailDevice::XdeviceDanteDeviceDetailChangedHandler()
{
    callDeviceListeners (detailListeners, [] (XDanteDetailListener& l) { l.XdanteDeviceDetailUpdatedHandler(); });
}

void XDanteConnectionDetailDevice::XdeviceDanteTransmitNameChanged (bool confirmed, int channel, const juce::String& name)
{
    xkeep (&XChannelTables::transmitNames, channel, name);
    xnotifyOutput (confirmed ? XDANTE_TX_NAME_CONFIRMED : XDANTE_TX_NAME_CHANGED, channel, { name });
    sendChangeMessage();
}

void XDanteConnectionDetailDevice::XdeviceDanteTransmitLabelChanged (bool confirmed, int channel, const juce::String& label)
{
    xkeep (&XChannelTables::transmitLabels, channel, label);
    xnotifyOutput (confirmed ? XDANTE_TX_LABEL_CONFIRMED : XDANTE_TX_LABEL_CHANGED, channel, { label });
    sendChangeMessage();
}

void XDanteConnectionDetailDevice::XdeviceDanteTransmitEnabledChanged (bool confirmed, int channel, bool enabled)
{
    xnotifyOutput (confirmed ? XDANTE_TX_ENABLED_CONFIRMED : XDANTE_TX_ENABLED_CHANGED, channel, { {}, enabled });
}

void XDanteConnectionDetailDevice::XdeviceDanteTransmitMuteChanged (bool confirmed, int channel, bool muted)
{
    xnotifyOutput (confirmed ? XDANTE_TX_MUTE_CONFIRMED : XDANTE_TX_MUTE_CHANGED, channel, { {}, muted });
    sendChangeMessage();
}

void XDanteConnectionDetailDevice::XdeviceDanteTransmitSamplingChanged (int channel, juce::uint64 rate)
{
    xnotifyOutput (XDANTE_TX_SAMPLING_CHANGED, channel, { {}, false, rate });
}

void XDanteConnectionDetailDevice::XdeviceDanteReceiveNameChanged (bool confirmed, int channel, const juce::String& name)
{
    xkeep (&XChannelTables::receiveNames, channel, name);
    xnotifyInput (confirmed ? XDANTE_RX_NAME_CONFIRMED : XDANTE_RX_NAME_CHANGED, channel, { name });
    sendChangeMessage();
}

void XDanteConnectionDetailDevice::XdeviceDanteReceiveMuteChanged (bool confirmed, int channel, bool muted)
{
    xnotifyInput (confirmed ? XDANTE_RX_MUTE_CONFIRMED : XDANTE_RX_MUTE_CHANGED, channel, { {}, muted });
}

void XDanteConnectionDetailDevice::XdeviceDanteReceiveConnectionChanged (bool confirmed, int channel, const juce::String& connection)
{
    xkeep (&XChannelTables::receiveConnections, channel, connection);
    xnotifyInput (confirmed ? XDANTE_RX_CONNECTION_CONFIRMED : XDANTE_RX_CONNECTION_CHANGED, channel, { connection });
}

void XDanteConnectionDetailDevice::XdeviceDanteReceiveSamplingChanged (int channel, juce::uint64 rate)
{
    xnotifyInput (XDANTE_RX_SAMPLING_CHANGED, channel, { {}, false, rate });
}

//==============================================================================
void XDanteConnectionDetailDevice::XconfigDeviceUnicastPerformance (XPhysicalDevice* device, juce::uint64 latency,
                                                                   juce::uint64 framesPerPacket)
{
    if (XisDanteCapable (device))
        device->XconfigDeviceUnicastPerformance (latency, framesPerPacket);
}

void XDanteConnectionDetailDevice::XconfigConnectDeviceReceiveChannel (XPhysicalDevice* device, juce::uint32 channel,
                                                                      const juce::String& transmitChannel,
                                                                      const juce::String& transmitDevice)
{
    if (XisDanteCapable (device))
        device->XconfigConnectDeviceReceiveChannel (channel, transmitChannel, transmitDevice);
}
