/*
 * Checks how a target path in a message becomes a numeric id, and how the range behind a file path
 * is read. The table tests walk the rows of `XPelmorMessage` by id and look each path up again, so
 * position, text, stored size and hash have to agree. The lookup tests then cover misses, rejected
 * input and the hash value itself, which `XNetworkTextHash` computes independently for comparison.
 * The last test feeds bracketed ranges to the file target parser and checks its outputs on failure
 * as well as on success.
 */
#include "XNetworkTestSupport.h"

#include <network/core/XNetworkTextHash.h>
#include <network/pelmor/XPelmorMessage.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
    // Passes the string's full size, so a zero byte inside the path reaches the lookup instead of
    // cutting the argument short here.
    KavrelSystemTargetID lookUp (const std::string& path, juce::int64& hash)
    {
        return XPelmorMessage::XdetermineTargetID (reinterpret_cast<const unsigned char*> (path.data()),
                                                   (juce::uint32) path.size(), hash);
    }

    KavrelSystemTargetID lookUp (const std::string& path)
    {
        juce::int64 hash = 0;
        return lookUp (path, hash);
    }
}

TEST (XPelmorSystemTarget, HoldsEveryPathOnceWithDistinctHashes)
{
    // Comes before the first read of the string, size and hash tables checked below.
    XPelmorMessage::XbuildProtocolTables();

    std::set<juce::uint64> hashes;
    size_t longest = 0;

    // The loop index serves both as row number and as expected id, so a row inserted or moved
    // without the same change in the enum shifts the ids after it.
    for (int id = 0; id < PELMOR_TARGET_COUNT; ++id)
    {
        const std::string path (XPelmorMessage::C_systemTarget[id]);
        SCOPED_TRACE (path);

        ASSERT_FALSE (path.empty());
        EXPECT_EQ (path[0], '/');
        // In a message a colon starts the value, a semicolon separates entries and CR ends the
        // frame, so a path holding one of them could not be told from what follows it.
        EXPECT_EQ (path.find_first_of (":;\r"), std::string::npos);
        EXPECT_EQ (XPelmorMessage::C_systemTargetString[id], juce::String (path));
        EXPECT_EQ (XPelmorMessage::C_systemTargetSize[id], path.size());
        // Also catches a path listed twice: one lookup gives one id, so one of the two rows would
        // fail here.
        EXPECT_EQ (lookUp (path), (KavrelSystemTargetID) id) << "found again by its own path";

        // A set drops equal values, so two paths with the same hash would leave fewer than 729
        // entries at the end.
        hashes.insert (XNetworkTextHash::Xhash64 (juce::String (path)));
        longest = std::max (longest, path.size());
    }

    EXPECT_EQ (PELMOR_TARGET_COUNT, 729);
    EXPECT_EQ (hashes.size(), 729u);
    EXPECT_EQ (XPelmorMessage::C_systemTargetHashMap.size(), 729);
    EXPECT_EQ (longest, 27u);
    EXPECT_EQ (XPelmorMessage::C_protocolCommandMaxSize, 12);
}

TEST (XPelmorSystemTarget, NamesMatchTheirRows)
{
    // The walk over all rows goes by position alone and would not notice an enum name sitting on
    // the wrong row; these samples tie names to their text.
    const struct { KavrelSystemTargetID id; const char* path; } rows[] =
    {
        { PELMOR_TARGET_INT_SRC_MAC,                    "/Int/SrcMac" },
        { PELMOR_TARGET_INT_UDP_TEST_RESP,              "/Int/UdpTestResp" },
        { PELMOR_TARGET_SYS_IP,                         "/Sys/Ip" },
        { PELMOR_TARGET_SYS_DANTE2_DHCP,                "/Sys/Dante2/Dhcp" },
        { PELMOR_TARGET_SYS_DNS_IP,                     "/Sys/DNSIp" },
        { PELMOR_TARGET_DEV_MUTE,                       "/Dev/Mute" },
        { PELMOR_TARGET_DEV_NETLIST_HASH,               "/Dev/Netlist/Hash" },
        { PELMOR_TARGET_DEV_NETLIST,                    "/Dev/Netlist" },
        { PELMOR_TARGET_DEV_FIRMWARE_RUN,               "/Dev/FirmwareRun" },
        { PELMOR_TARGET_DEV_CONTROLLER_ENABLE,          "/Dev/Controller/Enable" },
        { PELMOR_TARGET_DEV_CARD_ID_DANTE,              "/Dev/CardID/Dante" },
        { PELMOR_TARGET_DEV_CARD_ID_FIRST,              "/Dev/CardID/1" },
        { PELMOR_TARGET_DEV_CARD_ID_LAST,               "/Dev/CardID/24" },
        { PELMOR_TARGET_DEV_MAIN_BOARD_VERSION,         "/Dev/MainBoardVersion" },
        { PELMOR_TARGET_DEV_CARD_VERSION_LAST,          "/Dev/CardVersion/24" },
        { PELMOR_TARGET_DEV_PRESET_FIRST,               "/Dev/Preset/1" },
        { PELMOR_TARGET_DEV_PRESET_LAST,                "/Dev/Preset/200" },
        { PELMOR_TARGET_DEV_3RD_PARTY_CTL,              "/Dev/3rdPartyCtl" },
        { PELMOR_TARGET_CPU_LOGIC_CONTROL_IN_LAST,      "/CPU/Logic/ControlIn/128" },
        { PELMOR_TARGET_CPU_LOGIC_CONTROL_OUT_FIRST,    "/CPU/Logic/ControlOut/1" },
        { PELMOR_TARGET_CPU_SERIAL_OUTPUT_LAST,         "/CPU/Serial/Output/24" },
        { PELMOR_TARGET_CPU_FILE_UPLOAD,                "/CPU/File/Upload" },
        { PELMOR_TARGET_CPU_OUTPUT_CLIP_LAST,           "/CPU/Output/Clip/4" },
        { PELMOR_TARGET_CPU_EXT_MEM_USED_2,             "/CPU/ExtMem/Used/2" },
        { PELMOR_TARGET_CPU_BT_CONFIG_APPLY,            "/CPU/BT/ConfigApply" },
        { PELMOR_TARGET_CPU_USB_CONFIG_APPLY,           "/CPU/USB/ConfigApply" },
        { PELMOR_TARGET_CPU_TARPA_AMP_CH1_IMPEDANCE,    "/CPU/TARPA-AMP/Ch1Impedance" },
        { PELMOR_TARGET_CPU_LOG_PREPARE,                "/CPU/Log/Prepare" },
    };

    for (const auto& row : rows)
        EXPECT_STREQ (XPelmorMessage::C_systemTarget[row.id], row.path);

    EXPECT_EQ ((int) PELMOR_TARGET_CPU_LOG_PREPARE, 728);
    // The not-found id equals the row count, one past the last row 728, so it must never be used
    // as an index into the table.
    EXPECT_EQ ((int) PELMOR_TARGET_NOT_FOUND, 729);
}

TEST (XPelmorSystemTarget, LooksUpWholePathsByHash)
{
    XLogCapture log;
    juce::int64 hash = -1;

    EXPECT_EQ (lookUp ("/Sys/Ip", hash), PELMOR_TARGET_SYS_IP);
    // The hash starts at 0 and, for each character, is multiplied by 101 and increased by the
    // character's value: '/' gives 47, then 'S' gives 47 * 101 + 83 = 4830, and so on through
    // "/Sys/Ip".
    EXPECT_EQ (hash, 50776495699898);

    const struct { const char* name; std::string path; KavrelSystemTargetID id; } cases[] =
    {
        { "a prefix is not the row",            "/Dev/Netlist/Has",          PELMOR_TARGET_NOT_FOUND },
        { "preset 201 is not in the table",     "/Dev/Preset/201",           PELMOR_TARGET_NOT_FOUND },
        { "control input 129 is not either",    "/CPU/Logic/ControlIn/129",  PELMOR_TARGET_NOT_FOUND },
        { "the path ends at a zero byte",       std::string ("/Sys/Ip\0/Gateway", 16), PELMOR_TARGET_SYS_IP },
        { "a DSP parameter path",               "/DSP/MODULE1/101/4/0/0/3",  PELMOR_TARGET_NOT_FOUND },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (lookUp (c.path, hash), c.id);
        // `c_str()` ends at the first zero byte, so for the fourth case the expected hash covers
        // "/Sys/Ip" only. A path missing from the table still yields its hash.
        EXPECT_EQ (hash, (juce::int64) XNetworkTextHash::Xhash64 (juce::String (c.path.c_str())));
        // Zero is kept for input that is rejected, as the checks further down show.
        EXPECT_NE (hash, 0);
    }

    // An unknown path is an ordinary result and logs nothing. This has to be checked before the
    // rejected calls below, which add that very text to the same log.
    EXPECT_FALSE (log.contains ("Invalid Target Parsing"));

    EXPECT_EQ (lookUp (std::string (201, 'a'), hash), PELMOR_TARGET_NOT_FOUND);
    EXPECT_EQ (hash, 0);
    EXPECT_EQ (lookUp ("", hash), PELMOR_TARGET_NOT_FOUND);
    EXPECT_EQ (XPelmorMessage::XdetermineTargetID (nullptr, 7), PELMOR_TARGET_NOT_FOUND);
    // One line for each rejected input: 201 characters, an empty path and a null pointer with a
    // non-zero size.
    EXPECT_EQ (XlinesContaining (log.text(), "XPelmorMessage::XdetermineTargetID: Invalid Target Parsing").size(), 3);
}

TEST (XPelmorSystemTarget, HashesTextAsItsCharacters)
{
    // Holds characters of two, three and four UTF-8 bytes: 19 bytes in all, but 13 characters.
    const auto text = juce::String::fromUTF8 ("/Dev/N\xc3\xa4me/\xe2\x82\xac/\xf0\x9f\x8e\xb5");
    const std::string utf8 (text.toRawUTF8());

    // Equal only if the byte version decodes UTF-8 first; hashing the 19 raw bytes one by one
    // would give another value than the 13 characters.
    EXPECT_EQ (XNetworkTextHash::Xhash64 (reinterpret_cast<const unsigned char*> (utf8.data()), utf8.size()),
               XNetworkTextHash::Xhash64 (text));

    // A byte outside any UTF-8 sequence counts as its own value.
    const unsigned char stray[] = { '/', 0xFF, 'x' };
    // Worked through: 47 * 101 + 255 = 5002, then 5002 * 101 + 120 = 505322.
    EXPECT_EQ (XNetworkTextHash::Xhash64 (stray, 3), ((juce::uint64) '/' * 101 + 0xFF) * 101 + 'x');
}

TEST (XPelmorSystemTarget, ParsesTheRangeOfAFileTarget)
{
    struct Case
    {
        const char* name;
        std::string target;
        bool valid;
        // Index of the opening bracket, which is also the length of the path before it. When the
        // text does not have the expected form, it is the size of the whole target instead, as
        // with 21 for "[1 2]" behind the 16 characters of the path.
        juce::uint32 bracket;
        // Start, end and total in that order; empty when the form is wrong, but filled when three
        // numbers were read and only their range is refused.
        std::vector<unsigned int> values;
    };

    // A valid range has start below end, end at most the total, and at most 1048576 between start
    // and end; both upper limits are themselves allowed. A start of -1 wraps to 4294967295 and so
    // lies beyond its end.
    const Case cases[] =
    {
        { "a first chunk",                 "/CPU/File/Upload[0 1024 4096]",        true,  16, { 0, 1024, 4096 } },
        { "exactly one MiB",               "/CPU/File/Upload[0 1048576 2000000]",  true,  16, { 0, 1048576, 2000000 } },
        { "the last chunk",                "/CPU/File/Info[4000 4096 4096]",       true,  14, { 4000, 4096, 4096 } },
        { "tab and line feed separate",    "/CPU/File/Download[10\t20\n30]",       true,  18, { 10, 20, 30 } },
        { "start equals end",              "/CPU/File/Upload[5 5 9]",              false, 16, { 5, 5, 9 } },
        { "more than one MiB",             "/CPU/File/Upload[0 1048577 2000000]",  false, 16, { 0, 1048577, 2000000 } },
        { "end beyond the total",          "/CPU/File/Upload[0 10 5]",             false, 16, { 0, 10, 5 } },
        { "a negative start",              "/CPU/File/Upload[-1 10 20]",           false, 16, { 4294967295u, 10, 20 } },
        { "two numbers",                   "/CPU/File/Upload[1 2]",                false, 21, {} },
        { "four numbers",                  "/CPU/File/Upload[1 2 3 4]",            false, 25, {} },
        { "no bracket",                    "/CPU/File/Upload",                     false, 16, {} },
        { "no closing bracket at the end", "/CPU/File/Upload[1 2 3] ",             false, 24, {} },
        { "two characters",                "[]",                                   false, 2,  {} },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // A value no case expects, so a call that returns without setting the bracket fails the
        // comparison.
        juce::uint32 bracket = 12345;
        juce::Array<unsigned int> values;
        const auto valid = XPelmorMessage::XinterpretFileTargetInfo (reinterpret_cast<const unsigned char*> (c.target.data()),
                                                                     (juce::uint32) c.target.size(), bracket, values);
        EXPECT_EQ (valid, c.valid);
        EXPECT_EQ (bracket, c.bracket);
        // Compared for refused targets too: numbers can be present although the result is false,
        // so only the returned flag tells whether a range may be used.
        EXPECT_EQ (std::vector<unsigned int> (values.begin(), values.end()), c.values);
    }
}
