#include "XDSPTestSupport.h"

#include <model/dsp/XDSPCompilableComponent.h>

#include <base/images/XDSPPelmorNetlist.h>
#include <base/parameters/XUniqueAudioIOBufferID.h>
#include <base/parameters/XUniqueLogicIOBufferID.h>

namespace
{
    using DspCompilableComponentMap = std::map<juce::int16, juce::int16>;

    std::unique_ptr<XDSPCompilableComponent> module (KavrelObjectID id, int channels = 0, int dspType = 1)
    {
        return XmakeModule<XDSPCompilableComponent> (id, channels, 0, dspType);
    }

    XCompilableIO& dspCompilableComponentPoint (juce::Array<XIO*>& list, int i)
    {
        return dynamic_cast<XCompilableIO&> (*list[i]);
    }

    /** A one-core main-family netlist; records start after the 24-byte core header. */
    struct Netlist
    {
        Netlist()   { image->XinitializeNetlistHeader (1, 1); }

        std::vector<juce::uint8> bytes (int from, int count) const
        {
            const auto* data = image->XgetBuffer();
            return std::vector<juce::uint8> (data + from, data + from + count);
        }

        XDSPPelmorNetlist::Ptr image { new XDSPPelmorNetlist() };
        DspCompilableComponentMap audio, logic;
    };
}

TEST (XDSPCompilableComponent, ModuleRecordsAreWordsPaddedToFourBytes)
{
    XDSPScope scope;

    {
        Netlist net;
        auto m = module (810);
        dspCompilableComponentPoint (m->inputPoints, 0).ioBuffer = 4098;
        dspCompilableComponentPoint (m->outputPoints, 0).ioBuffer = 4099;
        EXPECT_EQ (m->XwriteNetlistData (net.image.get(), false, net.audio, net.logic), 36);
        EXPECT_EQ (net.bytes (24, 14), (std::vector<juce::uint8> { 0x03, 0x2A, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
                                                                    0x10, 0x02, 0x10, 0x03, 0xFF, 0xFF }));
    }

    {
        Netlist net;
        auto m = module (811);
        m->bandCount = 0x10005;
        dspCompilableComponentPoint (m->inputPoints, 0).ioBuffer = 1;
        dspCompilableComponentPoint (m->outputPoints, 0).ioBuffer = 2;
        dspCompilableComponentPoint (m->outputPoints, 1).ioBuffer = 3;
        EXPECT_EQ (m->XwriteNetlistData (net.image.get(), false, net.audio, net.logic), 40);
        EXPECT_EQ (net.bytes (24, 18), (std::vector<juce::uint8> { 0x03, 0x2B, 0x00, 0x01, 0x00, 0x02, 0x00, 0x05,
                                                                    0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00,
                                                                    0xFF, 0xFF }));
    }

    {
        XLogCapture log (XLOG_ERROR);
        DspCompilableComponentMap audio, logic;
        EXPECT_EQ (module (810)->XwriteNetlistData (nullptr, false, audio, logic), 0);
        EXPECT_TRUE (log.contains ("XDSPCompilableComponent::XwriteNetlistData: null netlist parameter"));
    }
}

TEST (XDSPCompilableComponent, LogicBuffersCarryBitFifteenAndRemapThroughTheMaps)
{
    XDSPScope scope;

    struct Case { const char* name; juce::uint16 in, out; bool remap; DspCompilableComponentMap audio, logic; std::vector<juce::uint8> words; };
    const Case cases[] =
    {
        { "logic 12",           7,    12,   false, {}, {},                     { 0x00, 0x07, 0x80, 0x0C } },
        { "remapped",           4100, 4100, true,  { { 4100, 4200 } }, { { 4100, 4300 } }, { 0x10, 0x68, 0x90, 0xCC } },
        { "unmapped",           4100, 4100, true,  {}, {},                     { 0x00, 0x00, 0x80, 0x00 } },
        { "below 4096 as is",   12,   12,   true,  { { 12, 99 } }, { { 12, 99 } }, { 0x00, 0x0C, 0x80, 0x0C } },
    };

    for (const auto& c : cases)
    {
        Netlist net;
        net.audio = c.audio;
        net.logic = c.logic;
        auto m = module (812);
        dspCompilableComponentPoint (m->inputPoints, 0).ioBuffer = c.in;
        dspCompilableComponentPoint (m->outputPoints, 0).ioBuffer = c.out;
        m->XwriteNetlistData (net.image.get(), c.remap, net.audio, net.logic);
        EXPECT_EQ (net.bytes (32, 4), c.words) << c.name;
    }
}

TEST (XDSPCompilableComponent, APointThatDoesNotMatchItsDefinitionFailsTheRecord)
{
    XDSPScope scope;
    Netlist net;
    auto m = module (812);
    dspCompilableComponentPoint (m->outputPoints, 0).ioPointType = XIOTYPE_LOCAL_AUDIO;

    XLogCapture log (XLOG_ERROR);
    EXPECT_EQ (m->XwriteNetlistData (net.image.get(), false, net.audio, net.logic), 0);
    EXPECT_TRUE (log.contains ("XDSPCompilableComponent::XwriteNetlistData: unmatch Output point type:1"));
}

TEST (XDSPCompilableComponent, PhysicalWordsOfTheMainFamily)
{
    XDSPScope scope;

    {
        // A network card's channel 3: 64 + 3 for audio, 320 + 3 for control.
        Netlist net;
        auto m = module (813, 4);
        ASSERT_EQ (m->outputPoints.size(), 8);
        EXPECT_EQ (m->XwriteNetlistData (net.image.get(), false, net.audio, net.logic), 24 + 8 + 4 * 8);
        EXPECT_EQ (net.bytes (24, 8), (std::vector<juce::uint8> { 0x03, 0x2D, 0x00, 0x08, 0x00, 0x08, 0x00, 0x00 }));
        EXPECT_EQ (net.bytes (56, 8), (std::vector<juce::uint8> { 0x00, 0x43, 0xFF, 0xFF, 0x01, 0x43, 0xFF, 0xFF }));
    }

    {
        // A physical output not wired to a card: the pool's unconnected-output number.
        XUniquePelmorAudioIOBufferID audio;
        XUniquePelmorLogicIOBufferID logic;
        XCompilePoolScope pools (audio, logic);
        Netlist net;
        auto m = module (814, 1);
        ASSERT_EQ (m->outputPoints.size(), 1);
        dspCompilableComponentPoint (m->inputPoints, 0).ioBuffer = 4098;
        m->XwriteNetlistData (net.image.get(), false, net.audio, net.logic);
        EXPECT_EQ (net.bytes (24, 12), (std::vector<juce::uint8> { 0x03, 0x2E, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00,
                                                                    0x10, 0x02, 0x10, 0x01 }));
    }
}

TEST (XDSPCompilableComponent, CompileResetCountsModulesAndPins)
{
    XDSPScope scope;
    juce::uint16 modules = 0, pins = 0;

    auto both = XmakeModule<XDSPCompilableComponent> (800, 2, 0);
    auto outputsOnly = module (813, 3);
    EXPECT_TRUE (both->XcompileInitialization (modules, pins));
    EXPECT_TRUE (outputsOnly->XcompileInitialization (modules, pins));
    EXPECT_EQ (modules, 2);
    EXPECT_EQ (pins, 5 + 13);
    EXPECT_TRUE (outputsOnly->inputHopCountKnown);
    EXPECT_FALSE (both->inputHopCountKnown);

    auto bare = XmakeComponent<XDSPCompilableComponent> (nullptr, 999);
    XLogCapture log (XLOG_ERROR);
    EXPECT_FALSE (bare->XcompileInitialization (modules, pins));
    EXPECT_EQ (modules, 2);
    EXPECT_TRUE (log.contains ("XDSPCompilableComponent::XcompileInitialization: Connot obtain module definition!"));
}

TEST (XDSPCompilableComponent, CoreAndPercentagesAreSavedAfterTheModuleAttributes)
{
    XDSPScope scope;
    auto m = module (810);
    m->coreNumber = 1;
    m->mipsPercentage = 12.5;
    m->memoryPercentage[0] = 1.0 / 3.0;
    m->memoryPercentage[6] = 0.00001;
    const auto text = XattributesOf (*m);
    EXPECT_TRUE (text.endsWith (" NUM_FRQ=\"0\" CORE=\"1\" MIPS=\"12.5\" Memory=\"0.333333 0 0 0 0 0 1e-05 \"")) << text;

    auto element = juce::parseXML ("<C CORE=\"2\" Memory=\"4 5\"/>");
    auto reread = module (810);
    reread->memoryPercentage[2] = 9.0;
    EXPECT_TRUE (reread->XloadXMLAttribute (element.get()));
    EXPECT_EQ (reread->coreNumber, 2u);
    EXPECT_EQ (reread->mipsPercentage, 0.0);
    EXPECT_EQ (reread->memoryPercentage[0], 4.0);
    EXPECT_EQ (reread->memoryPercentage[1], 5.0);
    EXPECT_EQ (reread->memoryPercentage[2], 9.0);

    auto copy = module (810);
    m->firstChannelLimit = 8;
    m->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->coreNumber, 1u);
    EXPECT_EQ (copy->memoryPercentage[6], 0.00001);
    EXPECT_EQ (copy->firstChannelLimit, 0);
}

TEST (XDSPCompilableComponent, TheFactoryBuildsItForTheModuleKinds)
{
    XDSPScope scope;
    XCompilableComponent::XregisterClasses();

    for (KavrelObjectID id : { 1, 5, 36, 125, 1001, 65499 })
    {
        std::unique_ptr<XBaseObject> object (XBaseObject::XcreateObject (id, nullptr, nullptr));
        EXPECT_NE (dynamic_cast<XDSPCompilableComponent*> (object.get()), nullptr) << id;
    }
}

TEST (XDSPCompilableComponent, BuffersCrossingCoresAreRenumberedFirst)
{
    XDSPScope scope;
    auto schematic = XmakeContainer (1000, 1000);
    std::vector<XDSPCompilableComponent*> modules;

    // GEN_TEST has one input and one output per channel.
    auto add = [&] (int channels, juce::uint32 core)
    {
        auto made = XmakeModule<XDSPCompilableComponent> (800, channels, 0);
        made->componentID = (unsigned short) (modules.size() + 1);
        made->coreNumber = core;
        modules.push_back (made.get());
        schematic->XaddChild (made.release());
        return modules.back();
    };
    auto wire = [] (XDSPCompilableComponent* from, int output, XDSPCompilableComponent* to, int input)
    {
        EXPECT_NE (from->outputPoints[output]->XcreateNewOutputLink (from->componentID, output, to->componentID, input), nullptr);
    };

    auto* a = add (1, 0);   // feeds b on its own core and c on the other
    auto* b = add (1, 0);   // feeds d on its own core only
    auto* c = add (1, 1);   // feeds d across
    auto* d = add (2, 0);   // its outputs are not wired
    wire (a, 0, b, 0);
    wire (a, 0, c, 0);
    wire (b, 0, d, 0);
    wire (c, 0, d, 1);
    dspCompilableComponentPoint (a->outputPoints, 0).ioBuffer = 5000;
    dspCompilableComponentPoint (b->outputPoints, 0).ioBuffer = 5001;
    dspCompilableComponentPoint (c->outputPoints, 0).ioBuffer = 5002;

    DspCompilableComponentMap audio, logic;
    juce::uint16 audioCounter = 4098, logicCounter = 2;
    audio[4096] = 4096;

    for (auto* m : modules)
        m->XreMapInterCoreIOBuffers (audio, audioCounter, logic, logicCounter);

    EXPECT_EQ (audio, (DspCompilableComponentMap { { 4096, 4096 }, { 5000, 4098 }, { 5002, 4099 } }));

    for (auto* m : modules)
        m->XreMapOtherIOBuffers (audio, audioCounter, logic, logicCounter);

    EXPECT_EQ (audio, (DspCompilableComponentMap { { 4096, 4096 }, { 5000, 4098 }, { 5001, 4100 }, { 5002, 4099 } }));
    EXPECT_EQ (audioCounter, 4101);
    EXPECT_TRUE (logic.empty());
    EXPECT_EQ (logicCounter, 2);
}
