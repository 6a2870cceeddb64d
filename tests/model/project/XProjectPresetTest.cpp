#include "XProjectTestSupport.h"

namespace
{
    struct XPresetListener : public XProjectPresetContainerListener
    {
        void XpresetModified (XBaseObject* sender) override     { senders.add (sender); }
        juce::Array<XBaseObject*> senders;
    };

    XProjectPreset* addLoose (XProjectPresetContainer& container, int id, const juce::String& name)
    {
        auto* preset = new XProjectPreset();
        preset->objectID = XProjectPreset::C_objectID;
        preset->XobjectInitialize();
        preset->presetID = (uint16_t) id;
        preset->presetName = name;
        container.XaddChild (preset);
        return preset;
    }
}

//==============================================================================
TEST (XProjectPreset, ElementGoldenTextsAndRoundTrips)
{
    auto preset = XmakeByFactory<XProjectPreset> (78101);
    ASSERT_NE (preset, nullptr);
    EXPECT_EQ (preset->presetID, 1000);     // never given an id
    EXPECT_TRUE (preset->noMute);
    EXPECT_EQ (XwrittenElement (*preset),
               "\n<PROJECT_PRESET DEF_ID=\"78101\" ID=\"1000\" NAME=\"\" NOMUTE=\"TRUE\">\n</PROJECT_PRESET>");

    preset->componentID = 2;
    preset->displayOrder = 1;
    preset->presetID = 3;
    preset->presetName = "Bar & \"Grill\" <1>";
    preset->noMute = false;
    const juce::String golden ("\n<PROJECT_PRESET DEF_ID=\"78101\" COMP_ID=\"2\" DISPLAY_ORDER=\"1\" ID=\"3\""
                               " NAME=\"Bar &amp; &quot;Grill&quot; &lt;1&gt;\" NOMUTE=\"FALSE\">\n</PROJECT_PRESET>");
    EXPECT_EQ (XwrittenElement (*preset), golden);

    auto reread = XexpectElementRoundTrip<XProjectPreset> (golden, 78101);
    ASSERT_NE (reread, nullptr);
    EXPECT_EQ (reread->presetName, preset->presetName);
    EXPECT_FALSE (reread->noMute);

    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return preset->XupdateXML (&s, true, false, false); });

    // Preset 200 carries only the component attributes and reads back as 200.
    preset->presetID = 200;
    const auto powerOff = XwrittenElement (*preset);
    EXPECT_EQ (powerOff, "\n<PROJECT_PRESET DEF_ID=\"78101\" COMP_ID=\"2\" DISPLAY_ORDER=\"1\">\n</PROJECT_PRESET>");
    auto back = XexpectElementRoundTrip<XProjectPreset> (powerOff, 78101);
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (back->presetID, 200);
    EXPECT_EQ (back->presetName, "");
    EXPECT_FALSE (back->noMute);
}

TEST (XProjectPreset, NoMuteIsOnlyExactlyTRUEAndCloneChecksTheTarget)
{
    struct Case { const char* value; bool noMute; };
    const Case cases[] = { { "TRUE", true }, { "true", false }, { "1", false }, { "", false } };

    for (const auto& c : cases)
    {
        auto preset = XmakeByFactory<XProjectPreset> (78101);
        preset->XloadXMLAttribute (XelementWith (juce::String (" ID=\"4\" NOMUTE=\"") + c.value + "\"").get());
        EXPECT_EQ (preset->noMute, c.noMute) << c.value;
        EXPECT_EQ (preset->presetID, 4);
    }

    XLogCapture log;
    auto source = XmakeByFactory<XProjectPreset> (78101);
    source->presetName = "Day";
    source->presetID = 9;
    auto target = XmakeByFactory<XProjectPreset> (78101);
    source->XobjectClone (target.get(), true);
    EXPECT_EQ (target->presetName, "Day");
    EXPECT_EQ (target->presetID, 9);

    XComponent other;
    source->XobjectClone (&other, true);
    EXPECT_TRUE (log.contains ("*ERROR  * XProjectPreset::XobjectClone: Invalid object type!"));
}

//==============================================================================
TEST (XProjectPresetContainer, OptionsNamesAndRefusals)
{
    XLogCapture log;
    auto container = XmakeByFactory<XProjectPresetContainer> (78100);
    ASSERT_NE (container, nullptr);
    EXPECT_EQ (container->optionValues, juce::Array<int> ({ 201 }));
    EXPECT_EQ (container->optionNames, juce::StringArray ({ "Last Power Off Value" }));

    XPresetListener listener;
    container->XaddPresetListener (&listener);

    struct Case { int id; const char* name; bool added; const char* logged; };
    const Case cases[] = {
        { 3,   "Evening", true,  "" },
        { 0,   "Day",     true,  "" },
        { 5,   "Day",     false, "XProjectPresetContainer::XaddProjectPresetData: Duplicate ID or name" },
        { 3,   "Night",   false, "XProjectPresetContainer::XaddProjectPresetData: Duplicate ID or name" },
        { 5,   "day",     true,  "" },
        { 201, "Late",    false, "XProjectPresetContainer::XaddProjectPresetData: Invalid preset ID:201" },
        { 6,   "",        false, "XProjectPresetContainer::XaddProjectPresetData: Preset name cannot be empty string." },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (container->XaddProjectPresetData ((uint16_t) c.id, c.name, true), c.added);

        if (*c.logged != 0)
            EXPECT_TRUE (log.contains (juce::String ("*ERROR  * ") + c.logged));
    }

    EXPECT_EQ (container->optionValues, juce::Array<int> ({ 201, 4, 1, 6 }));
    EXPECT_EQ (container->optionNames, juce::StringArray ({ "Last Power Off Value", "Evening", "Day", "day" }));
    EXPECT_EQ (listener.senders.size(), 3);
    EXPECT_EQ (listener.senders[0], static_cast<XBaseObject*> (static_cast<XNamedComponent*> (container.get())));

    EXPECT_EQ (container->XgetPresetName (1000), "Last Power Off Value");
    EXPECT_EQ (container->XgetPresetName (200), "Last Power Off Value");
    EXPECT_EQ (container->XgetPresetName (0), "Day");
    EXPECT_EQ (container->XgetPresetName (7), "Invalid Preset");
    EXPECT_TRUE (log.contains ("*ERROR  * XProjectPresetContainer::XgetPresetName: Cannot locate preset:7"));
    ASSERT_NE (container->XgetPresetNameEntry (3), nullptr);
    EXPECT_EQ (*container->XgetPresetNameEntry (3), "Evening");

    EXPECT_TRUE (container->XallowComponentPaste (4));
    EXPECT_TRUE (container->XallowComponentPaste (7));
    EXPECT_FALSE (container->XallowComponentPaste (3));

    container->XremovePresetListener (&listener);
}

TEST (XProjectPresetContainer, RenameAndRemoveByNumberUpdateTheChoicesAndTheTable)
{
    XLogCapture log;
    auto container = XmakeByFactory<XProjectPresetContainer> (78100);
    XPresetListener listener;
    ASSERT_TRUE (container->XaddProjectPresetData (3, "Evening", true));
    container->XaddPresetListener (&listener);

    EXPECT_FALSE (container->XmodifyProjectPresetName (4, "Night"));
    EXPECT_FALSE (container->XmodifyProjectPresetName (3, ""));
    EXPECT_TRUE (container->XmodifyProjectPresetName (3, "Night"));
    EXPECT_EQ (*container->XgetPresetNameEntry (3), "Night");
    EXPECT_EQ (container->optionNames, juce::StringArray ({ "Last Power Off Value", "Night" }));
    EXPECT_EQ (listener.senders.size(), 1);

    EXPECT_FALSE (container->XremoveProjectPresetData (7));
    EXPECT_TRUE (log.contains ("*ERROR  * XProjectPresetContainer::XremoveProjectPresetData: Cannot locate preset:7"));
    EXPECT_TRUE (container->XremoveProjectPresetData (3));
    EXPECT_EQ (container->XgetPresetNameEntry (3), nullptr);
    EXPECT_TRUE (container->children.isEmpty());
    EXPECT_EQ (container->optionValues, juce::Array<int> ({ 201 }));
    EXPECT_EQ (listener.senders.size(), 2);
    container->XremovePresetListener (&listener);
}

TEST (XProjectPresetContainer, PresetsWithoutATableEntryStayChildrenAndCanGo)
{
    XLogCapture log;
    auto container = XmakeByFactory<XProjectPresetContainer> (78100);

    EXPECT_TRUE (container->XaddProjectPresetData (200, "Power off", false));
    auto* high = addLoose (*container, 250, "From a file");
    addLoose (*container, 8, "");
    EXPECT_TRUE (log.contains ("*ERROR  * XProjectPresetContainer::XaddChild: Invalid preset ID or name"));
    EXPECT_EQ (container->children.size(), 3);
    EXPECT_EQ (container->XgetPresetNameEntry (8), nullptr);

    container->XremoveChild (high);
    container->XremoveChild (container->XgetProjectPreset (200));
    EXPECT_EQ (container->children.size(), 1);

    auto* evening = addLoose (*container, 3, "Evening");
    EXPECT_NE (container->XgetPresetNameEntry (3), nullptr);
    container->XremoveChild (evening);
    EXPECT_EQ (container->XgetPresetNameEntry (3), nullptr);
}

TEST (XProjectPresetContainer, TheListSavesLoadsAndSavesTheSameBytes)
{
    auto container = XmakeByFactory<XProjectPresetContainer> (78100);
    ASSERT_TRUE (container->XaddProjectPresetData (3, "Dinner & Dance", false));
    ASSERT_TRUE (container->XaddProjectPresetData (0, "<Day> \"one\"", true));
    container->lastOnlinePreset = 3;

    const auto text = XwrittenElement (*container);
    EXPECT_TRUE (text.startsWith ("\n<PROJECT_PRESET_LIST DEF_ID=\"78100\"")) << text;
    EXPECT_TRUE (text.contains (" LAST_ONLINE=\"3\" LAST_OFFLINE=\"1000\">"
                                "\n<PROJECT_PRESET DEF_ID=\"78101\" COMP_ID=\"1\" DISPLAY_ORDER=\"0\" ID=\"3\""
                                " NAME=\"Dinner &amp; Dance\" NOMUTE=\"FALSE\">\n</PROJECT_PRESET>")) << text;
    EXPECT_TRUE (text.endsWith ("</PROJECT_PRESET>\n</PROJECT_PRESET_LIST>")) << text;

    auto reread = XexpectElementRoundTrip<XProjectPresetContainer> (text, 78100);
    ASSERT_NE (reread, nullptr);
    EXPECT_EQ (reread->optionValues, juce::Array<int> ({ 201, 4, 1 }));
    EXPECT_EQ (reread->XgetPresetName (0), "<Day> \"one\"");

    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return container->XupdateXML (&s, true, false, false); });

    // Without LAST_ONLINE and LAST_OFFLINE both read 200.
    auto bare = XmakeByFactory<XProjectPresetContainer> (78100);
    auto element = juce::parseXML ("<PROJECT_PRESET_LIST DEF_ID=\"78100\"/>");
    ASSERT_TRUE (bare->XloadXML (element.get()));
    EXPECT_EQ (bare->lastOnlinePreset, 200);
    EXPECT_EQ (bare->lastOfflinePreset, 200);
}
