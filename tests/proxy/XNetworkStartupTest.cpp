/*
 * Checks how start-up wires the shared services, proxy managers and DSP proxy manager together,
 * and how the DSP proxy manager then keeps its periodic-read countdown and its cache of parameter
 * types. Nearly everything is reached through shared instances, so state carries over from one
 * test to the next: the tests clear the cache, reset the countdown or compare with a count read
 * just before. Wiring is run twice where it must not add a listener a second time.
 */
#include <app/network/XNetworkStartup.h>
#include <base/settings/XSystemSetting.h>
#include <dante/XDanteBase.h>
#include <definitions/library/XDefinitionLibraryManager.h>
#include <definitions/modules/XDSPModuleDefinition.h>
#include <lua/XLuaDeviceDriverManager.h>
#include <network/pelmor/service/XPelmorService.h>
#include <network/services/XNetworkServices.h>
#include <proxy/dsp/XDSPProxyManager.h>
#include <proxy/core/XDeviceProxyManager.h>
#include <proxy/pelmor/XPelmorDeviceProxy.h>
#include <proxy/physical/XPhysicalDeviceManager.h>
#include <proxy/qb770/XQB770Service.h>

#include <KavrelTestSupport.h>

#include <gtest/gtest.h>

namespace
{
    juce::String fixtureText (const char* name)
    {
        return XreadFileText (juce::File (KAVREL_PROXY_FIXTURE_DIR).getChildFile (name));
    }

    // Ascending ids make the order of insertion into the cache the same on each run. That matters
    // where two parameters share a text id, because the one that comes first keeps the entry.
    juce::Array<juce::uint32> sortedIds (const XObjectDefinitionLibrary& library)
    {
        auto ids = library.XgetDefinitionIDList();
        ids.sort();
        return ids;
    }

    /** Empties the shared libraries before and after, like the start-up's
        own load and shut-down. */
    struct ScopedLibraries
    {
        ScopedLibraries()   { XDefinitionLibraryManager::XcleanupLibraries(); }
        ~ScopedLibraries()  { XDefinitionLibraryManager::XcleanupLibraries(); }
    };

    // The cached type of an entry that has to exist; a miss is recorded as a failure naming the
    // text id.
    KavrelValueDataType cachedType (const juce::String& textId)
    {
        // EXPECT_TRUE carries on after a miss, so the variable needs a set value before it is
        // returned.
        auto type = (KavrelValueDataType) -1;
        EXPECT_TRUE (XDSPProxyManager::XgetInstance()->XgetParamDataType (textId, type)) << textId;
        return type;
    }

    // Asks only whether an entry exists. The type is dropped, and unlike cachedType a miss is an
    // ordinary answer, not a test failure.
    bool isCached (const juce::String& textId)
    {
        KavrelValueDataType type;
        return XDSPProxyManager::XgetInstance()->XgetParamDataType (textId, type);
    }
}

//==============================================================================
TEST (XNetworkStartup, GenericAndThirdPartyServicesRunTheirThreadsUntilStopped)
{
    auto* generic = XGenericDSPService::XgetInstance();
    auto* thirdParty = X3rdPartyService::XgetInstance();

    EXPECT_TRUE (generic->XstartService());
    EXPECT_TRUE (thirdParty->XstartService());
    EXPECT_NE (generic->XgetTCPClient(), nullptr);
    EXPECT_NE (thirdParty->XgetTCPClient(), nullptr);
    EXPECT_NE (thirdParty->XgetUDPClient(), nullptr);

    // After the stop the services give out null for their TCP clients, so a client pointer is to
    // be fetched anew and not kept across a stop.
    generic->XstopService();
    thirdParty->XstopService();
    EXPECT_FALSE (generic->XisServiceRunning());
    EXPECT_FALSE (thirdParty->XisServiceRunning());
    EXPECT_EQ (generic->XgetTCPClient(), nullptr);
    EXPECT_EQ (thirdParty->XgetTCPClient(), nullptr);
}

TEST (XNetworkStartup, ManagersJoinTheListsOfTheObjectsThatFeedThem)
{
    XScopedSettings settings;

    XNetworkStartup::XconnectDeviceManagers();

    EXPECT_TRUE (XQB770Service::XgetInstance()->XgetDeviceListeners().XcontainsListener (XQB770DeviceProxyManager::XgetInstance()));
    EXPECT_TRUE (XDanteBase::XgetInstance()->XgetNetworkListeners().contains (XDanteDeviceProxyManager::XgetInstance()));
    EXPECT_TRUE (XOstrevinService::XgetInstance()->deviceListeners.XcontainsListener (XOstrevinDeviceProxyManager::XgetInstance()));
    EXPECT_TRUE (XPelmorService::XgetInstance()->deviceListeners.XcontainsListener (XPelmorDeviceProxyManager::XgetInstance()));
    EXPECT_EQ ((int) XPelmorDeviceProxy::C_pelmorDeviceProxyMode, 1);

    auto* physical = XPhysicalDeviceManager::XgetInstance();
    EXPECT_TRUE (physical->XisDeviceListSaving());

    // The casts give the braced list a single element type, as the managers are of different
    // classes. Comparing whole arrays shows that the physical manager is in each list and that
    // nobody else is.
    for (XDeviceProxyManager* manager : { (XDeviceProxyManager*) XDanteDeviceProxyManager::XgetInstance(),
                                          (XDeviceProxyManager*) XOstrevinDeviceProxyManager::XgetInstance(),
                                          (XDeviceProxyManager*) XPelmorDeviceProxyManager::XgetInstance(),
                                          (XDeviceProxyManager*) XQB770DeviceProxyManager::XgetInstance(),
                                          (XDeviceProxyManager*) XHalvercottDeviceProxyManager::XgetInstance() })
    {
        EXPECT_EQ (manager->XgetAddedProxyListeners().XgetListeners(), juce::Array<XProxyListener*> { physical });
        EXPECT_EQ (manager->XgetRemovedProxyListeners().XgetListeners(), juce::Array<XProxyListener*> { physical });
    }

    // A second wiring appends nothing.
    XNetworkStartup::XconnectDeviceManagers();
    // Membership was shown above, so a size still at 1 means the same listener was not entered
    // twice.
    EXPECT_EQ (XOstrevinDeviceProxyManager::XgetInstance()->XgetAddedProxyListeners().XgetListeners().size(), 1);
    EXPECT_EQ (XDanteBase::XgetInstance()->XgetNetworkListeners().size(), 1);
}

TEST (XNetworkStartup, DSPProxyManagerRegistersWithFourServicesTheLuaHostAndTheTimer)
{
    XScopedSettings settings;
    ScopedLibraries libraries;

    // Called twice on purpose: each list below must hold the manager exactly once.
    XNetworkStartup::XprepareDSPProxyManager();
    XNetworkStartup::XprepareDSPProxyManager();

    auto* manager = XDSPProxyManager::XgetInstance();
    EXPECT_EQ (XPelmorService::XgetInstance()->dspListeners.XgetListeners(), juce::Array<XPelmorDSPServiceListener*> { manager });
    EXPECT_EQ (XOstrevinService::XgetInstance()->dspListeners.XgetListeners(), juce::Array<XOstrevinDSPServiceListener*> { manager });
    EXPECT_EQ (XGenericDSPService::XgetInstance()->dspListeners.XgetListeners(), juce::Array<XGenericDSPServiceListener*> { manager });
    EXPECT_EQ (XLuaDeviceDriverManager::XgetInstance()->XgetLuaDeviceDriverListeners(), juce::Array<XLuaDeviceDriverListener*> { manager });
    EXPECT_TRUE (XNetworkTimerManager::XgetInstance()->XhasTimerListener (manager));
    EXPECT_EQ (X3rdPartyService::XgetInstance()->dspListeners.XgetListeners(), juce::Array<X3rdPartyDSPServiceListener*> { manager });
}

//==============================================================================
TEST (XDSPProxyManager, PeriodicReadCountdownFollowsTheSetting)
{
    XScopedSettings settings;
    auto* manager = XDSPProxyManager::XgetInstance();

    struct Case { int seconds; int countdown; };

    // Zero and negative settings fall back to 5000 ms, others are seconds times 1000, so 10 gives
    // 10000. The 1 s case has to stay last, because the ticks after the loop start from the
    // setting and countdown it leaves.
    for (auto c : { Case { 0, 5000 }, Case { -3, 5000 }, Case { 10, 10000 }, Case { 1, 1000 } })
    {
        XSystemSetting::C_Singleton.thirdPartyPeriodicRead = c.seconds;
        // Raised first, so that finding it down afterwards shows the reset lowered it.
        manager->XsetPeriodicRead (true);
        manager->XresetPeriodicRead();

        EXPECT_FALSE (manager->XisPeriodicRead()) << c.seconds;
        EXPECT_EQ (manager->XgetPeriodicReadCountdown(), c.countdown) << c.seconds;
    }

    // 1 s: every tick runs the countdown out; a pass is due only with the flag.
    const auto passes = manager->XgetNumPeriodicReadPasses();
    manager->XtimerCallback();
    // The counter belongs to the shared manager and may already have moved in another test, so it
    // is compared with the value read just before the tick.
    EXPECT_EQ (manager->XgetNumPeriodicReadPasses(), passes);

    manager->XsetPeriodicRead (true);
    manager->XtimerCallback();
    EXPECT_EQ (manager->XgetNumPeriodicReadPasses(), passes + 1);
    // The countdown that ran out has been loaded again from the setting, ready for the next round.
    EXPECT_EQ (manager->XgetPeriodicReadCountdown(), 1000);

    // Three seconds load 3000 and one tick takes 1000 off, which leaves 2000.
    XSystemSetting::C_Singleton.thirdPartyPeriodicRead = 3;
    manager->XresetPeriodicRead();
    manager->XtimerCallback();
    EXPECT_EQ (manager->XgetPeriodicReadCountdown(), 2000);
}

TEST (XDSPProxyManager, TextIdIsTheModuleNameAndTheUnsignedKeyHashedByTheFramework)
{
    // Name and key are joined with nothing between them, so different pairs can meet in one id:
    // "A1" with key 7 and "A" with key 17 both give "A17". The fixture test below uses that very
    // pair.
    EXPECT_EQ (XDSPProxyManager::XgetParamTextId ("AB", 7), "AB7");
    EXPECT_EQ (XDSPProxyManager::XgetParamTextId ("Gain", 255), "Gain255");
    // h = h * 101 + c over "AB7": ((65 * 101) + 66) * 101 + 55
    EXPECT_EQ (juce::String ("AB7").hashCode64(), (juce::int64) ((65 * 101 + 66) * 101 + 55));
}

TEST (XDSPProxyManager, FixtureLibrariesTakeEveryControlLogicTypeAndNoIntegerDSPParameter)
{
    XLogCapture log;
    XDSPDefinitionLibrary dsp;
    XCTLDefinitionLibrary ctl;
    ASSERT_TRUE (dsp.XloadLibraryText (fixtureText ("DspLibraryDuplicate.xml")));
    ASSERT_TRUE (ctl.XloadLibraryText (fixtureText ("CtlLibrary.xml")));

    auto* manager = XDSPProxyManager::XgetInstance();
    // The cache is shared, and entries from an earlier test would spoil the count below.
    manager->XclearParamDataTypeCache();
    // The flag marks the control-logic pass, which takes parameters of every type; the DSP pass
    // after it leaves integers out. An id already present keeps its first type, so swapping the
    // two calls would change what "Logic4" holds.
    manager->XaddParamDataTypes (sortedIds (ctl), [&] (juce::uint32 id) { return ctl.XgetDefinition (id); }, true);
    manager->XaddParamDataTypes (sortedIds (dsp), [&] (juce::uint32 id) { return dsp.XgetDefinition (id); }, false);

    // The three are "Logic3", "Logic4" and "A17", looked up next, so nothing else got in.
    EXPECT_EQ (manager->XgetNumCachedParamDataTypes(), 3);
    EXPECT_EQ (cachedType ("Logic3"), XVALUE_TYPE_INT);
    EXPECT_EQ (cachedType ("Logic4"), XVALUE_TYPE_TEXT);    // the control-logic pass runs first
    EXPECT_EQ (cachedType ("A17"), XVALUE_TYPE_DOUBLE);   // "A1" key 7 came first; "A" key 17 is the duplicate
    EXPECT_FALSE (isCached ("A18"));

    // The log names the parameter that lost, with module and key apart: "A : 17" and not the
    // joined "A17".
    EXPECT_TRUE (log.contains ("XDSPProxyManager->XconstructParamDataTypeCache: duplicate parameter ID A : 17"));
    EXPECT_TRUE (log.contains ("XDSPProxyManager->XconstructParamDataTypeCache: duplicate parameter ID Logic : 4"));
    EXPECT_FALSE (log.contains ("duplicate parameter ID A1"));
}

TEST (XDSPProxyManager, CacheFromTheEmbeddedLibraries)
{
    ScopedLibraries libraries;
    auto& catalogue = XDefinitionLibraryManager::C_Singleton;
    // Both libraries have to be loaded before the cache is built from them, and a failed load ends
    // the test here because the counts would mean nothing. The libraries are emptied even then, by
    // the scoped object's destructor.
    ASSERT_TRUE (catalogue.ctlLibrary.XloadLibraryXML ("KavrelCTLComponentConf_xml"));
    ASSERT_TRUE (catalogue.dspLibrary.XloadLibraryXML ("KavrelDSPComponentConf_xml"));

    // Capturing starts after the loading, so the search for duplicates sees only what building the
    // cache logs.
    XLogCapture log;
    auto* manager = XDSPProxyManager::XgetInstance();
    manager->XconstructParamDataTypeCache();

    // 197 control-logic entries and the 162 DSP parameters whose values are
    // not integers; an integer parameter needs no entry.
    EXPECT_EQ (manager->XgetNumCachedParamDataTypes(), 359);
    EXPECT_FALSE (isCached ("PEQ____00"));
    EXPECT_EQ (cachedType ("LIN____C0"), XVALUE_TYPE_BOOL);
    EXPECT_EQ (cachedType ("NIN____C0"), XVALUE_TYPE_DOUBLE);
    EXPECT_EQ (cachedType ("BIN____C0"), XVALUE_TYPE_BINARY);
    EXPECT_EQ (cachedType ("PELMNLG06"), XVALUE_TYPE_BINARY);
    // No two parameters share a text id here, which is why the total is the plain sum 197 + 162 =
    // 359.
    EXPECT_FALSE (log.contains ("duplicate parameter ID"));
}
