/*
 * Sends files, images and presets to simulated devices through the service, reads them back, and
 * checks the outcome from both ends. The service's end is its return values, its log and the
 * buffers it fills; the device's end is what devsim reports: request counts, request targets and a
 * fingerprint of the stored bytes. Progress notices arrive through the recording listener. The
 * tests each use a device number of their own, 2 to 6, and prepare its files and faults before the
 * service call that meets them.
 */
#include "XRigSupport.h"

#include <juce_cryptography/juce_cryptography.h>

#include <sstream>

namespace
{
    /** The bytes devsim's "makefile" writes: i & 0xff. */
    std::vector<unsigned char> counting (size_t size)
    {
        std::vector<unsigned char> bytes (size);

        // The pattern starts again every 256 bytes, and 1048576 is a multiple of 256, so whole
        // mebibyte chunks look alike. Their order shows in the request targets, not in these
        // bytes.
        for (size_t i = 0; i < size; ++i)
            bytes[i] = (unsigned char) (i & 0xff);

        return bytes;
    }

    /** devsim's "file" answer for these bytes: size and FNV-1a fingerprint. */
    std::string stored (const std::vector<unsigned char>& bytes)
    {
        // The xor comes before the multiplication, which makes it FNV-1a, and the product wraps
        // modulo 2^64. Empty input leaves the start value as it is.
        std::uint64_t h = 14695981039346656037ull;

        for (auto b : bytes)
            h = (h ^ b) * 1099511628211ull;

        std::ostringstream out;
        out << bytes.size() << ' ' << std::hex << h;
        return out.str();
    }

    /** The first targets of the device's last count requests of a kind, each
        after a blank. */
    std::string lastTargets (XDevsim& devsim, int device, const std::string& word, int count)
    {
        std::vector<std::string> targets;
        std::istringstream in (devsim.pelmor ("targets " + std::to_string (device) + " " + word));

        for (std::string target; std::getline (in, target, ';');)
            targets.push_back (target);

        std::string result;

        // With 5 targets and a count of 2 this starts at index 3. The minimum keeps the unsigned
        // subtraction from wrapping when the list is shorter than the count; a count of 0 gives an
        // empty string.
        for (size_t i = targets.size() - std::min (targets.size(), (size_t) count); i < targets.size(); ++i)
            result += " " + targets[i];

        return result;
    }

    // Each notice becomes its text and its fraction, such as "Loading File 0.33". Rounding to two
    // decimals lets thirds be compared as text.
    std::vector<std::string> progressOf (const XRecordingDeviceListener& listener, juce::uint64 device)
    {
        std::vector<std::string> steps;

        for (auto& event : listener.events ("progress", device))
            steps.push_back (event.text.toStdString() + " " + juce::String (event.number, 2).toStdString());

        return steps;
    }
}

//==============================================================================
/** Transfers of whole mebibytes: on a loaded machine devsim can take longer
    than the rig's short reply time-out to take one chunk in, and no test here
    waits for a silent device. */
class XPelmorRigBulkTest : public XPelmorRigTest
{
protected:
    // Set in the constructor because SetUp copies it into the service's limits before the test
    // body runs.
    XPelmorRigBulkTest()  { replyTimeoutMs = 30000; }
};

TEST_F (XPelmorRigBulkTest, FilesTravelInMebibyteChunksWithTheirRangeAndReadBack)
{
    struct XCase
    {
        size_t size;
        std::string targets;
        std::vector<std::string> progress;
    };

    const std::string path = "/Data/firmware.bin";
    // The sizes sit around the chunk boundary: nothing, exactly one chunk, one byte more, and two
    // and a half chunks. A target's brackets hold start, exclusive end and whole size. Progress
    // counts chunks, not bytes: 1048577 bytes stand at 0.50 after the first chunk, though one byte
    // is left.
    const XCase cases[] = {
        { 0, "", { "start Loading File 0.00", "end Loading File 1.00" } },
        { 1048576, " /Data/firmware.bin[0 1048576 1048576]",
          { "start Loading File 0.00", "Loading File 1.00", "end Loading File 1.00" } },
        { 1048577, " /Data/firmware.bin[0 1048576 1048577] /Data/firmware.bin[1048576 1048577 1048577]",
          { "start Loading File 0.00", "Loading File 0.50", "Loading File 1.00", "end Loading File 1.00" } },
        { 2621440, " /Data/firmware.bin[0 1048576 2621440] /Data/firmware.bin[1048576 2097152 2621440]"
                   " /Data/firmware.bin[2097152 2621440 2621440]",
          { "start Loading File 0.00", "Loading File 0.33", "Loading File 0.67", "Loading File 1.00", "end Loading File 1.00" } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.size);
        // The notices are cleared each round, but devsim's target list keeps growing, so the
        // counts taken here are subtracted later to find this round's requests.
        devices.clear();
        const auto uploads = devsim.count (2, "UploadFile"), downloads = devsim.count (2, "DownloadFile");

        auto device = XDevsim::identity (2);
        const auto bytes = counting (c.size);

        // With 0 bytes the call still succeeds and gives its start and end notices, but no request
        // goes out.
        ASSERT_TRUE (service->XloadDeviceFile (&device, path, bytes.data(), (unsigned int) bytes.size()));
        EXPECT_EQ (lastTargets (devsim, 2, "UploadFile", devsim.count (2, "UploadFile") - uploads), c.targets);
        EXPECT_EQ (progressOf (devices, XDevsim::deviceID (2)), c.progress);

        if (c.size > 0)
        {
            EXPECT_EQ (devsim.pelmor ("file 2 " + path), stored (bytes));

            // Read back with the same ranges.
            std::vector<unsigned char> back (c.size, 0xEE);
            ASSERT_TRUE (service->XreadDeviceFile (&device, path, back.data(), (unsigned int) back.size()));
            EXPECT_EQ (back, bytes);
            EXPECT_EQ (lastTargets (devsim, 2, "DownloadFile", devsim.count (2, "DownloadFile") - downloads), c.targets);
        }
    }
}

TEST_F (XPelmorRigBulkTest, AFailedChunkEndsTheTransferWithoutAnEndNotice)
{
    auto device = XDevsim::identity (3);
    const auto bytes = counting (2621440);

    // Makes the second chunk fail. 2621440 bytes need three, so the count of 2 below shows that
    // the failed chunk is not sent again and the third is not tried.
    devsim.pelmor ("knob 3 failchunk 2");
    EXPECT_FALSE (service->XloadDeviceFile (&device, "/Data/a.bin", bytes.data(), (unsigned int) bytes.size()));
    EXPECT_EQ (devsim.count (3, "UploadFile"), 2);
    EXPECT_EQ (progressOf (devices, XDevsim::deviceID (3)),
               (std::vector<std::string> { "start Loading File 0.00", "Loading File 0.33" }));
    EXPECT_TRUE (log.contains ("XPelmorService->XloadDeviceFile: Error sending message"));

    // A read whose chunk comes one byte short fails and keeps only what was
    // checked.
    devsim.pelmor ("makefile 3 /Data/b.bin 1048577");
    devsim.pelmor ("knob 3 shortchunk on");
    std::vector<unsigned char> back (1048577, 0xEE);
    EXPECT_FALSE (service->XreadDeviceFile (&device, "/Data/b.bin", back.data(), (unsigned int) back.size()));
    EXPECT_EQ (back, std::vector<unsigned char> (1048577, 0xEE));
    EXPECT_TRUE (log.contains ("XPelmorService->XreadDeviceFile: Error reading back firmware data"));
}

TEST_F (XPelmorRigTest, ImagesLoadAsOneUploadAndReadOnlyWhatFits)
{
    auto device = XDevsim::identity (4);
    const auto netlist = counting (3000);

    EXPECT_TRUE (service->XloadDeviceNetlist (&device, netlist.data(), (unsigned int) netlist.size()));
    EXPECT_EQ (devsim.count (4, "Upload"), 1);
    EXPECT_EQ (devsim.pelmor ("image 4 /Dev/Netlist"), stored (netlist));

    std::vector<unsigned char> back (3000, 0);
    EXPECT_TRUE (service->XreadDeviceNetlist (&device, back.data(), (unsigned int) back.size()));
    EXPECT_EQ (back, netlist);

    std::vector<unsigned char> small (2999, 0xEE);
    EXPECT_FALSE (service->XreadDeviceNetlist (&device, small.data(), (unsigned int) small.size()));
    EXPECT_EQ (small, std::vector<unsigned char> (2999, 0xEE));
    EXPECT_TRUE (log.contains ("XPelmorService->XreadDeviceNetlist: Error reading back Netlist data"));

    // Preset index 0 is "/Dev/Preset/1".
    devsim.pelmor ("preset 4 0 16 h0");
    std::vector<unsigned char> preset (16, 0xEE);
    EXPECT_TRUE (service->XreadDevicePresetData (&device, 0, preset.data(), (unsigned int) preset.size()));
    // "/Dev/Netlist" stands twice because the read into the small buffer sent its request too and
    // failed only afterwards.
    EXPECT_EQ (devsim.pelmor ("targets 4 Download"), "/Dev/Netlist;/Dev/Netlist;/Dev/Preset/1;");
    // devsim fills a preset's image with its index, so the 16 zeros are real data; the 0xEE
    // filling tells them from an untouched buffer.
    EXPECT_EQ (preset, std::vector<unsigned char> (16, 0));

    // Index 199 is the last preset; 200 has no target and is refused unsent.
    devsim.pelmor ("preset 4 199 8 h199");
    std::vector<unsigned char> last (8, 0xEE);
    EXPECT_TRUE (service->XreadDevicePresetData (&device, 199, last.data(), (unsigned int) last.size()));
    EXPECT_EQ (last, std::vector<unsigned char> (8, 199));
    EXPECT_FALSE (service->XreadDevicePresetData (&device, 200, last.data(), (unsigned int) last.size()));
    EXPECT_EQ (devsim.pelmor ("targets 4 Download"), "/Dev/Netlist;/Dev/Netlist;/Dev/Preset/1;/Dev/Preset/200;");

    // The current values come back with their length; an empty image fails.
    std::vector<unsigned char> values (1048576, 0);
    // Goes in as the buffer's capacity and comes back as the length received, so it has to be set
    // again before the next call.
    unsigned int size = (unsigned int) values.size();
    devsim.pelmor ("makeimage 4 /Dev/CurrentValue 5000");
    EXPECT_TRUE (service->XreadDeviceCurrentDSPValue (&device, values.data(), size));
    EXPECT_EQ (size, 5000u);
    // The last of the 5000 bytes is 4999 & 0xff = 135. The buffer began as zeros, so this value
    // came from the device.
    EXPECT_EQ (values[4999], (unsigned char) (4999 & 0xff));

    devsim.pelmor ("makeimage 4 /Dev/CurrentValue 0");
    size = (unsigned int) values.size();
    EXPECT_FALSE (service->XreadDeviceCurrentDSPValue (&device, values.data(), size));
    EXPECT_EQ (size, 0u);
}

TEST_F (XPelmorRigTest, PresetDirectoryMarksOnlyIndexesBelow200)
{
    auto device = XDevsim::identity (5);
    devsim.pelmor ("preset 5 3 4096 abcdef");
    // Index 250 lies past the end of the 200-entry arrays below, so the service has to drop it
    // rather than store it.
    devsim.pelmor ("preset 5 250 512 ignored");

    juce::uint8 present[200];
    int sizes[200];
    juce::String texts[200], hashes[200];
    // 0x11 is neither of the marks the service writes, 0 for a preset that exists and 0xFF for one
    // that does not, so a skipped entry would show.
    std::fill (std::begin (present), std::end (present), 0x11);

    EXPECT_TRUE (service->XreadDevicePresetInfo (&device, present, sizes, texts, hashes));

    for (int i = 0; i < 200; ++i)
    {
        SCOPED_TRACE (i);

        if (i == 3)
        {
            EXPECT_EQ (present[i], 0);
            EXPECT_EQ (sizes[i], 4096);
            EXPECT_EQ (texts[i], "Preset 3");
            EXPECT_EQ (hashes[i], "abcdef");
        }
        else
        {
            EXPECT_EQ (present[i], 0xFF);
            EXPECT_EQ (sizes[i], 0);
            EXPECT_TRUE (hashes[i].isEmpty());
        }
    }
}

TEST_F (XPelmorRigTest, FileInformationAndDeletion)
{
    auto device = XDevsim::identity (6);
    devsim.pelmor ("makefile 6 /Data/c.bin 300");

    unsigned int size = 0;
    juce::String hash;
    EXPECT_TRUE (service->XreadDeviceFileInfo (&device, "/Data/c.bin", size, hash));
    EXPECT_EQ (size, 300u);
    // Devices report a file's hash as lower-case MD5 text.
    const auto bytes = counting (300);
    EXPECT_EQ (hash, juce::MD5 (bytes.data(), bytes.size()).toHexString());

    EXPECT_TRUE (service->XdeleteDeviceFile (&device, "/Data/c.bin"));
    // command gives the raw answer. ok would record a test failure for an answer that does not
    // begin with "ok", and here the error is what is expected.
    EXPECT_EQ (devsim.command ("pelmor file 6 /Data/c.bin"), "error none");
    EXPECT_FALSE (service->XreadDeviceFileInfo (&device, "/Data/c.bin", size, hash));
}
