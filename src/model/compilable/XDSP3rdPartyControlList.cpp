/*
 * Keeps the parameters of a DSP module that outside controllers may address, and loads, saves,
 * copies and sorts them. Entries read from XML or cloned from another list both pass through
 * XaddConfig, which computes the key from the description and refuses duplicates. The description
 * must therefore be complete before an entry is added. Saving walks the map, whose unsigned key
 * order fixes the order of the elements. The comparator serves a different order, by names and
 * channel, and relies on view fields that loading and cloning leave at their defaults.
 */
#include "XDSP3rdPartyControlList.h"

#include <model/component/XComponentXML.h>

#include <base/core/XLogger.h>
#include <base/settings/XXMLUtility.h>

const juce::String XDSP3rdPartyConfigData::C_elementName ("DSP_3RD_PARTY");
const juce::String XDSP3rdPartyConfigData::C_3rdPartyNameTag (XComponentXML::XmakeTag ("N"));
const juce::String XDSP3rdPartyConfigData::C_endQuote ("\"");
const juce::String XDSP3rdPartyControlList::C_elementName ("DSP_3RDPARTY_LIST");
const juce::String XDSP3rdPartyControlList::C_maxConfigTag (XComponentXML::XmakeTag ("MAX_CONFIG"));

//==============================================================================
juce::int32 XDSP3rdPartyConfigData::XgetKey()
{
    // The result is cached, so changing description after the first call leaves the old key in
    // place.
    if (key == -1)
        key = description.XgetParamKey();

    return key;
}

int XDSP3rdPartyConfigComparator::compareElements (const XDSP3rdPartyConfigData* a, const XDSP3rdPartyConfigData* b)
{
    // Guards the name pointers dereferenced below, which stay null until a view sets them.
    if (a == nullptr || b == nullptr || a->deviceName == nullptr || b->deviceName == nullptr
        || a->moduleName == nullptr || b->moduleName == nullptr)
        return 0;

    if (const int device = a->deviceName->compare (*b->deviceName); device != 0)
        return device;

    if (const int module = a->moduleName->compare (*b->moduleName); module != 0)
        return module;

    // Compared rather than subtracted, as the difference of two arbitrary ints could overflow. An
    // aux of -1 sorts before 0.
    if (a->channel != b->channel)
        return a->channel < b->channel ? -1 : 1;

    if (a->aux != b->aux)
        return a->aux < b->aux ? -1 : 1;

    // The identifiers are widened to int first, so the difference keeps its sign: 7 against 12
    // gives -5.
    return (int) a->description.dspParamID - (int) b->description.dspParamID;
}

//==============================================================================
void XDSP3rdPartyControlList::XobjectInitialize()
{
    XBaseObject::XobjectInitialize();
    // Only the maximum is reset; entries already in configurations stay.
    maximumConfigurations = C_defaultMaximum;
}

bool XDSP3rdPartyControlList::XaddConfig (std::unique_ptr<XDSP3rdPartyConfigData> config)
{
    if (config == nullptr)
        return false;

    // The cast makes the map sort keys as unsigned numbers. A key with its top bit set is negative
    // as an int32 but comes after 0x7FFFFFFF here. XgetConfig has to apply the same cast to find
    // it.
    const auto key = (juce::uint32) config->XgetKey();

    // Only the key decides; maximumConfigurations is not consulted.
    if (configurations.count (key) != 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyControlList::xaddConfig: Error adding 3rd party config to list");
        return false;
    }

    configurations.emplace (key, std::move (config));
    return true;
}

XDSP3rdPartyConfigData* XDSP3rdPartyControlList::XgetConfig (juce::int32 key) const
{
    const auto found = configurations.find ((juce::uint32) key);
    return found != configurations.end() ? found->second.get() : nullptr;
}

void XDSP3rdPartyControlList::XobjectClone (XBaseObject* target, bool copy)
{
    XBaseObject::XobjectClone (target, copy);
    auto* list = XBaseObject::XcloneTarget<XDSP3rdPartyControlList> (target, "XDSP3rdPartyControlList::XobjectClone: Invalid object type!");

    if (list == nullptr)
        return;

    list->maximumConfigurations = maximumConfigurations;

    for (const auto& [key, config] : configurations)
    {
        if (config == nullptr)
        {
            // Padding restores the leading zeros that toHexString drops, so 0x03010007 is logged
            // as 03010007.
            XLogger::Xlog (XLOG_ERROR, "XDSP3rdPartyControlList::XobjectClone: Error cloning key: "
                                           + juce::String::toHexString ((int) key).paddedLeft ('0', 8));
            continue;
        }

        // The copy starts with key -1, which XaddConfig then computes, and its name pointers stay
        // null, so it does not refer to strings of the source's view. If the target already holds
        // the key, its own entry is kept.
        auto duplicate = std::make_unique<XDSP3rdPartyConfigData>();
        duplicate->name = config->name;
        duplicate->description = config->description;
        list->XaddConfig (std::move (duplicate));
    }
}

//==============================================================================
bool XDSP3rdPartyControlList::XloadXMLAttribute (juce::XmlElement* element)
{
    maximumConfigurations = XComponentXML::XreadInt (element, C_maxConfigTag, C_defaultMaximum);
    return true;
}

bool XDSP3rdPartyControlList::XloadXML (juce::XmlElement* element)
{
    if (! XloadXMLAttribute (element))
        return false;

    if (element == nullptr)
        return true;

    // An entry refused as a duplicate does not fail the load: the first one with a key wins,
    // including one held before the call.
    for (auto* child : element->getChildWithTagNameIterator (XDSP3rdPartyConfigData::C_elementName))
    {
        auto config = std::make_unique<XDSP3rdPartyConfigData>();
        // Reading needs the bare attribute name, while C_3rdPartyNameTag also carries the space,
        // equals sign and opening quote used for writing.
        config->name = child->getStringAttribute ("N");
        config->description.XloadDSPParamDescriptionXMLAttribute (child);
        XaddConfig (std::move (config));
    }

    return true;
}

bool XDSP3rdPartyControlList::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XBaseObject::XupdateXMLAttribute (stream, second, third)
        && XComponentXML::XwriteInt (stream, C_maxConfigTag, maximumConfigurations);
}

bool XDSP3rdPartyControlList::XupdateXML (juce::OutputStream* stream, bool, bool second, bool third)
{
    // The base call has to write the attributes and close the start tag, since the entries follow
    // directly as child elements.
    if (! XXMLUtility::XappendText (stream, "\n<" + C_elementName) || ! XBaseObject::XupdateXML (stream, false, second, third))
        return false;

    for (const auto& [key, config] : configurations)
    {
        if (config == nullptr)
            continue;

        // The start tag stays open until the name is written, because the description adds its
        // values as attributes. A failed write returns at once and leaves the output so far in the
        // stream.
        if (! XXMLUtility::XappendText (stream, "\n<" + XDSP3rdPartyConfigData::C_elementName)
            || ! config->description.XupdateDSPParamDescriptionXMLAttribute (stream)
            || ! XXMLUtility::XappendText (stream, XDSP3rdPartyConfigData::C_3rdPartyNameTag
                                                       + XXMLUtility::XconvertTextForXML (config->name)
                                                       + XDSP3rdPartyConfigData::C_endQuote
                                                       + "></" + XDSP3rdPartyConfigData::C_elementName + ">"))
            return false;
    }

    return XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}
