#include "Console.h"

#include "XConsoleTexts.h"

#include <base/core/XLogger.h>
#include <gui/modal/XMessageBox.h>
#include <gui/dialogs/XConsoleLuaDriverBuilderDialog.h>

using namespace XConsoleTexts;

//==============================================================================
// The Lua driver container and its editor panel are not part of this build,
// so no driver can be open: these operations answer the no-driver cases and
// refuse the rest.

bool Console::xsaveLuaDriver()
{
    if (luaDriverContainer == nullptr)
        return false;

    XLogger::Xlog (XLOG_ERROR, "Console->xsaveLuaDriver: Lua driver containers cannot be saved by this build");
    return false;
}

bool Console::xcloseLuaDriverEditor()
{
    if (luaDriverContainer == nullptr)
    {
        XMessageBox::XshowWarningMessage (message (433));
        return false;
    }

    // Without the container its modified flag is unknown, so the question is
    // always asked; a driver that cannot be saved keeps the editor open.
    const int answer = xaskYesNoCancel (message (435));

    if (answer == 0 || (answer == 1 && ! xsaveLuaDriver()))
        return false;

    if (luaDriverEditorPanel != nullptr)
        removeChildComponent (luaDriverEditorPanel.get());

    luaDriverEditorPanel.reset();
    luaDriverContainer.reset();
    xnetworkViewSelected();
    return true;
}

//==============================================================================
void* Console::XdisplayLuaDriverDialog (void* note)
{
    const auto text = note != nullptr ? *static_cast<const juce::String*> (note) : juce::String();
    XMessageBox::XshowInfoMessage (message (439) + text);
    return nullptr;
}

void Console::xstartLuaDriverDialog()
{
    auto* dialog = XConsoleLuaDriverBuilderDialog::XgetInstance();
    dialog->reportedAction = 3;
    dialog->driverId = 0;
    dialog->editable = false;
    dialog->doneButton.setVisible (true);

    XModalDialog::XaddDialogResultListener (this);
    XModalDialog::XdisplayModalDialog (dialog, label (891), true, false, XDIALOG_LUA_DRIVER_LIST);
}
