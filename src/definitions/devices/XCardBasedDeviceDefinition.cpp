#include "XCardBasedDeviceDefinition.h"
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/library/XDefinitionTokenList.h>
#include <definitions/library/XDefinitionXML.h>
#include "XIOBoardDefinition.h"

#include <base/utilities/XUtility.h>
#include <base/settings/XXMLUtility.h>

const juce::String XCardBasedDeviceDefinition::C_ioCardConfigurableTag ("IOCARD_CONFIGURABLE");
const juce::String XCardBasedDeviceDefinition::C_ioCardMaxTag ("IOCARD_MAX");
const juce::String XCardBasedDeviceDefinition::C_masterIOCardTag ("MASTER_IO_CARD");
const juce::String XCardBasedDeviceDefinition::C_ioCardTagPrefix ("IOCARD_");
const juce::String XCardBasedDeviceDefinition::C_slotTypeTag ("SLOT_TYPE");
const juce::String XCardBasedDeviceDefinition::C_slotTypeTagPrefix ("SLOT_TYPE_");
const juce::String XCardBasedDeviceDefinition::C_bootIDTag ("BOOT_ID");
const juce::String XCardBasedDeviceDefinition::C_physicalModelTag ("PHYSICAL_MODEL");
const juce::String XCardBasedDeviceDefinition::C_baseNameTag ("BASE_NAME");
const juce::String XCardBasedDeviceDefinition::C_confMapTag ("CONF_MAP");
const juce::String XCardBasedDeviceDefinition::C_ctlMapTag ("CTL_MAP");
const juce::String XCardBasedDeviceDefinition::C_ctlDriverTypeTag ("CTL_DRIVER_TYPE");
const juce::String XCardBasedDeviceDefinition::C_ctlProtocolTag ("CTL_PCOL");
const juce::String XCardBasedDeviceDefinition::C_danteOptionAvailableTag ("DANTE_OPTION_AVAILABLE");
const juce::String XCardBasedDeviceDefinition::C_danteDefaultTypeTag ("DANTE_DEFAULT_TYPE");
const juce::String XCardBasedDeviceDefinition::C_danteTag ("DANTE");
const juce::String XCardBasedDeviceDefinition::C_danteTypeTag ("DANTE_TYPE");
const juce::String XCardBasedDeviceDefinition::C_ioCardHardCodeTag ("IOCARD_HARDCODE");
const juce::String XCardBasedDeviceDefinition::C_noCardDescription ("None");
const juce::String XCardBasedDeviceDefinition::C_customMasterCard ("CARD_CUSTOM_MASTER");

namespace
{
    const juce::StringArray emptyNames;
    const juce::Array<int> emptyValues;

    bool isValidRate (int rate) noexcept
    {
        return rate >= 0 && rate < XCardBasedDeviceDefinition::C_numRates;
    }

    bool isValidSlot (int slot) noexcept
    {
        return slot >= 0 && slot < XCardBasedDeviceDefinition::C_numSlots;
    }

    bool fitsRate (const XIOBoardDefinition& board, int rate) noexcept
    {
        const auto supported = board.XgetSupportedSamplingRate();
        return supported == XCardBasedDeviceDefinition::C_everyRate || supported == rate;
    }
}

//==============================================================================
juce::StringArray XCardBasedDeviceDefinition::XsplitQuotedTokens (const juce::String& text)
{
    juce::StringArray tokens;

    if (text.isEmpty())
        return tokens;

    auto start = text.getCharPointer();
    bool inQuotes = false;

    for (auto p = start; ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        if (c == '"')
            inQuotes = ! inQuotes;
        else if (! inQuotes && (c == ' ' || c == '\n' || c == '\r' || c == '\t'))
        {
            tokens.add (juce::String (start, p));
            start = p + 1;
        }
    }

    tokens.add (juce::String (start));
    return tokens;
}

//==============================================================================
void XCardBasedDeviceDefinition::xappendNoCard (juce::StringArray& names, juce::StringArray& descriptions,
                                                juce::Array<int>& values)
{
    names.add ({});
    descriptions.add (C_noCardDescription);
    values.add (1);
}

void XCardBasedDeviceDefinition::xappendFittingCards (const juce::StringArray& tokens, int rate,
                                                      juce::StringArray& names, juce::StringArray& descriptions,
                                                      juce::Array<int>& values)
{
    // A token that does not fit still keeps its position: the choice value is
    // the position in the combined list, which the device's card configuration
    // stores, so it must not depend on the rate.
    for (int position = 0; position < tokens.size(); ++position)
    {
        const auto& token = tokens[position];

        if (const auto* board = XIOBoardDefinition::XfindBoard (token))
        {
            if (fitsRate (*board, rate))
            {
                names.add (token);
                values.add (position + 2);
                descriptions.add (board->XgetDescription());
            }
        }
    }
}

juce::uint32 XCardBasedDeviceDefinition::XloadXML (juce::XmlElement* element)
{
    const auto id = XDragableDefinition::XloadXML (element);

    if (id == 0)
        return 0;

    ioCardConfigurable = XDefinitionXML::XreadFlag (*element, C_ioCardConfigurableTag);
    ioCardMax          = XDefinitionXML::XreadInt (*element, C_ioCardMaxTag);
    cardNames[0]       = XDefinitionXML::XreadText (*element, C_masterIOCardTag);
    slotTypes[0]       = XDefinitionXML::XreadText (*element, C_slotTypeTag);

    const auto commonTokens = XsplitQuotedTokens (slotTypes[0]);

    for (int slot = 0; slot < C_numSlots; ++slot)
    {
        for (int rate = 0; rate < C_numRates; ++rate)
        {
            slotChoiceNames[slot][rate].clear();
            slotChoiceDescriptions[slot][rate].clear();
            slotChoiceValues[slot][rate].clear();
        }

        auto& fixedCard = cardNames[slot + 1];
        fixedCard = XDefinitionXML::XreadText (*element, C_ioCardTagPrefix + juce::String (slot));

        // A fixed slot offers only its card, so its own slot types are not read.
        slotTypes[slot + 1] = fixedCard.isEmpty()
                                ? XDefinitionXML::XreadText (*element, C_slotTypeTagPrefix + juce::String (slot))
                                : juce::String();

        auto tokens = commonTokens;
        tokens.addArray (XsplitQuotedTokens (slotTypes[slot + 1]));

        for (int rate = 0; rate < C_numRates; ++rate)
        {
            auto& names = slotChoiceNames[slot][rate];
            auto& descriptions = slotChoiceDescriptions[slot][rate];
            auto& values = slotChoiceValues[slot][rate];

            if (fixedCard.isNotEmpty())
            {
                // A fixed card is offered whatever the rate: it is in the hardware.
                const auto* board = XIOBoardDefinition::XfindBoard (fixedCard);
                names.add (fixedCard);
                values.add (1);
                descriptions.add (board != nullptr ? board->XgetDescription() : C_noCardDescription);
            }
            else
            {
                xappendNoCard (names, descriptions, values);
                xappendFittingCards (tokens, rate, names, descriptions, values);
            }
        }
    }

    bootID             = XUtility::XparseHexBootID (XDefinitionXML::XreadText (*element, C_bootIDTag));
    physicalModel      = XDefinitionXML::XreadText (*element, C_physicalModelTag);
    baseName           = XDefinitionXML::XreadText (*element, C_baseNameTag);
    configurationMap   = XDefinitionXML::XreadFlag (*element, C_confMapTag);
    controlMap         = XDefinitionXML::XreadFlag (*element, C_ctlMapTag);
    controlDriverType  = XDefinitionXML::XreadInt (*element, C_ctlDriverTypeTag, 0);
    controlProtocol    = XDefinitionXML::XreadInt (*element, C_ctlProtocolTag, C_noControlProtocol);
    danteOptionAvailable = XDefinitionXML::XreadFlag (*element, C_danteOptionAvailableTag);

    const auto defaultTokens = XsplitQuotedTokens (XDefinitionXML::XreadText (*element, C_danteDefaultTypeTag));

    for (int rate = 0; rate < C_numRates; ++rate)
    {
        danteDefaultCard[rate] = {};

        for (auto& token : defaultTokens)
        {
            if (const auto* board = XIOBoardDefinition::XfindBoard (token); board != nullptr && fitsRate (*board, rate))
            {
                danteDefaultCard[rate] = token;
                break;
            }
        }
    }

    for (int rate = 0; rate < C_numRates; ++rate)
    {
        danteChoiceNames[rate].clear();
        danteChoiceDescriptions[rate].clear();
        danteChoiceValues[rate].clear();
    }

    dante = XDefinitionXML::XreadFlag (*element, C_danteTag);

    if (danteOptionAvailable)
    {
        const auto danteTokens = XsplitQuotedTokens (XDefinitionXML::XreadText (*element, C_danteTypeTag));

        for (int rate = 0; rate < C_numRates; ++rate)
        {
            xappendNoCard (danteChoiceNames[rate], danteChoiceDescriptions[rate], danteChoiceValues[rate]);
            xappendFittingCards (danteTokens, rate, danteChoiceNames[rate], danteChoiceDescriptions[rate],
                                 danteChoiceValues[rate]);
        }
    }

    const auto hardCode = XDefinitionXML::XreadText (*element, C_ioCardHardCodeTag);
    hardCodedIOCards.clear();
    ioCardHardCoded = hardCode.isNotEmpty();

    if (ioCardHardCoded)
        hardCodedIOCards = XDefinitionTokenList::XreadIntegers (hardCode);

    return id;
}

//==============================================================================
bool XCardBasedDeviceDefinition::XupdateXML (juce::OutputStream* stream)
{
    if (! XManufacturerDefinition::XupdateXML (stream))
        return false;

    if (cardNames[0].isNotEmpty() && ! XDefinitionXML::XwriteAttribute (stream, C_masterIOCardTag, cardNames[0]))
        return false;

    if (! XDefinitionXML::XwriteAttribute (stream, C_bootIDTag, "0x" + juce::String::toHexString ((int) bootID).paddedLeft ('0', 4)))
        return false;

    if (physicalModel.isNotEmpty() && ! XDefinitionXML::XwriteAttribute (stream, C_physicalModelTag, physicalModel))
        return false;

    if (baseName.isNotEmpty() && ! XDefinitionXML::XwriteAttribute (stream, C_baseNameTag, baseName))
        return false;

    if (configurationMap && ! XDefinitionXML::XwriteAttribute (stream, C_confMapTag, XXMLUtility::C_strue))
        return false;

    if (controlMap && ! XDefinitionXML::XwriteAttribute (stream, C_ctlMapTag, XXMLUtility::C_strue))
        return false;

    if (! XDefinitionXML::XwriteSignedAttribute (stream, C_ctlDriverTypeTag, controlDriverType)
        || ! XDefinitionXML::XwriteSignedAttribute (stream, C_ctlProtocolTag, controlProtocol))
        return false;

    if (dante && ! XDefinitionXML::XwriteAttribute (stream, C_danteTag, XXMLUtility::C_strue))
        return false;

    return true;
}

void XCardBasedDeviceDefinition::XcloneObject (XObjectDefinition* target)
{
    XDragableDefinition::XcloneObject (target);

    auto* other = dynamic_cast<XCardBasedDeviceDefinition*> (target);

    if (other == nullptr || other == this)
        return;

    other->bootID = bootID;
    other->ioCardConfigurable = ioCardConfigurable;
    other->ioCardMax = ioCardMax;

    for (int i = 0; i < C_numCardNames; ++i)
    {
        other->cardNames[i] = cardNames[i];
        other->slotTypes[i] = slotTypes[i];
    }

    other->danteOptionAvailable = danteOptionAvailable;

    for (int rate = 0; rate < C_numRates; ++rate)
    {
        other->danteDefaultCard[rate] = danteDefaultCard[rate];
        other->danteChoiceNames[rate] = danteChoiceNames[rate];
        other->danteChoiceDescriptions[rate] = danteChoiceDescriptions[rate];
        other->danteChoiceValues[rate] = danteChoiceValues[rate];

        for (int slot = 0; slot < C_numSlots; ++slot)
        {
            other->slotChoiceNames[slot][rate] = slotChoiceNames[slot][rate];
            other->slotChoiceDescriptions[slot][rate] = slotChoiceDescriptions[slot][rate];
            other->slotChoiceValues[slot][rate] = slotChoiceValues[slot][rate];
        }
    }

    other->ioCardHardCoded = ioCardHardCoded;
    other->hardCodedIOCards = hardCodedIOCards;
    other->physicalModel = physicalModel;
    other->baseName = baseName;
    other->configurationMap = configurationMap;
    other->controlMap = controlMap;
    other->controlDriverType = controlDriverType;
    other->controlProtocol = controlProtocol;
    other->dante = dante;
}

void XCardBasedDeviceDefinition::XinitDefinitionForLuaDriver()
{
    XManufacturerDefinition::XinitDefinitionForLuaDriver();

    bootID = 0x4001;
    configurationMap = false;
    controlMap = true;
    controlDriverType = 1;
    controlProtocol = (int) definitionID;
    cardNames[0] = C_customMasterCard;
}

void XCardBasedDeviceDefinition::XupdateDefinitionForLuaDriverSave()
{
    configurationMap = dante;
}

//==============================================================================
const juce::String& XCardBasedDeviceDefinition::XgetCardName (int index) const
{
    return index >= 0 && index < C_numCardNames ? cardNames[index] : XUtility::C_stringEmpty;
}

const juce::String& XCardBasedDeviceDefinition::XgetSlotType (int index) const
{
    return index >= 0 && index < C_numCardNames ? slotTypes[index] : XUtility::C_stringEmpty;
}

const juce::String& XCardBasedDeviceDefinition::XgetDanteDefaultCard (int rate) const
{
    return isValidRate (rate) ? danteDefaultCard[rate] : XUtility::C_stringEmpty;
}

const juce::StringArray& XCardBasedDeviceDefinition::XgetSlotChoiceNames (int slot, int rate) const
{
    return isValidSlot (slot) && isValidRate (rate) ? slotChoiceNames[slot][rate] : emptyNames;
}

juce::StringArray XCardBasedDeviceDefinition::XgetSlotChoiceDescriptions (int slot, int rate) const
{
    return isValidSlot (slot) && isValidRate (rate) ? xlocalised (slotChoiceDescriptions[slot][rate]) : emptyNames;
}

const juce::Array<int>& XCardBasedDeviceDefinition::XgetSlotChoiceValues (int slot, int rate) const
{
    return isValidSlot (slot) && isValidRate (rate) ? slotChoiceValues[slot][rate] : emptyValues;
}

const juce::StringArray& XCardBasedDeviceDefinition::XgetDanteChoiceNames (int rate) const
{
    return isValidRate (rate) ? danteChoiceNames[rate] : emptyNames;
}

juce::StringArray XCardBasedDeviceDefinition::XgetDanteChoiceDescriptions (int rate) const
{
    return isValidRate (rate) ? xlocalised (danteChoiceDescriptions[rate]) : emptyNames;
}

juce::StringArray XCardBasedDeviceDefinition::xlocalised (const juce::StringArray& descriptions)
{
    // Taken when asked, not when the library loads: the language may change
    // while the application runs.
    auto shown = descriptions;
    const auto none = XUtility::XgetLabel (C_noCardLabelRow, C_noCardDescription);

    for (auto& text : shown)
        if (text == C_noCardDescription)
            text = none;

    return shown;
}

const juce::Array<int>& XCardBasedDeviceDefinition::XgetDanteChoiceValues (int rate) const
{
    return isValidRate (rate) ? danteChoiceValues[rate] : emptyValues;
}
