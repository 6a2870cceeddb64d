/*
 * Carries a lamp's threshold, colour and reverse flag through reset, cloning, XML, the property
 * list and the web export. Loading and saving run the base part first and stop if it fails, so the
 * lamp's own data follows only a good base step. Values at their defaults are left out of the XML
 * and come back as those defaults on loading. The lit state is not stored: the header works it out
 * from displayRawValue, so a change to threshold or reverse shows in the next XisLit call.
 */
#include "XControlLedComponent.h"
#include <model/component/XWebAppend.h>
#include "XControlWidgetRules.h"

#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>
#include <model/component/XComponentXML.h>

// These strings are built during static initialisation, so static initialisers in other source
// files must not rely on them. Loading and saving share them, which keeps both sides on the same
// tag.
const juce::String XControlLedComponent::C_ledThresholdTag (XComponentXML::XmakeTag ("THRESHOLD"));
const juce::String XControlLedComponent::C_ledledColorTag (XComponentXML::XmakeTag ("LED_COLOR"));
const juce::String XControlLedComponent::C_ledReverseTag (XComponentXML::XmakeTag ("REVERSE"));

namespace
{
    constexpr int controlLedComponentDefaultWidth = 70;
    constexpr int controlLedComponentDefaultHeight = 30;
}

void XControlLedComponent::XobjectInitialize()
{
    threshold = 0;
    ledColour.clear();
    reverse = false;

    XControlBaseComponent::XobjectInitialize();

    // Assigned after the base reset so that the lamp's own size and offline state are what remain,
    // whatever the base put there.
    onlineReady = false;
    compWidth = controlLedComponentDefaultWidth;
    compHeight = controlLedComponentDefaultHeight;
}

void XControlLedComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XControlBaseComponent::XobjectClone (target, copy);

    auto* led = XControlWidgetRules::XcloneTarget<XControlLedComponent> (target, "XControlLedComponent::XobjectClone: Invalid object type!");

    // The base part has already been cloned into the target at this point; with no lamp to write
    // to, just the three lamp fields are skipped.
    if (led == nullptr)
        return;

    led->threshold = threshold;
    led->ledColour = ledColour;
    led->reverse = reverse;
}

bool XControlLedComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    if (! XControlBaseComponent::XloadXMLAttribute (element))
        return false;

    // With threshold 0 and no reverse, a raw value of 0 already lights the lamp, because XisLit
    // compares with >=.
    threshold = XComponentXML::XreadInt (element, C_ledThresholdTag, 0);
    ledColour = XComponentXML::XreadText (element, C_ledledColorTag, {});
    reverse = XComponentXML::XreadFlag (element, C_ledReverseTag);
    return true;
}

bool XControlLedComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool withDefinition, bool olderPanelForm)
{
    // Each "is default" test counts as success without writing, and the && chain ends at the first
    // write that fails. Threshold 0 writes no tag and loads as 0 again; threshold -20 is written.
    return XControlBaseComponent::XupdateXMLAttribute (stream, withDefinition, olderPanelForm)
        && (threshold == 0 || XComponentXML::XwriteInt (stream, C_ledThresholdTag, threshold))
        && (ledColour.isEmpty() || XComponentXML::XwriteText (stream, C_ledledColorTag, ledColour))
        && (! reverse || XComponentXML::XwriteFlag (stream, C_ledReverseTag));
}

bool XControlLedComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XControlBaseComponent::XloadPropertyAttributes (list, editing, dragAndDrop);

    const bool readOnly = XControlWidgetRules::XisLockedReadOnly (*this, editing, dragAndDrop);
    list.XaddPropertyData (KPROP_LED_THRESHOLD, readOnly, threshold);
    list.XaddPropertyData (KPROP_LED_COLOR, readOnly, ledColour);
    list.XaddPropertyData (KPROP_INVERT, readOnly, reverse);
    return true;
}

bool XControlLedComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    // The base gets the id first, and one it accepts never reaches the switch below. False at the
    // end means that neither level took the id.
    if (XControlBaseComponent::XupdatePropertyAttributes (id, value))
        return true;

    switch ((int) id)
    {
        case KPROP_LED_THRESHOLD:   threshold = (int) value; break;
        case KPROP_LED_COLOR:       ledColour = XControlWidgetRules::XcolourOf (value); break;
        case KPROP_INVERT:          reverse = (bool) value; break;
        default:                    return false;
    }

    // These rows count as an edit even when the value stays.
    XpropagateParentModifiedState (true);
    return true;
}

//==============================================================================
bool XControlLedComponent::XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                                              XWebControlHash& map, int& pageIndex, int& objectIndex)
{
    if (js != nullptr)
        XopenWebEntry (*js, objectIndex, "Led");

    if (! XControlBaseComponent::XgenerateWebFiles (html, js, map, pageIndex, objectIndex))
        return false;

    // The leading comma continues the property list that the base call has just added to, and the
    // next append closes the object. New lamp properties therefore belong between the base call
    // and the closing brace.
    XWebAppend::Xappend (*js, ",\nreverse:" + juce::String (reverse ? "true" : "false") + ", threshold:" + juce::String (threshold)
                     + ", ledColor:\"" + XWebText::XjsString (ledColour) + "\"\n");
    XWebAppend::Xappend (*js, "\n};\n");
    XwriteLedWebBlock (*html, *this, "Led");
    return true;
}

void XControlLedComponent::XwriteLedWebBlock (juce::OutputStream& html, const XControlBaseComponent& widget, const juce::String& comment)
{
    // The element ids are built from the widget's web name plus a suffix such as _OnMask, so they
    // differ between widgets only as far as those names do. The class names stay the same for
    // whichever widget is passed in.
    const auto name = widget.XwebObjectName();
    XWebAppend::Xappend (html, "   <!-- " + comment + " -->\n");
    XWebAppend::Xappend (html, "   <div class=\"XLedObject\" id=\"" + name + "_Obj\" >\n");
    XWebAppend::Xappend (html, "   <div class=\"XLedOnMask\" id=\"" + name + "_OnMask\"></div>\n");
    XWebAppend::Xappend (html, "   <div class=\"XLedOffMask\" id=\"" + name + "_OffMask\"></div>\n");
    XWebAppend::Xappend (html, widget.XwebValueLines ("XLedValueHolder", "XLedValue"));
    XWebAppend::Xappend (html, widget.XwebTailLines());
}
