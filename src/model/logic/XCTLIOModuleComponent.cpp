/*
 * Maps between a control's display range and the raw DSP range of the parameter behind it, and
 * stores both ranges with the block. xrawFromDisplay does the scaling and xforwardRaw passes the
 * result to the proxy, which may be absent or offline. XchooseKindForControl picks the block kind
 * from the control's parameter type and range width.
 */
#include "XCTLIOModuleComponent.h"

#include <model/component/XComponentXML.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/controls/XDSPProxySeam.h>

#include <base/core/XLogger.h>
#include <definitions/modules/XParameterDefinition.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

const juce::String XCTLIOModuleComponent::C_uiMaxTag (XComponentXML::XmakeTag ("UI_MAX"));
const juce::String XCTLIOModuleComponent::C_uiMinTag (XComponentXML::XmakeTag ("UI_MIN"));
const juce::String XCTLIOModuleComponent::C_uiStepTag (XComponentXML::XmakeTag ("UI_STEP"));
const juce::String XCTLIOModuleComponent::C_dspMaxTag (XComponentXML::XmakeTag ("DSP_MAX"));
const juce::String XCTLIOModuleComponent::C_dspMinTag (XComponentXML::XmakeTag ("DSP_MIN"));

namespace
{
    /** The shortest text that reads back as the same double: a range cut to
        six digits would move the ends of a wide range. */
    juce::String realText (double value)
    {
        char text[40];

        // 0.5 is exact at 6 digits, while 2147483647 needs 10. Seventeen digits are enough for any
        // finite double, so the loop needs no further fallback.
        for (int digits = 6; digits <= 17; ++digits)
        {
            std::snprintf (text, sizeof (text), "%.*g", digits, value);

            if (std::strtod (text, nullptr) == value)
                break;
        }

        return text;
    }

    double readReal (const juce::XmlElement* element, const juce::String& tag, double absent)
    {
        const auto* value = XComponentXML::XfindValue (element, tag);
        return value != nullptr ? value->getDoubleValue() : absent;
    }
}

//==============================================================================
void XCTLIOModuleComponent::XobjectInitialize()
{
    parameterProxy = nullptr;
    dspMaximum = C_initialDSPMaximum;
    dspMinimum = C_initialDSPMinimum;
    uiMaximum = C_initialUIMaximum;
    uiMinimum = C_initialUIMinimum;
    uiStep = C_initialUIMaximum;
    XCTLCompilableComponent::XobjectInitialize();
}

void XCTLIOModuleComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XCTLCompilableComponent::XobjectClone (target, copy);

    if (dynamic_cast<XCTLIOModuleComponent*> (target) == nullptr)
        XLogger::Xlog (XLOG_ERROR, "XCTLIOModuleComponent::XobjectClone: Invalid object type!");
}

bool XCTLIOModuleComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XCTLCompilableComponent::XloadXMLAttribute (element))
        return false;

    uiMaximum = readReal (element, C_uiMaxTag, C_initialUIMaximum);
    uiMinimum = readReal (element, C_uiMinTag, C_initialUIMinimum);
    uiStep = readReal (element, C_uiStepTag, C_initialUIMaximum);
    // The DSP limits are read as integers, the display limits as doubles, matching how they are
    // written.
    dspMaximum = XComponentXML::XreadInt (element, C_dspMaxTag, C_initialDSPMaximum);
    dspMinimum = XComponentXML::XreadInt (element, C_dspMinTag, C_initialDSPMinimum);
    return true;
}

bool XCTLIOModuleComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    return XCTLCompilableComponent::XupdateXMLAttribute (stream, second, third)
        && XComponentXML::XwriteRaw (stream, C_uiMaxTag, realText (uiMaximum))
        && XComponentXML::XwriteRaw (stream, C_uiMinTag, realText (uiMinimum))
        && XComponentXML::XwriteRaw (stream, C_uiStepTag, realText (uiStep))
        && XComponentXML::XwriteInt (stream, C_dspMaxTag, dspMaximum)
        && XComponentXML::XwriteInt (stream, C_dspMinTag, dspMinimum);
}

//==============================================================================
bool XCTLIOModuleComponent::XneedToProcessModule (const juce::uint8*)
{
    return true;
}

// The binary test comes first, since a binary parameter whose range is 1 wide would otherwise
// become a logic block.
KavrelObjectID XCTLIOModuleComponent::XchooseKindForControl (XControlBaseComponent& control)
{
    if (control.controlKind == 1 && control.parameterDefinition != nullptr
        && control.parameterDefinition->XgetValueType() == XVALUE_TYPE_BINARY)
        return C_binaryIOID;

    // Subtracted in 64 bits because the widest range, -2147483647 to 2147483647, does not fit an
    // int. A range of 0 to 1 gives a logic block, -100 to 100 a numeric one.
    if ((juce::int64) control.XgetDSPMaxValue() - (juce::int64) control.XgetDSPMinValue() == 1)
        return C_logicIOID;

    return C_numericIOID;
}

//==============================================================================
bool XCTLIOModuleComponent::xrawFromDisplay (double x, juce::int64& raw) const
{
    const double width = uiMaximum - uiMinimum;

    // A zero width would divide by zero, and NaN or infinity has no raw value; raw is left unset
    // in both cases.
    if (width == 0.0 || ! std::isfinite (x))
        return false;

    // With a display range of -10 to 10 and a DSP range of -100 to 100, x = 2.5 gives 200 * 12.5 /
    // 20 = 125, so raw becomes 25. Nothing is clamped: x = 20 gives 300 and raw 200.
    const double scaled = ((double) dspMaximum - (double) dspMinimum) * (x - uiMinimum) / width;

    // Converting a double outside the 64-bit range to an integer is undefined. The limit stays
    // below that range's end of about 9.22e18, which leaves room for adding dspMinimum.
    if (! std::isfinite (scaled) || std::abs (scaled) > 9.0e18)
        return false;

    // The fraction is cut from the offset, not from the final value: an offset of 99.5 above -100
    // gives -1.
    raw = (juce::int64) dspMinimum + (juce::int64) std::trunc (scaled);
    return true;
}

void XCTLIOModuleComponent::xforwardRaw (juce::int64 raw)
{
    // A value that arrives while the proxy is offline is dropped here, not queued.
    if (parameterProxy == nullptr || ! parameterProxy->XisProxyOnline())
        return;

    // Raw values that fit go out as a plain int, larger ones such as 3000000000 as a 64-bit var,
    // so nothing is cut off.
    juce::var value = raw >= std::numeric_limits<int>::min() && raw <= std::numeric_limits<int>::max()
                          ? juce::var ((int) raw) : juce::var (raw);
    // 0: the proxy keeps its own pacing.
    parameterProxy->XupdateNetwork (value, false, 0);
}

// Dereferences the proxy without a check, so callers test it for null first, as xexchangeValue
// does.
bool XCTLIOModuleComponent::xisValueReceived() const
{
    return parameterProxy->XisValueReceived();
}
