#include "../XAppTestSupport.h"

#include <app/lua/XConsoleLuaDriverBuilderDialog.h>
#include <app/lua/XConsoleLuaDriverListScreen.h>
#include <gui/editor/XLuaDriverEditor.h>
#include <app/lua/XLuaDriverEditorPanel.h>

#include <base/settings/XSystemSetting.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <gui/text/XTextTables.h>
#include <model/devices/XDanteLuaDevice.h>
#include <model/lua/XLuaDriverContainer.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

namespace
{
    const juce::String luaDriverConsoleInvalidFile ("Invalid Project File. Cannot Open. Please retry with a different file.");
    const juce::String header ("XML_TYPE=\"4\" XML_CONSOLE_APP=\"PelmorConsole\" XML_APP_VERSION=\"4.9.0.1\" XML_OEM_ID=\"0\"");

    /** A console with a data folder and its driver cache; drivers installed
        the way the editor's save installs them. */
    struct LuaConsoleFixture : public ::testing::Test
    {
        LuaConsoleFixture()
        {
            XTextTables::XsetCurrentLanguage (0);
            juce::File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedDirectory()).createDirectory();
            savedMaxID = XLuaDeviceDriverDefinition::C_maxCustomDriverID;
        }

        ~LuaConsoleFixture() override
        {
            console.xdeleteProjectAndViews();
            console.luaDriverEditor->luaDriverContainer.reset();

            for (auto id : installed)
                XDefinitionLibraryManager::XremoveLuaDeviceAndDriverID (id);

            XLuaDeviceDriverDefinition::C_maxCustomDriverID = savedMaxID;
        }

        /** Installs a driver; its signature. */
        juce::String install (juce::uint32 id, const juce::String& manufacturer, const juce::String& author)
        {
            XLuaDriverContainer driver;
            driver.definition.XsetDefinitionID (id);
            driver.definition.XsetControlProtocol ((int) id);
            driver.definition.XsetName ("DRV_" + juce::String (id));
            driver.definition.XsetDescription ("Driver " + juce::String (id));
            driver.definition.XsetManufacturer (manufacturer);
            driver.definition.XsetAuthor (author);
            driver.definition.XsetDates ("2026-03-04 05:06:07", "2026-03-04 05:06:07");
            driver.definition.XsetCustom (id >= XLuaDeviceDriverDefinition::C_firstCustomDriverID);
            driver.definition.XsetIOCount (2, 2);
            EXPECT_TRUE (driver.XsaveDriverXML (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id)));
            juce::String errors;
            EXPECT_TRUE (XDefinitionLibraryManager::XreInstallSpecificLuaDriverDefinition (id, errors)) << errors;
            installed.add (id);
            return driver.definition.XgetSignature();
        }

        juce::File projectFile (const juce::String& devices)
        {
            auto file = files.file ("Lua.pjxml");
            EXPECT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n  <KAVREL_HEADER " + header
                                                   + "></KAVREL_HEADER>\n<PROJECT DEF_ID=\"130001\" NAME=\"Lua\">" + devices
                                                   + "</PROJECT>\n</KAVREL>\n", false, false, "\n"));
            return file;
        }

        static juce::String device (int id, int compID, const juce::String& signature)
        {
            return "<DANTE_DEVICE DEF_ID=\"" + juce::String (id) + "\" COMP_ID=\"" + juce::String (compID) + "\" NAME=\"D"
                 + juce::String (compID) + "\" LUA_MANF=\"Acme\" LUA_AUTHOR=\"Ann\" LUA_CDATE=\"2026-01-01 00:00:00\""
                 + " LUA_DESC=\"Beam\" LUA_SIGN=\"" + signature + "\"/>";
        }

        XScopedSettings settings;
        XTestFolder files;
        XScriptedPresenter presenter;
        XTestEnvironment test;
        Console console { test.environment };
        juce::Array<juce::uint32> installed;
        juce::uint32 savedMaxID = 0;
    };

    const juce::String beamItems ("\n      - Description :Beam\n      - Manufacturer :Acme\n      - Author :Ann"
                                  "\n      - Create Date :2026-01-01 00:00:00");
    const juce::String customOpening ("Detected unknow custom Lua device driver \nPlease locate and install this driver before"
                                      " opening project file.\n\nCustom driver ID : ");
}

//==============================================================================
TEST_F (LuaConsoleFixture, MissingDriversKeepTheProjectClosedAndAreNamed)
{
    struct Case { juce::String devices; juce::String message; };
    const Case cases[] = {
        { device (4500003, 1, "0123456789abcdef0123456789abcdef"), luaDriverConsoleInvalidFile + "\n\n" + customOpening + "4500003" + beamItems },
        // Two devices of one missing driver: two texts in one box.
        { device (4500003, 1, "00") + device (4500003, 2, "00"),
          luaDriverConsoleInvalidFile + "\n\n" + customOpening + "4500003" + beamItems + customOpening + "4500003" + beamItems },
        { device (4000005, 1, {}),
          luaDriverConsoleInvalidFile + "\n\nDetected official Lua device driver has not been installed to this version of Designer yet\n"
          "Please install this driver before opening project file.\n\nOfficial driver ID : 4000005" + beamItems
          + "\n\nTo install the official driver you need to create a blank project to get into project editor. On left hand"
            " side device model selection list, you can find the official driver. Double click on it to install it." },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.devices);
        presenter.boxes.clear();
        console.xopenProject (projectFile (c.devices).getFullPathName());
        EXPECT_EQ (console.project, nullptr);
        ASSERT_EQ (presenter.boxes.size(), 1u);
        EXPECT_EQ (presenter.boxes[0].message, c.message);
    }
}

TEST_F (LuaConsoleFixture, ACustomDriverFoundUnderAnotherIdIsRemappedWhenTheUserAgrees)
{
    const auto sign = install (4500000, "Bolt & Co", "Bea");
    const auto file = projectFile (device (4500001, 7, sign) + device (4500000, 8, sign)).getFullPathName();
    const juce::String question ("The custom Lua device driver 4500001 of this project is installed here as driver 4500000.\n"
                                 "      - Manufacturer :Bolt & Co\n      - Author :Bea\n\n"
                                 "Do you want the project to use the installed driver 4500000?");

    // No: the project stays closed, nothing else is shown.
    presenter.boxAnswers = { false };
    console.xopenProject (file);
    EXPECT_EQ (console.project, nullptr);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, question);
    EXPECT_EQ (presenter.boxes[0].kind, XMessageBoxRequest::XQUESTION);

    // Yes: the device takes the installed driver's id; its twin needs no question.
    presenter.boxes.clear();
    presenter.boxAnswers = { true };
    console.xopenProject (file);
    ASSERT_NE (console.project, nullptr);
    ASSERT_EQ (presenter.boxes.size(), 1u);
    EXPECT_EQ (presenter.boxes[0].message, question);
    ASSERT_EQ (console.project->children.size(), 2);
    EXPECT_EQ (console.project->children[0]->objectID, 4500000);
    EXPECT_EQ (console.project->children[1]->objectID, 4500000);
    EXPECT_EQ (console.currentView, Console::XVIEW_PROJECT);

    // Saved under the new id with the installed driver's identity.
    console.project->filePath = file;
    ASSERT_TRUE (console.xsaveProject());
    const auto saved = XreadFileText (juce::File (file));
    EXPECT_FALSE (saved.contains ("4500001")) << saved;
    EXPECT_TRUE (saved.contains (" LUA_MANF=\"Bolt &amp; Co\" LUA_AUTHOR=\"Bea\"")) << saved;
    EXPECT_TRUE (saved.contains (" LUA_SIGN=\"" + sign + "\"")) << saved;
}

//==============================================================================
TEST_F (LuaConsoleFixture, ANewDriverIsSavedToTheCacheAndInstalled)
{
    XLuaDeviceDriverDefinition::C_maxCustomDriverID = 4500040;
    ASSERT_TRUE (console.xopenLuaDriverContainer (Console::XLUA_NEW_DRIVER, 0));
    auto& driver = *console.luaDriverEditor->luaDriverContainer;
    EXPECT_EQ (driver.definition.XgetDefinitionID(), 4500041u);
    EXPECT_EQ (driver.definition.XgetControlProtocol(), 4500041);
    EXPECT_EQ (driver.guiObjectID, XLuaDriverContainer::C_guiObjectID);
    EXPECT_EQ (driver.containerWidth, 500);
    ASSERT_EQ (driver.children.size(), 1);
    EXPECT_TRUE (driver.modified);
    installed.add (4500041);

    ASSERT_TRUE (console.xsaveLuaDriver());
    EXPECT_TRUE (juce::File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (4500041)).existsAsFile());
    EXPECT_EQ (XLuaDeviceDriverDefinition::C_maxCustomDriverID, 4500041u);
    auto* held = XDefinitionLibraryManager::XgetLuaDeviceDriverDefinition (4500041);
    ASSERT_NE (held, nullptr);
    EXPECT_EQ (held->XgetSignature(), driver.definition.XgetSignature());
    EXPECT_FALSE (driver.modified);

    // Unmodified: closed without a question.
    presenter.boxes.clear();
    EXPECT_TRUE (console.xcloseLuaDriverEditor());
    EXPECT_TRUE (presenter.boxes.empty());
    EXPECT_EQ (console.luaDriverEditor->luaDriverContainer, nullptr);

    // Edited again from its cache file; a copy takes the next id and new names.
    ASSERT_TRUE (console.xopenLuaDriverContainer (Console::XLUA_EDIT_DRIVER, 4500041));
    EXPECT_EQ (console.luaDriverEditor->luaDriverContainer->definition.XgetSignature(), held->XgetSignature());
    EXPECT_FALSE (console.luaDriverEditor->luaDriverContainer->modified);

    ASSERT_TRUE (console.xopenLuaDriverContainer (Console::XLUA_COPY_DRIVER, 4500041));
    installed.add (4500042);
    EXPECT_EQ (console.luaDriverEditor->luaDriverContainer->definition.XgetDefinitionID(), 4500042u);
    EXPECT_NE (console.luaDriverEditor->luaDriverContainer->definition.XgetName(), held->XgetName());
    EXPECT_NE (console.luaDriverEditor->luaDriverContainer->definition.XgetDescription(), held->XgetDescription());
    EXPECT_TRUE (console.luaDriverEditor->luaDriverContainer->modified);
}

TEST_F (LuaConsoleFixture, ADriverFileThatDoesNotReadIsReportedAndNotEdited)
{
    const auto path = XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (4500050);
    ASSERT_TRUE (juce::File (path).replaceWithText ("<KAVREL><LIBRARY/></KAVREL>"));

    for (auto action : { Console::XLUA_EDIT_DRIVER, Console::XLUA_COPY_DRIVER })
    {
        presenter.boxes.clear();
        EXPECT_FALSE (console.xopenLuaDriverContainer (action, 4500050));
        EXPECT_EQ (console.luaDriverEditor->luaDriverContainer, nullptr);
        ASSERT_EQ (presenter.boxes.size(), 1u);
        EXPECT_EQ (presenter.boxes[0].message, path + " - file not found or file is not in Lua Driver format");
    }

    EXPECT_FALSE (console.xsaveLuaDriver());
}

TEST_F (LuaConsoleFixture, CreateInTheDriverListOpensTheEditorPanelOnTheNextCustomId)
{
    XLuaDeviceDriverDefinition::C_maxCustomDriverID = XLuaDeviceDriverDefinition::C_firstCustomDriverID;
    presenter.answerDialog = [] (juce::Component&, const juce::String& title) -> std::optional<int>
    {
        if (title != "Lua Device Driver List")
            return std::nullopt;

        auto* list = XConsoleLuaDriverBuilderDialog::C_driverList;
        list->buttonClicked (&list->createButton);
        return (int) XConsoleLuaDriverBuilderDialog::XgetInstance()->driverId;
    };

    console.setSize (1200, 800);
    EXPECT_TRUE (console.perform (juce::ApplicationCommandTarget::InvocationInfo (0x2110)));
    ASSERT_TRUE (XrunMessageLoopUntil ([this] { return console.currentView == Console::XVIEW_LUA_EDITOR; }));
    ASSERT_NE (console.luaDriverEditor->luaDriverContainer, nullptr);
    EXPECT_EQ (console.luaDriverEditor->luaDriverContainer->definition.XgetDefinitionID(), 4500001u);

    auto* panel = dynamic_cast<XLuaDriverEditorPanel*> (console.luaDriverEditor->luaDriverEditorPanel.get());
    ASSERT_NE (panel, nullptr);
    EXPECT_TRUE (panel->isVisible());

    // The editor fills the work area between the side panels at once, not
    // only after the window is resized.
    const int left = console.leftPanelCollapsed ? 20 : console.leftPanelWidth;
    const int right = console.rightPanelCollapsed ? 20 : console.rightPanelWidth;
    EXPECT_EQ (panel->getBounds(), juce::Rectangle<int> (left, 0, 1200 - left - right, 800));

    EXPECT_NE (panel->XgetDriverEditor(), nullptr);
    EXPECT_EQ (panel->XgetDriverEditor()->driverIDValue.getText(), "4500001");

    console.luaDriverEditor->luaDriverEditorPanel.reset();
    XConsoleLuaDriverBuilderDialog::XdeleteInstance();
}
