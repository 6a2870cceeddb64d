/*
 * Exercises a Lua driver container, from its definition in memory to the XML file it writes and
 * reads back. A shared fixture gives the tests a driver with known texts, paths in the settings'
 * data folder and a captured log. Writing tests change that driver, write it to a stream or a file
 * and compare exact text. Loading tests go the other way and read into a second container, so that
 * values left in the first cannot stand in for a field that was not read. Failure tests look at
 * the false result together with the logged reason and at what the container or target file still
 * holds.
 */
#include "XModelTestSupport.h"

#include <model/controls/XControlBaseComponent.h>
#include <model/lua/XLuaDriverContainer.h>
#include <model/panel/XControlPanelContainer.h>

#include <base/core/XLogger.h>
#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/parameters/XPropertyDataList.h>
#include <base/settings/XSystemSetting.h>

namespace
{
    /** A driver with every field set to a known value. */
    void fillDriver (XLuaDeviceDriverDefinition& driver, juce::uint32 id)
    {
        // The same number serves as definition ID and control protocol, so 4500007 turns up in the
        // written text both as ID and as CTL_PCOL.
        driver.XsetDefinitionID (id);
        driver.XsetControlProtocol ((int) id);
        driver.XsetName ("ACME_PROJ");
        // The quotes here, the ampersand in the manufacturer and the less-than sign in the script
        // need escaping in an XML attribute. The content test relies on them to see &quot;, &amp;
        // and &lt; in the output.
        driver.XsetDescription ("Acme \"Beam\" projector");
        driver.XsetCategory1 ("Custom Defined");
        driver.XsetCategory2 ("PROJECTOR");
        driver.XsetManufacturer ("Acme & Co");
        driver.XsetAuthor ("Ann");
        // Both dates start out equal. A save replaces the modification date, and the save test
        // notices that by comparing with this very text.
        driver.XsetDates ("2026-01-02 03:04:05", "2026-01-02 03:04:05");
        driver.XsetVersion ("1.2.0");
        driver.XsetScript ("x = 1 < 2\n");
        driver.XsetBootID (0x4001);
        // Index 0 is written as NUM_IN and index 2 as NUM_NET_IN. Indexes 1 and 3 are not set
        // here, and the expected text has no NUM_OUT or NUM_NET_OUT.
        driver.XsetIOCount (0, 2);
        driver.XsetIOCount (2, 8);
        driver.XsetDeviceParameters ({ { 1, 12, "UserName", "admin" } });
        driver.XsetCustom (true);
    }

    /** The page classes registered, a data folder with its driver cache and
        the log read back. */
    struct LuaDriverFixture : public ::testing::Test
    {
        // GoogleTest builds a new fixture object for each test, so a driver changed by one test
        // does not reach the next. The classes are registered first, before the tests create
        // pages.
        LuaDriverFixture()
        {
            XBaseContainer::XregisterClasses();
            XControlPanelContainer::XregisterClasses();
            fillDriver (driver.definition, 4500007);
            driver.objectID = XLuaDriverContainer::C_objectID;
            driver.XobjectInitialize();
            driver.guiObjectID = XLuaDriverContainer::C_guiObjectID;
            driver.XsetContainerSize (500, 500);
        }

        // Returns what was written even when XupdateXML fails: EXPECT_TRUE records the failure but
        // does not leave the function, so the caller can still print the partial text.
        juce::String contentOf (XLuaDriverContainer& container)
        {
            XRecordingOutputStream out;
            EXPECT_TRUE (container.XupdateXML (&out, false, false, false));
            return out.text();
        }

        // Only builds a path and creates nothing. The setting is read on each call, so the path
        // follows the data folder in force at that moment.
        juce::String target (const juce::String& name) const
        {
            return juce::File (XSystemSetting::XgetSettings().dataFolder).getChildFile (name).getFullPathName();
        }

        /** Reads the file into a fresh container; its result. */
        bool load (XLuaDriverContainer& into, const juce::String& text)
        {
            // The file is overwritten by each call. Its name is part of the messages that the test
            // of broken files expects, so renaming it here means changing them too.
            const auto file = juce::File (target ("in.xml"));
            // The two false flags ask for plain UTF-8 without a byte order mark, and the line
            // ending is fixed, so the file holds the test's text unchanged on each platform.
            EXPECT_TRUE (file.replaceWithText (text, false, false, "\n"));
            return into.XloadDriverXML (file.getFullPathName());
        }

        // Declared before the driver, so that capturing starts before the driver is built and ends
        // after it is destroyed.
        XLogCapture log { XLOG_ERROR };
        XLuaDriverContainer driver;
    };

    /** A page control bound to a generic parameter of protocol, or to a DSP
        parameter when generic is false. */
    XControlBaseComponent* luaDriverContainerAddControl (XControlPanelContainer& page, bool generic, juce::uint32 protocol)
    {
        auto control = XmakeComponent<XControlBaseComponent>();

        if (generic)
        {
            // The unique_ptr holds the parameter until it is in the control's list; release() then
            // hands over the raw pointer.
            auto parameter = std::make_unique<XDSPGenericParameterID>();
            parameter->protocolID = protocol;
            control->parameterIDs.add (parameter.release());
            // A starting kind other than the 4 that the save test expects afterwards, so that the
            // change made by the save can be seen.
            control->controlKind = 3;
        }
        else
        {
            // A DSP parameter takes no protocol, so that argument is ignored on this branch, and
            // controlKind keeps its default.
            control->parameterIDs.add (new XDSPKavrelParameterID());
        }

        // The pointer is copied out before the control goes to the page. The caller gets it only
        // to look at and must not delete it.
        auto* raw = control.release();
        page.XaddChild (raw);
        return raw;
    }

    const juce::String fileHead ("<?xml");
}

//==============================================================================
TEST_F (LuaDriverFixture, ANewDriverStartsWithALuaPageNamedPage1)
{
    // XcreateDefaultChild itself puts the page among the driver's children. Nothing here adds it,
    // yet the list is expected to hold exactly this page.
    auto* page = driver.XcreateDefaultChild();
    ASSERT_NE (page, nullptr);
    EXPECT_EQ (page->objectID, XLuaDriverContainer::C_pageObjectID);
    EXPECT_EQ (page->guiObjectID, XLuaDriverContainer::C_guiObjectID);
    EXPECT_EQ (page->owner, static_cast<XBaseObject*> (&driver));
    EXPECT_EQ (dynamic_cast<XNamedComponent&> (*page).compName, "Page 1");
    EXPECT_EQ (driver.children, juce::Array<XBaseObject*> { page });

    // The editor asks for the editor of that page; another object has none.
    // Suites that stand stub editors in may have run before in this process.
    const XScopedFactoryClass noDriverEditor ("XLuaDriverEditor", nullptr),
                              noScriptEditor ("XLuaDriverScriptEditor", nullptr),
                              noPageEditor ("XControlPanelEditor", nullptr);
    // The list works in both directions: it goes in holding the object to edit and comes back with
    // the editors that were made. The type is also rewritten, from the single value to the pages
    // value.
    juce::Array<XBaseObject*> editors { page };
    KavrelEditingPanelType type = XEDITING_PANEL_SINGLE;
    EXPECT_TRUE (driver.XcreateObjectEditor (nullptr, type, editors));
    EXPECT_EQ (type, XEDITING_PANEL_PAGES);
    EXPECT_TRUE (editors.isEmpty());        // the editor classes live above the model
    // Three editor classes were withheld above, and three messages are expected. The call still
    // returns true, so a missing editor is reported through the log and the empty list, not
    // through the result.
    EXPECT_TRUE (log.contains ("XLuaDriverContainer::XcreateObjectEditor: Cannot create editor of object ID 220021"));
    EXPECT_TRUE (log.contains ("Cannot create editor of object ID 220020"));
    EXPECT_TRUE (log.contains ("Cannot create editor of object ID 220008"));

    // Never added to the driver, so the lookup among the children fails and the result is null.
    XLuaDriverContainer other;
    EXPECT_EQ (driver.XcreateObjectEditorForChild (nullptr, &other), nullptr);
    EXPECT_TRUE (log.contains ("XLuaDriverContainer::XcreateObjectEditorForChild: Child not found!"));
}

TEST_F (LuaDriverFixture, HeaderSettersMarkModifiedOnlyForANewText)
{
    // The four setters share one signature, so a pointer to member lets one loop run the same two
    // steps on each of them.
    struct Case { void (XLuaDriverContainer::*set) (const juce::String&); juce::String same; };
    const Case cases[] = {
        { &XLuaDriverContainer::XsetDriverDescription, "Acme \"Beam\" projector" },
        { &XLuaDriverContainer::XsetDriverVersion,     "1.2.0" },
        { &XLuaDriverContainer::XsetDriverCat2,        "PROJECTOR" },
        { &XLuaDriverContainer::XsetDriverAuthor,      "Ann" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.same);
        // The previous round ends with the flag set. Without this reset, the check after setting
        // an equal text would fail from the second case on.
        driver.XpropagateChildModifiedState (false);
        (driver.*c.set) (c.same);
        EXPECT_FALSE (driver.modified);
        (driver.*c.set) (c.same + "x");
        EXPECT_TRUE (driver.modified);
    }

    // The flag alone would not show where a text went. Each field must hold its own text with one
    // x added, which also rules out two setters writing to the same field.
    EXPECT_EQ (driver.definition.XgetDescription(), "Acme \"Beam\" projectorx");
    EXPECT_EQ (driver.definition.XgetVersion(), "1.2.0x");
    EXPECT_EQ (driver.definition.XgetCategory2(), "PROJECTORx");
    EXPECT_EQ (driver.definition.XgetAuthor(), "Annx");
}

TEST_F (LuaDriverFixture, TheSheetShowsIdTypeAndTheUINamesOnly)
{
    driver.availableUINames = "Power\nVolume\n";
    XPropertyDataList list;
    EXPECT_TRUE (driver.XloadPropertyAttributes (list, true, false));

    // Goes through the whole range of property IDs, not just the three expected ones, so a
    // property that starts to appear unasked fails here, with its ID in the trace.
    for (int id = 0; id < KPROP_COUNT; ++id)
    {
        SCOPED_TRACE (id);
        const bool expected = id == KPROP_ID || id == KPROP_TYPE || id == KPROP_AVAILABLE_UI_NAMES;
        EXPECT_EQ (list.entries[id].present, expected);
    }

    // Pins the number itself. Inserting a property before this one would shift it and fail here.
    EXPECT_EQ (KPROP_AVAILABLE_UI_NAMES, 203);
    EXPECT_EQ (list.entries[KPROP_AVAILABLE_UI_NAMES].value.toString(), "Power\nVolume\n");
    EXPECT_TRUE (list.entries[KPROP_AVAILABLE_UI_NAMES].readOnly);
}

//==============================================================================
TEST_F (LuaDriverFixture, ContentIsTheDriverDefinitionThenTheInterface)
{
    // Attributes in their order; SIGN not yet computed (empty) as no save ran.
    const juce::String expected =
        "\n<DRIVER_DEF>\n"
        "\n<DEFINITION ID=\"4500007\" NAME=\"ACME_PROJ\" DESC=\"Acme &quot;Beam&quot; projector\" CAT1=\"Custom Defined\""
        " CAT2=\"PROJECTOR\" MANUFACTURER=\"Acme &amp; Co\" OEM=\"\" REGION=\"\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\""
        " BOOT_ID=\"0x4001\" CTL_MAP=\"TRUE\" CTL_DRIVER_TYPE=\"1\" CTL_PCOL=\"4500007\" SIGN=\"\""
        " NUM_IN=\"2\" NUM_NET_IN=\"8\" VERSION=\"1.2.0\" AUTHOR=\"Ann\" C_DATE=\"2026-01-02 03:04:05\""
        " M_DATE=\"2026-01-02 03:04:05\" CUSTOM=\"TRUE\" \nLUA_SCRIPT=\"x = 1 &lt; 2\n\"\n>"
        "\n<DEVICE_PARAM_ID ID=\"1\" PARAM_ID_D_TYPE=\"12\" NAME=\"UserName\" DEFAULT=\"admin\"></DEVICE_PARAM_ID>"
        "\n</DEFINITION>"
        "\n</DRIVER_DEF>\n"
        "\n<LUA_INTERFACE_DEF DEF_ID=\"130026\"";

    // Only the two ends are compared. The expected text stops right after DEF_ID, so the other
    // attributes of the interface element may change without failing this test.
    const auto text = contentOf (driver);
    EXPECT_TRUE (text.startsWith (expected)) << text;
    EXPECT_TRUE (text.endsWith ("\n</LUA_INTERFACE_DEF>\n")) << text;
}

TEST_F (LuaDriverFixture, OptionalAttributesAreLeftOutAndBootIDIsPadded)
{
    // An empty text, a zero count and a false flag each drop their attribute. The boot ID is the
    // exception: zero is still written, padded to four hex digits as 0x0000.
    driver.definition.XsetScript ({});
    driver.definition.XsetVersion ({});
    driver.definition.XsetBootID (0);
    driver.definition.XsetCustom (false);

    // Covers all four counts, including indexes 0 and 2, which fillDriver set to 2 and 8.
    for (int i = 0; i < 4; ++i)
        driver.definition.XsetIOCount (i, 0);

    const auto text = contentOf (driver);

    // The leading space and the equals sign mark both ends of an attribute name, so a longer name
    // that merely contains one of these is not taken for it.
    for (auto* absent : { " LUA_SCRIPT=", " VERSION=", " NUM_IN=", " NUM_OUT=", " NUM_NET_IN=", " NUM_NET_OUT=", " CUSTOM=" })
        EXPECT_FALSE (text.contains (absent)) << absent;

    EXPECT_TRUE (text.contains (" BOOT_ID=\"0x0000\" "));
}

TEST_F (LuaDriverFixture, EveryFailedWriteStopsTheContent)
{
    // With a page present, the writes of the page are among those that can fail, not only the
    // writes of the definition.
    driver.XcreateDefaultChild();
    XexpectEveryFailedWriteStops ([this] (juce::OutputStream& out) { return driver.XupdateXML (&out, false, false, false); });
}

//==============================================================================
TEST_F (LuaDriverFixture, SaveSignsDatesAndRebindsThePageControls)
{
    // The page gets one control of each sort: bound to a generic parameter, bound to a DSP
    // parameter, and bound to nothing. The save must treat the three differently.
    auto* page = dynamic_cast<XControlPanelContainer*> (driver.XcreateDefaultChild());
    ASSERT_NE (page, nullptr);
    // Protocol 4000001 differs from the driver's own 4500007, so the rebinding done by the save is
    // visible.
    auto* generic = luaDriverContainerAddControl (*page, true, 4000001);
    auto* dsp = luaDriverContainerAddControl (*page, false, 0);
    auto* unbound = XmakeComponent<XControlBaseComponent>().release();
    page->XaddChild (unbound);

    const auto file = target ("Lua_4500007.xml");
    ASSERT_TRUE (driver.XsaveDriverXML (file));

    const auto sign = driver.definition.XgetSignature();
    // The signature is the MD5 of description, manufacturer, author and date, joined without
    // separators. The date in it is the one from fillDriver, although the save has by now given
    // the definition a new modification date.
    EXPECT_EQ (sign, juce::MD5 (juce::String ("Acme \"Beam\" projectorAcme & CoAnn2026-01-02 03:04:05").toUTF8()).toHexString());
    EXPECT_EQ (sign.length(), 32);
    EXPECT_TRUE (sign.containsOnly ("0123456789abcdef"));
    // The save stamps the current time. A length of 19 pins the zero padding: ten characters of
    // date, a space and eight of time, as in "2026-01-02 03:04:05".
    EXPECT_NE (driver.definition.XgetModificationDate(), "2026-01-02 03:04:05");
    EXPECT_TRUE (driver.definition.XgetModificationDate().matchesWildcard ("*-*-* *:*:*", false));
    EXPECT_EQ (driver.definition.XgetModificationDate().length(), 19);

    // Kind 3 with protocol 4000001 became kind 4 with protocol 4500007. The DSP control and the
    // unbound one are both expected to have kind 1.
    EXPECT_EQ (generic->controlKind, 4);
    EXPECT_EQ (dynamic_cast<XDSPGenericParameterID*> (generic->parameterIDs[0])->protocolID, 4500007u);
    EXPECT_EQ (dsp->controlKind, 1);
    EXPECT_EQ (unbound->controlKind, 1);
    EXPECT_FALSE (driver.modified);

    const auto text = XreadFileText (juce::File (file));
    EXPECT_TRUE (text.contains ("<KAVREL_HEADER") && text.contains ("XML_TYPE=\"15\""));
    // The blank line comes from two parts meeting: the library tag ends with a newline and the
    // driver text begins with one.
    EXPECT_TRUE (text.contains ("\n<LIBRARY>\n\n<DRIVER_DEF>\n"));
    EXPECT_TRUE (text.contains ("\n</LUA_INTERFACE_DEF>\n\n</LIBRARY>\n"));
    EXPECT_TRUE (text.contains (" SIGN=\"" + sign + "\""));
    // The file is first written under the target's name with "temp_" in front. After a successful
    // save, nothing may remain under that name.
    EXPECT_FALSE (juce::File (target ("temp_Lua_4500007.xml")).exists());

    // The same texts give the same signature; another author another one.
    ASSERT_TRUE (driver.XsaveDriverXML (file));
    EXPECT_EQ (driver.definition.XgetSignature(), sign);
    driver.XsetDriverAuthor ("Bob");
    ASSERT_TRUE (driver.XsaveDriverXML (file));
    EXPECT_NE (driver.definition.XgetSignature(), sign);
}

TEST_F (LuaDriverFixture, SaveLoadSaveGivesTheSameFileButForTheChangeDate)
{
    // Two pages that differ in colour and name, so that the order of the pages and their own
    // attributes both have to survive the round trip.
    auto* page = dynamic_cast<XControlPanelContainer*> (driver.XcreateDefaultChild());
    ASSERT_NE (page, nullptr);
    page->backgroundColour = "blue";
    dynamic_cast<XControlPanelContainer&> (*driver.XcreateDefaultChild()).XsetName ("Page 2");

    const auto first = target ("first.xml");
    ASSERT_TRUE (driver.XsaveDriverXML (first));

    XLuaDriverContainer reread;
    reread.objectID = XLuaDriverContainer::C_objectID;
    reread.XobjectInitialize();
    ASSERT_TRUE (reread.XloadDriverXML (first));
    EXPECT_FALSE (reread.modified);
    ASSERT_EQ (reread.children.size(), 2);
    EXPECT_EQ (dynamic_cast<XNamedComponent&> (*reread.children[1]).compName, "Page 2");

    // The change date counts whole seconds. Waiting 1.1 seconds makes the second save fall into a
    // later second; without it both files could be equal and EXPECT_NE would fail at random.
    juce::Thread::sleep (1100);
    const auto second = target ("second.xml");
    ASSERT_TRUE (reread.XsaveDriverXML (second));

    auto withoutDate = [] (const juce::String& text)
    {
        // Cuts out the attribute with its value. The searched text is 9 characters long, so start
        // + 9 is the first character of the date; the next quote ends it and + 1 steps past that
        // quote.
        const auto start = text.indexOf (" M_DATE=\"");
        return text.substring (0, start) + text.substring (text.indexOf (start + 9, "\"") + 1);
    };

    const auto a = XreadFileText (juce::File (first)), b = XreadFileText (juce::File (second));
    EXPECT_NE (a, b);
    EXPECT_EQ (withoutDate (a), withoutDate (b));
}

TEST_F (LuaDriverFixture, AFailedSaveKeepsTheTargetAndLogsWhy)
{
    const auto file = juce::File (target ("Lua_4500007.xml"));
    ASSERT_TRUE (file.replaceWithText ("old"));

    {
        // The inner braces end the read-only state before the steps below, which need to create a
        // folder in the same place.
        XScopedReadOnlyFolder locked (file.getParentDirectory());
        EXPECT_FALSE (driver.XsaveDriverXML (file.getFullPathName()));
    }

    EXPECT_EQ (file.loadFileAsString(), "old");
    EXPECT_FALSE (log.contains ("XLuaDriverContainer::XsaveDriverXML: Error writing"));

    // A folder in the way of the target: written, but it cannot take its place.
    const auto folder = juce::File (target ("folder.xml"));
    // The target path is now a folder, so the temporary file can be written beside it but not
    // moved over it. This reaches a later failure than the read-only folder does, with a message
    // of its own.
    ASSERT_TRUE (folder.createDirectory());
    EXPECT_FALSE (driver.XsaveDriverXML (folder.getFullPathName()));
    EXPECT_TRUE (log.contains ("XLuaDriverContainer::XsaveDriverXML: Error copying temp file"));
    EXPECT_TRUE (folder.isDirectory());
}

//==============================================================================
TEST_F (LuaDriverFixture, TheFirstDefinitionThatReadsIsTaken)
{
    // Three definitions in two DRIVER_DEF elements. The first has no ID and is passed over,
    // 4500011 is taken, and 4500012 is ignored although it is complete.
    const auto text = juce::String (
        "<KAVREL><KAVREL_HEADER XML_TYPE=\"15\"/><LIBRARY>"
        "<DRIVER_DEF><DEFINITION NAME=\"NO_ID\"/></DRIVER_DEF>"
        "<DRIVER_DEF><DEFINITION ID=\"4500011\" NAME=\"SECOND\" DESC=\"Second\"/>"
        "<DEFINITION ID=\"4500012\" NAME=\"THIRD\" DESC=\"Third\"/></DRIVER_DEF>"
        "<LUA_INTERFACE_DEF DEF_ID=\"130026\" NAME=\"Face\"><LUA_PANEL DEF_ID=\"130027\" NAME=\"P\"/></LUA_INTERFACE_DEF>"
        "</LIBRARY></KAVREL>");

    XLuaDriverContainer reread;
    EXPECT_TRUE (load (reread, text));
    EXPECT_EQ (reread.definition.XgetDefinitionID(), 4500011u);
    EXPECT_EQ (reread.definition.XgetName(), "SECOND");
    // The container's own name comes from the interface element, not from the definition, whose
    // name is SECOND.
    EXPECT_EQ (reread.compName, "Face");
    ASSERT_EQ (reread.children.size(), 1);
    EXPECT_EQ (reread.children[0]->objectID, XLuaDriverContainer::C_pageObjectID);
}

TEST_F (LuaDriverFixture, BrokenFilesAreRefusedWithTheirReason)
{
    struct Case { const char* text; const char* logged; bool definitionRead; };
    // The cases move from the outside in: no XML, unclosed XML, a wrong root, no library, an empty
    // library, no interface, and an interface whose panel has an unsuitable ID. The sixth has its
    // root in lower case and still gets as far as the interface, so the case of the root name does
    // not matter.
    const Case cases[] = {
        { "not xml at all",                                           "XLuaDriverContainer::XloadDriverXML: Cannot Parse XML from file:in.xml *** Error : ", false },
        { "<KAVREL><LIBRARY>",                                        "XLuaDriverContainer::XloadDriverXML: Cannot Parse XML from file:in.xml", false },
        { "<OTHER><LIBRARY/></OTHER>",                                "XLuaDriverContainer::XloadDriverXML: Not a Lua driver file :in.xml", false },
        { "<KAVREL></KAVREL>",                                        "XLuaDriverContainer::XloadDriverXML: Driver tag not found!", false },
        { "<KAVREL><LIBRARY/></KAVREL>",                              "XLuaDriverContainer::XloadXML: Driver tag not found!", false },
        { "<kavrel><LIBRARY><DRIVER_DEF><DEFINITION ID=\"4500013\" NAME=\"N\"/></DRIVER_DEF></LIBRARY></kavrel>",
                                                                      "XLuaDriverContainer::XloadXML: Interface tag not found!", true },
        { "<KAVREL><LIBRARY><DRIVER_DEF><DEFINITION ID=\"4500013\" NAME=\"N\"/></DRIVER_DEF>"
          "<LUA_INTERFACE_DEF><LUA_PANEL DEF_ID=\"4\"/></LUA_INTERFACE_DEF></LIBRARY></KAVREL>",
                                                                      "XLuaDriverContainer::XloadXML: Interface tag not found!", true },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // A new container for each case, so that an ID read in an earlier round cannot make the
        // last check pass.
        XLuaDriverContainer reread;
        EXPECT_FALSE (load (reread, c.text));
        EXPECT_TRUE (log.contains (c.logged)) << log.text();
        // A failed load is not rolled back. In the last two cases the result is false, yet the
        // definition already holds ID 4500013, so callers must not take the container for
        // unchanged.
        EXPECT_EQ (reread.definition.XgetDefinitionID() == 4500013u, c.definitionRead);
    }

    // A missing file is different: it is refused before the container is touched, so the old name
    // stays and no page appears.
    XLuaDriverContainer unchanged;
    fillDriver (unchanged.definition, 4500007);
    EXPECT_FALSE (unchanged.XloadDriverXML (target ("missing.xml")));
    EXPECT_TRUE (log.contains ("XLuaDriverContainer::XloadDriverXML: Driver file does not exists :" + target ("missing.xml")));
    EXPECT_EQ (unchanged.definition.XgetName(), "ACME_PROJ");
    EXPECT_TRUE (unchanged.children.isEmpty());
}

TEST_F (LuaDriverFixture, CloneCopiesTheDefinition)
{
    // No save ran, so the signature is set by hand. Finding "abc" in the copy shows that cloning
    // carries the value over and does not compute it anew.
    driver.definition.XsetSignature ("abc");

    XLuaDriverContainer copy;
    driver.XcontainerClone (&copy);
    EXPECT_EQ (copy.definition.XgetDefinitionID(), 4500007u);
    EXPECT_EQ (copy.definition.XgetScript(), "x = 1 < 2\n");
    EXPECT_EQ (copy.definition.XgetSignature(), "abc");
    EXPECT_EQ (copy.definition.XgetDeviceParameters(), driver.definition.XgetDeviceParameters());
}
