/*
 * Checks how a Kavrel parameter address turns into keys, control strings and XML, and how it is
 * read back. Many tests fill an identifier through one helper with module ABC, module ID 12 and
 * the bytes 3, 0, 1 and 5, then compare the results with fixed texts and numbers. Two families
 * share the class: with dspType 0 the proxy key joins a name hash and the param key, with dspType
 * 1 it comes from the control string. Keys and control string are cached in the object, so several
 * tests change a field after the first call and check which cached value survives.
 */
#include <base/parameters/XDSPKavrelParameterID.h>
#include <base/parameters/XDSPHalvercottParameterID.h>

#include "KavrelTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace
{
    // With modType 3 the bytes pack to the param key 0x03000105, one byte each for type, channel,
    // aux and parameter, so a swapped byte shows. The name goes in as a juce::String because the
    // character array overload reads at most eight bytes.
    void dspKavrelParameterIDAddress (XDSPKavrelParameterID& id, int dspType, XPelmorProcessType process = XPELMOR_PROCESS_DSP,
                  unsigned char modType = 3)
    {
        id.dspType = dspType;
        id.processType = process;
        id.XsetModuleDefinitionName (juce::String ("ABC"));
        id.XsetModulePermID (12);
        id.XsetDSPModType (modType);
        id.XsetDSPChannelID (0);
        id.XsetDSPAuxID (1);
        id.XsetDSPParamID (5);
    }

    std::unique_ptr<juce::XmlElement> dspKavrelParameterIDParse (const juce::String& text)
    {
        return juce::parseXML (text);
    }

    // Sets dspType to 1 because XdecodeParameterFromControlString refuses family 0, the default.
    std::unique_ptr<XDSPKavrelParameterID> pelmor()
    {
        auto id = std::make_unique<XDSPKavrelParameterID>();
        id->dspType = 1;
        return id;
    }
}

//==============================================================================
TEST (XDSPKavrelParameterID, StartsEmptyWithStaleControlString)
{
    XDSPKavrelParameterID id;
    // A cached key of -1 stands for a key that has not been generated.
    EXPECT_EQ (id.XgetCachedProxyKey(), -1);
    EXPECT_EQ (id.cachedParamKey, -1);
    EXPECT_EQ (id.dspType, 0);
    EXPECT_EQ (id.processType, XPELMOR_PROCESS_DSP);
    EXPECT_TRUE (id.controlString.isEmpty());
    EXPECT_TRUE (id.controlStringStale);
    EXPECT_TRUE (id.XgetModuleDefinitionName().isEmpty());
}

TEST (XDSPKavrelParameterID, OstrevinKeysGolden)
{
    // The upper half of the proxy key is the low 32 bits of the hash of name and module ID, and
    // the param key is added to it as a signed number. ABC12 hashes to 0x197416bfd, which gives
    // 0x97416bfd. A modType of 0x80 makes the param key negative, so its sign extension takes one
    // from the upper half and leaves 0x97416bfc. Joining the halves as unsigned values would
    // change such keys.
    const struct { unsigned char modType; int paramKey; long long proxyKey; } cases[] = {
        { 3,    0x03000105,        (long long) 0x97416bfd03000105ull },
        { 0x80, (int) 0x80000105u, (long long) 0x97416bfc80000105ull },   // negative param key borrows
    };

    for (auto& c : cases)
    {
        XDSPKavrelParameterID id;
        dspKavrelParameterIDAddress (id, 0, XPELMOR_PROCESS_DSP, c.modType);
        EXPECT_EQ (id.XgenerateProxyKey(), c.proxyKey);
        EXPECT_EQ (id.XgenerateParamKey(), c.paramKey);
        EXPECT_EQ (id.cachedParamKey, c.paramKey);
        // Family 0 has no control string, and building its keys must not create one.
        EXPECT_TRUE (id.controlString.isEmpty());
    }

    // Checks the hash behind the constants above, so a failure here points to the string hashing
    // and not to the packing of the key.
    EXPECT_EQ (juce::String ("ABC12").hashCode64(), 0x197416bfdll);
}

TEST (XDSPKavrelParameterID, PelmorControlStringsAndKeysGolden)
{
    // Process type 7 has no prefix of its own and falls back to DSP, so path and key equal those
    // of the first row. The key follows the path text, hence a changed prefix or field order would
    // change it.
    const struct { XPelmorProcessType process; const char* path; long long key; } cases[] = {
        { XPELMOR_PROCESS_DSP,        "/DSP/ABC/12/3/0/1/5", -6389741416945279786ll },
        { XPELMOR_PROCESS_CTL,        "/CTL/ABC/12/3/0/1/5",  2896600393563507902ll },
        { XPELMOR_PROCESS_DSP_BINARY, "/D_B/ABC/12/3/0/1/5",  6618116927535904620ll },
        { (XPelmorProcessType) 7,     "/DSP/ABC/12/3/0/1/5", -6389741416945279786ll },
    };

    for (auto& c : cases)
    {
        XDSPKavrelParameterID id;
        dspKavrelParameterIDAddress (id, 1, c.process);
        EXPECT_EQ (id.XgenerateProxyKey(), c.key) << c.path;
        EXPECT_EQ (id.controlString, c.path);
        EXPECT_FALSE (id.controlStringStale);
        EXPECT_EQ (id.cachedParamKey, -1) << "the string key leaves the param key alone";
        // The static function builds the text from loose values and must stay in step with the
        // text the object builds from its fields.
        EXPECT_EQ (XDSPKavrelParameterID::XgenerateProtocolTargetString (c.process, "ABC", 12, 3, 0, 1, 5), c.path);
    }

    // The widest values are written in full, and an empty name leaves two slashes side by side, a
    // form the decoder accepts.
    EXPECT_EQ (XDSPKavrelParameterID::XgenerateProtocolTargetString (XPELMOR_PROCESS_DSP, "", 65535, 255, 255, 255, 255),
               "/DSP//65535/255/255/255/255");
}

TEST (XDSPKavrelParameterID, CachedKeysStayUntilRegenerated)
{
    XDSPKavrelParameterID id;
    dspKavrelParameterIDAddress (id, 0);
    const int oldParam = id.XgenerateParamKey();
    const long long oldProxy = id.XgenerateProxyKey();

    // A setter does not clear the cached keys. Channel 9 belongs to the key 0x03090105, yet both
    // generate calls keep answering with the old values until the regenerate calls replace them.
    id.XsetDSPChannelID (9);
    EXPECT_EQ (id.XgenerateParamKey(), oldParam);
    EXPECT_EQ (id.XgenerateProxyKey(), oldProxy);
    EXPECT_EQ (id.XregenerateParamKey(), 0x03090105);
    EXPECT_EQ (id.XgenerateParamKey(), 0x03090105);
    EXPECT_EQ (id.XregenerateProxyKey(), (long long) 0x97416bfd03090105ull);

    XDSPKavrelParameterID allOnes;
    // Four bytes of 255 pack to 0xFFFFFFFF, which is -1 as an int and thus equal to the mark for a
    // key not yet generated. A result of -1 is therefore no proof of a missing key.
    allOnes.parameterDescription = { 255, 255, 255, 255 };
    EXPECT_EQ (allOnes.XgenerateParamKey(), -1);
}

TEST (XDSPKavrelParameterID, ProcessTypeChangeNeedsTheStaleFlag)
{
    XDSPKavrelParameterID id;
    dspKavrelParameterIDAddress (id, 1);
    id.XupdateKavrelControlString();
    ASSERT_EQ (id.controlString, "/DSP/ABC/12/3/0/1/5");

    // The control string is rebuilt when the address fields differ from a snapshot or when the
    // stale flag is set. The process type is not part of that snapshot, so changing it alone
    // leaves the DSP prefix in place.
    id.processType = XPELMOR_PROCESS_CTL;
    id.XupdateKavrelControlString();
    EXPECT_EQ (id.controlString, "/DSP/ABC/12/3/0/1/5");

    id.controlStringStale = true;
    id.XupdateKavrelControlString();
    EXPECT_EQ (id.controlString, "/CTL/ABC/12/3/0/1/5");

    id.XsetDSPAuxID (4);   // a field change is seen through the snapshot
    id.XupdateKavrelControlString();
    EXPECT_EQ (id.controlString, "/CTL/ABC/12/3/0/4/5");
}

TEST (XDSPKavrelParameterID, DecodesControlStrings)
{
    // Numbers are read leniently: a leading space or plus is skipped, 5x reads as 5 and an empty
    // channel as 0. Results are cut to the field width, so 300 becomes 300 - 256 = 44, -1 becomes
    // 255 and 70000 becomes 70000 - 65536 = 4464. 99999999999 ends as 255, since its low byte is
    // 0xFF both when wrapped and when clamped to the largest int. The canonical text is rebuilt
    // from the stored fields, not copied from the input.
    const struct { const char* text; XPelmorProcessType process; const char* name; int mid, mt, ch, aux, param;
                   const char* canonical; } cases[] = {
        { "/DSP/ABC/12/3/0/1/5",       XPELMOR_PROCESS_DSP,        "ABC", 12, 3, 0, 1, 5,   "/DSP/ABC/12/3/0/1/5" },
        { "/DSP/ABC/+12/3//1/5x",      XPELMOR_PROCESS_DSP,        "ABC", 12, 3, 0, 1, 5,   "/DSP/ABC/12/3/0/1/5" },
        { "/CTL//1/2/3/4/5",           XPELMOR_PROCESS_CTL,        "",    1,  2, 3, 4, 5,   "/CTL//1/2/3/4/5" },
        { "/D_B/X/ 7/-1/300/256/-2",   XPELMOR_PROCESS_DSP_BINARY, "X",   7,  255, 44, 0, 254, "/D_B/X/7/255/44/0/254" },
        { "/DSP/N/70000/1/1/1/99999999999", XPELMOR_PROCESS_DSP,   "N",   4464, 1, 1, 1, 255, "/DSP/N/4464/1/1/1/255" },
    };

    for (auto& c : cases)
    {
        auto id = pelmor();
        id->XsetParameterDescriptionName ("kept");
        ASSERT_TRUE (id->XdecodeParameterFromControlString (c.text)) << c.text;
        EXPECT_EQ (id->processType, c.process) << c.text;
        EXPECT_EQ (id->XgetModuleDefinitionName(), c.name) << c.text;
        EXPECT_EQ (id->XgetModulePermID(), c.mid) << c.text;
        EXPECT_EQ (id->XgetDSPModType(), c.mt) << c.text;
        EXPECT_EQ (id->XgetDSPChannelID(), c.ch) << c.text;
        EXPECT_EQ (id->XgetDSPAuxID(), c.aux) << c.text;
        EXPECT_EQ (id->XgetDSPParamID(), c.param) << c.text;
        EXPECT_EQ (id->controlString, c.canonical) << c.text;
        EXPECT_FALSE (id->controlStringStale);
        EXPECT_EQ (id->XgetCachedProxyKey(), -1) << "decode leaves the keys to the caller";
        EXPECT_EQ (id->cachedParamKey, -1);
    }
}

TEST (XDSPKavrelParameterID, RefusesMalformedControlStringsWithTheirPartialChanges)
{
    {   // wrong family or unknown prefix: nothing changes
        // The prefix needs its leading slash and upper case. The object starts as CTL because an
        // unwanted reset to the default DSP would then be seen.
        for (auto* text : { "/XYZ/ABC/12/3/0/1/5", "", "DSP/ABC/12/3/0/1/5", "/dsp/ABC/12/3/0/1/5" })
        {
            auto id = pelmor();
            id->processType = XPELMOR_PROCESS_CTL;
            EXPECT_FALSE (id->XdecodeParameterFromControlString (text)) << text;
            EXPECT_EQ (id->processType, XPELMOR_PROCESS_CTL) << text;
        }

        XDSPKavrelParameterID ostrevin;
        dspKavrelParameterIDAddress (ostrevin, 0, XPELMOR_PROCESS_CTL);
        // The string is well formed, but family 0 is refused before any field is written.
        EXPECT_FALSE (ostrevin.XdecodeParameterFromControlString ("/DSP/X/1/1/1/1/1"));
        EXPECT_EQ (ostrevin.processType, XPELMOR_PROCESS_CTL);
        EXPECT_EQ (ostrevin.XgetModuleDefinitionName(), "ABC");
    }

    {   // only the prefix: the process type is taken, then the string is too short
        auto id = pelmor();
        id->processType = XPELMOR_PROCESS_CTL;
        // Decoding stores values as it goes and rolls nothing back. The prefix has already
        // switched CTL to DSP when the rest is found missing.
        EXPECT_FALSE (id->XdecodeParameterFromControlString ("/DSP/"));
        EXPECT_EQ (id->processType, XPELMOR_PROCESS_DSP);
    }

    {   // parameter missing: everything before it is stored, the string stays
        auto id = pelmor();
        id->XupdateKavrelControlString();
        const auto before = id->controlString;
        id->controlStringStale = false;
        // An empty parameter at the end is refused, although an empty channel in the middle reads
        // as 0. The five fields before it are stored by then while controlString keeps the former
        // text, so after a false result the fields and the text may describe different addresses.
        EXPECT_FALSE (id->XdecodeParameterFromControlString ("/DSP/ABC/12/3/0/1/"));
        EXPECT_EQ (id->XgetModuleDefinitionName(), "ABC");
        EXPECT_EQ (id->XgetModulePermID(), 12);
        EXPECT_EQ (id->XgetDSPModType(), 3);
        EXPECT_EQ (id->XgetDSPChannelID(), 0);
        EXPECT_EQ (id->XgetDSPAuxID(), 1);
        EXPECT_EQ (id->controlString, before);
        EXPECT_FALSE (id->controlStringStale);
    }

    // The CTL text has the five separators for six empty fields and fails on its empty parameter,
    // while the others end too early.
    for (auto* text : { "/DSP/ABC", "/DSP/ABC/", "/DSP/ABC/12", "/DSP/ABC/12/3/0/1", "/CTL//////", "/D_B/a/b/c/d" })
    {
        auto id = pelmor();
        EXPECT_FALSE (id->XdecodeParameterFromControlString (text)) << text;
    }
}

TEST (XDSPKavrelParameterID, CharacterArrayNameReadsAtMostEightBytes)
{
    XDSPKavrelParameterID id;

    // The character array is treated as a field of eight bytes that may lack a terminator, so
    // ABCDEFGHIJ is cut to ABCDEFGH.
    id.XsetModuleDefinitionName ("ABCDEFGHIJ");
    EXPECT_EQ (id.XgetModuleDefinitionName(), "ABCDEFGH");

    // No terminator lies within the first eight bytes here, and in that case the 0xFF bytes after
    // the text count as padding and are dropped.
    id.XsetModuleDefinitionName ("ABC\xFF\xFF\xFF\xFF\xFF\xFF");
    EXPECT_EQ (id.XgetModuleDefinitionName(), "ABC");

    id.XsetModuleDefinitionName ("AB\xFF");   // short and terminated: stored whole
    EXPECT_EQ (id.XgetModuleDefinitionName(), juce::String ("AB") + juce::String::charToString (0xFF));

    id.XsetModuleDefinitionName ("Gain");
    EXPECT_EQ (id.XgetModuleDefinitionName(), "Gain");

    // An exactly full field with no terminator after it must not be overread.
    auto field = std::make_unique<char[]> (8);
    // The heap block is exactly eight bytes long, so reading a ninth byte would leave the
    // allocation, where a memory checker can catch it.
    std::memcpy (field.get(), "LEVEL_01", 8);
    id.XsetModuleDefinitionName (static_cast<const char*> (field.get()));
    EXPECT_EQ (id.XgetModuleDefinitionName(), "LEVEL_01");

    id.XsetModuleDefinitionName ((const char*) nullptr);
    EXPECT_TRUE (id.XgetModuleDefinitionName().isEmpty());
}

//==============================================================================
TEST (XDSPKavrelParameterID, WritesElementGolden)
{
    // Defaults leave out their attributes: PEL_PROC_T for the DSP process type, the device IDs at
    // 0 and DESC_NAME for an empty label. The four parameter bytes are written even at 0. The
    // chunk list also fixes that an attribute goes out in one write, from its leading space to its
    // closing quote.
    XDSPKavrelParameterID plain;
    plain.dspType = 1;
    plain.XsetModuleDefinitionName (juce::String ("ABC"));
    plain.XsetModulePermID (7);

    XRecordingOutputStream out;
    ASSERT_TRUE (plain.XupdateDSPParamXML (&out));
    EXPECT_EQ (out.chunks, (std::vector<juce::String> {
        "\n<DSP_CONTROL", " DSP_TYPE=\"1\"", " MN=\"ABC\"", " MID=\"7\"",
        " MT=\"0\"", " C=\"0\"", " A=\"0\"", " P=\"0\"", ">", "\n</DSP_CONTROL>" }));

    XDSPKavrelParameterID full;
    dspKavrelParameterIDAddress (full, 1, XPELMOR_PROCESS_DSP_BINARY, 200);
    full.XsetModuleDefinitionName (juce::String ("A&\"<"));
    // This is the largest unsigned 64 bit value; written through a signed type it would appear as
    // -1.
    full.XsetDevicePhysicalID (18446744073709551615ull);
    full.XsetDeviceProjectPermID (2);
    full.XsetParameterDescriptionName ("Gain 'L'");

    XRecordingOutputStream out2;
    ASSERT_TRUE (full.XupdateDSPParamXML (&out2));
    EXPECT_EQ (out2.text(),
               "\n<DSP_CONTROL PEL_PROC_T=\"2\" DSP_TYPE=\"1\" MN=\"A&amp;&quot;&lt;\" MID=\"12\""
               " DEVICE_PHYSICAL_ID=\"18446744073709551615\" DEVICE_PERM_ID=\"2\""
               " MT=\"200\" C=\"0\" A=\"1\" P=\"5\" DESC_NAME=\"Gain &apos;L&apos;\">\n</DSP_CONTROL>");

    // Fails each write of the successful pass above in turn, from the opening tag to the closing
    // one. An attempt count equal to failAt proves that nothing more is written after the failure.
    for (int failAt = 1; failAt <= (int) out2.chunks.size(); ++failAt)
    {
        XRecordingOutputStream failing (failAt);
        EXPECT_FALSE (full.XupdateDSPParamXML (&failing)) << failAt;
        EXPECT_EQ (failing.attempts, failAt);
    }
}

TEST (XDSPKavrelParameterID, ReadsBackWhatItWrote)
{
    XDSPKavrelParameterID source;
    dspKavrelParameterIDAddress (source, 1, XPELMOR_PROCESS_CTL, 200);
    source.XsetModuleDefinitionName (juce::String ("A&\"<>'"));
    source.XsetDevicePhysicalID (18446744073709551615ull);
    source.XsetDeviceProjectPermID (2);
    source.XsetParameterDescriptionName ("x<y");

    XRecordingOutputStream out;
    ASSERT_TRUE (source.XupdateDSPParamXML (&out));
    auto element = dspKavrelParameterIDParse (out.text());
    ASSERT_NE (element, nullptr);

    XDSPKavrelParameterID copy;
    // Loading restores the process type and family as well, which the CTL prefix in the rebuilt
    // string shows. The proxy key stays at -1 until a caller generates it.
    ASSERT_TRUE (copy.XloadDSPParamXML (element.get()));
    EXPECT_TRUE (copy.XisTheSame (&source));
    EXPECT_EQ (copy.XgetParameterDescriptionName(), "x<y");
    EXPECT_EQ (copy.XgetDevicePhysicalID(), 18446744073709551615ull);
    EXPECT_EQ (copy.controlString, "/CTL/A&\"<>'/12/200/0/1/5") << "the reader builds the control string";
    EXPECT_EQ (copy.XgetCachedProxyKey(), -1);

    EXPECT_FALSE (copy.XloadDSPParamXML (nullptr));
}

TEST (XDSPKavrelParameterID, ReadsTheLongNamesOfOlderProjects)
{
    // A filled MOD_DEF_NAME selects the long attribute names for the whole element. MOD_TYPE 2
    // then wins over the short MT of 9, and DEVICE_PHYSICAL_ID is not read: the 5 set beforehand
    // becomes 0, not 99.
    auto element = dspKavrelParameterIDParse ("<DSP_CONTROL MOD_DEF_NAME=\"EQ\" MOD_ID=\"4\" DEV_ID=\"3\" MOD_TYPE=\"2\""
                          " CHNL_ID=\"6\" AUX_ID=\"7\" PARAM_ID=\"8\" DEVICE_PHYSICAL_ID=\"99\" MT=\"9\"/>");
    XDSPKavrelParameterID id;
    id.XsetDevicePhysicalID (5);
    ASSERT_TRUE (id.XloadDSPParamXML (element.get()));
    EXPECT_EQ (id.XgetModuleDefinitionName(), "EQ");
    EXPECT_EQ (id.XgetModulePermID(), 4);
    EXPECT_EQ (id.XgetDeviceProjectPermID(), 3);
    EXPECT_EQ (id.XgetDevicePhysicalID(), 0u);
    EXPECT_EQ (id.XgetDSPModType(), 2);
    EXPECT_EQ (id.XgetDSPChannelID(), 6);
    EXPECT_EQ (id.XgetDSPAuxID(), 7);
    EXPECT_EQ (id.XgetDSPParamID(), 8);
    EXPECT_EQ (id.dspType, 0);
    EXPECT_TRUE (id.controlString.isEmpty()) << "no control string for the older family";
}

TEST (XDSPKavrelParameterID, PollingFollowsTheModuleTypeByte)
{
    for (int type : { 0, 1, 2, 255 })
    {
        XDSPKavrelParameterID id;
        id.XsetDSPModType ((unsigned char) type);
        // The two answers must stay opposites, so that a parameter is either broadcast or queried,
        // never both or neither.
        EXPECT_EQ (id.XisPeriodicBroadcastFromNetwork(), type == 1);
        EXPECT_EQ (id.XneedPeriodicQueryFromNetwork(), type != 1);
    }
}

TEST (XDSPKavrelParameterID, Comparisons)
{
    XDSPKavrelParameterID a, b;
    dspKavrelParameterIDAddress (a, 1);
    dspKavrelParameterIDAddress (b, 1);
    EXPECT_TRUE (a.XisTheSame (&b));

    b.processType = XPELMOR_PROCESS_CTL;
    EXPECT_FALSE (a.XisTheSame (&b));
    b.processType = XPELMOR_PROCESS_DSP;
    b.XsetParameterDescriptionName ("other");
    b.controlString = "other";
    EXPECT_TRUE (a.XisTheSame (&b)) << "label and control string are not compared";

    // Channel, aux and module ID change together while name, module type, parameter and device
    // stay. The looser comparisons must still match, and each exact one must fail on its own
    // field.
    b.XsetDSPChannelID (2);
    b.XsetDSPAuxID (3);
    b.XsetModulePermID (40);
    EXPECT_FALSE (a.XisTheSame (&b));
    EXPECT_TRUE (a.XisSimilarModuleType (&b));
    EXPECT_TRUE (a.XisSimilarModuleParamType (&b));
    EXPECT_TRUE (a.XisTheSameParamID (&b));
    EXPECT_TRUE (a.XisTheSameDevice (&b));
    EXPECT_FALSE (a.XisTheSameChannel (&b));
    EXPECT_FALSE (a.XisTheSameAux (&b));
    EXPECT_FALSE (a.XisTheSameModulePermID (&b));

    b.XsetDeviceProjectPermID (1);
    EXPECT_FALSE (a.XisTheSameDevice (&b));

    // An empty module name makes the module comparisons fail even between equal objects, so two
    // unset identifiers do not pass for the same parameter. The channel comparison does not look
    // at the name.
    XDSPKavrelParameterID e1, e2;   // identical but nameless: never the same
    EXPECT_FALSE (e1.XisTheSame (&e2));
    EXPECT_FALSE (e1.XisSimilarModuleType (&e2));
    EXPECT_FALSE (e1.XisSimilarModuleParamType (&e2));
    EXPECT_TRUE (e1.XisTheSameChannel (&e2));

    XDSPHalvercottParameterID foreign;
    using Compare = bool (XDSPParameterID::*) (XDSPParameterID*);
    // An identifier of another class and a null pointer must both answer false, so the type has to
    // be settled before a Kavrel field is read.
    for (Compare c : { &XDSPParameterID::XisTheSame, &XDSPParameterID::XisSimilarModuleType,
                       &XDSPParameterID::XisTheSameDevice, &XDSPParameterID::XisTheSameModulePermID,
                       &XDSPParameterID::XisSimilarModuleParamType, &XDSPParameterID::XisTheSameChannel,
                       &XDSPParameterID::XisTheSameAux, &XDSPParameterID::XisTheSameParamID })
    {
        EXPECT_FALSE ((e1.*c) (&foreign));
        EXPECT_FALSE ((e1.*c) (nullptr));
    }
}

TEST (XDSPKavrelParameterID, CopyTakesFieldsButNotKeys)
{
    XDSPKavrelParameterID source;
    dspKavrelParameterIDAddress (source, 1, XPELMOR_PROCESS_CTL);
    source.XsetParameterDescriptionName ("Level");
    source.XupdateKavrelControlString();

    XDSPKavrelParameterID target;
    // Generating the proxy key of family 0 also fills the param key cache. The copy brings
    // address, label and control string but leaves both caches, so the target still answers 0 and
    // not 0x03000105.
    const long long oldKey = target.XgenerateProxyKey();
    target.XcopyFromIDObject (&source);
    EXPECT_TRUE (target.XisTheSame (&source));
    EXPECT_EQ (target.controlString, "/CTL/ABC/12/3/0/1/5");
    EXPECT_FALSE (target.controlStringStale);
    EXPECT_EQ (target.XgetParameterDescriptionName(), "Level");
    EXPECT_EQ (target.XgenerateProxyKey(), oldKey);
    EXPECT_EQ (target.XgenerateParamKey(), 0) << "the empty identifier's key stays cached";

    XDSPHalvercottParameterID foreign;
    foreign.XsetParameterDescriptionName ("Foreign");
    foreign.XsetDevicePhysicalID (77);
    // From another class just the label is taken; the device ID 77 is not, and the address copied
    // earlier stays.
    target.XcopyFromIDObject (&foreign);
    EXPECT_EQ (target.XgetParameterDescriptionName(), "Foreign");
    EXPECT_EQ (target.XgetDevicePhysicalID(), 0u);
    EXPECT_TRUE (target.XisTheSame (&source));
}
