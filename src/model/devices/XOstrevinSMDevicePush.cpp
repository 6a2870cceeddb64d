#include "XOstrevinSMDevice.h"

#include <model/component/XComponentPrompt.h>
#include <model/container/XProjectWebServerContainer.h>
#include <model/panel/XControlPanelPages.h>

#include <base/settings/XSystemSetting.h>

const juce::String XOstrevinSMDevice::C_styleFileList[C_numStyleFiles] = {
    "Dial10X.png", "Dial1X.png", "Dial5X.png", "DialDown.png", "DialUp.png", "HMeterMask.png",
    "HorizontalThumb.png", "Image.png", "RotateThumb.png", "ToggleButtonOff.png", "ToggleButtonOn.png",
    "VerticalThumb.png", "VMeterMask.png", "XButton.css", "XHome.css", "XImage.css", "XLabel.css", "XMeter.css",
    "XOption.css", "XPresetButton.css", "XRectangle.css", "XSlider.css", "XTextDial.css", "XLed.css"
};

const juce::String XOstrevinSMDevice::C_javascriptFileList[C_numJavascriptFiles] = {
    "XBaseCore.js", "XButton.js", "XImage.js", "XLabel.js", "XMeter.js", "XOption.js", "XPresetButton.js",
    "XRectangle.js", "XSlider.js", "XTextDial.js", "XLed.js"
};

const juce::String XOstrevinSMDevice::C_cgiFileList[C_numCgiFiles] = {
    "XDSPRead.php", "XDSPReadPage.php", "XDSPUpdate.php", "XDSPWrite.php", "XLogin.php"
};

namespace
{
    constexpr int literalPanelLoadError = 75;

    const juce::String configFolder ("../conf");
}

//==============================================================================
bool XOstrevinSMDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool,
                                                      bool skipDante, juce::String& message)
{
    const auto name = compName;

    if (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr)
    {
        XappendNotBoundMessage (message, name);
        return false;
    }

    auto* webServer = XgetWebServerContainer();

    if (webServer == nullptr)
    {
        message << "Error getting web server config container";
        return false;
    }

    if (! XgenericPushProjectToPhysicalDevice (name, mappedPhysicalDevice, webServer->children, webFileList,
                                               panelImageList, devices, message))
        return false;

    XPelmorBaseDevice::XpushProjectToPhysicalDevice (devices, false, skipDante, message);
    return true;
}

bool XOstrevinSMDevice::XgenericPushProjectToPhysicalDevice (const juce::String& name, XPhysicalDevice* physicalDevice,
                                                             juce::Array<XBaseObject*>& pages,
                                                             XOstrevinWebFileListConfig::Ptr& webFileList,
                                                             const XOstrevinPanelImageConfig::Ptr& imageList,
                                                             juce::Array<XPhysicalDevice*>& devices, juce::String& message)
{
    auto& settings = XSystemSetting::XgetSettings();
    const auto dataFolder = settings.dataFolder + "/";
    const auto webFolder = dataFolder + C_webFolderName + "/";
    const auto scriptFolder = webFolder + C_javascriptFolderName + "/";

    if (physicalDevice == nullptr
        || physicalDevice->XgetPhysicalDeviceClass() != KavrelPhysicalDeviceClass::ostrevinSiteManager)
    {
        XappendNotBoundMessage (message, name);
        return false;
    }

    if (webFileList == nullptr || imageList == nullptr)
        return false;

    // Every push fills a list of its own: one filled in place would grow with
    // each push and could change under a load that still reads it.
    XOstrevinWebFileListConfig::Ptr list (new XOstrevinWebFileListConfig());
    list->XsetDeviceID (webFileList->XgetDeviceID());

    list->XaddFileNameToList (dataFolder + C_projectConfFileName, configFolder + "/" + C_projectConfFileName);
    list->XaddFileNameToList (webFolder + C_webServerConfFileName, configFolder + "/" + C_webServerConfFileName);
    list->XaddFileNameToList (dataFolder + C_translatorFileName, configFolder + "/" + C_translatorFileName);
    list->XaddFileNameToList (dataFolder + C_schedulerFileName, configFolder + "/" + C_schedulerFileName);
    list->XaddFileNameToList (webFolder + C_indexFileName, C_indexFileName);
    list->XaddFileNameToList (webFolder + C_passwordConfFileName, configFolder + "/" + C_passwordConfFileName);

    for (const auto& file : C_styleFileList)
        list->XaddResourceNameToList (file, "styles/" + file);

    for (const auto& file : C_javascriptFileList)
        list->XaddResourceNameToList (file, C_javascriptFolderName + "/" + file);

    for (const auto& file : C_cgiFileList)
        list->XaddResourceNameToList (file, "cgi/" + file);

    const auto pageFiles = XgetWebPageFileNames (pages);

    for (int pageIndex = 0; pageIndex < pageFiles.size(); ++pageIndex)
    {
        const auto pageFile = pageFiles[pageIndex] + ".html";
        const auto objectList = C_objectListPrefix + juce::String (pageIndex) + ".js";

        list->XaddFileNameToList (webFolder + pageFile, pageFile);
        list->XaddFileNameToList (scriptFolder + objectList, C_javascriptFolderName + "/" + objectList);
    }

    webFileList = list;
    devices.add (physicalDevice);

    if (physicalDevice->XgetProxyClass() == KavrelProxyClass::ostrevinSiteManager
        && physicalDevice->XqueueLoadCommand (XPROXY_LOAD_SITE_MANAGER_CONFIG,
                                              { juce::var (list.get()), juce::var (imageList.get()), juce::var (name) }))
        return true;

    message << XComponentPrompt::XmessageText (literalPanelLoadError) << name << "\n";
    return false;
}
