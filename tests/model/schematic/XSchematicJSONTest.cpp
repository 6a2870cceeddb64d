/*
 * Feeds JSON module descriptions to the schematic as raw bytes and checks which modules are made,
 * with what name, position and channel count, and when the load is refused. Small text helpers
 * assemble the JSON, and a loader helper turns it into bytes. Each test opens an XAWScope first,
 * since the module kinds are looked up in the library it loads. Text that cannot be parsed or
 * names an unknown kind returns false, while readable text without modules returns true and makes
 * nothing.
 */
#include "XSchematicTestSupport.h"

#include <model/dsp/XAWDSPModuleComponent.h>

#include <definitions/library/BinaryData.h>

namespace
{
    /** The schematic world with the shipped Audio Weaver kinds: 2057 (no
        channel parameter), 2068 (channels from "trimGain"), 2155 ("value"). */
    struct XAWScope : public XSchematicScope
    {
        // The classes are registered first, then the library text is read from the embedded
        // resource. If the resource is missing, the failure is recorded and the library stays
        // unloaded, so no null text is passed on.
        XAWScope()
        {
            XCompilableComponent::XregisterClasses();
            int size = 0;
            const char* shipped = BinaryData::getNamedResource ("KavrelAWDSPComponentConf_xml", size);
            EXPECT_NE (shipped, nullptr);

            if (shipped != nullptr)
                libraries.manager.awDSPLibrary.XloadLibraryText (juce::String::fromUTF8 (shipped, size));
        }
    };

    // The bytes go over without a terminating zero. The loader takes each byte as one character,
    // so this helper suits plain ASCII; text with other characters would arrive as its separate
    // UTF-8 bytes.
    bool schematicJSONLoad (XSchematicContainer& schematic, const juce::String& text)
    {
        const juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
        return schematic.XloadContainerAWJsonFromDataBuffer (static_cast<const unsigned char*> (bytes.getData()),
                                                            (unsigned int) bytes.getSize());
    }

    XAWDSPModuleComponent* moduleAt (XSchematicContainer& schematic, int index)
    {
        return dynamic_cast<XAWDSPModuleComponent*> (schematic.children[index]);
    }

    // Without controls the ctrlList member is left out altogether, not written as an empty list.
    // Names are inserted without escaping, so they must not contain quotes or backslashes.
    juce::String moduleText (const juce::String& name, const juce::String& classID, const juce::String& controls = {})
    {
        auto text = "{\"mod_name\":\"" + name + "\",\"classID\":\"" + classID + "\",\"ID\":3";
        return text + (controls.isEmpty() ? juce::String() : ",\"ctrlList\":[" + controls + "]") + "}";
    }

    juce::String control (const juce::String& name, const juce::String& size)
    {
        return "{\"ctrl_name\":\"" + name + "\",\"handle\":\"h\",\"mask\":\"0\",\"size\":\"" + size + "\"}";
    }
}

//==============================================================================
TEST (XSchematicJSON, ModulesAreMadeFromTheLowBitsOfTheirClassAndStackedInAColumn)
{
    XAWScope scope;

    struct Case { const char* classID; KavrelObjectID id; };
    // The text is read as hexadecimal with or without "0x", since the x is skipped like any other
    // character that is not a digit. 0x809 is 8 * 256 + 9 = 2057, and 0xBEEF0809 gives the same
    // kind because its upper part is dropped.
    const Case cases[] = {
        { "0x809", 2057 },
        { "809", 2057 },
        { "0xBEEF0809", 2057 },        // whatever the upper bits
        { "0x123400000814", 2068 },
        { "0x0000086b", 2155 },
        { "8-6-B", 2155 },            // other characters are skipped
    };

    for (const auto& c : cases)
    {
        auto schematic = XmakeSchematic();
        ASSERT_TRUE (schematicJSONLoad (*schematic, "[" + moduleText ("Tone", c.classID) + "]")) << c.classID;
        ASSERT_EQ (schematic->children.size(), 1) << c.classID;
        auto* made = moduleAt (*schematic, 0);
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->objectID, c.id) << c.classID;
        EXPECT_EQ (made->owner, schematic.get());
    }

    // Three placed modules around an element without a class id, which is
    // skipped and takes no place.
    auto schematic = XmakeSchematic();
    // The bare number and the string are passed over like the element without a class id, and the
    // load still succeeds.
    ASSERT_TRUE (schematicJSONLoad (*schematic, "[" + moduleText ("One", "0x809") + ",{\"mod_name\":\"Skipped\"},7,\"text\","
                                       + moduleText ("Two", "0x814") + "," + moduleText ("Three", "0x86B") + "]"));
    ASSERT_EQ (schematic->children.size(), 3);

    const char* names[] = { "One", "Two", "Three" };

    for (int i = 0; i < 3; ++i)
    {
        auto* made = moduleAt (*schematic, i);
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->compName, names[i]);
        // The step of 70 is the module height of 60 plus a gap of 10, so the tops lie at 10, 80
        // and 150.
        EXPECT_EQ (juce::Rectangle<int> (made->compX, made->compY, made->compWidth, made->compHeight),
                   juce::Rectangle<int> (10, 10 + 70 * i, 100, 60));
    }
}

TEST (XSchematicJSON, TheChannelCountIsTheHexadecimalSizeOfTheChannelControl)
{
    XAWScope scope;

    struct Case { const char* classID; juce::String controls; int channels; };
    // The limit is tested at its edge: "100" is 256 and passes without a message, "101" is 257 and
    // is cut to 256. Twenty F digits do not fit into 64 bits and must still end at the limit
    // instead of wrapping to a small number.
    const Case cases[] = {
        { "0x814", control ("trimGain", "10"), 16 },                                     // hexadecimal
        { "0x814", control ("trimgain", "10"), 0 },                                      // exact name only
        { "0x814", control ("other", "4") + "," + control ("trimGain", "2"), 2 },
        { "0x814", control ("trimGain", "2") + "," + control ("trimGain", "0x8"), 8 },   // the last match
        { "0x86B", control ("value", "100"), 256 },
        { "0x86B", control ("value", "101"), 256 },                                      // held at 256, logged
        { "0x86B", control ("value", "FFFFFFFFFFFFFFFFFFFF"), 256 },
        { "0x86B", "{\"ctrl_name\":\"value\"}", 0 },                                     // no size
        { "0x86B", {}, 0 },                                                              // no control list
        { "0x809", control ("trimGain", "4"), 0 },                                       // no channel parameter
    };

    for (const auto& c : cases)
    {
        auto schematic = XmakeSchematic();
        XLogCapture log;
        ASSERT_TRUE (schematicJSONLoad (*schematic, "[" + moduleText ("M", c.classID, c.controls) + "]")) << c.controls;
        auto* made = moduleAt (*schematic, 0);
        ASSERT_NE (made, nullptr);
        EXPECT_EQ (made->numChannels, c.channels) << c.controls;
        // The expected message is derived from the digits of the row, so a new row above the limit
        // must contain "101" or "FFFF", or this condition has to be extended.
        EXPECT_EQ (log.contains ("XSchematicContainer::XloadContainerAWJsonFromDataBuffer: Channel count of module M limited to 256"),
                   c.controls.contains ("101") || c.controls.contains ("FFFF")) << c.controls;
    }

    // A control list that is not a list; numbers are read as their text, so
    // in hexadecimal too.
    auto schematic = XmakeSchematic();
    // The JSON number 809 is treated like the string "809" and gives 0x809, which is 2057. In the
    // same way a size of 12 means 0x12, that is 18 channels.
    ASSERT_TRUE (schematicJSONLoad (*schematic, "[{\"mod_name\":\"N\",\"classID\":809,\"ctrlList\":{\"ctrl_name\":\"\",\"size\":\"4\"}},"
                                   "{\"mod_name\":\"P\",\"classID\":\"0x86B\",\"ctrlList\":[{\"ctrl_name\":\"value\",\"size\":12}]}]"));
    ASSERT_EQ (schematic->children.size(), 2);
    EXPECT_EQ (moduleAt (*schematic, 0)->objectID, 2057);
    EXPECT_EQ (moduleAt (*schematic, 0)->numChannels, 0);
    EXPECT_EQ (moduleAt (*schematic, 1)->numChannels, 0x12);

    auto decimal = XmakeSchematic();
    EXPECT_FALSE (schematicJSONLoad (*decimal, "[{\"mod_name\":\"D\",\"classID\":2057}]"));     // 0x2057
    EXPECT_TRUE (decimal->children.isEmpty());
}

TEST (XSchematicJSON, AQuotedDescriptionIsReadUnwrapped)
{
    XAWScope scope;
    auto schematic = XmakeSchematic();
    // The whole description is one JSON string with the real JSON escaped inside it, so it has to
    // be parsed a second time to reach the list.
    const juce::String quoted ("\"[{\\\"mod_name\\\":\\\"Level\\\",\\\"classID\\\":\\\"0x814\\\","
                               "\\\"ctrlList\\\":[{\\\"ctrl_name\\\":\\\"trimGain\\\",\\\"size\\\":\\\"3\\\"}]}]\"");

    ASSERT_TRUE (schematicJSONLoad (*schematic, quoted));
    ASSERT_EQ (schematic->children.size(), 1);
    EXPECT_EQ (moduleAt (*schematic, 0)->compName, "Level");
    EXPECT_EQ (moduleAt (*schematic, 0)->numChannels, 3);

    // Bytes are characters of the same code, and the text ends at a zero byte.
    auto latin = XmakeSchematic();
    // The size passed below covers the zero and the text behind it, so the loader itself has to
    // stop at the zero.
    const unsigned char bytes[] = "[{\"mod_name\":\"Caf\xE9\",\"classID\":\"809\"}]\0[garbage";
    ASSERT_TRUE (latin->XloadContainerAWJsonFromDataBuffer (bytes, (unsigned int) sizeof (bytes)));
    ASSERT_EQ (latin->children.size(), 1);
    EXPECT_EQ (moduleAt (*latin, 0)->compName, juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9")));
}

TEST (XSchematicJSON, WhatIsNotADesignCreatesNothing)
{
    XAWScope scope;

    struct Case { juce::String text; bool result; };
    // The nesting limit lies between the two balanced rows: 60 levels are read and 65 are refused,
    // which also stops the row of 100000 brackets before recursion can exhaust the stack. Brackets
    // and a minus inside a string do not count. A single module outside a list is readable, so the
    // result is true, but nothing is made from it.
    const Case cases[] = {
        { "[", false },
        { "[{\"mod_name\":\"A\",\"classID\":\"809\"}", false },
        { "{\"mod_name\":", false },
        { "not json", false },
        { "[-]", false },
        { "[1, -", false },
        { "[-", false },
        { "[12345678901234567890123]", false },         // an integer too long to hold
        { "[1e12345678901]", false },                    // so is the exponent
        { juce::String::repeatedString ("[", 100000), false },
        { juce::String::repeatedString ("[", 65) + juce::String::repeatedString ("]", 65), false },
        { "[]", true },
        { "{\"mod_name\":\"A\",\"classID\":\"809\"}", true },    // an object, not a list
        { "[1.2345678901234567890123456789, \"-\", \"[[[[\"]", true },
        { juce::String::repeatedString ("[", 60) + juce::String::repeatedString ("]", 60), true },
    };

    for (const auto& c : cases)
    {
        auto schematic = XmakeSchematic();
        EXPECT_EQ (schematicJSONLoad (*schematic, c.text), c.result) << c.text.substring (0, 40);
        EXPECT_TRUE (schematic->children.isEmpty()) << c.text.substring (0, 40);
    }

    auto schematic = XmakeSchematic();
    // No data and a buffer that starts with a zero both count as an empty design and succeed,
    // unlike the XML buffer loader, which refuses them.
    EXPECT_TRUE (schematic->XloadContainerAWJsonFromDataBuffer (nullptr, 10));
    const unsigned char zero[] = { 0, '[' };
    EXPECT_TRUE (schematic->XloadContainerAWJsonFromDataBuffer (zero, 2));
    EXPECT_TRUE (schematic->children.isEmpty());
}

TEST (XSchematicJSON, AnUnknownKindStopsTheDesignAndKeepsWhatWasMade)
{
    XAWScope scope;

    // 7 is a DSP module the factory would make: it is never asked.
    for (const char* classID : { "0x7", "0xFFFF", "0x0", "" })
    {
        // An empty class id is not skipped like a missing one: it counts as an unknown kind and
        // stops the load.
        auto schematic = XmakeSchematic();
        XLogCapture log;
        EXPECT_FALSE (schematicJSONLoad (*schematic, "[" + moduleText ("Kept", "0x809") + "," + moduleText ("Bad", classID) + ","
                                            + moduleText ("Never", "0x814") + "]")) << classID;
        // The first module stays although the load returns false, and the third is not made
        // because reading ends at the second.
        ASSERT_EQ (schematic->children.size(), 1) << classID;
        EXPECT_EQ (moduleAt (*schematic, 0)->compName, "Kept");
        EXPECT_FALSE (log.contains ("XcreateObject")) << log.text();
    }
}
