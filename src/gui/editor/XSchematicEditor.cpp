/*
 * Screens what enters a DSP schematic and what changes on it. A module reaches the sheet through
 * XdropOrPasteComponentToContainer, where xcheckModule may refuse it or mark it invalid. Property
 * changes pass through XupdatePropertyAttributes, which asks about the option cards first and
 * makes a change of the sampling rate a single undo step. Both paths use the device and processor
 * model names stored by XsetEditingDeviceModelName, so that call has to come before the user
 * edits.
 */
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
#include <base/core/XListenerList.h>
#include <definitions/devices/XIOBoardDefinition.h>
#include <gui/editor/XEditorListener.h>
#include <model/cards/XCardConnectivityComponent.h>
#include <model/dsp/XDSPCompilableComponent.h>
#include <model/dsp/XDSPIOModuleComponent.h>
#include <model/dsp/XDSPModuleComponent.h>
#include <model/schematic/XSamplingRateUndoState.h>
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
    // The names are stored before the test below, because XisFixedArchitecture looks the device up
    // by deviceModelName.
    deviceModelName = deviceModel;
    processorModelName = processorModel;

    // A fixed design offers no modules: its sheet shows no palette object.
    if (auto* schematic = dynamic_cast<XSchematicContainer*> (modelContainer); schematic != nullptr && XisFixedArchitecture())
    {
        schematic->guiObjectID = XOBJECT_ID_NONE;
        xupdatePropertyEditor (editing);
    }
}

bool XSchematicEditor::XisFixedArchitecture() const
{
    // An unnamed device counts as open to changes. So does a name whose definition is not found or
    // is not a device definition.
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

    // The type test above also keeps the index inside the two-element array. With 2 cores and 8
    // instances per core the product is 16: a total of 20 gives 16, a total of 12 gives 12. A
    // product of 0 means that there is no per-core limit, and the total applies.
    const auto perCore = schematic.numCores * (juce::uint32) perCoreLimits[schematic.dspType];
    return perCore != 0 && perCore < totalLimit ? perCore : totalLimit;
}

//==============================================================================
bool XSchematicEditor::isInterestedInDragSource (const SourceDetails& details)
{
    return XEditorPlacement::XacceptsKind (*this, editing, details,
                                           { DRAG_TYPE_SYSTEM_COMPONENT, DRAG_TYPE_DSP_MODULE, DRAG_TYPE_IO_POINTS });
}

void XSchematicEditor::itemDropped (const SourceDetails& details)
{
    auto* data = XEditorPlacement::XacceptedPayloadDrop (*this, editing, details);

    if (data == nullptr)
        return;

    auto* dropped = data->payload.Xget<XObjectDefinition>();

    // The cast is also the check: a payload whose type does not fit its kind turns into null and
    // ends the drop below.
    if (data->kind == DRAG_TYPE_DSP_MODULE)
        dropped = dynamic_cast<XDSPModuleDefinition*> (dropped);
    else if (data->kind == DRAG_TYPE_SYSTEM_COMPONENT)
        dropped = dynamic_cast<XSystemComponentDefinition*> (dropped);
    else
        return;

    if (dropped == nullptr)
        return;

    XEditorPlacement::XplaceFromDefinition (*this, *dropped, { details.localPosition.x, details.localPosition.y });
    // Runs whether or not the object was accepted, so a refused module ends the drop in the same
    // way.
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

    // Only DSP modules are screened; drawing elements go straight on. A refusal returns before
    // anything has been added to the container.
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
            // Climbs the chain of owners to the nearest project, which then fills in the preset
            // entries the new object may lack. The walk stops at the first project found, and a
            // device outside any project ends it without effect.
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
    // There are two kinds of outcome below. A fixed architecture, a reached limit or an excluded
    // neighbour refuses the module with false. An unsupported processor or sampling rate only
    // clears module.valid, and the module is still placed if the later checks let it through.
    if (XisFixedArchitecture())
    {
        XMessageBox::XshowInfoMessage (XLiteral::XgetGuardedText (381));
        return false;
    }

    module.XreConstructIOPointsFromDefinition();

    auto* dropped = dynamic_cast<XDSPModuleDefinition*> (module.definition);

    // Without a DSP module definition there are no limits to check against, so the module is
    // accepted as it is.
    if (dropped == nullptr)
        return true;

    const auto name = xSchematicEditorQuoted (dropped->XgetDescription());
    const auto head = XLiteral::XgetGuardedText (122) + name;

    // The rate is looked at only when the processor fits, so a module that fails both tests
    // reports the processor alone.
    if (! dropped->XisModuleSupportByProcessor (processorModelName))
    {
        XMessageBox::XshowInfoMessage (head + XLiteral::XgetGuardedText (123) + xSchematicEditorQuoted (deviceModelName)
                                       + XLiteral::XgetGuardedText (124));
        module.valid = false;
    }
    else if (! dropped->XisModuleSupportSamplingRate (schematic.samplingRate))
    {
        // The clamp serves the table lookup only: a stored rate of 5 would read entry 2, while the
        // schematic keeps its own value.
        const auto rate = XSystemSetting::C_samplingRateName[juce::jlimit (0, 2, schematic.samplingRate)];
        XMessageBox::XshowInfoMessage (head + XLiteral::XgetGuardedText (373) + rate + XLiteral::XgetGuardedText (124));
        module.valid = false;
    }

    if (dropped->XisLimitedObject())
    {
        const auto& resource = dropped->XgetResource();
        const auto limit = XgetModuleLimit (schematic, (juce::uint32) dropped->XgetTotalLimit(), resource.perCoreLimit);
        juce::uint32 count = 0;

        // The new module is not a child yet, so this counts the instances already on the sheet.
        // With a limit of 4, three present let the fourth in and four present refuse a fifth,
        // which is why the comparison is >= and not >.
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
        // The list belongs to the new module; the lists of modules already placed are not
        // consulted. Two kinds that exclude each other in either order therefore need an entry in
        // both definitions. The first match ends the check.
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
bool XSchematicEditor::xconfirmCardsForRate (XSchematicContainer& schematic, int rate)
{
    auto* device = dynamic_cast<XCardConnectivityComponent*> (schematic.owner);
    const auto* deviceDefinition = device != nullptr ? device->XgetDeviceDefinition() : nullptr;

    // The question arises only for DSP type 1 on a device with cards and a known definition; every
    // other schematic goes on unasked.
    if (schematic.dspType != 1 || deviceDefinition == nullptr)
        return true;

    juce::String text;
    bool listed = false;

    // A card fits when it supports every rate or exactly the new one. A card without a definition
    // is judged with the support value 0.
    auto unsupported = [rate] (const XDeviceIOCard& card)
    {
        const int support = card.cardDefinition != nullptr ? card.cardDefinition->XgetSupportedSamplingRate() : 0;
        return support != XIOBoardDefinition::C_everySamplingRate && support != rate;
    };

    // The heading is written once, with the first card; later cards add only their own line
    // beneath it.
    auto list = [&text, &listed] (const XDeviceIOCard& card)
    {
        if (! listed)
            text = XLiteral::XgetGuardedText (383);

        text << "    " << (card.cardDefinition != nullptr ? card.cardDefinition->XgetDescription() : juce::String()) << "\n";
        listed = true;
    };

    for (const auto& card : device->slotCard)
        if (card != nullptr && unsupported (*card))
            list (*card);

    // The Dante card is named only where the device offers it as an option. Otherwise a general
    // text stands in, and only if no slot card has been listed yet. In both cases listed is set,
    // so the question is asked.
    if (device->danteCard != nullptr && unsupported (*device->danteCard))
    {
        if (deviceDefinition->XisDanteOptionAvailable())
            list (*device->danteCard);
        else if (! listed)
            text = XLiteral::XgetGuardedText (429);

        listed = true;
    }

    if (! listed)
        return true;

    return XMessageBox::XshowYesCancelMessage (text + XLiteral::XgetGuardedText (384));
}

bool XSchematicEditor::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    auto* schematic = dynamic_cast<XSchematicContainer*> (modelContainer);
    bool replaceCards = false;
    // The property counts its choices from 1 and the rates count from 0, so a value of 2 means
    // rate 1. For other properties the number is not used.
    const int rate = (int) value - 1;

    if (schematic != nullptr && id == KPROP_SAMPLING_RATE)
    {
        if (! xconfirmCardsForRate (*schematic, rate))
            return false;

        replaceCards = dynamic_cast<XCardConnectivityComponent*> (schematic->owner) != nullptr && schematic->dspType == 1;
    }
    else if (schematic != nullptr && id >= KPROP_CARD_SLOT_1 && id <= KPROP_CARD_SLOT_24)
    {
        if (auto* device = dynamic_cast<XCardConnectivityComponent*> (schematic->owner))
        {
            auto choice = value.toString();
            juce::String message;

            // The subtraction turns the property into a zero-based slot: KPROP_CARD_SLOT_1 becomes
            // 0.
            if (! device->XvalidateCardSlotChange ((int) id - (int) KPROP_CARD_SLOT_1, choice, message))
            {
                XMessageBox::XshowWarningMessage (message);
                return false;
            }
        }
    }

    if (id != KPROP_SAMPLING_RATE || schematic == nullptr)
        return XDocumentEditor::XupdatePropertyAttributes (id, value);

    // The rate, the cards it takes out and their modules and wires are one
    // step for undo; the property sheet may hold the group open already.
    auto before = std::make_unique<XSamplingRateUndoState> (*schematic, processorModelName);
    // Only the call that opened the group closes it. If the property sheet holds it open already,
    // closing it here would split the sheet's step in two.
    const bool openedGroup = ! schematic->groupOpen;

    if (openedGroup)
    {
        schematic->XpushUndoBufferStart();
        schematic->groupOpen = true;
    }

    const bool result = XDocumentEditor::XupdatePropertyAttributes (id, value);

    if (result)
    {
        // The state was captured before the update and is pushed only once the update has
        // succeeded, so a refused change leaves no rate state behind. The static_cast below relies
        // on replaceCards, which was set by a dynamic_cast of the same owner.
        schematic->XpushUndoState (std::move (before));

        // The rate first: the cards go only once the design runs at the new rate.
        if (replaceCards)
            static_cast<XCardConnectivityComponent*> (schematic->owner)->XremoveReplaceInvalidIOCardConfig ((KavrelDSPSamplingRate) rate);
    }

    // Closed after the cards have gone, so their removal belongs to the same step, and closed
    // after a failed update too.
    if (openedGroup)
        schematic->groupOpen = false;

    if (! result)
        return false;

    juce::String warning;

    // Checked last, when rate and cards are both settled.
    if (! schematic->XreValidateDSPModule (processorModelName, warning))
        XMessageBox::XshowWarningMessage (warning);

    return result;
}

void XSchematicEditor::XeditMicPreParameters()
{
    auto* schematic = dynamic_cast<XSchematicContainer*> (modelContainer);

    if (schematic == nullptr)
        return;

    XDSPModuleComponent* input = nullptr;

    // Takes the first IO module with object id 3. If there is none, input stays null and the
    // request is still sent, as it is with a null hardware module; listeners must expect both.
    for (auto* child : schematic->children)
    {
        if (dynamic_cast<XDSPIOModuleComponent*> (child) != nullptr && child->objectID == 3)
        {
            input = static_cast<XDSPModuleComponent*> (static_cast<XDSPIOModuleComponent*> (child));
            break;
        }
    }

    auto* hardware = schematic->hardwareModule.get();
    auto* cpu = schematic->cpuModule.get();
    auto* system = schematic->systemModule.get();
    auto panelName = schematic->hardwarePanelName;

    if (system == nullptr || cpu == nullptr)
        return;

    const auto id = cpu->componentID;
    XcallListenersLastFirst (editorListeners, [&] (XEditorListener& l)
    {
        l.XeditDSPMicPreParameterRequest (id, panelName, input, system, hardware);
    });
}

//==============================================================================
void XSchematicEditor::XguiComponentDeleteRequestHandler()
{
    // With nothing selected the base handler runs as usual. On a fixed design any selection is
    // refused as a whole, whatever kinds of component it holds.
    if (XisFixedArchitecture() && ! selectedComponents.isEmpty())
    {
        XMessageBox::XshowInfoMessage (XLiteral::XgetGuardedText (381));
        return;
    }

    XDocumentEditor::XguiComponentDeleteRequestHandler();
}

bool XSchematicEditor::xpaintsOnlyBackdropWithin (juce::Rectangle<int> area) const
{
    // A derived editor may paint more than the backdrop, so only an object of exactly this type
    // can answer true.
    return typeid (*this) == typeid (XSchematicEditor) && xisClearOfTitleBlock (area);
}
