/*
 * Decodes a PNG or JPEG held in memory into a premultiplied ARGB image. The leading bytes, not a
 * file name, select the decoder, and each decoder checks the dimensions before it allocates
 * pixels. Both produce tightly packed rows that go through one conversion into the JUCE image.
 * Unknown formats, oversized pictures and decoding errors all give a null image, so callers test
 * the result for validity.
 */
#include "XImageReader.h"

#include <png.h>

#include <cstdio>   // jpeglib.h needs FILE declared first
#include <jpeglib.h>

#include <csetjmp>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
    juce::Image imageFromRGBA (const std::vector<juce::uint8>& pixels, int width, int height, int channels)
    {
        // Left uncleared, since the loops below write every pixel.
        juce::Image image (juce::Image::ARGB, width, height, false);
        const juce::Image::BitmapData destination (image, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
        {
            // Computed in size_t, because the product can exceed an int for large pictures.
            const auto* source = pixels.data() + (size_t) y * (size_t) width * (size_t) channels;

            for (int x = 0; x < width; ++x, source += channels)
            {
                juce::PixelARGB pixel;
                // Three-channel data has no alpha byte: source[3] would be the next pixel's red,
                // so the pixel is made opaque instead.
                pixel.setARGB (channels == 4 ? source[3] : 0xff, source[0], source[1], source[2]);
                // JUCE's ARGB images hold premultiplied colour; at alpha 128 a red of 255 becomes
                // roughly half.
                pixel.premultiply();
                *reinterpret_cast<juce::PixelARGB*> (destination.getPixelPointer (x, y)) = pixel;
            }
        }

        return image;
    }

    bool fits (juce::uint64 width, juce::uint64 height, int maximumSide) noexcept
    {
        // The limit is inclusive. maximumSide must be positive, as a negative one would turn into
        // a huge unsigned value; XreadImage ensures that.
        return width > 0 && height > 0 && width <= (juce::uint64) maximumSide && height <= (juce::uint64) maximumSide;
    }

    //==============================================================================
    // libpng's simplified interface keeps its error handling to itself and
    // answers a damaged file with a failure.
    juce::Image readPNG (const void* data, size_t size, int maximumSide)
    {
        png_image png {};
        // libpng checks this field, so it has to be set before the first call.
        png.version = PNG_IMAGE_VERSION;

        if (png_image_begin_read_from_memory (&png, data, size) == 0)
        {
            png_image_free (&png);
            return {};
        }

        // Only the header has been read so far, so an oversized picture costs no pixel memory.
        if (! fits (png.width, png.height, maximumSide))
        {
            png_image_free (&png);
            return {};
        }

        // Set after the begin call, which fills in the file's own format, and before
        // PNG_IMAGE_SIZE, which depends on it: 100 x 50 pixels give 20000 bytes.
        png.format = PNG_FORMAT_RGBA;
        std::vector<juce::uint8> pixels (PNG_IMAGE_SIZE (png));

        // Frees what the read holds, whether it succeeds or not.
        if (png_image_finish_read (&png, nullptr, pixels.data(), 0, nullptr) == 0)
            return {};

        return imageFromRGBA (pixels, (int) png.width, (int) png.height, 4);
    }

    //==============================================================================
    // libjpeg's error exit must not return: it jumps back to readJPEG, which
    // then releases the decompressor. Everything that lives across the jump is
    // made before setjmp, so the jump skips no destructor.
    struct JPEGErrors
    {
        // Has to stay the first member: leaveDecoder casts libjpeg's pointer to it back to the
        // whole struct.
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    };

    void leaveDecoder (j_common_ptr info)
    {
        std::longjmp (reinterpret_cast<JPEGErrors*> (info->err)->jump, 1);
    }

    // Replaces the default handler, which prints to stderr.
    void stayQuiet (j_common_ptr) {}

    juce::Image readJPEG (const void* data, size_t size, int maximumSide)
    {
        jpeg_decompress_struct info {};
        JPEGErrors errors {};
        // Only reached through this pointer after setjmp, so its state is sound after a jump.
        const auto pixels = std::make_unique<std::vector<juce::uint8>>();

        info.err = jpeg_std_error (&errors.manager);
        // Assigned after jpeg_std_error, which would overwrite it with the default that ends the
        // process.
        errors.manager.error_exit = leaveDecoder;
        errors.manager.output_message = stayQuiet;
        jpeg_create_decompress (&info);

        // Zero on the direct call; a decoder error comes back here with 1.
        if (setjmp (errors.jump) != 0)
        {
            jpeg_destroy_decompress (&info);
            return {};
        }

        jpeg_mem_src (&info, static_cast<const unsigned char*> (data), (unsigned long) size);
        // TRUE makes a stream that holds tables but no image an error.
        jpeg_read_header (&info, TRUE);

        if (! fits (info.image_width, info.image_height, maximumSide))
        {
            jpeg_destroy_decompress (&info);
            return {};
        }

        // Goes between reading the header, which sets defaults, and starting. A colour space
        // libjpeg cannot convert to RGB leaves through the error exit.
        info.out_color_space = JCS_RGB;
        jpeg_start_decompress (&info);

        // The output dimensions are valid once decompression has started.
        const auto width = (size_t) info.output_width;
        const auto height = (size_t) info.output_height;
        pixels->resize (width * height * 3);

        while (info.output_scanline < info.output_height)
        {
            // libjpeg advances output_scanline itself; at width 100, row 2 starts at byte 600.
            JSAMPROW row = pixels->data() + (size_t) info.output_scanline * width * 3;
            jpeg_read_scanlines (&info, &row, 1);
        }

        jpeg_finish_decompress (&info);
        jpeg_destroy_decompress (&info);

        return imageFromRGBA (*pixels, (int) width, (int) height, 3);
    }

    bool startsWith (const void* data, size_t size, const char* signature, size_t length) noexcept
    {
        // The size test comes first, so memcmp does not read past short input.
        return size >= length && std::memcmp (data, signature, length) == 0;
    }
}

juce::Image XImageReader::XreadImage (const void* data, size_t size, int maximumSide)
{
    if (data == nullptr || size == 0 || maximumSide <= 0)
        return {};

    if (startsWith (data, size, "\x89PNG\r\n\x1a\n", 8))
        return readPNG (data, size, maximumSide);

    if (startsWith (data, size, "\xff\xd8\xff", 3))
        return readJPEG (data, size, maximumSide);

    return {};
}
