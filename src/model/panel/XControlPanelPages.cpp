#include "XControlPanelPages.h"

#include <base/parameters/XPropertyDataList.h>

const juce::String XControlPanelPCContainer::C_elementName ("PC_PANEL");
const juce::String XControlPanelTouchContainer::C_elementName ("TOUCH_PANEL");
const juce::String XControlPanelTouchContainer::C_allowSizeNames[1] = { "800 x 430" };
const int XControlPanelTouchContainer::C_allowWidthList[1] = { 800 };
const int XControlPanelTouchContainer::C_allowHeightList[1] = { 430 };
const juce::String XControlPanelWebContainer::C_elementName ("WEB_PANEL");

const juce::String XControlPanelGlivenSizes::C_names[C_numSizes] =
{
    "Gliven50 Landscape", "Gliven80 Landscape", "Gliven50 Portrait", "Gliven80 Portrait",
    "360 x 640", "800 x 480", "1024 x 620", "1024 x 768", "1920 x 1080", "1366 x 768"
};

const juce::String XControlPanelLuaContainer::C_elementName ("LUA_PANEL");
const juce::String* const XControlPanelLuaContainer::C_allowSizeNames = XControlPanelGlivenSizes::C_names;
const int XControlPanelLuaContainer::C_allowWidthList[XControlPanelGlivenSizes::C_numSizes]
    = { 656, 963, 369, 601, 360, 800, 1024, 1024, 1920, 1366 };
const int XControlPanelLuaContainer::C_allowHeightList[XControlPanelGlivenSizes::C_numSizes]
    = { 369, 601, 656, 963, 640, 480, 620, 768, 1080, 768 };

const juce::String XPelmorControlPanelContainer::C_elementName ("PELMOR_PANEL");
const juce::String* const XPelmorControlPanelContainer::C_allowSizeNames = XControlPanelGlivenSizes::C_names;
const int XPelmorControlPanelContainer::C_allowWidthList[XControlPanelGlivenSizes::C_numSizes]
    = { 699, 963, 395, 601, 360, 800, 1024, 1024, 1920, 1366 };
const int XPelmorControlPanelContainer::C_allowHeightList[XControlPanelGlivenSizes::C_numSizes]
    = { 395, 601, 699, 963, 640, 480, 620, 768, 1080, 768 };

const juce::String DravoPanelContainer::C_allowedXMLNode[1] = { "COMPONENT" };
const juce::String DravoPanelContainer::C_elementName ("DRAVO_PANEL");
const juce::String DravoPanelContainer::C_templateResourceName ("Panel_Dravo_xml");

namespace
{
    bool hasBit (unsigned int mask, int bit)
    {
        return (mask & (1u << bit)) != 0;
    }

    template <class Page>
    void registerPage (XObjectFactory& factory, const char* name)
    {
        factory.XregisterClass (name, [] (const XObjectExtra&) -> XBaseObject* { return new Page(); });
    }
}

//==============================================================================
void XControlPanelContainer::XregisterClasses()
{
    auto& factory = XObjectFactory::XgetInstance();

    registerPage<XControlPanelPCContainer> (factory, "XControlPanelPCContainer");
    registerPage<XControlPanelMiniContainer> (factory, "XControlPanelMiniContainer");
    registerPage<XControlPanelTouchContainer> (factory, "XControlPanelTouchContainer");
    registerPage<XControlPanelWebContainer> (factory, "XControlPanelWebContainer");
    registerPage<XControlPanelLuaContainer> (factory, "XControlPanelLuaContainer");
    registerPage<XControlPanelCANContainer> (factory, "XControlPanelCANContainer");
    registerPage<DravoPanelContainer> (factory, "DravoPanelContainer");
    registerPage<XExpandableControlPanelContainer> (factory, "XExpandableControlPanelContainer");
    registerPage<XPelmorControlPanelContainer> (factory, "XPelmorControlPanelContainer");
}

//==============================================================================
bool XControlPanelPCContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xupdatePageXML (C_elementName, stream, full, second, third);
}

bool XControlPanelPCContainer::XallowComponentPaste (unsigned int mask)     { return hasBit (mask, C_pasteBit); }

//==============================================================================
XControlPanelTouchContainer::XControlPanelTouchContainer()
{
    xofferPageSizes (1, C_allowSizeNames, C_allowWidthList, C_allowHeightList);
}

bool XControlPanelTouchContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xupdatePageXML (C_elementName, stream, full, second, third);
}

bool XControlPanelTouchContainer::XallowComponentPaste (unsigned int mask)  { return hasBit (mask, C_pasteBit); }

//==============================================================================
bool XControlPanelWebContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xupdatePageXML (C_elementName, stream, full, second, third);
}

bool XControlPanelWebContainer::XallowComponentPaste (unsigned int mask)    { return hasBit (mask, C_pasteBit); }

//==============================================================================
XControlPanelLuaContainer::XControlPanelLuaContainer()
{
    xofferPageSizes (XControlPanelGlivenSizes::C_numSizes, C_allowSizeNames, C_allowWidthList, C_allowHeightList);
    containerKind = XSELECTION_LUA_CONTROL_PANEL;
}

bool XControlPanelLuaContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xupdatePageXML (C_elementName, stream, full, second, third);
}

bool XControlPanelLuaContainer::XallowComponentPaste (unsigned int mask)    { return hasBit (mask, C_pasteBit); }

bool XControlPanelLuaContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XControlPanelContainer::XloadPropertyAttributes (list, editing, dragAndDrop);
    xaddBackgroundRows (list, editing, dragAndDrop);

    for (auto id : { KPROP_CONTROL_INTERFACE_PASSWORD, KPROP_AUTO_LOGOUT, KPROP_TIMEOUT_LOGOUT, KPROP_TIMEOUT_HOME })
        list.XremovePropertyData (id);

    return true;
}

bool XControlPanelLuaContainer::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    return XControlPanelContainer::XupdatePropertyAttributes (id, value) || xupdateBackgroundRows (id, value);
}

//==============================================================================
XPelmorControlPanelContainer::XPelmorControlPanelContainer()
{
    xofferPageSizes (XControlPanelGlivenSizes::C_numSizes, C_allowSizeNames, C_allowWidthList, C_allowHeightList);
}

bool XPelmorControlPanelContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xupdatePageXML (C_elementName, stream, full, second, third);
}

bool XPelmorControlPanelContainer::XallowComponentPaste (unsigned int mask) { return hasBit (mask, C_pasteBit); }

bool XPelmorControlPanelContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XControlPanelContainer::XloadPropertyAttributes (list, editing, dragAndDrop);
    xaddBackgroundRows (list, editing, dragAndDrop);
    return true;
}

bool XPelmorControlPanelContainer::XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value)
{
    return XControlPanelContainer::XupdatePropertyAttributes (id, value) || xupdateBackgroundRows (id, value);
}

//==============================================================================
DravoPanelContainer::DravoPanelContainer()
{
    XsetAllowedTags (C_allowedXMLNode, 1);
    containerKind = C_kindNumber;
}

bool DravoPanelContainer::XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third)
{
    return xupdatePageXML (C_elementName, stream, full, second, third);
}

bool DravoPanelContainer::XallowComponentPaste (unsigned int mask)          { return hasBit (mask, C_pasteBit); }

bool DravoPanelContainer::XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop)
{
    XControlPanelContainer::XloadPropertyAttributes (list, editing, dragAndDrop);

    for (auto id : { KPROP_CONTROL_INTERFACE_PASSWORD, KPROP_AUTO_LOGOUT, KPROP_TIMEOUT_LOGOUT })
        list.XremovePropertyData (id);

    return true;
}

bool DravoPanelContainer::XloadContainerXMLFromResource (const char* resourceName)
{
    return xloadPageFromResource (resourceName, C_elementName, "DravoPanelContainer");
}
