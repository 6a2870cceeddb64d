// What the project answers about more than one device: the power-on preset
// after a preset change, the password key, the backup size check, the
// control-IP check, the third-party configuration requests of its DSP
// devices, the module look-ups by device and the project roles.

#include "XProjectContainer.h"

#include <model/devices/XBaseDevice.h>
#include <model/devices/XDSPBaseDevice.h>
#include <model/devices/XDeviceSchematics.h>
#include <model/dsp/XCompilableComponent.h>
#include <model/schematic/XSchematicContainer.h>
#include <model/project/XProjectPreset.h>

#include <base/core/XListenerList.h>
#include <base/utilities/XUtility.h>

namespace
{
    // Numbers of message texts. 461 and 462 are two halves of one sentence with the file size
    // joined between them, so a changed or translated text has to keep that split.
    constexpr int messageNoProjectFile = 459, messageFileNotFound = 460;
    constexpr int messageFileSize = 461, messageTooLarge = 462, messageBackupOkay = 463;
}

// Drops the power-on choice once its preset has gone. The sender is searched by number after the
// change, so removing preset 5 clears a choice of 5, while adding a preset, or removing one whose
// number another child still carries, leaves the choice alone.
void XProjectContainer::XpresetModified (XBaseObject* sender)
{
    if (powerOnPreset == C_noPowerOnPreset)
        return;

    // A sender that is null or of another class gives null here and changes nothing.
    auto* presets = dynamic_cast<XProjectPresetContainer*> (sender);

    if (presets != nullptr && presets->XgetProjectPreset (powerOnPreset) == nullptr)
        powerOnPreset = C_noPowerOnPreset;
}

// The modified state is passed up on every call, also when newKey equals the key already held.
void XProjectContainer::XsetProjectKey (const juce::String& newKey)
{
    key = newKey;
    XpropagateParentModifiedState (true);
}

// The result says whether a backup may go ahead, and message is filled on every path. A true
// result can therefore still carry a warning, and a caller that wants to show it must read message
// in both cases.
bool XProjectContainer::XcheckProjectBackupFileSizeLimit (juce::String& message) const
{
    // A project without a path is no failure: the result is true, with the warning that the backup
    // will be skipped.
    if (filePath.isEmpty())
    {
        message = XUtility::XgetMessage (messageNoProjectFile,
                                         "Warning : No project file specified. Project backup will be skipped.");
        return true;
    }

    // The file as last saved counts, not the project in memory.
    const juce::File file (filePath);

    if (! file.existsAsFile())
    {
        message = XUtility::XgetMessage (messageFileNotFound, "Warning : Project file not found : ") + filePath;
        return false;
    }

    const auto size = file.getSize();

    // Only a size above the limit is refused; a file of exactly C_backupSizeLimit bytes passes.
    if (size > C_backupSizeLimit)
    {
        message = XUtility::XgetMessage (messageFileSize, "Warning : Project file size : ") + juce::String (size)
                + XUtility::XgetMessage (messageTooLarge, "Bytes is larger than system supoorted backup size 50MB. "
                                                          "Please backup project file manually.");
        return false;
    }

    message = XUtility::XgetMessage (messageBackupOkay, "Project backup file okay to be saved.");
    return true;
}

// Asks the devices in child order and stops at the first that reports the address as used, so
// message comes from that device and later ones are not asked. Devices without control mapping are
// passed over before the address check is made.
bool XProjectContainer::XpropagateParentCheckConfigIPUsedRequest (juce::String& ip, juce::String& message)
{
    for (auto* child : children)
        if (auto* device = dynamic_cast<XBaseDevice*> (child))
            if (device->XisSupportControlMapping() && device->XcheckConfigIPUsed (ip, message))
                return true;

    return false;
}

// Goes through the direct children only. A child that is no device is skipped even when its
// componentID matches, so it cannot hide a device behind it.
XBaseDevice* XProjectContainer::XfindDevice (uint16_t id) const
{
    for (auto* child : children)
        if (auto* device = dynamic_cast<XBaseDevice*> (child); device != nullptr && child->componentID == id)
            return device;

    return nullptr;
}

//==============================================================================
XDSPBaseDevice* XProjectContainer::xfindDSPDevice (unsigned short d) const
{
    // The first device with the number settles the answer: if it is no DSP device the result is
    // null and the search does not go on to a later child with the same number.
    for (auto* child : children)
        if (auto* device = dynamic_cast<XBaseDevice*> (child); device != nullptr && child->componentID == d)
            return device->XisDSPDevice() ? dynamic_cast<XDSPBaseDevice*> (child) : nullptr;

    return nullptr;
}

// False has two meanings here: no DSP device has that number, or the device itself said no to the
// name. The name is passed by reference, so the device works on the caller's own string.
bool XProjectContainer::XpropagateParentCheck3rdPartyControlConfigNameRequest (unsigned short deviceID, juce::String& name)
{
    auto* device = xfindDSPDevice (deviceID);
    return device != nullptr && device->Xcheck3rdPartyControlConfigName (name);
}

int XProjectContainer::XpropagateParentCheck3rdPartyControlConfigCountRequest (unsigned short deviceID)
{
    auto* device = xfindDSPDevice (deviceID);
    return device != nullptr ? device->Xget3rdPartyControlConfigCount() : 0;
}

// Hands the request to the device that owns the module. The listeners are told only after the
// device has accepted, so a refused request or an unknown device number makes no listener refresh.
bool XProjectContainer::XpropagateParentSet3rdPartyControlConfigRequest (int configKey, unsigned short deviceID,
                                                                        unsigned short moduleID, juce::String& name)
{
    auto* device = xfindDSPDevice (deviceID);

    if (device == nullptr || ! device->Xset3rdPartyControlConfig (configKey, moduleID, name))
        return false;

    XcallListenersLastFirst (thirdPartyConfigListeners, [] (XProject3rdPartyConfigListener& l) { l.X3rdPartyConfigModified(); });
    return true;
}

// Counterpart of the set request, with the same rule: a removal the device refuses returns false
// and stays silent.
bool XProjectContainer::XpropagateParentRemove3rdPartyControlConfigRequest (int configKey, unsigned short deviceID,
                                                                           unsigned short moduleID)
{
    auto* device = xfindDSPDevice (deviceID);

    if (device == nullptr || ! device->Xremove3rdPartyControlConfig (configKey, moduleID))
        return false;

    XcallListenersLastFirst (thirdPartyConfigListeners, [] (XProject3rdPartyConfigListener& l) { l.X3rdPartyConfigModified(); });
    return true;
}

// Passes one list through all DSP devices in child order. The list is not emptied first, so a
// caller that reuses it keeps the earlier pointers in front.
void XProjectContainer::XfillProject3rdPartyControlConfigList (juce::Array<XDSP3rdPartyConfigData*>& list)
{
    for (auto* child : children)
        if (auto* device = dynamic_cast<XBaseDevice*> (child); device != nullptr && device->XisDSPDevice())
            if (auto* dsp = dynamic_cast<XDSPBaseDevice*> (child))
                dsp->XfillDevice3rdPartyControlConfigList (list);
}

void XProjectContainer::XaddProject3rdPartyConfigListener (XProject3rdPartyConfigListener* listener)
{
    XaddListenerOnce (thirdPartyConfigListeners, listener);
}

void XProjectContainer::XremoveProject3rdPartyConfigListener (XProject3rdPartyConfigListener* listener)
{
    // Takes out the pointer only, the listener is not deleted. A listener that was never added is
    // no error. One that is about to be destroyed has to be removed first, because the list holds
    // plain pointers.
    thirdPartyConfigListeners.removeAllInstancesOf (listener);
}

//==============================================================================
juce::String XProjectContainer::XgetProjectDeviceModuleName (unsigned short d, unsigned short m)
{
    // Here the class of the child decides, without the XisDSPDevice question that xfindDSPDevice
    // asks. A missing child and one of another class both end in an empty name.
    auto* device = dynamic_cast<XDSPBaseDevice*> (XgetChildComponent (d));
    return device != nullptr ? device->XgetDSPModuleName (m) : juce::String();
}

// Walks from device to its first schematic to the module in it. Each step yields null when the one
// before found nothing, so an unknown device, a device without a schematic and an unknown module
// number all return null, as does a component that cannot be compiled.
XCompilableComponent* XProjectContainer::XgetProjectDeviceModule (unsigned short d, unsigned short m) const
{
    auto* device = xfindDSPDevice (d) != nullptr ? dynamic_cast<XBaseContainer*> (XgetChildComponent (d)) : nullptr;
    auto* schematic = device != nullptr ? XDeviceSchematics (device->children).XgetFirst() : nullptr;
    return schematic != nullptr ? dynamic_cast<XCompilableComponent*> (schematic->XgetChildComponent (m)) : nullptr;
}

juce::String XProjectContainer::XgetProjectDeviceModuleParamName (unsigned short d, unsigned short m, juce::uint8 p)
{
    auto* device = dynamic_cast<XDSPBaseDevice*> (XgetChildComponent (d));
    return device != nullptr ? device->XgetDSPModuleParamName (m, p) : juce::String();
}

void XProjectContainer::XgetProjectDeviceModuleParamRange (unsigned short d, unsigned short m, juce::uint8 p,
                                                           double& maximum, double& minimum, int& rawMaximum,
                                                           int& rawMinimum, juce::String& unit)
{
    // The Pelmor processors answer the names but not the range; their
    // callers keep their own values then.
    auto* child = XgetChildComponent (d);
    auto* device = dynamic_cast<XBaseDevice*> (child);
    auto* dsp = dynamic_cast<XDSPBaseDevice*> (child);

    // When a test fails, the five output arguments are not written at all. Callers must set them
    // before the call, or they would read indeterminate numbers.
    if (device != nullptr && dsp != nullptr && device->XisDSPDevice() && ! device->XisPelmorDSPDevice())
        dsp->XgetDSPModuleParameterRange (m, p, maximum, minimum, rawMaximum, rawMinimum, unit);
}

// Gives each preset number that a device has stored, but the project does not list, an entry in
// the preset container. Numbers already listed are skipped, so their names stay as they are.
void XProjectContainer::XregenerateMissingPresetEntry()
{
    if (presetContainer == nullptr)
        return;

    for (int n = 0; n < XProjectPresetContainer::C_numPresetEntries; ++n)
    {
        const auto number = (uint16_t) n;

        if (presetContainer->XgetProjectPreset (number) != nullptr)
            continue;

        for (auto* child : children)
        {
            auto* device = dynamic_cast<XDSPBaseDevice*> (child);

            if (device != nullptr && dynamic_cast<XBaseDevice*> (child) != nullptr && device->XhasPresetDefined (number))
            {
                // The shown number counts from 1 while the stored one counts from 0: number 0
                // becomes "Preset 1" and number 199 becomes "Preset 200".
                presetContainer->XaddProjectPresetData (number, "Preset " + juce::String (n + 1), true);
                // One device is enough. Going on would try to add the same number again for the
                // next device that has it, and the container refuses a number in use.
                break;
            }
        }
    }
}

// Answers with the one project preset that all answering online processors run, or 200 for none.
// Two devices telling 3 give 3 if entry 3 has a name; 3 and 5 give 200, and so does a project with
// nothing online.
uint16_t XProjectContainer::XgetOnlineActivePreset() const
{
    constexpr int none = XProjectPresetContainer::C_maximumPresetID;
    int active = -1;

    for (auto* child : children)
    {
        auto* device = dynamic_cast<XBaseDevice*> (child);
        // The preset is asked from the mapped physical device, not from the design. A device that
        // is offline, unmapped or no DSP device yields -1 and is left out, so it neither sets the
        // answer nor spoils the agreement of the others.
        auto* box = device != nullptr && device->XisDSPDevice() && device->XisOnline() ? device->mappedPhysicalDevice : nullptr;
        const int told = box != nullptr ? box->XgetPhysicalDeviceActivePreset() : -1;

        if (told < 0)
            continue;

        // Processors running different presets run no project preset.
        if (active >= 0 && told != active)
            return (uint16_t) none;

        active = told;
    }

    // The range test has to come first: the name table has entries for 0 to 199 only. A device
    // that tells 200, or a number whose entry is missing or empty, also counts as no preset.
    const bool named = active >= 0 && active < none && presetContainer != nullptr
                       && presetContainer->XgetPresetNameEntry ((uint16_t) active) != nullptr
                       && presetContainer->XgetPresetNameEntry ((uint16_t) active)->isNotEmpty();
    return (uint16_t) (named ? active : none);
}

//==============================================================================
bool XProjectContainer::XcheckSiteManagerDeviceExists()
{
    for (auto* child : children)
        if (auto* device = dynamic_cast<XBaseDevice*> (child); device != nullptr && device->XisSiteManagerDevice())
            return true;

    return false;
}

// Only the scheduler and controller roles can be found; another value is answered with false
// before a device is asked.
bool XProjectContainer::XcheckProjectOptionComponentExists (int role)
{
    if (role != XPROJECT_OPTION_SCHEDULER && role != XPROJECT_OPTION_CONTROLLER)
        return false;

    for (auto* child : children)
        if (auto* device = dynamic_cast<XBaseDevice*> (child); device != nullptr && device->XisPelmorDSPDevice()
            && device->XgetProjectRole ((KavrelProjectOptionComponent) role))
            return true;

    return false;
}

// The first match in child order wins, and null means that no device holds the controller role.
XBaseDevice* XProjectContainer::XgetProjectOptionComponentDevice (int)
{
    // Its one caller asks for the device that runs the control logic.
    for (auto* child : children)
        if (auto* device = dynamic_cast<XBaseDevice*> (child); device != nullptr && device->XisPelmorDSPDevice()
            && device->XgetProjectRole (XPROJECT_OPTION_CONTROLLER))
            return device;

    return nullptr;
}
