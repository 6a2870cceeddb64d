// The parameter records of a compilable DSP module in the netlist: the value
// each parameter has when the processor loads the design, the module's entry
// in the netlist's module lists and, on the older family, its name.

#include "XDSPCompilableComponent.h"

#include <base/core/XLogger.h>
#include <base/images/XDSPOstrevinNetlist.h>
#include <base/images/XDSPPelmorNetlist.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/utilities/XUtility.h>

#include <charconv>
#include <string>

namespace
{
    constexpr juce::uint8 dspCompilableComponentParamsWholeModuleChannel = 255;

    /** The limits of one netlist, by the family's processor. */
    struct DspCompilableComponentParamsXNetlistLimits
    {
        juce::uint32 parameters;
        juce::uint32 meters;
    };

    DspCompilableComponentParamsXNetlistLimits dspCompilableComponentParamsLimitsOf (int dspType) noexcept
    {
        return dspType == 1 ? DspCompilableComponentParamsXNetlistLimits { 0x4000, 0x800 } : DspCompilableComponentParamsXNetlistLimits { 0xFFE, 0x400 };
    }

    /** Parameters of these module types report a level, which the processor
        counts against its meter capacity. */
    bool dspCompilableComponentParamsIsMeter (juce::uint8 moduleType) noexcept
    {
        return moduleType == 1 || moduleType == 5 || moduleType == 9;
    }

    /** Counts one more and tells whether it still fits: the count before it
        must be below the limit, so a netlist holds at most limit of them and
        the refused one shows in the count the caller reports. */
    bool dspCompilableComponentParamsCountWithin (juce::uint32& count, juce::uint32 limit) noexcept
    {
        return count++ < limit;
    }

    const char* const dspCompilableComponentParamsDefinitionMissing = "XDSPCompilableComponent::XwriteNetlistParam: Cannot obtain Module Definition. Netlist build failed";
    const char* const dspCompilableComponentParamsParameterMissing = "XDSPCompilableComponent::XwriteNetlistParam: Not able to locate parameter Definition for ID:";
    const char* const unknownNetlist = "XDSPCompilableComponent::XwriteNetlistParam: Cannot determine what netlist to write to";
    const char* const moduleListFull = "XDSPCompilableComponent::XwriteNetlistParam: Cannot write module ID or name. Netlist build failed";
}

//==============================================================================
XDSPModuleDefinition* XDSPCompilableComponent::xcurrentDefinition()
{
    xtakeDefinition();
    return moduleDefinition;
}

void XDSPCompilableComponent::xparameterWalkShape (int& channels, int& aux)
{
    const auto dspType = XgetDSPDeviceType();

    if (dspType == 1)
    {
        channels = juce::jmax (1, numInGroups);
    }
    else if (dspType == 0)
    {
        // A physical IO module may connect fewer channels than its points
        // suggest; its parameters follow the channels really connected.
        const auto physicalIn = XgetPhysicalInputConnection();
        const auto physicalOut = XgetPhysicalOutputConnection();

        if (physicalIn != numInPoints && physicalIn > 0)
            channels = physicalIn;
        else if (physicalOut != numOutPoints && physicalOut > 0)
            channels = physicalOut;
        else
            channels = juce::jmax (1, numInGroups);
    }
    else
    {
        channels = 0;
    }

    aux = numOutGroups > 0 ? numOutGroups : juce::jmax (1, bandCount);
}

bool XDSPCompilableComponent::xpolicySelects (int policy, int i, int j, int channels, juce::uint8& channel) noexcept
{
    const bool wholeModule = i == channels;

    switch (policy)
    {
        case XParameterDefinition::XDUP_MODULE:       channel = dspCompilableComponentParamsWholeModuleChannel; return wholeModule && j == 0;
        case XParameterDefinition::XDUP_CHANNEL:      channel = (juce::uint8) i;    return ! wholeModule && j == 0;
        case XParameterDefinition::XDUP_AUX:          channel = dspCompilableComponentParamsWholeModuleChannel; return wholeModule;
        case XParameterDefinition::XDUP_AUX_CHNL0:    channel = 0;                  return wholeModule;
        case XParameterDefinition::XDUP_CHANNEL_AUX:  channel = (juce::uint8) i;    return ! wholeModule;
        default:                                      return false;
    }
}

bool XDSPCompilableComponent::xoutsideChannelLimits (const XDSPParameterDefinition& parameter, int i) const noexcept
{
    // Only the hardware module has channel limits; elsewhere these parameters
    // have no channel to act on.
    return (parameter.XisMicPreParam() && i >= firstChannelLimit)
        || (parameter.XisHWLogicOutParam() && i >= secondChannelLimit)
        || (parameter.XisUSBControlParam() && (i % 2 != 0 || i >= firstChannelLimit));
}

//==============================================================================
bool XDSPCompilableComponent::XwriteNetlistParam (juce::uint32& parameterCount, juce::uint32& meterCount,
                                                  XDSPKavrelNetlist* netlist)
{
    auto* def = xcurrentDefinition();

    if (def == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, dspCompilableComponentParamsDefinitionMissing);
        return false;
    }

    if (netlist == nullptr)
    {
        XLogger::Xlog (XLOG_ERROR, unknownNetlist);
        return false;
    }

    const auto dspType = XgetDSPDeviceType();
    const auto limits = dspCompilableComponentParamsLimitsOf (dspType);
    auto* ostrevin = dspType == 0 ? dynamic_cast<XDSPOstrevinNetlist*> (netlist) : nullptr;
    auto* pelmor = dspType == 1 ? dynamic_cast<XDSPPelmorNetlist*> (netlist) : nullptr;
    const auto id = (juce::uint16) componentID;
    const auto& name = def->XgetName();

    int channels = 0, aux = 0;
    xparameterWalkShape (channels, aux);
    std::string target;

    for (int i = 0; ! def->XgetParameterIDs().isEmpty() && i <= channels; ++i)
    {
        for (int j = 0; j < aux; ++j)
        {
            for (auto p : def->XgetParameterIDs())
            {
                auto* parameter = dynamic_cast<XDSPParameterDefinition*> (def->XgetParameter (p));

                if (parameter == nullptr)
                {
                    XLogger::Xlog (XLOG_ERROR, dspCompilableComponentParamsParameterMissing + juce::String ((int) p));
                    continue;
                }

                if (parameter->XisNonCurrentValue())
                    continue;

                if (xoutsideChannelLimits (*parameter, i))
                    continue;

                juce::uint8 channel = 0;

                if (! xpolicySelects (parameter->XgetDuplicatePolicy(), i, j, channels, channel))
                    continue;

                if (! dspCompilableComponentParamsCountWithin (parameterCount, limits.parameters))
                    return false;

                const auto moduleType = parameter->XgetModuleType();
                const auto auxByte = (juce::uint8) j;
                const auto parameterByte = (juce::uint8) p;
                const auto key = XModuleValue::XmakeKey (moduleType, channel, auxByte, parameterByte);
                const auto* current = currentValues != nullptr ? currentValues->XgetValue (key) : nullptr;
                const auto& value = current != nullptr ? current->value : parameter->XgetDefaultValue();

                if (ostrevin != nullptr)
                {
                    if (! (ostrevin->XwriteNextModuleNumber (id)
                           && ostrevin->XwriteNextModType (moduleType)
                           && ostrevin->XwriteNextChannel (channel)
                           && ostrevin->XwriteNextAux (auxByte)
                           && ostrevin->XwriteNextParameterNumber (parameterByte)
                           && ostrevin->XwriteNextDefaultValue (XModuleValue::XtoInt (value))))
                        return false;
                }
                else if (pelmor != nullptr)
                {
                    const auto valueType = parameter->XgetValueType();
                    XDSPKavrelParameterID::XwriteProtocolTarget (target, (XPelmorProcessType) XdeterminePelmorProcessType (valueType),
                                                                 name, id, moduleType, channel, auxByte, parameterByte);
                    bool written = false;

                    if (valueType == XVALUE_TYPE_INT)
                    {
                        char digits[12];
                        const auto end = std::to_chars (digits, digits + sizeof (digits), XModuleValue::XtoInt (value)).ptr;
                        written = pelmor->XwriteNumericParameter (target.data(), target.size(), digits, (size_t) (end - digits));
                    }
                    else
                    {
                        const auto text = XUtility::XconvertVarDataValueToString (value, valueType);
                        written = pelmor->XwriteParameterTarget (juce::String::fromUTF8 (target.data(), (int) target.size()),
                                                                 text.isEmpty() ? C_spaceString : text);
                    }

                    if (! written)
                        return false;
                }
                else
                {
                    XLogger::Xlog (XLOG_ERROR, unknownNetlist);
                    return false;
                }

                if (dspCompilableComponentParamsIsMeter (moduleType) && ! dspCompilableComponentParamsCountWithin (meterCount, limits.meters))
                    return false;
            }
        }
    }

    if (netlist->XgetCoreCount() > 0)
    {
        if (! netlist->XwriteNextPermID (id) || ! netlist->XwriteNextDynamicID (sequenceNumber))
        {
            XLogger::Xlog (XLOG_ERROR, moduleListFull);
            return false;
        }
    }

    if (ostrevin != nullptr && ! ostrevin->XwriteNextModuleName (name))
    {
        XLogger::Xlog (XLOG_ERROR, moduleListFull);
        return false;
    }

    return true;
}
