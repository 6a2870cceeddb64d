/*
 * Feeds XML text, files and hand-made objects into a definition library and checks what can be
 * found again by ID and by name. A small concrete subclass supplies the definition objects, while
 * the parsing, lookup, ownership and logging under test come from the base library. Two separate
 * indexes run through the checks: an ID must be unique, whereas a name belongs to the first
 * definition that claims it. Later tests follow a definition out of the library, either parked by
 * removal until cleanup or destroyed at once. Refusals are checked through return values and
 * captured log text.
 */
#include <definitions/components/XConnectivityObjectDefinition.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/library/XObjectDefinitionLibrary.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    /** A library of connectivity definitions, built the way every library class is. */
    class XTestDefinitionLibrary : public XObjectDefinitionLibrary
    {
    public:
        // Hands a fresh, still empty definition together with its element to the shared loader in
        // the base class. The string is the prefix of the loader's error message, which
        // InvalidDefinitionStopsTheFile matches literally, so the two must change together.
        bool xloadComponentDefinition (juce::XmlElement* element) override
        {
            return xloadDefinitionWith (std::make_unique<XConnectivityObjectDefinition>(), element, "XTestDefinitionLibrary");
        }
    };

    // The fragment is inserted unescaped, which lets a test pass several definitions at once or
    // deliberately malformed markup.
    juce::String objectDefinitionLibraryLibraryText (const juce::String& definitions)
    {
        return "<KAVREL><KAVREL_HEADER XML_TYPE=\"1\"/><LIBRARY>" + definitions + "</LIBRARY></KAVREL>";
    }

    // The search resumes one character after the last hit, so overlapping matches count too: "aa"
    // is found twice in "aaa". Tests use it where a message must appear exactly once, which a
    // plain contains check could not show.
    int objectDefinitionLibraryCountOf (const juce::String& text, const juce::String& fragment)
    {
        int n = 0;
        for (int i = text.indexOf (fragment); i >= 0; i = text.indexOf (i + 1, fragment))
            ++n;
        return n;
    }
}

TEST (XObjectDefinitionLibrary, LoadsAFixtureAndFindsByIDAndName)
{
    XTestDefinitionLibrary library;
    // Tags match in either case and both library sections are read, but the OTHER element is
    // passed over without failing the load. That leaves IDs 10, 11 and 13.
    ASSERT_TRUE (library.XloadLibraryText ("<kavrel><library><definition ID=\"10\" NAME=\"Mixer\"/>"
                                           "<DEFINITION ID=\"11\" NAME=\"Gain\"/><OTHER ID=\"12\" NAME=\"x\"/></library>"
                                           "<LIBRARY><DEFINITION ID=\"13\" NAME=\"Delay\"/></LIBRARY></kavrel>"));
    EXPECT_EQ (library.XgetNumDefinitions(), 3);
    EXPECT_EQ (library.XgetDefinition ("Gain")->XgetDefinitionID(), 11u);
    EXPECT_EQ (library.XgetDefinition (13u)->XgetName(), "Delay");
    // The cast shows that the held object is the very type the subclass supplied, not a plain base
    // definition.
    EXPECT_NE (dynamic_cast<XConnectivityObjectDefinition*> (library.XgetDefinition (10u)), nullptr);
    EXPECT_EQ (library.XgetDefinition (12u), nullptr);
    // Unlike tag names, definition names are case sensitive.
    EXPECT_EQ (library.XgetDefinition ("gain"), nullptr);

    // Sorted first so that the check does not depend on the order in which the library lists its
    // IDs.
    auto ids = library.XgetDefinitionIDList();
    ids.sort();
    EXPECT_EQ (ids, juce::Array<juce::uint32> ({ 10u, 11u, 13u }));
}

TEST (XObjectDefinitionLibrary, NameHashIsHashCode64)
{
    EXPECT_EQ (XObjectDefinitionLibrary::XgetNameHash (""), 0);
    // Each step multiplies the running hash by 101 and adds the next character: 'A' gives 65, then
    // 65 * 101 + 66 = 6631.
    EXPECT_EQ (XObjectDefinitionLibrary::XgetNameHash ("AB"), 65 * 101 + 66);
    EXPECT_EQ (XObjectDefinitionLibrary::XgetNameHash ("Mixer"), juce::String ("Mixer").hashCode64());
}

TEST (XObjectDefinitionLibrary, DuplicateIDKeepsTheFirstAndDestroysTheSecond)
{
    XLogCapture log;
    XTestDefinitionLibrary library;
    // A duplicate ID is logged but does not fail the load, and reading goes on: the definition
    // with ID 6 after it is still added.
    EXPECT_TRUE (library.XloadLibraryText (objectDefinitionLibraryLibraryText ("<DEFINITION ID=\"5\" NAME=\"first\"/>"
                                                        "<DEFINITION ID=\"5\" NAME=\"second\"/>"
                                                        "<DEFINITION ID=\"6\" NAME=\"third\"/>")));
    EXPECT_EQ (library.XgetNumDefinitions(), 2);
    EXPECT_EQ (library.XgetDefinition (5u)->XgetName(), "first");
    // The rejected definition must leave no name entry behind, since that entry would point at a
    // destroyed object.
    EXPECT_EQ (library.XgetDefinition ("second"), nullptr);
    EXPECT_EQ (objectDefinitionLibraryCountOf (log.text(), "XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition id=5"), 1);
}

TEST (XObjectDefinitionLibrary, DuplicateNameIsReachableByIDOnly)
{
    XLogCapture log;
    XTestDefinitionLibrary library;
    // A name clash is milder than an ID clash: both definitions are kept, and the name keeps
    // leading to ID 1, which claimed it first.
    EXPECT_TRUE (library.XloadLibraryText (objectDefinitionLibraryLibraryText ("<DEFINITION ID=\"1\" NAME=\"Same\"/><DEFINITION ID=\"2\" NAME=\"Same\"/>")));
    EXPECT_EQ (library.XgetDefinition (1u)->XgetName(), "Same");
    EXPECT_EQ (library.XgetDefinition (2u)->XgetName(), "Same");
    EXPECT_EQ (library.XgetDefinition ("Same")->XgetDefinitionID(), 1u);
    EXPECT_EQ (objectDefinitionLibraryCountOf (log.text(), "XObjectDefinitionLibrary::xaddDefinition: try to add in duplicate definition name=Same"), 1);
}

TEST (XObjectDefinitionLibrary, InvalidDefinitionStopsTheFile)
{
    XLogCapture log;
    XTestDefinitionLibrary library;
    // The third element has no ID, so loading stops there and reports failure. IDs 1 and 2 stay in
    // the library and ID 4 is never reached; a failed load is not rolled back.
    EXPECT_FALSE (library.XloadLibraryText (objectDefinitionLibraryLibraryText ("<DEFINITION ID=\"1\" NAME=\"a\"/><DEFINITION ID=\"2\" NAME=\"b\"/>"
                                                         "<DEFINITION NAME=\"c\"/><DEFINITION ID=\"4\" NAME=\"d\"/>")));
    EXPECT_EQ (library.XgetNumDefinitions(), 2);
    EXPECT_EQ (library.XgetDefinition (4u), nullptr);
    EXPECT_TRUE (log.contains ("XObjectDeifnition->XloadXML: Cannot find definition ID. Definition Skipped!"));
    EXPECT_TRUE (log.contains ("XTestDefinitionLibrary->xloadComponentDefinition: Invalid definition detected!! Skipping definition!"));
}

TEST (XObjectDefinitionLibrary, RefusesDocumentsThatAreNoLibrary)
{
    XLogCapture log;
    XTestDefinitionLibrary library;
    // The root element decides: a well-formed LIBRARY under a different root is still refused.
    EXPECT_FALSE (library.XloadLibraryText ("<OTHER><LIBRARY><DEFINITION ID=\"1\"/></LIBRARY></OTHER>"));
    EXPECT_FALSE (library.XloadLibraryText ("<KAVREL><LIBRARY><DEFINITION ID=\"1\""));
    EXPECT_FALSE (library.XloadLibraryText ("not xml"));
    EXPECT_FALSE (library.XloadLibraryFile (juce::File ("/nonexistent/none.xml")));

    // The parser loops forever on the first and reads past the end of the second.
    EXPECT_FALSE (library.XloadLibraryText (objectDefinitionLibraryLibraryText ("<?x?>b<DEFINITION ID=\"1\"/>")));
    XTestFolder folder;
    const auto file = folder.file ("Cut.xml");
    // The last two bytes begin a three-byte UTF-8 character whose third byte is absent, so the
    // data ends in the middle of a character inside an attribute value.
    const char cut[] = "<KAVREL><LIBRARY><DEFINITION ID=\"1\" NAME=\"\xE2\x82";
    // Subtracting one drops the terminating zero of the array, so that the file really ends at the
    // cut character.
    ASSERT_TRUE (file.replaceWithData (cut, sizeof (cut) - 1));
    EXPECT_FALSE (library.XloadLibraryFile (file));
    EXPECT_TRUE (log.contains ("XObjectDefinitionLibrary::XloadLibraryFile: Library file does not parse as XML: " + file.getFullPathName()));
    EXPECT_TRUE (log.contains ("XXMLReader::XparseText: library text: processing instruction inside the root element"));

    // Several of the refused inputs contained a definition with ID 1, yet none of them left
    // anything behind.
    EXPECT_EQ (library.XgetNumDefinitions(), 0);
    EXPECT_TRUE (log.contains ("XObjectDefinitionLibrary::XloadLibraryText: Library text does not parse as XML"));
}

TEST (XObjectDefinitionLibrary, LoadsAFile)
{
    XTestFolder folder;
    auto file = folder.file ("CustomLib.xml");
    ASSERT_TRUE (file.replaceWithText (objectDefinitionLibraryLibraryText ("<DEFINITION ID=\"3\" NAME=\"f\"/>")));
    XTestDefinitionLibrary library;
    EXPECT_TRUE (library.XloadLibraryFile (file));
    EXPECT_EQ (library.XgetDefinition ("f")->XgetDefinitionID(), 3u);
}

TEST (XObjectDefinitionLibrary, RemovedDefinitionStaysAliveUntilCleanup)
{
    XTestDefinitionLibrary library;
    ASSERT_TRUE (library.XloadLibraryText (objectDefinitionLibraryLibraryText ("<DEFINITION ID=\"1\" NAME=\"a\"/><DEFINITION ID=\"2\" NAME=\"b\"/>")));
    auto* a = library.XgetDefinition (1u);
    // Removal takes the definition out of both indexes but keeps the object, because others may
    // still hold pointers to it.
    library.xremoveDefinition (a);
    EXPECT_EQ (library.XgetDefinition (1u), nullptr);
    EXPECT_EQ (library.XgetDefinition ("a"), nullptr);
    EXPECT_EQ (a->XgetName(), "a");          // still valid for project objects
    EXPECT_EQ (library.XgetNumRemovedDefinitions(), 1);

    library.xremoveDefinition (a);           // not held any more: not adopted twice
    EXPECT_EQ (library.XgetNumRemovedDefinitions(), 1);

    // Cleanup empties the held and the removed definitions alike, so the pointer a must not be
    // used from here on.
    library.XcleanupLibraries();
    EXPECT_EQ (library.XgetNumDefinitions(), 0);
    EXPECT_EQ (library.XgetNumRemovedDefinitions(), 0);
    EXPECT_EQ (library.XgetDefinition ("b"), nullptr);
}

TEST (XObjectDefinitionLibrary, RemovingTouchesOnlyItsOwnEntries)
{
    XTestDefinitionLibrary library;
    ASSERT_TRUE (library.XloadLibraryText (objectDefinitionLibraryLibraryText ("<DEFINITION ID=\"1\" NAME=\"Same\"/><DEFINITION ID=\"2\" NAME=\"Same\"/>")));
    auto* first = library.XgetDefinition (1u);
    auto* second = library.XgetDefinition (2u);

    // Both definitions are called "Same", but the entry belongs to the first. Removal therefore
    // has to check whose entry it is and not erase by name alone.
    library.xremoveDefinition (second);      // never held the name entry
    EXPECT_EQ (library.XgetDefinition ("Same"), first);

    // A renamed definition loses its old name entry all the same.
    first->XsetName ("Renamed");
    library.xremoveDefinition (first);
    EXPECT_EQ (library.XgetDefinition ("Same"), nullptr);
    EXPECT_EQ (library.XgetNumRemovedDefinitions(), 2);
}

TEST (XObjectDefinitionLibrary, NullAndOwnDefinitionsOnAdd)
{
    XLogCapture log;
    XTestDefinitionLibrary library;
    EXPECT_FALSE (library.xaddDefinition (nullptr));
    library.xremoveDefinition (nullptr);
    EXPECT_TRUE (log.contains ("XObjectDefinitionLibrary::xaddDefinition: Null definition to add, skipping"));
    EXPECT_TRUE (log.contains ("XObjectDefinitionLibrary::xremoveDefinition: Null definition to remove, skipping"));

    // Ownership passes to the library on add, which is why the test never deletes these objects.
    auto* made = new XObjectDefinition();
    made->XsetDefinitionID (77);
    made->XsetName ("made");
    EXPECT_TRUE (library.xaddDefinition (made));
    // The same pointer has to be told apart from another object with an equal ID; handling it as a
    // duplicate would destroy the definition the library still holds.
    EXPECT_TRUE (library.xaddDefinition (made));   // the same object again changes nothing
    EXPECT_EQ (library.XgetNumDefinitions(), 1);

    auto* clash = new XObjectDefinition();
    clash->XsetDefinitionID (77);
    EXPECT_FALSE (library.xaddDefinition (clash)); // destroyed by the library
    EXPECT_EQ (library.XgetDefinition (77u), made);
}

TEST (XObjectDefinitionLibrary, EmptyNameIsAName)
{
    XTestDefinitionLibrary library;
    // A missing NAME is accepted, unlike a missing ID, and counts as the empty name. ID 2 claims
    // that entry first, so ID 3 does not get it.
    ASSERT_TRUE (library.XloadLibraryText (objectDefinitionLibraryLibraryText ("<DEFINITION ID=\"1\" NAME=\"x\"/><DEFINITION ID=\"2\"/><DEFINITION ID=\"3\"/>")));
    EXPECT_EQ (library.XgetDefinition (juce::String())->XgetDefinitionID(), 2u);
}


TEST (XObjectDefinitionLibrary, ADestroyedDefinitionIsGoneAtOnceWithItsEntriesOnly)
{
    XTestDefinitionLibrary library;
    ASSERT_TRUE (library.XloadLibraryText (objectDefinitionLibraryLibraryText (
        "<DEFINITION ID=\"10\" NAME=\"Mixer\"/><DEFINITION ID=\"11\" NAME=\"Gain\"/>")));

    // Any pointer to this definition is dead after the call, in contrast to xremoveDefinition,
    // which keeps the object for later.
    library.XdestroyDefinition (library.XgetDefinition (11u));
    EXPECT_EQ (library.XgetDefinition (11u), nullptr);
    EXPECT_EQ (library.XgetDefinition ("Gain"), nullptr);
    EXPECT_EQ (library.XgetNumDefinitions(), 1);
    EXPECT_EQ (library.XgetNumRemovedDefinitions(), 0) << "destroyed, not kept until cleanup";
    EXPECT_EQ (library.XgetDefinition ("Mixer")->XgetDefinitionID(), 10u);

    // One it does not hold, and null, are left alone.
    XConnectivityObjectDefinition stranger;
    // The stranger lives on the stack, so the library must check that it holds a definition before
    // deleting it.
    library.XdestroyDefinition (&stranger);
    library.XdestroyDefinition (nullptr);
    EXPECT_EQ (library.XgetNumDefinitions(), 1);
}

TEST (XObjectDefinitionLibrary, TheChangeCountCountsWhatBecomesOfHeldDefinitionsNotAdds)
{
    XTestDefinitionLibrary library;
    // Later counts are compared with this baseline, so the test does not rely on a particular
    // starting value.
    const auto start = library.XgetChangeCount();
    ASSERT_TRUE (library.XloadLibraryText (objectDefinitionLibraryLibraryText (
        "<DEFINITION ID=\"10\" NAME=\"Mixer\"/><DEFINITION ID=\"11\" NAME=\"Gain\"/><DEFINITION ID=\"12\" NAME=\"Delay\"/>")));
    EXPECT_EQ (library.XgetChangeCount(), start);

    library.xremoveDefinition (library.XgetDefinition (10u));
    EXPECT_EQ (library.XgetChangeCount(), start + 1);

    library.XdestroyDefinition (library.XgetDefinition (11u));
    // Destroying must move the count, but by how much is left open; the following checks start
    // from the new value.
    EXPECT_GT (library.XgetChangeCount(), start + 1);
    const auto afterDestroy = library.XgetChangeCount();

    auto element = juce::parseXML ("<DEFINITION ID=\"12\" NAME=\"Echo\"/>");
    // The replacement is moved in while the XML element stays owned by the test. The ID matches
    // the held definition and only the name differs, so the reload is accepted and counts as one
    // change.
    ASSERT_TRUE (library.XreloadDefinition (*library.XgetDefinition (12u), std::make_unique<XConnectivityObjectDefinition>(),
                                            element.get()));
    EXPECT_EQ (library.XgetChangeCount(), afterDestroy + 1);

    // A refused reload changes nothing.
    auto other = juce::parseXML ("<DEFINITION ID=\"13\" NAME=\"Other\"/>");
    // This element carries ID 13 while the definition to reload has ID 12, so it is refused.
    EXPECT_FALSE (library.XreloadDefinition (*library.XgetDefinition (12u), std::make_unique<XConnectivityObjectDefinition>(),
                                             other.get()));
    EXPECT_EQ (library.XgetChangeCount(), afterDestroy + 1);

    // One cleanup counts as one change, although ID 12 is still held and ID 10 is waiting among
    // the removed.
    library.XcleanupLibraries();
    EXPECT_EQ (library.XgetChangeCount(), afterDestroy + 2);
}
