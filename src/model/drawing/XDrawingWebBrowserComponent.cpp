/*
 * Holds the settings of the web page area and moves them between the object, the project file and
 * the property sheet. The start address is independent, while the three button flags depend on the
 * menu bar flag. That dependence is applied when rows are shown and when the bar is switched off
 * by an edit, but not when a file is loaded or saved. An edit that returns true from this class's
 * own rows has also marked the owners modified.
 */
#include "XDrawingWebBrowserComponent.h"

#include <model/component/XComponentXML.h>
#include <base/core/XLogger.h>
#include <base/parameters/XPropertyDataList.h>

const juce::String XDrawingWebBrowserComponent::C_WebUrlTag (XComponentXML::XmakeTag ("WEB_URL"));
const juce::String XDrawingWebBrowserComponent::C_WebShowMenuTag (XComponentXML::XmakeTag ("WEB_MENU"));
const juce::String XDrawingWebBrowserComponent::C_WebShowReloadTag (XComponentXML::XmakeTag ("WEB_RELOAD"));
const juce::String XDrawingWebBrowserComponent::C_WebShowBackTag (XComponentXML::XmakeTag ("WEB_BACK"));
const juce::String XDrawingWebBrowserComponent::C_WebShowForwardTag (XComponentXML::XmakeTag ("WEB_FORWARD"));

void XDrawingWebBrowserComponent::XobjectInitialize()
{
    homeUrl.clear();
    // A new object starts with no bar and no buttons, the state in which none of the four flags is
    // written to the file.
    showMenuBar = showReloadButton = showBackButton = showForwardButton = false;
    xinitializeDrawing (300, 200, C_panelPasteTargets);
}

void XDrawingWebBrowserComponent::XobjectClone (XBaseObject* target, bool copy)
{
    XExpandableComponent::XobjectClone (target, copy);

    auto* browser = XBaseObject::XcloneTarget<XDrawingWebBrowserComponent> (target, "XDrawingWebBrowserComponent::XobjectClone: Invalid object type!");

    // The base part has been copied by now, even onto a target of another class.
    if (browser == nullptr)
        return;

    browser->homeUrl = homeUrl;
}

bool XDrawingWebBrowserComponent::XloadXMLAttribute (juce::XmlElement* element)
{
    XExpandableComponent::XloadXMLAttribute (element);
    homeUrl = XComponentXML::XreadText (element, C_WebUrlTag, {});
    // The flags are taken one by one as the file has them; a button flag is not cleared here when
    // the bar is off.
    showMenuBar = XComponentXML::XreadFlag (element, C_WebShowMenuTag);
    showReloadButton = XComponentXML::XreadFlag (element, C_WebShowReloadTag);
    showBackButton = XComponentXML::XreadFlag (element, C_WebShowBackTag);
    showForwardButton = XComponentXML::XreadFlag (element, C_WebShowForwardTag);
    return true;
}

bool XDrawingWebBrowserComponent::XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third)
{
    // A field at its default counts as written without touching the stream, so each condition
    // succeeds early for an empty address or an unset flag. The first real write that fails ends
    // the chain.
    return XExpandableComponent::XupdateXMLAttribute (stream, second, third)
        && (homeUrl.isEmpty() || XComponentXML::XwriteText (stream, C_WebUrlTag, homeUrl))
        && (! showMenuBar || XComponentXML::XwriteFlag (stream, C_WebShowMenuTag))
        && (! showReloadButton || XComponentXML::XwriteFlag (stream, C_WebShowReloadTag))
        && (! showBackButton || XComponentXML::XwriteFlag (stream, C_WebShowBackTag))
        && (! showForwardButton || XComponentXML::XwriteFlag (stream, C_WebShowForwardTag));
}

bool XDrawingWebBrowserComponent::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XSizableComponent::XloadPropertyAttributes (list, editing, dragAndDrop);
    const bool readOnly = xisReadOnlyRow (editing, dragAndDrop);

    list.XaddPropertyData (KPROP_HOME_URL, readOnly, homeUrl);
    list.XaddPropertyData (KPROP_SHOW_MENU_BAR, readOnly, showMenuBar);

    // Without the bar the buttons cannot be shown, whatever the file says.
    list.XaddPropertyData (KPROP_RELOAD_BUTTON, showMenuBar ? readOnly : true, showMenuBar && showReloadButton);
    // The row shows a masked value, not the field: with WEB_BACK in the file but no WEB_MENU, the
    // row reads false and is locked, while showBackButton stays true and is saved again.
    list.XaddPropertyData (KPROP_BACK_BUTTON, showMenuBar ? readOnly : true, showMenuBar && showBackButton);
    list.XaddPropertyData (KPROP_FORWARD_BUTTON, showMenuBar ? readOnly : true, showMenuBar && showForwardButton);
    return true;
}

bool XDrawingWebBrowserComponent::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    if (XSizableComponent::XupdatePropertyAttributes (id, value))
        return true;

    // A flag edit that changes nothing is not taken.
    auto setFlag = [&value] (bool& flag)
    {
        if ((bool) value == flag)
            return false;

        flag = (bool) value;
        return true;
    };

    if (id == KPROP_HOME_URL)
    {
        homeUrl = value.toString();
    }
    else if (id == KPROP_SHOW_MENU_BAR)
    {
        // Returning here skips the modified mark, so setting the bar to the state it already has
        // does not make the project look changed.
        if (! setFlag (showMenuBar))
            return false;

        // Tests the new value, so it must follow setFlag. Switching the bar on again does not
        // bring the buttons back; flags a file set while the bar was off do appear once it is
        // switched on.
        if (! showMenuBar)
            showReloadButton = showBackButton = showForwardButton = false;
    }
    else if (id == KPROP_BACK_BUTTON || id == KPROP_FORWARD_BUTTON || id == KPROP_RELOAD_BUTTON)
    {
        // The last arm can only be Reload, since the enclosing condition admits just these three
        // ids. A further button needs both places extended.
        auto& flag = id == KPROP_BACK_BUTTON ? showBackButton
                   : id == KPROP_FORWARD_BUTTON ? showForwardButton
                                                : showReloadButton;
        if (! setFlag (flag))
            return false;
    }
    else
    {
        return false;
    }

    // Every accepted edit ends here, including an address equal to the old one.
    XpropagateParentModifiedState (true);
    return true;
}
