/*
 * Implements the physical IO cards as one base class steered by a table of card kinds, with small
 * subclasses where a kind behaves differently. A subclass constructor passes its table row,
 * initialisation derives IO type and direction from that row and the object ID, and loading or
 * XsetCardSlotNumber supplies slot and point count. Channel offsets, buffer numbers and card names
 * are then computed on demand from those values, so they follow a slot change without being
 * stored. Label changes are checked here and handed on to the device, and the reset methods clear
 * parameters in linked hardware, system or CPU modules, which may be null.
 */
#include "XDSPPhysicalIOCardComponent.h"

#include <model/component/XComponentPrompt.h>
#include <model/component/XComponentXML.h>

#include <base/core/XLogger.h>
#include <definitions/modules/XDSPModuleDefinition.h>

// Reader and writer share these four tags, so changing one also changes which attribute is looked
// for in documents already saved.
const juce::String XDSPPhysicalIOCardComponent::C_slotTag (XComponentXML::XmakeTag ("Slot"));
const juce::String XDSPPhysicalIOCardComponent::C_pointsPerCardTag (XComponentXML::XmakeTag ("PointsPerCard"));
const juce::String XDSPPhysicalIOCardComponent::C_nameOverrideTag (XComponentXML::XmakeTag ("NameOverride"));
const juce::String XDSPPhysicalIOCardComponent::C_typeOrderTag (XComponentXML::XmakeTag ("TypeOrder"));

namespace
{
    //                                          IO type                         name                     +slot  option per-slot offset:slot×ppc slot
    const XDSPPhysicalIOCardComponent::XCardKind audioCardKind          { XIOTYPE_SYSTEM_AUDIO,          "Analog Audio Card S",   true,  true,  0, true,  false };
    const XDSPPhysicalIOCardComponent::XCardKind controlCardKind        { XIOTYPE_SYSTEM_CONTROL,        "GPIO Voltage Card S",   true,  true,  0, true,  false };
    const XDSPPhysicalIOCardComponent::XCardKind logicCardKind          { XIOTYPE_SYSTEM_LOGIC,          "GPIO Card S",           true,  true,  0, true,  false };
    // Same IO type as the logic card, but the 4 fixes the buffers per slot whatever pointsPerCard
    // says, whereas a 0 in that column means pointsPerCard is used.
    const XDSPPhysicalIOCardComponent::XCardKind relayCardKind          { XIOTYPE_SYSTEM_LOGIC,          "Relay Card S",          true,  true,  4, true,  false };
    // The one kind whose channel offset counts slots instead of points. Its slot still selects the
    // buffers, four per slot, but does not show in the name.
    const XDSPPhysicalIOCardComponent::XCardKind serialCardKind         { XIOTYPE_NETWORK_CONTROL,        "Serial",               false, true,  4, false, true  };
    // With every slot flag false, this kind and the three below have channel offset 0 and buffers
    // that start directly at ioBufferBase.
    const XDSPPhysicalIOCardComponent::XCardKind networkCardKind        { XIOTYPE_NETWORK_AUDIO,         "Dante Card",            false, false, 0, false, false };
    const XDSPPhysicalIOCardComponent::XCardKind networkLogicCardKind   { XIOTYPE_NETWORK_LOGIC,         "Network Logic",         false, false, 0, false, false };
    const XDSPPhysicalIOCardComponent::XCardKind networkControlCardKind { XIOTYPE_NETWORK_CONTROL,        "Network Voltage",      false, false, 0, false, false };
    const XDSPPhysicalIOCardComponent::XCardKind triggerCardKind        { XIOTYPE_SYSTEM_LOGIC,          "Action Trigger Module", false, false, 0, false, false };

    // Indexed by audioKind, so the order must match the numbers given in
    // XDSPAudioPhysicalIOCardComponent::XobjectInitialize.
    const char* const audioCardNames[] = { "Analog Audio Card S", "AES/EBU Card S", "USB Card S" };

}

//==============================================================================
bool XDSPPhysicalIOCardComponent::XisInputCardID (KavrelObjectID id) noexcept
{
    // Odd IDs are the input cards, within two separate ranges: 65513 is an input card, 65512 is
    // not, and the odd IDs 65517 and 65519 fall in the gap and are not either.
    return (id >= 65507 && id <= 65515 && (id % 2) == 1) || (id >= 65521 && id <= 65527 && (id % 2) == 1);
}

// Answers from the definition alone, so no card object is needed. The 99 covers both a null
// definition and one that is not a DSP definition.
int XDSPPhysicalIOCardComponent::XgetIOBehaviour (const XObjectDefinition* cardDefinition)
{
    auto* dsp = dynamic_cast<const XDSPModuleDefinition*> (cardDefinition);

    if (dsp == nullptr)
        return 99;

    return dsp->XisSignalSource() ? XIO_OUTPUT : XIO_INPUT;
}

void XDSPPhysicalIOCardComponent::XobjectInitialize()
{
    XDSPModuleComponent::XobjectInitialize();
    ioType = kind.ioType;
    // The direction is fixed here from objectID, so the ID must be set before initialisation; the
    // reset methods depend on it.
    inputCard = XisInputCardID (objectID);
}

void XDSPPhysicalIOCardComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XDSPModuleComponent::XobjectClone (target, copy);
    auto* card = XBaseObject::XcloneTarget<XDSPPhysicalIOCardComponent> (target, "XDSPPhysicalIOCardComponent::XobjectClone: Invalid object type!");

    if (card == nullptr)
        return;

    card->ioType = ioType;
    card->slot = slot;
    card->ioBufferBase = ioBufferBase;
    card->typeOrder = typeOrder;
    card->pointsPerCard = pointsPerCard;
    card->nameOverride = nameOverride;
    card->inputCard = inputCard;
    // The copy must not act on the modules of the original, so its links start as null. Until they
    // are set again, its channel resets do nothing.
    card->hardwareModule = card->systemModule = card->cpuModule = nullptr;
}

bool XDSPPhysicalIOCardComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XDSPModuleComponent::XloadXMLAttribute (element))
        return false;

    const int readSlot = XComponentXML::XreadInt (element, C_slotTag, 0);
    // The slot is unsigned, so a negative number is stored as 0 instead of wrapping to a huge one.
    // The check below gets readSlot, as the clamped value would hide the negative input.
    slot = (unsigned int) juce::jmax (0, readSlot);
    pointsPerCard = XComponentXML::XreadInt (element, C_pointsPerCardTag, 0);
    nameOverride = XComponentXML::XreadText (element, C_nameOverrideTag, {});
    typeOrder = XComponentXML::XreadInt (element, C_typeOrderTag, 0);

    // Channel offsets and buffer numbers are products of these.
    static const char* const method = "XDSPPhysicalIOCardComponent::XloadXMLAttribute";
    // The fields are already assigned at this point, so a card for which this returns false still
    // holds the values read.
    return xcountAllowed (method, C_slotTag, readSlot, (int) C_lastSlot)
        && xcountAllowed (method, C_pointsPerCardTag, pointsPerCard, C_maxPointsPerList)
        && xcountAllowed (method, C_typeOrderTag, typeOrder, C_maxPointsPerList);
}

bool XDSPPhysicalIOCardComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    // Writing stops at the first attribute that fails, leaving those before it in the stream.
    return XDSPModuleComponent::XupdateXMLAttribute (stream, second, third)
        && XComponentXML::XwriteRaw (stream, C_slotTag, juce::String (slot))
        && XComponentXML::XwriteInt (stream, C_pointsPerCardTag, pointsPerCard)
        && XComponentXML::XwriteText (stream, C_nameOverrideTag, nameOverride)
        && XComponentXML::XwriteInt (stream, C_typeOrderTag, typeOrder);
}

//==============================================================================
juce::String XDSPPhysicalIOCardComponent::xcardName() const
{
    // Slot 2 of the logic kind gives "GPIO Card S2", while a serial card is "Serial" in every
    // slot.
    return kind.appendSlot ? juce::String (kind.name) + juce::String (slot) : juce::String (kind.name);
}

// Points are rebuilt only when their number changes, so moving a card to another slot with the
// same count keeps its existing points and their labels.
void XDSPPhysicalIOCardComponent::XsetCardSlotNumber (unsigned int newSlot, int points)
{
    slot = newSlot;

    if (points != pointsPerCard)
    {
        pointsPerCard = points;
        // Set before the rebuild, because the trigger card's rebuild reads numInGroups to find the
        // channels left without a point.
        numInGroups = points;
        XreConstructIOPointsFromDefinition();
    }

    // Comes last since xcardName reads the new slot. It replaces whatever name the card had.
    XsetName (xcardName());
}

// Slots count from 1, so slot 1 starts at channel 0. In slot 3 with 4 points per card, an audio
// card starts at channel 8 and a serial card at channel 2.
int XDSPPhysicalIOCardComponent::XgetModuleChannelOffset()
{
    if (! xhasValidSlot())
        return 0;

    if (kind.offsetBySlot)
        return (int) (slot - 1) * pointsPerCard;

    return kind.offsetSlotOnly ? (int) slot - 1 : 0;
}

juce::uint16 XDSPPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint (int point)
{
    if (! xhasValidSlot())
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPPhysicalIOCardComponent::XgetIOBufferForPhysicalPoint: Invalid card slot:"
                                       + juce::String (slot));
        // Callers must test for C_noBuffer, as an invalid slot is reported through the return
        // value and the log only.
        return C_noBuffer;
    }

    // A relay card in slot 3 has first = 2 * 4 = 8, so with ioBufferBase 100 its point 1 gets
    // buffer 109. The point is added unchecked and must lie within the card.
    const int perSlot = kind.buffersPerSlot > 0 ? kind.buffersPerSlot : pointsPerCard;
    const int first = kind.optionCard ? (int) (slot - 1) * perSlot : 0;
    return (juce::uint16) (first + ioBufferBase + point);
}

// Accepts a null module and a count of 0, doing nothing for either, so callers can pass links that
// are not set. The channel travels as a single byte.
void XDSPPhysicalIOCardComponent::xresetChannels (XCompilableComponent* module, int first, int count)
{
    if (module == nullptr)
        return;

    for (int c = first; c < first + count; ++c)
        module->XresetNoPresetValueParamToModule ((juce::uint8) (c & 0xFF));
}

//==============================================================================
bool XDSPPhysicalIOCardComponent::XtriggerConnectivityComponentCheckLabelName (bool propagate, XComponent* source,
                                                                              XComponent* requester,
                                                                              juce::String& newLabel,
                                                                              juce::String& message)
{
    auto* point = dynamic_cast<XIO*> (source);

    // Only inputs of a network audio card take this extra check, and a refusal ends here with the
    // base class not asked. For a source that is not an IO point the cast gives null and the check
    // is skipped.
    if (ioType == XIOTYPE_NETWORK_AUDIO && point != nullptr && point->ioInOut == XIO_INPUT
        && ! XcheckDanteChannelLabel (inputPoints, point, XIOTYPE_PHYSICAL_AUDIO, newLabel, message))
        return false;

    return XDSPModuleComponent::XtriggerConnectivityComponentCheckLabelName (propagate, requester, source, newLabel, message);
}

bool XDSPPhysicalIOCardComponent::XtriggerConnectivityComponentPostLabelChangeProcessing (bool, XComponent* source,
                                                                                        XComponent* requester,
                                                                                        juce::String& newLabel)
{
    // The device numbers its points across all cards of a kind, and a card's
    // input is the device's output.
    return xforwardPointLabelToDevice (source, requester, newLabel, ioType,
                                       [this] (const juce::Array<XIO*>& points, XIO& point, std::optional<int>& number)
                                       {
                                           // Counts the points ahead of this one that share its
                                           // direction and point type, giving a zero-based place
                                           // within the card.
                                           int before = 0;

                                           for (auto* candidate : points)
                                           {
                                               if (candidate == &point)
                                               {
                                                   // Cards of lower typeOrder come first with
                                                   // pointsPerCard numbers each: the third matching
                                                   // point of a card with typeOrder 2 and 8 points per
                                                   // card gets 2 + 8 * 2 = 18.
                                                   number = before + pointsPerCard * typeOrder;
                                                   return true;
                                               }

                                               if (candidate != nullptr && candidate->ioInOut == point.ioInOut
                                                   && candidate->ioPointType == point.ioPointType)
                                                   ++before;
                                           }

                                           // The point is not in the list, so the device is told
                                           // to leave its labels alone.
                                           return false;
                                       },
                                       nullptr);
}

void XDSPPhysicalIOCardComponent::xsetPointLabel (juce::Array<XIO*>& points, int index, const juce::String& label)
{
    if (auto* point = XgetPointAt (points, index))
    {
        // A label of nothing but spaces becomes empty, while any other label keeps its leading and
        // trailing spaces. Listeners are told even if the text is the same as before.
        point->ioLabel = label.trim().isEmpty() ? juce::String() : label;
        sendChangeMessage();
    }
}

void XDSPPhysicalIOCardComponent::XsetInputPointLabel (int index, const juce::String& label)
{
    xsetPointLabel (inputPoints, index, label);
}

void XDSPPhysicalIOCardComponent::XsetOutputPointLabel (int index, const juce::String& label)
{
    xsetPointLabel (outputPoints, index, label);
}

//==============================================================================
XDSPAudioPhysicalIOCardComponent::XDSPAudioPhysicalIOCardComponent() : XDSPPhysicalIOCardComponent (audioCardKind) {}

void XDSPAudioPhysicalIOCardComponent::XobjectInitialize()
{
    XDSPPhysicalIOCardComponent::XobjectInitialize();
    // Clearing the lowest bit joins the input and output ID of a pair, so 65515 and 65514 both
    // select kind 1. The definition's ID wins over objectID when there is a definition.
    const auto id = (definition != nullptr ? (int) definition->XgetDefinitionID() : objectID) & ~1;
    audioKind = id == 65514 ? 1 : id == 65512 ? 2 : 0;
}

juce::String XDSPAudioPhysicalIOCardComponent::xcardName() const
{
    // Replaces the base naming because one table row serves three sorts of audio card: kind 1 in
    // slot 3 is "AES/EBU Card S3". The limit keeps the index inside the array.
    return juce::String (audioCardNames[juce::jlimit (0, 2, audioKind)]) + juce::String (slot);
}

// Acts for input cards only. In slot 2 with 8 points per card and 8 in numInGroups, it resets
// channels 8 to 15 in both the hardware and the system module.
void XDSPAudioPhysicalIOCardComponent::XresetSystemModuleParameters()
{
    if (! inputCard || ! xhasValidSlot())
        return;

    const int first = (int) (slot - 1) * pointsPerCard;

    for (int c = first; c < first + numInGroups; ++c)
    {
        xresetChannels (hardwareModule, c, 1);
        xresetChannels (systemModule, c, 1);
    }
}

XDSPControlPhysicalIOCardComponent::XDSPControlPhysicalIOCardComponent() : XDSPPhysicalIOCardComponent (controlCardKind) {}

XDSPLogicPhysicalIOCardComponent::XDSPLogicPhysicalIOCardComponent() : XDSPPhysicalIOCardComponent (logicCardKind) {}

// The reverse of the audio card: output cards act, input cards return, and only the hardware
// module is reset.
void XDSPLogicPhysicalIOCardComponent::XresetSystemModuleParameters()
{
    if (inputCard || ! xhasValidSlot())
        return;

    xresetChannels (hardwareModule, (int) (slot - 1) * pointsPerCard, numInGroups);
}

XDSPRelayPhysicalOutputCardComponent::XDSPRelayPhysicalOutputCardComponent() : XDSPPhysicalIOCardComponent (relayCardKind) {}
XDSPSerialPhysicalIOCardComponent::XDSPSerialPhysicalIOCardComponent() : XDSPPhysicalIOCardComponent (serialCardKind) {}
XDSPNetworkPhysicalIOCardComponent::XDSPNetworkPhysicalIOCardComponent() : XDSPPhysicalIOCardComponent (networkCardKind) {}
XDSPNetworkLogicPhysicalIOCardComponent::XDSPNetworkLogicPhysicalIOCardComponent() : XDSPPhysicalIOCardComponent (networkLogicCardKind) {}
XDSPNetworkControlPhysicalIOCardComponent::XDSPNetworkControlPhysicalIOCardComponent() : XDSPPhysicalIOCardComponent (networkControlCardKind) {}

//==============================================================================
XDSPTriggerActionIOCardComponent::XDSPTriggerActionIOCardComponent() : XDSPPhysicalIOCardComponent (triggerCardKind) {}

bool XDSPTriggerActionIOCardComponent::XreConstructIOPointsFromDefinition()
{
    if (! XDSPPhysicalIOCardComponent::XreConstructIOPointsFromDefinition())
        return false;

    // After a rebuild, channels from numInGroups upward have no point any more, so their
    // parameters are reset in the CPU module. With a full set of points there is nothing left over
    // and the call is skipped.
    if (! inputCard && cpuModule != nullptr && numInGroups <= C_numTriggerChannels - 1)
        xresetChannels (cpuModule, numInGroups, C_numTriggerChannels - numInGroups);

    return true;
}

// Needs no slot check, as the card covers all trigger channels from 0 whatever its slot or current
// number of points.
void XDSPTriggerActionIOCardComponent::XresetSystemModuleParameters()
{
    if (! inputCard && cpuModule != nullptr)
        xresetChannels (cpuModule, 0, C_numTriggerChannels);
}
