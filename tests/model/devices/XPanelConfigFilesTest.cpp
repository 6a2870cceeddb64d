/*
 * Checks the helpers that prepare a panel's files for a push: the driver list text, the file
 * names, writing inside the XML frame, reading back with removal, and the protocol export. A push
 * file lives in the data folder only until its bytes are in memory, so several checks look at what
 * is left in that folder.
 */
#include "XPanelPushTestSupport.h"

#include <model/devices/XPanelConfigFiles.h>

#include <base/settings/XSystemSetting.h>

TEST (XPanelConfigFiles, DriverListTextIsUnsignedAndEachIdOnce)
{
    struct Case { juce::Array<int> ids; const char* text; };
    // Repeats are dropped and the order of first appearance is kept, without sorting. IDs print as
    // unsigned 32-bit numbers, so -1 becomes 4294967295.
    const Case cases[] = {
        { {}, "" },
        { { 4000001 }, "4000001" },
        { { 4000007, 4000001, 4000007, 4000001 }, "4000007 4000001" },
        { { -1, 0, -1 }, "4294967295 0" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (XPanelConfigFiles::XdriverListText (c.ids), c.text);
}

TEST (XPanelConfigFiles, PushFilesCarryTheSignedId)
{
    XLogCapture log;
    // Unlike in the driver list, the ID keeps its sign here.
    EXPECT_EQ (XPanelConfigFiles::XgetPushFile (-5, "DravoDevice.xml").getFileName(), "-5temp_DravoDevice.xml");
    EXPECT_EQ (XPanelConfigFiles::XgetPushFile (1234, XPanelConfigFiles::C_protocolFileName).getFileName(),
               "1234temp_ControlGenericProtocol.xml");
    EXPECT_EQ (XPanelConfigFiles::XgetPushFile (1, "X.xml").getParentDirectory(),
               juce::File (XSystemSetting::C_Singleton.dataFolder));
}

TEST (XPanelConfigFiles, AFramedFileIsTheUsersAloneAndAFailedOneKeepsThePrevious)
{
    XLogCapture log;
    const auto file = XPanelConfigFiles::XgetPushFile (9, "Panel.xml");

    // The callback writes only the body; the frame with the XML type is put around it.
    ASSERT_TRUE (XPanelConfigFiles::XwriteFramedFile (file, XML_TYPE_WALL_PANEL,
                                                      [] (juce::OutputStream& out) { return out.writeText ("\n<A/>", false, false, nullptr); },
                                                      "XTest::Xsave"));
    EXPECT_EQ (XdataFolderModes(), juce::StringArray ("9temp_Panel.xml 600"));
    EXPECT_EQ (XxmlTypeOf (XreadFileText (file)), 13);

    const auto before = XreadFileText (file);
    // A writer that returns false must cost nothing: the previous file keeps its text, and no
    // half-written file stays beside it.
    EXPECT_FALSE (XPanelConfigFiles::XwriteFramedFile (file, XML_TYPE_WALL_PANEL,
                                                       [] (juce::OutputStream&) { return false; }, "XTest::Xsave"));
    EXPECT_TRUE (log.contains ("XTest::Xsave: Error writing panel XML"));
    EXPECT_EQ (XreadFileText (file), before);
    EXPECT_EQ (XdataFolderFiles(), juce::StringArray ("9temp_Panel.xml"));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (XPanelConfigFiles::XreadAndDelete (file, bytes));
    EXPECT_EQ (bytes.toString(), before);
    EXPECT_FALSE (file.exists());
    // The second read finds no file. It also empties the block, which still held the first text,
    // so old bytes cannot pass for a result.
    EXPECT_FALSE (XPanelConfigFiles::XreadAndDelete (file, bytes));
    EXPECT_TRUE (bytes.isEmpty());
}

TEST (XPanelConfigFiles, AnExportOfUnknownProtocolsIsAnEmptyLibrary)
{
    XDeviceScope scope;
    XLogCapture log;
    juce::MemoryBlock bytes;

    // Unknown IDs are left out and do not fail the export, so the library comes out empty but
    // still framed. The file used on the way is gone once the bytes are returned.
    ASSERT_TRUE (XPanelConfigFiles::XexportGenericProtocols ({ 960099, 4000001 },
                                                             XPanelConfigFiles::XgetPushFile (3, XPanelConfigFiles::C_protocolFileName),
                                                             bytes));
    EXPECT_TRUE (bytes.toString().endsWith ("\n<LIBRARY>\n\n</LIBRARY>\n</KAVREL>")) << bytes.toString();
    EXPECT_EQ (XxmlTypeOf (bytes.toString()), 4);
    EXPECT_TRUE (XdataFolderFiles().isEmpty()) << XdataFolderFiles().joinIntoString (", ");
}
