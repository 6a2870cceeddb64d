// The processor's design file: its schematic without the option-card modules
// (the cards belong to the device, not to the design) and its built-in
// control device, written for the user to keep and read back into a device
// whose own cards, Dante and network cards and sampling rate then apply.

#include "XPelmorDesignFile.h"
#include "XPelmorDSPDevice.h"

#include <model/component/XComponentPrompt.h>
#include <model/container/XProjectContainer.h>
#include <model/schematic/XSchematicContainer.h>

#include <base/core/XLogger.h>
#include <base/settings/XFileReplacement.h>
#include <base/settings/XXMLReader.h>
#include <base/settings/XXMLUtility.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/devices/XIOBoardDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

namespace
{
    constexpr int messageLoadRetry = 140, messageDesignNotLoaded = 260, messageDesignNotSuitable = 261;
    constexpr KavrelObjectID controlDeviceKind = 701012;
    constexpr int pelmorDSPDeviceDesignFilePelmorDSPType = 1;

    std::unique_ptr<XSchematicContainer> newSchematic (XBaseObject& owner)
    {
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XSchematicContainer::C_objectID, &owner, nullptr));

        if (dynamic_cast<XSchematicContainer*> (made.get()) == nullptr)
            return nullptr;

        return std::unique_ptr<XSchematicContainer> (static_cast<XSchematicContainer*> (made.release()));
    }

    /** The card modules of the processor's slot cards, its Dante card (its
        own choice, or the definition's built-in one for rate at its full
        count), its network cards and the trigger card, put into schematic. */
    void restoreCardModules (XPelmorDSPDevice& processor, XSchematicContainer& schematic, KavrelDSPSamplingRate rate)
    {
        const auto* device = processor.XgetDeviceDefinition();
        const bool fixedArchitecture = device->XgetCheckFlag (XPelmorDeviceDefinition::XCHECK_FIXED_ARCHI);

        for (unsigned int slot = 1; slot <= (unsigned int) XPelmorDSPDevice::C_numSlots; ++slot)
            if (const auto* card = XIOBoardDefinition::XfindBoard (processor.slotCardName[slot - 1]))
                schematic.XreplaceCardModuleToSchematic ((KavrelObjectID) card->XgetCardModuleID(), slot,
                                                         card->XgetNumberOfPoints());

        if (! fixedArchitecture)
        {
            if (device->XisDanteOptionAvailable())
            {
                if (const auto* board = XIOBoardDefinition::XfindBoard (processor.danteOptionName))
                    schematic.XreplaceNetworkCardModuleToSchematic ((KavrelObjectID) board->XgetCardModuleID(), XPelmorDSPDevice::C_danteSlot,
                                                                    (int) processor.danteNumPoints);
            }
            else if (const auto* board = XIOBoardDefinition::XfindBoard (device->XgetDanteDefaultCard (juce::isPositiveAndBelow ((int) rate, 3) ? (int) rate : 0)))
            {
                schematic.XreplaceNetworkCardModuleToSchematic ((KavrelObjectID) board->XgetCardModuleID(), XPelmorDSPDevice::C_danteSlot,
                                                                board->XgetNumberOfPoints());
            }

            if (device->XisNetworkGPIOAvailable())
            {
                if (const auto* board = XIOBoardDefinition::XfindBoard (device->XgetNetworkLogicType()))
                    schematic.XreplaceNetworkCardModuleToSchematic ((KavrelObjectID) board->XgetCardModuleID(), XPelmorDSPDevice::C_networkLogicSlot,
                                                                    (int) processor.networkLogicNumPoints);

                if (const auto* board = XIOBoardDefinition::XfindBoard (device->XgetNetworkVoltageType()))
                    schematic.XreplaceNetworkCardModuleToSchematic ((KavrelObjectID) board->XgetCardModuleID(), XPelmorDSPDevice::C_networkControlSlot,
                                                                    (int) processor.networkControlNumPoints);
            }
        }

        if (device->XhasCapability (XPelmorDeviceDefinition::XCAP_PRESET_TRIGGER)
            && ! device->XgetCheckFlag (XPelmorDeviceDefinition::XCHECK_FIXED_MODS))
            schematic.XreplaceCardModuleToSchematic (XPelmorDSPDevice::C_presetTriggerModuleID,
                                                     XPelmorDSPDevice::C_presetTriggerSlot,
                                                     XPelmorDSPDevice::C_presetTriggerChannels);
    }

    /** Drops the built-in control device and takes the first
        PELMOR_CONTROL_DEVICE of the file source instead, when it reads. */
    void loadOwnControlDevice (XPelmorDSPDevice& processor, const juce::File& source)
    {
        processor.ownControlDevice.reset();

        if (! source.existsAsFile())
        {
            XLogger::Xlog (XLOG_ERROR, "XPelmorControlDevice::XloadPelmorControlDeviceXML: Panel Device file does not exists!");
            return;
        }

        // The file passed the schematic read already; through the one reader of
        // files all the same, so JUCE's parser meets nothing it was not screened for.
        const auto root = XXMLReader::XparseFile (source);
        juce::XmlElement* element = nullptr;

        if (root != nullptr)
            for (auto* child : root->getChildIterator())
                if (child->getTagName().equalsIgnoreCase (XPelmorControlDevice::C_elementName))
                {
                    element = child;
                    break;
                }

        if (element != nullptr)
            processor.xadoptControlDevice (controlDeviceKind, *element);
    }
}

//==============================================================================
bool XPelmorDesignFile::Xwrite (XPelmorDSPDevice& processor, const juce::File& target)
{
    auto* schematic = processor.XgetFirstSchematic();

    if (schematic == nullptr)
        return false;

    auto copy = newSchematic (processor);

    if (copy == nullptr)
        return false;

    schematic->XcontainerClone (copy.get());
    copy->XclearAllCardModuleFromSchematic();

    const auto written = XreplaceFileThroughTemporary (target, false, [&] (juce::OutputStream& out)
    {
        const bool ok = XXMLUtility::XwriteXMLHeader (&out, XML_TYPE_SCHEMATIC)
                     && copy->XupdateXML (&out, true, false, false)
                     && (processor.ownControlDevice == nullptr || processor.ownControlDevice->XupdateXML (&out, true, false, false))
                     && XXMLUtility::XwriteXMLFooter (&out);

        if (! ok)
            XLogger::Xlog (XLOG_ERROR, "XPelmorDSPDevice::XexportSchematic: Error writing schematic XML");

        return ok;
    });

    if (written == XFileReplacement::cannotReplace)
        XLogger::Xlog (XLOG_ERROR, "XPelmorDSPDevice::XexportSchematic: Error copying temp file");

    return written == XFileReplacement::done;
}

//==============================================================================
bool XPelmorDesignFile::Xread (XPelmorDSPDevice& processor, const juce::File& source, juce::String& message)
{
    const auto* device = processor.XgetDeviceDefinition();
    auto loaded = device != nullptr ? newSchematic (processor) : nullptr;

    if (loaded == nullptr)
    {
        message = XComponentPrompt::XmessageText (messageLoadRetry);
        return false;
    }

    const auto rate = processor.XgetComponentSamplingRate();

    if (! loaded->XloadSchematicXML (source))
    {
        message = XComponentPrompt::XmessageText (messageDesignNotLoaded);
        return false;
    }

    if (loaded->dspType != pelmorDSPDeviceDesignFilePelmorDSPType)
    {
        message = XComponentPrompt::XmessageText (messageDesignNotSuitable);
        return false;
    }

    processor.XclearContainer();
    auto* schematic = loaded.release();
    processor.XaddChild (schematic);
    processor.xupdateSchematicPhysicalIO();

    auto* project = dynamic_cast<XProjectContainer*> (processor.owner);

    if (project != nullptr)
        project->XregenerateMissingPresetEntry();

    restoreCardModules (processor, *schematic, rate);

    if ((int) rate != schematic->samplingRate)
    {
        schematic->samplingRate = (int) rate;
        processor.XremoveReplaceInvalidIOCardConfig (rate);
        juce::uint32 mips = 0;
        juce::uint32 memory[XSchematicContainer::C_numMemoryKinds] {};
        schematic->resourcesStale = true;
        schematic->xreGenerateSchematicResource (true, 0, 0, mips, memory);

        juce::String problems;

        if (! schematic->XreValidateDSPModule (device->XgetProcessorName(), problems))
        {
            XComponentPromptBox box;
            box.kind = XComponentPromptBox::XWARNING;
            box.titleRow = 341;
            box.firstButtonRow = 79;
            box.secondButtonRow = 80;
            box.message = problems;
            XComponentPrompt::XshowBox (box);
        }
    }

    loadOwnControlDevice (processor, source);
    processor.xaddDefaultControlDeviceToAssociateList();

    if (project != nullptr)
        for (auto* child : project->children)
            if (auto* processor = dynamic_cast<XPelmorDSPDevice*> (child))
                processor->XreGenerateAssociatedControlDeviceObject();

    return true;
}
