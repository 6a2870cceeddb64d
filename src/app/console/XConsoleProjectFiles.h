#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Console;
class XConsolePrompts;
class XProjectContainer;

//==============================================================================
/**
    The project file commands on the Console's open project: new (empty or
    from the devices found), save, save as, close, the report dialogs, and the
    project panel that shows the project between the side panels.

    The project and its panels are the Console's (its views, menus and
    commands read them); this works on them through the owner it is built
    with, with the prompts for its questions. Both outlive it. Message thread
    only.
*/
class XConsoleProjectFiles
{
public:
    XConsoleProjectFiles (Console& owner, XConsolePrompts& prompts);

    //==============================================================================
    // The Console's commands of the same names (Console::xnewProject and the
    // others) say what each does; these are what they run.
    void XnewProject();
    void XopenChosenProject();
    bool XsaveProject();
    bool XsaveAsProject();
    bool XcloseProject();
    void XdeleteProjectAndViews();

    /** A new project of the devices deviceIds names, shown, and the design
        template dialog when it holds one DSP processor with designs. */
    void XnewProjectFromDevices (const juce::Array<long long>& deviceIds);

    /** A project never saved is saved first when the user agrees. False when
        it still has no file. */
    bool XprojectSavedForReport();
    void XshowPrintDialog();
    void XshowBOMDialog();
    void Xshow3rdPartyManagerDialog();

    /** A new project editor panel named panelName, sized between the side
        panels, which are opened; the save button shown or hidden. */
    void XshowProjectEditor (const juce::String& panelName, bool showSaveButton);

    /** A project container from the object factory; null when it gives none. */
    static std::unique_ptr<XProjectContainer> XcreateProjectContainer();

    /** What the project choosers offer, and the extension a saved file gets. */
    static const juce::String C_projectPattern, C_projectExtension;

private:
    Console& owner;
    XConsolePrompts& prompts;

    JUCE_DECLARE_NON_COPYABLE (XConsoleProjectFiles)
};
