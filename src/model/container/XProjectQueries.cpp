// What the project answers about more than one device: the power-on preset
// after a preset change, the password key, the backup size check and the
// control-IP check.

#include "XProjectContainer.h"

#include <model/devices/XBaseDevice.h>
#include <model/project/XProjectPreset.h>

#include <base/utilities/XUtility.h>

namespace
{
    constexpr int messageNoProjectFile = 459, messageFileNotFound = 460;
    constexpr int messageFileSize = 461, messageTooLarge = 462, messageBackupOkay = 463;
}

void XProjectContainer::XpresetModified (XBaseObject* sender)
{
    if (powerOnPreset == C_noPowerOnPreset)
        return;

    auto* presets = dynamic_cast<XProjectPresetContainer*> (sender);

    if (presets != nullptr && presets->XgetProjectPreset (powerOnPreset) == nullptr)
        powerOnPreset = C_noPowerOnPreset;
}

void XProjectContainer::XsetProjectKey (const juce::String& newKey)
{
    key = newKey;
    XpropagateParentModifiedState (true);
}

bool XProjectContainer::XcheckProjectBackupFileSizeLimit (juce::String& message) const
{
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

bool XProjectContainer::XpropagateParentCheckConfigIPUsedRequest (juce::String& ip, juce::String& message)
{
    for (auto* child : children)
        if (auto* device = dynamic_cast<XBaseDevice*> (child))
            if (device->XisSupportControlMapping() && device->XcheckConfigIPUsed (ip, message))
                return true;

    return false;
}

XBaseDevice* XProjectContainer::XfindDevice (uint16_t id) const
{
    for (auto* child : children)
        if (auto* device = dynamic_cast<XBaseDevice*> (child); device != nullptr && child->componentID == id)
            return device;

    return nullptr;
}
