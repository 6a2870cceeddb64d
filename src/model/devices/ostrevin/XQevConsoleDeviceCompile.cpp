// Compile, push, save and read-back of the console device. The kind decides
// which family's routines build and send the images: the processor's, the
// panels', the site manager's or the main family's control device's; this
// file only makes the images, hands them on and lets them go.

#include "XQevConsoleDevice.h"

#include "XOstrevinDSPDevice.h"

#include <model/container/XProjectContainer.h>
#include <model/container/XProjectScheduleContainer.h>
#include <model/container/XProjectThirdPartyControlContainer.h>
#include <model/container/XProjectWebServerContainer.h>
#include <model/devices/XDeviceChildren.h>
#include <model/devices/XDeviceSchematics.h>
#include <model/devices/XOstrevinSMDevice.h>
#include <model/devices/XPanelConfigFiles.h>
#include <model/devices/panels/XOstrevinMiniDevice.h>
#include <model/devices/panels/XOstrevinPCDevice.h>
#include <model/devices/panels/XOstrevinTouchDevice.h>
#include <model/devices/pelmor/XPelmorControlDevice.h>
#include <model/panel/XControlPanelContainer.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/core/XLogger.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>

#include <cstring>

namespace
{
    using QevConsoleDeviceCompileKind = XOstrevinDeviceDefinition::XCompileType;

    void logRefusal (const char* operation, const juce::String& reason, const juce::String& name)
    {
        XLogger::Xlog (XLOG_ERROR, juce::String ("XQevConsoleDevice::") + operation + ": " + reason + " for device " + name);
    }

    /** Any box of this line or of the main family (whose boxes derive from
        this line's); Dante-only and foreign boxes are not. */
    bool isFamilyBox (const XPhysicalDevice& box)
    {
        return box.XgetPhysicalDeviceClass() != KavrelPhysicalDeviceClass::other;
    }

    /** Every panel page among children, in child order; false at the first
        that fails (the rest are left as they were). */
    bool compilePages (juce::Array<XBaseObject*>& children, XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                       XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes, KavrelResultStatus& status,
                       juce::String& message)
    {
        for (int i = 0; i < children.size(); ++i)
            if (auto* page = dynamic_cast<XControlPanelContainer*> (children[i]))
                if (! page->XcompilePanel (ids, dspIds, genericParameters, dspTypes, status, message))
                    return false;

        return true;
    }

    const XQevConsoleDevice::XPanelDesignFile panelDesignFiles[] = {
        { "PanelDevice.xml",         "QEVPANEL_TOUCH_DEVICE", XML_TYPE_CONTROL_PANEL, true },
        { "PanelSchematic.xml",      "QEVPANEL_MINI_DEVICE",  XML_TYPE_MINI_PANEL,    false },
        { "PCPanelDevice.xml",       "QEVPANEL_PC_DEVICE",    XML_TYPE_CONTROL_PANEL, false },
        { "PelmorControlDevice.xml", "PELMOR_CONTROL_DEVICE", XML_TYPE_CONTROL_PANEL, true },
    };
}

const XQevConsoleDevice::XPanelDesignFile* XQevConsoleDevice::XgetPanelDesignFile (int kind)
{
    switch (kind)
    {
        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_TOUCH:     return &panelDesignFiles[0];
        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_MINI:      return &panelDesignFiles[1];
        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_PC:        return &panelDesignFiles[2];
        case QevConsoleDeviceCompileKind::XCOMPILE_PELMOR_CONTROL:     return &panelDesignFiles[3];
        default:                                return nullptr;
    }
}

void XQevConsoleDevice::xreleaseKindImages (int kind)
{
    switch (kind)
    {
        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_DSP:
            netlistImage = nullptr;
            presetImage = nullptr;
            schematicImage = nullptr;
            thirdPartyImage = nullptr;
            break;

        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_TOUCH:
        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_PC:
            panelConfig = nullptr;
            panelImageConfig = nullptr;
            break;

        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_MINI:
            miniPanelConfig = nullptr;
            schematicImage = nullptr;
            break;

        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_SITE_MANAGER:
            webFileListConfig = nullptr;
            panelImageConfig = nullptr;
            break;

        case QevConsoleDeviceCompileKind::XCOMPILE_PELMOR_CONTROL:
            panelConfig = nullptr;
            break;

        default:
            break;
    }
}

//==============================================================================
bool XQevConsoleDevice::XcompileDevice (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                                        XDeviceDSPTypeMap& dspTypes, bool& selected, juce::String& targetName,
                                        bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                                        juce::String& message, KavrelResultStatus& status)
{
    auto* box = mappedPhysicalDevice;

    if (! xselectCompileTarget (true, selected, targetName, status))
        return true;

    if (XgetOstrevinDefinition() == nullptr || XfindSelfOrOwner<XProjectContainer> (owner) == nullptr)
    {
        logRefusal ("XcompileDevice", XgetOstrevinDefinition() == nullptr ? "no model definition" : "no project", compName);
        XappendInternalError (message, C_compileErrorCode);
        status = XRESULT_ERROR;
        return false;
    }

    const int kind = XgetCompileKind();
    bool compiled = true;

    switch (kind)
    {
        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_DSP:
            return xcompileDSPKind (targetOnline, modifiedType, message, status);

        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_TOUCH:
        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_PC:
        case QevConsoleDeviceCompileKind::XCOMPILE_PELMOR_CONTROL:
            compiled = xcompilePanelKind (kind, ids, dspIds, genericParameters, dspTypes, message, status);
            break;

        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_MINI:
            compiled = xcompileMiniKind (ids, dspIds, genericParameters, dspTypes, message, status);
            break;

        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_SITE_MANAGER:
            compiled = xcompileSiteManagerKind (ids, dspIds, genericParameters, dspTypes, message, status);
            break;

        default:
            return true;
    }

    if (! compiled)
        return false;

    if (isFamilyBox (*box) && XOstrevinDSPDevice::XisPhysicalDeviceOnline (*box))
        targetOnline = true;

    return true;
}

bool XQevConsoleDevice::xcompileDSPKind (bool& targetOnline, KavrelDSPNetlistModifiedType& modifiedType,
                                         juce::String& message, KavrelResultStatus& status)
{
    auto* box = mappedPhysicalDevice;
    auto* project = XfindSelfOrOwner<XProjectContainer> (owner);

    if (box->XgetPhysicalDeviceClass() != KavrelPhysicalDeviceClass::ostrevinDSP)
    {
        logRefusal ("XcompileDevice", "bound to a box that is no processor of the family", compName);
        status = XRESULT_ERROR;
        return false;
    }

    if (project->presetContainer == nullptr)
    {
        logRefusal ("XcompileDevice", "no project presets", compName);
        status = XRESULT_ERROR;
        return false;
    }

    if (XOstrevinDSPDevice::XcompileProcessorImages (this, children, compName, *box, mappedDeviceID, *project,
                                                     netlistImage, presetImage, schematicImage, thirdPartyImage,
                                                     targetOnline, modifiedType, status, message))
        return true;

    logRefusal ("XcompileDevice", "the schematic did not compile", compName);
    return false;
}

bool XQevConsoleDevice::xcompilePanelKind (int kind, XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                           XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                           juce::String& message, KavrelResultStatus& status)
{
    const auto deviceID = (juce::uint64) mappedDeviceID;
    const bool withImages = kind != QevConsoleDeviceCompileKind::XCOMPILE_PELMOR_CONTROL;

    panelConfig = new XOstrevinPanelConfig();
    panelConfig->XsetDeviceID (deviceID);

    if (withImages)
    {
        panelImageConfig = new XOstrevinPanelImageConfig();
        panelImageConfig->XsetDeviceID (deviceID);
    }

    if (! compilePages (children, ids, dspIds, genericParameters, dspTypes, status, message))
    {
        logRefusal ("XcompileDevice", "a panel page did not compile", compName);
        xreleaseKindImages (kind);
        return false;
    }

    // The pictures' problems are reported in the message; they do not stop
    // the compile.
    if (kind == QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_TOUCH)
        XOstrevinTouchDevice::XgenericGenerateImageList (children, panelImageConfig.get(), status, message);
    else if (kind == QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_PC)
        XOstrevinPCDevice::XgenericGenerateImageList (children, panelImageConfig.get(), status, message);

    return true;
}

bool XQevConsoleDevice::xcompileMiniKind (XDeviceIDMap& ids, XDeviceIDMap& dspIds, XDeviceParameterMap& genericParameters,
                                          XDeviceDSPTypeMap& dspTypes, juce::String& message, KavrelResultStatus& status)
{
    const auto deviceID = (juce::uint64) mappedDeviceID;

    miniPanelConfig = new XOstrevinMiniPanelConfig();
    miniPanelConfig->XsetDeviceID (deviceID);
    schematicImage = new XDSPKavrelSchematic();
    schematicImage->XsetDeviceID (deviceID, {}, XfindSelfOrOwner<XProjectContainer> (owner)->powerOnPreset);

    if (XOstrevinMiniDevice::XgenericCompileMiniDevice (ids, dspIds, genericParameters, dspTypes, children, compName,
                                                        mappedPhysicalDevice, miniPanelConfig.get(), status, message))
        return true;

    logRefusal ("XcompileDevice", "the mini panel did not compile", compName);
    xreleaseKindImages (QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_MINI);
    return false;
}

bool XQevConsoleDevice::xcompileSiteManagerKind (XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                                 XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes,
                                                 juce::String& message, KavrelResultStatus& status)
{
    const auto deviceID = (juce::uint64) mappedDeviceID;

    webFileListConfig = new XOstrevinWebFileListConfig();
    webFileListConfig->XsetDeviceID (deviceID);
    webFileListConfig->XclearArrays();
    panelImageConfig = new XOstrevinPanelImageConfig();
    panelImageConfig->XsetDeviceID (deviceID);

    // The routines read pages, schedule entries and translations, which sit
    // inside the device's three containers.
    auto* webServer = XfirstChildOf<XProjectWebServerContainer> (children);
    auto* schedule = XfirstChildOf<XProjectScheduleContainer> (children);
    auto* thirdParty = XfirstChildOf<XProjectThirdPartyControlContainer> (children);
    juce::String reason;

    if (webServer == nullptr || schedule == nullptr || thirdParty == nullptr)
    {
        reason = "a site-manager container is missing";
    }
    else if (! XOstrevinSMDevice::XgenericCompileWebPanels (XfindSelfOrOwner<XProjectContainer> (owner), ids, dspIds,
                                                            genericParameters, dspTypes, webServer->children, status,
                                                            message))
    {
        reason = "the web pages did not compile";
    }
    else
    {
        XOstrevinSMDevice::XgenericGenerateImageList (webServer->children, panelImageConfig.get(), status, message);

        if (! XOstrevinSMDevice::XgenericCompileScheduler (schedule->children, status, message))
            reason = "the schedule did not compile";
        else if (! XOstrevinSMDevice::XgenericCompile3rdPartyControl (thirdParty->children, ids, status, message))
            reason = "the third-party controls did not compile";
    }

    if (reason.isEmpty())
        return true;

    logRefusal ("XcompileDevice", reason, compName);
    xreleaseKindImages (QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_SITE_MANAGER);
    XappendInternalError (message, C_compileErrorCode);
    status = XRESULT_ERROR;
    return false;
}

//==============================================================================
bool XQevConsoleDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool forceLoad,
                                                      bool skipDante, juce::String& message)
{
    if (mappedDeviceID == 0 || mappedPhysicalDevice == nullptr)
    {
        XappendNotBoundMessage (message, compName);
        return false;
    }

    if (XgetOstrevinDefinition() == nullptr)
    {
        logRefusal ("XpushProjectToPhysicalDevice", "no model definition", compName);
        XappendInternalError (message, C_pushErrorCode);
        return false;
    }

    const int kind = XgetCompileKind();
    bool pushed = true;

    switch (kind)
    {
        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_DSP:
            pushed = xpushDSPKind (devices, forceLoad, message);
            break;

        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_TOUCH:
        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_MINI:
        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_PC:
        case QevConsoleDeviceCompileKind::XCOMPILE_PELMOR_CONTROL:
            pushed = xpushPanelKind (kind, devices, message);
            break;

        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_SITE_MANAGER:
            pushed = xpushSiteManagerKind (devices, message);
            break;

        default:
            break;
    }

    if (! pushed)
        return false;

    XOstrevinBaseDevice::XpushProjectToPhysicalDevice (devices, forceLoad, skipDante, message);
    return true;
}

bool XQevConsoleDevice::xpushDSPKind (juce::Array<XPhysicalDevice*>& devices, bool forceLoad, juce::String& message)
{
    const bool pushed = XOstrevinDSPDevice::XgenericPushProjectToPhysicalDevice (
        compName, children, mappedPhysicalDevice, netlistImage.get(), presetImage.get(), schematicImage.get(),
        thirdPartyImage.get(), devices, forceLoad, message);

    // A queued load holds references of its own.
    xreleaseKindImages (QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_DSP);
    return pushed;
}

bool XQevConsoleDevice::xpushPanelKind (int kind, juce::Array<XPhysicalDevice*>& devices, juce::String& message)
{
    const bool compiled = kind == QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_MINI ? miniPanelConfig != nullptr && schematicImage != nullptr
                        : kind == QevConsoleDeviceCompileKind::XCOMPILE_PELMOR_CONTROL ? panelConfig != nullptr
                        : panelConfig != nullptr && panelImageConfig != nullptr;

    if (! compiled)
    {
        xreleaseKindImages (kind);
        XappendDeviceMessage (message, C_noCompiledDataRow, compName);
        return false;
    }

    if (! xwriteAndReadBackDesignFile (kind, message))
        return false;

    auto* box = mappedPhysicalDevice;
    bool pushed = false;

    switch (kind)
    {
        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_TOUCH:
            pushed = XOstrevinTouchDevice::XgenericPushProjectToPhysicalDevice (compName, box, panelConfig,
                                                                                panelImageConfig, devices, message);
            break;

        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_MINI:
            pushed = XOstrevinMiniDevice::XgenericPushProjectToPhysicalDevice (compName, box, miniPanelConfig,
                                                                               schematicImage, devices, message);
            break;

        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_PC:
            pushed = XOstrevinPCDevice::XgenericPushProjectToPhysicalDevice (compName, box, panelConfig,
                                                                             panelImageConfig, devices, message);
            break;

        default:
            pushed = XPelmorControlDevice::XgenericPushProjectToPhysicalDevice (compName, box, panelConfig, devices,
                                                                                {}, message);
            break;
    }

    xreleaseKindImages (kind);
    return pushed;
}

bool XQevConsoleDevice::xpushSiteManagerKind (juce::Array<XPhysicalDevice*>& devices, juce::String& message)
{
    constexpr int kind = QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_SITE_MANAGER;

    if (webFileListConfig == nullptr || panelImageConfig == nullptr)
    {
        xreleaseKindImages (kind);
        XappendDeviceMessage (message, C_noCompiledDataRow, compName);
        return false;
    }

    // The compile refuses a device without its web server container, so one
    // missing now was removed since.
    auto* webServer = XfirstChildOf<XProjectWebServerContainer> (children);

    if (webServer == nullptr)
    {
        logRefusal ("XpushProjectToPhysicalDevice", "no web server container", compName);
        xreleaseKindImages (kind);
        XappendInternalError (message, C_pushErrorCode);
        return false;
    }

    const bool pushed = XOstrevinSMDevice::XgenericPushProjectToPhysicalDevice (compName, mappedPhysicalDevice,
                                                                                webServer->children, webFileListConfig,
                                                                                panelImageConfig, devices, message);
    xreleaseKindImages (kind);
    return pushed;
}

bool XQevConsoleDevice::xwriteAndReadBackDesignFile (int kind, juce::String& message)
{
    const auto* design = XgetPanelDesignFile (kind);
    jassert (design != nullptr);

    const auto file = XPanelConfigFiles::XgetPushFile (mappedDeviceID, design->fileName);
    const juce::String elementName (design->elementName);
    const bool flag = design->writerFlag;
    const auto body = [this, &elementName, flag] (juce::OutputStream& out)
    {
        return XupdateXMLWithNodeName (&out, elementName, flag);
    };

    // The file is written whole or not at all and never outlives this call.
    if (! XPanelConfigFiles::XwriteFramedFile (file, design->headerType, body,
                                               "XQevConsoleDevice::XpushProjectToPhysicalDevice"))
    {
        file.deleteFile();
        xreleaseKindImages (kind);
        XappendDeviceMessage (message, C_designSaveErrorRow, compName);
        return false;
    }

    juce::MemoryBlock bytes;

    if (! XPanelConfigFiles::XreadAndDelete (file, bytes))
    {
        xreleaseKindImages (kind);
        XappendDeviceMessage (message, C_noCompiledDataRow, compName);
        return false;
    }

    const auto size = (juce::uint32) bytes.getSize();

    if (kind == QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_MINI)
    {
        std::memcpy (schematicImage->XcreateSchematicBuffer (size), bytes.getData(), size);
        schematicImage->XgenerateHash();
    }
    else
    {
        std::memcpy (panelConfig->XcreatePanelConfigBuffer (size), bytes.getData(), size);
        panelConfig->XgenerateHash();
    }

    return true;
}

//==============================================================================
void XQevConsoleDevice::XsaveDevicePreProcessing (XDeviceIDMap& ids, XDeviceIDMap& dspIds,
                                                  XDeviceParameterMap& genericParameters, XDeviceDSPTypeMap& dspTypes)
{
    const int kind = XgetCompileKind();

    if (kind != QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_TOUCH && kind != QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_PC
        && kind != QevConsoleDeviceCompileKind::XCOMPILE_PELMOR_CONTROL)
        return;

    // Only the bindings matter here: a page that does not compile is saved
    // with what it had, and the go-online compile reports it.
    auto status = XRESULT_OK;
    juce::String message;
    compilePages (children, ids, dspIds, genericParameters, dspTypes, status, message);
}

bool XQevConsoleDevice::XvalidateDeviceForSave (KavrelResultStatus& status, juce::String& message)
{
    if (XgetOstrevinDefinition() == nullptr)
    {
        logRefusal ("XvalidateDeviceForSave", "no model definition", compName);
        XappendInternalError (message, C_validationErrorCode);
        status = XRESULT_ERROR;
        return false;
    }

    switch (XgetCompileKind())
    {
        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_DSP:
            return XDeviceSchematics (children).Xvalidate (this, status, message);

        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_TOUCH:
        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_MINI:
        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_PC:
        case QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_SITE_MANAGER:
        case QevConsoleDeviceCompileKind::XCOMPILE_PELMOR_CONTROL:
            status = XRESULT_OK;
            return true;

        default:
            return true;
    }
}

bool XQevConsoleDevice::XretreveDataFromPhysicalDevice (KavrelResultStatus&, juce::String&)
{
    if (XgetCompileKind() == QevConsoleDeviceCompileKind::XCOMPILE_OSTREVIN_DSP)
        XOstrevinDSPDevice::XreadCurrentValues (children, mappedPhysicalDevice, mappedDeviceID);

    return true;
}
