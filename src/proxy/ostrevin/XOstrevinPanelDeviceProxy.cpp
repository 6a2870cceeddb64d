#include "XOstrevinPanelDeviceProxy.h"

#include <base/core/XLogger.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/images/XOstrevinPanelConfig.h>
#include <base/images/XOstrevinPanelImageConfig.h>
#include <network/ostrevin/XOstrevinService.h>

XOstrevinPanelDeviceProxy::XOstrevinPanelDeviceProxy (XDeviceID* id, const char* owner, const char* file, const char* cache)
    : XOstrevinDeviceProxy (id), className (owner), fileName (file), cacheError (cache)
{
}

XOstrevinPCDeviceProxy::XOstrevinPCDeviceProxy (XDeviceID* id)
    : XOstrevinPanelDeviceProxy (id, "XOstrevinPCDeviceProxy", "PCPanel.xml", "error writing Schematic to cache file!")
{
}

XOstrevinTouchDeviceProxy::XOstrevinTouchDeviceProxy (XDeviceID* id)
    : XOstrevinPanelDeviceProxy (id, "XOstrevinTouchDeviceProxy", "TouchPanel.xml", "error writing Panel Schematic to cache file!")
{
}

void XOstrevinPanelDeviceProxy::xlog (const char* separator, const char* function, const char* text) const
{
    XLogger::Xlog (XLOG_ERROR, className + separator + function + ": " + text);
}

//==============================================================================
bool XOstrevinPanelDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3)
{
    if (command != XPROXY_LOAD_PANEL_CONFIG)
        return XOstrevinDeviceProxy::XperformRemoteCommand (command, a1, a2, a3);

    auto* config = dynamic_cast<XOstrevinPanelConfig*> (a1.getObject());
    auto* images = dynamic_cast<XOstrevinPanelImageConfig*> (a2.getObject());

    if (config == nullptr || images == nullptr)
        return false;

    return xloadDevicePanelConfig (*config, *images, a3.toString());
}

bool XOstrevinPanelDeviceProxy::xloadDevicePanelConfig (XOstrevinPanelConfig& config, const XOstrevinPanelImageConfig& images,
                                                        const juce::String& name)
{
    if (xostrevinIdentity() == nullptr)
    {
        xlog ("::", "xloadDevicePanelConfig", "Invalid Device ID object");
        XchangeReadyStatus (XDEVICE_LOAD_FAILED);
        return false;
    }

    // A push that does not run has failed all the same: the go-online flow
    // waits for its end and must hear of it.
    if (! XtryClaimDevice ("panel push"))
    {
        xlog ("::", "xloadDevicePanelConfig", "device busy with another operation; nothing loaded!");
        XchangeReadyStatus (XDEVICE_LOAD_FAILED);
        return false;
    }

    const bool pushed = xpushPanel (config, images, name);
    XchangeReadyStatus (pushed ? XDEVICE_READY : XDEVICE_LOAD_FAILED);
    XreleaseDevice();
    return pushed;
}

bool XOstrevinPanelDeviceProxy::xpushPanel (XOstrevinPanelConfig& config, const XOstrevinPanelImageConfig& images,
                                            const juce::String& name)
{
    XsetLocalProgressSteps (images.XgetNumImages() + 1);
    progressPlanOwned = true;

    auto fail = [this] (const char* separator, const char* text)
    {
        xlog (separator, "xloadDevicePanelConfig", text);
        xreleaseStepPlan();
        return false;
    };

    if (! XOstrevinService::XloadPCPanelConfigToDevice (identity.get(), fileName, const_cast<juce::uint8*> (config.XgetPanelConfig()),
                                                        config.XgetPanelConfigSize()))
        return fail ("::", "error updating device Panel Config!");

    if (! config.XwriteToCacheFile())
        return fail ("->", cacheError.toRawUTF8());

    // Names follow the position in the list, so an empty entry leaves a gap
    // the panel configuration also has.
    for (int i = 0; i < images.XgetNumImages(); ++i)
    {
        const auto image = images.XgetImage (i);

        if (image == nullptr || image->getSize() == 0)
            continue;

        if (! XOstrevinService::XloadPCImageFileToDevice (identity.get(), XOstrevinPanelImageConfig::C_imageNamePrefix + juce::String (i + 1),
                                                          static_cast<unsigned char*> (const_cast<void*> (image->getData())),
                                                          (unsigned int) image->getSize()))
            return fail ("->", "error loading image to device!");
    }

    xreleaseStepPlan();

    if (! xnameDevice (name))
    {
        xlog ("::", "xloadDevicePanelConfig", "error setting device name!");
        return false;
    }

    if (! XOstrevinService::XsendRemoteResetRequest (identity.get(), false))
    {
        xlog ("::", "xloadDevicePanelConfig", "error remote reset device!");
        return false;
    }

    return true;
}
