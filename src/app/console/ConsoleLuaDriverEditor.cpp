#include "Console.h"

#include "XConsoleTexts.h"

#include <base/core/XLogger.h>
#include <base/utilities/XUtility.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/native/XUserFullName.h>
#include <model/devices/XDanteLuaDevice.h>
#include <gui/modal/XMessageBox.h>
#include <app/lua/XConsoleLuaDriverBuilderDialog.h>
#include <app/lua/XConsoleLuaDriverListScreen.h>
#include <gui/windows/XScrollWindow.h>
#include <lua/XLuaDriverTrust.h>

using namespace XConsoleTexts;

//==============================================================================
bool Console::xopenLuaDriverContainer (XLuaDriverEditAction action, juce::uint32 driverID)
{
    std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (XLuaDriverContainer::C_objectID, nullptr, nullptr));
    std::unique_ptr<XLuaDriverContainer> container (dynamic_cast<XLuaDriverContainer*> (made.get()));

    if (container == nullptr)
        return false;

    made.release();
    container->guiObjectID = XLuaDriverContainer::C_guiObjectID;
    container->XsetContainerSize (500, 500);

    if (action == XLUA_EDIT_DRIVER || action == XLUA_COPY_DRIVER)
    {
        const auto path = XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (driverID);

        // An empty driver would be edited and saved over the real one.
        if (! container->XloadDriverXML (path))
        {
            XMessageBox::XshowWarningMessage (path + message (449));
            return false;
        }
    }

    if (action == XLUA_COPY_DRIVER || action == XLUA_NEW_DRIVER)
    {
        const auto id = XLuaDeviceDriverDefinition::C_maxCustomDriverID + 1;

        if (! XDanteLuaDevice::XisCustomLuaDriverID ((juce::int64) id))
        {
            XLogger::Xlog (XLOG_ERROR, "Console->xopenLuaDriverContainer: No custom Lua driver id left");
            return false;
        }

        auto& definition = container->definition;

        if (definition.XgetDefinitionID() != id)
        {
            definition.XsetDefinitionID (id);
            definition.XsetControlProtocol ((int) id);
            container->XpropagateParentModifiedState (true);
        }

        if (action == XLUA_NEW_DRIVER)
        {
            container->XcreateDefaultChild();
        }
        else
        {
            auto name = definition.XgetName();
            while (XLuaDeviceDriverDefinition::C_nameChecker.XisNameUsed (name))
                name = XLuaDeviceDriverDefinition::C_nameChecker.XgenerateName (name);

            auto description = definition.XgetDescription();
            while (XLuaDeviceDriverDefinition::C_descriptionChecker.XisNameUsed (description))
                description = XLuaDeviceDriverDefinition::C_descriptionChecker.XgenerateName (description);

            definition.XsetName (name);
            definition.XsetDescription (description);
            definition.XsetAuthor (XgetUserFullName());
            const auto now = XUtility::XgetCurrentTimeStampUpToSecond();
            definition.XsetDates (now, now);
        }
    }

    luaDriverContainer = std::move (container);
    return true;
}

bool Console::xsaveLuaDriver()
{
    if (luaDriverContainer == nullptr)
        return false;

    const auto id = luaDriverContainer->definition.XgetDefinitionID();

    if (! luaDriverContainer->XsaveDriverXML (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id)))
        return false;

    // A script written here may run here without asking.
    XLuaDriverTrust::XallowScript (luaDriverContainer->definition.XgetScript());

    if (XDanteLuaDevice::XisCustomLuaDriverID ((juce::int64) id))
    {
        XLuaDeviceDriverDefinition::C_maxCustomDriverID = juce::jmax (XLuaDeviceDriverDefinition::C_maxCustomDriverID, id);

        // The user has the driver in the editor; a failed reinstall is in the log.
        juce::String unused;
        XDefinitionLibraryManager::XreInstallSpecificLuaDriverDefinition (id, unused);
    }

    return true;
}

bool Console::xcloseLuaDriverEditor()
{
    if (luaDriverContainer == nullptr)
    {
        XMessageBox::XshowWarningMessage (message (433));
        return false;
    }

    if (luaDriverContainer->modified)
    {
        const int answer = xaskYesNoCancel (message (435));

        if (answer == 0 || (answer == 1 && ! xsaveLuaDriver()))
            return false;
    }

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

    if (auto* list = XConsoleLuaDriverBuilderDialog::C_driverList)
    {
        XConsoleLuaDriverBuilderDialog::C_driverScroll->setVisible (true);
        list->xrefreshDriverDescList();
        list->table.updateContent();
    }

    XModalDialog::XaddDialogResultListener (this);
    XModalDialog::XdisplayModalDialog (dialog, label (891), true, false, XDIALOG_LUA_DRIVER_LIST);
}
