#pragma once

//==============================================================================
/** The two side panels of the main window. */
enum KavrelTopLevelPanelType : int
{
    KAVREL_TOP_LEVEL_PANEL_COMPONENT_SELECTION = 0,     ///< left
    KAVREL_TOP_LEVEL_PANEL_OBJECT_PROPERTY     = 1      ///< right
};

//==============================================================================
/** Told when a side panel was collapsed, expanded or resized. Message thread. */
class XTopLevelPanelResizeListener
{
public:
    virtual ~XTopLevelPanelResizeListener() = default;

    virtual void XtopLevelPanelResizedHandler (KavrelTopLevelPanelType type) = 0;
};
