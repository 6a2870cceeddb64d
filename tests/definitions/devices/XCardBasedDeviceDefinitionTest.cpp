/*
 * Checks how card-based devices and the Pelmor devices read, resolve, offer, clone and write their
 * settings. A fixture fills the board, model and processor libraries of the shared manager before
 * each test, because devices find cards, hardware and processors there by name or boot ID.
 * Attribute text then goes through load, which parses it and keeps the returned ID in lastResult,
 * and write turns a definition back into attribute text that load accepts again. The manager is
 * global state, so it is emptied before and after each test.
 */
#include <definitions/devices/XCardBasedDeviceDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/devices/XDeviceModelDefinitionLibrary.h>
#include <definitions/devices/XDeviceProcessorDefinitionLibrary.h>
#include <definitions/devices/XIOBoardDefinition.h>
#include <definitions/devices/XPelmorDeviceDefinition.h>

#include <base/utilities/XUtility.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    juce::String cardBasedDeviceDefinitionLibrary (const juce::String& definitions)
    {
        return "<KAVREL><LIBRARY>" + definitions + "</LIBRARY></KAVREL>";
    }

    /** IO boards A (every rate), B (rate 1 only), C (every rate), D (rate 0 only),
        a device model with boot id 0x2001 and the processors NO_PROCESSOR and
        DSP-1, registered with the manager for the duration of a test. */
    class XCardBasedDeviceDefinitionTest : public ::testing::Test
    {
    protected:
        // The cleanup comes first so that entries left in the shared manager by other tests cannot
        // answer a lookup. The libraries must be filled before a test loads a device, since a
        // Pelmor device looks up its processor and hardware during XloadXML.
        void SetUp() override
        {
            XDefinitionLibraryManager::XcleanupLibraries();
            ASSERT_TRUE (boards.XloadLibraryText (cardBasedDeviceDefinitionLibrary (
                "<DEFINITION ID=\"150001\" NAME=\"A\" DESC=\"Card A\"/>"
                "<DEFINITION ID=\"150002\" NAME=\"B\" DESC=\"Card B\" SUPPORT_RATE=\"1\"/>"
                "<DEFINITION ID=\"150003\" NAME=\"C\" DESC=\"Card C\" SUPPORT_RATE=\"4\"/>"
                "<DEFINITION ID=\"150004\" NAME=\"D\" DESC=\"Card D\" SUPPORT_RATE=\"0\"/>")));
            ASSERT_TRUE (models.XloadLibraryText (cardBasedDeviceDefinitionLibrary ("<DEFINITION ID=\"120001\" NAME=\"Model\" BOOT_ID=\"0x2001\"/>")));
            ASSERT_TRUE (processors.XloadLibraryText (cardBasedDeviceDefinitionLibrary (
                "<DEFINITION ID=\"110001\" NAME=\"NO_PROCESSOR\"/><DEFINITION ID=\"110002\" NAME=\"DSP-1\"/>")));

        }

        void TearDown() override
        {
            XDefinitionLibraryManager::XcleanupLibraries();
        }

        // Takes bare attributes and wraps them in an element. That element is destroyed on return,
        // while the definition lives on with the caller; the ID, or 0 on failure, stays in
        // lastResult until the next call.
        template <typename Definition>
        std::unique_ptr<Definition> load (const juce::String& attributes)
        {
            auto element = juce::parseXML ("<DEFINITION " + attributes + "/>");
            auto definition = std::make_unique<Definition>();
            lastResult = definition->XloadXML (element.get());
            return definition;
        }

        // The result is attribute text with a leading space and no tags, so it can be passed back
        // to load. The check is EXPECT because a gtest ASSERT cannot be used in a function that
        // returns a value.
        static juce::String write (XObjectDefinition& definition)
        {
            juce::MemoryOutputStream out;
            EXPECT_TRUE (definition.XupdateXML (&out));
            return out.toString();
        }

        // These are references into the manager's singleton, not libraries of the fixture's own,
        // so what SetUp loads is what the devices find.
        XIOBoardDefinitionLibrary& boards = XDefinitionLibraryManager::C_Singleton.ioBoardLibrary;
        XDeviceModelDefinitionLibrary& models = XDefinitionLibraryManager::C_Singleton.deviceModelLibrary;
        XDeviceProcessorDefinitionLibrary& processors = XDefinitionLibraryManager::C_Singleton.deviceProcessorLibrary;
        juce::uint32 lastResult = 0;
    };

    // Three parallel lists: entry i of each describes the same choice.
    struct Choices { juce::StringArray names; juce::StringArray descriptions; juce::Array<int> values; };

    Choices slotChoices (const XCardBasedDeviceDefinition& d, int slot, int rate)
    {
        return { d.XgetSlotChoiceNames (slot, rate), d.XgetSlotChoiceDescriptions (slot, rate), d.XgetSlotChoiceValues (slot, rate) };
    }
}

//==============================================================================
TEST_F (XCardBasedDeviceDefinitionTest, FreeSlotsOfferTheCardsThatFitEachRate)
{
    // SLOT_TYPE applies to every slot and SLOT_TYPE_3 adds to it for slot 3, whose full list is
    // therefore A, B, C.
    auto d = load<XCardBasedDeviceDefinition> ("ID=\"700001\" NAME=\"Dev\" SLOT_TYPE=\"A B\" SLOT_TYPE_3=\"C\" IOCARD_MAX=\"4\"");
    ASSERT_EQ (lastResult, 700001u);

    struct Case { int slot; int rate; juce::StringArray names; juce::StringArray descriptions; juce::Array<int> values; };
    // A value is the card's place in the full list, with 1 for the empty slot: A is 2, B is 3, C
    // is 4. At rate 0 slot 3 drops B, yet C keeps the value 4, so a value means the same card at
    // each rate.
    const Case cases[] = {
        { 3, 0, { "", "A", "C" },      { "None", "Card A", "Card C" },           { 1, 2, 4 } },
        { 3, 1, { "", "A", "B", "C" }, { "None", "Card A", "Card B", "Card C" }, { 1, 2, 3, 4 } },
        { 3, 2, { "", "A", "C" },      { "None", "Card A", "Card C" },           { 1, 2, 4 } },
        { 0, 0, { "", "A" },           { "None", "Card A" },                     { 1, 2 } },
        { 0, 1, { "", "A", "B" },      { "None", "Card A", "Card B" },           { 1, 2, 3 } },
        { 23, 2, { "", "A" },          { "None", "Card A" },                     { 1, 2 } },
    };

    for (const auto& c : cases)
    {
        const auto got = slotChoices (*d, c.slot, c.rate);
        EXPECT_EQ (got.names, c.names) << "slot " << c.slot << " rate " << c.rate;
        EXPECT_EQ (got.descriptions, c.descriptions) << "slot " << c.slot << " rate " << c.rate;
        EXPECT_EQ (got.values, c.values) << "slot " << c.slot << " rate " << c.rate;
    }

    EXPECT_EQ (d->XgetIOCardMax(), 4);
}

TEST_F (XCardBasedDeviceDefinitionTest, EmptySlotTypesAndFixedCardsGiveOneChoicePerRate)
{
    // Slot 5 has both a fixed card and a slot type; the fixed card wins, and A is not offered
    // there.
    auto d = load<XCardBasedDeviceDefinition> ("ID=\"700002\" IOCARD_5=\"D\" IOCARD_6=\"Nope\" SLOT_TYPE_5=\"A\"");
    ASSERT_EQ (lastResult, 700002u);

    for (int rate = 0; rate < 3; ++rate)
    {
        auto free = slotChoices (*d, 0, rate);
        // A slot without types still has one choice, the empty one, so the list holds one empty
        // string and is not itself empty.
        EXPECT_EQ (free.names, juce::StringArray ({ "" }));
        EXPECT_EQ (free.descriptions, juce::StringArray ({ "None" }));
        EXPECT_EQ (free.values, juce::Array<int> ({ 1 }));

        // D fits rate 0 only, but a fixed card is offered at every rate.
        auto fixed = slotChoices (*d, 5, rate);
        EXPECT_EQ (fixed.names, juce::StringArray ({ "D" }));
        EXPECT_EQ (fixed.descriptions, juce::StringArray ({ "Card D" }));
        // As the sole choice a fixed card takes value 1, the value that means "empty" in a free
        // slot, so a value can be read only together with its slot.
        EXPECT_EQ (fixed.values, juce::Array<int> ({ 1 }));

        auto unknown = slotChoices (*d, 6, rate);
        // A fixed card that no library knows keeps its name; just its description falls back to
        // "None".
        EXPECT_EQ (unknown.names, juce::StringArray ({ "Nope" }));
        EXPECT_EQ (unknown.descriptions, juce::StringArray ({ "None" }));
    }

    // Card names are shifted by one against slots: index 0 is the master card, so slot 5 is index
    // 6.
    EXPECT_EQ (d->XgetCardName (6), "D");
}

TEST_F (XCardBasedDeviceDefinitionTest, TheEmptySlotReadsInTheInterfaceLanguageWhenAsked)
{
    auto d = load<XCardBasedDeviceDefinition> ("ID=\"700003\" DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"B\"");
    ASSERT_EQ (lastResult, 700003u);

    // The label table as the interface installs it, switched after the load.
    static juce::String none;
    // The lambda needs no capture because none is static, so changing that string changes what the
    // installed lookup returns. Other rows give an empty string.
    XUtility::XsetLabelLookup ([] (int row) { return row == XCardBasedDeviceDefinition::C_noCardLabelRow ? none : juce::String(); });

    for (const char* text : { "\xe6\x97\xa0", "Keine" })
    {
        // The text holds bytes outside ASCII, so it has to be marked as UTF-8 for juce::String to
        // read it correctly.
        none = juce::CharPointer_UTF8 (text);
        // The device was loaded before the lookup was set, so this passes only if the description
        // is fetched at each call and not stored at load.
        EXPECT_EQ (slotChoices (*d, 0, 1).descriptions, juce::StringArray (none));
        EXPECT_EQ (d->XgetDanteChoiceDescriptions (1), juce::StringArray (none, "Card B"));
        // The name stays empty in each language; only the description is translated, so code can
        // test the name for an empty slot.
        EXPECT_EQ (slotChoices (*d, 0, 1).names[0], "");
    }

    // The lookup is global and would otherwise reach into later tests. With none installed the
    // built-in "None" returns.
    XUtility::XsetLabelLookup (nullptr);
    EXPECT_EQ (slotChoices (*d, 0, 1).descriptions[0], "None");
}

TEST_F (XCardBasedDeviceDefinitionTest, ReadsBootIDAsHexAndTheDriverSettings)
{
    struct Case { const char* bootText; int expected; };
    // The text is read as hex with or without the 0x prefix and cut to 16 bits, so 0x12345 becomes
    // 0x2345.
    const Case cases[] = { { "0x2001", 0x2001 }, { "2001", 0x2001 }, { "0x12345", 0x2345 }, { "", 0 } };

    for (const auto& c : cases)
    {
        auto d = load<XCardBasedDeviceDefinition> (juce::String ("ID=\"1\" BOOT_ID=\"") + c.bootText + "\"");
        EXPECT_EQ ((int) d->XgetBootID(), c.expected) << c.bootText;
        // With no CTL_PCOL attribute the protocol is 9999999, not 0, whereas the driver type does
        // default to 0.
        EXPECT_EQ (d->XgetControlProtocol(), 9999999);
        EXPECT_EQ (d->XgetControlDriverType(), 0);
    }

    auto d = load<XCardBasedDeviceDefinition> ("ID=\"2\" PHYSICAL_MODEL=\"PM\" BASE_NAME=\"Base\" CONF_MAP=\"TRUE\""
                                               " CTL_MAP=\"true\" CTL_DRIVER_TYPE=\"3\" CTL_PCOL=\"-4\" DANTE=\"TRUE\""
                                               " IOCARD_HARDCODE=\"1  7\" IOCARD_CONFIGURABLE=\"TRUE\"");
    EXPECT_EQ (d->XgetPhysicalModel(), "PM");
    EXPECT_EQ (d->XgetBaseName(), "Base");
    EXPECT_TRUE (d->XhasConfigurationMap());
    // CTL_MAP was given as lowercase "true", which does not count as set.
    EXPECT_FALSE (d->XhasControlMap());
    EXPECT_EQ (d->XgetControlDriverType(), 3);
    EXPECT_EQ (d->XgetControlProtocol(), -4);
    EXPECT_TRUE (d->XhasDante());
    EXPECT_TRUE (d->XisIOCardConfigurable());
    EXPECT_TRUE (d->XisIOCardHardCoded());
    // The double space in "1  7" yields an empty token between the numbers, and that token reads
    // as 0.
    EXPECT_EQ (d->XgetHardCodedIOCards(), juce::Array<int> ({ 1, 0, 7 }));
}

TEST_F (XCardBasedDeviceDefinitionTest, DanteChoicesAndDefaultsFollowTheRate)
{
    auto d = load<XCardBasedDeviceDefinition> ("ID=\"3\" DANTE_OPTION_AVAILABLE=\"TRUE\" DANTE_TYPE=\"B X D\""
                                               " DANTE_DEFAULT_TYPE=\"Nope B D\"");
    // The unknown card X is not offered but still uses up its place: the empty choice is 1, B is
    // 2, X is 3, so D has value 4.
    EXPECT_EQ (d->XgetDanteChoiceNames (0), juce::StringArray ({ "", "D" }));
    EXPECT_EQ (d->XgetDanteChoiceValues (0), juce::Array<int> ({ 1, 4 }));
    EXPECT_EQ (d->XgetDanteChoiceNames (1), juce::StringArray ({ "", "B" }));
    EXPECT_EQ (d->XgetDanteChoiceDescriptions (1), juce::StringArray ({ "None", "Card B" }));
    EXPECT_EQ (d->XgetDanteChoiceNames (2), juce::StringArray ({ "" }));
    // The default is a listed card that exists and fits the rate: "Nope" is unknown and B is for
    // rate 1, which leaves D at rate 0. Nothing fits rate 2, so the name is empty.
    EXPECT_EQ (d->XgetDanteDefaultCard (0), "D");
    EXPECT_EQ (d->XgetDanteDefaultCard (1), "B");
    EXPECT_EQ (d->XgetDanteDefaultCard (2), "");

    auto without = load<XCardBasedDeviceDefinition> ("ID=\"4\" DANTE_TYPE=\"B\"");
    // Without DANTE_OPTION_AVAILABLE the list is wholly empty and lacks even the "None" choice.
    EXPECT_TRUE (without->XgetDanteChoiceNames (1).isEmpty());
}

TEST_F (XCardBasedDeviceDefinitionTest, QuotedStretchesStayOneToken)
{
    EXPECT_EQ (XCardBasedDeviceDefinition::XsplitQuotedTokens ("a b"), juce::StringArray ({ "a", "b" }));
    // Separators are not merged, so two spaces give an empty token in between; the positions of
    // later tokens depend on this.
    EXPECT_EQ (XCardBasedDeviceDefinition::XsplitQuotedTokens ("a  b"), juce::StringArray ({ "a", "", "b" }));
    // The quotes remain part of the token, and a tab separates like a space.
    EXPECT_EQ (XCardBasedDeviceDefinition::XsplitQuotedTokens ("\"x y\"\tz"), juce::StringArray ({ "\"x y\"", "z" }));
    EXPECT_TRUE (XCardBasedDeviceDefinition::XsplitQuotedTokens ("").isEmpty());
}

TEST_F (XCardBasedDeviceDefinitionTest, LuaDriverKindWritesItsAttributes)
{
    XCardBasedDeviceDefinition d;
    d.XsetDefinitionID (4500001);
    d.XsetName ("Drv & Co");
    d.XinitDefinitionForLuaDriver();

    // The protocol number equals the definition ID, empty attributes such as OEM are still
    // written, and the ampersand in the name is escaped.
    EXPECT_EQ (write (d), " ID=\"4500001\" NAME=\"Drv &amp; Co\" DESC=\"\" CAT1=\"Custom Defined\" CAT2=\"Others\""
                          " MANUFACTURER=\"User Defined\" OEM=\"\" REGION=\"\" MASTER_IO_CARD=\"CARD_CUSTOM_MASTER\""
                          " BOOT_ID=\"0x4001\" CTL_MAP=\"TRUE\" CTL_DRIVER_TYPE=\"1\" CTL_PCOL=\"4500001\"");

    d.XsetDante (true);
    // The configuration map follows the Dante flag when this update runs, in both directions, so
    // it must be called after the flag changes and before the map is relied on.
    d.XupdateDefinitionForLuaDriverSave();
    EXPECT_TRUE (d.XhasConfigurationMap());
    d.XsetDante (false);
    d.XupdateDefinitionForLuaDriverSave();
    EXPECT_FALSE (d.XhasConfigurationMap());
}

TEST_F (XCardBasedDeviceDefinitionTest, WrittenKindReadsBackAndClonesSaveIdentically)
{
    auto d = load<XCardBasedDeviceDefinition> ("ID=\"4500002\" NAME=\"N\" MANUFACTURER=\"M\" MASTER_IO_CARD=\"A\""
                                               " BOOT_ID=\"0x12\" PHYSICAL_MODEL=\"P&amp;Q\" BASE_NAME=\"B\" CONF_MAP=\"TRUE\""
                                               " CTL_MAP=\"TRUE\" CTL_DRIVER_TYPE=\"2\" CTL_PCOL=\"-7\" DANTE=\"TRUE\""
                                               " SLOT_TYPE=\"A\" IOCARD_HARDCODE=\"3\"");
    const auto written = write (*d);
    // The boot ID is padded to four hex digits, and the ampersand, unescaped by parsing, is
    // escaped again on writing.
    EXPECT_TRUE (written.contains (" BOOT_ID=\"0x0012\" PHYSICAL_MODEL=\"P&amp;Q\""));

    auto reread = load<XCardBasedDeviceDefinition> (written);
    // Comparing the second text with the first covers each written attribute at once: whatever is
    // written must be read back unchanged.
    EXPECT_EQ (write (*reread), written);

    XCardBasedDeviceDefinition clone;
    d->XcloneObject (&clone);
    EXPECT_EQ (write (clone), written);
    // The slot and hard-coded card lists are compared through their getters as well, not through
    // the written text alone.
    EXPECT_EQ (clone.XgetSlotChoiceNames (4, 1), d->XgetSlotChoiceNames (4, 1));
    EXPECT_EQ (clone.XgetHardCodedIOCards(), juce::Array<int> ({ 3 }));

    // The target may be of a base class; the clone then fills the part that class has, here the
    // manufacturer.
    XManufacturerDefinition other;
    d->XcloneObject (&other);
    EXPECT_EQ (other.XgetManufacturer(), "M");
}

TEST_F (XCardBasedDeviceDefinitionTest, FailedWriteStopsWithFalse)
{
    XCardBasedDeviceDefinition d;
    d.XsetDefinitionID (5);
    // A stream that refuses every write.
    struct Refusing : juce::OutputStream
    {
        void flush() override {}
        bool setPosition (juce::int64) override { return false; }
        juce::int64 getPosition() override { return 0; }
        bool write (const void*, size_t) override { return false; }
    } refusing;
    // The stream's refusal must surface as the return value, since the caller has no other sign
    // here that nothing was written.
    EXPECT_FALSE (d.XupdateXML (&refusing));
}

//==============================================================================
TEST_F (XCardBasedDeviceDefinitionTest, PelmorDeviceReadsItsAttributes)
{
    XLogCapture log (XLOG_DEBUG);
    auto d = load<XPelmorDeviceDefinition> ("ID=\"700010\" NAME=\"P1\" BOOT_ID=\"0x2001\" PROCESSOR=\"DSP-1\""
                                            " NUM_IN=\"70000\" NUM_OUT=\"8\" MAX_PHANTOM=\"-1\" CHECK_MINI=\"True\""
                                            " FIXED_MODS=\"TRUE\" PELMOR_CTL=\"TRUE\" CAN=\"TRUE\" FWTYPE=\"Pelmor_xfw\""
                                            " DSP_D_TYPE=\"12\" SERIES_MODEL=\"M1  M2\" CHILD=\"Kid_xml\""
                                            " EXCLUDE_PROJECT_TYPE=\"(A)(B)\" NETWORK_GPIO_AVAILABLE=\"TRUE\"");
    ASSERT_EQ (lastResult, 700010u);

    // Counts are kept in 16 bits: 70000 - 65536 = 4464, and -1 becomes 0xFFFF.
    EXPECT_EQ (d->XgetCount (XPelmorDeviceDefinition::XCOUNT_IN), 4464);
    EXPECT_EQ (d->XgetCount (XPelmorDeviceDefinition::XCOUNT_OUT), 8);
    EXPECT_EQ (d->XgetCount (XPelmorDeviceDefinition::XCOUNT_MAX_PHANTOM), 0xFFFF);
    // "True" in mixed case is not accepted as set.
    EXPECT_FALSE (d->XgetCheckFlag (XPelmorDeviceDefinition::XCHECK_MINI));
    EXPECT_TRUE (d->XgetCheckFlag (XPelmorDeviceDefinition::XCHECK_FIXED_MODS));
    EXPECT_TRUE (d->XhasCapability (XPelmorDeviceDefinition::XCAP_PELMOR_CTL));
    EXPECT_TRUE (d->XhasCapability (XPelmorDeviceDefinition::XCAP_CAN));
    EXPECT_FALSE (d->XhasCapability (XPelmorDeviceDefinition::XCAP_FLASH));
    EXPECT_EQ (d->XgetFirmwareType(), XFIRMWARE_PELMOR);
    EXPECT_EQ (d->XgetDSPDeviceType(), 12);
    EXPECT_EQ (d->XgetChild(), "Kid_xml");
    EXPECT_EQ (d->XgetExcludedProjectTypes(), "(A)(B)");
    EXPECT_TRUE (d->XisNetworkGPIOAvailable());
    EXPECT_EQ (d->XgetSeriesModels(), juce::StringArray ({ "M1", "", "M2" }));
    ASSERT_NE (d->XgetProcessorDefinition(), nullptr);
    EXPECT_EQ (d->XgetProcessorDefinition()->XgetName(), "DSP-1");
    ASSERT_NE (d->XgetDeviceModelDefinition(), nullptr);
    EXPECT_EQ (d->XgetDeviceModelDefinition()->XgetDefinitionID(), 120001u);
    // The lookups log what they miss, so silence confirms that both the processor and the boot ID
    // were found.
    EXPECT_FALSE (log.contains ("XPelmorDeviceDefinition"));
}

TEST_F (XCardBasedDeviceDefinitionTest, PelmorSeriesModelsKeepQuotedNames)
{
    // The attribute is in single quotes so that its value can contain double quotes.
    auto element = juce::parseXML ("<DEFINITION ID=\"1\" SERIES_MODEL='M1 \"M 2\"'/>");
    XPelmorDeviceDefinition d;
    ASSERT_EQ (d.XloadXML (element.get()), 1u);
    EXPECT_EQ (d.XgetSeriesModels(), juce::StringArray ({ "M1", "\"M 2\"" }));
}

TEST_F (XCardBasedDeviceDefinitionTest, PelmorFirmwareTypeTable)
{
    struct Case { const char* text; KavrelFirmwareType expected; };
    // Matching is case-sensitive: "pelmor_xfw" gives no firmware type, just like an empty text.
    const Case cases[] = { { "Ostrevin_img", XFIRMWARE_OSTREVIN_IMAGE }, { "Ostrevin_zip", XFIRMWARE_OSTREVIN_ZIP },
                           { "Android_zip", XFIRMWARE_ANDROID_ZIP }, { "Pelmor_xfw", XFIRMWARE_PELMOR },
                           { "pelmor_xfw", XFIRMWARE_NONE }, { "", XFIRMWARE_NONE } };

    // The temporary definition lives until the end of the full expression, so the getter can be
    // called on it directly.
    for (const auto& c : cases)
        EXPECT_EQ (load<XPelmorDeviceDefinition> (juce::String ("ID=\"1\" PROCESSOR=\"\" FWTYPE=\"") + c.text + "\"")->XgetFirmwareType(),
                   c.expected) << c.text;
}

TEST_F (XCardBasedDeviceDefinitionTest, PelmorLookupsLogWhatTheyCannotFind)
{
    {
        XLogCapture log (XLOG_DEBUG);
        auto d = load<XPelmorDeviceDefinition> ("ID=\"700011\"");
        // A missing PROCESSOR attribute defaults to NO_PROCESSOR, a real library entry, so the
        // lookup succeeds. A missing boot ID leaves the model null without a log line.
        EXPECT_EQ (d->XgetProcessorName(), "NO_PROCESSOR");
        EXPECT_NE (d->XgetProcessorDefinition(), nullptr);
        EXPECT_EQ (d->XgetDeviceModelDefinition(), nullptr);
        EXPECT_FALSE (log.contains ("XPelmorDeviceDefinition"));
    }
    {
        XLogCapture log (XLOG_DEBUG);
        auto d = load<XPelmorDeviceDefinition> ("ID=\"700012\" PROCESSOR=\"\"");
        // An attribute that is present but empty overrides that default; the processor stays null
        // and nothing is logged.
        EXPECT_EQ (d->XgetProcessorName(), "");
        EXPECT_EQ (d->XgetProcessorDefinition(), nullptr);
        EXPECT_FALSE (log.contains ("XPelmorDeviceDefinition"));
    }
    {
        XLogCapture log (XLOG_DEBUG);
        // A is the name of an IO board in the fixture, not of a processor, so it does not count as
        // found. Neither failed lookup makes the load fail: the ID is still returned.
        auto d = load<XPelmorDeviceDefinition> ("ID=\"700013\" BOOT_ID=\"0x99\" PROCESSOR=\"A\"");
        EXPECT_EQ (lastResult, 700013u);
        EXPECT_EQ (d->XgetProcessorDefinition(), nullptr);
        // The boot ID is logged in decimal, so 0x99 appears as 153.
        EXPECT_TRUE (log.contains ("XPelmorDeviceDefinition->XloadXML: cannot locate BootID for device= 700013 ID=153"));
        EXPECT_TRUE (log.contains ("XPelmorDeviceDefinition->XloadXML: cannot locate Device Processor for device. Processor=A"));
    }
}

TEST_F (XCardBasedDeviceDefinitionTest, PelmorLibraryRefusesDefinitionsWithoutID)
{
    XLogCapture log (XLOG_DEBUG);
    XPelmorDeviceDefinitionLibrary devices;

    EXPECT_FALSE (devices.XloadLibraryText (cardBasedDeviceDefinitionLibrary ("<DEFINITION ID=\"700020\" NAME=\"One\" PROCESSOR=\"\"/>"
                                                     "<DEFINITION NAME=\"Two\"/>"
                                                     "<DEFINITION ID=\"700022\" NAME=\"Three\"/>")));
    // The entry without an ID stops the load, so the first device stays and the third is not read.
    EXPECT_EQ (devices.XgetNumDefinitions(), 1);
    EXPECT_NE (dynamic_cast<XPelmorDeviceDefinition*> (devices.XgetDefinition (juce::String ("One"))), nullptr);
    EXPECT_TRUE (log.contains ("XPelmorDeviceDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"));
    devices.XcleanupLibraries();
}
