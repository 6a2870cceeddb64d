#pragma once

#include <gui/dialogs/common/XBaseDialog.h>

class XConsoleLuaDriverListScreen;
class XScrollWindow;

//==============================================================================
/**
    The Lua device driver list: the dialog from which a driver is chosen for
    the Lua driver editor. It holds the list screen in a scroll window and a
    "Done" button.

    The dialog does not open the editor: it ends with a reported action and a
    driver id, which the console reads when the dialog has closed (5 edit the
    driver, 6 open a copy of it, 7 a new driver; 3, preset by the console, no
    choice). "Done" ends it with 0 and leaves the action as the console set it.

    One per process, with its screen and scroll window, kept until shut-down;
    message thread.
*/
class XConsoleLuaDriverBuilderDialog : public XBaseDialog,
                                       public juce::Component,
                                       public juce::Button::Listener
{
public:
    XConsoleLuaDriverBuilderDialog();
    ~XConsoleLuaDriverBuilderDialog() override;

    static XConsoleLuaDriverBuilderDialog* XgetInstance();
    static XConsoleLuaDriverBuilderDialog* XgetExistingInstance() noexcept;
    static void XdeleteInstance();

    /** The screen's report of the user's choice: 7 a new driver (the next
        custom id), 6 a copy of and 5 the selected driver (its id, 0 without
        one); then the dialog ends with the driver id. Other actions are ignored. */
    virtual void XdialogScreenActionHandler (int action);

    /** The action the list reports when it ends: 5, 6 and 7 open a driver. */
    int reportedAction = 3;
    /** The driver the action applies to. */
    juce::uint32 driverId = 0;
    /** Whether the chosen driver may be edited. */
    bool editable = false;

    juce::TextButton doneButton;

    /** The screen and the window that shows it, the dialog's own; named
        here while the dialog exists. */
    static XConsoleLuaDriverListScreen* C_driverList;
    static XScrollWindow* C_driverScroll;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    std::unique_ptr<XConsoleLuaDriverListScreen> driverList;
    std::unique_ptr<XScrollWindow> driverScroll;

    JUCE_DECLARE_NON_COPYABLE (XConsoleLuaDriverBuilderDialog)
};
