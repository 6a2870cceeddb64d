#include "XControlBaseComponent.h"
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
#include <model/container/XBaseContainer.h>

namespace
{
    const juce::String olderModuleNameAttribute ("MOD_DEF_NAME");
    const juce::String olderGraphTypeAttribute ("GRAPH_TYPE");
    const juce::String olderDevicePermIDAttribute ("DEVICE_PERM_ID");

    const juce::String definitionMaxTag (XComponentXML::XmakeTag ("D_MAX"));
    const juce::String definitionMinTag (XComponentXML::XmakeTag ("D_MIN"));
    const juce::String definitionStepTag (XComponentXML::XmakeTag ("D_STEP"));
    const juce::String definitionUnitTag (XComponentXML::XmakeTag ("UNIT"));
    const juce::String definitionPrecisionTag (XComponentXML::XmakeTag ("PRECISION"));
    const juce::String definitionMapStringTag (XComponentXML::XmakeTag ("MAP_STR"));
    const juce::String definitionStringPrefix (" STR_");

    constexpr int olderLoudspeakerGraph = 100;

    enum BindingFamily
    {
        familyKavrel = 1,
        familyThirdParty = 2,
        familyGeneric = 3,
        familyHalvercott = 5
    };

    const char* failureTextOf (int family)
    {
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

        if (auto* protocol = dynamic_cast<XGenericProtocolDefinition*> (XDefinitionLibraryManager::XgetDefinition (id.protocolID)))
            id.valueTable = protocol->XgetLookupTable (id.writeMessageID, id.writeReplyMessageID,
                                                       id.readMessageID, id.readReplyMessageID);
    }
}

//==============================================================================
bool XControlBaseComponent::XupdateXML (juce::OutputStream* stream, bool first, bool withDefinition, bool olderPanelForm)
{
    if (! XXMLUtility::XappendText (stream, "\n<" + C_elementName))
        return false;

    if (! XBaseObject::XupdateXML (stream, false, withDefinition, olderPanelForm))
        return false;

    if (auto* container = dynamic_cast<XBaseContainer*> (this))
        if (! container->XupdateContainerXML (stream, first, withDefinition, olderPanelForm))
            return false;

    for (int i = 0; i < parameterIDs.size(); ++i)
    {
        if (! parameterIDs.getUnchecked (i)->XupdateDSPParamXML (stream))
            return false;

        // The fan-out is rebuilt from the device list when read.
        if (toAllDevices)
            break;
    }

    for (auto& graph : graphIDs)
        if (graph != nullptr && ! graph->XupdateControlGraphParamXML (stream))
            return false;

    return XXMLUtility::XappendText (stream, "\n</" + C_elementName + ">");
}

bool XControlBaseComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm)
{
    if (! XDragableComponent::XupdateXMLAttribute (stream, withDefinition, olderPanelForm))
        return false;

    bool ok = true;
    ok = ok && (controlKind != 2 || XComponentXML::XwriteFlag (stream, C_controlThirdPartyTag));
    ok = ok && (controlKind != 3 || XComponentXML::XwriteFlag (stream, C_controlGenericTag));
    ok = ok && (controlKind != 4 || XComponentXML::XwriteFlag (stream, C_controlLuaDriverTag));
    ok = ok && (controlKind != 5 || XComponentXML::XwriteFlag (stream, C_controlHalvercottTag));
    ok = ok && (showUnit || XComponentXML::XwriteRaw (stream, C_controlShowUnitTag, "FALSE"));
    ok = ok && (uiMax == 2147483647 || XComponentXML::XwriteInt (stream, C_controlMaxTag, uiMax));
    ok = ok && (uiMin == -2147483647 || XComponentXML::XwriteInt (stream, C_controlMinTag, uiMin));
    ok = ok && (uiStep == 2147483647 || XComponentXML::XwriteInt (stream, C_controlStepTag, uiStep));
    ok = ok && (actionValue == -1 || XComponentXML::XwriteInt (stream, C_controlTargetTag, actionValue));
    ok = ok && (description.isEmpty() || XComponentXML::XwriteText (stream, C_controlDescriptionTag, description));
    ok = ok && (! nonControllable || XComponentXML::XwriteFlag (stream, C_nonControlTag));
    ok = ok && (! onlineDisabled || XComponentXML::XwriteFlag (stream, C_onlineDisabledTag));
    ok = ok && (! useAux || XComponentXML::XwriteFlag (stream, C_controlUseAuxTag));
    ok = ok && (! alwaysOnline || XComponentXML::XwriteFlag (stream, C_controlAlwaysOnlineTag));
    ok = ok && (networkDelay == -1 || XComponentXML::XwriteInt (stream, C_controlNetworkDelayTag, networkDelay));

    if (ok && toAllDevices)
    {
        juce::String devices, types;
        const int count = juce::jmin (allDeviceIDs.size(), allDSPTypes.size());

        for (int i = 0; i < count; ++i)
        {
            const juce::String separator (i == 0 ? "" : " ");
            devices << separator << juce::String (allDeviceIDs.getUnchecked (i));
            types << separator << juce::String (allDSPTypes.getUnchecked (i));
        }

        ok = XComponentXML::XwriteFlag (stream, C_controlToAllDeviceTag)
          && XComponentXML::XwriteRaw (stream, C_controlDeviceListTag, devices)
          && XComponentXML::XwriteRaw (stream, C_controlDSPTypeListTag, types);
    }

    if (ok && withDefinition && (controlKind == 1 || controlKind == 5) && parameterDefinition != nullptr)
        ok = xwriteDefinitionBlock (stream);

    return ok;
}

bool XControlBaseComponent::xwriteDefinitionBlock (juce::OutputStream* stream)
{
    const auto maximum = xeffectiveMaximum();
    const auto minimum = xeffectiveMinimum();
    const int step = XControlValueRules::XeffectiveStep (uiStep, parameterDefinition->XgetStep());

    bool ok = XComponentXML::XwriteRaw (stream, definitionMaxTag, juce::String (maximum))
           && XComponentXML::XwriteRaw (stream, definitionMinTag, juce::String (minimum))
           && XComponentXML::XwriteInt (stream, definitionStepTag, step)
           && XComponentXML::XwriteText (stream, definitionUnitTag, parameterDefinition->XgetUnit())
           && XComponentXML::XwriteRaw (stream, definitionPrecisionTag, juce::String (parameterDefinition->XgetPrecision()));

    if (! ok || ! parameterDefinition->XisMapString())
        return ok;

    if (! XComponentXML::XwriteFlag (stream, definitionMapStringTag))
        return false;

    // A step of 0 or less walks every value; the count bound keeps a huge
    // range from turning into an endless file.
    const juce::int64 walkStep = step > 0 ? step : 1;
    int written = 0;

    for (juce::int64 v = minimum; v <= maximum && written < C_maxDefinitionStrings; v += walkStep, ++written)
    {
        const auto tag = definitionStringPrefix + juce::String (v) + "=\"";

        if (! XComponentXML::XwriteText (stream, tag, XgetDSPDisplayStirngFromDisplayRawValue ((int) v)))
            return false;
    }

    return true;
}

//==============================================================================
bool XControlBaseComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XDragableComponent::XloadXMLAttribute (element);

    if (XComponentXML::XreadFlag (element, C_controlThirdPartyTag) || XComponentXML::XreadFlag (element, C_control3rdPartyTag))
        controlKind = 2;
    else if (XComponentXML::XreadFlag (element, C_controlGenericTag))
        controlKind = 3;
    else if (XComponentXML::XreadFlag (element, C_controlLuaDriverTag))
        controlKind = 4;
    else if (XComponentXML::XreadFlag (element, C_controlHalvercottTag))
        controlKind = 5;
    else
        controlKind = 1;

    const auto* showUnitText = XComponentXML::XfindValue (element, C_controlShowUnitTag);
    showUnit = showUnitText == nullptr || *showUnitText != "FALSE";
    uiMax = XComponentXML::XreadInt (element, C_controlMaxTag, 2147483647);
    uiMin = XComponentXML::XreadInt (element, C_controlMinTag, -2147483647);
    uiStep = XComponentXML::XreadInt (element, C_controlStepTag, 2147483647);
    actionValue = XComponentXML::XreadInt (element, C_controlTargetTag, -1);
    description = XComponentXML::XreadText (element, C_controlDescriptionTag, {});
    nonControllable = XComponentXML::XreadFlag (element, C_nonControlTag);
    onlineDisabled = XComponentXML::XreadFlag (element, C_onlineDisabledTag);
    useAux = XComponentXML::XreadFlag (element, C_controlUseAuxTag);
    alwaysOnline = XComponentXML::XreadFlag (element, C_controlAlwaysOnlineTag);
    networkDelay = XComponentXML::XreadInt (element, C_controlNetworkDelayTag, -1);
    toAllDevices = XComponentXML::XreadFlag (element, C_controlToAllDeviceTag);

    if (toAllDevices)
    {
        const auto devices = tokensOf (XComponentXML::XreadText (element, C_controlDeviceListTag, {}));
        const auto types = tokensOf (XComponentXML::XreadText (element, C_controlDSPTypeListTag, {}));

        for (int i = 0; i < juce::jmin (devices.size(), types.size()); ++i)
        {
            allDeviceIDs.add ((juce::uint64) devices[i].getLargeIntValue());
            allDSPTypes.add (XUtility::XatoiText (types[i]));
        }
    }

    if (element != nullptr && element->getStringAttribute (olderModuleNameAttribute).isNotEmpty())
    {
        auto id = std::make_unique<XDSPKavrelParameterID>();

        if (! id->XloadDSPParamXML (element))
        {
            XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XloadXMLAttribute: Error loading old version parameter ID from XML. XML read aborted!");
            return false;
        }

        xobtainDSPParameterCache (id.get());
        xappendBinding (id.release());
    }

    return true;
}

//==============================================================================
bool XControlBaseComponent::xloadBindingFamily (juce::XmlElement* element, const juce::String& tag, int family,
                                                bool& cacheTaken)
{
    for (auto* child : element->getChildIterator())
    {
        if (! child->getTagName().equalsIgnoreCase (tag))
            continue;

        std::unique_ptr<XDSPParameterID> id (xcreateBindingOfKind (family));

        if (! id->XloadDSPParamXML (child))
        {
            XLogger::Xlog (XLOG_ERROR, failureTextOf (family));
            return false;
        }

        if (! cacheTaken)
        {
            cacheTaken = true;
            xobtainDSPParameterCache (id.get());
        }

        if (family == familyKavrel && toAllDevices && ! allDeviceIDs.isEmpty())
        {
            xexpandToAllDeviceDSPParameterList (static_cast<XDSPKavrelParameterID*> (id.get()));
            continue;
        }

        if (family == familyGeneric && id->XgetParameterDescriptionName().isEmpty())
            id->XsetParameterDescriptionName (description);

        auto* binding = id.release();
        xappendBinding (binding);

        if (family == familyGeneric)
            attachValueTable (*static_cast<XDSPGenericParameterID*> (binding));
    }

    return true;
}

bool XControlBaseComponent::xloadOlderGraphLinks (juce::XmlElement* element)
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
        auto link = std::make_unique<XControlGraphID>();
        link->graphType = graphType;
        link->XloadControlGraphParamXML (element);
        link->moduleDefinitionName = moduleName;
        link->moduleID = moduleID;
        return link;
    };

    if (type == olderLoudspeakerGraph)
    {
        if (graphIDs[0] != nullptr || graphIDs[5] != nullptr || graphIDs[6] != nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XloadXML: Error loading QevConsole LoudSpeaker Graph ID: Duplicate ID");
            return false;
        }

        for (int slot : { 0, 5, 6 })
            graphIDs[(size_t) slot] = makeLink (slot);

        return true;
    }

    auto link = makeLink (0);
    const auto slot = (size_t) juce::jlimit (0, XCONTROL_GRAPH_TYPE_COUNT - 1, (int) link->graphType);

    if (graphIDs[slot] != nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XloadXML: Duplicate QevConsole graph type definition ID:"
                                       + juce::String (link->graphType));
        return true;
    }

    graphIDs[slot] = std::move (link);
    return true;
}

bool XControlBaseComponent::XloadXML (juce::XmlElement* element)
{
    if (element == nullptr || ! XSizableComponent::XloadXML (element))
        return false;

    bool cacheTaken = false;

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

        if (graphIDs[slot] != nullptr)
        {
            XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XloadXML: Duplicate graph type definition ID:"
                                           + juce::String (link->graphType));
            continue;
        }

        graphIDs[slot] = std::move (link);
    }

    if (! xloadOlderGraphLinks (element))
        return false;

    return xremapAllDSPProxy();
}
