#include "XDeviceTestSupport.h"

#include <model/devices/XOstrevinSMDevice.h>
#include <model/project/XProjectScheduleComponent.h>
#include <model/project/XProjectThirdPartyControlComponent.h>

#include <base/settings/XSystemSetting.h>

#include <sys/stat.h>

namespace
{
    juce::File ostrevinSMDeviceFilesDataFile (const juce::String& name)
    {
        return XSystemSetting::C_Singleton.XgetDataFile (name);
    }

    /** One third-party control entry. */
    struct Control
    {
        const char* name;
        uint16_t device;
        const char* module;
        int type, moduleID, channel, aux, parameter, precision;
    };

    /** Entries made from rows; the array handed to the compile points at them. */
    struct Entries
    {
        explicit Entries (std::initializer_list<Control> rows)
        {
            for (const auto& row : rows)
            {
                auto entry = XmakeComponent<XProjectThirdPartyControlComponent>();
                entry->compName = juce::String::fromUTF8 (row.name);
                entry->parameter.XsetDeviceProjectPermID (row.device);
                entry->parameter.XsetModuleDefinitionName (juce::String (row.module));
                entry->parameter.XsetDSPModType ((unsigned char) row.type);
                entry->parameter.XsetModulePermID ((unsigned short) row.moduleID);
                entry->parameter.XsetDSPChannelID ((unsigned char) row.channel);
                entry->parameter.XsetDSPAuxID ((unsigned char) row.aux);
                entry->parameter.XsetDSPParamID ((unsigned char) row.parameter);
                entry->precision = row.precision;
                array.add (entry.get());
                owned.push_back (std::move (entry));
            }
        }

        juce::Array<XBaseObject*> array;
        std::vector<std::unique_ptr<XProjectThirdPartyControlComponent>> owned;
    };

    const juce::String translatorHead ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n<TRANSLATOR_TABLE>\n");
    const juce::String translatorTail ("</TRANSLATOR_TABLE>\n</KAVREL>");
    const juce::String schedulerHead ("<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n<KAVREL>\n<SCHEDULE_LIST>\n");
    const juce::String schedulerTail ("</SCHEDULE_LIST>\n</KAVREL>");
}

//==============================================================================
TEST (XOstrevinSMDeviceFiles, TranslatorLinesByteForByte)
{
    XDeviceScope scope;
    XLogCapture log;
    const XDeviceIDMap ids { { 3, 0xABCDEF12 }, { 4, 0x123456789ABCDEFll }, { 5, 0x0A0B0C0D0E0Fll } };

    struct Case { const char* what; Control control; const char* line; };
    const Case cases[] = {
        { "short name padded, eight-digit id, module 40000, precision -1",
          { "Volume", 3, "GAIN", 0, 40000, 1, 0, 2, -1 },
          "<DSP CONTROL_ID=\"Volume                          \" DEV=\"0x0000ABCDEF12\" NAME=\"GAIN\" MT=\"0\""
          " MOD=\"40000\" CH=\"1\" AUX=\"0\" PARAM=\"2\" PRECISION=\"-1\"></DSP>\n" },
        { "a name longer than 32 is whole, an id over 12 digits whole",
          { "Main Hall Left Zone Master Volume 01234", 4, "MIXER", 255, 7, 255, 3, 12, 2 },
          "<DSP CONTROL_ID=\"Main Hall Left Zone Master Volume 01234\" DEV=\"0x123456789ABCDEF\" NAME=\"MIXER\" MT=\"255\""
          " MOD=\"7\" CH=\"255\" AUX=\"3\" PARAM=\"12\" PRECISION=\"2\"></DSP>\n" },
        { "characters are counted, not bytes; padding comes before escaping",
          { "Gr\xc3\xbc\xc3\x9f\x65 & \"Co\"", 5, "EQ<1>", 1, 0, 0, 0, 0, 0 },
          "<DSP CONTROL_ID=\"Gr\xc3\xbc\xc3\x9f\x65 &amp; &quot;Co&quot;                    \" DEV=\"0x0A0B0C0D0E0F\""
          " NAME=\"EQ&lt;1&gt;\" MT=\"1\" MOD=\"0\" CH=\"0\" AUX=\"0\" PARAM=\"0\" PRECISION=\"0\"></DSP>\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        Entries entries { c.control };
        auto status = XRESULT_OK;
        juce::String message ("kept");

        ASSERT_TRUE (XOstrevinSMDevice::XgenericCompile3rdPartyControl (entries.array, ids, status, message));
        EXPECT_EQ (XreadFileText (ostrevinSMDeviceFilesDataFile ("translator.conf")), translatorHead + juce::String::fromUTF8 (c.line) + translatorTail);
        EXPECT_EQ (status, XRESULT_OK);
        EXPECT_EQ (message, "kept");
        EXPECT_EQ ((juce::int64) entries.owned[0]->parameter.XgetDevicePhysicalID(), ids.at (c.control.device));
    }
}

TEST (XOstrevinSMDeviceFiles, EmptyListsGiveTheFiveFixedLines)
{
    XDeviceScope scope;
    XLogCapture log;
    juce::Array<XBaseObject*> none;
    auto status = XRESULT_OK;
    juce::String message;

    ASSERT_TRUE (XOstrevinSMDevice::XgenericCompile3rdPartyControl (none, {}, status, message));
    ASSERT_TRUE (XOstrevinSMDevice::XgenericCompileScheduler (none, status, message));

    EXPECT_EQ (XreadFileText (ostrevinSMDeviceFilesDataFile ("translator.conf")), translatorHead + translatorTail);
    EXPECT_EQ (XreadFileText (ostrevinSMDeviceFilesDataFile ("scheduler.conf")), schedulerHead + schedulerTail);
    EXPECT_TRUE (XreadFileText (ostrevinSMDeviceFilesDataFile ("scheduler.conf")).endsWith (">"));
    EXPECT_EQ (status, XRESULT_OK);
    EXPECT_TRUE (message.isEmpty());
}

TEST (XOstrevinSMDeviceFiles, SameNamesAreAllWrittenInArrayOrder)
{
    XDeviceScope scope;
    XLogCapture log;
    Entries entries { { "Zone", 3, "A", 0, 2, 0, 0, 1, 0 }, { "Zone", 3, "B", 0, 1, 0, 0, 1, 0 } };
    auto status = XRESULT_OK;
    juce::String message;

    ASSERT_TRUE (XOstrevinSMDevice::XgenericCompile3rdPartyControl (entries.array, { { 3, 1 } }, status, message));
    const juce::String zone ("<DSP CONTROL_ID=\"Zone                            \" DEV=\"0x000000000001\" NAME=\"");
    EXPECT_EQ (XreadFileText (ostrevinSMDeviceFilesDataFile ("translator.conf")),
               translatorHead + zone + "A\" MT=\"0\" MOD=\"2\" CH=\"0\" AUX=\"0\" PARAM=\"1\" PRECISION=\"0\"></DSP>\n"
                   + zone + "B\" MT=\"0\" MOD=\"1\" CH=\"0\" AUX=\"0\" PARAM=\"1\" PRECISION=\"0\"></DSP>\n" + translatorTail);
}

TEST (XOstrevinSMDeviceFiles, AnEntryWithoutItsDeviceFailsAndKeepsTheOldFile)
{
    struct Case { const char* what; uint16_t secondDevice; bool secondIsEntry; };
    const Case cases[] = {
        { "device removed from the project", 9, true },
        { "no device chosen", 0, true },
        { "not a control entry", 3, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        XDeviceScope scope;
        XLogCapture log;
        ASSERT_TRUE (ostrevinSMDeviceFilesDataFile ("translator.conf").replaceWithText ("old"));

        Entries entries { { "First", 3, "A", 0, 1, 0, 0, 0, 0 }, { "Second", c.secondDevice, "B", 0, 2, 0, 0, 0, 0 },
                          { "Third", 3, "C", 0, 3, 0, 0, 0, 0 } };
        auto schedule = XmakeComponent<XProjectScheduleComponent>();

        if (! c.secondIsEntry)
            entries.array.set (1, schedule.get());

        auto status = XRESULT_OK;
        juce::String message ("before");

        EXPECT_FALSE (XOstrevinSMDevice::XgenericCompile3rdPartyControl (entries.array, { { 3, 77 } }, status, message));
        EXPECT_EQ (status, XRESULT_ERROR);
        EXPECT_EQ (message, "before\nError generating config file.");
        EXPECT_EQ (XreadFileText (ostrevinSMDeviceFilesDataFile ("translator.conf")), "old");
        EXPECT_FALSE (ostrevinSMDeviceFilesDataFile ("temp_translator.conf").exists());
        EXPECT_EQ (entries.owned[0]->parameter.XgetDevicePhysicalID(), 77u);
        EXPECT_EQ (entries.owned[2]->parameter.XgetDevicePhysicalID(), 0u);   // never looked at
        EXPECT_TRUE (log.contains ("XOstrevinSMDevice::XgenericCompile3rdPartyControl: ")) << log.text();
    }
}

TEST (XOstrevinSMDeviceFiles, ScheduleEntriesInArrayOrderAndTheFileReplaced)
{
    XDeviceScope scope;
    XLogCapture log;
    std::vector<std::unique_ptr<XProjectScheduleComponent>> owned;
    juce::Array<XBaseObject*> entries;
    auto control = XmakeComponent<XProjectThirdPartyControlComponent>();

    for (auto start : { 3 * XProjectScheduleComponent::C_oneDayMs, XProjectScheduleComponent::C_oneDayMs })
    {
        owned.push_back (XmakeComponent<XProjectScheduleComponent>());
        owned.back()->presetID = (uint16_t) (start / XProjectScheduleComponent::C_oneDayMs);
        owned.back()->startTime = owned.back()->endTime = start;
        entries.add (owned.back().get());
    }

    entries.insert (1, control.get());      // not a schedule entry: nothing written for it

    juce::String lines;

    for (auto& entry : owned)
    {
        juce::MemoryOutputStream out;
        ASSERT_TRUE (entry->XgenerateScheduleConfigFile (&out));
        lines << out.toString();
    }

    auto status = XRESULT_OK;
    juce::String message;

    for (int run = 0; run < 2; ++run)
    {
        ASSERT_TRUE (XOstrevinSMDevice::XgenericCompileScheduler (entries, status, message));
        EXPECT_EQ (XreadFileText (ostrevinSMDeviceFilesDataFile ("scheduler.conf")), schedulerHead + lines + schedulerTail);
    }

    EXPECT_TRUE (lines.indexOf ("PRESET=\"3\"") < lines.indexOf ("PRESET=\"1\"")) << lines;
    EXPECT_FALSE (ostrevinSMDeviceFilesDataFile ("temp_scheduler.conf").exists());
}

TEST (XOstrevinSMDeviceFiles, AFileThatCannotBeWrittenFailsWithStatusAndMessage)
{
    struct Case { const char* target; const char* blocked; const char* logged; const char* told; };
    const Case cases[] = {
        { "scheduler.conf", "scheduler.conf",
          "XOstrevinSMDevice::XgenericCompileScheduler: Cannot create config files. Scheduler NOT saved!",
          "Cannot create config files. Scheduler NOT saved!\n" },
        { "scheduler.conf", "temp_scheduler.conf",
          "XOstrevinSMDevice::XgenericCompileScheduler: Cannot create config files. Scheduler NOT saved!",
          "Cannot create config files. Scheduler NOT saved!\n" },
        { "translator.conf", "translator.conf",
          "XOstrevinSMDevice::XgenericCompile3rdPartyControl: Cannot create config files. translation XML NOT saved!",
          "Cannot create config files. translation XML NOT saved!\n" },
        { "translator.conf", "temp_translator.conf",
          "XOstrevinSMDevice::XgenericCompile3rdPartyControl: Cannot create config files. translation XML NOT saved!",
          "Cannot create config files. translation XML NOT saved!\n" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.blocked);
        XDeviceScope scope;
        XLogCapture log;
        const bool targetIsFolder = juce::String (c.target) == c.blocked;

        if (! targetIsFolder)
        {
            ASSERT_TRUE (ostrevinSMDeviceFilesDataFile (c.target).replaceWithText ("old"));
        }

        ASSERT_TRUE (ostrevinSMDeviceFilesDataFile (c.blocked).createDirectory());
        juce::Array<XBaseObject*> none;
        auto status = XRESULT_OK;
        juce::String message;

        const bool written = juce::String (c.target) == "scheduler.conf"
                                 ? XOstrevinSMDevice::XgenericCompileScheduler (none, status, message)
                                 : XOstrevinSMDevice::XgenericCompile3rdPartyControl (none, {}, status, message);

        EXPECT_FALSE (written);
        EXPECT_EQ (status, XRESULT_ERROR);
        EXPECT_EQ (message, c.told);
        EXPECT_TRUE (log.contains (c.logged)) << log.text();

        if (targetIsFolder)
        {
            EXPECT_TRUE (ostrevinSMDeviceFilesDataFile (c.target).isDirectory());
        }
        else
        {
            EXPECT_EQ (XreadFileText (ostrevinSMDeviceFilesDataFile (c.target)), "old");
        }
    }
}

//==============================================================================
TEST (XOstrevinSMDeviceFiles, PageFileNamesKeepOnlyPathSafeCharacters)
{
    struct Case { const char* page; const char* file; };
    const Case cases[] = {
        { "Main Room", "Main_Room" },
        { "Lobby", "Lobby" },
        { "../../etc/passwd", "______etc_passwd" },
        { "a-b_c.9", "a-b_c_9" },
        { "K\xc3\xbc" "che", "K_che" },
        { "", "" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (XOstrevinSMDevice::XgetWebPageFileName (juce::String::fromUTF8 (c.page)), juce::String (c.file)) << c.page;
    }
}
