#include "XWidgetTestSupport.h"

#include <base/parameters/XPropertyDataList.h>
#include <model/project/XProjectPreset.h>
#include <model/widgets/XControlPresetButtonComponent.h>
#include <model/widgets/XControlTextBoxComponent.h>

#include <gtest/gtest.h>

namespace
{
    /** A project holding a panel-like container the buttons live in. */
    struct PresetProject
    {
        PresetProject()
        {
            XBaseContainer::XregisterClasses();
            project = std::make_unique<XTestProject>();
            project->XobjectInitialize();
            page = XmakeContainer (400, 300);
            page->owner = &project->component();
        }

        std::unique_ptr<XControlPresetButtonComponent> button (juce::uint16 id)
        {
            auto b = XmakeWidget<XControlPresetButtonComponent> (112012, page.get());
            b->presetID = id;
            return b;
        }

        XProjectPresetContainer& presets()  { return *project->presetContainer; }

        std::unique_ptr<XTestProject> project;
        std::unique_ptr<XTestContainer> page;
    };
}

//==============================================================================
TEST (XPresetButton, CaptionsFollowRenamesAndRemovals)
{
    XWidgetScope scope;
    PresetProject p;
    ASSERT_NE (p.project->presetContainer, nullptr);

    auto three = p.button (3);
    auto other = p.button (3);
    auto fresh = p.button (1000);
    EXPECT_EQ (three->XgetPresetContainer(), &p.presets());

    ASSERT_TRUE (p.presets().XaddProjectPresetData (3, "Show", false));
    EXPECT_EQ (three->presetName, "Show");
    EXPECT_EQ (other->presetName, "Show");
    EXPECT_EQ (fresh->presetName, "Last Power Off Value");

    auto* preset = p.presets().XgetProjectPreset (3);
    ASSERT_NE (preset, nullptr);
    p.presets().XremoveChild (preset);
    EXPECT_EQ (three->presetName, "Invalid Preset");
    EXPECT_FALSE (p.presets().optionNames.contains ("Show"));
    ASSERT_TRUE (p.presets().XaddProjectPresetData (4, "Other", false));
    EXPECT_EQ (three->presetName, "Invalid Preset");
    EXPECT_EQ ((int) three->presetID, 3);

    XChangeCounter changes (*three);
    three->XpresetModified (nullptr);
    EXPECT_TRUE (three->presetName.isEmpty());
    EXPECT_EQ (changes.delivered(), 1);
}

TEST (XPresetButton, ADestroyedOrMovedButtonIsNeverToldAgain)
{
    XWidgetScope scope;
    PresetProject p;
    const int before = p.presets().presetListeners.size();

    auto gone = p.button (2);
    auto moved = p.button (2);
    auto stays = p.button (2);
    EXPECT_EQ (p.presets().presetListeners.size(), before + 3);

    // Destroyed, then the preset is renamed: nothing reaches the freed button.
    gone.reset();
    EXPECT_EQ (p.presets().presetListeners.size(), before + 2);

    moved->owner = nullptr;
    ASSERT_TRUE (p.presets().XaddProjectPresetData (2, "Two", false));
    EXPECT_EQ (stays->presetName, "Two");
    EXPECT_TRUE (moved->presetName.isEmpty());
    EXPECT_EQ (moved->XgetPresetContainer(), nullptr);
    EXPECT_EQ (p.presets().presetListeners.size(), before + 1);

    // The project going first leaves the button with nothing to leave.
    p.page.reset();
    p.project.reset();
    EXPECT_EQ (stays->XgetPresetContainer(), nullptr);
}

TEST (XPresetButton, ButtonsOutsideAProjectAndTheirRows)
{
    XWidgetScope scope;
    auto loose = XmakeWidget<XControlPresetButtonComponent> (112012);
    EXPECT_EQ (loose->XgetPresetContainer(), nullptr);
    EXPECT_TRUE (loose->sendUnchanged);
    EXPECT_EQ (loose->compWidth, 80);
    EXPECT_EQ (XattributesOf (*loose).fromFirstOccurrenceOf ("HEIGHT", false, false).endsWith (" PRESET_ID=\"1000\""), true);

    XPropertyDataList list;
    ASSERT_TRUE (loose->XloadPropertyAttributes (list, true, true));
    for (auto id : { KPROP_UI_MAX_VALUE, KPROP_UI_MIN_VALUE, KPROP_UI_STEP_SIZE, KPROP_NON_CONTROLLABLE })
        EXPECT_FALSE (list.entries[id].present) << (int) id;

    auto copy = XmakeWidget<XControlPresetButtonComponent> (112012);
    loose->presetName = "A&B";
    loose->presetID = 7;
    loose->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->presetName, "A&B");
    EXPECT_EQ ((int) copy->presetID, 7);
}

//==============================================================================
TEST (XCTLTextBox, EntriesFollowTheValueType)
{
    XWidgetScope scope;
    auto box = XmakeWidget<XControlCTLTextBoxComponent> (116005);

    struct Case
    {
        int valueType;
        int limit;
        bool hex;
        const char* typed;
        XControlTextEntry::Kind kind;
        juce::var value;
        const char* refusal;
    };

    const auto thirtyTwo = juce::String::repeatedString ("x", 32);
    const auto thirtyThree = thirtyTwo + "x";

    const std::vector<Case> cases = {
        { 0, 32, false, thirtyTwo.toRawUTF8(), XControlTextEntry::XTEXT, thirtyTwo, "" },
        { 0, 32, false, thirtyThree.toRawUTF8(), XControlTextEntry::XNONE, {}, "Text cannot be longer than 32 Characters" },
        { 0, 0, false, thirtyThree.toRawUTF8(), XControlTextEntry::XTEXT, thirtyThree, "" },
        { 0, -1, true, "41 42", XControlTextEntry::XTEXT, "AB", "" },
        { 1, -1, false, "  -12abc", XControlTextEntry::XINTEGER, -12, "" },
        { 2, -1, false, "2.5", XControlTextEntry::XDECIMAL, 2.5, "" },
        { 3, -1, false, "100", XControlTextEntry::XDECIMAL, 100.0, "" },
        { 3, -1, false, "12.38", XControlTextEntry::XDECIMAL, 12.3, "" },
        { 3, -1, false, "2.3", XControlTextEntry::XDECIMAL, 2.3, "" },
        { 3, -1, false, "100.01", XControlTextEntry::XNONE, {}, "Percentage value need to be within 0.0 and 100.0" },
        { 3, -1, false, "-0.5", XControlTextEntry::XNONE, {}, "Percentage value need to be within 0.0 and 100.0" },
        { 4, 3, false, "abcd", XControlTextEntry::XNONE, {}, "Text cannot be longer than 3 Characters" },
        { 4, 3, true, "61 62 63 64", XControlTextEntry::XBYTES, juce::var (juce::MemoryBlock ("abcd", 4)), "" },
        { 4, -1, true, "0A:1B ff", XControlTextEntry::XBYTES, juce::var (juce::MemoryBlock ("\x0a\x1b\xff", 3)), "" },
        { 4, -1, true, "0a1bff", XControlTextEntry::XBYTES, juce::var (juce::MemoryBlock ("\x0a\x1b\xff", 3)), "" },
        { 4, -1, true, "0a-1b,f", XControlTextEntry::XBYTES, juce::var (juce::MemoryBlock ("\x0a\x1b", 2)), "" },
        { 4, -1, true, "0x1B", XControlTextEntry::XNONE, {},
          "Hex data may hold only the digits 0-9 and the letters a-f, with blanks or punctuation between the bytes." },
        { 4, -1, true, " : ", XControlTextEntry::XNONE, {}, "" },
        { 5, -1, false, "192.168.1.20", XControlTextEntry::XTEXT, "192.168.1.20", "" },
        { 5, -1, false, "192.168.1", XControlTextEntry::XNONE, {}, "Invalid IP address." },
        { 9, -1, false, "1", XControlTextEntry::XNONE, {}, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.valueType) + " " + c.typed);
        box->valueType = c.valueType;
        box->maxASCII = c.limit;
        const auto entry = box->XconvertEntry (c.typed, c.hex);
        EXPECT_EQ (entry.kind, c.kind);
        EXPECT_EQ (entry.refusal, c.refusal);

        if (c.kind == XControlTextEntry::XDECIMAL)
        {
            EXPECT_DOUBLE_EQ ((double) entry.value, (double) c.value);
        }
        else if (c.kind != XControlTextEntry::XNONE)
        {
            EXPECT_TRUE (entry.value == c.value) << entry.value.toString();
        }
    }
}

TEST (XCTLTextBox, SubmittedEntriesGoOutOnceUnlessSentUnchanged)
{
    XWidgetScope scope;
    XFakeProxySeam seam;
    auto box = XmakeWidget<XControlCTLTextBoxComponent> (116005);
    ASSERT_TRUE (box->XaddDSPParameter (XmakeWidgetBinding (1)));
    ASSERT_TRUE (box->xremapAllDSPProxy());
    ASSERT_EQ (box->proxies.size(), 1);
    auto* proxy = dynamic_cast<XFakeDSPProxy*> (box->proxies.getFirst());
    ASSERT_NE (proxy, nullptr);

    box->valueType = 4;
    juce::String refusal;
    ASSERT_TRUE (box->XsubmitEntry ("01 02", true, refusal));
    ASSERT_TRUE (box->XsubmitEntry ("01 02", true, refusal));
    ASSERT_EQ (proxy->writes.size(), 1u);
    box->sendUnchanged = true;
    ASSERT_TRUE (box->XsubmitEntry ("01 02", true, refusal));
    EXPECT_EQ (proxy->writes.size(), 2u);

    box->valueType = 3;
    EXPECT_FALSE (box->XsubmitEntry ("100.01", false, refusal));
    EXPECT_EQ (refusal, "Percentage value need to be within 0.0 and 100.0");
    ASSERT_TRUE (box->XsubmitEntry ("12.38", false, refusal));
    EXPECT_DOUBLE_EQ ((double) proxy->writes.back().value, 12.3);

    // A third-party binding takes neither decimals nor bytes.
    box->controlKind = 2;
    EXPECT_FALSE (box->XsubmitEntry ("5", false, refusal));
}

TEST (XCTLTextBox, DefaultsAreNotWrittenAndHexSwitchesAreChecked)
{
    XWidgetScope scope;
    auto box = XmakeWidget<XControlCTLTextBoxComponent> (116005);
    auto element = XelementWith ("");
    ASSERT_TRUE (box->XloadXMLAttribute (element.get()));
    EXPECT_EQ (box->maxASCII, -1);
    const auto text = XattributesOf (*box);
    EXPECT_FALSE (text.contains ("TEXT_VT") || text.contains ("HEX_CONV") || text.contains ("MAX_ASCII"));

    juce::String refusal;
    EXPECT_TRUE (box->XcanSwitchToASCII (juce::var (juce::MemoryBlock ("ab", 2)), refusal));
    EXPECT_FALSE (box->XcanSwitchToASCII (juce::var (juce::MemoryBlock ("a\n", 2)), refusal));
    EXPECT_EQ (refusal, "Hex data contains non ASCII data, cannot switch to ASCII display mode.");
    EXPECT_TRUE (box->XcanSwitchToASCII ("41 42", refusal));
    EXPECT_FALSE (box->XcanSwitchToASCII ("hello", refusal));
}

TEST (XCTLTextEditor, LoadFlagAndScriptFiles)
{
    XWidgetScope scope;
    auto editor = XmakeWidget<XControlCTLTextEditorComponent> (116006);
    EXPECT_TRUE (editor->loadFromFile);

    auto element = XelementWith ("");
    ASSERT_TRUE (editor->XloadXMLAttribute (element.get()));
    EXPECT_FALSE (editor->loadFromFile);
    EXPECT_FALSE (XattributesOf (*editor).contains ("LOAD_FILE"));

    EXPECT_EQ (XControlCTLTextEditorComponent::XtextForSubmit ("a\rb\r"), "a\\rb\\r");
    EXPECT_EQ (XControlCTLTextEditorComponent::XtextForDisplay ("a\\rb"), "a\rb");

    XTestFolder folder;
    const auto script = folder.file ("s.lua");
    const auto binary = folder.file ("b.bin");
    const auto large = folder.file ("l.lua");
    ASSERT_TRUE (script.replaceWithText ("print('hi')"));
    ASSERT_TRUE (binary.replaceWithData ("a\0b", 3));
    ASSERT_TRUE (large.replaceWithText (juce::String::repeatedString ("-", 1024 * 1024 + 1)));

    juce::String text, error;
    EXPECT_TRUE (XControlCTLTextEditorComponent::XloadScriptFile (script, text, error));
    EXPECT_EQ (text, "print('hi')");
    EXPECT_FALSE (XControlCTLTextEditorComponent::XloadScriptFile (binary, text, error));
    EXPECT_FALSE (XControlCTLTextEditorComponent::XloadScriptFile (large, text, error));
    EXPECT_FALSE (XControlCTLTextEditorComponent::XloadScriptFile (folder.file ("none.lua"), text, error));
    EXPECT_EQ (text, "print('hi')");

    // An empty file is an empty script.
    const auto empty = folder.file ("e.lua");
    ASSERT_TRUE (empty.replaceWithText (""));
    EXPECT_TRUE (XControlCTLTextEditorComponent::XloadScriptFile (empty, text, error));
    EXPECT_TRUE (text.isEmpty());
}
