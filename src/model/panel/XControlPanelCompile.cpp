// What a page contributes when its device compiles: bindings to the physical
// devices, the picture list of the panel image configuration, and the
// retargeting of main-family controls.

#include "XControlPanelContainer.h"

#include <model/container/XProjectWebServerContainer.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/drawing/XDrawingPicture.h>
#include <model/lua/XLuaDriverContainer.h>

#include <base/images/XOstrevinPanelImageConfig.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/utilities/XUtility.h>
#include <definitions/devices/XOstrevinDeviceDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

namespace
{
    constexpr int mainFamilyDSPType = 1;
    constexpr int controlPanelCompileDspParameterBinding = 1;

    /** One picture of a page: its name, bytes and system flag. */
    void takeOverSlot (XOstrevinPanelImageConfig& config, juce::String& name,
                       std::shared_ptr<const juce::MemoryBlock> bytes, bool& systemImage,
                       KavrelResultStatus& status, juce::String& message)
    {
        const bool hasBytes = bytes != nullptr && ! bytes->isEmpty();

        if (name.isEmpty() || hasBytes)
        {
            // An unnamed picture without bytes is listed too: the device then
            // shows an empty picture where the page has one.
            if (bytes == nullptr)
                bytes = std::make_shared<const juce::MemoryBlock>();

            name = config.XsetNextImage (std::move (bytes));
            systemImage = true;
            return;
        }

        if (status == XRESULT_OK)
            status = XRESULT_WARNING;

        message << XUtility::XgetMessage (XControlPanelContainer::C_emptyImageRow, "Empty Image detected. Image name:")
                << name << "\n";
    }
}

bool XControlPanelContainer::XcompilePanel (const XDeviceIDMap& projectToPhysical, const XDeviceIDMap& allDevices,
                                            const XDeviceParameterMap& genericDevices,
                                            const XDeviceDSPTypeMap& deviceTypes, KavrelResultStatus&, juce::String&)
{
    for (auto* child : children)
        if (auto* control = dynamic_cast<XControlBaseComponent*> (child))
            control->XupdateDSPParameterPhysicalDeviceID (projectToPhysical, allDevices, genericDevices, deviceTypes);

    return true;
}

void XControlPanelContainer::XgenerateImageList (XOstrevinPanelImageConfig* config, KavrelResultStatus& status,
                                                 juce::String& message)
{
    if (config == nullptr)
        return;

    // The list shares a copy of the background, so an edit of the page during
    // the push cannot free the bytes being sent.
    if (backgroundImageName.isNotEmpty() && ! backgroundImageData.isEmpty() && ! backgroundReloadPending)
    {
        backgroundImageName = config->XsetNextImage (std::make_shared<const juce::MemoryBlock> (backgroundImageData));
        backgroundSystemImage = true;
    }

    // Image objects and page buttons hold one picture each. Control buttons
    // hold two; they are listed once the button widgets exist.
    for (auto* child : children)
        if (auto* picture = dynamic_cast<XDrawingPicture*> (child))
            takeOverSlot (*config, picture->imageName, picture->imageData, picture->systemImage, status, message);
}

void XControlPanelContainer::XupdatePelmorControlObjectTargetDeviceID (juce::uint16 projectDeviceID,
                                                                       juce::int64 physicalDeviceID)
{
    for (auto* child : children)
    {
        auto* control = dynamic_cast<XControlBaseComponent*> (child);

        if (control == nullptr || control->controlKind != controlPanelCompileDspParameterBinding)
            continue;

        for (auto* parameter : control->parameterIDs)
        {
            auto* maker = dynamic_cast<XDSPKavrelParameterID*> (parameter);

            if (maker != nullptr && maker->dspType == mainFamilyDSPType)
            {
                maker->XsetDeviceProjectPermID (projectDeviceID);
                maker->XsetDevicePhysicalID ((unsigned long long) physicalDeviceID);
            }
        }
    }
}

bool XControlPanelContainer::XisSupportPelmorControlElement (XBaseObject* holder)
{
    // A site manager keeps its pages in a page list of its own: the device
    // that holds the list decides.
    if (dynamic_cast<XProjectWebServerContainer*> (holder) != nullptr)
        holder = holder->owner;

    auto* component = dynamic_cast<XComponent*> (holder);

    if (component == nullptr)
        return false;

    if (auto* second = dynamic_cast<XOstrevinDeviceDefinition*> (component->definition))
        return second->XgetCapability (XOstrevinDeviceDefinition::XCAP_PELMOR_CTL);

    if (auto* main = dynamic_cast<XPelmorDeviceDefinition*> (component->definition))
        return main->XhasCapability (XPelmorDeviceDefinition::XCAP_PELMOR_CTL);

    return dynamic_cast<XLuaDriverContainer*> (holder) != nullptr;
}
