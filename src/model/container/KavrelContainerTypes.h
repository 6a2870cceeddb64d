#pragma once

//==============================================================================
/** Which palette of components the design editor shows while a container is
    edited; each kind of container sets its own. */
enum KavrelSelectionPanelTreeItems : int
{
    XSELECTION_NONE                 = 0,
    XSELECTION_PROJECT              = 1,
    XSELECTION_DSP_SCHEMATIC        = 2,
    XSELECTION_CONTROL_SCHEMATIC    = 3,
    XSELECTION_CONTROL_PANEL        = 4,
    XSELECTION_SCHEDULE             = 5,
    XSELECTION_LUA_CONTROL_PANEL    = 6
};

/** Which editing panel shows the editors a container creates for itself. */
enum KavrelEditingPanelType : int
{
    XEDITING_PANEL_SINGLE       = 0,   ///< one editor of the container (or of one page)
    XEDITING_PANEL_PAGES        = 1,   ///< one editor per page of the container
    XEDITING_PANEL_SITE_MANAGER = 2,   ///< a site manager's pages, schedule and third-party list, paged
    XEDITING_PANEL_SCHEDULER    = 3,   ///< the schedule table
    XEDITING_PANEL_CONTROL_LOGIC = 4   ///< the control-logic schematic
};
