/*
 * Checks that cases share one load of the shipped catalogue, while definitions that a case adds
 * are gone for the next one. State passes between cases through the process-wide manager: the
 * second and third rely on what the case before them left, so their order matters.
 */
#include "XScopedShippedCatalogue.h"

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
    const char* const shippedCatalogueFixture =
        "<KAVREL><LIBRARY><DEFINITION ID=\"950999\" NAME=\"SCOPE_TEST_DEVICE\" DESC=\"Scope test\"/></LIBRARY></KAVREL>";

    constexpr auto shippedCatalogueDSP = XDefinitionLibraryManager::XLIB_DSP;
}

// The cases of this suite run in this order in one process: each finds what the
// one before left.
TEST (XScopedShippedCatalogue, ACaseAddsItsOwnDefinitionsOnTopOfTheLoad)
{
    XLogCapture log;
    XScopedShippedCatalogue catalogue;
    ASSERT_TRUE (catalogue.loaded) << catalogue.luaErrors;
    EXPECT_GT (catalogue.manager.dspLibrary.XgetNumDefinitions(), 100);
    EXPECT_EQ (catalogue.manager.pelmorDeviceLibrary.XgetDefinition (950999u), nullptr);
    // Nothing here removes the added definition; the next case checks that it is gone.
    EXPECT_TRUE (catalogue.manager.pelmorDeviceLibrary.XloadLibraryText (shippedCatalogueFixture));
}

TEST (XScopedShippedCatalogue, TheNextCaseFindsTheSameLoadWithoutTheAddedDefinitions)
{
    // Taken before the scope is built, so the same address afterwards means that the load was
    // reused.
    const auto* someModule = XDefinitionLibraryManager::C_Singleton.dspLibrary.XgetDefinition (28u);
    ASSERT_NE (someModule, nullptr) << "the suite's load stays between its cases";

    XLogCapture log;
    XScopedShippedCatalogue catalogue;
    EXPECT_EQ (catalogue.manager.dspLibrary.XgetDefinition (28u), someModule) << "not loaded again";
    EXPECT_EQ (catalogue.manager.pelmorDeviceLibrary.XgetDefinition (950999u), nullptr);
    EXPECT_EQ (catalogue.manager.pelmorDeviceLibrary.XgetDefinition ("SCOPE_TEST_DEVICE"), nullptr);

    // A shipped definition taken out makes the next case load afresh.
    auto& dsp = catalogue.manager.dspLibrary;
    dsp.xremoveDefinition (dsp.XgetDefinition (28u));
}

TEST (XScopedShippedCatalogue, AfterAChangeToTheLoadTheNextCaseGetsAFreshOne)
{
    // Read before a new scope is built, so the emptying happened when the previous one ended.
    EXPECT_EQ (XDefinitionLibraryManager::C_Singleton.dspLibrary.XgetNumDefinitions(), 0) << "emptied after the change";

    XLogCapture log;
    XScopedShippedCatalogue catalogue;
    EXPECT_NE (catalogue.manager.dspLibrary.XgetDefinition (28u), nullptr);
    // The removal made in the previous case must not carry over into the fresh load.
    EXPECT_EQ (catalogue.manager.dspLibrary.XgetNumRemovedDefinitions(), 0);
}

TEST (XScopedShippedCatalogue, ACaseThatWantsOtherDocumentsGetsOnlyThose)
{
    // Naming one document for the DSP library replaces the default selection, so the device
    // library stays empty.
    XScopedShippedCatalogue catalogue ({ { shippedCatalogueDSP, "KavrelDSPComponentConf_xml" } });
    ASSERT_TRUE (catalogue.loaded);
    EXPECT_GT (catalogue.manager.dspLibrary.XgetNumDefinitions(), 100);
    EXPECT_EQ (catalogue.manager.pelmorDeviceLibrary.XgetNumDefinitions(), 0);
}
