/*
 * Finds the pixel size of a PNG or JPEG picture from its header bytes, without decoding the image.
 * The first bytes choose the format, and the matching reader goes on from where the signature
 * check left the stream. Unknown, cut-off or out-of-range input gives an empty result.
 */
#include "shell/PictureSize.h"

#include <array>
#include <cstdint>
#include <fstream>

namespace {

constexpr std::array<unsigned char, 8> kPngSignature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::optional<std::uint32_t> bigEndian(std::istream& in, int bytes)
{
    std::uint32_t value = 0;
    // Each byte pushes the earlier ones up by eight bits: 0x01 then 0x2c gives 256 + 44 = 300. An
    // end of input midway gives nothing rather than a partial number.
    for (int i = 0; i < bytes; ++i) {
        int c = in.get();
        if (c == std::char_traits<char>::eof()) return std::nullopt;
        value = (value << 8) | static_cast<std::uint32_t>(c);
    }
    return value;
}

// The upper bound keeps the later casts to int from overflowing.
bool positive(std::uint32_t w, std::uint32_t h) { return w > 0 && h > 0 && w < (1u << 31) && h < (1u << 31); }

// After the signature: the first chunk is IHDR, width and height first.
std::optional<PictureSize> readPng(std::istream& in)
{
    char type[4];
    // The first four bytes are the chunk length, read only to get past them.
    if (!bigEndian(in, 4) || !in.read(type, 4) || std::string(type, 4) != "IHDR") return std::nullopt;
    auto w = bigEndian(in, 4), h = bigEndian(in, 4);
    if (!w || !h || !positive(*w, *h)) return std::nullopt;
    return PictureSize{static_cast<int>(*w), static_cast<int>(*h)};
}

bool isFrameMarker(int marker)
{
    // The three values left out lie in the same range but mark segments that are not frame
    // headers.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

// After the start-of-image marker: segments up to the first frame header, which holds the size.
std::optional<PictureSize> readJpeg(std::istream& in)
{
    while (in) {
        int c = in.get();
        if (c != 0xff) return std::nullopt;
        int marker = in.get();
        while (marker == 0xff) marker = in.get();
        // End of image or start of scan before a frame header means there is no size to find.
        if (marker == std::char_traits<char>::eof() || marker == 0xd9 || marker == 0xda) return std::nullopt;
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;  // no length
        auto length = bigEndian(in, 2);
        if (!length || *length < 2) return std::nullopt;
        if (isFrameMarker(marker)) {
            // The order of the declarations is the order of the reads: a JPEG frame header stores
            // the height before the width.
            auto precision = bigEndian(in, 1), h = bigEndian(in, 2), w = bigEndian(in, 2);
            if (!precision || !h || !w || !positive(*w, *h)) return std::nullopt;
            return PictureSize{static_cast<int>(*w), static_cast<int>(*h)};
        }
        // The length counts its own two bytes, already read: a length of 16 leaves 14 to skip. If
        // the skip passes the end, the next read finds no 0xff and the search stops.
        in.seekg(static_cast<std::streamoff>(*length - 2), std::ios::cur);
    }
    return std::nullopt;
}

}  // namespace

std::optional<PictureSize> PictureSize::read(std::istream& in)
{
    int first = in.get();
    if (first == 0xff) {
        if (in.get() != 0xd8) return std::nullopt;
        return readJpeg(in);
    }
    if (first != kPngSignature[0]) return std::nullopt;
    // Starts at 1 because the first byte is already consumed and compared.
    for (std::size_t i = 1; i < kPngSignature.size(); ++i)
        if (in.get() != kPngSignature[i]) return std::nullopt;
    return readPng(in);
}

std::optional<PictureSize> PictureSize::ofFile(const std::string& path)
{
    // Binary mode keeps line-end translation from altering the bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return read(in);
}
