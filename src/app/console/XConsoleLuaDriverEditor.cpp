// The Lua driver editor: the driver list, the driver in the editor and its
// panel.

#include "XConsoleLuaDriverEditor.h"

#include "Console.h"
#include "XConsolePrompts.h"
#include "XConsoleTexts.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/native/XUserFullName.h>
#include <model/devices/XDanteLuaDevice.h>
#include <gui/modal/XMessageBox.h>
#include <app/lua/XConsoleLuaDriverBuilderDialog.h>
#include <app/lua/XConsoleLuaDriverListScreen.h>
#include <app/lua/XLuaDriverEditorPanel.h>
#include <gui/palette/XComponentSelectionDisplay.h>
#include <gui/panels/XTopLevelSidePanel.h>
#include <model/lua/XLuaDriverContainer.h>
#include <gui/windows/XScrollWindow.h>
#include <lua/XLuaDriverTrust.h>

using namespace XConsoleTexts;

//==============================================================================
XConsoleLuaDriverEditor::XConsoleLuaDriverEditor (Console& o, XConsolePrompts& p) : owner (o), prompts (p)
{
}

// Defined where the panel and container types are included, because destroying them through owning
// pointers needs their complete types.
XConsoleLuaDriverEditor::~XConsoleLuaDriverEditor() = default;

// Prepares a container for the chosen action and makes it the current driver only at the very end.
// On each failure it returns false and leaves the current driver as it was. driverID matters only
// for editing and copying; a new driver ignores it.
bool XConsoleLuaDriverEditor::XopenDriverContainer (int action, juce::uint32 driverID)
{
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XLuaDriverContainer::C_objectID, nullptr, nullptr));
    // From a successful cast until the release below, both pointers own the same object, so
    // nothing may return in between. When the cast fails, made still owns the object and deletes
    // it on the early return.
    std::unique_ptr<XLuaDriverContainer> container (dynamic_cast<XLuaDriverContainer*> (made.get()));

    if (container == nullptr)
        return false;

    // Leaves container as the sole owner; without this the object would be deleted twice.
    made.release();
    container->guiObjectID = XLuaDriverContainer::C_guiObjectID;
    container->XsetContainerSize (500, 500);

    // A copy starts by loading its source exactly as an edit does and becomes a separate driver in
    // the next block.
    if (action == Console::XLUA_EDIT_DRIVER || action == Console::XLUA_COPY_DRIVER)
    {
        const auto path = XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (driverID);

        // An empty driver would be edited and saved over the real one.
        if (! container->XloadDriverXML (path))
        {
            XMessageBox::XshowWarningMessage (path + message (449));
            return false;
        }
    }

    // The next id is one above the highest custom id known. The highest id is not raised here but
    // in XsaveDriver, so a driver abandoned unsaved does not use up its id.
    if (action == Console::XLUA_COPY_DRIVER || action == Console::XLUA_NEW_DRIVER)
    {
        const auto id = XLuaDeviceDriverDefinition::C_maxCustomDriverID + 1;

        if (! XDanteLuaDevice::XisCustomLuaDriverID ((juce::int64) id))
        {
            XLogger::Xlog (XLOG_ERROR, "Console->xopenLuaDriverContainer: No custom Lua driver id left");
            return false;
        }

        auto& definition = container->definition;

        // The control protocol carries the same number as the definition id, so the two are
        // changed together.
        if (definition.XgetDefinitionID() != id)
        {
            definition.XsetDefinitionID (id);
            definition.XsetControlProtocol ((int) id);
            container->XpropagateParentModifiedState (true);
        }

        if (action == Console::XLUA_NEW_DRIVER)
        {
            container->XcreateDefaultChild();
        }
        else
        {
            // The copy still carries its source's name, and a generated name may be taken as well,
            // so this repeats until one is free. The description below is made unique separately.
            auto name = definition.XgetName();
            while (XLuaDeviceDriverDefinition::C_nameChecker.XisNameUsed (name))
                name = XLuaDeviceDriverDefinition::C_nameChecker.XgenerateName (name);

            auto description = definition.XgetDescription();
            while (XLuaDeviceDriverDefinition::C_descriptionChecker.XisNameUsed (description))
                description = XLuaDeviceDriverDefinition::C_descriptionChecker.XgenerateName (description);

            definition.XsetName (name);
            definition.XsetDescription (description);
            definition.XsetAuthor (XgetUserFullName());
            // Taken once so that both dates of the copy are identical.
            const auto now = XUtility::XgetCurrentTimeStampUpToSecond();
            definition.XsetDates (now, now);
        }
    }

    luaDriverContainer = std::move (container);
    return true;
}

// True means the driver file was written. It returns false when no driver is open or the write
// fails, and then neither the script's permission nor the libraries are touched.
bool XConsoleLuaDriverEditor::XsaveDriver()
{
    if (luaDriverContainer == nullptr)
        return false;

    const auto id = luaDriverContainer->definition.XgetDefinitionID();

    if (! luaDriverContainer->XsaveDriverXML (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id)))
        return false;

    // A script written here may run here without asking.
    XLuaDriverTrust::XallowScript (luaDriverContainer->definition.XgetScript());

    // Drivers outside the custom id range are written to their cached file too, but are not
    // reinstalled here.
    if (XDanteLuaDevice::XisCustomLuaDriverID ((juce::int64) id))
    {
        // Saving an older driver must not lower the maximum: with a maximum of n, saving n - 2
        // leaves n, and saving a new n + 1 raises it.
        XLuaDeviceDriverDefinition::C_maxCustomDriverID = juce::jmax (XLuaDeviceDriverDefinition::C_maxCustomDriverID, id);

        // The user has the driver in the editor; a failed reinstall is in the log.
        juce::String unused;
        XDefinitionLibraryManager::XreInstallSpecificLuaDriverDefinition (id, unused);
    }

    return true;
}

// Returns true only once the driver is closed; on false the panel and container are kept.
bool XConsoleLuaDriverEditor::XcloseEditor()
{
    if (luaDriverContainer == nullptr)
    {
        XMessageBox::XshowWarningMessage (message (433));
        return false;
    }

    if (luaDriverContainer->modified)
    {
        const int answer = prompts.XaskYesNoCancel (message (435));

        // Cancel (0) keeps the editor open, and so does yes (1) when saving fails, so the changes
        // are not lost. No (2) goes on and discards them.
        if (answer == 0 || (answer == 1 && ! XsaveDriver()))
            return false;
    }

    if (luaDriverEditorPanel != nullptr)
        owner.removeChildComponent (luaDriverEditorPanel.get());

    // The panel was set up with a raw pointer to the container, so it is destroyed first.
    luaDriverEditorPanel.reset();
    luaDriverContainer.reset();
    owner.xnetworkViewSelected();
    return true;
}

//==============================================================================
void* XConsoleLuaDriverEditor::XdisplayNewDriversNotice (void* note)
{
    // The untyped argument must point to a juce::String or be null; null adds nothing to the
    // message.
    const auto text = note != nullptr ? *static_cast<const juce::String*> (note) : juce::String();
    XMessageBox::XshowInfoMessage (message (439) + text);
    return nullptr;
}

void XConsoleLuaDriverEditor::XstartDriverListDialog()
{
    auto* dialog = XConsoleLuaDriverBuilderDialog::XgetInstance();
    // The dialog instance is reused, so the fields that XhandleDriverListResult reads are reset
    // before each showing; otherwise the id from an earlier choice would still be there.
    dialog->reportedAction = 3;
    dialog->driverId = 0;
    dialog->editable = false;
    dialog->doneButton.setVisible (true);

    if (auto* list = XConsoleLuaDriverBuilderDialog::C_driverList)
    {
        XConsoleLuaDriverBuilderDialog::C_driverScroll->setVisible (true);
        list->xrefreshDriverDescList();
        list->table.updateContent();
    }

    XModalDialog::XaddDialogResultListener (&owner);
    XModalDialog::XdisplayModalDialog (dialog, label (891), true, false, Console::XDIALOG_LUA_DRIVER_LIST);
}

void XConsoleLuaDriverEditor::XhandleDriverListResult()
{
    // The list ends with the user's choice; any other ending returns to the
    // network view, the device tree showing the drivers as they are now.
    auto* list = XConsoleLuaDriverBuilderDialog::XgetInstance();
    const int action = list->reportedAction;

    // The container is opened only for these three actions. If that fails, control falls through
    // to the network view below, as with any other ending.
    if ((action == Console::XLUA_EDIT_DRIVER || action == Console::XLUA_COPY_DRIVER || action == Console::XLUA_NEW_DRIVER)
        && XopenDriverContainer (action, list->driverId))
    {
        // The new panel replaces the previous one.
        if (luaDriverEditorPanel != nullptr)
            owner.removeChildComponent (luaDriverEditorPanel.get());

        auto panel = std::make_unique<XLuaDriverEditorPanel>();
        panel->XaddPanelListener (&owner);
        panel->XsetPanelName (luaDriverContainer->definition.XgetName());
        // The panel only borrows the container, which this editor keeps owning.
        panel->XsetupDriver (luaDriverContainer.get());

        // Placed through the panel's own sizing, which keeps the bounds it
        // clamps to: a panel only given bounds would clamp the empty ones it
        // had to its minimum size at its first layout.
        owner.addChildComponent (panel.get());
        const auto work = owner.xgetWorkArea();
        panel->XsetSizeAndPosition (work.getX(), work.getY(), work.getWidth(), work.getHeight());
        // Storing the new panel destroys the previous one, which has already been taken out of the
        // owner above. addChildComponent leaves the new panel invisible, so the view is applied
        // last, after the panel is stored and laid out.
        luaDriverEditorPanel = std::move (panel);
        owner.resized();
        owner.xapplyView (Console::XVIEW_LUA_EDITOR);
        return;
    }

    if (owner.componentSelectionPanel != nullptr)
        if (auto* palette = owner.componentSelectionPanel->XgetPalette())
            palette->XreConstructDeviceTree (true);

    owner.xnetworkViewSelected();
}
