/*
 * Checks the loading of a user's own generic protocols from a file in the ConfigXML folder and the
 * export that writes such a file. The loading tests start from a library that already holds one
 * embedded protocol and then look at the return value, the library and the log. The export tests
 * write a header, optional protocols and a footer in that order, since the three parts form a
 * valid document only together. One test joins both directions by loading what was exported.
 */
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/thirdparty/XGenericProtocolDefinition.h>

#include <base/settings/XSystemSetting.h>
#include <base/settings/XXMLUtility.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    const char* const userFileName = "CustomGenericProtocolConf.xml";

    juce::File userFile (const juce::String& name = userFileName)
    {
        // The library is given only the bare name and looks in ConfigXML itself, so this helper
        // has to build the same path.
        return juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile ("ConfigXML").getChildFile (name);
    }

    void writeUserFile (const juce::String& text, const juce::String& name = userFileName)
    {
        auto file = userFile (name);
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithText (text));
    }

    juce::String framed (const juce::String& body, int type = 4, const juce::String& root = "KAVREL")
    {
        // The default type 4 and root KAVREL are what the loader accepts; tests pass other values
        // to have the file refused.
        return "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<" + root + ">\n  <KAVREL_HEADER XML_TYPE=\"" + juce::String (type)
             + "\" XML_CONSOLE_APP=\"PelmorConsole\"></KAVREL_HEADER>\n" + body + "</" + root + ">";
    }

    /** A library holding one embedded protocol, as after the start-up load. */
    struct Protocols
    {
        Protocols()
        {
            // EXPECT is used because an ASSERT contains a return statement that does not compile
            // in a constructor.
            EXPECT_TRUE (library.XloadLibraryText ("<KAVREL><LIBRARY><DEFINITION ID=\"2000001\" NAME=\"Builtin\"/></LIBRARY></KAVREL>"));
        }

        // Cleaning up lets go of the loaded definitions before the next test or round builds its
        // own library.
        ~Protocols()   { library.XcleanupLibraries(); }

        XGenericProtocolDefinitionLibrary library;
    };
}

//==============================================================================
TEST (XUserProtocolFile, UserProtocolsJoinTheEmbeddedOnes)
{
    XLogCapture log;
    Protocols protocols;
    // Four definitions remain: the embedded one, 2500001, 2500002 and 2500003. The second 2000001
    // is refused, and the elements OTHER and NOTLIBRARY are ignored. Tags match in any case, and
    // more than one LIBRARY is read.
    writeUserFile (framed ("<library><Definition ID=\"2500001\" NAME=\"Mine\" CUSTOM=\"TRUE\"/>"
                           "<DEFINITION ID=\"2000001\" NAME=\"Clash\"/><DEFINITION ID=\"2500002\" NAME=\"Builtin\"/>"
                           "<OTHER ID=\"2500009\"/></library><LIBRARY><DEFINITION ID=\"2500003\" NAME=\"Second\"/></LIBRARY>"
                           "<NOTLIBRARY><DEFINITION ID=\"2500004\"/></NOTLIBRARY>"));

    // Duplicates are logged but do not turn the answer into false.
    EXPECT_TRUE (protocols.library.XloadLibraryConfigFile (userFileName));

    auto& library = protocols.library;
    EXPECT_EQ (library.XgetNumDefinitions(), 4);
    EXPECT_NE (library.XgetDefinition (2500003u), nullptr);
    EXPECT_EQ (library.XgetDefinition (2500004u), nullptr);
    EXPECT_EQ (library.XgetDefinition (2000001u)->XgetName(), "Builtin");
    // 2500002 joined with the same name, yet a lookup by that name still leads to the protocol
    // that was there first.
    EXPECT_EQ (library.XgetDefinition (juce::String ("Builtin"))->XgetDefinitionID(), 2000001u);
    EXPECT_TRUE (log.contains ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition id=2000001"));
    EXPECT_TRUE (log.contains ("XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition name=Builtin"));
}

TEST (XUserProtocolFile, MissingOrOddFilesAnswerAsTheirKind)
{
    struct Case { const char* what; juce::String text; bool answer; const char* line; };
    // A missing file answers true, because having one is optional; a file that exists but does not
    // fit answers false.
    const Case cases[] = {
        { "missing", {}, true, "XObjectDefinitionLibrary->XloadLibraryConfigFile: Config file not found. Skipping config file : " },
        { "other root", framed ("<LIBRARY><DEFINITION ID=\"2500001\"/></LIBRARY>", 4, "OTHER"), false,
          "XObjectDefinitionLibrary->XloadLibraryConfigFile: invalid XML Type detected in file:" },
        { "other type", framed ("<LIBRARY><DEFINITION ID=\"2500001\"/></LIBRARY>", 15), false,
          "XObjectDefinitionLibrary->XloadLibraryConfigFile: invalid XML Type detected in file:" },
        { "not XML", "not a protocol file", false,
          "XObjectDefinitionLibrary->XloadLibraryConfigFile: invalid XML Type detected in file:" },
        { "bad definition", framed ("<LIBRARY><DEFINITION ID=\"2500001\"/><DEFINITION NAME=\"x\"/>"
                                    "<DEFINITION ID=\"2500002\"/></LIBRARY>"), false,
          "XGenericProtocolDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!" },
    };

    for (const auto& c : cases)
    {
        XLogCapture log;
        Protocols protocols;

        // An empty text stands for the missing file, so nothing is written in that round.
        if (c.text.isNotEmpty())
            writeUserFile (c.text);

        EXPECT_EQ (protocols.library.XloadLibraryConfigFile (userFileName), c.answer) << c.what;
        EXPECT_TRUE (log.contains (c.line)) << c.what;
        // This matters for "bad definition": the walk stops at the element without an ID, so the
        // valid 2500002 behind it is not loaded.
        EXPECT_EQ (protocols.library.XgetDefinition (2500002u), nullptr) << c.what;
    }

    XLogCapture log;
    Protocols protocols;
    // The rounds above wrote a file of this name, so the check counts on the new log and Protocols
    // objects coming with a data folder that lacks it.
    EXPECT_TRUE (protocols.library.XloadLibraryConfigFile (userFileName));
    EXPECT_TRUE (log.contains ("XObjectDefinitionLibrary->XloadLibraryConfigFile: Config file not found. Skipping config file : "
                               "CustomGenericProtocolConf.xml"));
    EXPECT_EQ (protocols.library.XgetNumDefinitions(), 1);
}

TEST (XUserProtocolFile, FileNamesThatLeaveTheFolderAreRefused)
{
    XLogCapture log;
    Protocols protocols;
    writeUserFile (framed ("<LIBRARY><DEFINITION ID=\"2500001\" NAME=\"Outside\"/></LIBRARY>"));
    // The copy makes "../x.xml" point to a real file. A missing file would answer true, so the
    // false below can only come from the refusal of the name.
    ASSERT_TRUE (userFile().copyFileTo (juce::File (XSystemSetting::C_Singleton.dataFolder).getChildFile ("x.xml")));

    // Both kinds of slash are refused, and so is the bare "..", which contains none.
    for (auto* name : { "../x.xml", "sub/x.xml", "..", "..\\x.xml" })
    {
        EXPECT_FALSE (protocols.library.XloadLibraryConfigFile (name)) << name;
        EXPECT_TRUE (log.contains (juce::String ("Refusing a config file name that is not a bare file name : ") + name)) << name;
    }

    EXPECT_EQ (protocols.library.XgetNumDefinitions(), 1);
}

//==============================================================================
TEST (XUserProtocolFile, ExportFramesTheProtocolsExactly)
{
    XRecordingOutputStream stream;
    XDefinitionLibraryManager::XexportGenericProtocolXMLHeader (&stream);
    XDefinitionLibraryManager::XexportGenericProtocolXMLFooter (&stream);

    juce::MemoryOutputStream header;
    ASSERT_TRUE (XXMLUtility::XwriteXMLHeader (&header, XML_TYPE_PROJECT));
    EXPECT_TRUE (header.toString().contains (" XML_TYPE=\"4\""));
    // The header writer leaves KAVREL open. The export adds the LIBRARY tags around the protocols,
    // and the footer closes both elements.
    EXPECT_EQ (stream.text(), header.toString() + "\n<LIBRARY>\n" + "\n</LIBRARY>\n" + "</KAVREL>");
}

TEST (XUserProtocolFile, ExportedFileLoadsBackAsAUserFile)
{
    XLogCapture log;
    auto element = juce::parseXML ("<DEFINITION ID=\"2500007\" NAME=\"Exported\" CUSTOM=\"TRUE\" REMOTE_PORT=\"5000\">"
                                   "<MSG ID=\"1\" DESC=\"Power\"/></DEFINITION>");
    XGenericProtocolDefinition protocol;
    ASSERT_EQ (protocol.XloadXML (element.get()), 2500007u);

    // The stream does not create missing folders, so the folder has to exist before it is opened.
    ASSERT_TRUE (userFile().getParentDirectory().createDirectory());
    {
        // The inner block closes the stream, so that buffered text is on disk before the library
        // reads the file.
        juce::FileOutputStream out (userFile());
        ASSERT_TRUE (out.openedOk());
        XDefinitionLibraryManager::XexportGenericProtocolXMLHeader (&out);
        ASSERT_TRUE (protocol.XupdateXML (&out));
        XDefinitionLibraryManager::XexportGenericProtocolXMLFooter (&out);
    }

    Protocols protocols;
    ASSERT_TRUE (protocols.library.XloadLibraryConfigFile (userFileName));
    auto* loaded = dynamic_cast<XGenericProtocolDefinition*> (protocols.library.XgetDefinition (2500007u));
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (loaded->XgetName(), "Exported");
    // Port and message prove that the whole protocol came back, not just its id and name.
    EXPECT_EQ (loaded->XgetProtocolDescription().remotePort, 5000);
    EXPECT_EQ (loaded->XgetProtocolDescription().XgetMessage (1)->desc, "Power");
}

TEST (XUserProtocolFile, ExportWriteFailuresAreLogged)
{
    // failFrom is the number of the first write that fails, counted from 1, and absent is a
    // message that must not appear.
    struct Case { int failFrom; bool header; const char* line; const char* absent; };
    // The footer is two writes, the end tag and then the closing part. If the first fails, the
    // second must not add its own error, while failing from write 2 lets the end tag through and
    // reports only the footer.
    const Case cases[] = {
        { 1, true, "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLHeader: Error writing header", nullptr },
        { 1, false, "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLFooter: Error writing end tag",
          "Error writing footer" },
        { 2, false, "XGenericProtocolDefinitionLibrary::XexportGenericProtocolXMLFooter: Error writing footer", nullptr },
    };

    for (const auto& c : cases)
    {
        XLogCapture log;
        XRecordingOutputStream stream (c.failFrom);

        if (c.header)
            XDefinitionLibraryManager::XexportGenericProtocolXMLHeader (&stream);
        else
            XDefinitionLibraryManager::XexportGenericProtocolXMLFooter (&stream);

        EXPECT_TRUE (log.contains (c.line)) << c.line;

        if (c.absent != nullptr)
        {
            EXPECT_FALSE (log.contains (c.absent)) << c.line;
        }
    }
}
