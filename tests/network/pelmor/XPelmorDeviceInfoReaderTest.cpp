// What a device's information answer leaves in the identity it is read into.

#include <KavrelTestSupport.h>
#include <network/pelmor/service/XPelmorDeviceInfoReader.h>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
    /** The answer a device sends, with the given segments after its addresses. */
    std::vector<unsigned char> xDeviceInfoAnswer (const std::vector<std::pair<std::string, std::string>>& extra)
    {
        // The address and model segments go into every answer built here, so a test names just the
        // segments it is about. The extras follow them in the order given.
        std::vector<std::pair<std::string, std::string>> segments {
            { "/Int/SrcMac", "02-1D-C1-00-00-05" }, { "/Int/DestMac", "00-00-00-00-00-00" }, { "/Sys/Ip", "198.18.0.15" },
            { "/Sys/CtrlPort", "19150" }, { "/Sys/UpdatePort", "19151" }, { "/Dev/Model", "PELMOR_BRASK" } };
        segments.insert (segments.end(), extra.begin(), extra.end());

        XPelmorStringMessage writer;
        // EXPECT is used because gtest's ASSERT macros return without a value, which a function
        // returning a vector cannot compile.
        EXPECT_TRUE (writer.XinitializeMessage (PELMOR_COMMAND_OK));

        for (auto& [target, data] : segments)
            writer.XaddSegment (PELMOR_COMMAND_OK, reinterpret_cast<const unsigned char*> (target.data()), (juce::uint32) target.size(),
                                reinterpret_cast<const unsigned char*> (data.data()), (juce::uint32) data.size());

        // The bytes are copied out because the writer, whose buffer they come from, ends with this
        // function.
        return std::vector<unsigned char> (writer.XgetMessageBuffer(), writer.XgetMessageBuffer() + writer.XgetMessageLength());
    }
}

TEST (XPelmorDeviceInfoReader, CardsArriveAsTypeCodesForTheProxyToResolve)
{
    // Card 2 is left out on purpose, so the gap between 1 and 3 can be checked below.
    const auto frame = xDeviceInfoAnswer ({ { "/Dev/CardID/1", "7" }, { "/Dev/CardID/3", "22" }, { "/Dev/CardID/Dante", "4" } });
    XPelmorStringMessage answer;
    ASSERT_TRUE (answer.XinterpretMessageBuffer (frame.data(), (juce::uint32) frame.size()));

    const juce::uint8 local[6] { 0x02, 0x00, 0x00, 0x00, 0x00, 0x01 };
    XPelmorDeviceID identity;
    const auto result = XPelmorDeviceInfoReader::Xread (answer, juce::MemoryBlock (local, sizeof (local)), identity);
    ASSERT_TRUE (result.complete);

    // Card numbers in the targets start at 1 and the array at 0: "/Dev/CardID/1" lands in index 0
    // and "/Dev/CardID/3" in index 2. Index 1 had no segment and stays 0.
    EXPECT_EQ (identity.deviceCardType[0], 7);
    EXPECT_EQ (identity.deviceCardType[1], 0);
    EXPECT_EQ (identity.deviceCardType[2], 22);
    EXPECT_EQ (identity.deviceDanteCardType, 4);

    // The card ids are the proxy's to fill from the model's card table.
    for (int slot = 0; slot < XPelmorDeviceID::C_numberOfSlots; ++slot)
        EXPECT_EQ (identity.deviceCardID[slot], 0) << slot;

    EXPECT_EQ (identity.deviceDanteCardID, 0);
}
