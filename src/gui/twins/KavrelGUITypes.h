#pragma once

//==============================================================================
/** What a canvas is doing with its twins. Displays hand their mode, with their
    editing-enabled flag, to every twin they hold. */
enum KavrelGUIOperatingMode : int
{
    XGUI_MODE_EDIT      = 0,   ///< the canvas is designed: select, move, resize, popup menus
    XGUI_MODE_OPERATE   = 1    ///< the canvas works live values: widgets take the mouse themselves
};

/** The kind of a handle (XGUIThumb); the first eight choose its mouse cursor. */
enum KavrelThumbType : int
{
    XTHUMB_TOP_LEFT      = 0,
    XTHUMB_TOP_RIGHT     = 1,
    XTHUMB_BOTTOM_LEFT   = 2,
    XTHUMB_BOTTOM_RIGHT  = 3,
    XTHUMB_LEFT_RIGHT    = 4,
    XTHUMB_UP_DOWN       = 5,
    XTHUMB_MOVE          = 6,
    XTHUMB_POINTING      = 17
};

/** What a handle reports to its owner. */
enum KavrelThumbAction : int
{
    XTHUMB_ACTION_START  = 0,   ///< button pressed
    XTHUMB_ACTION_END    = 1,   ///< button released
    XTHUMB_ACTION_DRAG   = 2
};

/** What a widget's selection handle passes on to its twin. */
enum KavrelControlSelectThumbAction : int
{
    XCONTROL_THUMB_MOUSE_UP      = 0,
    XCONTROL_THUMB_MOUSE_DOWN    = 1,
    XCONTROL_THUMB_DOUBLE_CLICK  = 2,
    XCONTROL_THUMB_DRAG          = 3
};

/** The special actions a device block asks its editor for; the editor acts on
    1 to 5 and passes every value through unchanged. */
enum KavrelGUIAction : int
{
    XGUI_ACTION_PROJECT_WEB_INTERFACE          = 0,
    XGUI_ACTION_PROJECT_SCHEDULE               = 1,
    XGUI_ACTION_PROJECT_CONTROL_SCHEMATIC      = 2,
    XGUI_ACTION_CONTROL_DEVICE_CONTAINER       = 3,
    XGUI_ACTION_CONTROL_DEVICE_UNDER_PROCESSOR = 4,
    XGUI_ACTION_CAN_CONTROLLER_CONTAINER       = 5
};
