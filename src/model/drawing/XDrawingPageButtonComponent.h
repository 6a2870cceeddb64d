#pragma once

#include "XDrawingPicture.h"

#include <model/component/XDrawingComponent.h>

//==============================================================================
/**
    The page buttons of a control panel: the page button opens the page of
    the same panel named by pageName; the page logout and panel logout buttons
    log the operator out of the page or the panel. The press itself is carried
    out by the views and the panel that shows them; these classes hold the
    model.

    Each is a text button (type 1, showing buttonLabel, or pageName when that
    is empty) or an image button (type 2, showing its picture, the
    XDrawingPicture part). Switching the type keeps the other kind's fields.

    Object ids 112016, 112022 (page logout) and 112023 (panel logout); 80 x 40
    when new; not drawn in DXF. Attributes after the base: BUTTON_TYPE (when
    not 0), PAGE_NAME, NAME, IMAGE (each escaped, when not empty), IMAGE_DATA
    and SYS as for the image object. Rows 85 "Page Button Type", 21 "Screen
    Name", then 84 "Button Image Name" (type 2) or 83 "Button Label" (type 1);
    the logout buttons show no row 21.

    Message thread only.
*/
class XDrawingPageButtonComponent : public XDrawingComponent,
                                    public XDrawingPicture
{
public:
    XDrawingPageButtonComponent() = default;
    /** The object's object-list entry, then its HTML fragment. */
    bool XgenerateWebFiles (juce::OutputStream* html, juce::OutputStream* js,
                            XWebControlHash& map, int& pageIndex, int& objectIndex) override;
    ~XDrawingPageButtonComponent() override = default;

    void XobjectInitialize() override;

    /** The expandable part, then pageName, buttonLabel and imageName only when
        target is a page button of any of the three kinds (logged at ERROR
        otherwise): the target keeps its own type, bytes and flags. */
    void XobjectClone (XBaseObject* target, bool copy) override;

    bool XloadXMLAttribute (juce::XmlElement* element) override;
    bool XupdateXMLAttribute (juce::OutputStream* stream, bool second, bool third) override;

    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;

    /** Takes 21, 83, 84 (raising the reload flag, bytes kept) and 85 (false,
        nothing marked, when the type is unchanged). */
    bool XupdatePropertyAttributes (KavrelPropertyID id, juce::var& value) override;

    //==============================================================================
    enum ButtonType
    {
        XTEXT_LABEL_BUTTON = 1,
        XIMAGE_BUTTON = 2
    };

    int buttonType = XTEXT_LABEL_BUTTON;
    juce::String pageName;          ///< the page of the same panel the button opens
    juce::String buttonLabel;       ///< the text of a text button; empty shows pageName

    static const juce::String C_pageButtonTypeTag;     ///< " BUTTON_TYPE=\""
    static const juce::String C_pageScreenNameTag;     ///< " PAGE_NAME=\""
    static const juce::String C_pageLabelTag;          ///< " NAME=\""
    static const juce::String C_pageImgNameTag;        ///< " IMAGE=\""
    static const juce::String C_pageImgDataTag;        ///< " IMAGE_DATA=\""
    static const juce::String C_pageImgLocationTag;    ///< " SYS=\""

    /** The names the property sheet shows for types 1 and 2. */
    static const juce::StringArray C_buttonTypeNames;

private:
    JUCE_DECLARE_NON_COPYABLE (XDrawingPageButtonComponent)
};

//==============================================================================
/** Logs the operator out of the page it stands on. A page button whose page
    name is not offered for editing. */
class XDrawingPageLogoutButtonComponent : public XDrawingPageButtonComponent
{
public:
    /** The page button's rows without 21. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;
};

/** Logs the operator out of the whole panel. A page button whose page name
    is not offered for editing. */
class XDrawingPanelLogoutButtonComponent : public XDrawingPageButtonComponent
{
public:
    /** The page button's rows without 21. */
    bool XloadPropertyAttributes (XPropertyDataList& list, bool editing, bool dragAndDrop) override;
};
