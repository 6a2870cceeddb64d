/*
 * Checks the list of third-party control entries: how it is written and read as XML, how it is
 * cloned, and how its entries are ordered for display. Entries are held under a key packed from
 * the module type, channel and parameter numbers, which decides both the order of writing and what
 * counts as a duplicate. Beside these saved numbers an entry has view fields, such as device name
 * and channel, that are filled in separately and are not carried into a clone. Small helpers make
 * a list, an entry, the written text and a list read from text.
 */
#include "XModelTestSupport.h"

#include <model/compilable/XDSP3rdPartyControlList.h>

namespace
{
    // Registers the container classes before asking the factory for kind 230003. Calling it
    // several times in one test is expected, as the round trip and the clone do.
    std::unique_ptr<XDSP3rdPartyControlList> dSP3rdPartyControlListMade()
    {
        XBaseContainer::XregisterClasses();
        auto* object = XBaseObject::XcreateObject (230003, nullptr, nullptr);
        EXPECT_NE (dynamic_cast<XDSP3rdPartyControlList*> (object), nullptr);
        return std::unique_ptr<XDSP3rdPartyControlList> (dynamic_cast<XDSP3rdPartyControlList*> (object));
    }

    // Fills the saved description and the name; the view fields stay at their defaults. The four
    // numbers are cut to a byte each, so they must lie within 0 to 255.
    std::unique_ptr<XDSP3rdPartyConfigData> config (int type, int channel, int aux, int param, const juce::String& name)
    {
        auto data = std::make_unique<XDSP3rdPartyConfigData>();
        data->description.dspModType = (unsigned char) type;
        data->description.dspChannelID = (unsigned char) channel;
        data->description.dspAuxID = (unsigned char) aux;
        data->description.dspParamID = (unsigned char) param;
        data->name = name;
        return data;
    }

    juce::String dSP3rdPartyControlListWritten (XBaseObject& object)
    {
        XRecordingOutputStream out;
        EXPECT_TRUE (object.XupdateXML (&out, true, false, false));
        return out.text();
    }

    // Text that does not parse fails the test but still returns an empty list, so a caller never
    // gets null from that cause.
    std::unique_ptr<XDSP3rdPartyControlList> readBack (const juce::String& text)
    {
        auto list = dSP3rdPartyControlListMade();
        auto element = juce::parseXML (text);
        EXPECT_NE (element, nullptr) << text;

        if (element != nullptr)
            EXPECT_TRUE (list->XloadXML (element.get()));

        return list;
    }
}

//==============================================================================
TEST (XDSP3rdPartyControlList, GoldenTextKeysAndByteIdenticalRoundTrip)
{
    auto list = dSP3rdPartyControlListMade();
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (list->maximumConfigurations, 100);

    // Added out of key order; written in ascending key order.
    EXPECT_TRUE (list->XaddConfig (config (4, 0, 0, 1, "Mute \"B\"")));
    // Its key, 50397191, is below the 67108865 of the entry added before it, so it has to come
    // first in the text.
    EXPECT_TRUE (list->XaddConfig (config (3, 1, 0, 7, "Level <1> & 2")));
    list->maximumConfigurations = 1000;

    // Type 3 in the top byte, channel 1 in the next and parameter 7 at the bottom: 50331648 +
    // 65536 + 7 = 50397191. The aux number is 0 in all entries here, so these keys do not show its
    // place.
    auto* level = list->XgetConfig (50397191);
    ASSERT_NE (level, nullptr);
    EXPECT_EQ (level->XgetKey(), 3 * (1 << 24) + 1 * (1 << 16) + 7);

    const juce::String golden ("\n<DSP_3RDPARTY_LIST DEF_ID=\"230003\" MAX_CONFIG=\"1000\">"
                               "\n<DSP_3RD_PARTY MT=\"3\" C=\"1\" A=\"0\" P=\"7\" N=\"Level &lt;1&gt; &amp; 2\"></DSP_3RD_PARTY>"
                               "\n<DSP_3RD_PARTY MT=\"4\" C=\"0\" A=\"0\" P=\"1\" N=\"Mute &quot;B&quot;\"></DSP_3RD_PARTY>"
                               "\n</DSP_3RDPARTY_LIST>");
    EXPECT_EQ (dSP3rdPartyControlListWritten (*list), golden);

    // Reads the fixed text, not the text just written, so a mistake shared by writer and reader
    // cannot cancel itself out.
    auto reread = readBack (golden);
    EXPECT_EQ (reread->maximumConfigurations, 1000);
    ASSERT_NE (reread->XgetConfig (50397191), nullptr);
    EXPECT_EQ (reread->XgetConfig (50397191)->name, "Level <1> & 2");
    EXPECT_EQ (dSP3rdPartyControlListWritten (*reread), golden);

    XexpectEveryFailedWriteStops ([&] (juce::OutputStream& s) { return list->XupdateXML (&s, true, false, false); });
}

// Loading still succeeds with a repeated key or an unknown element: the repeat is dropped with an
// error line, the unknown one is passed over. That leaves two entries of the four elements. The
// third spells its attributes differently and has no aux, yet gets the key of type 5, channel 2,
// parameter 9, which is 84017161.
TEST (XDSP3rdPartyControlList, ReadingKeepsTheFirstOfAKeyAndDefaultsTheMaximum)
{
    XLogCapture log;
    auto list = readBack ("<DSP_3RDPARTY_LIST DEF_ID=\"230003\">"
                          "<DSP_3RD_PARTY MT=\"3\" C=\"1\" A=\"0\" P=\"7\" N=\"First\"/>"
                          "<DSP_3RD_PARTY MT=\"3\" C=\"1\" A=\"0\" P=\"7\" N=\"Second\"/>"
                          "<DSP_3RD_PARTY MOD_DEF_NAME=\"GAIN\" MOD_TYPE=\"5\" CHNL_ID=\"2\" PARAM_ID=\"9\"/>"
                          "<OTHER MT=\"1\"/>"
                          "</DSP_3RDPARTY_LIST>");
    EXPECT_EQ (list->maximumConfigurations, 100);
    ASSERT_EQ (list->configurations.size(), 2u);
    EXPECT_EQ (list->XgetConfig (50397191)->name, "First");
    EXPECT_NE (list->XgetConfig ((5 << 24) | (2 << 16) | 9), nullptr);
    EXPECT_TRUE (log.contains ("*ERROR  * XDSP3rdPartyControlList::xaddConfig: Error adding 3rd party config to list"));
}

TEST (XDSP3rdPartyControlList, CloneCopiesEntriesWithoutTheirViewFields)
{
    XLogCapture log;
    auto list = dSP3rdPartyControlListMade();
    const juce::String device ("Hall");

    for (int p = 0; p < 3; ++p)
    {
        auto data = config (3, 1, 0, p, "P" + juce::String (p));
        data->deviceName = &device;
        // Differs on purpose from the saved channel 1, so a clone that copied the view channel, or
        // took it from the description, would not show 0.
        data->channel = 7;
        list->XaddConfig (std::move (data));
    }

    list->maximumConfigurations = 12;
    auto copy = dSP3rdPartyControlListMade();
    list->XobjectClone (copy.get(), true);
    EXPECT_EQ (copy->maximumConfigurations, 12);
    ASSERT_EQ (copy->configurations.size(), 3u);
    EXPECT_EQ (dSP3rdPartyControlListWritten (*copy), dSP3rdPartyControlListWritten (*list));

    for (const auto& [key, data] : copy->configurations)
    {
        EXPECT_EQ (data->deviceName, nullptr);
        EXPECT_EQ (data->channel, 0);
    }

    // A target of another class is refused with an error line.
    XBaseObject other;
    list->XobjectClone (&other, true);
    EXPECT_TRUE (log.contains ("*ERROR  * XDSP3rdPartyControlList::XobjectClone: Invalid object type!"));
}

TEST (XDSP3rdPartyControlList, ViewsOrderByDeviceModuleChannelAuxParameter)
{
    const juce::String hall ("Hall"), gain ("Gain"), eq ("eq");

    struct Row { const juce::String* module; int channel; int aux; int param; };
    auto make = [&] (Row r)
    {
        // The view aux is set apart from the saved one because a row uses -1, which a byte cannot
        // hold. The parameter goes into the description alone, so the comparator has to take it
        // from there.
        auto data = config (3, r.channel, 0, r.param, {});
        data->deviceName = &hall;
        data->moduleName = r.module;
        data->channel = r.channel;
        data->aux = r.aux;
        return data;
    };

    struct Case { Row a, b; int sign; };
    // The device is the same in all rows and never decides. In the second row the module name
    // outranks the channel: "Gain" comes before "eq" although 5 is greater than 1, since G has a
    // lower character code than e.
    const Case cases[] = {
        { { &gain, 1, 0, 0 }, { &gain, 2, 0, 0 }, -1 },     // channel 1 first
        { { &gain, 5, 0, 0 }, { &eq, 1, 0, 0 },   -1 },     // upper case before lower case
        { { &gain, 1, -1, 0 }, { &gain, 1, 0, 0 }, -1 },
        { { &gain, 1, 0, 9 }, { &gain, 1, 0, 3 },  1 },
        { { &gain, 1, 0, 3 }, { &gain, 1, 0, 3 },  0 },
        { { nullptr, 9, 9, 9 }, { &gain, 1, 0, 0 }, 0 },    // not named yet: equal to anything
    };

    for (const auto& c : cases)
    {
        const auto a = make (c.a), b = make (c.b);
        const int result = XDSP3rdPartyConfigComparator::compareElements (a.get(), b.get());
        // Reduces the result to -1, 0 or 1, because a comparator promises a sign and not a size: a
        // result of -30 becomes 0 - 1 = -1.
        EXPECT_EQ ((result > 0) - (result < 0), c.sign);
    }
}
