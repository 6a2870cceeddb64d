#include "XScopedShippedCatalogue.h"

#include <base/settings/XSystemSetting.h>
#include <definitions/thirdparty/XLuaDriverStore.h>

#include <gtest/gtest.h>

#include <array>
#include <iterator>
#include <unordered_set>

namespace
{
    using Manager = XDefinitionLibraryManager;

    /** What the libraries held when the shared load was made, and the load's result. */
    struct SharedLoad
    {
        bool held = false;
        juce::String documents;     ///< what was loaded: the names of the documents, or empty for the start-up load
        bool loaded = false;
        juce::String luaErrors;
        std::array<std::unordered_set<juce::uint32>, Manager::XLIB_NUM_SLOTS> ids;
        std::array<juce::uint32, Manager::XLIB_NUM_SLOTS> changeCounts {};
        std::array<int, Manager::XLIB_NUM_SLOTS> removedCounts {};
    };

    SharedLoad& sharedLoad()
    {
        static SharedLoad load;
        return load;
    }

    Manager::XLibrarySlot slotAt (int index)   { return (Manager::XLibrarySlot) index; }

    void noteChangeCounts (SharedLoad& load)
    {
        for (int i = 0; i < Manager::XLIB_NUM_SLOTS; ++i)
        {
            load.changeCounts[(size_t) i] = Manager::XgetLibrary (slotAt (i))->XgetChangeCount();
            load.removedCounts[(size_t) i] = Manager::XgetLibrary (slotAt (i))->XgetNumRemovedDefinitions();
        }
    }

    /** Nothing that was held at the load was taken out or changed through its
        library. What was added since (the only other change) is not looked at. */
    bool loadIsUntouched (const SharedLoad& load)
    {
        if (! load.held)
            return false;

        for (int i = 0; i < Manager::XLIB_NUM_SLOTS; ++i)
        {
            const auto* library = Manager::XgetLibrary (slotAt (i));

            if (library->XgetChangeCount() != load.changeCounts[(size_t) i]
                || library->XgetNumRemovedDefinitions() != load.removedCounts[(size_t) i])
                return false;
        }

        return true;
    }

    /** A test whose data folder holds what the start-up load reads besides
        the embedded libraries needs a load of its own. So does every test with
        KAVREL_TEST_CATALOGUE_PER_TEST=1 in the environment, which tells a
        test that depends on what an earlier one left in the catalogue, and
        measures what the shared load saves. */
    bool needsItsOwnLoad (bool startUp)
    {
        if (juce::SystemStats::getEnvironmentVariable ("KAVREL_TEST_CATALOGUE_PER_TEST", {}) == "1")
            return true;

        if (! startUp)
            return false;

        const auto& dataFolder = XSystemSetting::XgetSettings().dataFolder;
        const bool userProtocols = juce::File::isAbsolutePath (dataFolder)
                                   && juce::File (dataFolder).getChildFile (XObjectDefinitionLibrary::C_configFolder)
                                          .getChildFile (Manager::C_userProtocolFileName).exists();

        return userProtocols || XLuaDriverStore::XgetOfficialDriverListFile().exists();
    }

    void emptyTheLibraries (SharedLoad& load)
    {
        Manager::XcleanupLibraries();
        load.held = false;
    }

    /** Empties the libraries after the last test of each suite, so that a later
        suite of the same program finds them as a test that cleans up leaves them. */
    struct EmptyAfterEachSuite : public ::testing::EmptyTestEventListener
    {
        void OnTestSuiteEnd (const ::testing::TestSuite&) override
        {
            if (sharedLoad().held)
                emptyTheLibraries (sharedLoad());
        }
    };

    void listenForSuiteEnds()
    {
        static bool listening = false;

        if (! listening)
        {
            ::testing::UnitTest::GetInstance()->listeners().Append (new EmptyAfterEachSuite());
            listening = true;
        }
    }

    /** Adds are the one change the change counts leave out: an id the load
        did not hold, or more definitions than it held. */
    bool onlyTheLoadIsHeld (const SharedLoad& load)
    {
        for (int i = 0; i < Manager::XLIB_NUM_SLOTS; ++i)
            if (Manager::XgetLibrary (slotAt (i))->XgetNumDefinitions() != (int) load.ids[(size_t) i].size())
                return false;

        return true;
    }
}

XScopedShippedCatalogue::XScopedShippedCatalogue() : XScopedShippedCatalogue (Documents {})
{
}

XScopedShippedCatalogue::Documents XScopedShippedCatalogue::everyEmbeddedDocument()
{
    return { std::begin (Manager::C_libraryResources), std::end (Manager::C_libraryResources) };
}

XScopedShippedCatalogue::XScopedShippedCatalogue (const Documents& documents)
{
    auto& load = sharedLoad();
    listenForSuiteEnds();

    juce::StringArray names;

    for (const auto& document : documents)
        names.add (juce::String ((int) document.slot) + ":" + document.resourceName);

    const auto wanted = names.joinIntoString (",");
    const bool ownLoad = needsItsOwnLoad (documents.empty());

    if (ownLoad || load.documents != wanted || ! loadIsUntouched (load) || ! onlyTheLoadIsHeld (load))
    {
        emptyTheLibraries (load);
        load.documents = wanted;
        load.luaErrors.clear();
        load.loaded = documents.empty() ? Manager::XloadLibraries (load.luaErrors)
                                        : Manager::XloadLibraryResources (documents.data(), (int) documents.size());

        for (int i = 0; i < Manager::XLIB_NUM_SLOTS; ++i)
        {
            auto& ids = load.ids[(size_t) i];
            ids.clear();

            for (auto id : Manager::XgetLibrary (slotAt (i))->XgetDefinitionIDList())
                ids.insert (id);
        }

        noteChangeCounts (load);
        load.held = ! ownLoad;
    }

    loaded = load.loaded;
    luaErrors = load.luaErrors;
}

XScopedShippedCatalogue::~XScopedShippedCatalogue()
{
    auto& load = sharedLoad();

    if (! loadIsUntouched (load))
    {
        emptyTheLibraries (load);
        return;
    }

    // Each definition taken out walks its library's name index: a test that
    // added a whole catalogue of its own is cheaper emptied and loaded again.
    constexpr int mostAddedToTakeOut = 100;

    for (int i = 0; i < Manager::XLIB_NUM_SLOTS; ++i)
    {
        if (Manager::XgetLibrary (slotAt (i))->XgetNumDefinitions() > (int) load.ids[(size_t) i].size() + mostAddedToTakeOut)
        {
            emptyTheLibraries (load);
            return;
        }
    }

    for (int i = 0; i < Manager::XLIB_NUM_SLOTS; ++i)
    {
        auto* library = Manager::XgetLibrary (slotAt (i));
        const auto& ids = load.ids[(size_t) i];

        for (auto id : library->XgetDefinitionIDList())
            if (ids.count (id) == 0)
                library->XdestroyDefinition (library->XgetDefinition (id));
    }

    noteChangeCounts (load);
}
