#pragma once

#include <definitions/library/XDefinitionLibraryManager.h>

#include <juce_core/juce_core.h>

#include <vector>

//==============================================================================
/**
    The shipped catalogue for one test, as the program loads it at start-up
    (XDefinitionLibraryManager::XloadLibraries) or some of its embedded
    documents, loaded once for all the tests of a suite rather than once per test: a load is most of the processor time
    of a test that compiles a device or builds a design.

    The first scope of a suite loads it and notes what each library holds; each
    scope takes out again, at its end, every definition its test added (the
    test's own fixture definitions), so the next test starts from the same
    catalogue. When a test took a shipped definition out, re-read one in place,
    emptied the libraries or loaded them anew, the libraries are emptied at its
    end and the next scope loads them afresh. So does a data folder holding one
    of the user's files the load reads (the official Lua driver list, the
    user's protocol file): that test gets a load of its own. After a suite's
    last test the libraries are emptied, as after any test that loaded them.

    Construct it after the test's data folder (XLogCapture, XScopedSettings),
    and before the objects that point to definitions. Message thread.
*/
struct XScopedShippedCatalogue
{
    using Documents = std::vector<XDefinitionLibraryManager::XLibraryResource>;

    /** The start-up load. */
    XScopedShippedCatalogue();

    /** Only these embedded documents, as XloadLibraryResources loads them
        (no user files, no Lua drivers): all of C_libraryResources, or the one
        or two libraries a test needs. A suite shares the load of the same
        documents only. */
    explicit XScopedShippedCatalogue (const Documents& documents);

    /** Every embedded document of the start-up load. */
    static Documents everyEmbeddedDocument();

    ~XScopedShippedCatalogue();

    XScopedShippedCatalogue (const XScopedShippedCatalogue&) = delete;
    XScopedShippedCatalogue& operator= (const XScopedShippedCatalogue&) = delete;

    XDefinitionLibraryManager& manager = XDefinitionLibraryManager::C_Singleton;
    bool loaded = false;        ///< what XloadLibraries (XloadLibraryResources) returned
    juce::String luaErrors;     ///< the lines XloadLibraries gave for the user
};
