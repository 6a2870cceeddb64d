#pragma once

#include "XControlPanelCANContainer.h"
#include "XControlPanelContainer.h"
#include "XControlPanelMiniContainer.h"
#include "XExpandableControlPanelContainer.h"

//==============================================================================
/**
    The page kinds that differ from the page only in their element, their page
    sizes, their paste bit and their property rows.

    Paste bits (XallowComponentPaste tests the one of the kind): 3 touch,
    4 computer, 5 mini and CAN, 6 web, 7 Lua and main family, 9 wall
    controller; the per-module page accepts no paste.

    Message thread only.
*/

//==============================================================================
/** The computer's own panel: PC_PANEL. */
class XControlPanelPCContainer : public XControlPanelContainer
{
public:
    XControlPanelPCContainer() = default;

    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;
    bool XallowComponentPaste (unsigned int mask) override;

    static constexpr KavrelObjectID C_objectID = 130003;    ///< also 130007, 130010, 130019
    static constexpr int C_pasteBit = 4;
    static const juce::String C_elementName;                ///< "PC_PANEL"
};

//==============================================================================
/** A touch panel: TOUCH_PANEL, 800 x 430 and no other listed size. */
class XControlPanelTouchContainer : public XControlPanelContainer
{
public:
    XControlPanelTouchContainer();

    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;
    bool XallowComponentPaste (unsigned int mask) override;

    static constexpr KavrelObjectID C_objectID = 130009;    ///< also 130013
    static constexpr int C_pasteBit = 3;
    static const juce::String C_elementName;                ///< "TOUCH_PANEL"
    static const juce::String C_allowSizeNames[1];          ///< "800 x 430"
    static const int C_allowWidthList[1];
    static const int C_allowHeightList[1];
};

//==============================================================================
/** A page of the web panel that the site-manager device serves: WEB_PANEL. */
class XControlPanelWebContainer : public XControlPanelContainer
{
public:
    XControlPanelWebContainer() = default;

    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;
    bool XallowComponentPaste (unsigned int mask) override;

    /** Writes the page's HTML file (fileStem + ".html" in the data folder's
        "web") and its object list ("web/javascript/XObjectList_" + pageIndex
        + ".js"): the frame, then every child's share in display order. True,
        with pageIndex advanced, when both were written completely; false
        (logged unless an object's generator failed) otherwise. */
    bool XgenerateContainerWebFiles (XWebControlHash& map, int& pageIndex, const juce::String& fileStem);

    static constexpr KavrelObjectID C_objectID = 130015;
    static constexpr int C_pasteBit = 6;
    static const juce::String C_elementName;                ///< "WEB_PANEL"
};

//==============================================================================
/** The sizes offered by the pages of Lua-driven and main-family panels. */
struct XControlPanelGlivenSizes
{
    static constexpr int C_numSizes = 10;
    static const juce::String C_names[C_numSizes];
};

//==============================================================================
/**
    A panel of another maker's device driven by a Lua driver: LUA_PANEL,
    656 x 369, kind number 6. Its sheet shows the background colour and
    picture name (rows 154, 155) instead of the password and logout rows.
*/
class XControlPanelLuaContainer : public XControlPanelContainer
{
public:
    XControlPanelLuaContainer();

    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;
    bool XallowComponentPaste (unsigned int mask) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    static constexpr KavrelObjectID C_objectID = 130027;
    static constexpr int C_pasteBit = 7;
    static const juce::String C_elementName;                ///< "LUA_PANEL"
    static const juce::String* const C_allowSizeNames;      ///< XControlPanelGlivenSizes::C_names
    static const int C_allowWidthList[XControlPanelGlivenSizes::C_numSizes];
    static const int C_allowHeightList[XControlPanelGlivenSizes::C_numSizes];
};

//==============================================================================
/**
    The panel of the main-family control device: PELMOR_PANEL, 699 x 395. Its
    sheet adds the background rows 154 and 155 to the page's.
*/
class XPelmorControlPanelContainer : public XControlPanelContainer
{
public:
    XPelmorControlPanelContainer();

    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;
    bool XallowComponentPaste (unsigned int mask) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    static constexpr KavrelObjectID C_objectID = 130020;
    static constexpr int C_pasteBit = 7;
    static const juce::String C_elementName;                ///< "PELMOR_PANEL"
    static const juce::String* const C_allowSizeNames;      ///< XControlPanelGlivenSizes::C_names
    static const int C_allowWidthList[XControlPanelGlivenSizes::C_numSizes];
    static const int C_allowHeightList[XControlPanelGlivenSizes::C_numSizes];
};

//==============================================================================
/**
    The wall controller's page: DRAVO_PANEL, kind number 5, read from the
    template "Panel_Dravo_xml" that the device definition names. No password,
    logout rows.
*/
class DravoPanelContainer : public XControlPanelContainer
{
public:
    DravoPanelContainer();

    bool XupdateXML (juce::OutputStream* stream, bool full, bool second, bool third) override;
    bool XallowComponentPaste (unsigned int mask) override;
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;
    bool XloadContainerXMLFromResource (const char* resourceName) override;

    static constexpr KavrelObjectID C_objectID = 130023;
    static constexpr int C_pasteBit = 9;
    static constexpr int C_kindNumber = 5;
    static const juce::String C_allowedXMLNode[1];          ///< "COMPONENT"
    static const juce::String C_elementName;                ///< "DRAVO_PANEL"
    static const juce::String C_templateResourceName;       ///< "Panel_Dravo_xml"
};
