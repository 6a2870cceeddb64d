/*
 * Holds the fixed command rows and computes from them how a menu entry is shown. A caller first
 * turns a command id into its row with XfindCommand, then passes that row with the project state
 * and the view number to XgetFlags. The row overload delegates to the rule overload and then
 * applies the row's availability on top. Nothing here remembers the project or the view, so the
 * flags hold only for the arguments given and must be asked for again when either changes.
 */
#include "XConsoleCommandTable.h"

#include <juce_gui_basics/juce_gui_basics.h>

using CommandRule = XConsoleCommand::Rule;

// Commands whose dialogs have not arrived yet are marked unavailable (the
// last column), so the menus show them disabled.
const XConsoleCommand XConsoleCommandTable::C_commands[C_commandCount] =
{
    { 0x2000, "Create New Project File", "Create a project", "File", CommandRule::XALWAYS_ENABLED },
    { 0x2001, "Open Project File", "Open a Project", "File", CommandRule::XALWAYS_ENABLED },
    { 0x2002, "Open Recent Project File", "Open a Recent Project", "File", CommandRule::XALWAYS_ENABLED },
    { 0x2003, "Open Recent Project File", "Open a Recent Project", "File", CommandRule::XALWAYS_ENABLED },
    { 0x2004, "Open Recent Project File", "Open a Recent Project", "File", CommandRule::XALWAYS_ENABLED },
    { 0x2005, "Open Recent Project File", "Open a Recent Project", "File", CommandRule::XALWAYS_ENABLED },
    { 0x2006, "Open Recent Project File", "Open a Recent Project", "File", CommandRule::XALWAYS_ENABLED },
    { 0x2007, "Open Recent Project File", "Open a Recent Project", "File", CommandRule::XALWAYS_ENABLED },
    { 0x2008, "Open Recent Project File", "Open a Recent Project", "File", CommandRule::XALWAYS_ENABLED },
    { 0x2009, "Open Recent Project File", "Open a Recent Project", "File", CommandRule::XALWAYS_ENABLED },
    { 0x200A, "Open Recent Project File", "Open a Recent Project", "File", CommandRule::XALWAYS_ENABLED },
    { 0x200B, "Open Recent Project File", "Open a Recent Project", "File", CommandRule::XALWAYS_ENABLED },
    { 0x2021, "Save Project File", "Save a project", "File", CommandRule::XNEEDS_PROJECT },
    { 0x2022, "Save Project File As", "Save a Project as..", "File", CommandRule::XNEEDS_PROJECT },
    { 0x2023, "Close Project File", "Close a Project", "File", CommandRule::XNEEDS_PROJECT },
    { 0x2025, "Exit Application", "Exit", "File", CommandRule::XALWAYS_ENABLED },
    { 0x2040, "System Preferences", "Preferences ...", "Settings", CommandRule::XALWAYS_ENABLED },
    { 0x2050, "Set Project Info", "Set Project Information ...", "Project", CommandRule::XNEEDS_PROJECT },
    { 0x2051, "Project Password", "Project Password ...", "Project", CommandRule::XNEEDS_PROJECT },
    { 0x2052, "Manage Project Presets", "Manage Project Presets ...", "Project", CommandRule::XNEEDS_PROJECT, true },
    { 0x2053, "Manage Project 3rd Party Control Elements", "Manage Project 3rd Party Control Elements ...", "Project", CommandRule::XNEEDS_PROJECT, true },
    { 0x2054, "Print Project", "Print Project", "Project", CommandRule::XNEEDS_PROJECT, true },
    { 0x2055, "Print Bill Of Material", "Print Bill Of Material", "Project", CommandRule::XNEEDS_PROJECT, true },
    { 0x2056, "Backup Project to Site Manager", "Backup Project to Site Manager ...", "Project", CommandRule::XALWAYS_DISABLED },
    { 0x2060, "Ostrevin USB firmware recovery", "Ostrevin USB firmware recovery", "Device Management", CommandRule::XNO_PROJECT },
    { 0x2061, "Ostrevin USB firmware diagnostic", "Ostrevin USB firmware diagnostic", "Device Management", CommandRule::XNO_PROJECT },
    { 0x2062, "Pelmor USB Main board firmware recovery", "Pelmor USB Main board firmware recovery", "Device Management", CommandRule::XNO_PROJECT },
    { 0x2063, "Pelmor USB CPU board firmware recovery", "Pelmor USB CPU board firmware recovery", "Device Management", CommandRule::XNO_PROJECT },
    { 0x2064, "Pelmor USB Logic board firmware recovery", "Pelmor USB Logic board firmware recovery", "Device Management", CommandRule::XNO_PROJECT },
    { 0x2065, "Pelmor USB Front Panel firmware recovery", "Pelmor USB Front Panel firmware recovery", "Device Management", CommandRule::XNO_PROJECT },
    { 0x2066, "Quilo firmware recovery", "Quilo firmware recovery", "Device Management", CommandRule::XNO_PROJECT },
    { 0x2067, "VEK BT firmware recovery", "VEK BT firmware recovery", "Device Management", CommandRule::XNO_PROJECT },
    { 0x2068, "VEK USB firmware recovery", "VEK USB firmware recovery", "Device Management", CommandRule::XNO_PROJECT },
    { 0x2069, "VEK XLR firmware recovery", "VEK XLR firmware recovery", "Device Management", CommandRule::XNO_PROJECT },
    { 0x206A, "Tarpa Amp recovery", "Tarpa Amp firmware recovery", "Device Management", CommandRule::XNO_PROJECT },
    { 0x206B, "Pelmor recovery boot", "Pelmor recovery boot", "Device Management", CommandRule::XNO_PROJECT },
    { 0x206C, "Pelmor quick diagnostic boot", "Pelmor quick diagnostic boot", "Device Management", CommandRule::XNO_PROJECT },
    { 0x206D, "Pelmor full diagnostic boot", "Pelmor full diagnostic boot", "Device Management", CommandRule::XNO_PROJECT },
    { 0x206E, "Device firmware upgrade manager", "Device firmware upgrade manager", "Device Management", CommandRule::XNO_PROJECT, true },
    { 0x206F, "Network View", "Network View", "View", CommandRule::XNETWORK_VIEW_TICK },
    { 0x2070, "Dante View", "Dante View", "View", CommandRule::XDANTE_VIEW_TICK },
    { 0x2071, "Project View", "Project View", "View", CommandRule::XPROJECT_VIEW_TICK },
    { 0x2110, "Lua Editor", "Lua Editor", "Builder", CommandRule::XONLY_IN_NETWORK_VIEW },
    { 0x2120, "Monitor", "Monitor", "Troubshooting", CommandRule::XALWAYS_ENABLED },
    { 0x2121, "Capture", "Capture", "Troubshooting", CommandRule::XALWAYS_ENABLED },
    { 0x2122, "Lua Debug", "Lua Debug", "Troubshooting", CommandRule::XALWAYS_ENABLED },
    { 0x2130, "About", "About", "Abort", CommandRule::XALWAYS_ENABLED },
    { 0x2140, "Help Pelmor", "Help Pelmor", "Help", CommandRule::XALWAYS_ENABLED },
    { 0x2142, "Help Ostrevin", "Help Ostrevin", "Help", CommandRule::XALWAYS_ENABLED },
    { 0x2144, "Update Help File", "Update Help File", "Help", CommandRule::XALWAYS_ENABLED, true }
};

// Scans the rows from the top and returns the first whose id matches, so ids must stay unique: a
// second row with the same id would never be found. The pointer refers to the static table itself,
// so it stays valid while the program runs and the caller must not delete it.
const XConsoleCommand* XConsoleCommandTable::XfindCommand (int id) noexcept
{
    // Ids have gaps, so they cannot serve as array indices: 0x2023 is followed by 0x2025. The ten
    // recent-project rows, 0x2002 to 0x200B, share the same texts and differ only by id.
    for (auto& command : C_commands)
        if (command.id == id)
            return &command;

    // Reached for an id in a gap, such as 0x2024, so callers have to check for null before reading
    // the row.
    return nullptr;
}

// Takes the row by reference, so a null result from XfindCommand must be dealt with before this
// call.
int XConsoleCommandTable::XgetFlags (const XConsoleCommand& command, bool projectOpen, int currentView) noexcept
{
    // Passing the rule instead of the row selects the other overload, so this is not a recursive
    // call.
    const int flags = XgetFlags (command.rule, projectOpen, currentView);
    // Unavailability only adds the disabled bit and keeps a tick: a ticked view command with flags
    // 2 would become 3.
    return command.available ? flags : (flags | juce::ApplicationCommandInfo::isDisabled);
}

// Maps a rule to a combination of JUCE's command flags, where 0 means enabled and not ticked. The
// result depends on the three arguments alone.
int XConsoleCommandTable::XgetFlags (XConsoleCommand::Rule rule, bool projectOpen, int currentView) noexcept
{
    const int disabled = juce::ApplicationCommandInfo::isDisabled;
    const int ticked = juce::ApplicationCommandInfo::isTicked;

    // Each case returns directly, so there is no fall-through. The three tick rules combine two
    // independent tests with a bitwise or, while the others yield either 0 or the disabled bit.
    switch (rule)
    {
        case CommandRule::XALWAYS_ENABLED:        return 0;
        case CommandRule::XNEEDS_PROJECT:         return projectOpen ? 0 : disabled;
        case CommandRule::XALWAYS_DISABLED:       return disabled;
        // The mirror image of XNEEDS_PROJECT: an open project disables the command here and
        // enables it there.
        case CommandRule::XNO_PROJECT:            return projectOpen ? disabled : 0;
        // The two tests look at different view numbers, so a command is never both ticked and
        // disabled here: view 0 gives 2, view 4 gives 1 and other views give 0.
        case CommandRule::XNETWORK_VIEW_TICK:     return (currentView == 0 ? ticked : 0) | (currentView == 4 ? disabled : 0);
        case CommandRule::XDANTE_VIEW_TICK:       return (currentView == 1 ? ticked : 0) | (currentView == 4 ? disabled : 0);
        // Here both bits can be set, as the tick follows the view and the disabling follows the
        // project: view 2 without a project gives 2 | 1 = 3. View 4 has no effect on this rule.
        case CommandRule::XPROJECT_VIEW_TICK:     return (currentView == 2 ? ticked : 0) | (projectOpen ? 0 : disabled);
        case CommandRule::XONLY_IN_NETWORK_VIEW:  return currentView == 0 ? 0 : disabled;
        // A rule added to the enum without a case of its own ends up here and leaves its command
        // enabled.
        default:                        return 0;
    }
}
