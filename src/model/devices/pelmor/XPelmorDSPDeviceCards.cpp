// The processor's hardware in its schematic: the default design of a new
// device, the physical IO and resources the definition gives, the option
// cards as card modules, the sampling rate, and the control devices
// associated with the processor.

#include "XPelmorDSPDevice.h"

#include <model/devices/XDeviceSchematics.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/core/XLogger.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/devices/XIOBoardDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

namespace
{
    /** The count brought into the board's range (compared unsigned). */
    juce::uint32 clampToBoard (juce::uint32 count, const XIOBoardDefinition& board)
    {
        const auto minimum = (juce::uint32) board.XgetMinNumberOfPoints();
        const auto maximum = (juce::uint32) board.XgetNumberOfPoints();

        if (count < minimum)
            return minimum;

        return count > maximum ? maximum : count;
    }
}

//==============================================================================
XSchematicContainer* XPelmorDSPDevice::XgetFirstSchematic() const
{
    return XDeviceSchematics (children).XgetFirst();
}

KavrelDSPSamplingRate XPelmorDSPDevice::XgetComponentSamplingRate()
{
    for (auto* child : children)
        if (auto* schematic = dynamic_cast<XSchematicContainer*> (child))
            return (KavrelDSPSamplingRate) schematic->samplingRate;

    return XSAMPLING_48KHZ;
}

std::unique_ptr<XSchematicContainer> XPelmorDSPDevice::XmakeDefinitionSchematic (XBaseObject& owner,
                                                                                const XPelmorDeviceDefinition* device)
{
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XSchematicContainer::C_objectID, &owner, nullptr));

    if (dynamic_cast<XSchematicContainer*> (made.get()) == nullptr || device == nullptr || device->XgetChild().isEmpty())
        return nullptr;

    std::unique_ptr<XSchematicContainer> schematic (static_cast<XSchematicContainer*> (made.release()));

    if (! schematic->XloadContainerXMLFromResource (device->XgetChild().toRawUTF8()))
        return nullptr;

    return schematic;
}

XBaseObject* XPelmorDSPDevice::XcreateDefaultChild()
{
    const auto* device = XgetDeviceDefinition();
    auto made = XmakeDefinitionSchematic (*this, device);

    if (made == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XPelmorDSPDevice::XcreateDefaultChild: Error creating child schematic");
        return nullptr;
    }

    auto* schematic = made.get();
    XaddChild (made.release());
    xupdateSchematicPhysicalIO();

    if (! device->XisDanteOptionAvailable())
        xplaceDefaultDanteCard (*schematic);

    const bool fixedArchitecture = device->XgetCheckFlag (XPelmorDeviceDefinition::XCHECK_FIXED_ARCHI);

    if (! fixedArchitecture && device->XisNetworkGPIOAvailable())
    {
        if (const auto* board = XIOBoardDefinition::XfindBoard (device->XgetNetworkLogicType()))
        {
            networkLogicNumPoints = clampToBoard (networkLogicNumPoints, *board);
            schematic->XreplaceNetworkCardModuleToSchematic ((KavrelObjectID) board->XgetCardModuleID(), C_networkLogicSlot,
                                                             (int) networkLogicNumPoints);
        }

        if (const auto* board = XIOBoardDefinition::XfindBoard (device->XgetNetworkVoltageType()))
        {
            networkControlNumPoints = clampToBoard (networkControlNumPoints, *board);
            schematic->XreplaceNetworkCardModuleToSchematic ((KavrelObjectID) board->XgetCardModuleID(), C_networkControlSlot,
                                                             (int) networkControlNumPoints);
        }
    }

    if (device->XhasCapability (XPelmorDeviceDefinition::XCAP_PRESET_TRIGGER)
        && ! device->XgetCheckFlag (XPelmorDeviceDefinition::XCHECK_FIXED_MODS))
        schematic->XreplaceCardModuleToSchematic (C_presetTriggerModuleID, C_presetTriggerSlot, C_presetTriggerChannels);

    return schematic;
}

void XPelmorDSPDevice::xplaceDefaultDanteCard (XSchematicContainer& schematic)
{
    const auto* device = XgetDeviceDefinition();
    const int rate = (int) XgetComponentSamplingRate();
    const auto* board = XIOBoardDefinition::XfindBoard (device->XgetDanteDefaultCard (juce::isPositiveAndBelow (rate, 3) ? rate : 0));

    if (board == nullptr)
        return;

    danteNumPoints = clampToBoard (danteNumPoints, *board);

    if (! device->XgetCheckFlag (XPelmorDeviceDefinition::XCHECK_FIXED_ARCHI))
        schematic.XreplaceNetworkCardModuleToSchematic ((KavrelObjectID) board->XgetCardModuleID(), C_danteSlot,
                                                        (int) danteNumPoints);
}

void XPelmorDSPDevice::xupdateSchematicPhysicalIO()
{
    const auto* device = XgetDeviceDefinition();

    if (device == nullptr)
        return;

    using Def = XPelmorDeviceDefinition;
    const auto* processor = device->XgetProcessorDefinition();

    for (auto* child : children)
    {
        auto* schematic = dynamic_cast<XSchematicContainer*> (child);

        if (schematic == nullptr)
            continue;

        XDeviceSchematics::XsetModuleChannels (schematic->hardwareModule.get(), device->XgetCount (Def::XCOUNT_MAX_HW));

        if (schematic->hardwareModule != nullptr)
            schematic->hardwareModule->firstChannelLimit = device->XgetCount (Def::XCOUNT_MAX_HW_MIC_PRE);

        XDeviceSchematics::XsetModuleChannels (schematic->systemModule.get(), device->XgetCount (Def::XCOUNT_MAX_SYS));
        XDeviceSchematics::XsetModuleChannels (schematic->secondCoreSystemModule.get(), device->XgetCount (Def::XCOUNT_MAX_SYS));
        XDeviceSchematics::XsetModuleChannels (schematic->cpuModule.get(), device->XgetCount (Def::XCOUNT_MAX_CPU));

        const int dspType = device->XgetDSPDeviceType();
        schematic->dspType = dspType;
        schematic->numCores = processor != nullptr ? (juce::uint32) processor->XgetNumDSPCores() : 1u;

        for (auto* module : { schematic->hardwareModule.get(), schematic->systemModule.get(),
                              schematic->secondCoreSystemModule.get(), schematic->cpuModule.get() })
            if (module != nullptr)
                module->dspDeviceType = dspType;

        for (auto* moduleChild : schematic->children)
            if (auto* module = dynamic_cast<XDSPModuleComponent*> (moduleChild))
                module->dspDeviceType = dspType;

        if (processor == nullptr)
        {
            const juce::uint32 noMemory[XSchematicContainer::C_numMemoryKinds] {};
            schematic->XsetDeviceResource (0, noMemory, 0, 0, {});
            continue;
        }

        juce::uint32 memory[XSchematicContainer::C_numMemoryKinds] {};

        for (int kind = 0; kind < XSchematicContainer::C_numMemoryKinds; ++kind)
            memory[kind] = (juce::uint32) processor->XgetMaxMemory (kind);

        schematic->XsetDeviceResource ((juce::uint32) processor->XgetMaxMIPS(), memory, processor->XgetMaxAudioIO(),
                                       processor->XgetMaxNetworkIO(), processor->XgetSamplingRates());
    }
}

bool XPelmorDSPDevice::xconstructCardPoints (XDeviceIOCard& card, juce::uint32 requested, int cardSlot,
                                             KavrelIOCardAvailableType cardKind, KavrelIOType pointKind,
                                             KavrelIOBehavior direction, juce::Array<XIO*>& existing,
                                             juce::Array<XIO*>& newList, int& reusePosition, int& newCount)
{
    XOstrevinDevice::xconstructCardPoints (card, requested, cardSlot, cardKind, pointKind, direction, existing, newList,
                                           reusePosition, newCount);
    xupdateSchematicPhysicalIO();
    return true;
}

//==============================================================================
void XPelmorDSPDevice::xpostCardSlotChangedAction (unsigned int slot, KavrelObjectID cardModuleID, int pointCount)
{
    if (auto* schematic = XgetFirstSchematic())
        schematic->XreplaceCardModuleToSchematic (cardModuleID, slot, pointCount);
}

void XPelmorDSPDevice::xpostDanteCardSlotChangedAction (KavrelObjectID cardModuleID, int pointCount)
{
    if (auto* schematic = XgetFirstSchematic(); schematic != nullptr && ! XisDeviceFixedArchitecture())
        schematic->XreplaceNetworkCardModuleToSchematic (cardModuleID, C_danteSlot, pointCount);
}

void XPelmorDSPDevice::xpostNetworkLogicCardSlotChangedAction (KavrelObjectID cardModuleID, int pointCount)
{
    if (auto* schematic = XgetFirstSchematic(); schematic != nullptr && ! XisDeviceFixedArchitecture())
        schematic->XreplaceNetworkCardModuleToSchematic (cardModuleID, C_networkLogicSlot, pointCount);
}

void XPelmorDSPDevice::xpostNetworkControlCardSlotChangedAction (KavrelObjectID cardModuleID, int pointCount)
{
    if (auto* schematic = XgetFirstSchematic(); schematic != nullptr && ! XisDeviceFixedArchitecture())
        schematic->XreplaceNetworkCardModuleToSchematic (cardModuleID, C_networkControlSlot, pointCount);
}

//==============================================================================
void XPelmorDSPDevice::XaddAssociatedControlDevice (XBaseDevice* controlDevice)
{
    auto* control = dynamic_cast<XPelmorControlDevice*> (controlDevice);

    if (control == nullptr || associatedDevices.contains (controlDevice) || associatedIDs.contains (control->componentID))
        return;

    associatedDevices.add (controlDevice);
    associatedIDs.add (control->componentID);
    sendChangeMessage();
    XpropagateParentModifiedState (true);
}

void XPelmorDSPDevice::XremoveAssoicatedControlDevice (XBaseDevice* controlDevice)
{
    auto* control = dynamic_cast<XPelmorControlDevice*> (controlDevice);

    if (control == nullptr || ! associatedDevices.contains (controlDevice) || ! associatedIDs.contains (control->componentID))
        return;

    associatedDevices.remove (associatedDevices.indexOf (controlDevice));
    associatedIDs.remove (associatedIDs.indexOf (control->componentID));
    sendChangeMessage();
    XpropagateParentModifiedState (true);
}

void XPelmorDSPDevice::xaddDefaultControlDeviceToAssociateList()
{
    if (ownControlDevice != nullptr)
    {
        if (! associatedIDs.contains (C_ownControlDeviceID))
            associatedIDs.insert (0, C_ownControlDeviceID);
    }
    else if (const int index = associatedIDs.indexOf (C_ownControlDeviceID); index >= 0)
    {
        associatedIDs.remove (index);
    }
}

void XPelmorDSPDevice::XreGenerateAssociatedControlDeviceObject()
{
    auto* parent = dynamic_cast<XBaseContainer*> (owner);

    if (parent == nullptr)
        return;

    associatedDevices.clearQuick();

    for (auto id : associatedIDs)
    {
        if (id == C_ownControlDeviceID)
            associatedDevices.add (ownControlDevice.get());
        else
            associatedDevices.add (dynamic_cast<XBaseDevice*> (parent->XgetChildComponent (id)));
    }
}
