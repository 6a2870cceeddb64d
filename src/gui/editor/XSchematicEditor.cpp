#include "XSchematicEditor.h"

#include "XEditorPlacement.h"

#include <base/core/XLogger.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <base/settings/XSystemSetting.h>
#include <gui/modal/XMessageBox.h>
#include <gui/text/XLiteral.h>
#include <gui/widgets/XDragAndDropData.h>
#include <model/component/XNamedComponent.h>
#include <model/container/XProjectContainer.h>
#include <model/devices/ostrevin/XOstrevinDSPDevice.h>
#include <model/devices/pelmor/XPelmorDSPDevice.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <model/schematic/XSchematicContainer.h>

namespace
{
    const juce::String xSchematicEditorNoContainer ("XSchematicEditor::XdropOrPasteComponentToContainer: Null object or container");

    juce::String xSchematicEditorQuoted (const juce::String& text)
    {
        return "\"" + text + "\"";
    }
}

XSchematicEditor::XSchematicEditor (XBaseContainer* container)
    : XDocumentEditor (container)
{
    titleBlockShown = true;
    zoomSlider = true;
}

void XSchematicEditor::XsetEditingDeviceModelName (const juce::String& deviceModel, const juce::String& processorModel)
{
    deviceModelName = deviceModel;
    processorModelName = processorModel;
}

bool XSchematicEditor::XisFixedArchitecture() const
{
    if (deviceModelName.isEmpty())
        return false;

    auto* device = dynamic_cast<XPelmorDeviceDefinition*> (XDefinitionLibraryManager::XgetDefinition (deviceModelName));
    return device != nullptr && device->XgetCheckFlag (XPelmorDeviceDefinition::XCHECK_FIXED_MODS);
}

juce::uint32 XSchematicEditor::XgetModuleLimit (const XSchematicContainer& schematic, juce::uint32 totalLimit,
                                                const int (&perCoreLimits)[2])
{
    // Only the two processor families have per-core limits.
    if (schematic.dspType != 0 && schematic.dspType != 1)
        return totalLimit;

    const auto perCore = schematic.numCores * (juce::uint32) perCoreLimits[schematic.dspType];
    return perCore != 0 && perCore < totalLimit ? perCore : totalLimit;
}

//==============================================================================
bool XSchematicEditor::isInterestedInDragSource (const SourceDetails& details)
{
    auto* data = XEditorPlacement::XacceptedDrop (*this, editing, details);
    return data != nullptr && (data->kind == DRAG_TYPE_SYSTEM_COMPONENT || data->kind == DRAG_TYPE_DSP_MODULE
                               || data->kind == DRAG_TYPE_IO_POINTS);
}

void XSchematicEditor::itemDropped (const SourceDetails& details)
{
    auto* data = XEditorPlacement::XacceptedDrop (*this, editing, details);

    if (data == nullptr || data->payload == nullptr)
        return;

    auto* dropped = static_cast<XObjectDefinition*> (data->payload);

    if (data->kind == DRAG_TYPE_DSP_MODULE)
        dropped = dynamic_cast<XDSPModuleDefinition*> (dropped);
    else if (data->kind == DRAG_TYPE_SYSTEM_COMPONENT)
        dropped = dynamic_cast<XSystemComponentDefinition*> (dropped);
    else
        return;

    if (dropped == nullptr)
        return;

    XEditorPlacement::XplaceFromDefinition (*this, *dropped, { details.localPosition.x, details.localPosition.y });
    XEditorPlacement::XfinishDrop (*this);
}

bool XSchematicEditor::XdropOrPasteComponentToContainer (XSizableComponent* object)
{
    if (object == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, xSchematicEditorNoContainer);
        return false;
    }

    auto* schematic = dynamic_cast<XSchematicContainer*> (modelContainer);

    if (auto* module = dynamic_cast<XDSPModuleComponent*> (object); module != nullptr && schematic != nullptr)
        if (! xcheckModule (*module, *schematic))
            return false;

    if (modelContainer == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, xSchematicEditorNoContainer);
        return false;
    }

    XEditorPlacement::XfitIntoSheet (*object, modelContainer->containerWidth, modelContainer->containerHeight);
    modelContainer->XaddChild (object);

    if (schematic != nullptr)
    {
        auto* device = schematic->owner;

        if (dynamic_cast<XPelmorDSPDevice*> (device) != nullptr || dynamic_cast<XOstrevinDSPDevice*> (device) != nullptr)
        {
            for (auto* o = device; o != nullptr; o = o->owner)
            {
                if (auto* projectContainer = dynamic_cast<XProjectContainer*> (o))
                {
                    projectContainer->XregenerateMissingPresetEntry();
                    break;
                }
            }
        }
    }

    return true;
}

bool XSchematicEditor::xcheckModule (XDSPModuleComponent& module, XSchematicContainer& schematic)
{
    if (XisFixedArchitecture())
    {
        XMessageBox::XshowInfoMessage (XLiteral::XgetGuardedText (381));
        return false;
    }

    module.XreConstructIOPointsFromDefinition();

    auto* dropped = dynamic_cast<XDSPModuleDefinition*> (module.definition);

    if (dropped == nullptr)
        return true;

    const auto name = xSchematicEditorQuoted (dropped->XgetDescription());
    const auto head = XLiteral::XgetGuardedText (122) + name;

    if (! dropped->XisModuleSupportByProcessor (processorModelName))
    {
        XMessageBox::XshowInfoMessage (head + XLiteral::XgetGuardedText (123) + xSchematicEditorQuoted (deviceModelName)
                                       + XLiteral::XgetGuardedText (124));
        module.valid = false;
    }
    else if (! dropped->XisModuleSupportSamplingRate (schematic.samplingRate))
    {
        const auto rate = XSystemSetting::C_samplingRateName[juce::jlimit (0, 2, schematic.samplingRate)];
        XMessageBox::XshowInfoMessage (head + XLiteral::XgetGuardedText (373) + rate + XLiteral::XgetGuardedText (124));
        module.valid = false;
    }

    if (dropped->XisLimitedObject())
    {
        const auto& resource = dropped->XgetResource();
        const auto limit = XgetModuleLimit (schematic, (juce::uint32) dropped->XgetTotalLimit(), resource.perCoreLimit);
        juce::uint32 count = 0;

        for (auto* child : schematic.children)
            if (dynamic_cast<XDSPModuleComponent*> (child) != nullptr && child->objectID == module.objectID)
                ++count;

        if (count >= limit)
        {
            XMessageBox::XshowInfoMessage (head + XLiteral::XgetGuardedText (164) + juce::String (limit)
                                           + XLiteral::XgetGuardedText (165));
            return false;
        }
    }

    const auto& exclusive = dropped->XgetExclusiveModuleIDs();

    if (! exclusive.isEmpty())
    {
        for (auto* child : schematic.children)
        {
            auto* placed = dynamic_cast<XDSPModuleComponent*> (child);

            if (placed == nullptr || placed->definition == nullptr)
                continue;

            if (exclusive.contains ((int) placed->definition->XgetDefinitionID()))
            {
                XMessageBox::XshowInfoMessage (head + " cannot co-exists with module type "
                                               + xSchematicEditorQuoted (placed->definition->XgetDescription())
                                               + XLiteral::XgetGuardedText (165));
                return false;
            }
        }
    }

    return true;
}

//==============================================================================
void XSchematicEditor::XguiComponentDeleteRequestHandler()
{
    if (XisFixedArchitecture() && ! selectedComponents.isEmpty())
    {
        XMessageBox::XshowInfoMessage (XLiteral::XgetGuardedText (381));
        return;
    }

    XDocumentEditor::XguiComponentDeleteRequestHandler();
}
