#include "XOstrevinDeviceProxy.h"
#include "XOstrevinProxyRequests.h"

#include <base/core/XLogger.h>
#include <base/identities/XKavrelNetworkConfig.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/utilities/XUtility.h>
#include <definitions/devices/XDeviceModelDefinition.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

#include <cstring>
#include <thread>

namespace
{
    constexpr unsigned int xOstrevinProxyOutdatedBit = 0x04;
    constexpr unsigned int xOstrevinProxyIncompatibleBit = 0x08;

    /** The major number of a version text: the decimal number before the
        first separator (the whole text without one). */
    int xOstrevinProxyMajorVersion (const juce::String& version)
    {
        const int cut = version.indexOfAnyOf (XUtility::C_versionSeparatorChar);
        return (cut < 0 ? version : version.substring (0, cut)).getIntValue();
    }

    /** The device's and the locally entered password of an identity of this
        line or of the newer one: the newer line's control device runs this
        line's proxy on its own line's identity. */
    struct XOstrevinProxyPasswords
    {
        juce::String* device = nullptr;
        juce::String* local = nullptr;
    };

    XOstrevinProxyPasswords xOstrevinProxyPasswordsOf (XDeviceID* id)
    {
        if (auto* own = dynamic_cast<XOstrevinDeviceID*> (id))
            return { &own->devicePassword, &own->deviceLocalPassword };

        if (auto* newer = dynamic_cast<XPelmorDeviceID*> (id))
            return { &newer->devicePassword, &newer->deviceLocalPassword };

        return {};
    }

    juce::uint64 xOstrevinProxyThreadTag()
    {
        return (juce::uint64) std::hash<std::thread::id>() (std::this_thread::get_id()) | 1u;
    }
}

const char* const XOstrevinDeviceProxy::C_usbLoadNotAvailable
    = "USB firmware recovery is not available in this version of the application.";

XOstrevinDeviceProxy::XOstrevinDeviceProxy (XDeviceID* id) : XOstrevinDeviceProxy (id, *XOstrevinService::XgetInstance())
{
}

XOstrevinDeviceProxy::XOstrevinDeviceProxy (XDeviceID* id, XOstrevinService& service) : XDeviceProxy (id), ostrevinService (service)
{
}

XOstrevinDeviceProxy::~XOstrevinDeviceProxy() = default;

void XOstrevinDeviceProxy::XobjectInitialize()
{
    tcpTestState = 0;
    udpTestState = 0;
    udpReplyWait = -1;
    repeatedUDPTestRunning = false;
    udpRequestSendTime = 0;
    udpRequestsSent = 0;
    udpRepliesReceived = 0;
    udpRequestsLost = 0;

    for (auto& slot : udpReplyHistogram)
        slot = 0;

    usbUpgradeFraction = 0.0;
    usbUpgradeRunning = false;
    usbUpgradeAbortRequest = false;

    {
        const juce::ScopedLock sl (textLock);
        udpTestInterface.clear();
        usbUpgradeText.clear();
    }

    XDeviceProxy::XobjectInitialize();
}

XOstrevinDeviceID* XOstrevinDeviceProxy::xostrevinIdentity() const noexcept
{
    return dynamic_cast<XOstrevinDeviceID*> (identity.get());
}

std::unique_ptr<XOstrevinDeviceID> XOstrevinDeviceProxy::XgetOstrevinIdentityCopy() const
{
    const juce::ScopedLock sl (deviceMutex);

    if (auto* held = xostrevinIdentity())
    {
        auto copy = std::make_unique<XOstrevinDeviceID>();
        copy->XcopyFromIDObject (held, false);
        return copy;
    }

    return {};
}

//==============================================================================
bool XOstrevinDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    switch ((int) command)
    {
        case XPROXY_CMD_RESET_DEVICE:
            return xremoteResetDevice();

        case XPROXY_CMD_DEVICE_ONLINE:
            if (readyStatus.exchange (XDEVICE_READY) != XDEVICE_READY)
                XsendActionLetter (XPROXY_ACTION_READY_STATUS);
            return true;

        case XPROXY_CMD_DEVICE_OFFLINE:
            return true;

        case XPROXY_CMD_TCP_TEST:
        {
            const bool passed = xperformTCPTest();
            XsendActionLetter (XPROXY_ACTION_TCP_TEST);
            return passed;
        }

        case XPROXY_CMD_UDP_TEST:
        {
            const bool sent = xperformUDPTest();
            XsendActionLetter (XPROXY_ACTION_UDP_TEST);
            return sent;
        }

        case XPROXY_CMD_UDP_TEST_STOP:
            repeatedUDPTestRunning = false;
            udpTestState = 0;
            XsendActionLetter (XPROXY_ACTION_UDP_TEST);
            return true;

        case XPROXY_CMD_CLEAR_USER_DATA:
            return xperformClearAllUserData();

        case XPROXY_CMD_SYNC_CLOCK:
            return xsyncDeviceRealTimeClock();

        default:
            return XDeviceProxy::XperformRemoteCommand (command);
    }
}

bool XOstrevinDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1)
{
    switch ((int) command)
    {
        case XPROXY_CMD_SET_NAME:        return xsetDeviceName (a1.toString());
        case XPROXY_CMD_FLASH_PANEL:     return xflashDeviceFrontPanel ((bool) a1);
        case XPROXY_CMD_MUTE:            return xmuteDevice ((bool) a1);
        case XPROXY_CMD_SET_PASSWORD:    return xsetDevicePassword (a1.toString());
        case XPROXY_CMD_SET_DNS:         return xsetDNSIP ((unsigned int) (juce::int64) a1);

        case XPROXY_CMD_SET_ETHERNET:
        {
            auto* config = dynamic_cast<XKavrelNetworkConfig*> (a1.getObject());
            return config != nullptr && xsetDeviceEthernet (config);
        }

        case XPROXY_CMD_UDP_TEST_INTERFACE:
        {
            const bool sent = XstartRepeatedUDPTest (a1.toString());
            XsendActionLetter (XPROXY_ACTION_UDP_TEST);
            return sent;
        }

        case XPROXY_CMD_LOAD_FIRMWARE:
        {
            // An argument without firmware is nothing to do.
            auto* firmware = dynamic_cast<XKavrelFirmware*> (a1.getObject());

            if (firmware == nullptr)
                return true;

            return firmware->firmwareType == XFIRMWARE_ANDROID_ZIP ? xloadAndroidDeviceFirmware (firmware)
                                                                   : xloadDeviceFirmware (firmware);
        }

        case XPROXY_CMD_LOAD_USB_FIRMWARE:
        {
            auto* firmware = dynamic_cast<XKavrelFirmware*> (a1.getObject());

            if (firmware == nullptr || firmware->firmwareType != XFIRMWARE_OSTREVIN_IMAGE)
                return true;

            return xloadDeviceUSBFirmware (firmware);
        }

        default:
            return XDeviceProxy::XperformRemoteCommand (command, a1);
    }
}

bool XOstrevinDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2)
{
    if (command == XPROXY_CMD_SET_TIME_ZONE)
        return xsetTimeZone ((bool) a1, a2.toString());

    return XDeviceProxy::XperformRemoteCommand (command, a1, a2);
}

//==============================================================================
void XOstrevinDeviceProxy::XchangeReadyStatus (int status)
{
    if (readyStatus.exchange (status) != status)
        XsendActionLetter (XPROXY_ACTION_READY_STATUS);
}

void XOstrevinDeviceProxy::xreleaseStepPlan()
{
    progressPlanOwned = false;
    progressSteps = 0;
    progressStep = 0;
}

bool XOstrevinDeviceProxy::XsetProxyOnlineStatus (bool online)
{
    if (! XDeviceProxy::XsetProxyOnlineStatus (online))
        return false;

    XsendActionLetter (XPROXY_ACTION_ONLINE_STATUS);
    return true;
}

void XOstrevinDeviceProxy::XsetDeviceOnlineStatus (bool online)
{
    const bool before = XisOnline();
    XDeviceProxy::XsetDeviceOnlineStatus (online);

    if (before != online)
        XprocessRemoteCommand (XPROXY_MODE_POOL_THREAD, online ? XPROXY_CMD_DEVICE_ONLINE : XPROXY_CMD_DEVICE_OFFLINE);
}

bool XOstrevinDeviceProxy::XcheckAndUpdateDeviceID (XDeviceID* received)
{
    if (received == nullptr)
        return false;

    bool upgradingChanged = false, changed = false, idChanged = false, nameChanged = false;

    {
        const juce::ScopedLock sl (deviceMutex);

        if (identity == nullptr)
            return false;

        auto* held = xostrevinIdentity();
        auto* incoming = dynamic_cast<const XOstrevinDeviceID*> (received);

        if (held != nullptr && incoming != nullptr)
            upgradingChanged = held->deviceFirmwareUpgrade != incoming->deviceFirmwareUpgrade;

        changed = ! identity->XisTheSameID (received);

        if (changed)
        {
            idChanged = identity->deviceID != received->deviceID;
            nameChanged = identity->deviceName != received->deviceName;
            identity->XcopyFromIDObject (received, true);
        }
    }

    if (idChanged)
        XsendActionLetter (XPROXY_ACTION_DEVICE_ID_CHANGED);

    if (nameChanged)
        XsendActionLetter (XPROXY_ACTION_NAME_CHANGED);

    if (changed)
        XupdateDeviceFirmwareStatus();

    if (upgradingChanged)
        XsendActionLetter (XPROXY_ACTION_VERSION_CHANGED);

    return changed;
}

//==============================================================================
XDeviceModelDefinition* XOstrevinDeviceProxy::XmodelOf (XObjectDefinition* definition) noexcept
{
    if (auto* ostrevin = dynamic_cast<XOstrevinDeviceDefinition*> (definition))
        return ostrevin->XgetDeviceModelDefinition();

    if (auto* pelmor = dynamic_cast<XPelmorDeviceDefinition*> (definition))
        return pelmor->XgetDeviceModelDefinition();

    return nullptr;
}

juce::String XOstrevinDeviceProxy::XgetDeviceModelDescription() const
{
    if (definitionCache != nullptr)
        return definitionCache->XgetDescription();

    return XDeviceProxy::XgetDeviceModelDescription();
}

int XOstrevinDeviceProxy::XgetNetworkViewGUIObjectID() const
{
    if (auto* model = XgetDeviceModelDefinition())
        return model->XgetNetworkViewID();

    return 410000;
}

juce::String XOstrevinDeviceProxy::XgetDeviceImageName() const
{
    if (auto* dragable = dynamic_cast<XDragableDefinition*> (definitionCache))
        return dragable->XgetImage();

    return C_defaultDeviceImageName;
}

juce::String XOstrevinDeviceProxy::XgetDeviceFullVersionString() const
{
    const juce::ScopedLock sl (deviceMutex);
    auto* id = xostrevinIdentity();

    if (id == nullptr)
        return {};

    return "Digital(" + id->XgetDeviceVersion() + ") Analog(" + juce::String (id->deviceAnalogID) + ":"
           + juce::String (id->deviceAnalogVersion) + ") Panel(" + juce::String (id->devicePanelID) + ":"
           + juce::String (id->devicePanelVersion) + ")";
}

juce::uint16 XOstrevinDeviceProxy::XgetNumIOPoints (int kind, int direction) const
{
    const bool input = direction == 0;

    if (direction != 0 && direction != 1)
        return 0;

    if (auto* o = dynamic_cast<XOstrevinDeviceDefinition*> (definitionCache))
    {
        switch (kind)
        {
            case 4:  return input ? o->XgetNumAudioInputs() : o->XgetNumAudioOutputs();
            case 2:  return input ? o->XgetNumNetworkInputs() : o->XgetNumNetworkOutputs();
            case 5:  return input ? o->XgetNumLogicInputs() : o->XgetNumLogicOutputs();
            default: return 0;
        }
    }

    if (auto* p = dynamic_cast<XPelmorDeviceDefinition*> (definitionCache))
    {
        using D = XPelmorDeviceDefinition;

        switch (kind)
        {
            case 4:  return p->XgetCount (input ? D::XCOUNT_IN : D::XCOUNT_OUT);
            case 2:  return p->XgetCount (input ? D::XCOUNT_NET_IN : D::XCOUNT_NET_OUT);
            case 5:  return p->XgetCount (input ? D::XCOUNT_LOG_IN : D::XCOUNT_LOG_OUT);
            default: return 0;
        }
    }

    return 0;
}

void XOstrevinDeviceProxy::XsetDeviceDefinitionCache (XObjectDefinition* definition)
{
    definitionCache = definition;
    XupdateDeviceFirmwareStatus();
}

//==============================================================================
void XOstrevinDeviceProxy::xsetLocalStatusBit (unsigned int bit, bool on)
{
    {
        const juce::ScopedLock sl (deviceMutex);

        if (identity != nullptr)
            identity->XsetLocalStatusBits (bit, on);
    }

    XsendActionLetter (XPROXY_ACTION_LOCAL_PROGRESS);
}

void XOstrevinDeviceProxy::XupdateDeviceFirmwareStatus()
{
    juce::String current;

    {
        const juce::ScopedLock sl (deviceMutex);

        if (definitionCache == nullptr || identity == nullptr)
            return;

        current = identity->XgetDeviceVersion();
    }

    auto* model = XgetDeviceModelDefinition();
    const juce::String reference = model != nullptr ? model->XgetCPUFirmware() : juce::String();
    bool outdated = false, incompatible = false;

    if (XUtility::XcheckDeviceVersion (reference, current))
        outdated = incompatible = false;
    else if (current.isEmpty())
        incompatible = true;
    else if (xOstrevinProxyMajorVersion (reference) > xOstrevinProxyMajorVersion (current))
        incompatible = true;
    else
        outdated = true;

    xsetLocalStatusBit (xOstrevinProxyOutdatedBit, outdated);
    xsetLocalStatusBit (xOstrevinProxyIncompatibleBit, incompatible);
}

//==============================================================================
juce::String XOstrevinDeviceProxy::XgetDevicePassword() const
{
    const juce::ScopedLock sl (deviceMutex);
    const auto passwords = xOstrevinProxyPasswordsOf (identity.get());
    return passwords.device != nullptr ? *passwords.device : juce::String();
}

juce::String XOstrevinDeviceProxy::XgetDeviceLocalPassword() const
{
    const juce::ScopedLock sl (deviceMutex);
    const auto passwords = xOstrevinProxyPasswordsOf (identity.get());
    return passwords.local != nullptr ? *passwords.local : juce::String();
}

bool XOstrevinDeviceProxy::XisDeviceHasPassword() const
{
    return XgetDevicePassword().isNotEmpty();
}

bool XOstrevinDeviceProxy::XisDevicePasswordValid() const
{
    const juce::ScopedLock sl (deviceMutex);
    const auto passwords = xOstrevinProxyPasswordsOf (identity.get());
    return passwords.device != nullptr && (passwords.device->isEmpty() || *passwords.device == *passwords.local);
}

bool XOstrevinDeviceProxy::XloginToDevice (const juce::String& password, bool force)
{
    const juce::ScopedLock sl (deviceMutex);
    const auto passwords = xOstrevinProxyPasswordsOf (identity.get());

    if (passwords.device == nullptr)
        return false;

    *passwords.local = password;
    return force || passwords.device->isEmpty() || *passwords.device == password;
}

bool XOstrevinDeviceProxy::XtakeSavedLocalPassword (const juce::String& saved)
{
    {
        const juce::ScopedLock sl (deviceMutex);
        const auto passwords = xOstrevinProxyPasswordsOf (identity.get());

        if (saved.isEmpty() || passwords.local == nullptr || passwords.local->isNotEmpty())
            return false;

        *passwords.local = saved;
    }

    // The tile shows the lock from the identity: it is drawn again.
    XsendActionLetter (XPROXY_ACTION_DEVICE_ID_CHANGED);
    return true;
}

bool XOstrevinDeviceProxy::XisFirmwareUpgrading() const
{
    const juce::ScopedLock sl (deviceMutex);
    auto* id = xostrevinIdentity();
    return id != nullptr && id->deviceFirmwareUpgrade;
}

bool XOstrevinDeviceProxy::XgetDeviceDante1DHCPEnableFlag() const
{
    const juce::ScopedLock sl (deviceMutex);
    auto* id = xostrevinIdentity();
    return id != nullptr && id->deviceDanteDHCP1 != 0;
}

bool XOstrevinDeviceProxy::XgetDeviceDante2DHCPEnableFlag() const
{
    const juce::ScopedLock sl (deviceMutex);
    auto* id = xostrevinIdentity();
    return id != nullptr && id->deviceDanteDHCP2 != 0;
}

bool XOstrevinDeviceProxy::XgetDeviceNTPEnabled() const
{
    const juce::ScopedLock sl (deviceMutex);
    auto* id = xostrevinIdentity();
    return id != nullptr && id->deviceNTPEnabled;
}

juce::String XOstrevinDeviceProxy::XgetDeviceTimeZone() const
{
    const juce::ScopedLock sl (deviceMutex);
    auto* id = xostrevinIdentity();
    return id != nullptr ? id->deviceTimeZone : juce::String();
}

//==============================================================================
bool XOstrevinDeviceProxy::xsendSimpleCommand (juce::uint16 command, juce::uint16 parameter)
{
    XOstrevinProxyRequest<XOstrevinCPUCommandMessage> request (command, parameter);
    return XostrevinProxyAcknowledged (ostrevinService, identity.get(), request);
}

bool XOstrevinDeviceProxy::xsetDeviceName (const juce::String& name)
{
    return xnameDevice (name);
}

bool XOstrevinDeviceProxy::xnameDevice (const juce::String& name)
{
    if (identity == nullptr || ! XOstrevinService::XsendDeviceNameChangeRequest (identity.get(), name))
        return false;

    // The name is taken as set only once the device reports it: ask the
    // devices to describe themselves again rather than wait for the next
    // discovery.
    XOstrevinService::XsendDeviceInfoRequest();
    return true;
}

bool XOstrevinDeviceProxy::xsetDevicePassword (const juce::String& password)
{
    // The device keeps only eight bytes: a longer password would be stored
    // cut, and the one the user typed would never match it again.
    if (password.getNumBytesAsUTF8() > (size_t) C_maxPasswordLength)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinDeviceProxy->xsetDevicePassword: the password is longer than "
                                     + juce::String (C_maxPasswordLength) + " bytes; nothing sent");
        return false;
    }

    XOstrevinProxyRequest<XOstrevinCPUPasswordMessage> request (XOSTREVIN_CPU_SET_PASSWORD);
    request.Xpayload().password.XsetText (password);

    if (identity != nullptr && XostrevinProxyAcknowledged (ostrevinService, identity.get(), request))
        return true;

    XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XsendDevicePasswordChangeRequest: Error sending TCP password change message to device!");
    return false;
}

bool XOstrevinDeviceProxy::xsetDeviceEthernet (XKavrelNetworkConfig* config)
{
    if (config == nullptr)
        return false;

    XOstrevinProxyRequest<XOstrevinCPUEthernetInfoMessage> request (XOSTREVIN_CPU_SET_NETWORK);
    auto& p = request.Xpayload();

    auto fill = [] (XOstrevinCPUEthernetInfoPayload::XInterface& to, const juce::uint8* ip, const juce::uint8* gateway,
                    const juce::uint8* mask, bool dhcp)
    {
        to.ip.XcopyFrom (ip, 4);
        to.gateway.XcopyFrom (gateway, 4);
        to.subnetMask.XcopyFrom (mask, 4);
        to.dhcp.Xset (dhcp ? 1 : 0);
    };

    fill (p.device, config->ipAddress, config->gateway, config->subnetMask, config->dhcpOn);
    fill (p.dante1, config->danteIPAddress[0], config->danteGateway[0], config->danteSubnetMask[0], config->danteDHCP[0]);
    fill (p.dante2, config->danteIPAddress[1], config->danteGateway[1], config->danteSubnetMask[1], config->danteDHCP[1]);

    if (identity != nullptr && XostrevinProxyAcknowledged (ostrevinService, identity.get(), request))
        return true;

    XLogger::Xlog (XLOG_ERROR, "XOstrevinService->XsendDeviceEthernetSetupRequest: Error sending IP setup message to device!");
    return false;
}

bool XOstrevinDeviceProxy::xflashDeviceFrontPanel (bool on)
{
    return identity != nullptr
        && XOstrevinService::xtcpSendSimpleCPUActionCommandMessage (identity.get(), XOSTREVIN_CPU_FLASH_PANEL, on ? 1 : 0);
}

bool XOstrevinDeviceProxy::xmuteDevice (bool on)
{
    return identity != nullptr
        && XOstrevinService::xtcpSendSimpleCPUActionCommandMessage (identity.get(), XOSTREVIN_CPU_MUTE, on ? 1 : 0);
}

//==============================================================================
bool XOstrevinDeviceProxy::XtryClaimDevice (const char* what)
{
    const auto me = xOstrevinProxyThreadTag();
    juce::uint64 expected = 0;

    if (claimOwner.compare_exchange_strong (expected, me) || expected == me)
    {
        ++claimDepth;
        return true;
    }

    XLogger::Xlog (XLOG_WARNING, "XOstrevinDeviceProxy->XtryClaimDevice: device " + XgetDeviceName()
                                   + " busy with another operation; " + juce::String (what) + " refused");
    return false;
}

void XOstrevinDeviceProxy::XreleaseDevice()
{
    if (claimOwner.load() == xOstrevinProxyThreadTag() && --claimDepth <= 0)
    {
        claimDepth = 0;
        claimOwner = 0;
    }
}
