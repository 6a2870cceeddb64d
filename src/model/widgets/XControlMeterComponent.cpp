/*
 * Holds a level meter's kind, segment count, colours and end labels, and moves them between the
 * XML, the property list, clones and the web export. The kind is a number from 1 to 4, with 0 for
 * not set; on loading, an older text name is turned into that number when no number is given. The
 * number then selects the name and the layout in the web export. Property edits report whether
 * they count as a change, and those that do mark the parent as modified. The model does not work
 * out which segments are lit.
 */
#include "XControlMeterComponent.h"
#include <model/component/XWebAppend.h>
#include "XControlWidgetRules.h"

#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/utilities/XStoreIfChanged.h>
#include <model/component/XComponentXML.h>

const juce::String XControlMeterComponent::C_numLEDTag (XComponentXML::XmakeTag ("NUM_LED"));
const juce::String XControlMeterComponent::C_meterTypeTag (XComponentXML::XmakeTag ("METER_TYPE"));
const juce::String XControlMeterComponent::C_ledColorTag (XComponentXML::XmakeTag ("LED_COLOR"));
const juce::String XControlMeterComponent::C_ledOffColorTag (XComponentXML::XmakeTag ("LED_OFF_COLOR"));
const juce::String XControlMeterComponent::C_maxLabelTag (XComponentXML::XmakeTag ("MAX_LABEL"));
const juce::String XControlMeterComponent::C_minLabelTag (XComponentXML::XmakeTag ("MIN_LABEL"));
const juce::String XControlMeterComponent::C_qevconsoleMeterTypeTag (XComponentXML::XmakeTag ("DEF_NAME"));

namespace
{
    constexpr int controlMeterComponentDefaultWidth = 50;
    constexpr int controlMeterComponentDefaultHeight = 100;
}

void XControlMeterComponent::XobjectInitialize()
{
    numLED = C_defaultNumLED;
    ledColour.clear();
    ledOffColour.clear();
    // A fresh meter is vertical, whereas a file that names no kind loads as 0. For that reason 0
    // is the value left out on saving, and 1 is written.
    meterType = 1;
    maxLabel.clear();
    minLabel.clear();

    XControlBaseComponent::XobjectInitialize();

    // These three follow the base reset so that the meter's own values are the ones left standing.
    onlineReady = false;
    compWidth = controlMeterComponentDefaultWidth;
    compHeight = controlMeterComponentDefaultHeight;
}

void XControlMeterComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XControlBaseComponent::XobjectClone (target, copy);

    auto* meter = XControlWidgetRules::XcloneTarget<XControlMeterComponent> (target, "XControlMeterComponent::XobjectClone: Invalid object type!");

    // A target that is not a meter keeps what the base clone gave it and gets none of the meter
    // fields.
    if (meter == nullptr)
        return;

    meter->meterType = meterType;
    meter->ledColour = ledColour;
    meter->ledOffColour = ledOffColour;
    meter->numLED = numLED;
    meter->maxLabel = maxLabel;
    meter->minLabel = minLabel;
}

bool XControlMeterComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    // The view draws one segment per count; a file may not ask for none or thousands.
    numLED = juce::jlimit (1, C_maximumNumLED, XComponentXML::XreadInt (element, C_numLEDTag, C_defaultNumLED));
    ledColour = XComponentXML::XreadText (element, C_ledColorTag, {});
    ledOffColour = XComponentXML::XreadText (element, C_ledOffColorTag, {});
    meterType = XComponentXML::XreadInt (element, C_meterTypeTag, 0);
    maxLabel = XComponentXML::XreadText (element, C_maxLabelTag, {});
    minLabel = XComponentXML::XreadText (element, C_minLabelTag, {});
    consoleKindName = XComponentXML::XreadText (element, C_qevconsoleMeterTypeTag, {});

    // A number in the file wins over the name. The list is in the order of kinds 1 to 4, so
    // entries must not be moved. Once translated, the kind is non-zero and is saved as METER_TYPE
    // from then on.
    if (meterType == 0 && consoleKindName.isNotEmpty())
        meterType = XControlWidgetRules::XkindOfOlderName (consoleKindName,
            { "VerticalMeter", "HorizontalMeter", "VerticalPeakMeter", "HorizontalPeakMeter" });

    return true;
}

bool XControlMeterComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm)
{
    // An empty text counts as written, so it does not break the && chain below; loading turns the
    // absent tag back into an empty text.
    auto text = [stream] (const juce::String& tag, const juce::String& value)
    {
        return value.isEmpty() || XComponentXML::XwriteText (stream, tag, value);
    };

    // The chain stops at the first failed write and returns false, with the earlier tags already
    // in the stream. The older kind name goes out only in the older panel form, so saving in the
    // current form drops it from the file.
    return XControlBaseComponent::XupdateXMLAttribute (stream, withDefinition, olderPanelForm)
        && (numLED == C_defaultNumLED || XComponentXML::XwriteInt (stream, C_numLEDTag, numLED))
        && (meterType == 0 || XComponentXML::XwriteInt (stream, C_meterTypeTag, meterType))
        && text (C_ledColorTag, ledColour)
        && text (C_ledOffColorTag, ledOffColour)
        && text (C_maxLabelTag, maxLabel)
        && text (C_minLabelTag, minLabel)
        && (! olderPanelForm || text (C_qevconsoleMeterTypeTag, consoleKindName));
}

bool XControlMeterComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XControlBaseComponent::XloadPropertyAttributes (list, editing, dragAndDrop);

    const bool readOnly = XControlWidgetRules::XisLockedReadOnly (*this, editing, dragAndDrop);
    list.XaddPropertyData (KPROP_METER_TYPE, readOnly, meterType);
    list.XaddPropertyData (KPROP_NUM_OF_LEDS, readOnly, numLED);
    list.XaddPropertyData (KPROP_METER_LED_ON_COLOR, readOnly, ledColour);
    list.XaddPropertyData (KPROP_METER_LED_OFF_COLOR, readOnly, ledOffColour);
    list.XaddPropertyData (KPROP_MAX_VALUE_DISPLAY, readOnly, maxLabel);
    list.XaddPropertyData (KPROP_MIN_VALUE_DISPLAY, readOnly, minLabel);
    return true;
}

// False has two meanings here: the id is unknown, or the value is the one already held. The parent
// is marked as modified only for a real change or for the rows that always count as one.
bool XControlMeterComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (XControlBaseComponent::XupdatePropertyAttributes (id, value))
        return true;

    // Starts as true so that the cases which just assign count as an edit; the kind and the two
    // labels overwrite it with the result of their comparison.
    bool changed = true;

    switch ((int) id)
    {
        // The segment count and colours count as an edit even when they stay.
        case KPROP_NUM_OF_LEDS:             numLED = (int) value; break;
        case KPROP_METER_LED_ON_COLOR:      ledColour = XControlWidgetRules::XcolourOf (value); break;
        case KPROP_METER_LED_OFF_COLOR:     ledOffColour = XControlWidgetRules::XcolourOf (value); break;

        case KPROP_METER_TYPE:
        {
            const int kind = (int) value;
            // The comparison has to come before the assignment, or it would always find the two
            // equal.
            changed = kind != meterType;
            meterType = kind;
            break;
        }

        case KPROP_MAX_VALUE_DISPLAY:       changed = XstoreIfChanged (maxLabel, value.toString()); break;
        case KPROP_MIN_VALUE_DISPLAY:       changed = XstoreIfChanged (minLabel, value.toString()); break;
        default:                            return false;
    }

    if (changed)
        XpropagateParentModifiedState (true);

    return changed;
}

//==============================================================================
bool XControlMeterComponent::XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                                                XWebControlHash& map, int& pageIndex, int& objectIndex)
{
    // Indexed directly by meterType, with the empty name at 0 standing in for kinds outside 1 to
    // 4. The order must match the list of older names used in loading.
    static const char* const types[] = { "", "VerticalMeter", "HorizontalMeter", "VerticalPeakMeter", "HorizontalPeakMeter" };
    const bool known = meterType >= 1 && meterType <= 4;

    if (js != nullptr)
        XopenWebEntry (*js, objectIndex, "");

    // The kind is written as objType here, before the base adds its properties, because it depends
    // on the meterType of this object.
    if (js != nullptr)
        XWebAppend::Xappend (*js, "objType:\"" + juce::String (types[known ? meterType : 0]) + "\", objName:\"" + XwebObjectName() + "\", \n");

    if (! XControlBaseComponent::XgenerateWebFiles (html, js, map, pageIndex, objectIndex))
        return false;

    XWebAppend::Xappend (*js, ",\nobjLEDColor:\"" + XWebText::XjsString (ledColour) + "\", objLEDOffColor:\"" + XWebText::XjsString (ledOffColour) + "\"");
    XWebAppend::Xappend (*js, "\n};\n");

    // A meter without a known kind still gets its complete script entry, but no HTML block, and
    // this counts as success.
    if (! known)
        return true;

    // Peak meters share the layout of the plain ones: kind 3 uses the Vertical classes just as
    // kind 1 does. What tells them apart on the page is objType, which is VerticalPeakMeter for
    // kind 3.
    const juce::String l = (meterType == 1 || meterType == 3) ? "Vertical" : "Horizontal";
    const auto name = XwebObjectName();
    XWebAppend::Xappend (*html, "   <!-- " + l + " Meter -->\n");
    XWebAppend::Xappend (*html, "   <div class=\"X" + l + "MeterObject\" id=\"" + name + "_Obj\" >\n");

    // The part name ends both the class and the id: kind 2 with "Peak" gives class
    // XHorizontalMeterPeak and an id ending in _Peak. The Peak element is written for plain meters
    // too.
    for (auto* part : { "Scale", "Mask", "OffMask", "Peak" })
        XWebAppend::Xappend (*html, "   <div class=\"X" + l + "Meter" + part + "\" id=\"" + name + "_" + part + "\"></div>\n");

    XWebAppend::Xappend (*html, "   <div class=\"X" + l + "MeterValueHolder\" id=\"" + name + "_ValueHolder\">\n");
    XWebAppend::Xappend (*html, "   <input class=\"X" + l + "MeterValue\" id=\"" + name + "_Value\" type=\"text\" readonly></div>\n");
    // The outer _Obj element is still open when the tail lines are appended; the parts and the
    // value holder above have closed themselves.
    XWebAppend::Xappend (*html, XwebTailLines());
    return true;
}
