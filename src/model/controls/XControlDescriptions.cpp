/*
 * Builds display texts for a control from its bindings and the names its project gives for their
 * ids. The name lookups fetch the project on each call and give an empty string without one. The
 * description and the tooltip both read the first binding and cast it to the class that the
 * control's kind calls for, so a failed cast ends in the fallback text or in no tooltip. Only the
 * tooltip is written back to the control.
 */
#include "XControlDescriptions.h"
#include "XControlBaseComponent.h"

#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPHalvercottParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/utilities/XUtility.h>
#include <model/container/XProjectContainer.h>

namespace
{
    constexpr int unknownLabelRow = 60;

    juce::String unknownText()
    {
        return XUtility::XgetLabel (unknownLabelRow, "Unknown");
    }
}

//==============================================================================
juce::String XControlDescriptions::XdeviceNameOf (juce::uint16 deviceID) const
{
    auto* project = owner.xgetProject();
    return project != nullptr ? project->XgetChildComponentName (deviceID) : juce::String();
}

juce::String XControlDescriptions::XmoduleNameOf (juce::uint16 deviceID, juce::uint16 moduleID) const
{
    auto* project = owner.xgetProject();
    return project != nullptr ? project->XgetProjectDeviceModuleName (deviceID, moduleID) : juce::String();
}

juce::String XControlDescriptions::XparameterNameOf (juce::uint16 deviceID, juce::uint16 moduleID, juce::uint8 parameterID) const
{
    auto* project = owner.xgetProject();
    return project != nullptr ? project->XgetProjectDeviceModuleParamName (deviceID, moduleID, parameterID) : juce::String();
}

juce::String XControlDescriptions::XfirstBindingDescription() const
{
    // Each early break below, for a missing project, a failed cast or an unlisted kind, returns
    // this fallback.
    juce::String text = unknownText();

    if (owner.parameterIDs.isEmpty())
        return text;

    auto* primary = owner.parameterIDs.getFirst();

    switch (owner.controlKind)
    {
        case 1:
        {
            auto* kavrel = dynamic_cast<XDSPKavrelParameterID*> (primary);

            if (owner.xgetProject() == nullptr || kavrel == nullptr)
                break;

            // Channel and aux are held from zero and shown from one: channel 0 with aux 1 reads
            // "Ch: 1 Aux: 2".
            const auto device = kavrel->XgetDeviceProjectPermID();
            const auto module = kavrel->XgetModulePermID();
            text = XdeviceNameOf (device) + "\n" + XmoduleNameOf (device, module)
                 + "\nCh: " + juce::String ((int) kavrel->XgetDSPChannelID() + 1)
                 + " Aux: " + juce::String ((int) kavrel->XgetDSPAuxID() + 1)
                 + " - " + XparameterNameOf (device, module, kavrel->XgetDSPParamID());
            break;
        }

        case 2:
            // No project is needed here, as the text comes from the binding alone.
            text = primary->XgetParameterDescriptionName();
            break;

        case 3:
        case 4:
        {
            auto* generic = dynamic_cast<XDSPGenericParameterID*> (primary);

            if (owner.xgetProject() == nullptr || generic == nullptr)
                break;

            const auto device = generic->XgetDeviceProjectPermID();
            // Device 0 counts as no device: the first line then reads as unknown, while the
            // parameter's own description still follows.
            text = (device == 0 ? unknownText() : XdeviceNameOf (device)) + "\n" + generic->XgetParameterDescriptionName();
            break;
        }

        case 5:
        {
            // A Halvercott control names its device and its Audio Weaver control.
            auto* halvercott = dynamic_cast<XDSPHalvercottParameterID*> (primary);

            if (owner.xgetProject() == nullptr || halvercott == nullptr)
                break;

            const auto device = halvercott->XgetDeviceProjectPermID();
            text = (device == 0 ? unknownText() : XdeviceNameOf (device)) + "\n" + halvercott->awModuleName
                 + " - " + halvercott->handleName;
            break;
        }

        default:
            break;
    }

    return text;
}

void XControlDescriptions::XfillToolTip()
{
    // A tooltip already present is kept, so one filled here is not refreshed by a later call after
    // a rebinding. With several bindings none is set, as the name would fit just one of them.
    if (owner.toolTipText.isNotEmpty() || owner.controlKind != 1 || owner.parameterIDs.size() != 1 || owner.xgetProject() == nullptr)
        return;

    auto* binding = dynamic_cast<XDSPKavrelParameterID*> (owner.parameterIDs.getFirst());

    if (binding == nullptr)
        return;

    const auto name = XparameterNameOf (binding->XgetDeviceProjectPermID(), binding->XgetModulePermID(), binding->XgetDSPParamID());
    const int c = binding->XgetDSPChannelID();
    const int a = binding->XgetDSPAuxID();

    // An index of 255 counts as none. With useAux, channel 0 and aux 2 give "In 1 Out 3". Channel
    // 255 with aux 3 gives "Band 4" if perChOutput or perChFreq is set, else the bare name.
    // Channel 1 without useAux gives "Ch 2".
    if (owner.useAux && c != 255 && a != 255)
        owner.toolTipText = "In " + juce::String (c + 1) + " Out " + juce::String (a + 1) + " " + name;
    else if (c == 255 && (a == 255 || ! (owner.perChOutput || owner.perChFreq)))
        owner.toolTipText = name;
    else if (c == 255)
        owner.toolTipText = "Band " + juce::String (a + 1) + " " + name;
    else
        owner.toolTipText = "Ch " + juce::String (c + 1) + " " + name;
}
