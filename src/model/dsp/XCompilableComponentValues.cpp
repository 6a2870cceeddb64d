// The current values of a module: their generation from the definition and
// the operations that move values between
// current values, stored presets and the copy buffer.

#include "XCompilableComponent.h"
#include "XDSPLiveValueSource.h"
#include "XModuleValueImport.h"
#include "XCurrentValueGeneration.h"

#include <base/core/XLogger.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/modules/XDSPModuleDefinition.h>

#include <cmath>

namespace
{
    const char* const compilableComponentValuesDefinitionMissing = "XCompilableComponent::xreGenerateCurrentValueList: Module definition not found";
}

//==============================================================================
void XCompilableComponent::xcomputeShape (int& channels, int& aux, int& parameters) const
{
    const auto shape = XCurrentValueGeneration::XshapeOf (numInGroups, numOutGroups, numBands, XgetDSPModuleDefinition());
    channels = shape.channels;
    aux = shape.aux;
    parameters = shape.parameters;
}

juce::var XCompilableComponent::XgetBandDefaultValue (const XDSPModuleDefinition& dsp, const XParameterDefinition& parameter, int aux)
{
    return XCurrentValueGeneration::XbandDefault (dsp, parameter, aux);
}

// Brings the current values into line with the definition and group counts. An unchanged shape is
// updated in place; otherwise a new list is built, values whose keys still exist are moved across,
// and stored presets are pruned. With reset, existing values return to their defaults.
void XCompilableComponent::xreGenerateCurrentValueList (bool reset, bool fromDevice, juce::uint64 physicalDeviceID)
{
    auto* dsp = XgetDSPModuleDefinition();

    if (dsp == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, compilableComponentValuesDefinitionMissing);
        return;
    }

    const auto shape = XCurrentValueGeneration::XshapeOf (numInGroups, numOutGroups, numBands, dsp);
    // The generated counts describe the list as last built, so going from 2 input groups to 3
    // fails this comparison and forces a rebuild.
    const bool inPlace = currentValues != nullptr && shape.channels == generatedChannels && shape.aux == generatedAux
                         && shape.parameters == generatedParameters;
    std::unique_ptr<XModulePreset> fresh;

    if (! inPlace)
    {
        fresh = xmakePreset();
        fresh->presetID = XModulePreset::C_currentValuePresetID;
    }

    // A device ID of 0 counts as no device. A reset never asks the device either, so live stays
    // empty and the values come from the defaults.
    const bool fromLiveDevice = fromDevice && physicalDeviceID != 0;
    auto* liveSource = fromLiveDevice && ! reset ? XDSPLiveValueSource::XgetSource() : nullptr;
    XCurrentValueGeneration::XLiveValue live;

    if (liveSource != nullptr)
    {
        // Captures this and raw pointers, which is enough because it is called only during
        // Xgenerate below. True tells Xgenerate that value now holds the device's reading.
        live = [this, dsp, liveSource, physicalDeviceID] (const XParameterDefinition& parameter, int id,
                                                          juce::uint8 channel, int aux, juce::var& value)
        {
            XDSPKavrelParameterID address;
            address.XsetDevicePhysicalID (physicalDeviceID);
            address.XsetModulePermID (componentID);
            address.XsetModuleDefinitionName (dsp->XgetName());
            address.XsetDSPModType (parameter.XgetModuleType());
            address.XsetDSPChannelID (channel);
            address.XsetDSPAuxID ((unsigned char) aux);
            address.XsetDSPParamID ((unsigned char) id);
            address.dspType = XgetDSPDeviceType();
            address.processType = (XPelmorProcessType) XdeterminePelmorProcessType (parameter.XgetValueType());

            return liveSource->XgetLiveValue (physicalDeviceID, address.XgenerateProxyKey(), value);
        };
    }

    // A null fresh selects the in-place way. In a rebuild the kept values are moved out of
    // currentValues, which must therefore be replaced afterwards.
    XCurrentValueGeneration::Xgenerate (*dsp, shape, currentValues.get(), fresh.get(), reset, live);

    if (inPlace)
        return;

    // Dropping the old list also drops values without a place in the new shape. The counts change
    // together with the list, since the next call compares against them.
    currentValues = std::move (fresh);
    generatedChannels = shape.channels;
    generatedAux = shape.aux;
    generatedParameters = shape.parameters;

    // Stored presets follow the new shape downwards only: they never gain keys.
    for (auto& preset : presets)
        if (preset != nullptr)
            XCurrentValueGeneration::XpruneTo (*currentValues, *preset);
}

// Turns values stored once for the whole module into one per channel, in current values and stored
// presets alike. No change notification is sent from here.
void XCompilableComponent::xspreadWholeModuleValues()
{
    auto* dsp = XgetDSPModuleDefinition();

    if (dsp == nullptr)
        return;

    const auto shape = XCurrentValueGeneration::XshapeOf (numInGroups, numOutGroups, numBands, dsp);

    if (currentValues != nullptr)
        XCurrentValueGeneration::XspreadWholeModuleValues (*dsp, shape, *currentValues);

    for (auto& preset : presets)
        if (preset != nullptr)
            XCurrentValueGeneration::XspreadWholeModuleValues (*dsp, shape, *preset);
}

void XCompilableComponent::xcreateEmptyPreset (juce::uint16 presetID)
{
    // Valid IDs are 0 to C_numPresets - 1. A refused ID only shows in the log, so callers look the
    // preset up afterwards to see whether it exists.
    if (presetID >= XModulePreset::C_numPresets)
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::xcreateEmptyPreset: Invalid Preset ID:" + juce::String (presetID));
        return;
    }

    auto preset = xmakePreset();
    preset->presetID = presetID;
    // Replaces whatever the slot held, so callers that want to keep an existing preset check for
    // it first.
    presets[presetID] = std::move (preset);
}

//==============================================================================
void XCompilableComponent::XimportCurrentValueFromResource (const juce::String& resourceName, juce::String& errorText)
{
    XModuleValueImport::XtakeFromResource (*this, resourceName, errorText);
}

//==============================================================================
void XCompilableComponent::XgetModuleParameterRange (juce::uint8 parameter, double& maximum, double& minimum,
                                                     int& rawMaximum, int& rawMinimum, juce::String& unit)
{
    // Cleared first so that a missing definition, or a parameter of another type, leaves zeros and
    // an empty unit instead of the caller's old contents.
    maximum = minimum = 0.0;
    rawMaximum = rawMinimum = 0;
    unit.clear();

    auto* dsp = XgetDSPModuleDefinition();
    auto* definitionOfParameter = dsp != nullptr ? dynamic_cast<XDSPParameterDefinition*> (dsp->XgetParameter (parameter))
                                                 : nullptr;

    if (definitionOfParameter == nullptr)
        return;

    // Raw values are integers with the decimals shifted out. With precision 2 the scale is 100, so
    // a raw maximum of 1250 gives 12.5; with precision 0 raw and scaled values are equal.
    const double scale = std::pow (10.0, (double) definitionOfParameter->XgetPrecision());
    rawMaximum = definitionOfParameter->XgetMaximum();
    rawMinimum = definitionOfParameter->XgetMinimum();
    maximum = rawMaximum / scale;
    minimum = rawMinimum / scale;
    unit = definitionOfParameter->XgetUnit();
}

// Resets the whole module to its defaults, then lays the values of a named resource over them if
// the definition calls for it. The import has to follow the reset, which would otherwise overwrite
// it.
void XCompilableComponent::XapplyDefaultValueToModule()
{
    xreGenerateCurrentValueList (true, false, 0);

    if (auto* dsp = XgetDSPModuleDefinition(); dsp != nullptr && dsp->XisDefinedParam())
    {
        juce::String ignored;
        XimportCurrentValueFromResource (dsp->XgetName() + C_definedParamSuffix, ignored);
    }

    // Key 0 with true is sent after a change to many values; XsetCurrentValue sends the one key
    // with false instead.
    xnotifyCurrentValueUpdated (0, true);
    XpropagateParentModifiedState (true);
}

// Puts no-preset parameters back to their defaults for one channel. Only those duplicated per
// channel, or per channel and aux, are touched.
void XCompilableComponent::XresetNoPresetValueParamToModule (juce::uint8 channel)
{
    auto* dsp = XgetDSPModuleDefinition();

    if (dsp == nullptr || currentValues == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, compilableComponentValuesDefinitionMissing);
    }
    else
    {
        for (auto id : dsp->XgetParameterIDs())
        {
            auto* parameter = dsp->XgetParameter (id);

            if (parameter == nullptr)
            {
                XLogger::Xlog (XLOG_ERROR, XCurrentValueGeneration::C_parameterMissingLog + juce::String ((int) id));
                continue;
            }

            const auto policy = parameter->XgetDuplicatePolicy();

            if (! parameter->XisNoPreset()
                || (policy != XParameterDefinition::XDUP_CHANNEL && policy != XParameterDefinition::XDUP_CHANNEL_AUX))
                continue;

            if (! currentValues->XsetValue (parameter->XgetModuleType(), channel, 0, (juce::uint8) id,
                                            parameter->XgetDefaultValue()))
                XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::xreGenerateCurrentValueList: Error setting parameter ID:"
                                               + juce::String ((int) id));
        }
    }

    xnotifyCurrentValueUpdated (0, true);
    XpropagateParentModifiedState (true);
}

// Limits a new crossing frequency to the range between its neighbours and returns it; nothing is
// stored. With crossings at 100, 1000 and 5000, a request of 6000 for the middle one returns 5000
// and one of 50 returns 100.
int XCompilableComponent::XkeepCrossingInOrder (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux,
                                                juce::uint8 parameter, int value)
{
    auto* dsp = XgetDSPModuleDefinition();

    if (dsp == nullptr)
        return value;

    // Crossings are recognised by name alone, for example "Low/Mid Frequency", so renaming such a
    // parameter in a definition can switch its limiting off.
    auto isCrossing = [dsp] (int id)
    {
        auto* definition = dsp->XgetParameter (id);
        return definition != nullptr && definition->XgetName().endsWith (" Frequency") && definition->XgetName().containsChar ('/');
    };

    if (! isCrossing (parameter))
        return value;

    // The crossings split the signal low to high in the order of their ids.
    juce::Array<int> crossings;

    for (auto id : dsp->XgetParameterIDs())
        if (isCrossing (id))
            crossings.addUsingDefaultSort (id);

    const int index = crossings.indexOf (parameter);
    juce::var neighbour;

    // A neighbour without a current value sets no limit. The index check matters because an
    // out-of-range read of a juce::Array yields 0, which would pass for a parameter ID.
    if (index > 0 && XgetCurrentValue (moduleType, channel, aux, (juce::uint8) crossings[index - 1], neighbour))
        value = juce::jmax (value, (int) neighbour);

    // Applied last, so the upper neighbour wins if the stored neighbours are themselves out of
    // order: with 800 below and 500 above, a request of 600 becomes 800 and then 500.
    if (index + 1 < crossings.size() && XgetCurrentValue (moduleType, channel, aux, (juce::uint8) crossings[index + 1], neighbour))
        value = juce::jmin (value, (int) neighbour);

    return value;
}

// False means the module has no list or no such key; value is then left untouched, so a caller's
// default survives.
bool XCompilableComponent::XgetCurrentValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux,
                                             juce::uint8 parameter, juce::var& value)
{
    if (currentValues == nullptr)
        return false;

    auto* stored = currentValues->XgetValue (XModuleValue::XmakeKey (moduleType, channel, aux, parameter));

    if (stored == nullptr)
        return false;

    value = stored->value;
    return true;
}

// Listeners hear of a change only after it has been stored. XkeepCrossingInOrder is not called
// here, so a caller that needs ordered crossings passes the value through it first.
bool XCompilableComponent::XsetCurrentValue (juce::uint8 moduleType, juce::uint8 channel, juce::uint8 aux,
                                             juce::uint8 parameter, const juce::var& value)
{
    if (currentValues == nullptr || ! currentValues->XsetValue (moduleType, channel, aux, parameter, value))
        return false;

    xnotifyCurrentValueUpdated ((unsigned int) XModuleValue::XmakeKey (moduleType, channel, aux, parameter), false);
    XpropagateParentModifiedState (true);
    return true;
}

// Makes the destination match the source. A missing or empty source therefore removes the
// destination preset and still counts as success.
bool XCompilableComponent::XcopyPreset (juce::uint16 source, juce::uint16 destination)
{
    if (destination >= XModulePreset::C_numPresets)
        return false;

    auto* from = XgetPreset (source);

    if (from == nullptr || from->XgetNumValues() == 0)
    {
        presets.XremovePreset (destination);
        return true;
    }

    if (presets.XgetPreset (destination) == nullptr)
        xcreateEmptyPreset (destination);

    if (presets.XgetPreset (destination) == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XDSPModuleComponent::XcopyPreset: Error copying Preset to ID:" + juce::String (destination));
        return false;
    }

    presets[destination]->XcopyPreset (from);
    return true;
}

// Merges one preset's values into a list that may already hold those of other modules. The list
// gets plain pointers while the preset keeps ownership, so entries must not be used after the
// preset is gone. The listing keeps ownerName by address, so that string must outlive it.
void XCompilableComponent::XfillModulePresetList (juce::Array<XModuleValue*>& list, juce::uint16 presetID,
                                                  const juce::String& ownerName)
{
    auto* preset = XgetPreset (presetID);
    auto* dsp = XgetDSPModuleDefinition();

    if (preset == nullptr || dsp == nullptr)
        return;

    const auto lessThan = [] (const XModuleValue& a, const XModuleValue& b)
    {
        const auto& x = *a.listing;
        const auto& y = *b.listing;
        if (const int byOwner = x.ownerName->compare (*y.ownerName); byOwner != 0)  return byOwner < 0;
        if (const int module = x.moduleName->compare (*y.moduleName); module != 0) return module < 0;
        if (x.listingChannel != y.listingChannel)                                  return x.listingChannel < y.listingChannel;
        if (x.listingAux != y.listingAux)                                          return x.listingAux < y.listingAux;
        return a.description.dspParamID < b.description.dspParamID;
    };

    for (auto& [key, value] : preset->values)
    {
        auto* parameter = dynamic_cast<XDSPParameterDefinition*> (dsp->XgetParameter (value->description.dspParamID));

        if (parameter == nullptr)
            continue;

        if (value->listing == nullptr)
        {
            auto listing = std::make_unique<XModuleValueListing>();
            listing->ownerName = &ownerName;
            listing->moduleName = &compName;
            listing->listingChannel = value->description.dspChannelID;
            // Modules without aux get -1, which sorts before the real index 0 and cannot be
            // mistaken for it.
            listing->listingAux = dsp->XisUseAux() ? (int) value->description.dspAuxID : -1;
            listing->parameterName = &parameter->XgetName();
            listing->displayText = parameter->XconvertRawValueToDisplayString (XModuleValue::XtoInt (value->value)) + parameter->XgetUnit();
            value->listing = std::move (listing);
        }

        if (parameter->XgetModuleType() == 1 || parameter->XisNoPreset())
            continue;

        // The first place whose entry sorts after the value: equal entries keep their order.
        int low = 0, high = list.size();

        // Relies on the list having been filled in this same order. With four entries index 2 is
        // tried first; if the value does not sort before it, only index 3 is left to try.
        while (low < high)
        {
            const int middle = (low + high) / 2;

            if (lessThan (*value, *list.getUnchecked (middle)))
                high = middle;
            else
                low = middle + 1;
        }

        list.insert (low, value.get());
    }
}

// Fills the copy buffer from the current values. The definition name and group counts go along, so
// the contents can be told apart by module kind and size.
bool XCompilableComponent::XsetCurrentValueToParamCopyBuffer()
{
    auto* dsp = XgetDSPModuleDefinition();

    if (dsp == nullptr || currentValues == nullptr)
        return false;

    auto& buffer = C_globalModuleParamCopyBuffer();
    buffer.values.clear();
    buffer.definitionName = dsp->XgetName();
    buffer.numChannels = numInGroups;
    buffer.numAux = numOutGroups;
    buffer.numBands = numBands;
    buffer.XcopyPreset (currentValues.get());
    return true;
}

bool XCompilableComponent::XsetCurrentValueToPreset (juce::uint16 presetID)
{
    auto* dsp = XgetDSPModuleDefinition();

    // Having nothing to store counts as success, so a caller does not take such a module for a
    // failure.
    if (dsp == nullptr || dsp->XisNoPreset())
        return true;

    if (currentValues == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XsetCurrentValueToPreset: Current value does not exists!");
        return false;
    }

    const auto refuse = [presetID]
    {
        XLogger::Xlog (XLOG_ERROR, "XCompilableComponent::XsetCurrentValueToPreset: Error copying Preset ID:" + juce::String (presetID));
        return false;
    };

    if (presetID >= XModulePreset::C_numPresets)
        return refuse();

    if (presets.XgetPreset (presetID) == nullptr)
        xcreateEmptyPreset (presetID);

    if (presets.XgetPreset (presetID) == nullptr)
        return refuse();

    presets[presetID]->XcopyPreset (currentValues.get());
    return true;
}

// Counts values rather than parameters: one limited-power parameter set to 1 on three of four
// channels adds 3.
int XCompilableComponent::XcheckNumberOfLimitedPowerDSPParameter()
{
    auto* dsp = XgetDSPModuleDefinition();

    if (dsp == nullptr || currentValues == nullptr)
        return 0;

    int count = 0;

    for (auto id : dsp->XgetParameterIDs())
    {
        auto* parameter = dynamic_cast<XDSPParameterDefinition*> (dsp->XgetParameter (id));

        if (parameter == nullptr || ! parameter->XisLimitedPower())
            continue;

        for (const auto& [key, value] : currentValues->values)
            if (value->description.dspParamID == (juce::uint8) id && XModuleValue::XtoInt (value->value) == 1)
                ++count;
    }

    return count;
}
