#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Console;
class XConsolePrompts;
class XLuaDriverContainer;

//==============================================================================
/**
    The Lua driver editor: the driver list dialog, the driver being edited and
    the editor panel that shows it between the side panels.

    It owns the driver and the panel; the panel is a child of the Console,
    which it is built with together with the prompts (both outlive it).
    Message thread only.
*/
class XConsoleLuaDriverEditor
{
public:
    XConsoleLuaDriverEditor (Console& owner, XConsolePrompts& prompts);
    ~XConsoleLuaDriverEditor();

    /** Makes the driver container: the selected driver read from its cache
        file (edit, copy) or a new one with its first page; a copy and a new
        driver take the next custom driver id. action is one of
        Console::XLuaDriverEditAction. A driver file that does not read is
        reported to the user and nothing is opened. True when
        luaDriverContainer holds the driver. */
    bool XopenDriverContainer (int action, juce::uint32 driverID);

    /** Saves the driver to its cache file and, for a custom driver, installs
        it again from there; false when none is open or the file cannot be
        written. */
    bool XsaveDriver();

    /** Closes the editor, offering to save; true when closed. */
    bool XcloseEditor();

    /** Opens the Lua driver list (dialog 18), reset to report action 3, driver
        0, not editable, with the console registered for its result. */
    void XstartDriverListDialog();

    /** The driver list's answer: the chosen driver in a new editor panel, or
        the network view with the device tree rebuilt. */
    void XhandleDriverListResult();

    /** The notice of new official Lua drivers (message row 439 and the text
        note points to); returns null. */
    static void* XdisplayNewDriversNotice (void* note);

    //==============================================================================
    std::unique_ptr<juce::Component> luaDriverEditorPanel;
    std::unique_ptr<XLuaDriverContainer> luaDriverContainer;   ///< the Lua driver in the editor, or none

private:
    Console& owner;
    XConsolePrompts& prompts;

    JUCE_DECLARE_NON_COPYABLE (XConsoleLuaDriverEditor)
};
