#include "XOstrevinCPUDeviceInfo.h"

#include <base/identities/XOstrevinDeviceID.h>

#include <cstring>

void XOstrevinCPUDeviceInfoPayload::xbindBody (juce::uint8* b, juce::uint32 n, juce::uint32 at)
{
    analogID.Xbind (b, n, at + 0);
    analogVersion.Xbind (b, n, at + 1);
    modelName.Xbind (b, n, at + 2, 32);
    version.Xbind (b, n, at + 34, 16);
    passwords.Xbind (b, n, at + 50, C_passwordSize);
    mac.Xbind (b, n, at + 114, 6);
    ip.Xbind (b, n, at + 120, 4);
    gateway.Xbind (b, n, at + 124, 4);
    subnetMask.Xbind (b, n, at + 128, 4);
    deviceName.Xbind (b, n, at + 132, 32);
    dhcp.Xbind (b, n, at + 164);
    lastRecalledPreset.Xbind (b, n, at + 165);
    uninitialised.Xbind (b, n, at + 166);
    bootID.Xbind (b, n, at + 167);
    panelID.Xbind (b, n, at + 169);
    panelVersion.Xbind (b, n, at + 170);
    infoByte1.Xbind (b, n, at + 171);
    infoByte2.Xbind (b, n, at + 172);
    dante1IP.Xbind (b, n, at + 173, 4);
    dante1Gateway.Xbind (b, n, at + 177, 4);
    dante1SubnetMask.Xbind (b, n, at + 181, 4);
    dante1DHCP.Xbind (b, n, at + 185);
    dante2IP.Xbind (b, n, at + 186, 4);
    dante2Gateway.Xbind (b, n, at + 190, 4);
    dante2SubnetMask.Xbind (b, n, at + 194, 4);
    dante2DHCP.Xbind (b, n, at + 198);
    consoleApp.Xbind (b, n, at + 199);
    firmwareUpgrade.Xbind (b, n, at + 200);
}

//==============================================================================
void XOstrevinCPUDeviceInfoMessage::XreadDeviceID (XOstrevinDeviceID& identity) const
{
    const auto& p = Xpayload();

    identity.deviceAnalogID = p.analogID.Xget();
    identity.deviceAnalogVersion = p.analogVersion.Xget();
    identity.deviceModelName = p.modelName.XgetText();
    identity.deviceVersion = p.version.XgetText();

    // Slot 0 alone is the password; the seven others are not used.
    if (auto* slots = p.passwords.XgetAddress())
        identity.devicePassword = XUtility::XcreateStringFromCharArray (reinterpret_cast<const char*> (slots), 8);

    p.mac.XcopyTo (identity.deviceMAC, 6);
    identity.deviceID = 0;

    for (auto byte : identity.deviceMAC)
        identity.deviceID = (identity.deviceID << 8) | byte;

    // The mask first: the IP setter derives the broadcast address from it.
    p.gateway.XcopyTo (identity.deviceGateway, 4);
    p.subnetMask.XcopyTo (identity.deviceSubnetMask, 4);

    juce::uint8 address[4] = {};
    p.ip.XcopyTo (address, 4);
    identity.XsetDeviceIP (address);

    identity.deviceName = p.deviceName.XgetText();
    identity.deviceDHCP = p.dhcp.Xget() != 0;
    identity.deviceLastRecalledPreset = p.lastRecalledPreset.Xget();
    identity.deviceUninitialised = p.uninitialised.Xget();
    identity.deviceBootID = p.bootID.Xget();
    identity.devicePanelID = p.panelID.Xget();
    identity.devicePanelVersion = p.panelVersion.Xget();
    identity.deviceInfoByte1 = p.infoByte1.Xget();
    identity.deviceInfoByte2 = p.infoByte2.Xget();

    p.dante1IP.XcopyTo (identity.deviceDanteIP1, 4);
    p.dante1Gateway.XcopyTo (identity.deviceDanteGateway1, 4);
    p.dante1SubnetMask.XcopyTo (identity.deviceDanteSubnetMask1, 4);
    identity.deviceDanteDHCP1 = p.dante1DHCP.Xget() != 0 ? 1 : 0;
    p.dante2IP.XcopyTo (identity.deviceDanteIP2, 4);
    p.dante2Gateway.XcopyTo (identity.deviceDanteGateway2, 4);
    p.dante2SubnetMask.XcopyTo (identity.deviceDanteSubnetMask2, 4);
    identity.deviceDanteDHCP2 = p.dante2DHCP.Xget() != 0 ? 1 : 0;

    identity.deviceConsoleApp = (int) p.consoleApp.Xget();
    identity.deviceFirmwareUpgrade = p.firmwareUpgrade.Xget() == 1;
}

void XOstrevinCPUDeviceInfoMessage::XloadDeviceID (const XOstrevinDeviceID& identity) const
{
    const auto& p = Xpayload();

    p.analogID.Xset (identity.deviceAnalogID);
    p.analogVersion.Xset (identity.deviceAnalogVersion);
    p.modelName.XsetText (identity.deviceModelName);
    p.version.XsetText (identity.XgetDeviceVersion());
    p.passwords.XsetText ({});
    p.mac.XcopyFrom (identity.deviceMAC, 6);
    p.ip.XcopyFrom (identity.deviceIP, 4);
    p.gateway.XcopyFrom (identity.deviceGateway, 4);
    p.subnetMask.XcopyFrom (identity.deviceSubnetMask, 4);
    p.deviceName.XsetText (identity.deviceName);
    p.dhcp.Xset (identity.deviceDHCP ? 1 : 0);
    p.lastRecalledPreset.Xset (identity.deviceLastRecalledPreset);
    p.uninitialised.Xset (identity.deviceUninitialised);
    p.bootID.Xset (identity.deviceBootID);
    p.panelID.Xset (identity.devicePanelID);
    p.panelVersion.Xset (identity.devicePanelVersion);
    p.infoByte1.Xset (identity.deviceInfoByte1);
    p.infoByte2.Xset (identity.deviceInfoByte2);
    p.dante1IP.XcopyFrom (identity.deviceDanteIP1, 4);
    p.dante1Gateway.XcopyFrom (identity.deviceDanteGateway1, 4);
    p.dante1SubnetMask.XcopyFrom (identity.deviceDanteSubnetMask1, 4);
    p.dante1DHCP.Xset (identity.deviceDanteDHCP1 != 0 ? 1 : 0);
    p.dante2IP.XcopyFrom (identity.deviceDanteIP2, 4);
    p.dante2Gateway.XcopyFrom (identity.deviceDanteGateway2, 4);
    p.dante2SubnetMask.XcopyFrom (identity.deviceDanteSubnetMask2, 4);
    p.dante2DHCP.Xset (identity.deviceDanteDHCP2 != 0 ? 1 : 0);
    p.consoleApp.Xset ((juce::uint8) identity.deviceConsoleApp);
    p.firmwareUpgrade.Xset (identity.deviceFirmwareUpgrade ? 1 : 255);
}

void XOstrevinCPUDeviceInfoMessage::XmaskPasswords (juce::uint8* frame, juce::uint32 size) noexcept
{
    constexpr auto end = XOstrevinCPUDeviceInfoPayload::C_passwordFrameOffset + XOstrevinCPUDeviceInfoPayload::C_passwordSize;

    if (frame == nullptr || size < end || frame[17] != XOSTREVIN_PAYLOAD_CPU
         || XOstrevinBytes::XreadUint16 (frame + 19) != XOSTREVIN_CPU_DEVICE_INFO)
        return;

    std::memset (frame + XOstrevinCPUDeviceInfoPayload::C_passwordFrameOffset, '*', XOstrevinCPUDeviceInfoPayload::C_passwordSize);
}
