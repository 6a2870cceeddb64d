/*
 * Tests the manager that owns the definition libraries and answers lookups across them, and the
 * loading of single libraries from embedded resources. The libraries are shared state behind
 * static functions, so a test that fills them first creates an XScopedManagerLibraries and reaches
 * the members through its manager. Small libraries built from text settle search order, id lists,
 * boot ids and cleanup. The later tests load real resources by name, first one at a time, then as
 * a list with failing entries, and last as the complete start-up set with its exact counts.
 */
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/library/BinaryData.h>
#include "XScopedManagerLibraries.h"

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

namespace
{
    using DefinitionLibraryManagerManager = XDefinitionLibraryManager;

    // Wraps bare DEFINITION elements in the root and LIBRARY element that XloadLibraryText
    // expects, so a test spells out just the definitions it is about.
    juce::String definitionLibraryManagerLibraryText (const juce::String& definitions)
    {
        return "<KAVREL><LIBRARY>" + definitions + "</LIBRARY></KAVREL>";
    }

    // Each search resumes one character after the last match, so overlapping matches count too:
    // "aa" is found twice in "aaa". The search respects case, which the ERROR count further down
    // relies on.
    int definitionLibraryManagerCountOf (const juce::String& text, const juce::String& fragment)
    {
        int n = 0;
        for (int i = text.indexOf (fragment); i >= 0; i = text.indexOf (i + 1, fragment))
            ++n;
        return n;
    }

    /** How many DEFINITION elements a library resource holds (tags in any case). */
    int definitionsInResource (const char* name)
    {
        int size = 0;
        // The text is read up to its trailing zero, so size is not needed here. A name the store
        // lacks gives an empty text, no root and a count of 0.
        const auto root = juce::parseXML (juce::String (juce::CharPointer_UTF8 (BinaryData::getNamedResource (name, size))));
        int n = 0;

        if (root != nullptr)
            for (auto* library : root->getChildIterator())
                if (library->getTagName().equalsIgnoreCase ("LIBRARY"))
                    for (auto* definition : library->getChildIterator())
                        n += definition->getTagName().equalsIgnoreCase ("DEFINITION") ? 1 : 0;

        return n;
    }

    // The order in which a lookup across the libraries must ask them. It differs from the order of
    // the slot numbers, and it lists 18 of the 19 slots: the Lua driver library is left out
    // because lookups do not search it.
    const DefinitionLibraryManagerManager::XLibrarySlot searchOrder[] = {
        DefinitionLibraryManagerManager::XLIB_DSP, DefinitionLibraryManagerManager::XLIB_PELMOR_DEVICE, DefinitionLibraryManagerManager::XLIB_OSTREVIN_DEVICE, DefinitionLibraryManagerManager::XLIB_SYSTEM_COMPONENT,
        DefinitionLibraryManagerManager::XLIB_CONTROL, DefinitionLibraryManagerManager::XLIB_CONTROL_SECOND, DefinitionLibraryManagerManager::XLIB_CONTROL_THIRD, DefinitionLibraryManagerManager::XLIB_CONTAINER,
        DefinitionLibraryManagerManager::XLIB_IO, DefinitionLibraryManagerManager::XLIB_LINK, DefinitionLibraryManagerManager::XLIB_EDITOR, DefinitionLibraryManagerManager::XLIB_MINI_PANEL,
        DefinitionLibraryManagerManager::XLIB_DEVICE_MODEL, DefinitionLibraryManagerManager::XLIB_DEVICE_PROCESSOR, DefinitionLibraryManagerManager::XLIB_CTL, DefinitionLibraryManagerManager::XLIB_AW_DSP,
        DefinitionLibraryManagerManager::XLIB_IO_BOARD, DefinitionLibraryManagerManager::XLIB_GENERIC_PROTOCOL
    };
}

//==============================================================================
TEST (XDefinitionLibraryManager, OwnsItsNineteenLibrariesInDeclarationOrder)
{
    auto& m = DefinitionLibraryManagerManager::C_Singleton;
    // Indexed by slot number, so a slot inserted in the middle of the enum shifts the entries
    // after it and must be added here at the same place.
    const XObjectDefinitionLibrary* expected[] = {
        &m.ioLibrary, &m.linkLibrary, &m.deviceModelLibrary, &m.deviceProcessorLibrary, &m.ioBoardLibrary,
        &m.controlLibrary, &m.containerLibrary, &m.editorLibrary, &m.miniPanelLibrary, &m.awDSPLibrary,
        &m.dspLibrary, &m.ctlLibrary, &m.systemComponentLibrary, &m.ostrevinDeviceLibrary, &m.pelmorDeviceLibrary,
        &m.thirdPartyControlLibrary, &m.genericControlLibrary, &m.genericProtocolLibrary, &m.luaDeviceDriverLibrary
    };

    for (int slot = 0; slot < DefinitionLibraryManagerManager::XLIB_NUM_SLOTS; ++slot)
    {
        EXPECT_EQ (DefinitionLibraryManagerManager::XgetLibrary ((DefinitionLibraryManagerManager::XLibrarySlot) slot), expected[slot]) << slot;

        if (slot > 0)
        {
            // Within one object a member declared later has the higher address, so comparing
            // neighbours checks the declaration order. That order is also the order of
            // construction, and its reverse the order of destruction.
            EXPECT_LT ((const void*) expected[slot - 1], (const void*) expected[slot]) << slot;
        }
    }

    // The slot count is one past the last slot and must answer null, not some neighbouring
    // library.
    EXPECT_EQ (DefinitionLibraryManagerManager::XgetLibrary (DefinitionLibraryManagerManager::XLIB_NUM_SLOTS), nullptr);
}

TEST (XDefinitionLibraryManager, LooksUpByIdAndNameInTheSearchOrder)
{
    XScopedManagerLibraries libraries;

    // The same id and name in every library (the Lua driver library too), each
    // described by its slot; taking the winner out reveals the next one.
    for (int slot = 0; slot < DefinitionLibraryManagerManager::XLIB_NUM_SLOTS; ++slot)
        ASSERT_TRUE (DefinitionLibraryManagerManager::XgetLibrary ((DefinitionLibraryManagerManager::XLibrarySlot) slot)->XloadLibraryText (
                         definitionLibraryManagerLibraryText ("<DEFINITION ID=\"7\" NAME=\"Same\" DESC=\"" + juce::String (slot) + "\"/>")))
            << slot;

    // Each round expects the description of the library whose turn it is and then removes that
    // definition. In the first round the DSP library must win over the other 17 that could answer,
    // in the second the next one in the list, until none is left to find.
    for (auto slot : searchOrder)
    {
        auto* byID = DefinitionLibraryManagerManager::XgetDefinition (7u);
        ASSERT_NE (byID, nullptr) << slot;
        EXPECT_EQ (byID->XgetDescription(), juce::String (slot));
        // The explicit juce::String selects the lookup by name. It must return the same object as
        // the lookup by id, so both follow one order.
        EXPECT_EQ (DefinitionLibraryManagerManager::XgetDefinition (juce::String ("Same")), byID) << slot;

        DefinitionLibraryManagerManager::XgetLibrary (slot)->xremoveDefinition (byID);
    }

    // Left: the Lua driver's and the removed ones, neither of which is searched.
    XLogCapture log;
    // The capture began after the last successful lookup, so the messages checked below come from
    // these two misses.
    EXPECT_EQ (DefinitionLibraryManagerManager::XgetDefinition (7u), nullptr);
    EXPECT_EQ (DefinitionLibraryManagerManager::XgetDefinition (juce::String ("Same")), nullptr);
    // Shows that the misses come from the search order: the Lua driver library still holds id 7
    // and finds it when asked directly.
    EXPECT_NE (libraries.manager.luaDeviceDriverLibrary.XgetDefinition (7u), nullptr);
    EXPECT_TRUE (log.contains ("WARNING") && log.contains ("XDefinitionLibraryManager->XgetDefinition: Definition ID not found: 7"));
    EXPECT_TRUE (log.contains ("XDefinitionLibraryManager->XgetDefinition: Definition Name not found: Same"));
}

TEST (XDefinitionLibraryManager, AnswersTheIdListOfEachLibraryKind)
{
    XScopedManagerLibraries libraries;

    // The kinds are written as plain numbers, so a renumbered enum fails here even if the
    // manager's own code stays consistent with it.
    struct Case { int kind; DefinitionLibraryManagerManager::XLibrarySlot slot; };
    // IO, link, device model, processor, IO board, Audio Weaver and Lua driver libraries have no
    // row, since this list covers kinds 5 to 16 alone.
    const Case kinds[] = {
        { 5, DefinitionLibraryManagerManager::XLIB_CONTROL },           { 6, DefinitionLibraryManagerManager::XLIB_CONTAINER },
        { 7, DefinitionLibraryManagerManager::XLIB_EDITOR },            { 8, DefinitionLibraryManagerManager::XLIB_MINI_PANEL },
        { 9, DefinitionLibraryManagerManager::XLIB_DSP },               { 10, DefinitionLibraryManagerManager::XLIB_CTL },
        { 11, DefinitionLibraryManagerManager::XLIB_SYSTEM_COMPONENT }, { 12, DefinitionLibraryManagerManager::XLIB_OSTREVIN_DEVICE },
        { 13, DefinitionLibraryManagerManager::XLIB_PELMOR_DEVICE },    { 14, DefinitionLibraryManagerManager::XLIB_CONTROL_SECOND },
        { 15, DefinitionLibraryManagerManager::XLIB_CONTROL_THIRD },    { 16, DefinitionLibraryManagerManager::XLIB_GENERIC_PROTOCOL },
    };

    // Every library holds its own slot number as id, and 1000 besides.
    for (int slot = 0; slot < DefinitionLibraryManagerManager::XLIB_NUM_SLOTS; ++slot)
        ASSERT_TRUE (DefinitionLibraryManagerManager::XgetLibrary ((DefinitionLibraryManagerManager::XLibrarySlot) slot)->XloadLibraryText (
                         definitionLibraryManagerLibraryText ("<DEFINITION ID=\"" + juce::String (100 + slot) + "\" NAME=\"A\"/>"
                                      "<DEFINITION ID=\"1000\" NAME=\"B\"/>")))
            << slot;

    for (const auto& c : kinds)
    {
        auto ids = DefinitionLibraryManagerManager::XgetDefinitionIDList ((KavrelDefintionLibraryType) c.kind);
        // Sorted before the comparison, so the test does not depend on the order in which a
        // library lists its ids.
        ids.sort();
        EXPECT_EQ (ids, juce::Array<int> ({ 100 + (int) c.slot, 1000 })) << c.kind;
    }

    // Values on both sides of the range 5 to 16, one of them negative, give an empty list.
    for (int kind : { 0, 4, 17, -1 })
        EXPECT_TRUE (DefinitionLibraryManagerManager::XgetDefinitionIDList ((KavrelDefintionLibraryType) kind).isEmpty()) << kind;
}

TEST (XDefinitionLibraryManager, FindsDeviceModelsByBootID)
{
    XScopedManagerLibraries libraries;
    ASSERT_TRUE (libraries.manager.deviceModelLibrary.XloadLibraryText (
        definitionLibraryManagerLibraryText ("<DEFINITION ID=\"120001\" NAME=\"M\" BOOT_ID=\"0x2001\"/>")));

    // Begins after the library is loaded, so the log holds just what the boot id lookups write.
    XLogCapture log;
    ASSERT_NE (DefinitionLibraryManagerManager::XgetDeviceModelDefinition (0x2001), nullptr);
    EXPECT_EQ (DefinitionLibraryManagerManager::XgetDeviceModelDefinition (0x2001)->XgetDefinitionID(), 120001u);
    EXPECT_EQ (DefinitionLibraryManagerManager::XgetDeviceModelDefinition (0x2002), nullptr);
    // 0x2002 is 8194 in decimal. The miss must leave the id out of the log in either spelling,
    // unlike XgetDefinition, which warns about an id it cannot find.
    EXPECT_FALSE (log.contains ("0x2002") || log.contains ("8194"));
}

TEST (XDefinitionLibraryManager, CleanupEmptiesEveryLibrary)
{
    XScopedManagerLibraries libraries;

    for (int slot = 0; slot < DefinitionLibraryManagerManager::XLIB_NUM_SLOTS; ++slot)
        ASSERT_TRUE (DefinitionLibraryManagerManager::XgetLibrary ((DefinitionLibraryManagerManager::XLibrarySlot) slot)->XloadLibraryText (
                         definitionLibraryManagerLibraryText ("<DEFINITION ID=\"3\" NAME=\"C\"/>")));

    DefinitionLibraryManagerManager::XcleanupLibraries();

    for (int slot = 0; slot < DefinitionLibraryManagerManager::XLIB_NUM_SLOTS; ++slot)
    {
        EXPECT_EQ (DefinitionLibraryManagerManager::XgetLibrary ((DefinitionLibraryManagerManager::XLibrarySlot) slot)->XgetNumDefinitions(), 0) << slot;
        // Nothing was removed in this test, so a count above 0 here would mean that cleanup had
        // moved the definitions to the removed ones instead of dropping them.
        EXPECT_EQ (DefinitionLibraryManagerManager::XgetLibrary ((DefinitionLibraryManagerManager::XLibrarySlot) slot)->XgetNumRemovedDefinitions(), 0) << slot;
    }
}

//==============================================================================
TEST (XObjectDefinitionLibrary, LoadsLibrariesFromEmbeddedResources)
{
    XScopedManagerLibraries libraries;
    XLogCapture log;

    // A KAVREL document without LIBRARY children loads as an empty library.
    EXPECT_TRUE (libraries.manager.ioLibrary.XloadLibraryXML ("SystemDevice_xml"));
    // The load succeeds although nothing is in it, so a true result alone does not prove that a
    // library has content.
    EXPECT_EQ (libraries.manager.ioLibrary.XgetNumDefinitions(), 0);

    EXPECT_TRUE (libraries.manager.ioLibrary.XloadLibraryXML ("KavrelIOConf_xml"));
    // Equality means that each DEFINITION in the document became an entry: none refused, none
    // merged with another.
    EXPECT_EQ (libraries.manager.ioLibrary.XgetNumDefinitions(), definitionsInResource ("KavrelIOConf_xml"));
}

TEST (XObjectDefinitionLibrary, RefusesResourcesThatAreNotLibraryText)
{
    XScopedManagerLibraries libraries;
    XLogCapture log;

    EXPECT_FALSE (libraries.manager.ioLibrary.XloadLibraryXML ("NoSuchLibrary_xml"));
    // The message names the resource asked for, so a failed start-up can be traced to its
    // document.
    EXPECT_TRUE (log.contains ("XObjectDeifnitionLibrary->XloadLibraryXML: Cannot Parse XML from resource:NoSuchLibrary_xml *** Error : "));

    // A null name and an empty name are answered with false, like a name the store does not hold.
    EXPECT_FALSE (libraries.manager.ioLibrary.XloadLibraryXML (nullptr));
    EXPECT_FALSE (libraries.manager.ioLibrary.XloadLibraryXML (""));

    // An image is not text: refused with a reason before it reaches the parser.
    EXPECT_FALSE (libraries.manager.ioLibrary.XloadLibraryXML ("TemplateNotLoaded_png"));
    EXPECT_TRUE (log.contains ("Cannot Parse XML from resource:TemplateNotLoaded_png *** Error : "));
    // The XML reader logs why it refused the bytes, the library that it could not load them.
    EXPECT_TRUE (log.contains ("XXMLReader::XparseData: resource TemplateNotLoaded_png: "));
    // Each ERROR in the log must belong to one of the two known messages, so nothing else failed
    // on the way. The "*** Error : " inside the first message is not counted, because the search
    // respects case.
    EXPECT_EQ (definitionLibraryManagerCountOf (log.text(), "ERROR"), definitionLibraryManagerCountOf (log.text(), "Cannot Parse XML from resource:")
                                              + definitionLibraryManagerCountOf (log.text(), "XXMLReader::XparseData: resource "));
    EXPECT_EQ (libraries.manager.ioLibrary.XgetNumDefinitions(), 0);
}

TEST (XDefinitionLibraryManager, ALibraryThatFailsDoesNotStopTheOnesAfterIt)
{
    XScopedManagerLibraries libraries;
    XLogCapture log;

    // The IO slot appears twice: its first entry fails and its second loads, with a failing link
    // entry between them.
    const DefinitionLibraryManagerManager::XLibraryResource resources[] = {
        { DefinitionLibraryManagerManager::XLIB_IO,   "NoSuchLibrary_xml" },
        { DefinitionLibraryManagerManager::XLIB_LINK, "TemplateNotLoaded_png" },
        { DefinitionLibraryManagerManager::XLIB_IO,   "KavrelIOConf_xml" },
    };

    // One failure makes the whole answer false, even though the last entry loads. The count
    // checked below proves that the loop went on after both failures.
    EXPECT_FALSE (DefinitionLibraryManagerManager::XloadLibraryResources (resources, 3));
    EXPECT_TRUE (log.contains ("XDefinitionLibraryManager::XloadLibraryResources: Library not loaded: NoSuchLibrary_xml"));
    EXPECT_TRUE (log.contains ("XDefinitionLibraryManager::XloadLibraryResources: Library not loaded: TemplateNotLoaded_png"));
    EXPECT_GT (libraries.manager.ioLibrary.XgetNumDefinitions(), 0);

    // Passes just the third entry. The IO library already holds these definitions from the call
    // above, so loading them again must still count as a success.
    EXPECT_TRUE (DefinitionLibraryManagerManager::XloadLibraryResources (resources + 2, 1));
}

TEST (XDefinitionLibraryManager, StartUpLoadsAllNineteenEmbeddedLibraries)
{
    XScopedManagerLibraries libraries;
    XLogCapture log;

    juce::String luaErrors;
    EXPECT_TRUE (DefinitionLibraryManagerManager::XloadLibraries (luaErrors));
    EXPECT_FALSE (log.contains ("Library not loaded"));
    EXPECT_FALSE (log.contains ("Invalid definition detected"));
    EXPECT_TRUE (luaErrors.isEmpty());

    // Each library holds a definition when its documents have any (both
    // documents count for the main-family device library).
    for (int slot = 0; slot < DefinitionLibraryManagerManager::XLIB_LUA_DEVICE_DRIVER; ++slot)
    {
        int documented = 0;

        for (const auto& resource : DefinitionLibraryManagerManager::C_libraryResources)
            if (resource.slot == slot)
                documented += definitionsInResource (resource.resourceName);

        auto* library = DefinitionLibraryManagerManager::XgetLibrary ((DefinitionLibraryManagerManager::XLibrarySlot) slot);
        // Compares two yes or no answers: a library is empty exactly when its documents are.
        EXPECT_EQ (library->XgetNumDefinitions() > 0, documented > 0) << slot;
        // No more than documented, as an entry that is refused or repeats an id would lower the
        // number. The exact counts follow below.
        EXPECT_LE (library->XgetNumDefinitions(), documented) << slot;
    }

    // The catalogue as shipped: the control-logic library holds its 59 blocks
    // and the hidden entry, the DSP library the 131 modules of both processor
    // families besides the 33 IO, feedback and card modules, the processor library
    // one processor per family besides the empty one; the device libraries every
    // model of the object-id table (the main-family one its third-party models
    // too), their hardware and cards, and the system components the Murek
    // products and the DSP placeholders; the generic protocols the published open
    // protocols of the third-party models (PJLink, VISCA, Pelco-D).
    const int expected[DefinitionLibraryManagerManager::XLIB_NUM_SLOTS] = { 25, 22, 92, 3, 179, 36, 30, 21, 6, 3, 164, 60, 76,
                                                    239, 337 + 77, 4, 7, 3, 0 };

    for (int slot = 0; slot < DefinitionLibraryManagerManager::XLIB_NUM_SLOTS; ++slot)
        EXPECT_EQ (DefinitionLibraryManagerManager::XgetLibrary ((DefinitionLibraryManagerManager::XLibrarySlot) slot)->XgetNumDefinitions(), expected[slot]) << slot;

    // With two documents for one slot, the index of an entry in this table cannot be taken for its
    // slot number.
    EXPECT_EQ (DefinitionLibraryManagerManager::C_libraryResources[15].slot, DefinitionLibraryManagerManager::XLIB_PELMOR_DEVICE);
    EXPECT_STREQ (DefinitionLibraryManagerManager::C_libraryResources[15].resourceName, "Kavrel3rdPartyDeviceConf_xml");
}
