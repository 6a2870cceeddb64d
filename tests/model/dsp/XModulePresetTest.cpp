/*
 * Tests how parameter values are stored: the keys of XModuleValue, the ordered XModuleValueTable,
 * XModulePreset with its XML form, and the XModulePresetSlots that hold presets. A key packs
 * module type, channel, aux and parameter into one byte each, highest first, and is ordered as an
 * unsigned number. readPreset and writePreset give the XML tests their round trip; the table and
 * slot tests work on the containers directly.
 */
#include "XDSPTestSupport.h"

#include <model/dsp/XCompilableComponent.h>

#include <algorithm>
#include <map>

namespace
{
    std::unique_ptr<XModulePreset> readPreset (const juce::String& text)
    {
        auto element = juce::parseXML (text);
        EXPECT_NE (element, nullptr);
        auto preset = XmakeComponent<XModulePreset> (nullptr, XModulePreset::C_objectID);
        EXPECT_TRUE (preset->XloadXML (element.get()));
        return preset;
    }

    juce::String writePreset (XModulePreset& preset)
    {
        XRecordingOutputStream out;
        EXPECT_TRUE (preset.XupdateXML (&out, true, false, false));
        return out.text();
    }
}

TEST (XModulePreset, ValueTextsFollowTheirType)
{
    // element is what is read, expected the value then held, and written the same entry saved
    // again.
    struct Case { const char* element; juce::var expected; const char* written; };
    // VT picks the type: none is a whole number, 1 a bool, 2 a double, 3 text. A bool is true for
    // 1 but false for the word true, and a million held as a double is saved as 1e+06. Module
    // types are cut to a byte, so 300 becomes 300 - 256 = 44. The last row uses the longer
    // attribute names, and there the MT of 5 comes out as 0.
    const Case cases[] = {
        { "<DSP_V MT=\"0\" C=\"255\" A=\"0\" P=\"1\" V=\"-7\"/>",               -7,        "<DSP_V MT=\"0\" C=\"255\" A=\"0\" P=\"1\" V=\"-7\"></DSP_V>" },
        { "<DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"1\" VT=\"1\" V=\"1\"/>",         true,      "<DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"1\" VT=\"1\" V=\"1\"></DSP_V>" },
        { "<DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"1\" VT=\"1\" V=\"true\"/>",      false,     "<DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"1\" VT=\"1\" V=\"0\"></DSP_V>" },
        { "<DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"1\" VT=\"2\" V=\"-12.5\"/>",     -12.5,     "<DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"1\" VT=\"2\" V=\"-12.5\"></DSP_V>" },
        { "<DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"1\" VT=\"2\" V=\"1000000\"/>",   1.0e6,     "<DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"1\" VT=\"2\" V=\"1e+06\"></DSP_V>" },
        { "<DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"1\" VT=\"3\" V=\"a&lt;b\"/>",    "a<b",     "<DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"1\" VT=\"3\" V=\"a&lt;b\"></DSP_V>" },
        { "<DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"1\" VT=\"3\" V=\"caf&#233; &quot;x&quot; &amp; &apos;&gt;\"/>",
                                                                              juce::String::fromUTF8 ("caf\xc3\xa9 \"x\" & '>"),
                                                                                         "<DSP_V MT=\"0\" C=\"0\" A=\"0\" P=\"1\" VT=\"3\" V=\"caf\xc3\xa9 &quot;x&quot; &amp; &apos;&gt;\"></DSP_V>" },
        { "<DSP_V MT=\"300\" C=\"0\" A=\"0\" P=\"1\" V=\"3\"/>",                3,         "<DSP_V MT=\"44\" C=\"0\" A=\"0\" P=\"1\" V=\"3\"></DSP_V>" },
        { "<DSP_V MOD_DEF_NAME=\"PEQ\" MT=\"5\" CHNL_ID=\"2\" AUX_ID=\"1\" PARAM_ID=\"9\" V=\"4\"/>",
                                                                              4,         "<DSP_V MT=\"0\" C=\"2\" A=\"1\" P=\"9\" V=\"4\"></DSP_V>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.element);
        auto preset = readPreset (juce::String ("<PRESET ID=\"1000\">") + c.element + "</PRESET>");
        ASSERT_EQ (preset->XgetNumValues(), 1);
        auto& value = *preset->values.begin()->second;
        // The type is compared as well, since a looser comparison could let 1 pass for true.
        EXPECT_TRUE (value.value.equalsWithSameType (c.expected)) << value.value.toString();
        EXPECT_EQ (writePreset (*preset),
                   "\n<PRESET DEF_ID=\"230000\" ID=\"1000\">\n" + juce::String::fromUTF8 (c.written) + "\n</PRESET>");
    }
}

TEST (XModulePreset, BinaryValuesAsHexPairs)
{
    // Spaces and letter case in the hex text don't matter on reading: 0aFF 10 gives the three
    // bytes 0a, ff and 10, saved in lower case without the space.
    auto preset = readPreset ("<PRESET ID=\"3\"><DSP_V MT=\"0\" C=\"255\" A=\"0\" P=\"6\" VT=\"4\" V=\"0aFF 10\"/></PRESET>");
    auto* block = preset->values.begin()->second->value.getBinaryData();
    ASSERT_NE (block, nullptr);
    EXPECT_EQ (block->getSize(), 3u);
    EXPECT_TRUE (writePreset (*preset).contains ("VT=\"4\" V=\"0aff10\""));
}

TEST (XModulePreset, OneThirdIsWrittenWithSixDigitsAndReadBackSo)
{
    auto preset = XmakeComponent<XModulePreset> (nullptr, XModulePreset::C_objectID);
    preset->presetID = 1000;
    preset->XsetValue (0, 0, 0, 2, 1.0 / 3.0);
    const auto text = writePreset (*preset);
    EXPECT_TRUE (text.contains ("VT=\"2\" V=\"0.333333\"")) << text;

    // Saving a double isn't exact: 1/3 comes back as the double nearest to 0.333333, which is why
    // an exact comparison works here.
    auto reread = readPreset (text);
    EXPECT_EQ ((double) XvalueOf (*reread, 2), 0.333333);
}

TEST (XModulePreset, ADuplicateKeyKeepsTheFirstWithOneLog)
{
    XLogCapture log (XLOG_ERROR);
    // The first two entries share key 0x01020304, and the value 5 stays. The third, spelled dsp_v,
    // isn't held either, so the count is 1.
    auto preset = readPreset ("<PRESET ID=\"7\">"
                              "<DSP_V MT=\"1\" C=\"2\" A=\"3\" P=\"4\" V=\"5\"/>"
                              "<DSP_V MT=\"1\" C=\"2\" A=\"3\" P=\"4\" V=\"6\"/>"
                              "<dsp_v MT=\"1\" C=\"2\" A=\"3\" P=\"5\" V=\"6\"/>"
                              "</PRESET>");
    EXPECT_EQ (preset->presetID, 7);
    EXPECT_EQ (preset->XgetNumValues(), 1);
    EXPECT_EQ ((int) XvalueOf (*preset, 0x01020304), 5);
    // Equal first and last positions rule out a second log line, but they are also equal, at -1,
    // when there is none; the check that follows rules that out.
    EXPECT_EQ (log.text().indexOf ("XModulePreset::XaddValue: Error adding DSP value to preset"),
               log.text().lastIndexOf ("XModulePreset::XaddValue: Error adding DSP value to preset"));
    EXPECT_TRUE (log.contains ("XModulePreset::XaddValue: Error adding DSP value to preset"));
}

TEST (XModulePreset, MissingIDReadsAsZeroAndValuesAreWrittenByAscendingKey)
{
    // Key 0xC8FF0003 comes first in this text but is written last, after 0x00010003. Ordered as
    // signed numbers it would be negative and go first.
    auto preset = readPreset ("<PRESET>"
                              "<DSP_V MT=\"200\" C=\"255\" A=\"0\" P=\"3\" V=\"1\"/>"
                              "<DSP_V MT=\"0\" C=\"1\" A=\"0\" P=\"3\" V=\"2\"/>"
                              "</PRESET>");
    EXPECT_EQ (preset->presetID, 0);
    EXPECT_EQ (writePreset (*preset),
               "\n<PRESET DEF_ID=\"230000\" ID=\"0\">"
               "\n<DSP_V MT=\"0\" C=\"1\" A=\"0\" P=\"3\" V=\"2\"></DSP_V>"
               "\n<DSP_V MT=\"200\" C=\"255\" A=\"0\" P=\"3\" V=\"1\"></DSP_V>"
               "\n</PRESET>");
    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return preset->XupdateXML (&s, true, false, false); });
}

TEST (XModulePreset, HighModuleTypesGiveNegativeKeysLoggedInLowerCaseHex)
{
    // 200 is 0xC8, whose top bit lands on the sign bit of the 32-bit key, so module types from 128
    // to 255 give negative keys.
    EXPECT_EQ (XModuleValue::XmakeKey (200, 255, 0, 3), (juce::int32) 0xC8FF0003u);
    EXPECT_LT (XModuleValue::XmakeKey (200, 255, 0, 3), 0);

    auto source = XmakeComponent<XModulePreset> (nullptr, XModulePreset::C_objectID);
    auto target = XmakeComponent<XModulePreset> (nullptr, XModulePreset::C_objectID);
    source->XsetValue (200, 255, 0, 3, 9);
    source->XsetValue (0, 0, 0, 1, 8);
    target->XsetValue (0, 0, 0, 1, 1);
    target->XsetValue (0, 0, 0, 2, 2);

    {
        XLogCapture log (XLOG_ERROR);
        // Applying changes values the target already has: key 1 goes from 1 to 8, key 2 stays, and
        // 0xC8FF0003, which the target lacks, is logged and not added.
        source->XapplyPreset (target.get());
        EXPECT_TRUE (log.contains ("XModulePreset::XapplyPreset: Error applying preset value key:c8ff0003"));
    }

    EXPECT_EQ (XkeysOf (*target), (std::vector<juce::uint32> { 0x00000001, 0x00000002 }));
    EXPECT_EQ ((int) XvalueOf (*target, 1), 8);
    EXPECT_EQ ((int) XvalueOf (*target, 2), 2);

    // Copying, unlike applying, makes the key sets equal: key 2 goes and 0xC8FF0003 arrives.
    target->XcopyPreset (source.get());
    EXPECT_EQ (XkeysOf (*target), XkeysOf (*source));
    EXPECT_EQ ((int) XvalueOf (*target, 0xC8FF0003u), 9);
}

TEST (XModulePreset, SetRemoveAndCloneKeepTheValueType)
{
    auto preset = XmakeComponent<XModulePreset> (nullptr, XModulePreset::C_objectID);
    preset->presetID = 12;
    preset->XsetValue (0x00FF0001, 5);
    // Setting a held key again replaces its type too, here from whole number to double.
    preset->XsetValue (0x00FF0001, 2.5);
    preset->XsetValue (0x00FF0002, "text");
    EXPECT_EQ (preset->XgetValue (0x00FF0001)->valueType, XVALUE_TYPE_DOUBLE);
    EXPECT_EQ (preset->XgetValue (0x00FF0002)->valueType, XVALUE_TYPE_TEXT);
    // This value was set by key alone, so the channel comes from the key's 0xFF byte.
    EXPECT_EQ (preset->XgetValue (0x00FF0002)->description.dspChannelID, 255);

    auto clone = XmakeComponent<XModulePreset> (nullptr, XModulePreset::C_objectID);
    preset->XobjectClone (clone.get(), true);
    EXPECT_EQ (clone->presetID, 12);
    EXPECT_EQ (writePreset (*clone), writePreset (*preset));

    XLogCapture log (XLOG_ERROR);
    EXPECT_TRUE (preset->XremoveValue (0x00FF0002));
    // The key is gone by now, so the same call returns false.
    EXPECT_FALSE (preset->XremoveValue (0x00FF0002));
    EXPECT_TRUE (log.contains ("XModulePreset::XremoveValue: Error removing DSP value from preset"));
}

TEST (XModulePreset, ValuesStayInKeyOrderWhateverTheOrderTheyArriveIn)
{
    // Appended, put in front, put between, refused as held; keys taken unsigned.
    struct Case { juce::uint32 key; bool added; std::vector<juce::uint32> keys; };
    // The rows build on one another in a single table, so their order matters; each lists the keys
    // held after its own step.
    const Case cases[] = {
        { 0x00000005u, true,  { 0x05 } },
        { 0x00000009u, true,  { 0x05, 0x09 } },
        { 0x00000001u, true,  { 0x01, 0x05, 0x09 } },
        { 0xC8000000u, true,  { 0x01, 0x05, 0x09, 0xC8000000u } },
        { 0x00000007u, true,  { 0x01, 0x05, 0x07, 0x09, 0xC8000000u } },
        { 0x00000005u, false, { 0x01, 0x05, 0x07, 0x09, 0xC8000000u } },
    };

    XModuleValueTable table;
    std::vector<const XModuleValue*> held;

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.key);
        auto value = std::make_unique<XModuleValue>();
        const auto* raw = value.get();
        // On refusal place points at the entry already held. raw is then used just to compare
        // addresses, because the new value may be gone.
        const auto [place, added] = table.emplace (c.key, std::move (value));
        EXPECT_EQ (added, c.added);
        EXPECT_EQ (place->first, c.key);
        EXPECT_EQ (place->second.get() == raw, c.added);

        if (added)
            held.push_back (raw);

        std::vector<juce::uint32> keys;

        for (const auto& [key, entry] : table)
            keys.push_back (key);

        EXPECT_EQ (keys, c.keys);
    }

    // Values never move when others go in or out.
    for (const auto* value : held)
        EXPECT_NE (std::find_if (table.begin(), table.end(), [value] (const auto& e) { return e.second.get() == value; }), table.end());

    EXPECT_EQ (table.count (0x07), 1u);
    EXPECT_EQ (table.count (0x08), 0u);
    EXPECT_EQ (table.find (0x08), table.end());

    // erase returns the entry after the removed one, here 0x07, and leaves 5 - 1 = 4 entries.
    const auto next = table.erase (table.find (0x05));
    EXPECT_EQ (next->first, 0x07u);
    EXPECT_EQ (table.size(), 4u);
    // held follows the order of adding, 5, 9, 1 and so on, so held[1] is the value of key 0x09.
    EXPECT_EQ (table.find (0x09)->second.get(), held[1]);
}

TEST (XModulePreset, PresetSlotsTakeRoomOnlyWhenOneIsUsed)
{
    XModulePresetSlots slots;
    EXPECT_EQ (slots.begin(), slots.end());
    EXPECT_EQ (slots.XgetPreset (3), nullptr);
    slots.XremovePreset (3);
    EXPECT_EQ (slots.begin(), slots.end());        // reading and removing made no room

    // Filling one slot makes room for the full C_numPresets at once. XgetPreset still gives null
    // for an empty slot, and for C_numPresets itself, one past the last index.
    slots[3] = std::make_unique<XModulePreset>();
    EXPECT_EQ (slots.end() - slots.begin(), XModulePreset::C_numPresets);
    EXPECT_EQ (slots.XgetPreset (3), slots[3].get());
    EXPECT_EQ (slots.XgetPreset (4), nullptr);
    EXPECT_EQ (slots.XgetPreset ((size_t) XModulePreset::C_numPresets), nullptr);

    slots.XremovePreset (3);
    EXPECT_EQ (slots.XgetPreset (3), nullptr);

    slots[199] = std::make_unique<XModulePreset>();
    // XremoveAll gives the room up again, back to an empty range.
    slots.XremoveAll();
    EXPECT_EQ (slots.begin(), slots.end());
    EXPECT_EQ (slots.XgetPreset (199), nullptr);
}

TEST (XModulePreset, ACopyHoldsExactlyTheSourceAndKeepsTheValuesOfSharedKeys)
{
    struct Case { std::vector<juce::uint32> target, source; };
    // The pairs cover an empty side, keys that interleave, a partial overlap with keys above
    // 0x7FFFFFFF, and equal keys set in another order.
    const Case cases[] = {
        { {},                          { 1, 2, 3 } },
        { { 1, 2, 3 },                 {} },
        { { 1, 3, 5 },                 { 2, 4, 6 } },
        { { 1, 2, 5, 0xC8FF0003u },    { 2, 3, 5, 0x80000000u, 0xFFFFFFFFu } },
        { { 0x80000000u, 7 },          { 7, 0x80000000u } },
    };

    for (const auto& c : cases)
    {
        auto source = XmakeComponent<XModulePreset> (nullptr, XModulePreset::C_objectID);
        auto target = XmakeComponent<XModulePreset> (nullptr, XModulePreset::C_objectID);

        // Values follow from the key, so 0xFFFFFFFF gets 65535 + 100 = 65635. They are whole
        // numbers, while the target starts out with text.
        for (auto key : c.source)
            source->XsetValue ((juce::int32) key, (int) (key & 0xFFFF) + 100);

        // Remembers where each target value lives. XcopyPreset has to update shared keys in place,
        // type included, so that pointers got from XgetValue earlier still lead to the current
        // value.
        std::map<juce::uint32, XModuleValue*> before;

        for (auto key : c.target)
        {
            target->XsetValue ((juce::int32) key, juce::var ("old"));
            before[key] = target->XgetValue ((juce::int32) key);
        }

        target->XcopyPreset (source.get());
        SCOPED_TRACE (c.source.size());
        EXPECT_EQ (XkeysOf (*target), XkeysOf (*source));
        EXPECT_EQ (writePreset (*target), writePreset (*source));

        for (auto key : c.source)
        {
            auto* value = target->XgetValue ((juce::int32) key);
            ASSERT_NE (value, nullptr);
            EXPECT_EQ ((int) value->value, (int) (key & 0xFFFF) + 100);
            EXPECT_EQ (value->valueType, XVALUE_TYPE_INT);
            // The description must agree with the key: its top byte is the module type and its
            // lowest the parameter.
            EXPECT_EQ (value->description.dspModType, (unsigned char) (key >> 24));
            EXPECT_EQ (value->description.dspParamID, (unsigned char) key);

            if (before.count (key) != 0)
                EXPECT_EQ (value, before[key]) << key;
        }
    }

    // Copying from itself or from nothing changes nothing.
    auto preset = XmakeComponent<XModulePreset> (nullptr, XModulePreset::C_objectID);
    preset->XsetValue (4, 1);
    preset->XcopyPreset (preset.get());
    preset->XcopyPreset (nullptr);
    EXPECT_EQ (XkeysOf (*preset), (std::vector<juce::uint32> { 4 }));
}
