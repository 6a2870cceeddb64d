#include "XDSPTestSupport.h"

#include <model/compilable/XCompilableLink.h>
#include <model/dsp/XDSPFeedbackModuleComponent.h>

#include <base/images/XDSPPelmorNetlist.h>
#include <base/parameters/XUniqueAudioIOBufferID.h>
#include <base/parameters/XUniqueLogicIOBufferID.h>

namespace
{
    constexpr KavrelObjectID feedbackID = 64000;
    using DspFeedbackModuleMap = std::map<juce::int16, juce::int16>;

    XCompilableIO& dspFeedbackModulePoint (juce::Array<XIO*>& list, int i)
    {
        return dynamic_cast<XCompilableIO&> (*list[i]);
    }

    std::vector<juce::uint8> dspFeedbackModuleBytes (XDSPKavrelNetlist& net, int from, int count)
    {
        return std::vector<juce::uint8> (net.XgetBuffer() + from, net.XgetBuffer() + from + count);
    }

    template <class T>
    T& add (XBaseContainer& schematic, KavrelObjectID id, unsigned short componentID, int channels)
    {
        auto module = XmakeModule<T> (id, channels, 0);
        module->componentID = componentID;
        auto& added = *module;
        schematic.XaddChild (module.release());
        return added;
    }

    void dspFeedbackModuleWire (XConnectivityComponent& from, int output, XConnectivityComponent& to, int input)
    {
        EXPECT_NE (from.outputPoints[output]->XcreateNewOutputLink (from.componentID, output, to.componentID, input), nullptr);
    }
}

TEST (XDSPFeedbackModule, TwoRecordsInSectionsZeroAndOne)
{
    XDSPScope scope;
    auto feedback = XmakeModule<XDSPFeedbackModuleComponent> (feedbackID, 2, 0);
    dspFeedbackModulePoint (feedback->outputPoints, 0).ioBuffer = 5;
    dspFeedbackModulePoint (feedback->outputPoints, 1).ioBuffer = 6;
    dspFeedbackModulePoint (feedback->inputPoints, 0).ioBuffer = 9;
    dspFeedbackModulePoint (feedback->inputPoints, 1).ioBuffer = 10;

    XDSPPelmorNetlist::Ptr net (new XDSPPelmorNetlist());
    net->XinitializeNetlistHeader (1, 2);
    DspFeedbackModuleMap audio, logic;
    EXPECT_EQ (feedback->XwriteNetlistData (net.get(), false, audio, logic), 24 + 16);
    EXPECT_EQ (feedback->XwriteNetlistData (net.get(), false, audio, logic), 24 + 16);
    EXPECT_EQ (dspFeedbackModuleBytes (*net, 24, 18), (std::vector<juce::uint8> { 0x00, 0x96, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00,
                                                                  0x00, 0x80, 0x00, 0x05, 0x00, 0x81, 0x00, 0x06, 0xFF, 0xFF }));
    EXPECT_EQ (dspFeedbackModuleBytes (*net, 8192 + 24, 18), (std::vector<juce::uint8> { 0x00, 0x96, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00,
                                                                         0x00, 0x09, 0x00, 0x80, 0x00, 0x0A, 0x00, 0x81, 0xFF, 0xFF }));

    // Remapped: 4096 through the map, a missing key as 0, 4095 as it is.
    dspFeedbackModulePoint (feedback->outputPoints, 0).ioBuffer = 4096;
    dspFeedbackModulePoint (feedback->outputPoints, 1).ioBuffer = 4100;
    audio[4096] = 3;
    XDSPPelmorNetlist::Ptr remapped (new XDSPPelmorNetlist());
    remapped->XinitializeNetlistHeader (1, 2);
    feedback->XwriteNetlistData (remapped.get(), true, audio, logic);
    EXPECT_EQ (dspFeedbackModuleBytes (*remapped, 32, 8), (std::vector<juce::uint8> { 0x00, 0x80, 0x00, 0x03, 0x00, 0x81, 0x00, 0x00 }));
    dspFeedbackModulePoint (feedback->inputPoints, 0).ioBuffer = 4095;
    feedback->XwriteNetlistData (remapped.get(), true, audio, logic);
    EXPECT_EQ (dspFeedbackModuleBytes (*remapped, 8192 + 32, 4), (std::vector<juce::uint8> { 0x0F, 0xFF, 0x00, 0x80 }));
}

TEST (XDSPFeedbackModule, TheSinkRecordNeedsASecondSection)
{
    XDSPScope scope;
    auto feedback = XmakeModule<XDSPFeedbackModuleComponent> (feedbackID, 1, 0);
    XDSPPelmorNetlist::Ptr net (new XDSPPelmorNetlist());
    net->XinitializeNetlistHeader (1, 1);
    DspFeedbackModuleMap audio, logic;

    XLogCapture log (XLOG_ERROR);
    EXPECT_EQ (feedback->XwriteNetlistData (net.get(), false, audio, logic), 24 + 8 + 4);
    EXPECT_EQ (feedback->XwriteNetlistData (net.get(), false, audio, logic), 0);
    EXPECT_TRUE (log.contains ("XDSPFeedbackModuleComponent::XwriteNetlistData: no netlist section 1"));
}

TEST (XDSPFeedbackModule, ALoopThroughItCompilesWithTheModuleFirstAndLast)
{
    XDSPScope scope;
    auto schematic = XmakeContainer (1000, 1000);
    auto& a = add<XDSPCompilableComponent> (*schematic, 800, 5, 1);
    auto& feedback = add<XDSPFeedbackModuleComponent> (*schematic, feedbackID, 6, 1);
    auto& b = add<XDSPCompilableComponent> (*schematic, 800, 7, 1);
    dspFeedbackModuleWire (a, 0, feedback, 0);
    dspFeedbackModuleWire (feedback, 0, a, 0);

    // The editor's check: a wire from b back into a closes no loop through
    // the feedback module, but one from a's own reader does.
    EXPECT_TRUE (a.XcheckLinkLoop (&feedback, true, 1));
    dspFeedbackModuleWire (a, 0, b, 0);
    EXPECT_FALSE (a.XcheckLinkLoop (&b, true, 2));

    XUniquePelmorAudioIOBufferID audio;
    XUniquePelmorLogicIOBufferID logic;
    XCompilePoolScope pools (audio, logic);
    juce::uint16 modules = 0, pins = 0, highestAudio = 0, highestLogic = 0;
    std::vector<XDSPCompilableComponent*> all { &a, &feedback, &b };

    for (auto* module : all)
        EXPECT_TRUE (module->XcompileInitialization (modules, pins));

    EXPECT_EQ (modules, 4);
    EXPECT_TRUE (feedback.XcompileObject());
    EXPECT_TRUE (a.compiled && b.compiled);
    feedback.outputHopCount = modules;

    juce::Array<XDSPCompilableComponent*> sequence;
    int length = 0;

    for (int hop = 1; hop <= modules; ++hop)
        for (auto* module : all)
            module->XfillInSequenceArray (hop, sequence, length, highestAudio, highestLogic);

    EXPECT_EQ (sequence, (juce::Array<XDSPCompilableComponent*> { &feedback, &a, &b, &feedback }));
    EXPECT_EQ (dspFeedbackModulePoint (feedback.outputPoints, 0).ioBuffer, 4098);
    EXPECT_EQ (dspFeedbackModulePoint (a.inputPoints, 0).ioBuffer, 4098);
    EXPECT_EQ (dspFeedbackModulePoint (a.outputPoints, 0).ioBuffer, 4099);
    EXPECT_EQ (dspFeedbackModulePoint (feedback.inputPoints, 0).ioBuffer, 4099);

    juce::Array<juce::uint16> moduleCounts { 0, 0 }, pinCounts { 0, 0 };
    feedback.XupdateModuleCountAndIOPin (moduleCounts, pinCounts);
    feedback.XupdateModuleCountAndIOPin (moduleCounts, pinCounts);
    EXPECT_EQ (moduleCounts, (juce::Array<juce::uint16> { 1, 1 }));
    EXPECT_EQ (pinCounts, (juce::Array<juce::uint16> { 3, 3 }));

    XLogCapture log (XLOG_ERROR);
    feedback.XassignIOBuffer (2, highestAudio, highestLogic);
    EXPECT_TRUE (log.contains ("XDSPFeedbackModuleComponent::XassignIOBuffer: coding logic issue. Calling assign IO buffer at wrong hop count!"));
}
