/*
 * Turns a control's fields, parameter bindings and graph links into XML and back, working directly
 * on the owner's members. Writing goes straight to a stream and gives up at the first failed
 * write; reading works on a parsed element. XreadAttributes has to run before XreadChildren,
 * because loading the bindings consults toAllDevices, the device list and the description. Parsed
 * bindings are handed over to the binding list, which also gets one of them to obtain its
 * parameter cache from. Older files keep a binding and a graph type as attributes of the control's
 * own element, so both reading methods end with a step for that layout.
 */
#include "XControlXMLCodec.h"
#include "XControlBaseComponent.h"
#include "XControlBindings.h"
#include "XControlValueRules.h"

#include <base/core/XLogger.h>
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPHalvercottParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/settings/XXMLUtility.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/modules/XParameterDefinition.h>
#include <model/component/XComponentXML.h>

namespace
{
    // The module name has two uses: when not empty it marks an older binding in XreadAttributes,
    // and xloadOlderGraphLinks copies it into the graph links.
    const juce::String olderModuleNameAttribute ("MOD_DEF_NAME");
    const juce::String olderGraphTypeAttribute ("GRAPH_TYPE");
    const juce::String olderDevicePermIDAttribute ("DEVICE_PERM_ID");

    // These tags go out with the definition block only; XreadAttributes does not read them back.
    const juce::String definitionMaxTag (XComponentXML::XmakeTag ("D_MAX"));
    const juce::String definitionMinTag (XComponentXML::XmakeTag ("D_MIN"));
    const juce::String definitionStepTag (XComponentXML::XmakeTag ("D_STEP"));
    const juce::String definitionUnitTag (XComponentXML::XmakeTag ("UNIT"));
    const juce::String definitionPrecisionTag (XComponentXML::XmakeTag ("PRECISION"));
    const juce::String definitionMapStringTag (XComponentXML::XmakeTag ("MAP_STR"));
    // The value and the opening quote are appended per entry, so value 5 gives STR_5=". The
    // leading blank separates it from the attribute before.
    const juce::String definitionStringPrefix (" STR_");

    // A single older type number that stands for three links, in slots 0, 5 and 6.
    constexpr int olderLoudspeakerGraph = 100;

    // The numbers agree with controlKind for the same kinds and are passed to
    // xcreateBindingOfKind, so they can't be renumbered alone. 4 is absent because the Lua driver
    // kind has no binding element here.
    enum BindingFamily
    {
        familyKavrel = 1,
        familyThirdParty = 2,
        familyGeneric = 3,
        familyHalvercott = 5
    };

    const char* failureTextOf (int family)
    {
        // The Kavrel family has no case of its own and takes the general text from default.
        switch (family)
        {
            case familyThirdParty:  return "XControlBaseComponent->XloadXML: Error loading 3rd party parameter ID from XML. XML read aborted!";
            case familyGeneric:     return "XControlBaseComponent->XloadXML: Error loading generic parameter ID from XML. XML read aborted!";
            case familyHalvercott:  return "XControlBaseComponent->XloadXML: Error loading halvercott parameter ID from XML. XML read aborted!";
            default:                return "XControlBaseComponent->XloadXML: Error loading parameter ID from XML. XML read aborted!";
        }
    }

    // Lists are split at blanks, tabs, carriage returns and line feeds.
    juce::StringArray tokensOf (const juce::String& text)
    {
        juce::StringArray tokens;
        tokens.addTokens (text, " \t\r\n", juce::String());
        // Two separators in a row produce an empty token. Dropping those keeps the device and type
        // lists matched by position.
        tokens.removeEmptyStrings();
        return tokens;
    }

    /** Gives a generic binding its protocol's value table, when its protocol id
        names a generic protocol that has one for the binding's messages. */
    void attachValueTable (XDSPGenericParameterID& id)
    {
        if (id.protocolID < XGenericProtocolDefinition::C_firstProtocolID
            || id.protocolID > XGenericProtocolDefinition::C_lastProtocolID)
            return;

        // The cast gives null when the id has no definition or one of another class; the binding
        // then keeps the value table it had.
        if (auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition (id.protocolID)))
            id.valueTable = protocol->XgetLookupTable (id.writeMessageID, id.writeReplyMessageID,
                                                       id.readMessageID, id.readReplyMessageID);
    }
}

//==============================================================================
bool XControlXMLCodec::XwriteChildren (juce::OutputStream* stream)
{
    for (int i = 0; i < owner.parameterIDs.size(); ++i)
    {
        if (! owner.parameterIDs.getUnchecked (i)->XupdateDSPParamXML (stream))
            return false;

        // The fan-out is rebuilt from the device list when read.
        if (owner.toAllDevices)
            break;
    }

    // An empty slot means the control has no link of that graph type. The reader finds the slot
    // from the link's graphType, so the skipped slots need no placeholder.
    for (auto& graph : owner.graphIDs)
        if (graph != nullptr && ! graph->XupdateControlGraphParamXML (stream))
            return false;

    return true;
}

// Each line passes when the field holds its default or the write succeeds, and ok stops later
// writes after a failure. The defaults tested here must equal those in XreadAttributes, or an
// omitted attribute would come back with another value. Kind 1 writes no flag, since the reader
// falls back to it.
bool XControlXMLCodec::XwriteAttributes (juce::OutputStream* stream, bool withDefinition)
{
    bool ok = true;
    ok = ok && (owner.controlKind != 2 || XComponentXML::XwriteFlag (stream, XControlBaseComponent::C_controlThirdPartyTag));
    ok = ok && (owner.controlKind != 3 || XComponentXML::XwriteFlag (stream, XControlBaseComponent::C_controlGenericTag));
    ok = ok && (owner.controlKind != 4 || XComponentXML::XwriteFlag (stream, XControlBaseComponent::C_controlLuaDriverTag));
    ok = ok && (owner.controlKind != 5 || XComponentXML::XwriteFlag (stream, XControlBaseComponent::C_controlHalvercottTag));
    // The default is true, so here the false state is what gets written, as a text the reader
    // compares exactly.
    ok = ok && (owner.showUnit || XComponentXML::XwriteRaw (stream, XControlBaseComponent::C_controlShowUnitTag, "FALSE"));
    ok = ok && (owner.uiMax == 2147483647 || XComponentXML::XwriteInt (stream, XControlBaseComponent::C_controlMaxTag, owner.uiMax));
    // The default is the negated maximum, not the smallest int, so a limit of -2147483648 would be
    // written out.
    ok = ok && (owner.uiMin == -2147483647 || XComponentXML::XwriteInt (stream, XControlBaseComponent::C_controlMinTag, owner.uiMin));
    ok = ok && (owner.uiStep == 2147483647 || XComponentXML::XwriteInt (stream, XControlBaseComponent::C_controlStepTag, owner.uiStep));
    ok = ok && (owner.actionValue == -1 || XComponentXML::XwriteInt (stream, XControlBaseComponent::C_controlTargetTag, owner.actionValue));
    ok = ok && (owner.description.isEmpty() || XComponentXML::XwriteText (stream, XControlBaseComponent::C_controlDescriptionTag, owner.description));
    ok = ok && (! owner.nonControllable || XComponentXML::XwriteFlag (stream, XControlBaseComponent::C_nonControlTag));
    ok = ok && (! owner.onlineDisabled || XComponentXML::XwriteFlag (stream, XControlBaseComponent::C_onlineDisabledTag));
    ok = ok && (! owner.useAux || XComponentXML::XwriteFlag (stream, XControlBaseComponent::C_controlUseAuxTag));
    ok = ok && (! owner.alwaysOnline || XComponentXML::XwriteFlag (stream, XControlBaseComponent::C_controlAlwaysOnlineTag));
    ok = ok && (owner.networkDelay == -1 || XComponentXML::XwriteInt (stream, XControlBaseComponent::C_controlNetworkDelayTag, owner.networkDelay));

    if (ok && owner.toAllDevices)
    {
        juce::String devices, types;
        // Entry i of one list belongs to entry i of the other, so both are cut to the shorter.
        // Devices 5 and 9 with types 1 and 2 become "5 9" and "1 2".
        const int count = juce::jmin (owner.allDeviceIDs.size(), owner.allDSPTypes.size());

        for (int i = 0; i < count; ++i)
        {
            const juce::String separator (i == 0 ? "" : " ");
            devices << separator << juce::String (owner.allDeviceIDs.getUnchecked (i));
            types << separator << juce::String (owner.allDSPTypes.getUnchecked (i));
        }

        // Assigning without the old ok loses no failure, as this branch runs only while ok is
        // true.
        ok = XComponentXML::XwriteFlag (stream, XControlBaseComponent::C_controlToAllDeviceTag)
          && XComponentXML::XwriteRaw (stream, XControlBaseComponent::C_controlDeviceListTag, devices)
          && XComponentXML::XwriteRaw (stream, XControlBaseComponent::C_controlDSPTypeListTag, types);
    }

    // The null test is needed here because xwriteDefinitionBlock uses the definition without
    // checking it.
    if (ok && withDefinition && (owner.controlKind == 1 || owner.controlKind == 5) && owner.parameterDefinition != nullptr)
        ok = xwriteDefinitionBlock (stream);

    return ok;
}

bool XControlXMLCodec::xwriteDefinitionBlock (juce::OutputStream* stream)
{
    // The block carries the range and step in force instead of the raw uiMax, uiMin and uiStep,
    // which may still hold their defaults.
    const auto maximum = owner.xeffectiveMaximum();
    const auto minimum = owner.xeffectiveMinimum();
    const int step = XControlValueRules::XeffectiveStep (owner.uiStep, owner.parameterDefinition->XgetStep());

    bool ok = XComponentXML::XwriteRaw (stream, definitionMaxTag, juce::String (maximum))
           && XComponentXML::XwriteRaw (stream, definitionMinTag, juce::String (minimum))
           && XComponentXML::XwriteInt (stream, definitionStepTag, step)
           && XComponentXML::XwriteText (stream, definitionUnitTag, owner.parameterDefinition->XgetUnit())
           && XComponentXML::XwriteRaw (stream, definitionPrecisionTag, juce::String (owner.parameterDefinition->XgetPrecision()));

    // Ends the block both after a failed write and, with success, for a parameter whose values
    // have no texts.
    if (! ok || ! owner.parameterDefinition->XisMapString())
        return ok;

    if (! XComponentXML::XwriteFlag (stream, definitionMapStringTag))
        return false;

    // A step of 0 or less walks every value; the count bound keeps a huge
    // range from turning into an endless file.
    const juce::int64 walkStep = step > 0 ? step : 1;
    int written = 0;

    // A range of 0 to 10 with step 5 writes STR_0, STR_5 and STR_10. The 64-bit counter can step
    // past a maximum of 2147483647 without wrapping to a negative value, which would keep the
    // condition true.
    for (juce::int64 v = minimum; v <= maximum && written < XControlBaseComponent::C_maxDefinitionStrings; v += walkStep, ++written)
    {
        const auto tag = definitionStringPrefix + juce::String (v) + "=\"";

        if (! XComponentXML::XwriteText (stream, tag, owner.XgetDSPDisplayStirngFromDisplayRawValue ((int) v)))
            return false;
    }

    return true;
}

//==============================================================================
bool XControlXMLCodec::XreadAttributes (juce::XmlElement* element)
{
    // The first flag found decides when several are present, and no flag means kind 1. Two
    // spellings of the third-party flag are accepted, though XwriteAttributes uses only the first.
    if (XComponentXML::XreadFlag (element, XControlBaseComponent::C_controlThirdPartyTag) || XComponentXML::XreadFlag (element, XControlBaseComponent::C_control3rdPartyTag))
        owner.controlKind = 2;
    else if (XComponentXML::XreadFlag (element, XControlBaseComponent::C_controlGenericTag))
        owner.controlKind = 3;
    else if (XComponentXML::XreadFlag (element, XControlBaseComponent::C_controlLuaDriverTag))
        owner.controlKind = 4;
    else if (XComponentXML::XreadFlag (element, XControlBaseComponent::C_controlHalvercottTag))
        owner.controlKind = 5;
    else
        owner.controlKind = 1;

    const auto* showUnitText = XComponentXML::XfindValue (element, XControlBaseComponent::C_controlShowUnitTag);
    // A missing attribute leaves the unit shown, as does any text other than exactly "FALSE".
    owner.showUnit = showUnitText == nullptr || *showUnitText != "FALSE";
    owner.uiMax = XComponentXML::XreadInt (element, XControlBaseComponent::C_controlMaxTag, 2147483647);
    owner.uiMin = XComponentXML::XreadInt (element, XControlBaseComponent::C_controlMinTag, -2147483647);
    owner.uiStep = XComponentXML::XreadInt (element, XControlBaseComponent::C_controlStepTag, 2147483647);
    owner.actionValue = XComponentXML::XreadInt (element, XControlBaseComponent::C_controlTargetTag, -1);
    owner.description = XComponentXML::XreadText (element, XControlBaseComponent::C_controlDescriptionTag, {});
    owner.nonControllable = XComponentXML::XreadFlag (element, XControlBaseComponent::C_nonControlTag);
    owner.onlineDisabled = XComponentXML::XreadFlag (element, XControlBaseComponent::C_onlineDisabledTag);
    owner.useAux = XComponentXML::XreadFlag (element, XControlBaseComponent::C_controlUseAuxTag);
    owner.alwaysOnline = XComponentXML::XreadFlag (element, XControlBaseComponent::C_controlAlwaysOnlineTag);
    owner.networkDelay = XComponentXML::XreadInt (element, XControlBaseComponent::C_controlNetworkDelayTag, -1);
    owner.toAllDevices = XComponentXML::XreadFlag (element, XControlBaseComponent::C_controlToAllDeviceTag);

    if (owner.toAllDevices)
    {
        const auto devices = tokensOf (XComponentXML::XreadText (element, XControlBaseComponent::C_controlDeviceListTag, {}));
        const auto types = tokensOf (XComponentXML::XreadText (element, XControlBaseComponent::C_controlDSPTypeListTag, {}));

        // Pairs are taken up to the shorter list: three devices with two types give two pairs, and
        // the third device is dropped.
        for (int i = 0; i < juce::jmin (devices.size(), types.size()); ++i)
        {
            owner.allDeviceIDs.add ((juce::uint64) devices[i].getLargeIntValue());
            owner.allDSPTypes.add (XUtility::XatoiText (types[i]));
        }
    }

    // In the older layout the binding's attributes sit on the control's own element, so the
    // binding loads from that element and not from a child.
    if (element != nullptr && element->getStringAttribute (olderModuleNameAttribute).isNotEmpty())
    {
        auto id = std::make_unique<XDSPKavrelParameterID>();

        if (! id->XloadDSPParamXML (element))
        {
            XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XloadXMLAttribute: Error loading old version parameter ID from XML. XML read aborted!");
            return false;
        }

        // The cache step must come first: release() empties the pointer as ownership passes to the
        // list.
        bindings.xobtainDSPParameterCache (id.get());
        bindings.xappendBinding (id.release());
    }

    return true;
}

//==============================================================================
bool XControlXMLCodec::xloadBindingFamily (juce::XmlElement* element, const juce::String& tag, int family,
                                                bool& cacheTaken)
{
    // Each call walks all children but takes one tag, ignoring case, so bindings are appended
    // grouped by family and not in document order.
    for (auto* child : element->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (tag))
            continue;

        // The casts further down rely on this giving the class that belongs to the family. The
        // smart pointer frees the binding when its read fails or when it is only used for the
        // fan-out.
        std::unique_ptr<XDSPParameterID> id (XControlBindings::xcreateBindingOfKind (family));

        // A failure ends the whole read, while bindings appended earlier stay in the list.
        if (! id->XloadDSPParamXML (child))
        {
            XLogger::Xlog (XLOG_ERROR, failureTextOf (family));
            return false;
        }

        // The flag is shared by all the family calls of one XreadChildren, so just the first
        // binding read there supplies the cache.
        if (! cacheTaken)
        {
            cacheTaken = true;
            bindings.xobtainDSPParameterCache (id.get());
        }

        // This binding serves as the pattern for the listed devices and is not appended itself. It
        // is destroyed at the end of this pass, so the expansion must not keep the pointer. With
        // an empty device list it is appended like an ordinary binding.
        if (family == familyKavrel && owner.toAllDevices && ! owner.allDeviceIDs.isEmpty())
        {
            bindings.xexpandToAllDeviceDSPParameterList (static_cast<XDSPKavrelParameterID*> (id.get()));
            continue;
        }

        // A generic binding without a name of its own takes the control's description, which
        // XreadAttributes has to have filled by now.
        if (family == familyGeneric && id->XgetParameterDescriptionName().isEmpty())
            id->XsetParameterDescriptionName (owner.description);

        // id is empty after release(), so the pointer is kept for the value table step, which
        // needs the list to keep the object alive.
        auto* binding = id.release();
        bindings.xappendBinding (binding);

        if (family == familyGeneric)
            attachValueTable (*static_cast<XDSPGenericParameterID*> (binding));
    }

    return true;
}

// Having no older link, or one whose slot is taken, counts as success; only a loudspeaker
// collision returns false.
bool XControlXMLCodec::xloadOlderGraphLinks (juce::XmlElement* element)
{
    if (! element->hasAttribute (olderGraphTypeAttribute))
        return true;

    const int type = XUtility::XatoiText (element->getStringAttribute (olderGraphTypeAttribute));

    if (type == -1)
        return true;

    const auto moduleName = element->getStringAttribute (olderModuleNameAttribute);
    const auto moduleID = (juce::uint16) XUtility::XatoiText (element->getStringAttribute (olderDevicePermIDAttribute));

    auto makeLink = [&] (int graphType)
    {
        // The type is set before loading, so the load may still replace it; the module name and ID
        // are set afterwards, so the older attributes prevail.
        auto link = std::make_unique<XControlGraphID>();
        link->graphType = graphType;
        link->XloadControlGraphParamXML (element);
        link->moduleDefinitionName = moduleName;
        link->moduleID = moduleID;
        return link;
    };

    if (type == olderLoudspeakerGraph)
    {
        // All three slots are tested before one is filled, so a collision leaves the links as they
        // were.
        if (owner.graphIDs[0] != nullptr || owner.graphIDs[5] != nullptr || owner.graphIDs[6] != nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XloadXML: Error loading QevConsole LoudSpeaker Graph ID: Duplicate ID");
            return false;
        }

        for (int slot : { 0, 5, 6 })
            owner.graphIDs[(size_t) slot] = makeLink (slot);

        return true;
    }

    auto link = makeLink (0);
    // The type may come from the file, so it is clamped to a valid index: -3 would land in slot 0
    // and a too large type in the last slot.
    const auto slot = (size_t) juce::jlimit (0, XCONTROL_GRAPH_TYPE_COUNT - 1, (int) link->graphType);

    // The link already in the slot stays and the new one is dropped. As child elements are read
    // first, they win over the older attributes.
    if (owner.graphIDs[slot] != nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XloadXML: Duplicate QevConsole graph type definition ID:"
                                       + juce::String (link->graphType));
        return true;
    }

    owner.graphIDs[slot] = std::move (link);
    return true;
}

bool XControlXMLCodec::XreadChildren (juce::XmlElement* element)
{
    bool cacheTaken = false;

    // The chain stops at the first family that fails. Third-party bindings have two element names,
    // so that family is loaded twice.
    if (! xloadBindingFamily (element, XDSPKavrelParameterID::C_elementName, familyKavrel, cacheTaken)
        || ! xloadBindingFamily (element, XDSP3rdPartyParameterID::C_elementName, familyThirdParty, cacheTaken)
        || ! xloadBindingFamily (element, XDSP3rdPartyParameterID::C_alternateElementName, familyThirdParty, cacheTaken)
        || ! xloadBindingFamily (element, XDSPGenericParameterID::C_elementName, familyGeneric, cacheTaken)
        || ! xloadBindingFamily (element, XDSPHalvercottParameterID::C_elementName, familyHalvercott, cacheTaken))
        return false;

    for (auto* child : element->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (XControlGraphID::C_elementName))
            continue;

        auto link = std::make_unique<XControlGraphID>();
        link->XloadControlGraphParamXML (child);
        const auto slot = (size_t) juce::jlimit (0, XCONTROL_GRAPH_TYPE_COUNT - 1, (int) link->graphType);

        // The first link for a slot wins; a later one is logged and freed, and reading goes on.
        if (owner.graphIDs[slot] != nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XloadXML: Duplicate graph type definition ID:"
                                           + juce::String (link->graphType));
            continue;
        }

        owner.graphIDs[slot] = std::move (link);
    }

    // Runs last so that the slots filled from child elements are already visible to its duplicate
    // checks.
    return xloadOlderGraphLinks (element);
}
