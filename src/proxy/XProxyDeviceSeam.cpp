#include "XProxyDeviceSeam.h"
#include "XDeviceProxy.h"
#include "XPhysicalDeviceManager.h"

#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/thirdparty/XGenericProtocolDefinition.h>
#include <lua/XLuaDeviceDriverManager.h>
#include <network/services/XGenericDSPService.h>

#include <cstring>

const char* const XProxyDeviceSeam::C_noGenericProtocol = "Cannot find generic protocol definition : ";
const char* const XProxyDeviceSeam::C_noLuaDriver = "Cannot find Lua driver definition : ";

namespace
{
    /** A device of the manager, by id; see XProxyDeviceSeam. */
    class XProxyPhysicalDevice : public XPhysicalDevice
    {
    public:
        explicit XProxyPhysicalDevice (juce::int64 deviceID) : id (deviceID) {}

        void XaddStatusListener (XPhysicalDeviceStatusListener* l) override     { statusListeners.addIfNotAlreadyThere (l); }
        void XremoveStatusListener (XPhysicalDeviceStatusListener* l) override  { statusListeners.removeAllInstancesOf (l); }
        void XaddDanteStatusListener (XPhysicalDanteDeviceStatusListener*) override {}
        void XremoveDanteStatusListener (XPhysicalDanteDeviceStatusListener*) override {}

        bool XisDanteCapable() const override           { return false; }
        bool XhasProxy() const override                 { return withProxy ([] (XDeviceProxy&) { return true; }, false); }
        bool XisProxyOnline() const override            { return withProxy ([] (XDeviceProxy& p) { return p.XisDeviceOnline(); }, false); }
        bool XisDeviceOnline() const override           { return XisProxyOnline(); }

        juce::int64 XgetIdentityID() const override
        {
            return withProxy ([] (XDeviceProxy& p) { return p.XgetDeviceID() != nullptr ? (juce::int64) p.XgetDeviceID()->deviceID : 0; },
                              (juce::int64) 0);
        }

        juce::String XgetIdentityName() const override
        {
            return withProxy ([] (XDeviceProxy& p) { return p.XgetDeviceName(); }, juce::String());
        }

        juce::String XgetIdentityModelName() const override
        {
            return withProxy ([] (XDeviceProxy& p) { return p.XgetDeviceID() != nullptr ? p.XgetDeviceID()->deviceModelName
                                                                                        : juce::String(); },
                              juce::String());
        }

        juce::String XgetDeviceImageName() const override   { return "device_default_png"; }

        const juce::uint8* XgetDeviceIPAddress() const override
        {
            return withProxy ([this] (XDeviceProxy& p)
                              {
                                  std::memcpy (address, p.XgetDeviceIPAddress(), sizeof (address));
                                  return (const juce::uint8*) address;
                              },
                              (const juce::uint8*) nullptr);
        }

        int XgetNumIOPoints (int, int) const override                       { return 0; }

        juce::String XgetDanteDeviceName() const override                   { return {}; }
        int XgetDanteNumOfInterface() const override                        { return 0; }
        int XgetDanteNumOfInput() const override                            { return 0; }
        int XgetDanteNumOfOutput() const override                           { return 0; }
        const juce::StringArray* XgetDanteReceiveChannelNames() const override     { return nullptr; }
        const juce::StringArray* XgetDanteTransmitChannelNames() const override    { return nullptr; }
        const juce::StringArray* XgetDanteTransmitChannelLabels() const override   { return nullptr; }
        const juce::uint8* XgetDanteDeviceIp (int) const override          { return nullptr; }
        const juce::uint8* XgetDanteDeviceSubnetMask (int) const override  { return nullptr; }
        const juce::uint8* XgetDanteDeviceGateway (int) const override     { return nullptr; }
        int XgetDanteDeviceDHCP (int) const override                        { return 0; }

        // Never reached: the project devices send Dante commands only to
        // Dante-capable boxes.
        void XconfigSetDeviceTransmitChannelMute (int, bool) override {}
        void XconfigSetDeviceTransmitChannelLabel (int, const juce::String&) override {}
        void XconfigSetDeviceReceiveChannelName (int, const juce::String&) override {}
        void XconfigConnectDeviceReceiveChannel (juce::uint32, const juce::String&, const juce::String&) override {}
        void XconfigClearDeviceReceiveChannel (int) override {}
        void XconfigDeviceUnicastPerformance (juce::uint64, juce::uint64) override {}

        /** Tells the listeners that this device goes, last registered first. */
        void notifyDestroyed()
        {
            const auto registered = statusListeners;

            for (int i = registered.size(); --i >= 0;)
                if (statusListeners.contains (registered[i]))
                    registered[i]->XdeviceDestroyedHandler (this);
        }

    private:
        template <typename Fn, typename Result>
        Result withProxy (Fn&& fn, Result absent) const
        {
            auto* manager = XPhysicalDeviceManager::XgetInstance();
            const juce::ScopedLock sl (manager->deviceLock);

            if (auto* proxy = manager->XgetDevice ((juce::uint64) id))
                return fn (*proxy);

            return absent;
        }

        juce::int64 id;
        mutable juce::uint8 address[4] {};
        juce::Array<XPhysicalDeviceStatusListener*> statusListeners;
    };
}

//==============================================================================
XProxyDeviceSeam::~XProxyDeviceSeam()
{
    if (XDeviceSeam::XgetSeam() == this)
        XDeviceSeam::XsetSeam (nullptr);

    for (auto& entry : handedOut)
        static_cast<XProxyPhysicalDevice&> (*entry.second).notifyDestroyed();
}

XPhysicalDevice* XProxyDeviceSeam::XfindPhysicalDevice (juce::int64 id)
{
    if (XPhysicalDeviceManager::XgetInstance()->XgetDevice ((juce::uint64) id) == nullptr)
        return nullptr;

    auto& device = handedOut[id];

    if (device == nullptr)
        device = std::make_unique<XProxyPhysicalDevice> (id);

    return device.get();
}

bool XProxyDeviceSeam::XinitializeGenericProtocolParameter (int protocolID, XDeviceGenericParameterID& parameter)
{
    if (protocolID <= 0)
        return false;

    const auto* protocol = dynamic_cast<const XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) protocolID));

    if (protocol == nullptr || protocol->XgetProtocolDescription().deviceParameterIDs.isEmpty())
        return false;

    protocol->XgetProtocolDescription().XinitializeDeviceParameterIDData (&parameter);
    return true;
}

bool XProxyDeviceSeam::XregisterGenericProtocolProcessing (const juce::String& address, int protocolID,
                                                           XDeviceGenericParameterID* parameter, juce::String& message)
{
    const auto* protocol = protocolID > 0 ? dynamic_cast<const XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition ((juce::uint32) protocolID))
                                          : nullptr;

    if (protocol == nullptr)
    {
        message << C_noGenericProtocol << juce::String (protocolID) << "\n";
        return false;
    }

    juce::String errorText;

    if (XGenericDSPService::XgetInstance()->XregisterGenericProtocolProcessing (address, &protocol->XgetProtocolDescription(),
                                                                                parameter, errorText))
        return true;

    message << errorText << "\n";
    return false;
}

bool XProxyDeviceSeam::XregisterLuaDeviceDriverProcessing (const juce::String& address, int driverID,
                                                           XDeviceGenericParameterID* parameter, juce::String& message)
{
    auto* driver = XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition ((juce::uint32) driverID);

    if (driver == nullptr)
    {
        message << C_noLuaDriver << juce::String (driverID) << "\n";
        return false;
    }

    juce::String errorText;

    if (XLuaDeviceDriverManager::XgetInstance()->XregisterLuaDeviceDriverProcessing (address, driver, parameter, errorText))
        return true;

    message << errorText << "\n";
    return false;
}

void XProxyDeviceSeam::XinstallSeam()
{
    static XProxyDeviceSeam seam;
    XDeviceSeam::XsetSeam (&seam);
}
