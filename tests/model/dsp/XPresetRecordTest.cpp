#include "XRecordTestSupport.h"

#include <base/images/XDSPKavrel3rdPartyControlConfig.h>
#include <base/images/XDSPOstrevinPreset.h>
#include <base/images/XDSPPelmorPreset.h>
#include <base/parameters/XUniqueName.h>

#include <cstring>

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

    // Channel 0 disabled, channel 1 written, "Text" disabled; "NoPre" takes no place.
    ASSERT_TRUE (m->XwritePresetData (3, images.ostrevin.get()));
    EXPECT_EQ (images.ostrevin->XgetDataSize (3), 3);
    const auto entries = images.ostrevinEntries (3, 4);
    EXPECT_EQ (entries.first, (PresetRecordBytes { 0xFF, 0x00, 0xFF, 0xFF }));
    EXPECT_EQ (entries.second, (PresetRecordBytes { 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x4D,
                                        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF }));

    // Without preset 7 every place is disabled.
    ASSERT_TRUE (m->XwritePresetData (7, images.ostrevin.get()));
    EXPECT_EQ (images.ostrevin->XgetDataSize (7), 3);
    EXPECT_EQ (images.ostrevinEntries (7, 4).first, (PresetRecordBytes { 0xFF, 0xFF, 0xFF, 0xFF }));
}

TEST (XPresetRecord, NewerFamilyWritesOnlyTheValuesThePresetHolds)
{
    XRecordScope scope;
    Images images;
    auto m = presetModule (1);
    m->XgetPreset (3)->XsetValue (0, 255, 0, 3, juce::var ("hello"));

    // A text parameter's preset segment keeps the numeric target.
    ASSERT_TRUE (m->XwritePresetData (3, images.pelmor.get()));
    EXPECT_EQ (images.pelmorText (3), XjoinEntries ({ "/DSP/PRE_TEST/9/0/1/0/1:77", "/DSP/PRE_TEST/9/0/255/0/3:0" }));

    ASSERT_TRUE (m->XwritePresetData (7, images.pelmor.get()));
    EXPECT_EQ (images.pelmorText (7), "");
}

TEST (XPresetRecord, ChannelFiltersDoNotApplyButNoPresetParametersAreLeftOut)
{
    XRecordScope scope;

    struct Case { const char* name; KavrelObjectID id; int channels, aux; int entries; };
    const Case cases[] =
    {
        // Six channels of three filtered parameters, none of them filtered here.
        { "hardware parameters", presetRecordHwTest, 6, 0, 18 },
        // PARAM_TEST without its non-current-value and NO_PRESET parameters.
        { "two by three",        presetRecordParamTest, 2, 3, 16 },
    };

    for (const auto& c : cases)
    {
        Images fresh;
        auto m = XmakeRecordModule (c.id, c.channels, c.aux, 0);
        ASSERT_TRUE (m->XwritePresetData (7, fresh.ostrevin.get())) << c.name;
        EXPECT_EQ (fresh.ostrevin->XgetDataSize (7), c.entries) << c.name;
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
