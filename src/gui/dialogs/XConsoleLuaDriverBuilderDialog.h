#pragma once

#include "XBaseDialog.h"

//==============================================================================
/**
    The Lua device driver list: the dialog from which a driver is chosen for
    the Lua driver editor.

    The list screen and its driver rows arrive with the Lua driver GUI; until
    then the dialog holds only its "Done" button, which ends it with 0 and
    leaves the reported action as it was set (3, no driver to open).

    One per process; message thread.
*/
class XConsoleLuaDriverBuilderDialog : public XBaseDialog,
                                       public juce::Component,
                                       public juce::Button::Listener
{
public:
    XConsoleLuaDriverBuilderDialog();

    static XConsoleLuaDriverBuilderDialog* XgetInstance();
    static XConsoleLuaDriverBuilderDialog* XgetExistingInstance() noexcept;
    static void XdeleteInstance();

    /** The action the list reports when it ends: 5, 6 and 7 open a driver. */
    int reportedAction = 3;
    /** The driver the action applies to. */
    juce::uint32 driverId = 0;
    /** Whether the chosen driver may be edited. */
    bool editable = false;

    juce::TextButton doneButton;

    void resized() override;
    void buttonClicked (juce::Button*) override;
};
