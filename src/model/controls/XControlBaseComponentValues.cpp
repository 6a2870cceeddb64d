#include "XControlBaseComponent.h"
#include "XControlDisplayUnitLink.h"
#include "XControlOfflinePath.h"
#include "XControlOnlinePath.h"
#include "XControlValueConverter.h"
#include "XControlValueRules.h"

#include <base/core/XLogger.h>
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/utilities/XByteBlocks.h>
#include <definitions/modules/XParameterDefinition.h>
#include <model/dsp/XCompilableComponent.h>

using ControlBaseComponentValuePathsRules = XControlValueRules;

namespace
{
    // var's == compares two byte streams with memcmp even when they hold no buffer.
    bool controlBaseComponentValuePathsSameValue (const juce::var& a, const juce::var& b)
    {
        const auto* x = a.getBinaryData();
        const auto* y = b.getBinaryData();

        if (x != nullptr && y != nullptr)
            return XByteBlocks::XsameBytes (*x, *y);

        return a == b;
    }
}

//==============================================================================
void XControlBaseComponent::xupdateCacheFromDisplayRaw (int displayRaw)
{
    conversions->XupdateFromDisplayRaw (displayRaw);
}

bool XControlBaseComponent::xupdateCacheFromDSPValue (const juce::var& value)
{
    return conversions->XupdateFromDSPValue (value);
}

juce::String XControlBaseComponent::XgetDisplayStringOfDisplayRawValue (int displayRaw)
{
    return conversions->XdisplayStringOf (displayRaw);
}

juce::String XControlBaseComponent::xnumberTextOfDisplayRawValue (int displayRaw)
{
    return conversions->XnumberTextOf (displayRaw);
}

juce::String XControlBaseComponent::XgetDSPDisplayStringFromDSPValue (int dspRaw)
{
    return conversions->XdisplayStringFromDSPValue (dspRaw);
}

juce::String XControlBaseComponent::XgetDSPDisplayStirngFromDisplayRawValue (int displayRaw)
{
    return conversions->XdisplayStringFromDisplayRaw (displayRaw);
}

juce::var& XControlBaseComponent::XconvertDisplayDoubleToDSPRawValue (double display)
{
    return conversions->XdisplayDoubleToDSPRaw (display);
}

int XControlBaseComponent::XconvertDisplayDoubleToDisplayRawValue (double display)
{
    return conversions->XdisplayDoubleToDisplayRaw (display);
}

int XControlBaseComponent::XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (double display)
{
    return conversions->XdisplayDoubleToDisplayRawUnchecked (display);
}

double XControlBaseComponent::XconvertDisplayRawValueToDisplayDouble (int displayRaw)
{
    return conversions->XdisplayRawToDisplayDouble (displayRaw);
}

double XControlBaseComponent::XconvertDSPtoDoubleDisplayValue (int dspRaw)
{
    return conversions->XdspToDisplayDouble (dspRaw);
}

void XControlBaseComponent::XforceUpdateDisplayString()
{
    const auto current = dspValue;
    xupdateCacheFromDSPValue (current);
    xnotifyValueChanged();
}

//==============================================================================
void XControlBaseComponent::XsetDisplayUnitSource (XControlBaseComponent* selector)
{
    if (displayUnitLink->XsetSource (selector != nullptr ? selector->displayUnitLink.get() : nullptr))
        XforceUpdateDisplayString();
}

XControlBaseComponent* XControlBaseComponent::XgetDisplayUnitSource() const noexcept
{
    return displayUnitLink->XgetSourceControl();
}

void XControlBaseComponent::XlinkDisplayUnitSelectors (const juce::Array<XBaseObject*>& objects)
{
    XControlDisplayUnitLink::XlinkSelectors (objects);
}

//==============================================================================
bool XControlBaseComponent::XawaitsDeviceValue() const
{
    return onlinePath->XawaitsDeviceValue();
}

XControlBaseComponent::XUnavailability XControlBaseComponent::XgetUnavailability() const
{
    return onlinePath->XgetUnavailability();
}

void XControlBaseComponent::xdetachAllDSPProxy()
{
    onlinePath->XdetachAll();
}

bool XControlBaseComponent::xremapAllDSPProxy()
{
    return onlinePath->XattachAll (false, 0, nullptr);
}

bool XControlBaseComponent::xremapAllDSPProxyToNewDevice (juce::int64 device, XDeviceGenericParameterID* attributes)
{
    return onlinePath->XattachAll (true, device, attributes);
}

void XControlBaseComponent::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    onlinePath->XproxyChanged (source);
}

void XControlBaseComponent::XsynchronizeWithProxyDSPValue()
{
    onlinePath->XsynchronizeWithProxyValue();
}

void XControlBaseComponent::XsynchronizeWithRemoteDSPValue()
{
    onlinePath->XsynchronizeWithRemoteValue();
}

void XControlBaseComponent::XsubscribePelmorDSPValueUpdate (bool subscribe)
{
    onlinePath->Xsubscribe (subscribe);
}

//==============================================================================
void XControlBaseComponent::xattachOfflineDSPModule (XCompilableComponent* module)
{
    offlinePath->xattachOfflineDSPModule (module);
}

void XControlBaseComponent::xdetachOfflineDSPModule()
{
    offlinePath->xdetachOfflineDSPModule();
}

bool XControlBaseComponent::XshowDesignValue()
{
    return offlinePath->XshowDesignValue();
}

void XControlBaseComponent::XcomponentDestroyedHandler (XBaseObject* object)
{
    offlinePath->XobjectDestroyed (object);
}

void XControlBaseComponent::XcurrentValueUpdatedHandler (unsigned int key, bool all)
{
    offlinePath->XcurrentValueUpdated (key, all);
}

void XControlBaseComponent::xupdateObjectDSPValue (juce::var& value)
{
    if (controlBaseComponentValuePathsSameValue (value, dspValue))
        return;

    if (xupdateCacheFromDSPValue (value))
        xnotifyValueChanged();
}

//==============================================================================
void XControlBaseComponent::XnumOfFrequencyBandUpdatedHandler (unsigned int) {}

void XControlBaseComponent::XmoduleResourceUpdateRequestHandler (XBaseObject*) {}

//==============================================================================
void XControlBaseComponent::XupdateNetworkDSPValue (int v)
{
    if ((controlKind == 1 || controlKind == 5) && parameterDefinition != nullptr)
    {
        const juce::int64 lower = juce::jmax ((juce::int64) uiMin, (juce::int64) parameterDefinition->XgetMinimum());
        const juce::int64 upper = juce::jmin ((juce::int64) uiMax, (juce::int64) parameterDefinition->XgetMaximum());
        v = ControlBaseComponentValuePathsRules::XsnapToStep (v, lower, upper, ControlBaseComponentValuePathsRules::XeffectiveStep (uiStep, parameterDefinition->XgetStep()));

        auto* module = offlineModule != nullptr ? offlineModule : lastOfflineModule;

        if (auto* kavrel = dynamic_cast<XDSPKavrelParameterID*> (parameterIDs.getFirst()); kavrel != nullptr && module != nullptr)
            v = module->XkeepCrossingInOrder (kavrel->XgetDSPModType(), kavrel->XgetDSPChannelID(), kavrel->XgetDSPAuxID(),
                                              (juce::uint8) kavrel->XgetDSPParamID(), v);
    }
    else if ((controlKind == 2 && thirdPartyParameterCache != nullptr)
             || ((controlKind == 3 || controlKind == 4) && genericParameterCache != nullptr))
    {
        if (ControlBaseComponentValuePathsRules::XhasOwnStep (uiStep))
            v = ControlBaseComponentValuePathsRules::XsnapToStep (v, uiMin, uiMax, uiStep);
    }

    if (v == displayRawValue && ! sendUnchanged)
        return;

    xupdateCacheFromDisplayRaw (v);
    xdispatchValue (juce::var (displayRawValue));

    // The views of this control are told by the view that sent the value; the
    // controls that read their unit from it are not.
    displayUnitLink->XnotifyFollowers();
}

void XControlBaseComponent::XupdateNetworkDSPValue (juce::String& text)
{
    if (dspValue.toString() == text && ! sendUnchanged)
        return;

    const bool definitionKind = (controlKind == 1 || controlKind == 5) && parameterDefinition != nullptr;
    const bool genericKind = (controlKind == 3 || controlKind == 4) && genericParameterCache != nullptr;

    if (! definitionKind && ! genericKind)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XupdateNetworkDSPValue: String type not supported other than Generic parameter");
        return;
    }

    displayRawValue = 0;
    dspValue = text;
    displayValue = roundedDisplayValue = 0.0;
    displayString = text;

    if (showUnit)
        displayString << (definitionKind ? parameterDefinition->XgetUnit() : genericParameterCache->displayUnit);

    xdispatchValue (dspValue);
}

//==============================================================================
void XControlBaseComponent::xdispatchValue (const juce::var& value)
{
    if (valuePathMode == 1)
    {
        onlinePath->XsendValue();
        return;
    }

    if (valuePathMode != 0)
    {
        XLogger::Xlog (XLOG_ERROR, "XControlBaseComponent->XupdateNetworkDSPValue: Invalid Data Value Mode");
        return;
    }

    offlinePath->XstoreValue (value);
}
