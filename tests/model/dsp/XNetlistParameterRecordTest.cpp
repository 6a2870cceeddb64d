#include "XRecordTestSupport.h"

#include <base/images/XDSPOstrevinNetlist.h>
#include <base/images/XDSPPelmorNetlist.h>

namespace
{
    constexpr KavrelObjectID netlistParameterRecordParamTest = 870;
    constexpr KavrelObjectID netlistParameterRecordHwTest = 871;
    constexpr KavrelObjectID typesTest = 872;
    constexpr KavrelObjectID meterTest = 873;
    constexpr KavrelObjectID netlistParameterRecordPreTest = 874;
    constexpr KavrelObjectID netlistParameterRecordMixedTest = 876;

    /** A one-core newer-family netlist and the text of its parameter area. */
    struct PelmorNet
    {
        PelmorNet()     { image->XinitializeNetlistHeader (1, 1); }

        std::string text() const
        {
            const auto* area = image->XgetBuffer() + XDSPPelmorNetlist::C_coreSize + XDSPPelmorNetlist::C_parameterOffset;
            return std::string (reinterpret_cast<const char*> (area), image->XgetParameterWritePosition());
        }

        std::vector<juce::uint8> moduleLists (size_t entries) const
        {
            const auto* data = image->XgetBuffer() + XDSPPelmorNetlist::C_coreSize;
            auto lists = XbytesAt (data, XDSPPelmorNetlist::C_permIDOffset, 2 * entries);
            const auto sequence = XbytesAt (data, XDSPPelmorNetlist::C_dynamicIDOffset, 2 * entries);
            lists.insert (lists.end(), sequence.begin(), sequence.end());
            return lists;
        }

        XDSPPelmorNetlist::Ptr image { new XDSPPelmorNetlist() };
        juce::uint32 parameters = 0, meters = 0;
    };

    struct OstrevinNet
    {
        OstrevinNet()   { image->XinitializeNetlistHeader (1, 1); }

        std::vector<juce::uint8> at (juce::uint32 section, size_t count) const
        {
            return XbytesAt (image->XgetBuffer(), section, count);
        }

        XDSPOstrevinNetlist::Ptr image { new XDSPOstrevinNetlist() };
        juce::uint32 parameters = 0, meters = 0;
    };

    using NetlistParameterRecordBytes = std::vector<juce::uint8>;

    /** A module whose physical IO connects fewer channels than it has points. */
    struct PhysicalModule : public XDSPCompilableComponent
    {
        int XgetPhysicalInputConnection() override   { return physicalIn; }
        int XgetPhysicalOutputConnection() override  { return physicalOut; }

        int physicalIn = -1, physicalOut = -1;
    };
}

//==============================================================================
TEST (XNetlistParameterRecord, TheWalkFollowsThePoliciesChannelThenAuxThenParameter)
{
    XRecordScope scope;

    {
        // Four channels, no aux: CHANNEL on 0-3, MODULE and AUX once with
        // channel 255; the non-current-value parameter never.
        PelmorNet net;
        auto m = XmakeRecordModule (netlistParameterRecordParamTest, 4, 0, 1);
        ASSERT_TRUE (m->XwriteNetlistParam (net.parameters, net.meters, net.image.get()));
        EXPECT_EQ (net.text(), XjoinEntries ({
            "/DSP/PARAM_TEST/9/2/0/0/2:20", "/DSP/PARAM_TEST/9/2/0/0/4:40", "/DSP/PARAM_TEST/9/2/0/0/7:70",
            "/DSP/PARAM_TEST/9/2/1/0/2:20", "/DSP/PARAM_TEST/9/2/1/0/4:40", "/DSP/PARAM_TEST/9/2/1/0/7:70",
            "/DSP/PARAM_TEST/9/2/2/0/2:20", "/DSP/PARAM_TEST/9/2/2/0/4:40", "/DSP/PARAM_TEST/9/2/2/0/7:70",
            "/DSP/PARAM_TEST/9/2/3/0/2:20", "/DSP/PARAM_TEST/9/2/3/0/4:40", "/DSP/PARAM_TEST/9/2/3/0/7:70",
            "/DSP/PARAM_TEST/9/2/255/0/1:10", "/DSP/PARAM_TEST/9/2/255/0/3:30", "/DSP/PARAM_TEST/9/2/0/0/5:50",
            "/DSP/PARAM_TEST/9/5/255/0/8:0" }));
        // The meter counts once as a parameter and once as a meter.
        EXPECT_EQ (net.parameters, 16u);
        EXPECT_EQ (net.meters, 1u);
    }

    {
        // Two channels by three aux: CHANNEL_AUX channel-major among the
        // others; values from the current values.
        PelmorNet net;
        net.parameters = 100;
        auto m = XmakeRecordModule (netlistParameterRecordParamTest, 2, 3, 1);
        ASSERT_TRUE (m->XsetCurrentValue (2, 1, 0, 2, -5));
        ASSERT_TRUE (m->XsetCurrentValue (2, 0, 2, 4, 44));
        ASSERT_TRUE (m->XwriteNetlistParam (net.parameters, net.meters, net.image.get()));
        EXPECT_EQ (net.text(), XjoinEntries ({
            "/DSP/PARAM_TEST/9/2/0/0/2:20", "/DSP/PARAM_TEST/9/2/0/0/4:40", "/DSP/PARAM_TEST/9/2/0/0/7:70",
            "/DSP/PARAM_TEST/9/2/0/1/4:40", "/DSP/PARAM_TEST/9/2/0/2/4:44",
            "/DSP/PARAM_TEST/9/2/1/0/2:-5", "/DSP/PARAM_TEST/9/2/1/0/4:40", "/DSP/PARAM_TEST/9/2/1/0/7:70",
            "/DSP/PARAM_TEST/9/2/1/1/4:40", "/DSP/PARAM_TEST/9/2/1/2/4:40",
            "/DSP/PARAM_TEST/9/2/255/0/1:10", "/DSP/PARAM_TEST/9/2/255/0/3:30", "/DSP/PARAM_TEST/9/2/0/0/5:50",
            "/DSP/PARAM_TEST/9/5/255/0/8:0",
            "/DSP/PARAM_TEST/9/2/255/1/3:30", "/DSP/PARAM_TEST/9/2/0/1/5:50",
            "/DSP/PARAM_TEST/9/2/255/2/3:30", "/DSP/PARAM_TEST/9/2/0/2/5:50" }));
        EXPECT_EQ (net.parameters, 118u);
    }

    {
        // Without current values every parameter has its default.
        PelmorNet net;
        auto m = XmakeRecordModule (meterTest, 1, 0, 1);
        ASSERT_TRUE (m->XsetCurrentValue (1, 255, 0, 1, 3));
        m->currentValues.reset();
        ASSERT_TRUE (m->XwriteNetlistParam (net.parameters, net.meters, net.image.get()));
        EXPECT_EQ (net.text(), XjoinEntries ({ "/DSP/METER_TEST/9/1/255/0/1:0" }));
    }
}

TEST (XNetlistParameterRecord, ValueTypesGiveNumbersTextsAndBinaryTargets)
{
    XRecordScope scope;
    PelmorNet net;
    auto m = XmakeRecordModule (typesTest, 1, 0, 1);

    ASSERT_TRUE (m->XwriteNetlistParam (net.parameters, net.meters, net.image.get()));
    const std::string nul (1, '\0');
    EXPECT_EQ (net.text(), XjoinEntries ({ "/DSP/TYPES/9/3/255/0/1:12",
                                           "/DSP/TYPES/9/3/255/0/2: " + nul,
                                           "/DSP/TYPES/9/3/255/0/3:ab" + nul,
                                           "/DSP/TYPES/9/3/255/0/4:1.5" + nul,
                                           "/D_B/TYPES/9/3/255/0/5:0a0b" + nul }));
}

TEST (XNetlistParameterRecord, HardwareChannelFiltersFollowTheChannelLimits)
{
    XRecordScope scope;

    struct Case { const char* name; juce::uint16 first, second; std::string text; };
    const Case cases[] =
    {
        { "hardware module", 4, 2, XjoinEntries ({ "/DSP/HW_TEST/9/0/0/0/1:1", "/DSP/HW_TEST/9/0/0/0/2:1", "/DSP/HW_TEST/9/0/0/0/3:1",
                                                   "/DSP/HW_TEST/9/0/1/0/1:1", "/DSP/HW_TEST/9/0/1/0/3:1",
                                                   "/DSP/HW_TEST/9/0/2/0/1:1", "/DSP/HW_TEST/9/0/2/0/2:1",
                                                   "/DSP/HW_TEST/9/0/3/0/1:1" }) },
        { "any other module", 0, 0, "" },
    };

    for (const auto& c : cases)
    {
        PelmorNet net;
        auto m = XmakeRecordModule (netlistParameterRecordHwTest, 6, 0, 1);
        m->firstChannelLimit = c.first;
        m->secondChannelLimit = c.second;
        ASSERT_TRUE (m->XwriteNetlistParam (net.parameters, net.meters, net.image.get())) << c.name;
        EXPECT_EQ (net.text(), c.text) << c.name;
    }
}

TEST (XNetlistParameterRecord, OlderFamilyColumnsModuleListsAndNames)
{
    XRecordScope scope;
    OstrevinNet net;
    auto first = XmakeRecordModule (netlistParameterRecordParamTest, 1, 0, 0);
    first->componentID = 0x0102;
    first->sequenceNumber = 7;
    ASSERT_TRUE (first->XsetCurrentValue (2, 255, 0, 1, -5));
    auto second = XmakeRecordModule (meterTest, 1, 0, 0);
    second->componentID = 0x0203;
    second->sequenceNumber = 0x201;

    ASSERT_TRUE (first->XwriteNetlistParam (net.parameters, net.meters, net.image.get()));
    ASSERT_TRUE (second->XwriteNetlistParam (net.parameters, net.meters, net.image.get()));
    EXPECT_EQ (net.parameters, 8u);
    EXPECT_EQ (net.meters, 2u);

    using N = XDSPOstrevinNetlist;
    EXPECT_EQ (net.at (N::moduleNumberSection, 18), (NetlistParameterRecordBytes { 0x01, 0x02, 0x01, 0x02, 0x01, 0x02, 0x01, 0x02, 0x01, 0x02,
                                                             0x01, 0x02, 0x01, 0x02, 0x02, 0x03, 0xFF, 0xFF }));
    EXPECT_EQ (net.at (N::modTypeSection, 9), (NetlistParameterRecordBytes { 0x02, 0x02, 0x02, 0x02, 0x02, 0x02, 0x05, 0x01, 0xFF }));
    EXPECT_EQ (net.at (N::channelSection, 18), (NetlistParameterRecordBytes { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF,
                                                        0x00, 0x00, 0x00, 0xFF, 0x00, 0xFF, 0xFF, 0xFF }));
    EXPECT_EQ (net.at (N::auxSection, 18), (NetlistParameterRecordBytes { 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF }));
    EXPECT_EQ (net.at (N::parameterNumberSection, 18), (NetlistParameterRecordBytes { 0x00, 0x02, 0x00, 0x04, 0x00, 0x07, 0x00, 0x01, 0x00, 0x03,
                                                                0x00, 0x05, 0x00, 0x08, 0x00, 0x01, 0xFF, 0xFF }));
    EXPECT_EQ (net.at (N::defaultValueSection, 36), (NetlistParameterRecordBytes { 0x00, 0x00, 0x00, 0x14, 0x00, 0x00, 0x00, 0x28,
                                                             0x00, 0x00, 0x00, 0x46, 0xFF, 0xFF, 0xFF, 0xFB,
                                                             0x00, 0x00, 0x00, 0x1E, 0x00, 0x00, 0x00, 0x32,
                                                             0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                                             0xFF, 0xFF, 0xFF, 0xFF }));
    // A ten-byte name keeps its first eight; a shorter one is zero-filled.
    EXPECT_EQ (net.at (N::moduleNameSectionStart, 24), (NetlistParameterRecordBytes { 'P', 'A', 'R', 'A', 'M', '_', 'T', 'E',
                                                                'M', 'E', 'T', 'E', 'R', '_', 'T', 'E',
                                                                0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }));
    EXPECT_EQ (net.at (N::permIDSectionStart, 6), (NetlistParameterRecordBytes { 0x01, 0x02, 0x02, 0x03, 0xFF, 0xFF }));
    EXPECT_EQ (net.at (N::dynamicIDSectionStart, 6), (NetlistParameterRecordBytes { 0x00, 0x07, 0x02, 0x01, 0xFF, 0xFF }));
}

TEST (XNetlistParameterRecord, AFiveByteNameIsFollowedByThreeZeros)
{
    XRecordScope scope;
    OstrevinNet net;
    auto m = XmakeRecordModule (typesTest, 1, 0, 0);

    ASSERT_TRUE (m->XwriteNetlistParam (net.parameters, net.meters, net.image.get()));
    EXPECT_EQ (net.at (XDSPOstrevinNetlist::moduleNameSectionStart, 9), (NetlistParameterRecordBytes { 'T', 'Y', 'P', 'E', 'S', 0, 0, 0, 0xFF }));
}

TEST (XNetlistParameterRecord, TheNewerFamilyAppendsItsModuleLists)
{
    XRecordScope scope;
    PelmorNet net;
    auto m = XmakeRecordModule (meterTest, 1, 0, 1);
    m->sequenceNumber = 0x402;

    ASSERT_TRUE (m->XwriteNetlistParam (net.parameters, net.meters, net.image.get()));
    EXPECT_EQ (net.moduleLists (2), (NetlistParameterRecordBytes { 0x00, 0x09, 0xFF, 0xFF, 0x04, 0x02, 0xFF, 0xFF }));

    // Without cores there are no module lists; the parameters are written all the same.
    XDSPPelmorNetlist::Ptr coreless (new XDSPPelmorNetlist());
    coreless->XinitializeNetlistHeader (1, 0);
    juce::uint32 parameters = 0, meters = 0;
    ASSERT_TRUE (m->XwriteNetlistParam (parameters, meters, coreless.get()));
    EXPECT_EQ (parameters, 1u);
    EXPECT_EQ (XbytesAt (coreless->XgetBuffer(), XDSPPelmorNetlist::C_permIDOffset, 2), (NetlistParameterRecordBytes { 0xFF, 0xFF }));
    EXPECT_EQ (XbytesAt (coreless->XgetBuffer(), XDSPPelmorNetlist::C_dynamicIDOffset, 2), (NetlistParameterRecordBytes { 0xFF, 0xFF }));
}

TEST (XNetlistParameterRecord, OlderFamilyChannelsFollowThePhysicalConnection)
{
    XRecordScope scope;

    // Three channels of PRE_TEST: per channel two CHANNEL parameters, then one MODULE one.
    struct Case { const char* name; int in, out; juce::uint32 records; NetlistParameterRecordBytes channels; };
    const Case cases[] =
    {
        { "inputs connect two",     2, -1, 5, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF } },
        { "outputs connect one",    0, 1,  3, { 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF } },
        { "inputs all connected",   3, -1, 7, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x02 } },
        { "not physical: NUM_IN",  -1, -1, 7, { 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x02 } },
    };

    for (const auto& c : cases)
    {
        OstrevinNet net;
        auto m = XmakeRecordModule<PhysicalModule> (netlistParameterRecordPreTest, 3, 0, 0);
        ASSERT_EQ (m->numInPoints, 3) << c.name;
        m->physicalIn = c.in;
        m->physicalOut = c.out;
        ASSERT_TRUE (m->XwriteNetlistParam (net.parameters, net.meters, net.image.get())) << c.name;
        EXPECT_EQ (net.parameters, c.records) << c.name;
        EXPECT_EQ (net.at (XDSPOstrevinNetlist::channelSection, 12), c.channels) << c.name;
    }
}

TEST (XNetlistParameterRecord, ANetlistHoldsAtMostTheLimitAndTheRefusedOneIsCounted)
{
    XRecordScope scope;

    {
        PelmorNet net;
        auto m = XmakeRecordModule (netlistParameterRecordParamTest, 4, 3, 1);
        int calls = 0;

        while (calls < 2000 && m->XwriteNetlistParam (net.parameters, net.meters, net.image.get()))
            ++calls;

        EXPECT_EQ (net.parameters, 16385u);
        const auto text = net.text();
        EXPECT_EQ (std::count (text.begin(), text.end(), ';') + 1, 16384);
    }

    {
        OstrevinNet net;
        auto m = XmakeRecordModule (netlistParameterRecordParamTest, 4, 3, 0);
        int calls = 0;

        while (calls < 2000 && m->XwriteNetlistParam (net.parameters, net.meters, net.image.get()))
            ++calls;

        EXPECT_EQ (net.parameters, 4095u);
        EXPECT_EQ (net.at (XDSPOstrevinNetlist::moduleNumberSection + 2 * 4093, 4), (NetlistParameterRecordBytes { 0x00, 0x09, 0xFF, 0xFF }));
    }

    struct Case { const char* name; int dspType; juce::uint32 meters; bool accepted; };
    const Case meterCases[] =
    {
        { "newer, last meter",  1, 2047, true },
        { "newer, one more",    1, 2048, false },
        { "older, last meter",  0, 1023, true },
        { "older, one more",    0, 1024, false },
    };

    for (const auto& c : meterCases)
    {
        PelmorNet pelmor;
        OstrevinNet ostrevin;
        XDSPKavrelNetlist* image = c.dspType == 1 ? static_cast<XDSPKavrelNetlist*> (pelmor.image.get()) : ostrevin.image.get();
        juce::uint32 parameters = 0, meters = c.meters;
        auto m = XmakeRecordModule (meterTest, 1, 0, c.dspType);
        EXPECT_EQ (m->XwriteNetlistParam (parameters, meters, image), c.accepted) << c.name;
        EXPECT_EQ (meters, c.meters + 1) << c.name;
    }
}

TEST (XNetlistParameterRecord, FailuresAreLogged)
{
    XRecordScope scope;

    {
        XLogCapture log (XLOG_ERROR);
        PelmorNet net;
        auto m = XmakeRecordModule (netlistParameterRecordParamTest, 1, 0, 1);
        m->definition = nullptr;
        EXPECT_FALSE (m->XwriteNetlistParam (net.parameters, net.meters, net.image.get()));
        EXPECT_TRUE (log.contains ("XDSPCompilableComponent::XwriteNetlistParam: Cannot obtain Module Definition. Netlist build failed"));
    }

    struct Case { const char* name; int dspType; bool pelmorImage; };
    const Case mismatches[] =
    {
        { "older module, newer netlist", 0, true },
        { "newer module, older netlist", 1, false },
        { "other device type",           2, true },
    };

    for (const auto& c : mismatches)
    {
        XLogCapture log (XLOG_ERROR);
        PelmorNet pelmor;
        OstrevinNet ostrevin;
        XDSPKavrelNetlist* image = c.pelmorImage ? static_cast<XDSPKavrelNetlist*> (pelmor.image.get()) : ostrevin.image.get();
        auto m = XmakeRecordModule (meterTest, 1, 0, c.dspType);
        EXPECT_FALSE (m->XwriteNetlistParam (pelmor.parameters, pelmor.meters, image)) << c.name;
        EXPECT_TRUE (log.contains ("XDSPCompilableComponent::XwriteNetlistParam: Cannot determine what netlist to write to")) << c.name;
    }

    {
        // A full module list fails the module after its parameters.
        XLogCapture log (XLOG_ERROR);
        PelmorNet net;

        for (juce::uint32 n = 0; n < XDSPPelmorNetlist::C_maxModules; ++n)
            ASSERT_TRUE (net.image->XwriteNextPermID ((juce::uint16) n));

        auto m = XmakeRecordModule (meterTest, 1, 0, 1);
        EXPECT_FALSE (m->XwriteNetlistParam (net.parameters, net.meters, net.image.get()));
        EXPECT_TRUE (log.contains ("XDSPCompilableComponent::XwriteNetlistParam: Cannot write module ID or name. Netlist build failed"));
    }

    {
        // A parameter that is no DSP parameter is logged and left out.
        XLogCapture log (XLOG_ERROR);
        PelmorNet net;
        auto m = XmakeRecordModule (netlistParameterRecordMixedTest, 1, 0, 1);
        EXPECT_TRUE (m->XwriteNetlistParam (net.parameters, net.meters, net.image.get()));
        EXPECT_EQ (net.text(), XjoinEntries ({ "/DSP/MIXED_TEST/9/0/255/0/1:5" }));
        EXPECT_TRUE (log.contains ("XDSPCompilableComponent::XwriteNetlistParam: Not able to locate parameter Definition for ID:2"));
    }
}
