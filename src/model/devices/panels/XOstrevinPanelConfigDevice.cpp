/*
 * Runs the editor, compile and push steps for panel devices that differ only in the values and
 * flags of their kind. The compile creates the picture list, has the pages compile and lets the
 * subclass fill the list; the control config is made later, when the push writes the design file.
 * The push therefore joins a config of its own making with a list left by an earlier compile, and
 * is refused when that list is null. Afterwards the config is always released, the list only if
 * the kind says so.
 */
#include "XOstrevinPanelConfigDevice.h"

#include <model/panel/XControlPanelContainer.h>

// The base is built before the member kind exists, so the page element has to be read from the
// parameter.
XOstrevinPanelConfigDevice::XOstrevinPanelConfigDevice (XPhysicalDevice* device, const XKind& deviceKind)
    : XOstrevinPanelDevice (device, deviceKind.pageElement),
      kind (deviceKind)
{
}

XOstrevinPanelConfigDevice::~XOstrevinPanelConfigDevice()
{
    panelImageList = nullptr;
    panelConfig = nullptr;
}

bool XOstrevinPanelConfigDevice::XcreateObjectEditor (XBaseObject* editorOwner, KavrelEditingPanelType& panelType,
                                                      juce::Array<XBaseObject*>& editors)
{
    return xcreatePageEditors (editorOwner, panelType, editors, kind.editorID, kind.isPage, kind.editorLogName);
}

XBaseObject* XOstrevinPanelConfigDevice::XcreateObjectEditorForChild (XBaseObject* editorOwner, XBaseObject* child)
{
    return xcreateChildEditor (editorOwner, child, kind.editorID, kind.isPage, kind.childEditorLogName);
}

void XOstrevinPanelConfigDevice::XsaveDevicePreProcessing (XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                                           XDeviceParameterMap& genericParameters,
                                                           XDeviceDSPTypeMap& dspTypes)
{
    xcompilePagesForSave (ids, dspIds, genericParameters, dspTypes);
}

//==============================================================================
bool XOstrevinPanelConfigDevice::xcompileDeviceSteps (XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                                      XDeviceParameterMap& genericParameters,
                                                      XDeviceDSPTypeMap& dspTypes,
                                                      KavrelDSPNetlistModifiedType& modifiedType,
                                                      juce::String& message, KavrelResultStatus& status)
{
    // A new list on each compile keeps pictures of an earlier one from being carried over.
    panelImageList = new XOstrevinPanelImageConfig();
    panelImageList->XsetDeviceID ((juce::uint64) mappedDeviceID);
    modifiedType = XNETLIST_NOT_COMPARED;

    // The picture step is reached only when the pages compiled, so xfillImageList can count on
    // that.
    if (! xcompilePages (children, ids, dspIds, genericParameters, dspTypes, status, message))
        return false;

    xfillImageList (status, message);
    return true;
}

void XOstrevinPanelConfigDevice::XgenericGenerateImageList (juce::Array<XBaseObject*>& pages,
                                                            XOstrevinPanelImageConfig* imageList,
                                                            KavrelResultStatus& status, juce::String& message)
{
    // Children that are no panel containers are skipped. Nothing stops the loop early: a page
    // reports trouble through status and message, and the next page still runs.
    for (int i = 0; i < pages.size(); ++i)
        if (auto* page = dynamic_cast<XControlPanelContainer*> (pages[i]))
            page->XgenerateImageList (imageList, status, message);
}

//==============================================================================
void XOstrevinPanelConfigDevice::xdropAfterPush()
{
    // With dropImageList set, a second push without a compile in between finds no list and is
    // refused; with it clear, the same list serves again.
    if (kind.dropImageList)
        panelImageList = nullptr;

    panelConfig = nullptr;
}

bool XOstrevinPanelConfigDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool,
                                                               bool skipDante, juce::String& message)
{
    const auto name = compName;

    // An unbound device returns before anything is dropped, so a picture list from an earlier
    // compile survives this failure.
    if (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr)
    {
        XappendNotBoundMessage (message, name);
        return false;
    }

    // The config is written anew for each push, so it follows the device's present state. The file
    // name, flags and log name all come from kind, and message is passed in for the helper to use.
    panelConfig = xwritePanelConfig (*kind.designFileName, C_designXMLType, kind.secondFlag, kind.thirdFlag,
                                     kind.saveLogName, C_panelSaveErrorRow, message);

    // A null config means that writing failed; no box has been added to devices yet.
    if (panelConfig == nullptr)
    {
        xdropAfterPush();
        return false;
    }

    const bool pushed = xgenericPushPanelConfig (name, mappedPhysicalDevice, kind.physicalClass, kind.proxyClass,
                                                 panelConfig, panelImageList, devices, message);

    // A queued load holds references of its own.
    xdropAfterPush();

    if (pushed)
        XPelmorBaseDevice::XpushProjectToPhysicalDevice (devices, false, skipDante, message);

    return pushed;
}

bool XOstrevinPanelConfigDevice::xgenericPushPanelConfig (const juce::String& name, XPhysicalDevice* physicalDevice,
                                                          KavrelPhysicalDeviceClass physicalClass,
                                                          KavrelProxyClass proxyClass,
                                                          const XOstrevinPanelConfig::Ptr& config,
                                                          const XOstrevinPanelImageConfig::Ptr& imageList,
                                                          juce::Array<XPhysicalDevice*>& devices, juce::String& message)
{
    // The expected class is a parameter, so one function serves every kind; a box of another class
    // is treated like no box at all.
    if (physicalDevice == nullptr || physicalDevice->XgetPhysicalDeviceClass() != physicalClass)
    {
        XappendNotBoundMessage (message, name);
        return false;
    }

    // This is where a push without a compile ends: the config was just written, but the picture
    // list is still null.
    if (config == nullptr || imageList == nullptr)
    {
        XappendDeviceMessage (message, C_noCompiledDataRow, name);
        return false;
    }

    // The box is added before the load is queued, so it remains in devices even if xqueueLoad then
    // fails.
    devices.add (physicalDevice);
    config->XgenerateHash();

    // Each var built from an image pointer takes its own reference, which lets the caller drop its
    // pointers right after this returns.
    return xqueueLoad (physicalDevice, proxyClass, XPROXY_LOAD_PANEL_CONFIG,
                       { juce::var (config.get()), juce::var (imageList.get()), juce::var (name) },
                       C_panelLoadErrorRow, name, message);
}
