#include <base/images/XImageReader.h>

#include <gtest/gtest.h>

#include <vector>

namespace
{
    juce::MemoryBlock imageReaderEncode (juce::ImageFileFormat& format, int width, int height)
    {
        juce::Image image (juce::Image::ARGB, width, height, true);
        image.setPixelAt (0, 0, juce::Colours::red);
        juce::MemoryOutputStream out;
        EXPECT_TRUE (format.writeImageToStream (image, out));
        return out.getMemoryBlock();
    }

    juce::MemoryBlock firstBytes (const juce::MemoryBlock& block, size_t count)
    {
        return juce::MemoryBlock (block.getData(), juce::jmin (count, block.getSize()));
    }
}

TEST (XImageReader, DecodesWholePNGAndJPEGFilesAndNothingElse)
{
    juce::PNGImageFormat png;
    juce::JPEGImageFormat jpeg;
    const auto pngFile = imageReaderEncode (png, 5, 3);
    const auto jpegFile = imageReaderEncode (jpeg, 9, 7);

    // The bytes of a 1 x 1 GIF.
    const juce::uint8 gif[] = { 0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff,
                                0xff, 0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c,
                                0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b };

    auto damagedPNG = pngFile;
    static_cast<char*> (damagedPNG.getData())[20] ^= 0x55;    // inside the header chunk: its CRC no longer fits

    const struct { const char* what; juce::MemoryBlock bytes; int maximumSide; int width; int height; } cases[] = {
        { "PNG",                      pngFile,                                5,    5, 3 },
        { "JPEG",                     jpegFile,                               4096, 9, 7 },
        { "PNG cut inside its data",  firstBytes (pngFile, pngFile.getSize() - 20), 4096, 0, 0 },
        { "PNG cut after its header", firstBytes (pngFile, 40),               4096, 0, 0 },
        { "PNG with a damaged chunk", damagedPNG,                             4096, 0, 0 },
        { "JPEG cut short",           firstBytes (jpegFile, jpegFile.getSize() / 2), 4096, 0, 0 },
        { "JPEG signature alone",     firstBytes (jpegFile, 3),               4096, 0, 0 },
        { "PNG wider than allowed",   pngFile,                                4,    0, 0 },
        { "GIF",                      juce::MemoryBlock (gif, sizeof (gif)),  4096, 0, 0 },
        { "text",                     juce::MemoryBlock ("<html/>", 7),       4096, 0, 0 },
        { "no bytes",                 juce::MemoryBlock(),                    4096, 0, 0 },
    };

    for (const auto& c : cases)
    {
        const auto image = XImageReader::XreadImage (c.bytes.getData(), c.bytes.getSize(), c.maximumSide);
        EXPECT_EQ (image.isValid(), c.width > 0) << c.what;
        EXPECT_EQ (image.getWidth(), c.width) << c.what;
        EXPECT_EQ (image.getHeight(), c.height) << c.what;
    }

    // The pixels arrive as they were written, alpha included.
    const auto decoded = XImageReader::XreadImage (pngFile.getData(), pngFile.getSize());
    EXPECT_EQ (decoded.getPixelAt (0, 0), juce::Colours::red);
    EXPECT_EQ (decoded.getPixelAt (1, 0).getAlpha(), 0);
}
