#include "XOstrevinSMDeviceProxy.h"
#include "XOstrevinProxyRequests.h"

#include <base/core/XLogger.h>
#include <base/identities/XOstrevinDeviceID.h>
#include <base/images/XCompiledImage.h>
#include <base/images/XOstrevinPanelImageConfig.h>
#include <base/images/XOstrevinWebFileListConfig.h>
#include <base/settings/XSystemSetting.h>
#include <base/utilities/XUtility.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>
#include <definitions/library/BinaryData.h>

namespace
{
    void xOstrevinSMLog (const char* text)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XOstrevinSMDeviceProxy::xloadDeviceSMConfig: ") + text);
    }
}

XOstrevinSMDeviceProxy::XOstrevinSMDeviceProxy (XDeviceID* id) : XOstrevinDeviceProxy (id)
{
}

//==============================================================================
bool XOstrevinSMDeviceProxy::XperformRemoteCommand (XProxyCommandType command)
{
    // Coming online, the clock is checked before the line's common proxy
    // makes the device ready.
    if (command == XPROXY_CMD_DEVICE_ONLINE)
        xcheckDeviceClock();

    return XOstrevinDeviceProxy::XperformRemoteCommand (command);
}

bool XOstrevinSMDeviceProxy::XperformRemoteCommand (XProxyCommandType command, juce::var a1, juce::var a2, juce::var a3)
{
    if (command != XPROXY_LOAD_SITE_MANAGER_CONFIG)
        return XOstrevinDeviceProxy::XperformRemoteCommand (command, a1, a2, a3);

    auto* files = dynamic_cast<XOstrevinWebFileListConfig*> (a1.getObject());
    auto* images = dynamic_cast<XOstrevinPanelImageConfig*> (a2.getObject());

    if (files == nullptr || images == nullptr)
        return false;

    return xloadDeviceSMConfig (*files, *images, a3.toString());
}

//==============================================================================
void XOstrevinSMDeviceProxy::xcheckDeviceClock()
{
    auto* definition = XgetDeviceDefinitionCache();
    bool checkClock = false;

    if (auto* ostrevin = dynamic_cast<XOstrevinDeviceDefinition*> (definition))
        checkClock = ostrevin->XgetFlagByName ("CHECK_CLOCK");
    else if (auto* pelmor = dynamic_cast<XPelmorDeviceDefinition*> (definition))
        checkClock = pelmor->XgetCheckFlag (XPelmorDeviceDefinition::XCHECK_CLOCK);

    juce::String clock;

    if (! checkClock || xostrevinIdentity() == nullptr || ! XOstrevinService::XreadDeviceRTClock (identity.get(), clock)
         || ! xcheckDNSTimeZoneFromDevice())
        return;

    xapplyDeviceClock (clock);
}

bool XOstrevinSMDeviceProxy::XisReadableWebFile (const juce::String& path)
{
    const auto folder = XSystemSetting::XgetSettings().dataFolder;

    if (! juce::File::isAbsolutePath (path) || folder.isEmpty())
        return false;

    for (const auto& part : juce::StringArray::fromTokens (path, "/\\", {}))
        if (part == "..")
            return false;

    return juce::File (path).isAChildOf (juce::File (folder));
}

//==============================================================================
bool XOstrevinSMDeviceProxy::xloadDeviceSMConfig (const XOstrevinWebFileListConfig& files, const XOstrevinPanelImageConfig& images,
                                                  const juce::String& name)
{
    if (xostrevinIdentity() == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinSMDeviceProxy::xloadDeviceSMConfig: Invalid Device ID object");
        XchangeReadyStatus (XDEVICE_LOAD_FAILED);
        return false;
    }

    // A push that does not run has failed all the same: the go-online flow
    // waits for its end and must hear of it.
    if (! XtryClaimDevice ("site manager push"))
    {
        xOstrevinSMLog ("device busy with another operation; nothing loaded!");
        XchangeReadyStatus (XDEVICE_LOAD_FAILED);
        return false;
    }

    const bool pushed = xpushSite (files, images, name);
    xreleaseStepPlan();

    // Missing and refused files take no step, so the plan can end short of
    // its count with the progress still showing.
    if (identity != nullptr && (identity->deviceLocalStatusFlag & 1u) != 0)
        xsetLocalStatusBit (1u, false);

    XchangeReadyStatus (pushed ? XDEVICE_READY : XDEVICE_LOAD_FAILED);
    XreleaseDevice();
    return pushed;
}

void XOstrevinSMDeviceProxy::xadvanceStep()
{
    XupdateDeviceIDLocalProgress (false, true, {}, 0.0);
}

bool XOstrevinSMDeviceProxy::xsendSiteCommand (juce::uint16 command, const char* serviceText, const char* proxyText)
{
    if (xsendSimpleCommand (command))
        return true;

    XLogger::Xlog (XLOG_ERROR, serviceText);
    xOstrevinSMLog (proxyText);
    return false;
}

bool XOstrevinSMDeviceProxy::xloadIfChanged (juce::String deviceName, const void* data, size_t size,
                                             const char* infoError, const char* loadError)
{
    auto hash = XCompiledImage::XhashText (data, size);
    juce::String deviceHash;
    unsigned int deviceSize = 0;

    // The box's own account of the file: its MD5 text and size.
    const auto askDevice = [&]
    {
        deviceHash.clear();
        deviceSize = 0;

        if (XOstrevinService::XreadFileInfoFromDevice (identity.get(), deviceName, deviceHash, &deviceSize))
            return true;

        xOstrevinSMLog (infoError);
        return false;
    };

    if (! askDevice())
        return false;

    if (deviceSize == size && deviceHash == hash)
        return true;

    if (! XOstrevinService::XloadFileToDevice (identity.get(), deviceName, hash,
                                               static_cast<unsigned char*> (const_cast<void*> (data)), (unsigned int) size))
    {
        xOstrevinSMLog (loadError);
        return false;
    }

    // A box that acknowledged every block can still have kept nothing (a full
    // card, a refused path): its pages would be missing while the push looked
    // done. Asked again, it tells.
    if (! askDevice())
        return false;

    if (deviceSize != size || deviceHash != hash)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinSMDeviceProxy::xloadDeviceSMConfig: " + deviceName + " was loaded but the device "
                                     "does not hold it (" + juce::String (deviceSize) + " bytes, MD5 \"" + deviceHash + "\")");
        xOstrevinSMLog (loadError);
        return false;
    }

    return true;
}

bool XOstrevinSMDeviceProxy::xpushSite (const XOstrevinWebFileListConfig& files, const XOstrevinPanelImageConfig& images,
                                        const juce::String& name)
{
    const auto& sources = files.XgetFileSources();
    const auto& destinations = files.XgetFileDestinations();
    const auto& resources = files.XgetResourceNames();
    const auto& resourceDestinations = files.XgetResourceDestinations();
    const int fileCount = juce::jmin (sources.size(), destinations.size());
    const int resourceCount = juce::jmin (resources.size(), resourceDestinations.size());

    XsetLocalProgressSteps (fileCount + resourceCount + images.XgetNumImages());
    progressPlanOwned = true;

    if (! xsendSiteCommand (XOSTREVIN_CPU_CLEAR_SITE_CONFIG,
                            "XOstrevinService->XsendDeviceSiteManagerClearConfigRequest: Error sending Site Manager Config clear command to device",
                            "error sending config clear command!"))
        return false;

    for (int i = 0; i < fileCount; ++i)
    {
        if (! XisReadableWebFile (sources[i]))
        {
            // Only what the application wrote for the site manager goes to it.
            XLogger::Xlog (XLOG_ERROR, "XOstrevinSMDeviceProxy::xloadDeviceSMConfig: " + sources[i]
                                         + " lies outside the data folder; not sent");
            continue;
        }

        const juce::File file (sources[i]);

        if (! file.existsAsFile())
            continue;

        juce::MemoryBlock content;

        if (! file.loadFileAsData (content))
        {
            xOstrevinSMLog ("error loading files to device!");
            return false;
        }

        if (! xloadIfChanged (destinations[i], content.getData(), content.getSize(),
                              "error reading file info from device!", "error loading files to device!"))
            return false;

        xadvanceStep();
    }

    for (int i = 0; i < resourceCount; ++i)
    {
        int size = 0;
        const auto resourceName = XUtility::XconvertFileNameToResourceName (resources[i]);
        const char* data = BinaryData::getNamedResource (resourceName.toRawUTF8(), size);

        // A resource missing from this build cannot be sent: the box keeps
        // whatever copy it has.
        if (data == nullptr || size <= 0)
            XLogger::Xlog (XLOG_ERROR, "XOstrevinSMDeviceProxy::xloadDeviceSMConfig: no embedded resource " + resourceName + "; not sent");
        else if (! xloadIfChanged (resourceDestinations[i], data, (size_t) size,
                                   "error reading resources info from device!", "error loading resources to device!"))
            return false;

        xadvanceStep();
    }

    for (int i = 0; i < images.XgetNumImages(); ++i)
    {
        const auto image = images.XgetImage (i);

        if (image != nullptr && image->getSize() > 0
             && ! xloadIfChanged ("images/" + XOstrevinPanelImageConfig::C_imageNamePrefix + juce::String (i + 1),
                                  image->getData(), image->getSize(),
                                  "error reading image file info from device!", "error loading image to device!"))
            return false;

        xadvanceStep();
    }

    xreleaseStepPlan();

    if (! xnameDevice (name))
    {
        xOstrevinSMLog ("error setting device name!");
        return false;
    }

    return xsendSiteCommand (XOSTREVIN_CPU_RELOAD_SITE_CONFIG,
                             "XOstrevinService->XsendDeviceSiteManagerConfigReloadRequest: Error sending Site Manager Config Reload command to device",
                             "error sending config reload command!");
}
