#include "XPelmorControlDevice.h"

bool XPelmorControlDevice::XgenericPushProjectToPhysicalDevice (const juce::String& deviceName,
                                                                XPhysicalDevice* physicalDevice,
                                                                const XOstrevinPanelConfig::Ptr& config,
                                                                juce::Array<XPhysicalDevice*>& devices,
                                                                const juce::String& driverIDs, juce::String& message)
{
    const auto kind = physicalDevice != nullptr ? physicalDevice->XgetPhysicalDeviceClass()
                                                : KavrelPhysicalDeviceClass::other;
    const bool control = kind == KavrelPhysicalDeviceClass::pelmorControl;
    const bool touchPanel = kind == KavrelPhysicalDeviceClass::gliven;

    if (! control && ! touchPanel)
    {
        XappendNotBoundMessage (message, deviceName);
        return false;
    }

    if (config == nullptr)
    {
        XappendDeviceMessage (message, C_noCompiledDataRow, deviceName);
        return false;
    }

    config->XgenerateHash();

    const auto proxy = physicalDevice->XgetProxyClass();
    bool queued = false;

    if (control && proxy == KavrelProxyClass::pelmorControl)
        queued = physicalDevice->XqueueLoadCommand (XPROXY_LOAD_CONTROL_PANEL_CONFIG,
                                                    { juce::var (config.get()), juce::var (deviceName) });
    else if (touchPanel && proxy == KavrelProxyClass::gliven)
        queued = physicalDevice->XqueueLoadCommand (XPROXY_LOAD_CONTROL_PANEL_CONFIG,
                                                    { juce::var (config.get()), juce::var (driverIDs), juce::var (deviceName) });

    // Only a box whose proxy took the load waits for it in the go-online flow.
    if (queued)
        devices.add (physicalDevice);
    else
        XappendDeviceMessage (message, C_panelLoadErrorRow, deviceName);

    return queued;
}
