#include "XDeviceProxy.h"

#include <base/core/XLogger.h>
#include <base/identities/XPelmorDeviceID.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <network/core/XNetworkTimerManager.h>

namespace
{
    const juce::uint8 xDeviceProxyNoAddress[6] = {};
}

const juce::String XDeviceProxy::C_defaultDeviceImageName ("device_default_png");

XDeviceProxy::XDeviceProxy (XDeviceID* id) : identity (id)
{
}

XDeviceProxy::~XDeviceProxy()
{
    if (auto* timer = XNetworkTimerManager::XgetExistingInstance())
        timer->XremoveTimerListener (this);
}

void XDeviceProxy::XobjectInitialize()
{
    onlineCountdown = -1;
    readyStatus = 0;
    XBaseProxy::XobjectInitialize();
}

//==============================================================================
juce::String XDeviceProxy::XgetDeviceName() const
{
    return identity != nullptr ? identity->XgetName() : juce::String();
}

juce::String XDeviceProxy::XgetDeviceModelDescription() const
{
    return identity != nullptr ? identity->deviceModelName : juce::String();
}

const juce::uint8* XDeviceProxy::XgetDeviceMacAddress() const noexcept
{
    return identity != nullptr ? identity->deviceMAC : xDeviceProxyNoAddress;
}

const juce::uint8* XDeviceProxy::XgetDeviceIPAddress() const noexcept
{
    return identity != nullptr ? identity->deviceIP : xDeviceProxyNoAddress;
}

const juce::uint8* XDeviceProxy::XgetDeviceSubnetMaskAddress() const noexcept
{
    return identity != nullptr ? identity->deviceSubnetMask : xDeviceProxyNoAddress;
}

const juce::uint8* XDeviceProxy::XgetDeviceGatewayAddress() const noexcept
{
    return identity != nullptr ? identity->deviceGateway : xDeviceProxyNoAddress;
}

juce::String XDeviceProxy::XgetDeviceIPAddressString() const
{
    return identity != nullptr ? identity->XgetIPText() : juce::String();
}

bool XDeviceProxy::XgetDeviceDHCPEnableFlag() const noexcept
{
    return identity != nullptr && identity->deviceDHCP;
}

juce::String XDeviceProxy::XgetDeviceVersionString() const
{
    return identity != nullptr ? identity->XgetDeviceVersion() : juce::String();
}

juce::String XDeviceProxy::XgetDeviceFullVersionString() const
{
    return XgetDeviceVersionString();
}

juce::String XDeviceProxy::XgetDeviceSerialNumber() const
{
    auto* pelmor = dynamic_cast<const XPelmorDeviceID*> (identity.get());
    return pelmor != nullptr ? pelmor->deviceSerialNumber : juce::String();
}

void XDeviceProxy::XsetDeviceAddresses (const juce::uint8* mac, const juce::uint8* ip) noexcept
{
    if (identity == nullptr)
        return;

    if (mac != nullptr)
        std::memcpy (identity->deviceMAC, mac, sizeof (identity->deviceMAC));

    if (ip != nullptr)
        identity->XsetDeviceIP (ip);
}

//==============================================================================
bool XDeviceProxy::XcheckAndUpdateDeviceID (XDeviceID* reported)
{
    if (reported == nullptr || identity == nullptr || identity->XisTheSameID (reported))
        return false;

    const bool idChanged = identity->deviceID != reported->deviceID;
    const bool nameChanged = identity->deviceName != reported->deviceName;
    identity->XcopyFromIDObject (reported, true);

    if (idChanged)
        XsendActionLetter (XPROXY_ACTION_DEVICE_ID_CHANGED);

    if (nameChanged)
        XsendActionLetter (XPROXY_ACTION_NAME_CHANGED);

    return true;
}

bool XDeviceProxy::XtakeDeviceNameSet (const juce::String& name)
{
    {
        const juce::ScopedLock sl (deviceMutex);

        if (identity == nullptr || identity->XgetName() == name)
            return false;

        identity->XsetName (name);
    }

    XsendActionLetter (XPROXY_ACTION_NAME_CHANGED);
    return true;
}

bool XDeviceProxy::XsetDeviceIDStatusFlag (unsigned int flags)
{
    if (identity == nullptr || identity->deviceStatusFlag == flags)
        return false;

    identity->deviceStatusFlag = flags;
    XsendActionLetter (XPROXY_ACTION_STATUS_FLAGS);
    return true;
}

void XDeviceProxy::XsetDeviceID (long long id)
{
    if (identity == nullptr)
        return;

    if (identity->deviceID != 0 && identity->deviceID != (juce::uint64) id)
        XLogger::Xlog (XLOG_WARNING, "XDeviceProxy->XsetDeviceID: Overriding Deivce ID Old " + juce::String (identity->deviceID)
                                       + ", New " + juce::String ((juce::int64) id) + " for device \"" + identity->deviceName + "\"");

    identity->deviceID = (juce::uint64) id;
}

//==============================================================================
int XDeviceProxy::xfullCountdown() const
{
    return XSystemSetting::XgetSettings().offlineTolerance + onlineToleranceExtra;
}

void XDeviceProxy::XsetDeviceOnlineStatus (bool online)
{
    if (! XsetProxyOnlineStatus (online))
    {
        if (online)
            onlineCountdown = xfullCountdown();

        return;
    }

    const auto name = XgetDeviceName();
    const auto deviceId = identity != nullptr ? identity->deviceID : (juce::uint64) 0;

    if (XLogger::C_heartbeatMonitor)
        XLogger::XheartbeatMonitor (online ? XHEARTBEAT_ONLINE : XHEARTBEAT_OFFLINE, name,
                                    XUtility::XconvertMacAddressToString (XgetDeviceMacAddress()).toUpperCase(),
                                    XgetDeviceIPAddressString());

    XLogger::Xlog (XLOG_DEBUG, "XDeviceProxy->XsetDeviceOnlineStatus: Device " + juce::String (deviceId)
                                 + (online ? " Go ONLINE" : " Go OFFLINE"));

    // The countdown is full before the first tick can see it, and stops only
    // after the last.
    if (online)
        onlineCountdown = xfullCountdown();

    XNetworkTimerManager::XfollowTimer (this, online);

    if (! online)
        onlineCountdown = -1;
}

bool XDeviceProxy::XrenewOnlineCountdown()
{
    if (! XisOnline())
        return false;

    onlineCountdown = xfullCountdown();
    return true;
}

void XDeviceProxy::XtimerCallback()
{
    if (! XisOnline())
        return;

    if (onlineCountdown.fetch_sub (1) <= 0)
        XsetDeviceOnlineStatus (false);

    if (XLogger::C_heartbeatMonitor && XisOnline() && onlineCountdown.load() < xfullCountdown() - 1)
        XLogger::XheartbeatMonitor (XHEARTBEAT_MISSED, XgetDeviceName(),
                                    XUtility::XconvertMacAddressToString (XgetDeviceMacAddress()).toUpperCase(),
                                    XgetDeviceIPAddressString());
}

//==============================================================================
void XDeviceProxy::XupdateDeviceIDLocalProgress (bool, bool step, const juce::String& text, double fraction)
{
    if (identity == nullptr)
        return;

    {
        // The other status bits change under this lock too.
        const juce::ScopedLock sl (deviceMutex);

        if (step)
        {
            if (progressSteps > 0)
                ++progressStep;

            const bool planned = progressSteps > 0 && progressStep < progressSteps;
            identity->XsetLocalProgress (planned, planned ? (double) progressStep / (double) progressSteps : 0.0, text);
        }
        else
        {
            identity->XsetLocalProgress (true, progressSteps > 0 ? (progressStep + fraction) / (double) progressSteps : fraction, text);
        }
    }

    XsendActionLetter (XPROXY_ACTION_LOCAL_PROGRESS);
}

//==============================================================================
bool XDeviceProxy::xrunOnlineCheckOnce (const std::function<bool()>& check)
{
    {
        const juce::ScopedLock sl (deviceMutex);

        if (onlineCheckInProgress)
        {
            XLogger::Xlog (XLOG_WARNING, "XDeviceProxy->xstartOnlineCheckProcess: --- Online checking already in progress! Skip this one.");
            return true;
        }

        onlineCheckInProgress = true;
    }

    const bool result = check();

    const juce::ScopedLock sl (deviceMutex);
    onlineCheckInProgress = false;
    return result;
}
