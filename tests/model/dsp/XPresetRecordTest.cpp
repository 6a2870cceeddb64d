#include "XRecordTestSupport.h"

#include <base/images/XDSPKavrel3rdPartyControlConfig.h>
#include <base/images/XDSPOstrevinNetlist.h>
#include <base/images/XDSPOstrevinPreset.h>
#include <base/images/XDSPPelmorPreset.h>
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/parameters/XUniqueName.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace
{
    constexpr KavrelObjectID presetRecordParamTest = 870;
    constexpr KavrelObjectID presetRecordHwTest = 871;
    constexpr KavrelObjectID presetRecordPreTest = 874;
    constexpr KavrelObjectID thirdTest = 875;
    constexpr KavrelObjectID presetRecordMixedTest = 876;

    using PresetRecordBytes = std::vector<juce::uint8>;

    /** Preset images with slots 3 and 7 enabled. */
    struct Images
    {
        Images()
        {
            for (XDSPKavrelPreset* image : { static_cast<XDSPKavrelPreset*> (ostrevin.get()), static_cast<XDSPKavrelPreset*> (pelmor.get()) })
            {
                image->XinitializePresetHeader (1);
                EXPECT_TRUE (image->XenablePreset (3, "Three", false));
                EXPECT_TRUE (image->XenablePreset (7, "Seven", false));
            }
        }

        /** The value marks and values of the first count entries of an older-family slot. */
        std::pair<PresetRecordBytes, PresetRecordBytes> ostrevinEntries (juce::uint16 slot, size_t count)
        {
            juce::uint32 length = 0;
            const auto* data = ostrevin->XgetFilledPresetBuffer (slot, length);
            return { XbytesAt (data, XDSPOstrevinPreset::C_valueMarkOffset, count),
                     XbytesAt (data, XDSPOstrevinPreset::C_valueOffset, 4 * count) };
        }

        /** The value text of a newer-family slot. */
        std::string pelmorText (juce::uint16 slot)
        {
            juce::uint32 length = 0;
            const auto* data = pelmor->XgetFilledPresetBuffer (slot, length);
            return std::string (reinterpret_cast<const char*> (data) + XDSPPelmorPreset::C_headerSize,
                                length - XDSPPelmorPreset::C_headerSize);
        }

        juce::ReferenceCountedObjectPtr<XDSPOstrevinPreset> ostrevin { new XDSPOstrevinPreset() };
        juce::ReferenceCountedObjectPtr<XDSPPelmorPreset> pelmor { new XDSPPelmorPreset() };
    };

    /** A PRE_TEST module of two channels whose preset 3 holds only channel 1 of "Chan". */
    std::unique_ptr<XDSPCompilableComponent> presetModule (int dspType)
    {
        auto m = XmakeRecordModule (presetRecordPreTest, 2, 0, dspType);
        m->xcreateEmptyPreset (3);
        m->XgetPreset (3)->XsetValue (0, 1, 0, 1, 77);
        return m;
    }

    void addConfig (XDSPCompilableComponent& module, juce::uint32 key, const juce::String& name)
    {
        XUniqueName names;
        unsigned int count = 0;
        ASSERT_TRUE (module.Xset3rdPartyConfig ((int) key, name, names, count));
    }
}

//==============================================================================
TEST (XPresetRecord, OlderFamilyTakesOneEntryPerPlaceWrittenOrDisabled)
{
    XRecordScope scope;
    Images images;
    auto m = presetModule (0);
    m->XgetPreset (3)->XsetValue (0, 0, 0, 2, 55);

    // Channel 0's "Chan" and "NoPre" disabled, channel 1's "Chan" written and
    // its "NoPre" disabled, though the preset holds a value for it, "Text"
    // disabled.
    ASSERT_TRUE (m->XwritePresetData (3, images.ostrevin.get()));
    EXPECT_EQ (images.ostrevin->XgetDataSize (3), 5);
    const auto entries = images.ostrevinEntries (3, 6);
    EXPECT_EQ (entries.first, (PresetRecordBytes { 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF }));
    EXPECT_EQ (PresetRecordBytes (entries.second.begin(), entries.second.begin() + 12),
               (PresetRecordBytes { 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x4D }));
    EXPECT_EQ (PresetRecordBytes (entries.second.begin() + 12, entries.second.end()), PresetRecordBytes (12, 0xFF));

    // Without preset 7 every place is disabled.
    ASSERT_TRUE (m->XwritePresetData (7, images.ostrevin.get()));
    EXPECT_EQ (images.ostrevin->XgetDataSize (7), 5);
    EXPECT_EQ (images.ostrevinEntries (7, 6).first, PresetRecordBytes (6, 0xFF));
}

TEST (XPresetRecord, NewerFamilyWritesOnlyTheValuesThePresetHolds)
{
    XRecordScope scope;
    Images images;
    auto m = presetModule (1);
    m->XgetPreset (3)->XsetValue (0, 255, 0, 3, juce::var ("hello"));
    m->XgetPreset (3)->XsetValue (0, 0, 0, 2, 55);

    // A text parameter's preset segment keeps the numeric target; the NO_PRESET
    // parameter's value stays out.
    ASSERT_TRUE (m->XwritePresetData (3, images.pelmor.get()));
    EXPECT_EQ (images.pelmorText (3), XjoinEntries ({ "/DSP/PRE_TEST/9/0/1/0/1:77", "/DSP/PRE_TEST/9/0/255/0/3:0" }));

    ASSERT_TRUE (m->XwritePresetData (7, images.pelmor.get()));
    EXPECT_EQ (images.pelmorText (7), "");
}

TEST (XPresetRecord, AWalkKeptAcrossPresetsWritesWhatFreshWalksWrite)
{
    XRecordScope scope;

    for (int dspType : { 0, 1 })
    {
        SCOPED_TRACE (dspType);
        auto m = presetModule (dspType);
        m->XgetPreset (3)->XsetValue (0, 0, 0, 2, 55);
        m->xcreateEmptyPreset (7);
        m->XgetPreset (7)->XsetValue (0, 0, 0, 1, -3);

        // Preset 7 is named, 3 is written without being named: it is read
        // from the module as it is written.
        Images fresh, kept;
        const std::vector<juce::uint16> named { 7 };
        XDSPCompilableComponent::XPresetWalk walk;
        walk.named = &named;

        for (const juce::uint16 slot : { 7, 3, 7 })
        {
            ASSERT_TRUE (m->XwritePresetData (slot, dspType == 0 ? (XDSPKavrelPreset*) fresh.ostrevin.get() : fresh.pelmor.get()));
            ASSERT_TRUE (m->XwritePresetData (slot, dspType == 0 ? (XDSPKavrelPreset*) kept.ostrevin.get() : kept.pelmor.get(), walk));
        }

        for (const juce::uint16 slot : { 3, 7 })
        {
            if (dspType == 0)
            {
                EXPECT_EQ (kept.ostrevin->XgetDataSize (slot), fresh.ostrevin->XgetDataSize (slot));
                EXPECT_EQ (kept.ostrevinEntries (slot, 12), fresh.ostrevinEntries (slot, 12));
            }
            else
            {
                EXPECT_EQ (kept.pelmorText (slot), fresh.pelmorText (slot));
                EXPECT_FALSE (fresh.pelmorText (slot).empty());
            }
        }
    }
}

TEST (XPresetRecord, OlderFamilyEntryIHoldsThePresetsValueOfTheNetlistsParameterI)
{
    XRecordScope scope;

    struct Case { const char* name; KavrelObjectID id; int channels, aux; juce::uint16 micPre, logicOut; int noPreset; };
    const Case cases[] =
    {
        // A hardware module's limits: mic preamp places on channels 0 to 3,
        // USB control on 0 and 2, logic outputs on 0 and 1.
        { "hardware with limits",    presetRecordHwTest,    6, 0, 4, 2, -1 },
        // Elsewhere those parameters have no netlist place at all.
        { "hardware without limits", presetRecordHwTest,    6, 0, 0, 0, -1 },
        // "Level" is NO_PRESET, among parameters of every duplicate policy.
        { "two by three",            presetRecordParamTest, 2, 3, 0, 0, 7 },
        { "NO_PRESET per channel",   presetRecordPreTest,   2, 0, 0, 0, 2 },
    };

    for (const auto& c : cases)
    {
        // Two modules in one netlist and preset: a place out of step in the
        // first would move every entry of the second.
        Images images;
        XDSPOstrevinNetlist::Ptr netlist (new XDSPOstrevinNetlist());
        netlist->XinitializeNetlistHeader (1, 1);
        juce::uint32 parameters = 0, meters = 0;
        std::map<juce::uint16, std::unique_ptr<XDSPCompilableComponent>> modules;

        for (juce::uint16 id : { (juce::uint16) 9, (juce::uint16) 10 })
        {
            auto m = XmakeRecordModule (c.id, c.channels, c.aux, 0);
            m->componentID = id;
            m->firstChannelLimit = c.micPre;
            m->secondChannelLimit = c.logicOut;

            // Every place of the module, limited or not, gets a value of its
            // own in preset 3.
            m->xcreateEmptyPreset (3);
            const int kinds = c.id == presetRecordHwTest ? 3 : 0;

            for (int channel = 0; channel < c.channels; ++channel)
                for (int p = 1; p <= kinds; ++p)
                    m->XgetPreset (3)->XsetValue (0, (juce::uint8) channel, 0, (juce::uint8) p, 0);

            for (auto key : XkeysOf (*m->currentValues))
                m->XgetPreset (3)->XsetValue ((juce::int32) key, 0);

            for (auto& value : m->XgetPreset (3)->values)
                value.second->XsetValue ((int) (id * 0x1000000u + (value.first & 0xFFFFFFu)));

            ASSERT_TRUE (m->XwriteNetlistParam (parameters, meters, netlist.get())) << c.name;
            modules[id] = std::move (m);
        }

        for (auto& entry : modules)
            ASSERT_TRUE (entry.second->XwritePresetData (3, images.ostrevin.get())) << c.name;

        EXPECT_EQ (images.ostrevin->XgetDataSize (3), (int) parameters) << c.name;

        for (juce::uint32 i = 0; i < parameters; ++i)
        {
            XDSPKavrelParameterID parameter;
            juce::uint32 at = i;
            ASSERT_TRUE (netlist->XobtainParamIDFromIndex (at, parameter)) << c.name << " " << i;
            const auto module = parameter.XgetModulePermID();
            const auto key = XModuleValue::XmakeKey (parameter.XgetDSPModType(), parameter.XgetDSPChannelID(),
                                                     parameter.XgetDSPAuxID(), parameter.XgetDSPParamID());
            juce::int32 value = 0;
            const bool set = images.ostrevin->XgetPresetDataValue (3, i, value);

            if ((int) parameter.XgetDSPParamID() == c.noPreset)
            {
                EXPECT_FALSE (set) << c.name << " " << i;
            }
            else
            {
                ASSERT_TRUE (modules.count (module) == 1 && modules[module]->XgetPreset (3)->XhasValue (key)) << c.name << " " << i;
                EXPECT_TRUE (set) << c.name << " " << i;
                EXPECT_EQ (value, XModuleValue::XtoInt (modules[module]->XgetPreset (3)->XgetValue (key)->value)) << c.name << " " << i;
            }
        }
    }
}

TEST (XPresetRecord, NewerFamilyKeepsEveryChannelAndLeavesOutNoPresetParameters)
{
    XRecordScope scope;

    struct Case { const char* name; KavrelObjectID id; int channels, aux; int segments; };
    const Case cases[] =
    {
        // Six channels of three limited parameters, all written: a newer-family
        // preset names its targets.
        { "hardware parameters", presetRecordHwTest,    6, 0, 18 },
        // PARAM_TEST without its non-current-value and NO_PRESET parameters.
        { "two by three",        presetRecordParamTest, 2, 3, 16 },
    };

    for (const auto& c : cases)
    {
        Images fresh;
        auto m = XmakeRecordModule (c.id, c.channels, c.aux, 1);
        m->xcreateEmptyPreset (7);

        for (int channel = 0; channel < c.channels; ++channel)
            for (int p = 1; p <= (c.id == presetRecordHwTest ? 3 : 0); ++p)
                m->XgetPreset (7)->XsetValue (0, (juce::uint8) channel, 0, (juce::uint8) p, 1);

        for (auto key : XkeysOf (*m->currentValues))
            m->XgetPreset (7)->XsetValue ((juce::int32) key, 1);

        ASSERT_TRUE (m->XwritePresetData (7, fresh.pelmor.get())) << c.name;
        const auto text = fresh.pelmorText (7);
        EXPECT_EQ ((int) std::count (text.begin(), text.end(), ';') + 1, c.segments) << c.name << ": " << text;
        EXPECT_EQ (text.find ("/7:"), std::string::npos) << c.name;
    }
}

TEST (XPresetRecord, AFullPresetAndAMissingImageFail)
{
    XRecordScope scope;

    {
        Images images;
        auto m = XmakeRecordModule (presetRecordParamTest, 4, 3, 0);
        int calls = 0;

        while (calls < 1000 && m->XwritePresetData (3, images.ostrevin.get()))
            ++calls;

        EXPECT_EQ (images.ostrevin->XgetDataSize (3), XDSPOstrevinPreset::C_maxValueCount);
    }

    {
        XLogCapture log (XLOG_ERROR);
        auto m = presetModule (0);
        EXPECT_FALSE (m->XwritePresetData (3, nullptr));
        EXPECT_TRUE (log.contains ("XDSPCompilableComponent::XwritePresetData: Cannot obtain Module Definition. Preset build failed"));
    }

    {
        // A parameter that is no DSP parameter is logged and skipped.
        XLogCapture log (XLOG_ERROR);
        Images images;
        auto m = XmakeRecordModule (presetRecordMixedTest, 1, 0, 0);
        EXPECT_TRUE (m->XwritePresetData (3, images.ostrevin.get()));
        EXPECT_EQ (images.ostrevin->XgetDataSize (3), 1);
        EXPECT_TRUE (log.contains ("XDSPCompilableComponent::XwritePresetData: Not able to locate parameter Definition for ID:2"));
    }
}

//==============================================================================
TEST (XThirdPartyRecord, OlderFamilyRecordsAsLiteralBytes)
{
    XRecordScope scope;
    auto m = XmakeRecordModule (thirdTest, 1, 0, 1);
    addConfig (*m, 0x00FF0001, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd");
    addConfig (*m, 0x01FF0002, "Meter");
    juce::ReferenceCountedObjectPtr<XDSPOstrevin3rdPartyControlConfig> image (new XDSPOstrevin3rdPartyControlConfig());

    // The image, not the module's family, chooses the layout.
    ASSERT_TRUE (m->Xwrite3rdPartyControlConfigData (image.get()));
    const auto* data = image->XgetBuffer();
    EXPECT_EQ (data[0], 2);

    // A 40-byte name keeps its first 33 bytes; flags 0x1B; scale 100; -1000 and 1000.
    EXPECT_EQ (XbytesAt (data, 1, 64), (PresetRecordBytes {
        'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P',
        'Q', 'R', 'S', 'T', 'U', 'V', 'W', 'X', 'Y', 'Z', '0', '1', '2', '3', '4', '5', '6',
        0x1B, 0x03, 0x02,
        0x00, 0x00, 0x00, 0x64, 0xFF, 0xFF, 0xFC, 0x18, 0x00, 0x00, 0x03, 0xE8,
        0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01 }));

    // A meter (module type 1) with the same settings: flags 0x0B.
    EXPECT_EQ (XbytesAt (data, 65, 64), (PresetRecordBytes {
        'M', 'e', 't', 'e', 'r', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0x0B, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64,
        0x00, 0x00, 0x00, 0x09, 0x00, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02 }));
    EXPECT_EQ (data[129], 0xFF);
}

TEST (XThirdPartyRecord, NewerFamilyRecordsCarryTheTarget)
{
    XRecordScope scope;
    auto m = XmakeRecordModule (thirdTest, 1, 0, 1);
    addConfig (*m, 0x00FF0001, "Level");
    addConfig (*m, 0x00FF0003, "Label");
    juce::ReferenceCountedObjectPtr<XDSPPelmor3rdPartyControlConfig> image (new XDSPPelmor3rdPartyControlConfig());

    ASSERT_TRUE (m->Xwrite3rdPartyControlConfigData (image.get()));
    const auto* data = image->XgetBuffer();
    EXPECT_EQ (XbytesAt (data, 0, 2), (PresetRecordBytes { 0x00, 0x02 }));

    auto target = [] (const char* text)
    {
        PresetRecordBytes field (64, 0);
        std::copy (text, text + std::strlen (text), field.begin());
        return field;
    };

    EXPECT_EQ (XbytesAt (data, 2 + 33, 15), (PresetRecordBytes { 0x1B, 0x03, 0x02, 0x00, 0x00, 0x00, 0x64, 0xFF, 0xFF, 0xFC, 0x18,
                                                     0x00, 0x00, 0x03, 0xE8 }));
    EXPECT_EQ (XbytesAt (data, 2 + 48, 64), target ("/DSP/THIRD_TEST/9/0/255/0/1"));
    EXPECT_EQ (XbytesAt (data, 2 + 112, 16), PresetRecordBytes (16, 0xFF));

    // A text parameter's third-party target is the binary one.
    EXPECT_EQ (XbytesAt (data, 130, 6), (PresetRecordBytes { 'L', 'a', 'b', 'e', 'l', 0 }));
    EXPECT_EQ (XbytesAt (data, 130 + 33, 15), (PresetRecordBytes { 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00,
                                                       0x00, 0x00, 0x00, 0x01 }));
    EXPECT_EQ (XbytesAt (data, 130 + 48, 64), target ("/D_B/THIRD_TEST/9/0/255/0/3"));
}

TEST (XThirdPartyRecord, CapacityMissingParametersAndEmptyLists)
{
    XRecordScope scope;

    {
        XLogCapture log (XLOG_ERROR);
        auto m = XmakeRecordModule (thirdTest, 1, 0, 0);
        addConfig (*m, 0x00FF0001, "Level");
        juce::ReferenceCountedObjectPtr<XDSPOstrevin3rdPartyControlConfig> image (new XDSPOstrevin3rdPartyControlConfig());

        for (int n = 0; n < 100; ++n)
            ASSERT_TRUE (m->Xwrite3rdPartyControlConfigData (image.get()));

        EXPECT_FALSE (m->Xwrite3rdPartyControlConfigData (image.get()));
        EXPECT_EQ (image->XgetNumOfConfig(), 100u);
        EXPECT_TRUE (log.contains ("XDSPOstrevin3rdPartyControlConfig->XwriteOstrevinNextConfigValue: reached max number of 3rd Party control config :100"));
    }

    {
        // An entry whose parameter is no DSP parameter fails without a log line.
        auto m = XmakeRecordModule (presetRecordMixedTest, 1, 0, 1);
        addConfig (*m, 0x00FF0002, "Ctl");
        XLogCapture log (XLOG_ERROR);
        juce::ReferenceCountedObjectPtr<XDSPPelmor3rdPartyControlConfig> image (new XDSPPelmor3rdPartyControlConfig());
        EXPECT_FALSE (m->Xwrite3rdPartyControlConfigData (image.get()));
        EXPECT_EQ (image->XgetNumOfConfig(), 0u);
        EXPECT_EQ (log.text(), juce::String());
    }

    {
        // Without entries nothing is asked of the image; with entries it must be there.
        auto m = XmakeRecordModule (thirdTest, 1, 0, 1);
        EXPECT_TRUE (m->Xwrite3rdPartyControlConfigData (nullptr));

        XLogCapture log (XLOG_ERROR);
        addConfig (*m, 0x00FF0001, "Level");
        EXPECT_FALSE (m->Xwrite3rdPartyControlConfigData (nullptr));
        EXPECT_TRUE (log.contains ("XDSPCompilableComponent::Xwrite3rdPartyControlConfigData: Cannot obtain Module Definition. 3rd party control config build failed"));
    }
}
