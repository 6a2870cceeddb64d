/*
 * Brings the application's settings and the identity of its own device to life at start-up.
 * XinitializeApplication comes first: it fixes dataFolder, under which every file used here lies,
 * then loads the stored settings and hands them to the optional look-and-feel factory and language
 * hook. XinitializeSystemDevice then fills the device from the user's SystemDevice.xml, or from
 * the embedded copy when there is none, and lays the current addresses and version over it. XML
 * problems are logged and start-up carries on.
 */
#include "XSystemSetting.h"

#include "KavrelBaseData.h"
#include <base/identities/XDeviceID.h>
#include <base/core/XLogger.h>
#include <base/core/XLookAndFeelFactory.h>
#include <base/utilities/XUtility.h>
#include "XXMLReader.h"
#include "XXMLUtility.h"

// May stay null: both uses in XinitializeApplication test it, so the application can start without
// a factory.
XLookAndFeelFactory* XSystemSetting::C_lookAndFeelFactory = nullptr;

const juce::String XSystemSetting::C_firmwareCacheFolder ("FirmwareCache");
const juce::String XSystemSetting::C_designTemplateFolder ("DSPDesignTemplate");
const juce::String XSystemSetting::C_luaDriverCacheFolder ("LuaDriverCache");
const juce::String XSystemSetting::C_systemDeviceFileName ("SystemDevice.xml");

namespace
{
    const juce::String deviceTag ("DEVICE");
    const juce::String modelNameAttribute ("MODEL_NAME");

    // Both callers accept a null result, so an unparsable resource leaves the device and its model
    // name as they are.
    std::unique_ptr<juce::XmlElement> parseDefaultSystemDevice()
    {
        return XXMLReader::XparseData (KavrelBaseData::SystemDevice_xml, (size_t) KavrelBaseData::SystemDevice_xmlSize,
                                       "resource SystemDevice.xml");
    }

    /** Lets device load every DEVICE child of root, in document order, so a later
        element overrides what an earlier one set. */
    void loadDeviceElements (XDeviceID& device, juce::XmlElement* root)
    {
        if (root == nullptr)
            return;

        for (auto* child : root->getChildIterator())
            if (child->getTagName().equalsIgnoreCase (deviceTag))
                device.XloadDeviceIDXML (child);
    }

    juce::String defaultModelName()
    {
        // The last DEVICE element decides, as in loadDeviceElements: names "A" then "B" give "B".
        // If the last one lacks the attribute the result is empty, and the caller then keeps the
        // stored name.
        juce::String model;

        if (auto root = parseDefaultSystemDevice())
            for (auto* child : root->getChildIterator())
                if (child->getTagName().equalsIgnoreCase (deviceTag))
                    model = child->getStringAttribute (modelNameAttribute);

        return model;
    }
}

//==============================================================================
bool XSystemSetting::XinitializeApplication (const char* appName, const char* product,
                                             bool browserEnabled, bool nativeControlString)
{
    applicationName = juce::String::fromUTF8 (appName != nullptr ? appName : "");
    productName = juce::String::fromUTF8 (product != nullptr ? product : "");
    webBrowserEnabled = browserEnabled;
    nativeControlStringEnabled = nativeControlString;

    // Not empty from here on, whatever the name, which is what the save methods test before they
    // write.
    dataFolder = XgetApplicationSupportFolder().getFullPathName() + "/" + applicationName;

    const juce::File folder (dataFolder);

    // The first start is the one that has not yet kept the region and the
    // language: other tools (the serial simulator's port folder) may make the
    // data folder before the application ever runs.
    const bool firstRun = ! XgetDataFile (C_settingsFileName).existsAsFile();

    // Only logged: the return value tells a first run, not success.
    if (! folder.isDirectory() && ! folder.createDirectory())
        XLogger::Xlog (XLOG_ERROR, "XSystemSetting::XinitializeApplication: Cannot create " + dataFolder);

    for (auto& name : { C_firmwareCacheFolder, C_designTemplateFolder, C_luaDriverCacheFolder })
    {
        const auto cache = XgetDataFile (name);

        if (! cache.exists())
            cache.createDirectory();
    }

    // Must precede the factory and hook calls below, which work from the loaded values such as
    // language.
    XloadSystemXML();
    settingsChanged = false;

    if (C_lookAndFeelFactory != nullptr)
        C_lookAndFeelFactory->XcreateLookAndFeels (*this);

    if (C_textLanguageHook != nullptr)
        C_textLanguageHook (language);

    if (C_lookAndFeelFactory != nullptr)
        C_lookAndFeelFactory->XapplyLanguageFont (*this);

    firmwareInfo.XloadFirmwareListFromFile();
    designInfo.XloadDesignListFromFile();

    return firstRun;
}

//==============================================================================
void XSystemSetting::XinitializeSystemDevice (XDeviceID* device, const juce::String& macText,
                                              const juce::String& ipText, const juce::StringArray& addresses)
{
    // Takes ownership of device and drops the one held before; a null device leaves none, and
    // nothing is saved.
    systemDevice.reset (device);
    localAddressList = addresses;

    if (systemDevice == nullptr)
        return;

    const auto file = XgetDataFile (C_systemDeviceFileName);

    if (file.existsAsFile())
    {
        auto root = XXMLReader::XparseFile (file);

        if (root == nullptr)
            XLogger::Xlog (XLOG_ERROR, "XSystemSetting::XinitializeSystemDevice: " + file.getFullPathName()
                                         + " is not readable XML, the default identity is used");

        // A null root is ignored, so after an unreadable file the device keeps the values it was
        // handed in with.
        loadDeviceElements (*systemDevice, root.get());

        // The file may come from an older model of the console; the model name
        // always follows the embedded default.
        const auto model = defaultModelName();

        // An empty default means the resource gave no name. The file is rewritten only on a
        // difference, and before the addresses and version below are set.
        if (model.isNotEmpty() && model != systemDevice->deviceModelName)
        {
            systemDevice->deviceModelName = model;
            XsaveSystemDeviceXML();
        }
    }
    else
    {
        auto root = parseDefaultSystemDevice();
        loadDeviceElements (*systemDevice, root.get());
    }

    uint8_t ip[4] = {};
    XUtility::XconvertStringToIPAddress (ipText, ip);
    systemDevice->XsetDeviceIP (ip);

    // Without a MAC text the device keeps the MAC and ID it loaded.
    if (macText.isNotEmpty())
    {
        uint8_t mac[6] = {};
        XUtility::XconvertStringToMacAddress (macText, mac);

        juce::uint64 id = 0;

        // The ID is the MAC read as one big-endian number: 00:1A:2B:3C:4D:5E grows from 0x001A to
        // 0x001A2B and ends as 0x001A2B3C4D5E, with the top 16 bits zero.
        for (int i = 0; i < 6; ++i)
        {
            systemDevice->deviceMAC[i] = mac[i];
            id = (id << 8) | mac[i];
        }

        systemDevice->deviceID = id;
    }

    // Set after loading, so the running version replaces one that came from a file.
    systemDevice->deviceVersion = applicationVersion;

    lastUsedIP = ipText;
    lastUsedMAC = macText;
    XsaveSystemXML();
}

bool XSystemSetting::XsaveSystemDeviceXML()
{
    // Returns false so that each failure can be logged and returned in one expression.
    auto fail = [] (const juce::String& why)
    {
        XLogger::Xlog (XLOG_ERROR, "XSystemSetting::XsaveSystemDeviceXML: " + why);
        return false;
    };

    if (systemDevice == nullptr)
        return fail ("No system device");

    if (dataFolder.isEmpty())
        return fail ("No data folder");

    // The identity carries device passwords: the file is the user's alone.
    const auto result = XXMLUtility::XwriteFramedFile (
        XgetDataFile (C_systemDeviceFileName), XML_TYPE_PROJECT,
        [this] (juce::OutputStream& out)
        {
            return XXMLUtility::XwriteElement (out, deviceTag, [this] (juce::OutputStream& o)
                                               { return systemDevice->XupdateDeviceIDXMLAttribute (o); });
        },
        true);

    return result.wasOk() || fail (result.getErrorMessage());
}
