/*
 * Checks the way from an object id to a finished object: a static table maps id ranges to a class
 * name, a view id and extras, and a factory calls the constructor registered under that name. Ids
 * without a row get a reason for the refusal instead. Fake classes stand in for the model and
 * record what the factory did to them, so the order of its steps can be read off afterwards. Most
 * tests use a factory of their own, while refusals are checked through the text in the log.
 */
#include <base/core/XBaseObject.h>
#include <base/core/XLogRepeatLimiter.h>
#include <base/core/XObjectFactory.h>
#include <base/parameters/XUniqueID.h>
#include <base/parameters/XUniqueName.h>

#include <KavrelTestSupport.h>

#include <base/identities/XDeviceID.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <memory>
#include <vector>

namespace
{
    constexpr KavrelObjectID none = XOBJECT_ID_NONE;
    constexpr uint8_t noExtras = XEXTRAS_NONE;
    constexpr uint8_t objectFactoryNames = XEXTRAS_UNIQUE_NAME;
    // Doubles as the mask of the bits a row may carry: anything outside it fails the table test.
    constexpr uint8_t both = XEXTRAS_UNIQUE_NAME | XEXTRAS_ID_POOL;

    // Both ranges include their ends. The table test holds these bounds against each row that
    // names a view, so a view added outside them fails there until they are widened.
    bool isViewID (KavrelObjectID id)
    {
        return (id >= 400000 && id <= 420003) || (id >= 500000 && id <= 501324);
    }

    juce::StringArray logLines (const XLogCapture& log)
    {
        // The trailing line end is cut first, so the number of entries equals the number of lines
        // written.
        return juce::StringArray::fromLines (log.text().trimEnd());
    }

    /** The message as the log shows it: after the level marker, to the end of the line. */
    bool lineCarries (const juce::String& line, XObjectRefusal reason, KavrelObjectID id)
    {
        // The marker in front and the end of the line behind pin the whole message, so id 37 is
        // not mistaken for 137 or 370.
        return line.endsWith (juce::String ("* ") + XObjectFactory::XrefusalMessage (reason) + juce::String (id));
    }

    //==============================================================================
    /** Stands in for any model class: records what the factory had set when
        initialisation ran, and sets a GUI id of its own that the factory must
        override. */
    struct FakeObject : public XBaseObject
    {
        // The static counter lets a test prove that a refused id never got as far as a
        // constructor.
        explicit FakeObject (const XObjectExtra& e) : extra (e) { ++constructed; }

        void XobjectInitialize() override
        {
            XBaseObject::XobjectInitialize();
            ++initialised;
            // Copies what is set at this moment. The members may be changed later, so only the
            // copies tell whether the id and the owner were in place before initialisation.
            idAtInitialise = objectID;
            ownerAtInitialise = owner;
            // An arbitrary value. If it is still there after creation, the factory set the view id
            // too early or not at all.
            guiObjectID = 123456;
        }

        // Has the signature the factory registers. The object is made with new, and the caller of
        // XcreateObject takes ownership of it.
        static XBaseObject* create (const XObjectExtra& e) { return new FakeObject (e); }

        XObjectExtra extra;
        int initialised = 0;
        KavrelObjectID idAtInitialise = 0;
        const XBaseObject* ownerAtInitialise = nullptr;

        // Counts over all tests of the process, so compare it with a value taken beforehand and
        // not with zero.
        static inline int constructed = 0;
    };

    /** A container that already holds a name set and a pool, so that replacing
        them can be seen. */
    struct FakeContainer : public FakeObject,
                           public XObjectContainerExtras
    {
        explicit FakeContainer (const XObjectExtra& e) : FakeObject (e)
        {
            nameSet = std::make_unique<XUniqueName>();
            // The used name and the last id of 77 mark the original set and pool. A fresh set does
            // not know "Gain" and a fresh pool stands at 1.
            nameSet->XaddName ("Gain");
            pool = std::make_unique<XUnique32BitID> (77);
        }

        // Takes ownership and drops the earlier set. The counters tell a set given twice from one
        // given once, which the pointer alone would not.
        void XsetUniqueNameSet (std::unique_ptr<XUniqueName> n) override   { nameSet = std::move (n); ++nameSetsGiven; }
        void XsetUnique32BitIDPool (std::unique_ptr<XUnique32BitID> p) override { pool = std::move (p); ++poolsGiven; }

        static XBaseObject* create (const XObjectExtra& e) { return new FakeContainer (e); }

        std::unique_ptr<XUniqueName> nameSet;
        std::unique_ptr<XUnique32BitID> pool;
        int nameSetsGiven = 0, poolsGiven = 0;
    };

    // For a registered constructor that fails, which must be told apart from a class without any
    // constructor.
    XBaseObject* createNothing (const XObjectExtra&) { return nullptr; }
}

//==============================================================================
TEST (XObjectIDTable, RowsAreSortedDisjointNamedAndPointAtViews)
{
    auto* rows = XObjectIDTable::rows();
    const auto n = XObjectIDTable::numRows();
    // With an empty table the loop below would check nothing and still pass.
    ASSERT_GT (n, 0u);

    for (size_t i = 0; i < n; ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.first);

        EXPECT_LE (row.first, row.last);
        EXPECT_GT (row.first, 0);
        // An ASSERT, because strlen on a null pointer is undefined and the test must stop before
        // it.
        ASSERT_NE (row.className, nullptr);
        EXPECT_GT (std::strlen (row.className), 0u);
        EXPECT_EQ (row.extras & ~both, 0);

        if (i > 0)
        {
            // Comparing the end of one row with the start of the next covers both order and
            // overlap, as each row is known to run from low to high. Equal values fail too: an id
            // belongs to one row.
            EXPECT_LT (rows[i - 1].last, row.first);
        }

        // A twin is a view, and views have no twin of their own.
        if (isViewID (row.first))
        {
            EXPECT_EQ (row.guiObjectID, none);
        }

        if (row.guiObjectID != none)
        {
            EXPECT_TRUE (isViewID (row.guiObjectID));
            // The view has to be in the table itself, or an object would name a view that cannot
            // be created.
            auto* view = XObjectIDTable::findRow (row.guiObjectID);
            ASSERT_NE (view, nullptr);
            EXPECT_EQ (view->guiObjectID, none);
        }

        // Compares addresses, so both ends of the range must lead to this very row and not to one
        // that merely looks the same.
        EXPECT_EQ (XObjectIDTable::findRow (row.first), &row);
        EXPECT_EQ (XObjectIDTable::findRow (row.last), &row);
        EXPECT_EQ (XObjectIDTable::refusalOf (row.last), XObjectRefusal::none);
    }

    auto* refusals = XObjectIDTable::refusalRows();
    const auto numRefusals = XObjectIDTable::numRefusalRows();
    ASSERT_GT (numRefusals, 0u);

    for (size_t i = 0; i < numRefusals; ++i)
    {
        const auto& refusal = refusals[i];
        SCOPED_TRACE (refusal.first);

        EXPECT_LE (refusal.first, refusal.last);
        // Only two reasons are stored. An id that is in neither table is answered with unknown, so
        // a row with that reason would be pointless.
        EXPECT_TRUE (refusal.reason == XObjectRefusal::notYetImplemented || refusal.reason == XObjectRefusal::dspProcessor);

        if (i > 0)
        {
            EXPECT_LT (refusals[i - 1].last, refusal.first);
        }

        // Each refused range must lie wholly before or wholly behind each row. An overlap would
        // make one id both creatable and refused.
        for (size_t r = 0; r < n; ++r)
            EXPECT_TRUE (rows[r].last < refusal.first || rows[r].first > refusal.last) << rows[r].first;

        EXPECT_EQ (XObjectIDTable::refusalOf (refusal.first), refusal.reason);
        EXPECT_EQ (XObjectIDTable::refusalOf (refusal.last), refusal.reason);
    }
}

TEST (XObjectIDTable, GoldenRows)
{
    // The expected content of one row, with the id being any id inside the range and not
    // necessarily its start.
    struct Golden { KavrelObjectID id; const char* className; KavrelObjectID gui; uint8_t extras; };

    // Samples written out by hand, so that a slip in the table is not repeated in the expectation.
    // A deliberate change to a listed class, view or extras has to be made here as well.
    const Golden golden[] =
    {
        // DSP module kinds
        { 1,       "XDSPCompilableComponent",                   500000, noExtras },
        { 36,      "XDSPCompilableComponent",                   500000, noExtras },
        { 137,     "XDSPCompilableComponent",                   500002, noExtras },
        { 138,     "XDSPCompilableComponent",                   500002, noExtras },
        { 3,       "XDSPAudioIOModuleComponent",                500001, noExtras },
        { 64,      "XDSPNetworkIOModuleComponent",              500001, noExtras },
        { 121,     "XDSPLogicIOModuleComponent",                500001, noExtras },
        { 123,     "XDSPControlIOModuleComponent",              500001, noExtras },
        { 2068,    "XAWDSPModuleComponent",                     500008, noExtras },
        { 64000,   "XDSPFeedbackModuleComponent",               500007, noExtras },
        { 65505,   "XDSPRelayPhysicalOutputCardComponent",      500002, noExtras },
        { 65517,   "XDSPActionTriggerCompilableComponent",      500000, noExtras },
        { 65520,   "XDSPTriggerActionIOCardComponent",          500003, noExtras },
        { 65527,   "XDSPAudioPhysicalIOCardComponent",          500002, noExtras },
        { 65531,   "XDSPCompilableComponent",                   500000, noExtras },
        // system components
        { 65532,   "XSystemComponent",                          501000, noExtras },
        { 65533,   "XSystemComponent",                          501000, noExtras },
        { 65534,   "XSystemComponent",                          501000, noExtras },
        { 70010,   "XDrawingLabelComponent",                    501304, noExtras },
        { 70017,   "XDrawingEllipseComponent",                  501315, noExtras },
        { 78000,   "XSystemComponent",                          501000, noExtras },
        // presets and schedules
        { 78102,   "XProjectScheduleContainer",                 none,   objectFactoryNames },
        { 114000,  "XProjectThirdPartyControlComponent",        none,   noExtras },
        { 114001,  "XProjectScheduleComponent",                 none,   noExtras },
        // general IO points and links
        { 80002,   "XSystemIO",                                 501101, noExtras },
        { 80003,   "XCompilableIO",                             500150, noExtras },
        { 90002,   "XSystemLink",                               501201, noExtras },
        // widgets
        { 112021,  "XControlDialComponent",                     501301, noExtras },
        { 113002,  "XControlMeterComponent",                    501302, noExtras },
        { 116006,  "XControlCTLTextEditorComponent",            501322, noExtras },
        // containers
        { 130001,  "XProjectContainer",                         none,   both },
        { 130003,  "XControlPanelPCContainer",                  none,   noExtras },
        { 130005,  "XSchematicContainer",                       none,   both },
        { 130012,  "XOstrevinTouchDevice",                      400004, objectFactoryNames },
        { 130023,  "DravoPanelContainer",                       none,   noExtras },
        { 130027,  "XControlPanelLuaContainer",                 none,   noExtras },
        // console device models, mini pages, display and editors
        { 200000,  "XQevConsoleDevice",                         400001, objectFactoryNames },
        { 200238,  "XQevConsoleDevice",                         400001, objectFactoryNames },
        { 210005,  "XControlPanelMiniContainer",                none,   noExtras },
        { 215000,  "XControlDisplay",                           none,   noExtras },
        { 220005,  "XMiniControlPanelEditor",                   none,   noExtras },
        { 220021,  "XLuaDriverEditor",                          none,   noExtras },
        { 230000,  "XModulePreset",                             none,   noExtras },
        { 231002,  "XDSPComponentEditingAttributes",            none,   noExtras },
        // IO point and link kinds
        { 280000,  "XLocalAudioIO",                             500102, noExtras },
        { 280020,  "XSystemUSBIO",                              501116, noExtras },
        { 290013,  "XSystemDanteConnectionDetailLink",          501212, noExtras },
        { 290017,  "XSystemUSBLink",                            501213, noExtras },
        // proxies and physical devices
        { 300014,  "XPelmorWanDeviceProxy",                     none,   noExtras },
        { 300016,  "XHalvercottDSPDeviceProxy",                 none,   noExtras },
        { 310004,  "XDSPHalvercottProxy",                       none,   noExtras },
        { 320000,  "XPhysicalDevice",                           400000, noExtras },
        { 320006,  "XOstrevinSMPhysicalDevice",                 400005, noExtras },
        { 320011,  "XGlivenPhysicalDevice",                     400009, noExtras },
        { 320014,  "XZNBQuiloPhysicalDevice",                   400013, noExtras },
        { 320015,  "XHalvercottDSPPhysicalDevice",              400015, noExtras },
        // views
        { 400008,  "XPelmorDSPDeviceGUIComponent",              none,   noExtras },
        { 400014,  "XPelmorDSPDeviceGUIComponent",              none,   noExtras },
        { 410013,  "XNVHalvercottDSPDeviceGUIComponent",        none,   noExtras },
        { 420001,  "XDVDanteDetailGUIComponent",                none,   noExtras },
        { 500003,  "XGUIDSPPhysicalIOCardComponent",            none,   noExtras },
        { 500253,  "XGUICTLByteStreamLink",                     none,   noExtras },
        { 501000,  "XGUISystemComponent",                       none,   noExtras },
        { 501206,  "XGUISystemNetworkLink",                     none,   noExtras },
        { 501213,  "XGUISystemLink",                            none,   noExtras },
        { 501324,  "XGUIDrawingPanelLogoutButtonComponent",     none,   noExtras },
        // IO cards
        { 600000,  "XDeviceIOCard",                             none,   noExtras },
        { 600143,  "XDeviceIOCard",                             none,   noExtras },
        { 601098,  "XDeviceIOCard",                             none,   noExtras },
        // device models
        { 700700,  "XPelmorDSPDevice",                          400008, noExtras },
        { 701001,  "XPelmorDSPDevice",                          400008, noExtras },
        { 702100,  "XPelmorDSPDevice",                          400008, noExtras },
        { 701008,  "XPelmorDSPDevice",                          400008, objectFactoryNames },
        { 701011,  "XPelmorDSPDevice",                          400008, objectFactoryNames },
        { 701016,  "XPelmorDSPDevice",                          400008, objectFactoryNames },
        { 701204,  "XOstrevinDSPDevice",                        400002, noExtras },
        { 700057,  "XDanteDevice",                              400007, noExtras },
        { 700164,  "XOstrevinSMDevice",                         400006, noExtras },
        { 701000,  "XOstrevinPCDevice",                         400005, objectFactoryNames },
        { 700642,  "XOstrevinTouchDevice",                      400004, objectFactoryNames },
        { 700480,  "XOstrevinMiniDevice",                       400003, noExtras },
        { 701152,  "XPelmorControlDevice",                      400009, objectFactoryNames },
        { 701036,  "XGenericDevice",                            400012, noExtras },
        { 701005,  "X3rdPartyDevice",                           400010, noExtras },
        { 701021,  "XDravoDevice",                              400013, objectFactoryNames },
        { 701030,  "XPelmorZNBIODevice",                        400014, objectFactoryNames },
        { 701026,  "XZNBQuiloDevice",                           400013, objectFactoryNames },
        { 701501,  "XHalvercottDSPDevice",                      400015, noExtras },
        { 702000,  "XDanteConnectionDetailDevice",              420001, noExtras },
        // control-logic blocks
        { 800000,  "XCTLLogicIOModuleComponent",                500005, noExtras },
        { 800006,  "XCTLBinaryIOModuleComponent",               500005, noExtras },
        { 800007,  "XCTLBUDPIO_CComponent",                     500004, noExtras },
        { 800602,  "XCTLBFB____CComponent",                     500006, noExtras },
        { 800603,  "XCTLLSTORE_CComponent",                     500004, noExtras },
        { 800800,  "XCTLULUA___CComponent",                     500004, noExtras },
        // Dante and Lua-driven devices
        { 900001,  "XDanteDevice",                              400007, noExtras },
        { 1500000, "XDanteDevice",                              400007, noExtras },
        { 1999999, "XDanteDevice",                              400007, noExtras },
        { 4000123, "XDanteLuaDevice",                           400007, noExtras },
        { 5999999, "XDanteLuaDevice",                           400007, noExtras },
    };

    for (const auto& g : golden)
    {
        SCOPED_TRACE (g.id);
        auto* row = XObjectIDTable::findRow (g.id);
        ASSERT_NE (row, nullptr);
        // Compares the characters, as two equal literals need not share an address.
        EXPECT_STREQ (row->className, g.className);
        EXPECT_EQ (row->guiObjectID, g.gui);
        EXPECT_EQ (row->extras, g.extras);
        EXPECT_EQ (XObjectIDTable::refusalOf (g.id), XObjectRefusal::none);
    }
}

TEST (XObjectIDTable, GoldenRefusals)
{
    using R = XObjectRefusal;
    // Several ids sit right behind the end of a valid range: 36 has a row and 37 is unknown, and
    // the same goes for 200238 and 200239. 610017 and 610018 mark the end of a refused range.
    // Negative ids and the limits of int must be answered as unknown too.
    const struct { KavrelObjectID id; XObjectRefusal reason; } golden[] =
    {
        { 0, R::notYetImplemented },       { 120000, R::notYetImplemented },  { 130000, R::notYetImplemented },
        { 130018, R::notYetImplemented },  { 220016, R::notYetImplemented },  { 230002, R::notYetImplemented },
        { 240040, R::notYetImplemented },  { 243020, R::notYetImplemented },  { 245001, R::notYetImplemented },
        { 245010, R::notYetImplemented },  { 310000, R::notYetImplemented },  { 2000000, R::notYetImplemented },
        { 3999999, R::notYetImplemented },
        { 610000, R::dspProcessor },       { 610017, R::dspProcessor },
        { 9999999, R::unknown },  { 37, R::unknown },      { 65535, R::unknown },   { 65999, R::unknown },
        { 200239, R::unknown },   { 245002, R::unknown },  { 245009, R::unknown },  { 600036, R::unknown },
        { 600099, R::unknown },   { 610018, R::unknown },  { 701046, R::unknown },  { 701099, R::unknown },
        { 6000000, R::unknown },  { -5, R::unknown },      { INT_MIN, R::unknown }, { INT_MAX, R::unknown },
    };

    for (const auto& g : golden)
    {
        SCOPED_TRACE (g.id);
        // A refused id must have no row, whatever the reason, so the two lookups cannot contradict
        // each other.
        EXPECT_EQ (XObjectIDTable::findRow (g.id), nullptr);
        EXPECT_EQ (XObjectIDTable::refusalOf (g.id), g.reason);
    }
}

//==============================================================================
TEST (XObjectFactory, CreatesRegisteredClassesWithIdOwnerGuiAndExtra)
{
    XObjectFactory factory;
    EXPECT_TRUE (factory.XregisterClass ("XDSPCompilableComponent", FakeObject::create));
    EXPECT_TRUE (factory.XregisterClass ("XDanteDevice", FakeObject::create));
    EXPECT_TRUE (factory.XregisterClass ("XDanteLuaDevice", FakeObject::create));
    EXPECT_TRUE (factory.XisRegistered ("XDanteDevice"));
    // The class is in the table but was not registered here, and being in the table alone does not
    // count.
    EXPECT_FALSE (factory.XisRegistered ("XPelmorDSPDevice"));

    FakeObject owner (nullptr);
    XDeviceID boundDevice;

    // Ids 1 and 137 belong to the same class but have different views: the view comes from the
    // row, not from the class.
    const struct { KavrelObjectID id; KavrelObjectID gui; } cases[] =
    {
        { 1, 500000 }, { 137, 500002 }, { 1500000, 400007 }, { 4000123, 400007 }, { 701002, 400007 }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        // The bound device is passed as an extra and has to arrive at the constructor as the same
        // pointer, which is checked below.
        std::unique_ptr<XBaseObject> object (factory.XcreateObject (c.id, &owner, &boundDevice));
        auto* fake = dynamic_cast<FakeObject*> (object.get());
        ASSERT_NE (fake, nullptr);

        EXPECT_EQ (fake->objectID, c.id);
        EXPECT_EQ (fake->owner, &owner);
        EXPECT_EQ (fake->extra.XgetIdentity(), &boundDevice);
        // Initialisation must run exactly once, and after the id and the owner are set, as a model
        // class may rely on both while it initialises.
        EXPECT_EQ (fake->initialised, 1);
        EXPECT_EQ (fake->idAtInitialise, c.id);
        EXPECT_EQ (fake->ownerAtInitialise, &owner);
        // Initialisation left 123456 here, so the row's value proves that the view id is written
        // after it.
        EXPECT_EQ (fake->guiObjectID, c.gui);
    }

    std::unique_ptr<XBaseObject> ownerless (factory.XcreateObject (2, nullptr, nullptr));
    ASSERT_NE (ownerless, nullptr);
    EXPECT_EQ (ownerless->owner, nullptr);
    // A null pointer must arrive as an empty extra and not as one that holds a null object.
    EXPECT_TRUE (static_cast<FakeObject*> (ownerless.get())->extra.XisEmpty());
}

TEST (XObjectFactory, GivesContainersTheExtrasOfTheirRow)
{
    XObjectFactory factory;

    for (auto* name : { "XProjectContainer", "XSchematicContainer", "XControlPanelPCContainer",
                        "XProjectScheduleContainer", "XOstrevinTouchDevice" })
        ASSERT_TRUE (factory.XregisterClass (name, FakeContainer::create));

    // The flags repeat the extras of each id's row. 130003 has none, so a container created from
    // it must keep what it already had.
    const struct { KavrelObjectID id; bool nameSet; bool pool; } cases[] =
    {
        { 130001, true, true }, { 130005, true, true }, { 130003, false, false },
        { 78102, true, false }, { 130017, true, false }, { 130012, true, false }, { 700104, true, false }
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        std::unique_ptr<XBaseObject> object (factory.XcreateObject (c.id, nullptr, nullptr));
        auto* container = dynamic_cast<FakeContainer*> (object.get());
        ASSERT_NE (container, nullptr);

        // A container is given each extra once at most, and not at all when its row does not ask
        // for it.
        EXPECT_EQ (container->nameSetsGiven, c.nameSet ? 1 : 0);
        EXPECT_EQ (container->poolsGiven, c.pool ? 1 : 0);

        // A new set is empty and a new pool starts at 1; what the container held
        // before is either kept untouched or replaced.
        ASSERT_NE (container->nameSet, nullptr);
        // The name is still in use exactly when the original set was left alone.
        EXPECT_EQ (container->nameSet->XisNameUsed ("Gain"), ! c.nameSet);
        ASSERT_NE (container->pool, nullptr);
        EXPECT_EQ (container->pool->XgetLastID(), c.pool ? 1u : 77u);
    }

    // A plain object on a row with extras is simply not given them.
    ASSERT_TRUE (factory.XregisterClass ("XProjectContainer", FakeObject::create));
    // The registration above replaced the fake container, so the same id now makes an object that
    // cannot take extras. It must still be created.
    std::unique_ptr<XBaseObject> plain (factory.XcreateObject (130001, nullptr, nullptr));
    EXPECT_NE (plain, nullptr);
}

TEST (XObjectFactory, RefusesAndLogsWithoutConstructing)
{
    XLogCapture log (XLOG_ERROR);
    XObjectFactory factory;
    ASSERT_TRUE (factory.XregisterClass ("XDSPCompilableComponent", FakeObject::create));
    ASSERT_TRUE (factory.XregisterClass ("XModulePreset", createNothing));
    // Taken after the registrations, so that a registration which constructed something by itself
    // would not be blamed on the refusals.
    const int constructedBefore = FakeObject::constructed;

    using R = XObjectRefusal;
    // 80000 differs from the others: it has a row in the table, but its class is not registered
    // here. The answer is the same as for an id that is refused as not yet implemented.
    const struct { KavrelObjectID id; XObjectRefusal reason; } cases[] =
    {
        { 0, R::notYetImplemented }, { 245001, R::notYetImplemented }, { 80000, R::notYetImplemented },
        { 610000, R::dspProcessor },
        { 37, R::unknown }, { 9999999, R::unknown }, { 245002, R::unknown }, { -5, R::unknown },
    };

    for (const auto& c : cases)
        EXPECT_EQ (factory.XcreateObject (c.id, nullptr, nullptr), nullptr) << c.id;

    EXPECT_EQ (FakeObject::constructed, constructedBefore);

    // The complete texts, as written in the log.
    const auto lines = logLines (log);
    // Each refusal must write one line. Lines that differ only in digits count as one kind for the
    // repeat limiter, but no reason comes up more than four times here, well below the 10 it
    // admits.
    ASSERT_EQ (lines.size(), (int) std::size (cases));

    for (int i = 0; i < lines.size(); ++i)
        EXPECT_TRUE (lineCarries (lines[i], cases[i].reason, cases[i].id)) << lines[i];

    EXPECT_TRUE (lines[0].endsWith ("* XBaseObject->XcreateObject: Not Yet Implemented object ID 0"));
    EXPECT_TRUE (lines[3].endsWith ("* XBaseObject->XcreateObject: Should not instantiate DSP Processor Object object ID 610000"));
    EXPECT_TRUE (lines[4].endsWith ("* XBaseObject->XcreateObject: Unknown object ID 37"));
    EXPECT_TRUE (lines[7].endsWith ("* XBaseObject->XcreateObject: Unknown object ID -5"));

    // A constructor that yields nothing is a failure value, not a crash.
    EXPECT_EQ (factory.XcreateObject (230000, nullptr, nullptr), nullptr);
    EXPECT_EQ (logLines (log).size(), lines.size() + 1);
}

TEST (XObjectFactory, RegistrationNeedsAClassOfTheTable)
{
    XLogCapture log (XLOG_ERROR);
    XObjectFactory factory;

    // A name has to occur in the table, even if a class of that name exists: XBaseObject is real
    // but no row names it. An empty or null name fails as well.
    EXPECT_FALSE (factory.XregisterClass ("XNoSuchClass", FakeObject::create));
    EXPECT_FALSE (factory.XregisterClass ("XBaseObject", FakeObject::create));
    EXPECT_FALSE (factory.XregisterClass ("", FakeObject::create));
    EXPECT_FALSE (factory.XregisterClass (nullptr, FakeObject::create));
    // The class name is good but the constructor is null, and the class must stay unregistered.
    EXPECT_FALSE (factory.XregisterClass ("XIO", nullptr));
    EXPECT_FALSE (factory.XisRegistered ("XNoSuchClass"));
    EXPECT_FALSE (factory.XisRegistered ("XIO"));
    EXPECT_FALSE (factory.XisRegistered (nullptr));
    // One line for each of the five failed registrations. The three queries after them must write
    // nothing.
    EXPECT_EQ (logLines (log).size(), 5);
    EXPECT_TRUE (log.contains ("XNoSuchClass"));

    // A later registration replaces an earlier one.
    ASSERT_TRUE (factory.XregisterClass ("XIO", createNothing));
    ASSERT_TRUE (factory.XregisterClass ("XIO", FakeObject::create));
    std::unique_ptr<XBaseObject> io (factory.XcreateObject (80000, nullptr, nullptr));
    // The first registration would have given null, so an object here shows that the second one
    // took its place.
    ASSERT_NE (io, nullptr);
    EXPECT_EQ (io->guiObjectID, 500100);
}

TEST (XObjectFactory, UnregisteringRefusesEveryRowOfTheClassAgain)
{
    XLogCapture log (XLOG_ERROR);
    XObjectFactory factory;

    // The class owns two id ranges; both follow the registration.
    ASSERT_TRUE (factory.XregisterClass ("XControlPanelEditor", FakeObject::create));
    // Gives back the function that was registered, or null for a class that has none, such as the
    // mini editor on the next line.
    EXPECT_EQ (factory.XgetConstructor ("XControlPanelEditor"), FakeObject::create);
    EXPECT_EQ (factory.XgetConstructor ("XMiniControlPanelEditor"), nullptr);

    EXPECT_TRUE (factory.XunregisterClass ("XControlPanelEditor"));
    EXPECT_FALSE (factory.XisRegistered ("XControlPanelEditor"));
    EXPECT_EQ (factory.XgetConstructor ("XControlPanelEditor"), nullptr);

    // These ids lie on both sides of 220005, which belongs to the mini editor, so the two ranges
    // of the class are each tried.
    for (KavrelObjectID id : { 220002, 220004, 220006, 220013 })
    {
        EXPECT_EQ (factory.XcreateObject (id, nullptr, nullptr), nullptr) << id;
        EXPECT_TRUE (log.contains ("XBaseObject->XcreateObject: Not Yet Implemented object ID " + juce::String (id))) << id;
    }

    // Unregistering what was never registered is harmless; an unknown class is logged.
    EXPECT_TRUE (factory.XunregisterClass ("XControlPanelEditor"));
    EXPECT_FALSE (factory.XunregisterClass ("XNoSuchClass"));
    EXPECT_FALSE (factory.XunregisterClass (nullptr));
    EXPECT_TRUE (log.contains ("XObjectFactory::XunregisterClass: Unknown class Class=\"XNoSuchClass\""));
    EXPECT_EQ (factory.XgetConstructor (nullptr), nullptr);
}

TEST (XObjectFactory, EveryRowIsNotYetImplementedWithoutRegistrations)
{
    XLogCapture log (XLOG_ERROR);

    // One line per row, however alike they read.
    XLogRepeatLimiter::C_enabled = false;
    // Switches the limiter back on from a destructor, because a failed ASSERT returns from the
    // test at once and would skip a plain statement at the end.
    struct XLimitAgain { ~XLimitAgain() { XLogRepeatLimiter::C_enabled = true; } } limitAgain;
    std::vector<KavrelObjectID> ids;

    for (size_t i = 0; i < XObjectIDTable::numRows(); ++i)
    {
        const auto& row = XObjectIDTable::rows()[i];
        ids.push_back (row.first);

        // A row that covers a single id is tried once, so that the number of ids matches the
        // number of lines.
        if (row.last != row.first)
            ids.push_back (row.last);
    }

    // Goes through the static function and not through a factory of the test's own, so it holds
    // only while no class is registered behind that function in this process.
    for (auto id : ids)
        EXPECT_EQ (XBaseObject::XcreateObject (id, nullptr, nullptr), nullptr) << id;

    const auto lines = logLines (log);
    // An ASSERT, as the loop below uses one index for both lists.
    ASSERT_EQ ((size_t) lines.size(), ids.size());

    for (size_t i = 0; i < ids.size(); ++i)
        EXPECT_TRUE (lineCarries (lines[(int) i], XObjectRefusal::notYetImplemented, ids[i])) << lines[(int) i];
}

//==============================================================================
namespace
{
    // An object whose first base is not XBaseObject, as the containers are:
    // its address is not that of its XBaseObject part.
    struct ListenerFirst
    {
        // Being polymorphic and having a member, this base takes up room, which pushes the second
        // base away from the start of the object.
        virtual ~ListenerFirst() = default;
        int heard = 0;
    };

    struct ShownObject : public ListenerFirst,
                         public XBaseObject
    {
    };
}

TEST (XObjectExtra, GivesBackTheObjectItWasHandedWhereverItsBaseSits)
{
    ShownObject shown;
    // Makes sure the test tests something: if the two addresses were equal, a wrong conversion
    // would go unnoticed.
    ASSERT_NE (static_cast<const void*> (&shown), static_cast<const void*> (static_cast<XBaseObject*> (&shown)));

    const XObjectExtra extra (&shown);
    // The pointer has to be converted to its base while its type is still known. Keeping the plain
    // address would give back one that points at the listener part.
    EXPECT_EQ (extra.XgetObject(), static_cast<XBaseObject*> (&shown));
    // Leads from the base back to the whole object, which works only if the base pointer is a true
    // one.
    EXPECT_EQ (dynamic_cast<ShownObject*> (extra.XgetObject()), &shown);

    // Another kind than the one handed over is not there.
    EXPECT_EQ (extra.XgetIdentity(), nullptr);
    EXPECT_EQ (extra.XgetBoard(), nullptr);
    EXPECT_EQ (extra.XgetPhysicalDevice(), nullptr);

    XDeviceID identity;
    const XObjectExtra other (&identity);
    // The same the other way round: an extra made from an identity must not offer it as an object.
    EXPECT_EQ (other.XgetIdentity(), &identity);
    EXPECT_EQ (other.XgetObject(), nullptr);

    EXPECT_TRUE (XObjectExtra (nullptr).XisEmpty());
    // An extra made without an argument holds nothing, just like one made from null.
    EXPECT_EQ (XObjectExtra().XgetObject(), nullptr);

    // Only the families' pointers convert; an untyped one does not.
    static_assert (std::is_convertible_v<ShownObject*, XObjectExtra>);
    // Checked when the test is compiled. A void pointer would lose the type that the conversion
    // above depends on, so it must not be accepted, and neither must a pointer to an unrelated
    // type.
    static_assert (std::is_convertible_v<XDeviceID*, XObjectExtra>);
    static_assert (! std::is_convertible_v<const void*, XObjectExtra>);
    static_assert (! std::is_convertible_v<void*, XObjectExtra>);
    static_assert (! std::is_convertible_v<int*, XObjectExtra>);
}
