#include "XOstrevinPhysicalDevice.h"

#include <proxy/ostrevin/XOstrevinDeviceProxy.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>
#include "XPhysicalDeviceManager.h"
#include <proxy/core/XProxyProcessorPool.h>

#include <base/core/XLogger.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/utilities/XUtility.h>
#include <definitions/components/XDragableDefinition.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <network/serial/XSerialPort.h>

const juce::String XOstrevinPhysicalDevice::C_kavrelVendorName ("Kavrel");

namespace
{
    // The boot ID a generic recovery image carries until it is given the model's.
    constexpr juce::uint16 xOstrevinPhysicalDeviceGenericBootID = 0x4040;

    XOstrevinDeviceProxy* xOstrevinPhysicalDeviceLine (XDeviceProxy* deviceProxy)
    {
        return dynamic_cast<XOstrevinDeviceProxy*> (deviceProxy);
    }

    void xOstrevinPhysicalDeviceCopy (juce::uint8* target, const juce::uint8* source)
    {
        if (source != nullptr)
            std::memcpy (target, source, 4);
    }

    bool xOstrevinPhysicalDeviceQueue (XDeviceProxy* deviceProxy, XProxyCommandType command)
    {
        auto* line = xOstrevinPhysicalDeviceLine (deviceProxy);
        return line != nullptr && line->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, command);
    }
}

//==============================================================================
XOstrevinDeviceProxy* XOstrevinPhysicalDevice::XgetOstrevinProxy() const
{
    return xOstrevinPhysicalDeviceLine (XgetDeviceProxy());
}

juce::String XOstrevinPhysicalDevice::xmessage (int row, const char* english)
{
    return XUtility::XgetMessage (row, english);
}

void XOstrevinPhysicalDevice::actionListenerCallback (const juce::String& message)
{
    if (XgetOstrevinProxy() != nullptr && (message == "l" || message == "m" || message == "n"))
    {
        xtellUSBStatus (message == "m", message == "n");
        sendChangeMessage();
        return;
    }

    XProxyPhysicalDevice::actionListenerCallback (message);
}

juce::String XOstrevinPhysicalDevice::XgetDeviceVendor() const
{
    auto* line = XgetOstrevinProxy();

    if (line == nullptr)
        return C_kavrelVendorName;

    auto* maker = dynamic_cast<XManufacturerDefinition*> (line->XgetDeviceDefinitionCache());
    return maker != nullptr && maker->XgetManufacturer().isNotEmpty() ? maker->XgetManufacturer() : C_kavrelVendorName;
}

juce::String XOstrevinPhysicalDevice::XgetDeviceImageName() const
{
    if (auto* line = XgetOstrevinProxy())
        return line->XgetDeviceImageName();

    if (auto* own = dynamic_cast<XPelmorDeviceDefinition*> (definition))
        return own->XgetImage();

    return C_deviceDefaultImageName;
}

//==============================================================================
// Without an auxiliary Dante proxy the device's own Dante interface 1 answers.
const juce::uint8* XOstrevinPhysicalDevice::xownDanteAddress (XDanteAddress which) const
{
    if (auto* pelmor = dynamic_cast<XPelmorDeviceProxy*> (XgetDeviceProxy()))
        return which == XDanteAddress::ip ? pelmor->XgetDeviceDanteIPAddress (0)
             : which == XDanteAddress::mask ? pelmor->XgetDeviceDanteSubnetMaskAddress (0)
                                            : pelmor->XgetDeviceDanteGatewayAddress (0);

    auto* id = XgetDeviceProxy() != nullptr ? dynamic_cast<const XOstrevinDeviceID*> (XgetDeviceProxy()->XgetDeviceID()) : nullptr;

    if (id == nullptr)
        return nullptr;

    return which == XDanteAddress::ip ? id->deviceDanteIP1 : which == XDanteAddress::mask ? id->deviceDanteSubnetMask1 : id->deviceDanteGateway1;
}

const juce::uint8* XOstrevinPhysicalDevice::XgetDanteDeviceIp (int interface) const
{
    return XgetDanteAuxProxy() != nullptr ? XProxyPhysicalDevice::XgetDanteDeviceIp (interface) : xownDanteAddress (XDanteAddress::ip);
}

const juce::uint8* XOstrevinPhysicalDevice::XgetDanteDeviceSubnetMask (int interface) const
{
    return XgetDanteAuxProxy() != nullptr ? XProxyPhysicalDevice::XgetDanteDeviceSubnetMask (interface) : xownDanteAddress (XDanteAddress::mask);
}

const juce::uint8* XOstrevinPhysicalDevice::XgetDanteDeviceGateway (int interface) const
{
    return XgetDanteAuxProxy() != nullptr ? XProxyPhysicalDevice::XgetDanteDeviceGateway (interface) : xownDanteAddress (XDanteAddress::gateway);
}

int XOstrevinPhysicalDevice::XgetDanteDeviceDHCP (int interface) const
{
    if (XgetDanteAuxProxy() != nullptr)
        return XProxyPhysicalDevice::XgetDanteDeviceDHCP (interface);

    if (auto* pelmor = dynamic_cast<XPelmorDeviceProxy*> (XgetDeviceProxy()))
        return pelmor->XgetDeviceDanteDHCPEnableFlag (0) ? 1 : 0;

    auto* line = XgetOstrevinProxy();
    return line != nullptr && line->XgetDeviceDante1DHCPEnableFlag() ? 1 : 0;
}

//==============================================================================
bool XOstrevinPhysicalDevice::XsetDeviceEthernet (const juce::uint8* ip, const juce::uint8* mask, const juce::uint8* gateway,
                                                  bool dhcp, const juce::uint8* dns)
{
    networkConfig = new XKavrelNetworkConfig();
    xOstrevinPhysicalDeviceCopy (networkConfig->ipAddress, ip);
    xOstrevinPhysicalDeviceCopy (networkConfig->subnetMask, mask);
    xOstrevinPhysicalDeviceCopy (networkConfig->gateway, gateway);
    networkConfig->dhcpOn = dhcp;
    xOstrevinPhysicalDeviceCopy (networkConfig->dnsServerAddress, dns);

    if (XgetDanteAuxProxy() != nullptr)
    {
        const int interfaces = juce::jlimit (0, (int) XKavrelNetworkConfig::C_danteInterfaceCount, XgetDanteNumOfInterface());

        for (int i = 0; i < interfaces; ++i)
        {
            xOstrevinPhysicalDeviceCopy (networkConfig->danteIPAddress[i], XProxyPhysicalDevice::XgetDanteDeviceIp (i));
            xOstrevinPhysicalDeviceCopy (networkConfig->danteSubnetMask[i], XProxyPhysicalDevice::XgetDanteDeviceSubnetMask (i));
            xOstrevinPhysicalDeviceCopy (networkConfig->danteGateway[i], XProxyPhysicalDevice::XgetDanteDeviceGateway (i));
            networkConfig->danteDHCP[i] = XProxyPhysicalDevice::XgetDanteDeviceDHCP (i) != 0;
        }
    }

    auto* line = XgetOstrevinProxy();
    return line != nullptr
        && line->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_SET_ETHERNET, juce::var (networkConfig.get()));
}

bool XOstrevinPhysicalDevice::XsetDeviceDanteEthernet (const juce::uint8* ip1, const juce::uint8* mask1, const juce::uint8* gateway1, bool dhcp1,
                                                       const juce::uint8* ip2, const juce::uint8* mask2, const juce::uint8* gateway2, bool dhcp2)
{
    auto* line = XgetOstrevinProxy();

    if (line == nullptr)
        return false;

    networkConfig = new XKavrelNetworkConfig();
    xOstrevinPhysicalDeviceCopy (networkConfig->ipAddress, line->XgetDeviceIPAddress());
    xOstrevinPhysicalDeviceCopy (networkConfig->subnetMask, line->XgetDeviceSubnetMaskAddress());
    xOstrevinPhysicalDeviceCopy (networkConfig->gateway, line->XgetDeviceGatewayAddress());
    networkConfig->dhcpOn = line->XgetDeviceDHCPEnableFlag();

    xOstrevinPhysicalDeviceCopy (networkConfig->danteIPAddress[0], ip1);
    xOstrevinPhysicalDeviceCopy (networkConfig->danteSubnetMask[0], mask1);
    xOstrevinPhysicalDeviceCopy (networkConfig->danteGateway[0], gateway1);
    networkConfig->danteDHCP[0] = dhcp1;
    xOstrevinPhysicalDeviceCopy (networkConfig->danteIPAddress[1], ip2);
    xOstrevinPhysicalDeviceCopy (networkConfig->danteSubnetMask[1], mask2);
    xOstrevinPhysicalDeviceCopy (networkConfig->danteGateway[1], gateway2);
    networkConfig->danteDHCP[1] = dhcp2;

    return line->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_SET_ETHERNET, juce::var (networkConfig.get()));
}

bool XOstrevinPhysicalDevice::XsetDeviceDNS (const juce::uint8* dns)
{
    auto* line = XgetOstrevinProxy();

    if (line == nullptr)
        return false;

    const juce::uint32 address = dns == nullptr ? 0u
                                                : ((juce::uint32) dns[0] << 24) | ((juce::uint32) dns[1] << 16)
                                                      | ((juce::uint32) dns[2] << 8) | (juce::uint32) dns[3];
    return line->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_SET_DNS, juce::var ((int) address));
}

//==============================================================================
bool XOstrevinPhysicalDevice::XreconnectWanDevice()
{
    return false;
}

bool XOstrevinPhysicalDevice::XperformDeviceFirmwareUpgrade (KavrelFirmwareType kind, KavrelPelmorFWUpgradeType,
                                                             juce::File& file, juce::String& error)
{
    auto* line = XgetOstrevinProxy();

    if (line == nullptr)
        return false;

    if (! line->XisDeviceOnline())
    {
        error = xmessage (210, "Device is NOT online. Aborting firmware upgrade");
        return false;
    }

    XKavrelFirmware::Ptr image (new XKavrelFirmware());
    firmwareImage = image;

    if (! image->XloadFirmwareFile (kind, file, error))
    {
        firmwareImage = nullptr;
        return false;
    }

    if (kind == XFIRMWARE_OSTREVIN_IMAGE)
    {
        const auto bootID = XgetDeviceBootID (line);

        if (bootID == 0 || ! image->XvalidateFirmwareData (bootID, 0, error))
        {
            firmwareImage = nullptr;
            return false;
        }
    }

    return line->XloadFirmwareFile (image.get(), error);
}

bool XOstrevinPhysicalDevice::XperformDeviceNetworkRecovery (KavrelFirmwareType, juce::File&, juce::String& error)
{
    error = xmessage (327, "Operation not supported by this device type.");
    return false;
}

juce::StringPairArray XOstrevinPhysicalDevice::XgetSerialPorts()
{
    return XSerialPort::getSerialPortPaths();
}

bool XOstrevinPhysicalDevice::XperformDeviceUSBFirmwareRecovery (KavrelPelmorRecoveryType kind, const juce::String& serialPort,
                                                                 juce::File& file, juce::String& error)
{
    if (kind > XRECOVERY_OSTREVIN_DIAGNOSTIC || kind < 0)
        return false;

    auto* line = XgetOstrevinProxy();

    if (line == nullptr)
        return false;

    XKavrelFirmware::Ptr image (new XKavrelFirmware());
    firmwareImage = image;
    const auto bootID = XgetDeviceBootID (line);

    if (bootID == 0 || ! image->XloadFirmwareFile (XFIRMWARE_OSTREVIN_IMAGE, file, error))
    {
        firmwareImage = nullptr;
        return false;
    }

    image->XsetSerialPortName (serialPort);

    // A generic image is given the model's boot ID; only a generic one: an
    // image built for another model stays refused.
    const bool generic = kind == XRECOVERY_OSTREVIN_DIAGNOSTIC;

    if (! image->XvalidateFirmwareData (generic ? xOstrevinPhysicalDeviceGenericBootID : bootID, 0, error))
    {
        firmwareImage = nullptr;
        return false;
    }

    if (generic)
        image->XreplaceFirmwareBootID (bootID);

    return line->XloadUSBFirmwareFile (image, error);
}

//==============================================================================
bool XOstrevinPhysicalDevice::XloginToDevice (XDeviceProxy* deviceProxy, const juce::String& password, bool force)
{
    auto* line = xOstrevinPhysicalDeviceLine (deviceProxy);
    const bool result = line != nullptr && line->XloginToDevice (password, force);

    // The identity keeps the entered password, which the list carries: it is
    // written whatever the login's outcome and whether saving is on or not.
    XPhysicalDeviceManager::XgetInstance()->xupdateDeviceListXML();
    return result;
}

XOstrevinPhysicalDevice::XPasswordCheck XOstrevinPhysicalDevice::XcheckPassword (XDeviceProxy* deviceProxy,
                                                                                const juce::String& typed)
{
    auto* line = xOstrevinPhysicalDeviceLine (deviceProxy);

    if (line == nullptr)
        return XPASSWORD_NO_DEVICE;

    const auto kept = line->XgetDevicePassword();

    if (kept.isEmpty() || kept == XpasswordFromEntry (typed))
        return XPASSWORD_ACCEPTED;

    return kept != kept.toUpperCase() ? XPASSWORD_NOT_ENTERABLE : XPASSWORD_WRONG;
}

const char* XOstrevinPhysicalDevice::XdescribePasswordCheck (XPasswordCheck check)
{
    switch (check)
    {
        case XPASSWORD_NO_DEVICE:      return "no proxy answers for the device";
        case XPASSWORD_WRONG:          return "the password entered differs from the device's";
        case XPASSWORD_NOT_ENTERABLE:  return "the device keeps a password with lower-case letters, which no entry can match";
        case XPASSWORD_ACCEPTED:       break;
    }

    return "";
}

juce::String XOstrevinPhysicalDevice::XgetDevicePassword (XDeviceProxy* deviceProxy)
{
    auto* line = xOstrevinPhysicalDeviceLine (deviceProxy);
    return line != nullptr ? line->XgetDevicePassword() : juce::String();
}

bool XOstrevinPhysicalDevice::XsetDevicePassword (XDeviceProxy* deviceProxy, const juce::String& password)
{
    auto* line = xOstrevinPhysicalDeviceLine (deviceProxy);
    return line != nullptr && line->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_SET_PASSWORD, juce::var (password));
}

bool XOstrevinPhysicalDevice::XisDanteDefined (XDeviceProxy* deviceProxy)
{
    auto* line = xOstrevinPhysicalDeviceLine (deviceProxy);

    if (line == nullptr || line->XgetDeviceDefinitionCache() == nullptr)
        return false;

    auto* definition = line->XgetDeviceDefinitionCache();
    auto* cardBased = dynamic_cast<XCardBasedDeviceDefinition*> (definition);
    bool dante = cardBased != nullptr && cardBased->XhasDante();

    if (auto* ostrevin = dynamic_cast<XOstrevinDeviceDefinition*> (definition))
        dante = ostrevin->XgetDeviceFlag (XOstrevinDeviceDefinition::XFLAG_DANTE);

    if (auto* pelmor = dynamic_cast<const XPelmorDeviceID*> (line->XgetDeviceID()))
        return dante && cardBased != nullptr && cardBased->XisDanteOptionAvailable() && pelmor->deviceDanteCardID != 0;

    return dante;
}

juce::uint16 XOstrevinPhysicalDevice::XgetDeviceBootID (XDeviceProxy* deviceProxy)
{
    auto* line = xOstrevinPhysicalDeviceLine (deviceProxy);
    auto* definition = line != nullptr ? line->XgetDeviceDefinitionCache() : nullptr;

    if (auto* cardBased = dynamic_cast<XCardBasedDeviceDefinition*> (definition))
        return cardBased->XgetBootID();

    if (auto* ostrevin = dynamic_cast<XOstrevinDeviceDefinition*> (definition))
        return ostrevin->XgetBootID();

    return 0;
}

const juce::uint8* XOstrevinPhysicalDevice::XgetDeviceDNSIP (XDeviceProxy* deviceProxy)
{
    if (auto* pelmor = dynamic_cast<XPelmorDeviceProxy*> (deviceProxy))
        return pelmor->XgetDeviceDNSIP();

    auto* line = xOstrevinPhysicalDeviceLine (deviceProxy);
    auto* id = line != nullptr ? dynamic_cast<const XOstrevinDeviceID*> (line->XgetDeviceID()) : nullptr;
    return id != nullptr ? id->deviceDNSIP : nullptr;
}

void XOstrevinPhysicalDevice::XremoteResetDevice (XDeviceProxy* deviceProxy)        { xOstrevinPhysicalDeviceQueue (deviceProxy, XPROXY_CMD_RESET_DEVICE); }
void XOstrevinPhysicalDevice::XperformClearAllUserData (XDeviceProxy* deviceProxy)  { xOstrevinPhysicalDeviceQueue (deviceProxy, XPROXY_CMD_CLEAR_USER_DATA); }
void XOstrevinPhysicalDevice::XperformTCPTest (XDeviceProxy* deviceProxy)           { xOstrevinPhysicalDeviceQueue (deviceProxy, XPROXY_CMD_TCP_TEST); }
void XOstrevinPhysicalDevice::XperformUDPTest (XDeviceProxy* deviceProxy)           { xOstrevinPhysicalDeviceQueue (deviceProxy, XPROXY_CMD_UDP_TEST); }
void XOstrevinPhysicalDevice::XperformUDPLoopTestStop (XDeviceProxy* deviceProxy)   { xOstrevinPhysicalDeviceQueue (deviceProxy, XPROXY_CMD_UDP_TEST_STOP); }
void XOstrevinPhysicalDevice::XsynchroniseDeviceClock (XDeviceProxy* deviceProxy)   { xOstrevinPhysicalDeviceQueue (deviceProxy, XPROXY_CMD_SYNC_CLOCK); }

bool XOstrevinPhysicalDevice::XgetModelFlag (const juce::String& attribute) const
{
    auto* line = XgetOstrevinProxy();
    auto* definition = line != nullptr ? line->XgetDeviceDefinitionCache() : nullptr;

    // The two lines keep their model flags in different definition classes.
    if (auto* pelmor = dynamic_cast<XPelmorDeviceDefinition*> (definition))
    {
        if (attribute == "CHECK_CLOCK")
            return pelmor->XgetCheckFlag (XPelmorDeviceDefinition::XCHECK_CLOCK);

        for (int i = 0; i < XPelmorDeviceDefinition::XCAP_NUM; ++i)
            if (XPelmorDeviceDefinition::XgetCapabilityTag ((XPelmorDeviceDefinition::XCapability) i) == attribute)
                return pelmor->XhasCapability ((XPelmorDeviceDefinition::XCapability) i);

        return false;
    }

    if (auto* ostrevin = dynamic_cast<XOstrevinDeviceDefinition*> (definition))
        return ostrevin->XgetFlagByName (attribute);

    return false;
}

bool XOstrevinPhysicalDevice::XsynchroniseDeviceClockAndReset (XDeviceProxy* deviceProxy)
{
    auto* line = xOstrevinPhysicalDeviceLine (deviceProxy);

    if (line == nullptr)
        return false;

    // Two separate pool jobs could run out of order: the reset would reboot
    // the device before its clock was set.
    line->XpreppareProxyObjectForAsyncProcessing();

    const bool queued = XProxyProcessorPool::XsubmitTaskToPool ([line]
    {
        if (line->XperformRemoteCommand (XPROXY_CMD_SYNC_CLOCK))
            line->XperformRemoteCommand (XPROXY_CMD_RESET_DEVICE);
        else
            XLogger::Xlog (XLOG_ERROR, "XOstrevinPhysicalDevice::XsynchroniseDeviceClockAndReset: clock not set on "
                                           + line->XgetDeviceName() + "; the device is not reset");

        line->XfinishProxyObjectForAsyncProcessing();
    }, line);

    if (! queued)
        line->XfinishProxyObjectForAsyncProcessing();

    return queued;
}

void XOstrevinPhysicalDevice::XperformUDPLoopTestStart (XDeviceProxy* deviceProxy, const juce::String& target)
{
    if (auto* line = xOstrevinPhysicalDeviceLine (deviceProxy))
        line->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_UDP_TEST_INTERFACE, juce::var (target));
}

bool XOstrevinPhysicalDevice::XsetTimeZone (XDeviceProxy* deviceProxy, bool networkTime, const juce::String& zone)
{
    auto* line = xOstrevinPhysicalDeviceLine (deviceProxy);
    return line != nullptr
        && line->XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, XPROXY_CMD_SET_TIME_ZONE, juce::var (networkTime), juce::var (zone));
}
