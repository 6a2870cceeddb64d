#include <proxy/pelmor/XPelmorRecoveryFrames.h>
#include <proxy/pelmor/XSerialConsoleBuffer.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
    using XRecoveryFramesTestBytes = std::vector<juce::uint8>;
}

TEST (XPelmorRecoveryFramesTest, ADataBlockCarriesItsBigEndianCRCAndAnErasedBlockOnlyItsMarker)
{
    const XRecoveryFramesTestBytes zeros (16384, 0x00);
    EXPECT_EQ (XPelmorRecoveryFrames::XcrcOf (zeros.data(), zeros.size()), 0xAB54D286u);

    const auto data = XPelmorRecoveryFrames::XmakeBlockFrame (zeros.data(), zeros.size());
    EXPECT_FALSE (data.erased);
    EXPECT_EQ (XRecoveryFramesTestBytes (data.check, data.check + 4), (XRecoveryFramesTestBytes { 0xAB, 0x54, 0xD2, 0x86 }));

    // The check value of "123456789", the CRC-32's standard test vector.
    const XRecoveryFramesTestBytes digits { '1', '2', '3', '4', '5', '6', '7', '8', '9' };
    EXPECT_EQ (XPelmorRecoveryFrames::XcrcOf (digits.data(), digits.size()), 0xCBF43926u);

    XRecoveryFramesTestBytes erased (8192, 0xFF);
    EXPECT_TRUE (XPelmorRecoveryFrames::XmakeBlockFrame (erased.data(), erased.size()).erased);
    erased[8191] = 0xFE;
    EXPECT_FALSE (XPelmorRecoveryFrames::XmakeBlockFrame (erased.data(), erased.size()).erased);
    EXPECT_EQ (XPelmorRecoveryFrames::C_markerData, 0x01);
    EXPECT_EQ (XPelmorRecoveryFrames::C_markerErased, 0x02);
}

TEST (XPelmorRecoveryFramesTest, ImageLengthsAreCheckedBeforeAnyByteGoesOut)
{
    struct Row { juce::uint32 length; int blocks; };

    // (length - 256) / 4096 blocks of 4098 bytes must lie within the image.
    for (auto row : { Row { 0, -1 }, Row { 255, -1 }, Row { 256, 0 }, Row { 4351, 0 }, Row { 4352, 1 },
                      Row { 256 + 4096 * 3, 3 }, Row { 256 + 4096 * 128, 128 }, Row { 256 + 4096 * 129, -1 },
                      Row { 129 * 4098, 129 } })
        EXPECT_EQ (XPelmorRecoveryFrames::XmainIOBlockCount (row.length), row.blocks) << row.length;

    for (juce::uint32 length : { 0u, 1u, 3u, 5u, 6u, 7u })
        EXPECT_FALSE (XPelmorRecoveryFrames::XisRecoveryProgramLength (length)) << length;

    EXPECT_TRUE (XPelmorRecoveryFrames::XisRecoveryProgramLength (4));
    EXPECT_TRUE (XPelmorRecoveryFrames::XisRecoveryProgramLength (1024));

    EXPECT_TRUE (XPelmorRecoveryFrames::XisFlashImageLength (33554432));
    EXPECT_FALSE (XPelmorRecoveryFrames::XisFlashImageLength (33554431));
    EXPECT_FALSE (XPelmorRecoveryFrames::XisFlashImageLength (33554433));
}

//==============================================================================
TEST (XSerialConsoleBufferTest, APromptSplitOverTwoReadsIsFoundWhenItsLastByteArrives)
{
    XSerialConsoleBuffer buffer;
    const char* prompt = "Hit any key to stop autoboot: ";
    const std::string first = "U-Boot\r\nHit any key", second = " to stop autoboot: tail";

    buffer.Xappend (reinterpret_cast<const juce::uint8*> (first.data()), (int) first.size());
    EXPECT_FALSE (buffer.XfindText (prompt));
    EXPECT_EQ (buffer.XgetFill(), (int) first.size());   // kept whole for the next search

    buffer.Xappend (reinterpret_cast<const juce::uint8*> (second.data()), (int) second.size());
    EXPECT_TRUE (buffer.XfindText (prompt));
    EXPECT_EQ (std::string (reinterpret_cast<const char*> (buffer.XgetData()), (size_t) buffer.XgetFill()), "tail");
}

TEST (XSerialConsoleBufferTest, AFullBufferKeepsOnlyWhatCouldStillStartThePrompt)
{
    XSerialConsoleBuffer buffer;
    std::vector<juce::uint8> noise (XSerialConsoleBuffer::C_capacity, 'x');
    const std::string head = "Seting MAC";
    std::copy (head.begin(), head.end(), noise.end() - (long) head.size());

    EXPECT_EQ (buffer.Xappend (noise.data(), (int) noise.size()), XSerialConsoleBuffer::C_capacity);
    EXPECT_EQ (buffer.Xappend (noise.data(), 10), 0);     // no room: nothing more is taken
    EXPECT_FALSE (buffer.XfindText ("Seting MAC Address"));
    EXPECT_EQ (buffer.XgetFill(), 17);

    const std::string tail = " Address";
    buffer.Xappend (reinterpret_cast<const juce::uint8*> (tail.data()), (int) tail.size());
    EXPECT_TRUE (buffer.XfindText ("Seting MAC Address"));
}

TEST (XSerialConsoleBufferTest, ABootIDIsDecidedOnTwoBytesOrTheTimeOut)
{
    const juce::uint8 accepted[2][2] = { { 0x20, 0x50 }, { 0x21, 0x50 } };
    struct Row { std::vector<juce::uint8> bytes; bool timedOut; XSerialConsoleBuffer::XDecision decision; };

    for (const auto& row : { Row { {}, false, XSerialConsoleBuffer::XUNDECIDED },
                             Row { { 0x20 }, false, XSerialConsoleBuffer::XUNDECIDED },
                             Row { { 0x20 }, true, XSerialConsoleBuffer::XREFUSED },
                             Row { {}, true, XSerialConsoleBuffer::XREFUSED },
                             Row { { 0x20, 0x50 }, false, XSerialConsoleBuffer::XACCEPTED },
                             Row { { 0x21, 0x50 }, false, XSerialConsoleBuffer::XACCEPTED },
                             Row { { 0x22, 0x50 }, false, XSerialConsoleBuffer::XREFUSED },
                             Row { { 0x50, 0x20 }, false, XSerialConsoleBuffer::XREFUSED } })
    {
        XSerialConsoleBuffer buffer;
        buffer.Xappend (row.bytes.data(), (int) row.bytes.size());
        EXPECT_EQ (buffer.XdecidePair (accepted, 2, row.timedOut), row.decision) << row.bytes.size() << " " << row.timedOut;
    }
}
