// The processor's compile and push: the four images, the touch-panel file of
// its control devices, the parts of the netlist that describe the device
// itself, the check against what the box already runs, and the one load
// command that carries the images to the box.

#include "XPelmorDSPDevice.h"
#include "XPelmorDesignPushRequest.h"
#include "XPelmorNetlistCompletion.h"

#include <model/component/XComponentPrompt.h>
#include <model/container/XProjectContainer.h>
#include <model/container/XProjectPresetContainer.h>
#include <model/devices/XDSPDeviceDesignFile.h>
#include <model/panel/XControlPanelContainer.h>
#include <model/project/XProjectPreset.h>
#include <model/schematic/XSchematicContainer.h>

#include <definitions/devices/XDeviceProcessorDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

#include <base/core/XLogger.h>
#include <base/images/XDSPPelmorNetlist.h>
#include <base/images/XDSPPelmorPreset.h>
#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>

#include <algorithm>

void XPelmorDSPDevice::xgenerateDeviceCardConfigInfo (XDSPKavrelNetlist* netlist)
{
    auto* pelmorNetlist = dynamic_cast<XDSPPelmorNetlist*> (netlist);
    const auto* device = XgetDeviceDefinition();

    if (pelmorNetlist == nullptr || device == nullptr || ! (device->XisIOCardConfigurable() || device->XisIOCardHardCoded()))
        return;

    pelmorNetlist->XsetCardConfiguration (nullptr, 0);
    constexpr auto maxCards = XDSPPelmorNetlist::C_maxCardConfiguration;
    juce::int32 values[maxCards] {};

    if (device->XisIOCardHardCoded())
    {
        // A list the block cannot hold leaves it cleared rather than cut short.
        const auto& cards = device->XgetHardCodedIOCards();

        if (cards.size() > (int) maxCards)
            return;

        for (int i = 0; i < cards.size(); ++i)
            values[i] = cards[i];

        pelmorNetlist->XsetCardConfiguration (values, (juce::uint32) cards.size());
        return;
    }

    juce::uint32 count = 0;

    for (int slot = 0; slot < (int) maxCards && slot < device->XgetIOCardMax() && slot < C_numSlots; ++slot)
        values[count++] = slotCard[slot] != nullptr ? (juce::int32) slotCard[slot]->objectID : (juce::int32) C_noCardID;

    pelmorNetlist->XsetCardConfiguration (values, count);
}

//==============================================================================
namespace
{
    constexpr int pelmorDSPDeviceCompileLiteralDevice = 12, pelmorDSPDeviceCompileLiteralNotMapped = 15,
                  pelmorDSPDeviceCompileLiteralLoadError = 67, pelmorDSPDeviceCompileLiteralNoCompiledData = 68,
                  pelmorDSPDeviceCompileLiteralNoDesign = 69;

    juce::String pelmorDSPDeviceCompileText (int row)
    {
        return XComponentPrompt::XmessageText (row);
    }

    void pelmorDSPDeviceCompileAppendRow (juce::String& message, int row, const juce::String& name)
    {
        message << pelmorDSPDeviceCompileText (row) << name << "\n";
    }

    void appendNotMapped (juce::String& message, const juce::String& name)
    {
        message << pelmorDSPDeviceCompileText (pelmorDSPDeviceCompileLiteralDevice) << name
                << pelmorDSPDeviceCompileText (pelmorDSPDeviceCompileLiteralNotMapped) << "\n";
    }

    bool pelmorDSPDeviceCompileIsProcessorBox (const XPhysicalDevice* device)
    {
        return device != nullptr && device->XgetPhysicalDeviceClass() == KavrelPhysicalDeviceClass::pelmorDSP;
    }

    bool isOnline (const XPhysicalDevice& device)
    {
        return device.XhasProxy() ? device.XisProxyOnline() : device.XisDeviceOnline();
    }

    void pelmorDSPDeviceCompileLogCompileRefusal (const juce::String& reason, const juce::String& name)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorDSPDevice::XgenericCompileDSPDevice: " + reason + " for device " + name);
    }

    /** The touch-panel configuration of the associated control devices,
        written complete or not at all, created readable by the user only
        (it holds the panels' passwords); its MD5 in hash. A control device whose element fails to write fails it, so
        no cut-short file is hashed or loaded. */
    bool writePanelFile (const juce::File& target, const juce::Array<XBaseDevice*>& associated, juce::String& hash)
    {
        const auto written = XXMLUtility::XwriteFramedFile (target, XML_TYPE_PROJECT, [&] (juce::OutputStream& out)
        {
            for (auto* device : associated)
                if (auto* controlDevice = dynamic_cast<XPelmorControlDevice*> (device))
                    if (! controlDevice->XupdateXML (&out, true, false, false))
                        return false;

            return true;
        }, true);

        if (written.failed())
        {
            XLogger::Xlog (XLOG_ERROR, "XPelmorDSPDevice::XgenericCompileDSPDevice: touch-panel file not written: "
                                           + written.getErrorMessage());
            return false;
        }

        hash = XUtility::XgenerateFileHashCode (target);
        return true;
    }
}

//==============================================================================
const juce::String XPelmorDSPDevice::C_temporaryDesignName ("temp_Schematic.xml");
const juce::String XPelmorDSPDevice::C_temporaryPanelName ("temp_GlivenConfig.xml");
const juce::String XPelmorDSPDevice::C_temporaryProtocolName ("temp_ControlGenericProtocol.xml");

juce::File XPelmorDSPDevice::XgetTemporaryFile (const XPhysicalDevice* physicalDevice, const juce::String& name)
{
    const juce::int64 id = physicalDevice != nullptr ? physicalDevice->XgetIdentityID() : 0;
    return juce::File (XSystemSetting::XgetSettings().dataFolder + "/" + juce::String (id) + name);
}

void XPelmorDSPDevice::XreleaseImages()
{
    netlistImage = nullptr;
    presetImage = nullptr;
    schematicImage = nullptr;
    thirdPartyImage = nullptr;
}

bool XPelmorDSPDevice::XgenericCompileDSPDevice (XBaseDevice* device, juce::Array<XBaseObject*>& children,
                                                 const juce::String& name, XPhysicalDevice* physicalDevice,
                                                 XDSPKavrelNetlist* netlist, XDSPKavrelPreset* preset,
                                                 XDSPKavrelSchematic* schematic,
                                                 XDSPKavrel3rdPartyControlConfig* thirdPartyConfig,
                                                 const juce::Array<XBaseDevice*>& associated, juce::String& panelHash,
                                                 KavrelResultStatus& status, juce::String& message)
{
    if (! pelmorDSPDeviceCompileIsProcessorBox (physicalDevice))
    {
        pelmorDSPDeviceCompileLogCompileRefusal ("not bound to a processor of the family", name);
        appendNotMapped (message, name);
        return false;
    }

    const auto designFile = XgetTemporaryFile (physicalDevice, C_temporaryDesignName);

    // A touch-panel file survives only a compile that wrote it: an older one
    // must not be loaded with images that no longer match it.
    const auto panelFile = XgetTemporaryFile (physicalDevice, C_temporaryPanelName);
    XDSPDeviceDesignFile::XScopedFileRemoval panelRemoval (panelFile);
    XSchematicContainer* design = nullptr;

    for (auto* child : children)
        if ((design = dynamic_cast<XSchematicContainer*> (child)) != nullptr)
            break;

    if (design == nullptr)
    {
        pelmorDSPDeviceCompileLogCompileRefusal ("no schematic", name);
        pelmorDSPDeviceCompileAppendRow (message, pelmorDSPDeviceCompileLiteralNoDesign, name);
        status = XRESULT_ERROR;
        return false;
    }

    if (! XDSPDeviceDesignFile::XcompileAndReadBackDesign ("XPelmorDSPDevice", *design, device, physicalDevice, netlist,
                                                           preset, schematic, thirdPartyConfig, designFile, name, false,
                                                           status, message))
        return false;

    panelHash.clear();

    if (associated.isEmpty())
        return true;

    if (! writePanelFile (panelFile, associated, panelHash))
    {
        status = XRESULT_ERROR;
        return false;
    }

    panelRemoval.XkeepFile();
    return true;
}

//==============================================================================
bool XPelmorDSPDevice::XcompileDevice (XDeviceIDMap&, XDeviceIDMap& dspIds, XDeviceParameterMap&, XDeviceDSPTypeMap&,
                                       bool& selected, juce::String& targetName, bool& targetOnline,
                                       KavrelDSPNetlistModifiedType& modifiedType, juce::String& message,
                                       KavrelResultStatus& status)
{
    auto* box = mappedPhysicalDevice;

    if (! xselectCompileTarget (pelmorDSPDeviceCompileIsProcessorBox (box), selected, targetName, status))
        return true;

    auto* project = XBaseObject::XfindSelfOrOwner<XProjectContainer> (owner);
    auto* presets = project != nullptr ? project->presetContainer.get() : nullptr;
    const auto* deviceDefinition = XgetDeviceDefinition();

    if (presets == nullptr || deviceDefinition == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorDSPDevice::XcompileDevice: no project, project presets or definition for "
                                       + compName);
        status = XRESULT_ERROR;
        return false;
    }

    juce::Array<juce::int64> group;

    for (const auto& entry : dspIds)
        group.add (entry.second);

    const auto deviceID = (juce::uint64) mappedDeviceID;
    const auto* processor = deviceDefinition->XgetProcessorDefinition();

    netlistImage = new XDSPPelmorNetlist();
    netlistImage->XinitializeNetlistHeader (deviceID, processor != nullptr ? (juce::uint32) processor->XgetNumDSPCores() : 1u);
    presetImage = new XDSPPelmorPreset();
    presetImage->XinitializePresetHeader (deviceID);
    schematicImage = new XDSPKavrelSchematic();
    schematicImage->XsetDeviceID (deviceID, project->projectID, project->powerOnPreset);
    schematicImage->XsetProjectGroupID (group);
    auto* table = new XDSPPelmor3rdPartyControlConfig();
    table->XsetDevicePhysicalID (deviceID);
    thirdPartyImage = table;

    for (juce::uint16 id = 0; id < (juce::uint16) XDSPKavrelPreset::C_maxPresetCount; ++id)
    {
        const auto* presetName = presets->XgetPresetNameEntry (id);
        const auto* projectPreset = presets->XgetProjectPreset (id);

        if (presetName != nullptr && presetName->isNotEmpty() && projectPreset != nullptr)
            presetImage->XenablePreset (id, *presetName, projectPreset->noMute);
        else
            presetImage->XclearPreset (id);
    }

    if (ownControlDevice != nullptr)
        for (auto* child : ownControlDevice->children)
            if (auto* page = dynamic_cast<XControlPanelContainer*> (child))
                page->XupdatePelmorControlObjectTargetDeviceID (componentID, mappedDeviceID);

    if (controllerRole && project->controlSchematic != nullptr)
    {
        juce::uint32 parameters = 0, meters = 0;

        if (! project->controlSchematic->XgenerateNetlistParam (parameters, meters, 0, 0, netlistImage.get(), status, message))
        {
            XreleaseImages();
            return false;
        }
    }

    juce::String panelHash;

    if (! XgenericCompileDSPDevice (this, children, compName, box, netlistImage.get(), presetImage.get(),
                                    schematicImage.get(), thirdPartyImage.get(), associatedDevices, panelHash,
                                    status, message))
    {
        XreleaseImages();
        return false;
    }

    if (auto* pelmorNetlist = dynamic_cast<XDSPPelmorNetlist*> (netlistImage.get()))
        pelmorNetlist->XsetProjectRoles (webRole, schedulerRole, controllerRole);

    xgenerateDeviceCardConfigInfo (netlistImage.get());

    if (! isOnline (*box))
        return true;

    targetOnline = true;

    if ((int) XgetSchematicSamplingRate() != box->XgetPhysicalDeviceSamplingRate())
    {
        modifiedType = XNETLIST_RATE_DIFFERENT;
        return true;
    }

    modifiedType = XNETLIST_DIFFERENT;

    if (netlistImage->XgetHash() != box->XgetPhysicalDeviceNetlistHash()
        || schematicImage->XgetHash() != box->XgetPhysicalDeviceSchematicHash()
        || panelHash != box->XgetPhysicalGlivenConfigFileHash())
        return true;

    presetImage->XgenerateAllHash();

    for (juce::uint16 id = 0; id < (juce::uint16) XDSPKavrelPreset::C_maxPresetCount; ++id)
        if (presetImage->XgetHash (id) != box->XgetPhysicalDevicePresetHash (id))
            return true;

    modifiedType = XNETLIST_SAME;
    return true;
}

bool XPelmorDSPDevice::XretreveDataFromPhysicalDevice (KavrelResultStatus&, juce::String&)
{
    auto* box = mappedPhysicalDevice;

    if (pelmorDSPDeviceCompileIsProcessorBox (box) && isOnline (*box))
        for (auto* child : children)
            if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
                schematic->XsetCurrentValueFromPhysicalDevice ((juce::uint64) mappedDeviceID);

    return true;
}

//==============================================================================
bool XPelmorDSPDevice::XpushProjectToPhysicalDevice (juce::Array<XPhysicalDevice*>& devices, bool forceLoad,
                                                     bool skipDante, juce::String& message)
{
    auto* box = mappedPhysicalDevice;

    if (mappedDeviceID == 0 || box == nullptr)
    {
        XreleaseImages();
        appendNotMapped (message, compName);
        return false;
    }

    auto* project = XBaseObject::XfindSelfOrOwner<XProjectContainer> (owner);
    const auto protocolFile = XPelmorNetlistCompletion::XprotocolFile (mappedDeviceID);

    if (netlistImage != nullptr)
        XPelmorNetlistCompletion::XfillNetworkConfiguration (inputPoints, *netlistImage);

    // The protocol file of an earlier push must not be taken for this one's.
    protocolFile.deleteFile();

    if (netlistImage != nullptr && controllerRole && project != nullptr)
        XPelmorNetlistCompletion::XfillControllerProtocols (*project, protocolFile, *netlistImage);

    const juce::String projectPath = project != nullptr ? project->filePath : juce::String();
    bool pushed = false;

    if (box->XgetPhysicalDeviceClass() != KavrelPhysicalDeviceClass::pelmorDSP)
        appendNotMapped (message, compName);
    else if (netlistImage == nullptr || presetImage == nullptr || schematicImage == nullptr || thirdPartyImage == nullptr)
        pelmorDSPDeviceCompileAppendRow (message, pelmorDSPDeviceCompileLiteralNoCompiledData, compName);
    else if (std::none_of (children.begin(), children.end(),
                          [] (XBaseObject* child) { return dynamic_cast<XSchematicContainer*> (child) != nullptr; }))
        pelmorDSPDeviceCompileAppendRow (message, pelmorDSPDeviceCompileLiteralNoDesign, compName);
    else
    {
        devices.add (box);

        // The request holds counted references: the images outlive the
        // device's own references while the pool thread loads them.
        XPelmorDesignPushRequest request;
        request.netlist = netlistImage;
        request.preset = presetImage;
        request.schematic = schematicImage;
        request.config = thirdPartyImage;
        request.withGlivenConfig = ! associatedDevices.isEmpty();
        request.deviceName = compName;
        request.backupTag = projectPath;
        request.force = forceLoad;

        pushed = box->XgetProxyClass() == KavrelProxyClass::pelmorDSP && box->XqueueDesignPush (request);

        if (! pushed)
            pelmorDSPDeviceCompileAppendRow (message, pelmorDSPDeviceCompileLiteralLoadError, compName);
    }

    XreleaseImages();

    if (! pushed)
        return false;

    XOstrevinDevice::XpushProjectToPhysicalDevice (devices, false, skipDante, message);
    return true;
}
