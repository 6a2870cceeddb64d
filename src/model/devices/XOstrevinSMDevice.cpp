/*
 * Builds, edits and compiles a site manager whose content lives in three child containers, looked
 * up by class each time they are needed. A default device gets all three at once or none.
 * Compiling first installs fresh, empty file and image lists, then hands the containers' children
 * to static steps that write the configuration files, stopping at the first step that fails. Those
 * steps work on plain arrays and hold no device state, so another device can call them too. Page
 * file names are worked out for a whole array together, because a suffix depends on the names
 * before it.
 */
#include "XOstrevinSMDevice.h"
#include "XDeviceChildren.h"

#include <model/container/XProjectContainer.h>
#include <model/container/XProjectScheduleContainer.h>
#include <model/container/XProjectThirdPartyControlContainer.h>
#include <model/container/XProjectWebServerContainer.h>
#include <model/panel/XControlPanelPages.h>

#include <base/core/XLogger.h>

const juce::String XOstrevinSMDevice::C_allowedXMLNode[C_numAllowedXMLNodes] = { "WEB_SERVER", "SCHEDULER",
                                                                                "THIRD_PARTY_CONTROL" };
const juce::String XOstrevinSMDevice::C_elementName ("OSTREVIN_SITE_MASTER_DEVICE");

const juce::String XOstrevinSMDevice::C_schedulerFileName ("scheduler.conf");
const juce::String XOstrevinSMDevice::C_translatorFileName ("translator.conf");
const juce::String XOstrevinSMDevice::C_projectConfFileName ("project.conf");
const juce::String XOstrevinSMDevice::C_webServerConfFileName ("webserver.conf");
const juce::String XOstrevinSMDevice::C_passwordConfFileName ("password.conf");
const juce::String XOstrevinSMDevice::C_indexFileName ("index.html");
const juce::String XOstrevinSMDevice::C_webFolderName ("web");
const juce::String XOstrevinSMDevice::C_javascriptFolderName ("javascript");
const juce::String XOstrevinSMDevice::C_objectListPrefix ("XObjectList_");

namespace
{
    constexpr int ostrevinSMDeviceBlockWidth = 250;
    constexpr int ostrevinSMDeviceBlockHeight = 120;
}

//==============================================================================
XOstrevinSMDevice::XOstrevinSMDevice (XPhysicalDevice* device)
    : XOstrevinDevice (device)
{
    compWidth = ostrevinSMDeviceBlockWidth;
    compHeight = ostrevinSMDeviceBlockHeight;
    // The table goes over as a bare pointer, so its length has to travel with it; a tag added to
    // the table needs C_numAllowedXMLNodes raised as well.
    XsetAllowedTags (C_allowedXMLNode, C_numAllowedXMLNodes);
}

XOstrevinSMDevice::~XOstrevinSMDevice()
{
    panelImageList = nullptr;
    webFileList = nullptr;
}

bool XOstrevinSMDevice::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xwriteDeviceElement (stream, C_elementName, full, second, third, nullptr);
}

XProjectWebServerContainer* XOstrevinSMDevice::XgetWebServerContainer() const
{
    return XfirstChildOf<XProjectWebServerContainer> (children);
}

XProjectScheduleContainer* XOstrevinSMDevice::XgetScheduleContainer() const
{
    return XfirstChildOf<XProjectScheduleContainer> (children);
}

XProjectThirdPartyControlContainer* XOstrevinSMDevice::XgetThirdPartyControlContainer() const
{
    return XfirstChildOf<XProjectThirdPartyControlContainer> (children);
}

//==============================================================================
XBaseObject* XOstrevinSMDevice::XcreateDefaultChild()
{
    // The order counts twice: the casts below expect web server, third-party control and schedule
    // at indexes 0, 1 and 2, and the children are added in the same order.
    constexpr KavrelObjectID kinds[] = { 130014, 130016, 130017 };
    // The three objects stay owned here until all of them exist and have the right class, so an
    // early return deletes whatever was made and leaves the device's children as they were.
    std::unique_ptr<XBaseObject> made[3];

    for (int i = 0; i < 3; ++i)
    {
        made[i].reset (XBaseObject::XcreateObject (kinds[i], this, nullptr));

        if (made[i] == nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XOstrevinSMDevice::XcreateDefaultChild: Error creating child web panel");
            return nullptr;
        }
    }

    // A non-null object is not enough: the id decides what gets made, and the getters find
    // containers by class, so one of another class would never be found again.
    auto* webServer = dynamic_cast<XProjectWebServerContainer*> (made[0].get());

    if (webServer == nullptr || dynamic_cast<XProjectThirdPartyControlContainer*> (made[1].get()) == nullptr
        || dynamic_cast<XProjectScheduleContainer*> (made[2].get()) == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XOstrevinSMDevice::XcreateDefaultChild: Error creating child web panel");
        return nullptr;
    }

    // The page is made while the container is still outside the device; its result is not looked
    // at, so a container left without a page is added all the same.
    webServer->XcreateDefaultChild();

    // Ownership passes to the device here, after the last point at which the method can fail.
    for (auto& child : made)
        XaddChild (child.release());

    return webServer;
}

bool XOstrevinSMDevice::XvalidateDeviceForSave (KavrelResultStatus& status, juce::String&)
{
    status = XRESULT_OK;
    return true;
}

bool XOstrevinSMDevice::XcreateObjectEditor (XBaseObject* editorOwner, KavrelEditingPanelType& panelType,
                                             juce::Array<XBaseObject*>& editors)
{
    auto* webServer = XgetWebServerContainer();
    auto* schedule = XgetScheduleContainer();
    auto* thirdParty = XgetThirdPartyControlContainer();

    if (webServer != nullptr)
        webServer->XcreateObjectEditor (editorOwner, panelType, editors);

    // The casts give both pointers one common type, which a braced list in a range-for needs. The
    // order of the list is the order of the editors.
    for (XBaseContainer* container : { static_cast<XBaseContainer*> (schedule), static_cast<XBaseContainer*> (thirdParty) })
    {
        if (container == nullptr)
            continue;

        juce::Array<XBaseObject*> made;
        container->XcreateObjectEditor (editorOwner, panelType, made);
        editors.addArray (made);
    }

    // Set last because each container call above receives the same panelType and may have written
    // its own value to it.
    panelType = XEDITING_PANEL_SITE_MANAGER;
    return true;
}

XBaseObject* XOstrevinSMDevice::XcreateObjectEditorForChild (XBaseObject*, XBaseObject*)
{
    return nullptr;
}

//==============================================================================
bool XOstrevinSMDevice::XcompileDevice (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                                        XDeviceDSPTypeMap& dspTypes, bool& selected, juce::String& targetName,
                                        bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                                        juce::String& message, KavrelResultStatus& status)
{
    auto* device = mappedPhysicalDevice;

    // The code further down dereferences device without a test, so it relies on this helper
    // returning false when its first argument is false, as it is for a null device. Not being
    // selected is no failure, hence the true result.
    if (! xselectCompileTarget (device != nullptr
                                    && device->XgetPhysicalDeviceClass() == KavrelPhysicalDeviceClass::ostrevinSiteManager,
                                selected, targetName, status))
        return true;

    // Installed before the checks that can still fail, so a compile that stops later leaves the
    // new lists in place and not those of the compile before.
    webFileList = new XOstrevinWebFileListConfig();
    webFileList->XsetDeviceID ((juce::uint64) mappedDeviceID);
    panelImageList = new XOstrevinPanelImageConfig();
    panelImageList->XsetDeviceID ((juce::uint64) mappedDeviceID);

    modifiedType = XNETLIST_NOT_COMPARED;

    auto* project = XfindSelfOrOwner<XProjectContainer> (owner);

    if (project == nullptr)
        return false;

    auto* webServer = XgetWebServerContainer();
    auto* schedule = XgetScheduleContainer();
    auto* thirdParty = XgetThirdPartyControlContainer();

    // All three are required before anything is written, so a device lacking just its schedule
    // does not get a new web site either.
    if (webServer == nullptr || schedule == nullptr || thirdParty == nullptr)
        return false;

    XgenericGenerateImageList (webServer->children, panelImageList.get(), status, message);

    // The chain stops at the first false: when the web pages fail, scheduler.conf and
    // translator.conf keep their earlier content. Only the third-party step needs ids, to turn
    // project devices into physical ones; the web step takes all four maps.
    if (! XgenericCompileWebPanels (project, ids, dspIds, genericParameters, dspTypes, webServer->children, status, message)
        || ! XgenericCompileScheduler (schedule->children, status, message)
        || ! XgenericCompile3rdPartyControl (thirdParty->children, ids, status, message))
        return false;

    // A box reached through a proxy is judged by the proxy's state, any other by its own. The flag
    // is only ever raised here, so a caller compiling several devices keeps a true set by an
    // earlier one.
    if (device->XhasProxy() ? device->XisProxyOnline() : device->XisDeviceOnline())
        targetOnline = true;

    return true;
}

void XOstrevinSMDevice::XgenericGenerateImageList (juce::Array<XBaseObject*>& pages, XOstrevinPanelImageConfig* imageList,
                                                   KavrelResultStatus& status, juce::String& message)
{
    for (int i = 0; i < pages.size(); ++i)
        if (auto* page = dynamic_cast<XControlPanelWebContainer*> (pages[i]))
            page->XgenerateImageList (imageList, status, message);
}

juce::String XOstrevinSMDevice::XgetWebPageFileName (const juce::String& pageName)
{
    return XWebText::XpageFileName (pageName);
}

juce::StringArray XOstrevinSMDevice::XgetWebPageFileNames (const juce::Array<XBaseObject*>& pages)
{
    // Holds one name per web page, not per array element. With a non-page object at index 0, the
    // first page's name is still names[0], so callers must count pages to find theirs.
    juce::StringArray names;

    for (auto* object : pages)
    {
        auto* page = dynamic_cast<XControlPanelWebContainer*> (object);

        if (page == nullptr)
            continue;

        const auto base = XgetWebPageFileName (page->compName);
        auto name = base;

        // Every candidate is checked against all names given so far, generated ones included.
        // Pages "A_2", "A" and "A" give "A_2", "A" and "A_3", as the third finds both "A" and
        // "A_2" taken. An empty base gets no number and stays empty, which lets the web compile
        // detect a page without a name.
        for (int n = 2; base.isNotEmpty() && names.contains (name); ++n)
            name = base + "_" + juce::String (n);

        names.add (name);
    }

    return names;
}
