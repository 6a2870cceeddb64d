#include "XControlDialComponent.h"
#include <model/component/XWebAppend.h>
#include "XControlWidgetRules.h"

#include <base/core/XLogger.h>
#include <base/parameters/XDSP3rdPartyParameterID.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/utilities/XUtility.h>
#include <base/utilities/XStoreIfChanged.h>
#include <definitions/modules/XParameterDefinition.h>
#include <model/component/XComponentXML.h>
#include <model/controls/XControlValueRules.h>

#include <cstdio>

const juce::String XControlDialComponent::C_dialTypeTag (XComponentXML::XmakeTag ("DIAL_TYPE"));
const juce::String XControlDialComponent::C_maxLabelTag (XComponentXML::XmakeTag ("MAX_LABEL"));
const juce::String XControlDialComponent::C_minLabelTag (XComponentXML::XmakeTag ("MIN_LABEL"));
const juce::String XControlDialComponent::C_optionLabelTag (XComponentXML::XmakeTag ("OPTION_LABEL"));
const juce::String XControlDialComponent::C_radioLabelTag (XComponentXML::XmakeTag ("RADIO_LABEL"));
const juce::String XControlDialComponent::C_knobColorNameTag (XComponentXML::XmakeTag ("KNOB_COLOR"));
const juce::String XControlDialComponent::C_railColorNameTag (XComponentXML::XmakeTag ("RAIL_COLOR"));
const juce::String XControlDialComponent::C_ctlRemapTag (XComponentXML::XmakeTag ("CTL_REMAP"));
const juce::String XControlDialComponent::C_ctlRemapMaxTag (XComponentXML::XmakeTag ("CTL_REMAP_MAX"));
const juce::String XControlDialComponent::C_ctlRemapMinTag (XComponentXML::XmakeTag ("CTL_REMAP_MIN"));
const juce::String XControlDialComponent::C_ctlRemapDecTag (XComponentXML::XmakeTag ("CTL_REMAP_DEC"));
const juce::String XControlDialComponent::C_ctlRemapUnitTag (XComponentXML::XmakeTag ("CTL_REMAP_UNIT"));
const juce::String XControlDialComponent::C_optionNotextInputTag (XComponentXML::XmakeTag ("NO_TEXT_INPUT"));
const juce::String XControlDialComponent::C_qevconsoleDialTypeTag (XComponentXML::XmakeTag ("DEF_NAME"));

namespace
{
    constexpr int controlDialComponentDefaultWidth = 50;
    constexpr int controlDialComponentDefaultHeight = 100;

    // A decimals count from a file could ask printf for any width; no display
    // value carries more than a double's digits.
    constexpr int maximumShownDecimals = 17;

    juce::String generalNumber (double value)
    {
        char text[64];
        std::snprintf (text, sizeof (text), "%g", value);
        return text;
    }

    bool hasCustomColours (int kind)
    {
        return kind == 9 || kind == 10 || kind == 11;
    }
}

//==============================================================================
void XControlDialComponent::XobjectInitialize()
{
    dialType = 2;
    maxLabel.clear();
    minLabel.clear();
    optionLabel.clear();
    radioLabel.clear();
    knobColour.clear();
    railColour.clear();
    noTextInput = false;
    remap = false;
    remapMaximum = remapMinimum = 0.0;
    remapDecimals = 0;
    remapUnit.clear();
    remappedText.clear();

    XControlBaseComponent::XobjectInitialize();

    onlineReady = false;
    compWidth = controlDialComponentDefaultWidth;
    compHeight = controlDialComponentDefaultHeight;
}

void XControlDialComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XControlBaseComponent::XobjectClone (target, copy);

    auto* dial = XControlWidgetRules::XcloneTarget<XControlDialComponent> (target, "XControlDialComponent::XobjectClone: Invalid object type!");

    if (dial == nullptr)
        return;

    dial->dialType = dialType;
    dial->maxLabel = maxLabel;
    dial->minLabel = minLabel;
    dial->optionLabel = optionLabel;
    dial->radioLabel = radioLabel;
    dial->knobColour = knobColour;
    dial->railColour = railColour;
    dial->noTextInput = noTextInput;
    dial->remap = remap;
    dial->remapMaximum = remapMaximum;
    dial->remapMinimum = remapMinimum;
    dial->remapDecimals = remapDecimals;
    dial->remapUnit = remapUnit;
    dial->remappedText = remappedText;
}

//==============================================================================
bool XControlDialComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    dialType = XComponentXML::XreadInt (element, C_dialTypeTag, 0);
    maxLabel = XComponentXML::XreadText (element, C_maxLabelTag, {});
    minLabel = XComponentXML::XreadText (element, C_minLabelTag, {});
    optionLabel = XComponentXML::XreadText (element, C_optionLabelTag, {});
    radioLabel = XComponentXML::XreadText (element, C_radioLabelTag, {});
    knobColour = XComponentXML::XreadText (element, C_knobColorNameTag, {});
    railColour = XComponentXML::XreadText (element, C_railColorNameTag, {});
    noTextInput = XComponentXML::XreadFlag (element, C_optionNotextInputTag);
    remap = XComponentXML::XreadFlag (element, C_ctlRemapTag);
    remapMaximum = XComponentXML::XreadDouble (element, C_ctlRemapMaxTag, 1.0);
    remapMinimum = XComponentXML::XreadDouble (element, C_ctlRemapMinTag, 0.0);
    remapDecimals = XComponentXML::XreadInt (element, C_ctlRemapDecTag, 0);
    remapUnit = XComponentXML::XreadText (element, C_ctlRemapUnitTag, {});
    consoleKindName = XComponentXML::XreadText (element, C_qevconsoleDialTypeTag, {});

    if (dialType == 0 && consoleKindName.isNotEmpty())
        dialType = XControlWidgetRules::XkindOfOlderName (consoleKindName,
            { "Dial", "VerticalSlider", "HorizontalSlider", "TextDial", "UpDownDial", "UpDownScaleDial", "OptionDial" });

    return true;
}

bool XControlDialComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm)
{
    if (! XControlBaseComponent::XupdateXMLAttribute (stream, withDefinition, olderPanelForm))
        return false;

    auto text = [stream] (const juce::String& tag, const juce::String& value)
    {
        return value.isEmpty() || XComponentXML::XwriteText (stream, tag, value);
    };

    bool ok = dialType == 0 || XComponentXML::XwriteInt (stream, C_dialTypeTag, dialType);
    ok = ok && text (C_maxLabelTag, maxLabel) && text (C_minLabelTag, minLabel) && text (C_optionLabelTag, optionLabel)
            && text (C_radioLabelTag, radioLabel) && text (C_knobColorNameTag, knobColour) && text (C_railColorNameTag, railColour);
    ok = ok && (! noTextInput || XComponentXML::XwriteFlag (stream, C_optionNotextInputTag));

    if (ok && remap)
        ok = XComponentXML::XwriteFlag (stream, C_ctlRemapTag)
          && XComponentXML::XwriteRaw (stream, C_ctlRemapMaxTag, generalNumber (remapMaximum))
          && XComponentXML::XwriteRaw (stream, C_ctlRemapMinTag, generalNumber (remapMinimum))
          && XComponentXML::XwriteInt (stream, C_ctlRemapDecTag, remapDecimals)
          && XComponentXML::XwriteText (stream, C_ctlRemapUnitTag, remapUnit);

    ok = ok && (! olderPanelForm || text (C_qevconsoleDialTypeTag, consoleKindName));
    return ok;
}

//==============================================================================
void XControlDialComponent::XgetDSPRange (int& lo, int& hi) const
{
    if (parameterDefinition != nullptr)
    {
        lo = parameterDefinition->XgetMinimum();
        hi = parameterDefinition->XgetMaximum();
    }
    else if (controlKind == 2 && thirdPartyParameterCache != nullptr)
    {
        lo = thirdPartyParameterCache->dspMin;
        hi = thirdPartyParameterCache->dspMax;
    }
    else if ((controlKind == 3 || controlKind == 4) && genericParameterCache != nullptr)
    {
        lo = genericParameterCache->dspMin;
        hi = genericParameterCache->dspMax;
    }
    else
    {
        lo = uiMin;
        hi = uiMax;
    }
}

juce::String XControlDialComponent::XformatRemapValue (double value) const
{
    char text[400];
    std::snprintf (text, sizeof (text), "%.*f", juce::jlimit (0, maximumShownDecimals, remapDecimals), value);
    return text;
}

juce::String XControlDialComponent::xremappedTextOf (int dspRaw)
{
    int lo = 0, hi = 0;
    XgetDSPRange (lo, hi);

    // An empty DSP range shows its one value at the bottom of the remap range.
    const double span = (double) hi - (double) lo;
    const double x = span == 0.0 ? remapMinimum
                                 : (remapMaximum - remapMinimum) * ((double) dspRaw - (double) lo) / span + remapMinimum;

    remappedText = XformatRemapValue (x);

    if (showUnit)
        remappedText << remapUnit;

    return remappedText;
}

int XControlDialComponent::xremapToDSP (double display) const
{
    int lo = 0, hi = 0;
    XgetDSPRange (lo, hi);

    const double span = remapMaximum - remapMinimum;

    if (span == 0.0)
        return lo;

    const double r = (display - remapMinimum) * ((double) hi - (double) lo) / span + (double) lo;
    return XUtility::XsaturateToInt (std::trunc (r));
}

juce::String XControlDialComponent::XgetDisplayString()
{
    if (! remap)
        return XControlBaseComponent::XgetDisplayString();

    return xremappedTextOf ((int) dspValue);
}

juce::String XControlDialComponent::XgetDSPDisplayStringFromDSPValue (int dspRaw)
{
    if (! remap)
        return XControlBaseComponent::XgetDSPDisplayStringFromDSPValue (dspRaw);

    return xremappedTextOf (dspRaw);
}

juce::var& XControlDialComponent::XconvertDisplayDoubleToDSPRawValue (double display)
{
    if (! remap)
        return XControlBaseComponent::XconvertDisplayDoubleToDSPRawValue (display);

    return XControlBaseComponent::XconvertDisplayDoubleToDSPRawValue (XconvertDSPtoDoubleDisplayValue (xremapToDSP (display)));
}

int XControlDialComponent::XconvertDisplayDoubleToDisplayRawValue (double display)
{
    if (! remap)
        return XControlBaseComponent::XconvertDisplayDoubleToDisplayRawValue (display);

    return XControlBaseComponent::XconvertDisplayDoubleToDisplayRawValue (XconvertDSPtoDoubleDisplayValue (xremapToDSP (display)));
}

int XControlDialComponent::XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (double display)
{
    if (! remap)
        return XControlBaseComponent::XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (display);

    return XControlBaseComponent::XconvertDisplayDoubleToDisplayRawValueWithoutMaxMinCheck (
        XconvertDSPtoDoubleDisplayValue (xremapToDSP (display)));
}

double XControlDialComponent::XconvertDisplayRawValueToDisplayDouble (int displayRaw)
{
    if (! remap)
        return XControlBaseComponent::XconvertDisplayRawValueToDisplayDouble (displayRaw);

    int lo = 0, hi = 0;
    XgetDSPRange (lo, hi);
    const double span = (double) hi - (double) lo;

    return span == 0.0 ? remapMinimum
                       : (remapMaximum - remapMinimum) * ((double) displayRaw - (double) lo) / span + remapMinimum;
}

//==============================================================================
bool XControlDialComponent::xradioRange (juce::int64& low, juce::int64& high, juce::int64& step, juce::int64& count)
{
    if (parameterDefinition != nullptr)
    {
        low = juce::jmax ((juce::int64) uiMin, (juce::int64) parameterDefinition->XgetMinimum());
        high = juce::jmin ((juce::int64) uiMax, (juce::int64) parameterDefinition->XgetMaximum());
        const int definitionStep = parameterDefinition->XgetStep();
        step = (uiStep == XControlValueRules::C_noLimitMax || uiStep < definitionStep) ? definitionStep : uiStep;
    }
    else
    {
        low = uiMin;
        high = uiMax;
        step = uiStep;
    }

    // A step of 0 or less offers no step values at all.
    if (step <= 0 || high < low)
    {
        count = -1;
        return false;
    }

    count = (high - low) / step;
    return true;
}

void XControlDialComponent::XgetRadioChoices (juce::StringArray& names, juce::Array<int>& values)
{
    names.clear();
    values.clear();

    juce::int64 low = 0, high = 0, step = 0, count = 0;

    if (! xradioRange (low, high, step, count) || count + 1 > C_maximumRadioChoices)
        return;

    for (juce::int64 k = count; k >= 0; --k)
    {
        const auto o = (int) (low + step * k);
        names.add (XgetDSPDisplayStirngFromDisplayRawValue (o) + " (" + juce::String (o) + ")");
        values.add ((int) ((juce::int64) o + 1));
    }
}

//==============================================================================
bool XControlDialComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XControlBaseComponent::XloadPropertyAttributes (list, editing, dragAndDrop);

    const bool readOnly = XControlWidgetRules::XisLockedReadOnly (*this, editing, dragAndDrop);
    const bool sheetReadOnly = ! (editing && dragAndDrop);

    list.XaddPropertyData (KPROP_DIAL_TYPE, readOnly, dialType);

    if (dialType != C_radioButtonKind)
    {
        list.XaddPropertyData (KPROP_MAX_VALUE_DISPLAY, readOnly, maxLabel);
        list.XaddPropertyData (KPROP_MIN_VALUE_DISPLAY, readOnly, minLabel);

        if (dialType != C_optionBoxKind)
            list.XaddPropertyData (KPROP_DISABLE_TEXT_INPUT, readOnly, noTextInput);

        if (hasCustomColours (dialType))
        {
            list.XaddPropertyData (KPROP_KNOB_COLOR, readOnly, knobColour);
            list.XaddPropertyData (KPROP_RAIL_COLOR, readOnly, railColour);
        }
    }

    if (dialType == C_optionBoxKind && controlKind >= 2 && controlKind <= 4)
        list.XaddPropertyData (KPROP_OPTION_VALUE_DISPLAY, readOnly, optionLabel);

    if (dialType == C_radioButtonKind)
    {
        const auto& names = XgetParameterStringList();
        juce::int64 low = 0, high = 0, step = 0, count = 0;
        const bool hasRange = xradioRange (low, high, step, count);

        if (! names.isEmpty() && hasRange && low < 0)
        {
            XControlWidgetRules::XaddActionValueRows (*this, list, readOnly);
        }
        else if (names.isEmpty() || ! hasRange || count + 1 > C_maximumRadioChoices)
        {
            list.XaddPropertyData (KPROP_CONTROL_ACTION_VALUE, readOnly, XgetDSPDisplayStringFromDSPValue (actionValue));
        }
        else
        {
            juce::StringArray choices;
            juce::Array<int> values;
            XgetRadioChoices (choices, values);
            list.XsetPropertyOptions (KPROP_CONTROL_ACTION_VALUE_OPTION, choices, values);
            list.XaddPropertyData (KPROP_CONTROL_ACTION_VALUE_OPTION, readOnly,
                                   XgetDSPDisplayStirngFromDisplayRawValue (actionValue) + " (" + juce::String (actionValue) + ")");
        }

        list.XaddPropertyData (KPROP_OVERRIDE_BUTTON_LABEL, readOnly, radioLabel);
        list.XremovePropertyData (KPROP_DISPLAY_UNIT);
    }

    if (remap)
    {
        list.XaddPropertyData (KPROP_REMAP_TO_MAX_VALUE, sheetReadOnly, XformatRemapValue (remapMaximum));
        list.XaddPropertyData (KPROP_REMAP_TO_MIN_VALUE, sheetReadOnly, XformatRemapValue (remapMinimum));
        list.XaddPropertyData (KPROP_REMAP_NUM_OF_DECIMAL, sheetReadOnly, remapDecimals + 1);
        list.XaddPropertyData (KPROP_REMAP_DISPLAY_UNIT, sheetReadOnly, remapUnit);

        for (auto id : { KPROP_UI_MAX_VALUE, KPROP_UI_MIN_VALUE, KPROP_UI_STEP_SIZE, KPROP_MAX_VALUE_DISPLAY, KPROP_MIN_VALUE_DISPLAY })
            list.XremovePropertyData (id);
    }

    return true;
}

bool XControlDialComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (XControlBaseComponent::XupdatePropertyAttributes (id, value))
        return true;

    bool changed = false;

    switch ((int) id)
    {
        case KPROP_CONTROL_ACTION_VALUE:
            changed = XControlWidgetRules::XeditActionValueText (*this, value);
            break;

        case KPROP_CONTROL_ACTION_VALUE_OPTION:
        {
            if (XgetParameterStringList().isEmpty())
                return false;

            juce::int64 low = 0, high = 0, step = 0, count = 0;
            const bool hasRange = xradioRange (low, high, step, count);

            if (hasRange && low < 0)
            {
                changed = XControlWidgetRules::XeditActionValueChoice (*this, value);
                break;
            }

            juce::StringArray choices;
            juce::Array<int> values;
            XgetRadioChoices (choices, values);
            const int index = choices.indexOf (value.toString());

            if (index < 0)
                return false;

            actionValue = values.getUnchecked (index) - 1;
            changed = true;
            break;
        }

        case KPROP_DIAL_TYPE:
        {
            const int kind = (int) value;
            changed = kind != dialType;
            dialType = kind;
            break;
        }

        case KPROP_MAX_VALUE_DISPLAY:       changed = XstoreIfChanged (maxLabel, value.toString()); break;
        case KPROP_MIN_VALUE_DISPLAY:       changed = XstoreIfChanged (minLabel, value.toString()); break;
        case KPROP_OPTION_VALUE_DISPLAY:    changed = XstoreIfChanged (optionLabel, value.toString()); break;
        case KPROP_KNOB_COLOR:              changed = XstoreIfChanged (knobColour, XControlWidgetRules::XcolourOf (value)); break;
        case KPROP_RAIL_COLOR:              changed = XstoreIfChanged (railColour, XControlWidgetRules::XcolourOf (value)); break;
        case KPROP_REMAP_DISPLAY_UNIT:      changed = XstoreIfChanged (remapUnit, value.toString()); break;
        case KPROP_OVERRIDE_BUTTON_LABEL:   changed = XstoreIfChanged (radioLabel, value.toString()); break;

        case KPROP_DISABLE_TEXT_INPUT:
        {
            const bool flag = (bool) value;
            changed = flag != noTextInput;
            noTextInput = flag;
            break;
        }

        case KPROP_REMAP_TO_MAX_VALUE:
        {
            const double bound = XUtility::XparseDouble (value.toString());

            if (bound == remapMaximum || bound <= remapMinimum)
                return false;

            remapMaximum = bound;
            changed = true;
            break;
        }

        case KPROP_REMAP_TO_MIN_VALUE:
        {
            const double bound = XUtility::XparseDouble (value.toString());

            if (bound == remapMinimum || bound >= remapMaximum)
                return false;

            remapMinimum = bound;
            changed = true;
            break;
        }

        case KPROP_REMAP_NUM_OF_DECIMAL:
        {
            const int decimals = (int) value - 1;
            changed = decimals != remapDecimals;
            remapDecimals = decimals;
            break;
        }

        default:
            return false;
    }

    if (changed)
        XpropagateParentModifiedState (true);

    return changed;
}

//==============================================================================
bool XControlDialComponent::XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                                               XWebControlHash& map, int& pageIndex, int& objectIndex)
{
    struct Kind { const char* type; const char* comment; const char* box; };
    static const Kind kinds[] = {
        { "Dial",                   "Round Dial",                               "XDialObject" },
        { "VerticalSlider",         "Vertical Slider",                          "XVerticalSliderObject" },
        { "HorizontalSlider",       "Horizontal Slider",                        "XHorizontalSliderObject" },
        { "TextDial",               "Text Dial",                                "XDialObject" },
        { "UpDownDial",             "Up Down Dial",                             "XDialObject" },
        { "UpDownScaleDial",        "Up Down Scale Dial",                       "XDialObject" },
        { "OptionDial",             "Option Dial",                              "XOptionObject" },
        { "CompactDial",            "Text Dial",                                "XDialObject" },
        { "VerticalSimpleSlider",   "Vertical Simple Slider",                   "XVerticalSliderObject" },
        { "HorizontalSimpleSlider", "Horizontal Simple Slider",                 "XHorizontalSliderObject" },
        { "SimpleDial",             "Simple Round Dial",                        "XDialObject" },
        { "OptionDial",             "Radio Button Dial TEMP use Option menu",    "XOptionObject" },
    };

    const bool known = dialType >= 1 && dialType <= 12;

    if (js != nullptr)
    {
        XopenWebEntry (*js, objectIndex, "");
        XWebAppend::Xappend (*js, "objType:\"" + juce::String (known ? kinds[dialType - 1].type : "") + "\", objName:\"" + XwebObjectName() + "\", \n");
    }

    if (! XControlBaseComponent::XgenerateWebFiles (html, js, map, pageIndex, objectIndex))
        return false;

    if (dialType == 9 || dialType == 10 || dialType == 11)
        XWebAppend::Xappend (*js, ",\nobjKnobColor:\"" + XWebText::XjsString (knobColour) + "\", objRailColor:\"" + XWebText::XjsString (railColour) + "\"");

    XWebAppend::Xappend (*js, "\n};\n");

    if (! known)
        return true;

    const auto& kind = kinds[dialType - 1];
    const auto name = XwebObjectName();
    const auto element = [&name] (const juce::String& cls, const juce::String& suffix, const char* close)
    {
        return "   <div class=\"" + cls + "\" id=\"" + name + "_" + suffix + "\"" + close;
    };

    XWebAppend::Xappend (*html, "   <!-- " + juce::String (kind.comment) + " -->\n");
    XWebAppend::Xappend (*html, "   <div class=\"" + juce::String (kind.box) + "\" id=\"" + name + "_Obj\" >\n");

    switch (dialType)
    {
        case 4:
        case 8:
            XWebAppend::Xappend (*html, element ("XDialThumb", "Thumb", " ></div>\n"));
            XWebAppend::Xappend (*html, element ("XDialIndicator", "Indicator", " ></div>\n"));
            XWebAppend::Xappend (*html, XwebValueLines ("XDialValueHolder", "XDialValue"));
            break;

        case 1:
        case 5:
        case 6:
        case 11:
            if (dialType == 1)
                XWebAppend::Xappend (*html, element ("XDialRotateThumb", "RotateThumb", " ></div>\n"));
            else if (dialType == 11)
                XWebAppend::Xappend (*html, element ("XDialSimpleRotateThumb", "RotateThumb", " >\n")
                                   + "        <div class=\"XDialSimpleRotateMark\" id=\"" + name + "_RotateMark\" ></div>\n</div>\n");

            XWebAppend::Xappend (*html, element ("XDialUp", "Up", " ></div>\n"));
            XWebAppend::Xappend (*html, element ("XDialDown", "Down", " ></div>\n"));

            if (dialType == 6)
                for (auto* scale : { "1X", "5X", "10X" })
                    XWebAppend::Xappend (*html, element ("XDial" + juce::String (scale), scale, " ></div>\n"));

            XWebAppend::Xappend (*html, XwebValueLines ("XDialValueHolder", "XDialValue"));
            break;

        case 2:
        case 3:
        case 9:
        case 10:
        {
            const juce::String l = (dialType == 2 || dialType == 9) ? "Vertical" : "Horizontal";
            XWebAppend::Xappend (*html, element ("X" + l + "SliderSlit", "Slit", "></div>\n"));
            XWebAppend::Xappend (*html, element ("X" + l + (dialType >= 9 ? "SimpleSliderThumb" : "SliderThumb"), "Thumb", "></div>\n"));
            XWebAppend::Xappend (*html, XwebValueLines ("X" + l + "SliderValueHolder", "X" + l + "SliderValue"));
            break;
        }

        default: // 7 and 12: a drop-down list that the runtime fills from the range
            XWebAppend::Xappend (*html, "   <select class=\"XOptionSelect\" id=\"" + name + "_Select\" "
                               + juce::String (nonControllable ? "disabled" : "") + "></select>\n");
            break;
    }

    XWebAppend::Xappend (*html, XwebTailLines());
    return true;
}
