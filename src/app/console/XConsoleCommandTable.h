#pragma once

#include <juce_core/juce_core.h>

//==============================================================================
/**
    The Console's 50 commands: id, short name, description, category and the
    rule that decides whether the command is enabled or ticked. The table is
    the one place these texts live; the Console's command target reads it.
*/
struct XConsoleCommand
{
    /** When a command is disabled or ticked. */
    enum Rule
    {
        XALWAYS_ENABLED,
        XNEEDS_PROJECT,                 ///< disabled when no project is open
        XALWAYS_DISABLED,
        XNO_PROJECT,                    ///< disabled while a project is open
        XNETWORK_VIEW_TICK,             ///< ticked in view 0, disabled in view 4
        XDANTE_VIEW_TICK,               ///< ticked in view 1, disabled in view 4
        XPROJECT_VIEW_TICK,             ///< ticked in view 2, disabled without a project
        XONLY_IN_NETWORK_VIEW           ///< disabled unless the view is 0
    };

    int id;
    const char* shortName;
    const char* description;
    const char* category;
    Rule rule;

    /** False while the subsystem the command opens is not part of the
        application: the command is then shown disabled whatever its rule. */
    bool available = true;
};

class XConsoleCommandTable
{
public:
    enum : int
    {
        XCMD_NEW_PROJECT = 0x2000,
        XCMD_OPEN_PROJECT = 0x2001,
        XCMD_OPEN_RECENT_FIRST = 0x2002,
        XCMD_OPEN_RECENT_LAST = 0x200B,
        XCMD_SAVE_PROJECT = 0x2021,
        XCMD_SAVE_PROJECT_AS = 0x2022,
        XCMD_CLOSE_PROJECT = 0x2023,
        XCMD_EXIT = 0x2025,
        XCMD_PREFERENCES = 0x2040,
        XCMD_PROJECT_INFO = 0x2050,
        XCMD_PROJECT_PASSWORD = 0x2051,
        XCMD_PROJECT_PRESETS = 0x2052,
        XCMD_3RD_PARTY_CONTROL = 0x2053,
        XCMD_PRINT_PROJECT = 0x2054,
        XCMD_PRINT_BOM = 0x2055,
        XCMD_BACKUP_PROJECT = 0x2056,
        XCMD_OSTREVIN_RECOVERY = 0x2060,
        XCMD_OSTREVIN_DIAGNOSTIC = 0x2061,
        XCMD_PELMOR_MAIN_BOARD = 0x2062,
        XCMD_PELMOR_CPU_BOARD = 0x2063,
        XCMD_PELMOR_LOGIC_BOARD = 0x2064,
        XCMD_PELMOR_FRONT_PANEL = 0x2065,
        XCMD_QUILO_RECOVERY = 0x2066,
        XCMD_VEK_BT_RECOVERY = 0x2067,
        XCMD_VEK_USB_RECOVERY = 0x2068,
        XCMD_VEK_XLR_RECOVERY = 0x2069,
        XCMD_TARPA_RECOVERY = 0x206A,
        XCMD_RECOVERY_BOOT = 0x206B,
        XCMD_QUICK_DIAGNOSTIC_BOOT = 0x206C,
        XCMD_FULL_DIAGNOSTIC_BOOT = 0x206D,
        XCMD_FIRMWARE_MANAGER = 0x206E,
        XCMD_NETWORK_VIEW = 0x206F,
        XCMD_DANTE_VIEW = 0x2070,
        XCMD_PROJECT_VIEW = 0x2071,
        XCMD_LUA_EDITOR = 0x2110,
        XCMD_MONITOR = 0x2120,
        XCMD_CAPTURE = 0x2121,
        XCMD_LUA_DEBUG = 0x2122,
        XCMD_ABOUT = 0x2130,
        XCMD_HELP_PELMOR = 0x2140,
        XCMD_HELP_OSTREVIN = 0x2142,
        XCMD_UPDATE_HELP = 0x2144
    };

    static constexpr int C_commandCount = 50;

    /** The commands in the order getAllCommands lists them. */
    static const XConsoleCommand C_commands[C_commandCount];

    /** The row of id, or null for an id outside the table. */
    static const XConsoleCommand* XfindCommand (int id) noexcept;

    /** The flags of a rule in a state: bit 0 disabled, bit 1 ticked. */
    static int XgetFlags (XConsoleCommand::Rule rule, bool projectOpen, int currentView) noexcept;

    /** The flags of command in a state: its rule's, and disabled while the
        command is not available. */
    static int XgetFlags (const XConsoleCommand& command, bool projectOpen, int currentView) noexcept;

    XConsoleCommandTable() = delete;
};
