/*
 * Checks that a picture's size can be read from the first bytes of a PNG or JPEG without decoding
 * it. The helpers build minimal headers byte by byte, so a test can choose the size, cut a header
 * short or put misleading bytes in it. The last test reads real files from the asset folder.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "shell/PictureSize.h"
#include "support/TestPaths.h"

namespace {

// Writes the highest byte first: 800 is 0x320, so four bytes give 00 00 03 20.
std::string bigEndian(unsigned value, int bytes)
{
    std::string out;
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((value >> (8 * i)) & 0xff);
    return out;
}

std::string pngHeader(unsigned w, unsigned h)
{
    // The chunk length 13 covers width, height and the five bytes after them.
    return std::string("\x89PNG\r\n\x1a\n", 8) + bigEndian(13, 4) + "IHDR" + bigEndian(w, 4) + bigEndian(h, 4) +
           std::string(5, '\0');
}

std::string segment(unsigned char marker, const std::string& payload)
{
    // The length field counts its own two bytes but not the marker, so a payload of 20 bytes is
    // written as 22.
    return std::string{'\xff', static_cast<char>(marker)} + bigEndian(static_cast<unsigned>(payload.size() + 2), 2) +
           payload;
}

// Start of image, an application segment (its bytes must be skipped, not read as markers),
// a quantisation table, then the frame header.
std::string jpegHeader(unsigned char frameMarker, unsigned w, unsigned h)
{
    // The ff c0 pairs look like frame markers; a reader that searched for them would take its size
    // from here.
    std::string app0 = "JFIF" + std::string(1, '\0') + std::string("\xff\xc0\xff\xc0", 4) + std::string(5, '\0');
    // A JPEG frame holds the height before the width, the reverse of a PNG.
    return std::string("\xff\xd8", 2) + segment(0xe0, app0) + segment(0xdb, std::string(65, '\x01')) +
           segment(frameMarker, std::string(1, '\x08') + bigEndian(h, 2) + bigEndian(w, 2) + std::string(1, '\x03'));
}

std::optional<PictureSize> sizeOf(const std::string& bytes)
{
    std::istringstream in(bytes);
    return PictureSize::read(in);
}

}  // namespace

TEST(PictureSizeTest, ReadsTheSizeFromPngAndJpegHeaders)
{
    struct Case {
        const char* what;
        std::string bytes;
        int w, h;
    };
    const Case cases[] = {
        {"png", pngHeader(800, 400), 800, 400},
        {"baseline jpeg", jpegHeader(0xc0, 1080, 1920), 1080, 1920},
        {"progressive jpeg", jpegHeader(0xc2, 640, 480), 640, 480},
    };
    for (const auto& c : cases) {
        auto size = sizeOf(c.bytes);
        ASSERT_TRUE(size) << c.what;
        EXPECT_EQ(size->width, c.w) << c.what;
        EXPECT_EQ(size->height, c.h) << c.what;
    }
}

TEST(PictureSizeTest, RefusesWhatIsNoPictureHeader)
{
    std::string png = pngHeader(800, 400);
    std::string jpeg = jpegHeader(0xc0, 10, 10);
    // A Huffman table (0xc4) sits in the frame-marker range but holds no size.
    std::string huffmanOnly =
        std::string("\xff\xd8", 2) + segment(0xc4, std::string(20, '\x05')) + std::string("\xff\xda", 2);
    // The PNG is cut after the width, before the height. The JPEG is cut at byte 30, inside the
    // quantisation table, which starts at byte 20. A width of zero is refused as well.
    for (const std::string& bytes :
         {std::string(), std::string("GIF89a"), png.substr(0, 20), jpeg.substr(0, 30), pngHeader(0, 400), huffmanOnly})
        EXPECT_FALSE(sizeOf(bytes)) << bytes.size() << " bytes";
}

TEST(PictureSizeTest, ReadsTheShippedPictures)
{
    auto background = PictureSize::ofFile(kvtest::assetDir() + "/images/Backgrounds/normal.jpg");
    ASSERT_TRUE(background);
    EXPECT_EQ(background->width, 1080);
    EXPECT_EQ(background->height, 1920);
    auto button = PictureSize::ofFile(kvtest::assetDir() + "/images/kvtBigButtonBlue.png");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->width, 320);
    EXPECT_EQ(button->height, 112);
    // A file that cannot be opened gives an empty result.
    EXPECT_FALSE(PictureSize::ofFile(kvtest::assetDir() + "/images/no-such-picture.png"));
}
