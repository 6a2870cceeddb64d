#include "XDeviceTestSupport.h"

#include <model/container/XProjectContainer.h>
#include <model/controls/XControlBaseComponent.h>
#include <model/devices/XDanteLuaDevice.h>
#include <model/devices/XGenericDevice.h>
#include <model/devices/XLuaDriverCheck.h>
#include <model/lua/XLuaDriverContainer.h>
#include <model/panel/XControlPanelContainer.h>

#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <definitions/library/XDefinitionLibraryManager.h>

namespace
{
    struct Driver
    {
        KavrelObjectID id;
        juce::String description, manufacturer, author, created;
        juce::uint16 counts[4];
    };

    /** Devices, cards, a data folder with a driver cache, the log; drivers
        installed the way the application installs them: written by the
        driver container to their cache file, then read back into both
        libraries. */
    struct LuaDeviceFixture : public ::testing::Test
    {
        LuaDeviceFixture()
        {
            XBaseContainer::XregisterClasses();
            XControlPanelContainer::XregisterClasses();
            juce::File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedDirectory()).createDirectory();
        }

        ~LuaDeviceFixture() override
        {
            for (auto id : installed)
                XDefinitionLibraryManager::XremoveLuaDeviceAndDriverID (id);
        }

        /** The driver's signature. */
        juce::String install (const Driver& d)
        {
            XLuaDriverContainer container;
            auto& definition = container.definition;
            definition.XsetDefinitionID ((juce::uint32) d.id);
            definition.XsetControlProtocol ((int) d.id);
            definition.XsetName ("DRIVER_" + juce::String (d.id));
            definition.XsetDescription (d.description);
            definition.XsetManufacturer (d.manufacturer);
            definition.XsetAuthor (d.author);
            definition.XsetDates (d.created, d.created);
            definition.XsetCustom (XDanteLuaDevice::XisCustomLuaDriverID (d.id));

            for (int i = 0; i < 4; ++i)
                definition.XsetIOCount (i, d.counts[i]);

            const auto id = (juce::uint32) d.id;
            EXPECT_TRUE (container.XsaveDriverXML (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (id)));
            juce::String errors;
            EXPECT_TRUE (XDefinitionLibraryManager::XreInstallSpecificLuaDriverDefinition (id, errors)) << errors;
            installed.add (id);
            return definition.XgetSignature();
        }

        XLogCapture log { XLOG_ERROR };
        XDeviceScope scope;
        juce::Array<juce::uint32> installed;
    };

    const Driver official { 4499999, "Official beam", "Acme", "Ann", "2026-01-02 03:04:05", { 2, 2, 4, 4 } };
    const Driver custom { 4500000, "Custom beam", "Bolt & Co", "Bea", "2026-02-03 04:05:06", { 1, 1, 0, 0 } };

    XDSPGenericParameterID* genericOf (XControlBaseComponent& control)
    {
        return dynamic_cast<XDSPGenericParameterID*> (control.parameterIDs[0]);
    }
}

//==============================================================================
TEST_F (LuaDeviceFixture, TheCheckTellsOfficialCustomAndForeignIDsApart)
{
    install (official);
    const auto sign = install (custom);

    struct Case { KavrelObjectID id; juce::String signature; bool passes; int newID; bool remap; };
    const Case cases[] = {
        { 4499999, {},   true,  0,       false },   // official, installed
        { 4500000, sign, true,  4500000, false },   // custom, installed under its own id
        { 4500001, sign, true,  4500000, true  },   // custom, installed under another id
        { 6000000, sign, false, 0,       false },   // not a Lua driver id
        { 3999999, {},   false, 0,       false },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE ((int) c.id);
        auto device = XmakeDevice<XDanteLuaDevice> (c.id);
        device->luaSignature = c.signature;
        int newID = -5;
        bool remap = true;
        juce::String text ("kept");
        EXPECT_EQ (device->XcheckAndValidateCustomLuaDriver (newID, remap, text), c.passes);
        EXPECT_EQ (newID, c.newID);
        EXPECT_EQ (remap, c.remap);
        EXPECT_EQ (text, "kept");
    }

    EXPECT_TRUE (log.contains ("XDanteLuaDevice::XcheckValidCustomLuaDriver: Object ID not Lua device : 6000000"));
    EXPECT_TRUE (log.contains ("XDanteLuaDevice::XcheckValidCustomLuaDriver: Object ID not Lua device : 3999999"));
}

TEST_F (LuaDeviceFixture, AMissingDriverIsNamedForTheUser)
{
    install (official);
    // Installed once, but its cache file has gone since.
    juce::File (XLuaDeviceDriverDefinition::XgetLuaDriverCachedFileFullName (official.id)).deleteFile();

    const juce::String items ("\n      - [405]Beam\n      - [24]Acme\n      - [401]Ann\n      - [935]2026-01-02 03:04:05");

    struct Case { KavrelObjectID id; juce::String expected; };
    const Case cases[] = {
        { 4499999, "<466>4499999" + items + "<468>" },
        { 4000000, "<466>4000000" + items + "<468>" },     // not in the library at all
        { 4500000, "<467>4500000" + items },               // no custom driver of that signature
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE ((int) c.id);
        auto device = XmakeDevice<XDanteLuaDevice> (c.id);
        device->luaDescription = "Beam";
        device->luaManufacturer = "Acme";
        device->luaAuthor = "Ann";
        device->luaCreationDate = "2026-01-02 03:04:05";
        device->luaSignature = "0123456789abcdef0123456789abcdef";
        int newID = 0;
        bool remap = false;
        juce::String text;
        EXPECT_FALSE (device->XcheckAndValidateCustomLuaDriver (newID, remap, text));
        EXPECT_EQ (text, c.expected);
    }
}

TEST_F (LuaDeviceFixture, AProjectsLuaDeviceHasItsDriverCheckedWhateverItsElementIsNamed)
{
    // Made by its DEF_ID, a Lua device read from under another name is saved
    // as a DANTE_DEVICE: unchecked now, it would be refused at the next open.
    juce::String expected;

    for (const char* name : { "DANTE_DEVICE", "GENERIC_DEVICE", "dante_device" })
    {
        SCOPED_TRACE (name);
        juce::XmlElement project ("PROJECT");
        auto* device = project.createNewChildElement (name);
        device->setAttribute ("DEF_ID", 4000000);
        device->setAttribute ("COMP_ID", 1);
        device->setAttribute ("LUA_DESC", "Beam");
        juce::String messages;
        XProjectContainer owner;
        EXPECT_FALSE (XLuaDriverCheck::XcheckProjectElement (project, &owner, messages));
        EXPECT_TRUE (messages.contains ("4000000")) << messages;

        if (expected.isEmpty())
            expected = messages;

        EXPECT_EQ (messages, expected);
    }
}

//==============================================================================
TEST_F (LuaDeviceFixture, TheDriverIdentityIsSavedFromTheInstalledDriver)
{
    const auto sign = install (custom);
    install (official);

    struct Case { KavrelObjectID id; juce::String attributes; };
    const Case cases[] = {
        { 4500000, " LUA_MANF=\"Bolt &amp; Co\" LUA_AUTHOR=\"Bea\" LUA_CDATE=\"2026-02-03 04:05:06\" LUA_DESC=\"Custom beam\""
                   " LUA_SIGN=\"" + sign + "\">" },
        { 4499999, " LUA_MANF=\"Acme\" LUA_AUTHOR=\"Ann\" LUA_CDATE=\"2026-01-02 03:04:05\" LUA_DESC=\"Official beam\">" },
        // Removed while the project is open: what was read is written again.
        { 4500002, " LUA_AUTHOR=\"Old\" LUA_SIGN=\"&quot;x\">" },
        { 4000002, " LUA_AUTHOR=\"Old\">" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE ((int) c.id);
        auto device = XmakeDevice<XDanteLuaDevice> (c.id);
        device->luaAuthor = "Old";
        device->luaSignature = "\"x";
        const auto text = XsaveDevice (*device);
        // The attributes close the element: LUA_SIGN comes last.
        EXPECT_TRUE (text.contains (c.attributes)) << text;
    }
}

TEST_F (LuaDeviceFixture, TheDeviceReadsWhatItSavedAndSavesItAgain)
{
    install (custom);
    auto device = XmakeDevice<XDanteLuaDevice> (custom.id);

    // Save, load, save: the second file is what every later round gives.
    auto reload = [] (const juce::String& text)
    {
        const auto element = juce::parseXML (text);
        auto reread = XmakeDevice<XDanteLuaDevice> (custom.id);
        EXPECT_TRUE (element != nullptr && reread->XloadXML (element.get()));
        return reread;
    };

    auto reread = reload (XsaveDevice (*device));
    EXPECT_EQ (reread->luaManufacturer, "Bolt & Co");
    EXPECT_EQ (reread->luaDescription, "Custom beam");
    EXPECT_EQ (reread->luaSignature.length(), 32);
    const auto second = XsaveDevice (*reread);
    EXPECT_EQ (XsaveDevice (*reload (second)), second);
}

//==============================================================================
TEST_F (LuaDeviceFixture, ADriverOverTheCardLimitKeepsThatCountAndSetsTheOthers)
{
    install ({ 4500005, "Big", "Acme", "Ann", "2026-01-01 00:00:00", { 300, 3, 5, 6 } });
    auto device = XmakeDevice<XDanteLuaDevice> (4500005);

    EXPECT_TRUE (log.contains ("XDeviceIOCard::XsetCustomInputPointsForType: Exceed max number of Input points"));
    ASSERT_NE (device->masterCard, nullptr);
    EXPECT_EQ (device->masterCard->XgetCount (XCARD_IO_AUDIO, 0), 0);
    EXPECT_EQ (device->masterCard->XgetCount (XCARD_IO_AUDIO, 1), 3);
    EXPECT_EQ (device->masterCard->XgetCount (XCARD_IO_DANTE, 0), 5);
    EXPECT_EQ (device->masterCard->XgetCount (XCARD_IO_DANTE, 1), 6);
    EXPECT_EQ (device->inputPoints.size(), 5);
    EXPECT_EQ (device->outputPoints.size(), 9);
}

TEST_F (LuaDeviceFixture, RemappingMovesTheDeviceAndItsOwnPageControls)
{
    install (custom);
    install ({ 4500009, "Other", "Acme", "Ann", "2026-01-01 00:00:00", { 0, 0, 2, 2 } });

    auto device = XmakeDevice<XDanteLuaDevice> (4500009);
    auto* page = XBaseObject::XcreateObject (XLuaDriverContainer::C_pageObjectID, device.get(), nullptr);
    ASSERT_NE (page, nullptr);
    device->XaddChild (page);
    auto& panel = dynamic_cast<XControlPanelContainer&> (*page);

    auto generic = XmakeComponent<XControlBaseComponent>();
    auto parameter = std::make_unique<XDSPGenericParameterID>();
    parameter->protocolID = 4500009;
    generic->parameterIDs.add (parameter.release());
    generic->controlKind = 3;
    auto* genericRaw = generic.release();
    panel.XaddChild (genericRaw);

    auto dsp = XmakeComponent<XControlBaseComponent>();
    dsp->parameterIDs.add (new XDSPKavrelParameterID());
    auto* dspRaw = dsp.release();
    panel.XaddChild (dspRaw);

    device->XreMapObjectID (custom.id);

    EXPECT_EQ (device->objectID, custom.id);
    EXPECT_EQ (device->definition, XDefinitionLibraryManager::XgetDefinition ((juce::uint32) custom.id));
    EXPECT_EQ (device->inputPoints.size(), 1);      // the new driver's one audio input
    EXPECT_EQ (genericRaw->controlKind, 4);
    EXPECT_EQ (genericOf (*genericRaw)->protocolID, (juce::uint32) custom.id);
    EXPECT_EQ (dspRaw->controlKind, 1);
}

TEST_F (LuaDeviceFixture, TheFactoryBuildsTheLuaRange)
{
    install (official);

    for (KavrelObjectID id : { 4000000, 4499999, 4500000, 5999999 })
    {
        SCOPED_TRACE ((int) id);
        std::unique_ptr<XBaseObject> made (XBaseObject::XcreateObject (id, nullptr, nullptr));
        ASSERT_NE (dynamic_cast<XDanteLuaDevice*> (made.get()), nullptr);
        EXPECT_EQ (made->guiObjectID, 400007);
    }
}

TEST_F (LuaDeviceFixture, RepointingReachesTheControlsOfOtherDevicesThatAddressAMovedDevice)
{
    XTestProject project;
    auto* panelDevice = XmakeDevice<XGenericDevice> (XDeviceFixture::genericModel).release();
    project.XaddChild (panelDevice);
    auto* page = XBaseObject::XcreateObject (XLuaDriverContainer::C_pageObjectID, panelDevice, nullptr);
    ASSERT_NE (page, nullptr);
    panelDevice->XaddChild (page);

    struct Case { uint16_t device; juce::uint32 protocol; juce::uint32 expected; };
    const Case cases[] = {
        { 7, 4500001, 4500000 },    // addresses the moved device
        { 8, 4500001, 4500001 },    // another device
    };

    juce::Array<XDSPGenericParameterID*> parameters;

    for (auto& c : cases)
    {
        auto control = XmakeComponent<XControlBaseComponent>();
        auto* parameter = new XDSPGenericParameterID();
        parameter->deviceProjectPermID = c.device;
        parameter->protocolID = c.protocol;
        control->parameterIDs.add (parameter);
        parameters.add (parameter);
        dynamic_cast<XControlPanelContainer&> (*page).XaddChild (control.release());
    }

    XLuaDriverCheck::XrepointBindings (project, { { (uint16_t) 7, 4500000u } });

    for (int i = 0; i < 2; ++i)
        EXPECT_EQ (parameters[i]->protocolID, cases[i].expected);
}
