#include <base/parameters/XDSPGenericParameterID.h>
#include <base/parameters/XGenericValueLookup.h>
#include <base/utilities/XUtility.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <utility>
#include <vector>

namespace
{
    /** A value table held in three maps, as a protocol description fills it. */
    class FakeValueTable : public XGenericValueLookup
    {
    public:
        int XgetNumberOfDecimals() const override { return decimals; }

        bool XlookupDSPValue (int uiValue, int& dspValue) const override
        {
            return find (uiToDSP, uiValue, dspValue);
        }

        bool XlookupDisplayText (int dspValue, juce::String& text) const override
        {
            return find (dspToText, dspValue, text);
        }

        bool XlookupUIValueForDisplayNumber (int k, int scaled, int& uiValue) const override
        {
            return find (displayToUI, std::make_pair (k, scaled), uiValue);
        }

        int decimals = 0;
        std::map<int, int> uiToDSP;
        std::map<int, juce::String> dspToText;
        std::map<std::pair<int, int>, int> displayToUI;

    private:
        template <typename Map, typename Key, typename Value>
        static bool find (const Map& map, const Key& key, Value& value)
        {
            auto it = map.find (key);

            if (it == map.end())
                return false;

            value = it->second;
            return true;
        }
    };

    juce::String dspGenericParameterIDWriteXML (XDSPGenericParameterID& id)
    {
        XRecordingOutputStream out;
        EXPECT_TRUE (id.XupdateDSPParamXML (&out));
        return out.text();
    }

    void dspGenericParameterIDReadInto (XDSPGenericParameterID& id, const juce::String& xml)
    {
        auto element = juce::parseXML (xml);
        ASSERT_NE (element, nullptr) << xml;
        EXPECT_TRUE (id.XloadDSPParamXML (element.get()));
    }

    const juce::uint8 keyBytes[] = { 0x01, 0x02 };

    void configureFull (XDSPGenericParameterID& id)
    {
        id.ipAddress = "10.0.0.5";
        id.periodicRead = false;
        id.deviceProjectPermID = 7;
        id.protocolID = 4000000000u;
        id.writeMessageID = 1;
        id.writeReplyMessageID = 2;
        id.readMessageID = 3;
        id.readReplyMessageID = 4;
        id.dspMax = 100;
        id.dspMin = -5;
        id.dspDecimals = 2;
        id.displayUnit = "dB";
        id.XsetParameterDescriptionName ("Gain & trim");
        id.XaddKeyAttr (juce::String ("Default"));
        id.XaddKeyAttr (keyBytes, 2);
        id.XaddDeviceAttr ((unsigned char) 5);
    }

    const char* const fullXML =
        "\n<GENERIC_CONTROL IP=\"10.0.0.5\" PERIODIC_READ=\"FALSE\" DEVICE_PERM_ID=\"7\" PROTOCOL=\"4000000000\""
        " WRITE_MSG_ID=\"1\" WRITE_REPLY_ID=\"2\" READ_MSG_ID=\"3\" READ_REPLY_ID=\"4\""
        " DSP_MAX=\"100\" DSP_MIN=\"-5\" DSP_DECIMAL=\"2\" DSP_UNIT=\"dB\" DESC_NAME=\"Gain &amp; trim\">"
        "\n<KEY_ATTR T=\"12\" V=\"Default\" > </KEY_ATTR>"
        "\n<KEY_ATTR T=\"1\" V=\"01 02\" > </KEY_ATTR>"
        "\n<DEV_ATTR  T=\"2\" V=\"5\"> </DEV_ATTR>"
        "\n</GENERIC_CONTROL>";

    class DspGenericParameterIDOtherParameterID : public XDSPParameterID {};
}

//==============================================================================
TEST (XDSPGenericParameterID, NewIdentifierWritesOnlyTheIPAttribute)
{
    XDSPGenericParameterID id;
    EXPECT_EQ (dspGenericParameterIDWriteXML (id), "\n<GENERIC_CONTROL IP=\"\">\n</GENERIC_CONTROL>");
    EXPECT_EQ (id.keyAttributes.capacity, 128u);
    EXPECT_EQ (id.deviceAttributes.capacity, 128u);
}

TEST (XDSPGenericParameterID, WritesAttributesKeysAndDeviceAttributes)
{
    XDSPGenericParameterID id;
    configureFull (id);

    XRecordingOutputStream out;
    ASSERT_TRUE (id.XupdateDSPParamXML (&out));
    EXPECT_EQ (out.text(), fullXML);

    const std::vector<juce::String> keyChunks { "\n<KEY_ATTR ", "T=\"12\" ", "V=\"Default\" ", "> </KEY_ATTR>" };
    auto first = std::find (out.chunks.begin(), out.chunks.end(), keyChunks[0]);
    ASSERT_NE (first, out.chunks.end());
    EXPECT_EQ (std::vector<juce::String> (first, first + 4), keyChunks);
}

TEST (XDSPGenericParameterID, ReadsBackEveryField)
{
    XDSPGenericParameterID back;
    back.cachedParamKey = 11;
    dspGenericParameterIDReadInto (back, fullXML);

    EXPECT_EQ (back.ipAddress, "10.0.0.5");
    EXPECT_FALSE (back.periodicRead);
    EXPECT_EQ (back.deviceProjectPermID, 7);
    EXPECT_EQ (back.protocolID, 4000000000u);
    EXPECT_EQ (back.readReplyMessageID, 4u);
    EXPECT_EQ (back.dspMax, 100);
    EXPECT_EQ (back.dspMin, -5);
    EXPECT_EQ (back.dspDecimals, 2);
    EXPECT_EQ (back.displayUnit, "dB");
    EXPECT_EQ (back.XgetParameterDescriptionName(), "Gain & trim");
    EXPECT_EQ (back.keyAttributes.count, 2);
    EXPECT_EQ (back.deviceAttributes.count, 1);
    EXPECT_EQ (back.cachedParamKey, 11);              // the reader leaves the keys alone
    EXPECT_EQ (back.XgetCachedProxyKey(), -1);
    EXPECT_EQ (dspGenericParameterIDWriteXML (back), fullXML);

    XDSPGenericParameterID original;
    configureFull (original);
    EXPECT_EQ (back.XregenerateProxyKey(), original.XregenerateProxyKey());
    EXPECT_EQ (back.XregenerateParamKey(), original.XregenerateParamKey());
}

TEST (XDSPGenericParameterID, PeriodicReadIsFalseOnlyForUpperCaseFALSE)
{
    const struct { const char* xml; bool periodic; } cases[] = {
        { "<GENERIC_CONTROL PERIODIC_READ=\"FALSE\"/>", false },
        { "<GENERIC_CONTROL PERIODIC_READ=\"false\"/>", true },
        { "<GENERIC_CONTROL/>",                         true },
    };

    for (auto& c : cases)
    {
        XDSPGenericParameterID id;
        dspGenericParameterIDReadInto (id, c.xml);
        EXPECT_EQ (id.periodicRead, c.periodic) << c.xml;
        EXPECT_EQ (id.dspMax, 1);
    }
}

TEST (XDSPGenericParameterID, EscapesTheIPAndTheUnit)
{
    XDSPGenericParameterID id;
    id.ipAddress = "a&b";
    id.displayUnit = "\"u\"";

    const auto xml = dspGenericParameterIDWriteXML (id);
    EXPECT_TRUE (xml.contains (" IP=\"a&amp;b\""));
    EXPECT_TRUE (xml.contains (" DSP_UNIT=\"&quot;u&quot;\""));

    XDSPGenericParameterID back;
    dspGenericParameterIDReadInto (back, xml);
    EXPECT_EQ (back.ipAddress, "a&b");
    EXPECT_EQ (back.displayUnit, "\"u\"");
}

TEST (XDSPGenericParameterID, AFailedWriteStopsTheElement)
{
    XDSPGenericParameterID id;
    configureFull (id);

    for (int failAt : { 1, 5, 15, 16, 19, 24, 28 })
    {
        XRecordingOutputStream out (failAt);
        EXPECT_FALSE (id.XupdateDSPParamXML (&out)) << failAt;
        EXPECT_EQ (out.attempts, failAt);
    }
}

//==============================================================================
TEST (XDSPGenericParameterID, DevicePhysicalIDFollowsTheIPText)
{
    XDSPGenericParameterID id;
    id.XsetDevicePhysicalID (0x12345678C0A8010Aull);
    EXPECT_EQ (id.ipAddress, "192.168.1.10");
    EXPECT_EQ (id.XgetDevicePhysicalID(), 0x0F00000000000000ull);
    EXPECT_EQ (id.XgetCachedProxyKey(), -1);

    id.XgenerateProxyKey();
    EXPECT_EQ (id.XgetDevicePhysicalID(), 0x0F000000C0A8010Aull);

    id.ipAddress = "not an address";
    id.XregenerateProxyKey();
    EXPECT_EQ (id.XgetDevicePhysicalID(), 0x0F00000000000000ull);

    id.XsetDeviceProjectPermID (42);
    EXPECT_EQ (id.XgetDeviceProjectPermID(), 42);
}

TEST (XDSPGenericParameterID, KeysHashTheKeyAttributeBytesAlone)
{
    XDSPGenericParameterID a, b;
    a.XaddKeyAttr (juce::String ("Default"));
    b.XaddKeyAttr (juce::String ("Default"));
    a.ipAddress = "10.0.0.1";
    b.ipAddress = "10.0.0.2";
    b.XaddDeviceAttr (3);
    b.protocolID = 9;

    const juce::uint8 used[] = { 'D', 'e', 'f', 'a', 'u', 'l', 't', 0 };
    EXPECT_EQ (a.XgenerateProxyKey(), XUtility::Xgenerate64BitHashForMemoryBlock (used, 8));
    EXPECT_EQ (a.XgenerateParamKey(), (int) XUtility::Xgenerate32BitHashForMemoryBlock (used, 8));

    EXPECT_EQ (b.XgenerateProxyKey(), a.XgenerateProxyKey());
    EXPECT_EQ (b.XgenerateParamKey(), a.XgenerateParamKey());
    EXPECT_TRUE (a.XisTheSame (&b));
    EXPECT_FALSE (a.XisTheSameDevice (&b));

    // Changing key attributes leaves the caches until regenerated.
    b.XreplaceKeyAttr (0, juce::String ("Other"));
    EXPECT_TRUE (a.XisTheSame (&b));
    b.XregenerateProxyKey();
    EXPECT_FALSE (a.XisTheSame (&b));
}

TEST (XDSPGenericParameterID, FreshIdentifiersWithDifferentKeysAreNotTheSame)
{
    XDSPGenericParameterID a, b;
    a.XaddKeyAttr (juce::String ("one"));
    b.XaddKeyAttr (juce::String ("two"));
    EXPECT_FALSE (a.XisTheSame (&b));

    DspGenericParameterIDOtherParameterID other;
    EXPECT_FALSE (a.XisTheSame (&other));
    EXPECT_FALSE (a.XisTheSameDevice (&other));
    EXPECT_FALSE (a.XisSimilarModuleParamType (&other));
    EXPECT_FALSE (a.XisTheSame (nullptr));
}

TEST (XDSPGenericParameterID, SimilarParamTypeComparesProtocolMessagesAndRange)
{
    XDSPGenericParameterID a, b;
    configureFull (a);
    configureFull (b);
    b.ipAddress = "elsewhere";
    EXPECT_TRUE (a.XisSimilarModuleParamType (&b));

    b.readReplyMessageID = 5;
    EXPECT_FALSE (a.XisSimilarModuleParamType (&b));
}

//==============================================================================
TEST (XDSPGenericParameterID, ConvertsWithoutAValueTable)
{
    XDSPGenericParameterID id;

    const struct { int decimals; double display; int ui; int raw; const char* text; } cases[] = {
        { 2, 1.25,   125,   1234, "12.34" },
        { 4, 1.25,   12500, 1234, "0.1234" },
        { 0, 2.5,    3,     -7,   "-7" },
        { 0, -1.5,   -1,    0,    "0" },
        { 1, 1e300,  std::numeric_limits<int>::max(), 5, "0.5" },
        { 5, 1.25,   1,     1234, "1234" },
    };

    for (auto& c : cases)
    {
        id.dspDecimals = c.decimals;
        EXPECT_EQ (id.XconvertUIDoubleToUIRaw (c.display), c.ui) << c.decimals << " " << c.display;
        EXPECT_EQ (id.XconvertUIRawToUIString (c.raw), c.text) << c.decimals;
    }

    id.dspMin = 0;
    id.dspMax = 3;
    EXPECT_EQ (id.XconvertDSPRawToUIString (10, 0, 1), "3");
    EXPECT_EQ (id.XconvertDSPRawToUIString (10, 0, -1), "-3");
    EXPECT_EQ (id.XconvertDSPRawToUIString (10, 0, 3), "10");

    id.dspMax = 0;
    EXPECT_EQ (id.XconvertDSPRawToUIString (10, 4, 2), "4");   // no range: everything at lower

    id.dspMin = std::numeric_limits<int>::min();
    id.dspMax = std::numeric_limits<int>::max();
    // The span upper - lower wraps in 32 bits; the rest stays defined in 64.
    EXPECT_EQ (id.XconvertDSPRawToUIString (std::numeric_limits<int>::max(), std::numeric_limits<int>::min(),
                                            std::numeric_limits<int>::max()),
               "-2147483649");
}

TEST (XDSPGenericParameterID, ConvertsThroughAValueTable)
{
    FakeValueTable table;
    table.decimals = 2;
    table.uiToDSP = { { 1, 100 } };
    table.dspToText = { { 100, "Loud" } };
    table.displayToUI = { { { 2, 125 }, 41 }, { { 0, 3 }, 42 } };

    XDSPGenericParameterID id;
    id.valueTable = &table;
    id.dspDecimals = 1;

    EXPECT_EQ (id.XconvertUIRawToUIString (1), "Loud");
    EXPECT_EQ (id.XconvertUIRawToUIString (2), "");
    EXPECT_EQ (id.XconvertDSPRawToUIString (10, 0, 100), "Loud");
    EXPECT_EQ (id.XconvertDSPRawToUIString (10, 0, 5), "");

    EXPECT_EQ (id.XconvertUIDoubleToUIRaw (1.25), 41);     // found with two decimals
    EXPECT_EQ (id.XconvertUIDoubleToUIRaw (3.0), 42);      // found with none
    EXPECT_EQ (id.XconvertUIDoubleToUIRaw (7.77), 78);     // no hit: scaled by the identifier's decimals

    table.decimals = -1;
    EXPECT_EQ (id.XconvertUIDoubleToUIRaw (3.0), 30);
}

//==============================================================================
TEST (XDSPGenericParameterID, CopyTakesFieldsAndListsButNotTheProxyKey)
{
    FakeValueTable table;
    XDSPGenericParameterID source;
    configureFull (source);
    source.valueTable = &table;
    source.XregenerateProxyKey();
    source.XregenerateParamKey();

    XDSPGenericParameterID copy;
    copy.XcopyFromIDObject (&source);

    EXPECT_EQ (copy.XgetCachedProxyKey(), -1);
    EXPECT_EQ (copy.cachedParamKey, source.cachedParamKey);
    EXPECT_EQ (copy.XgetDevicePhysicalID(), source.XgetDevicePhysicalID());
    EXPECT_EQ (copy.valueTable, &table);
    EXPECT_EQ (dspGenericParameterIDWriteXML (copy), fullXML);
    EXPECT_NE (copy.keyAttributes.locationList[0], source.keyAttributes.locationList[0]);
    EXPECT_EQ (copy.XgenerateProxyKey(), source.XgenerateProxyKey());

    DspGenericParameterIDOtherParameterID other;
    other.XsetParameterDescriptionName ("other");
    copy.XcopyFromIDObject (&other);
    EXPECT_EQ (copy.XgetParameterDescriptionName(), "other");
    EXPECT_EQ (copy.keyAttributes.count, 2);

    copy.XcopyFromIDObject (&copy);
    EXPECT_EQ (copy.keyAttributes.count, 2);
    EXPECT_EQ (copy.keyAttributes.locationList[0], copy.keyAttributes.buffer.get());
}

TEST (XDSPGenericParameterID, KeyAttributeEditsAndClearing)
{
    XDSPGenericParameterID id;
    configureFull (id);

    const juce::uint8 longer[] = { 1, 2, 3, 4, 5 };
    id.XreplaceKeyAttr (1, longer, 5);
    id.XreplaceKeyAttr (0, longer, 5);              // text attribute: unchanged
    id.XreplaceKeyAttr (0, juce::String ("Item 7"));

    EXPECT_TRUE (dspGenericParameterIDWriteXML (id).contains ("\n<KEY_ATTR T=\"12\" V=\"Item 7\" > </KEY_ATTR>"
                                         "\n<KEY_ATTR T=\"1\" V=\"01 02 03 04 05\" > </KEY_ATTR>"));
    EXPECT_EQ (id.keyAttributes.usedLength, 16u);

    bool changed = true;
    id.XsetDisplayUnit ("dB", changed);
    EXPECT_FALSE (changed);
    id.XsetDisplayUnit ("%", changed);
    EXPECT_TRUE (changed);
    EXPECT_EQ (id.displayUnit, "%");

    id.XclearData();
    EXPECT_EQ (id.keyAttributes.count, 0);
    EXPECT_EQ (id.deviceAttributes.count, 0);
    EXPECT_EQ (id.keyAttributes.usedLength, 0u);
}

TEST (XDSPGenericParameterID, ReadsKeyAttributesLikeDeviceAttributes)
{
    XDSPGenericParameterID id;
    id.XaddKeyAttr (juce::String ("stale"));
    dspGenericParameterIDReadInto (id, "<GENERIC_CONTROL PROTOCOL=\"99999999999\" DEVICE_PERM_ID=\"65537\">"
                  "<key_attr T=\"4\" V=\"4294967295\"/><DEV_ATTR T=\"12\" V=\"x\"/><KEY_ATTR/></GENERIC_CONTROL>");

    EXPECT_EQ (id.protocolID, (juce::uint32) 99999999999ull);
    EXPECT_EQ (id.deviceProjectPermID, 1);
    ASSERT_EQ (id.keyAttributes.count, 2);
    EXPECT_EQ (id.keyAttributes.typeList[0], XGENERIC_ATTR_UINT32);
    EXPECT_EQ (id.keyAttributes.typeList[1], 0);
    EXPECT_EQ (id.keyAttributes.usedLength, 4u);
    EXPECT_EQ (id.deviceAttributes.count, 1);
    EXPECT_FALSE (id.XloadDSPParamXML (nullptr));
}
