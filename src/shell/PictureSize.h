#pragma once

#include <istream>
#include <optional>
#include <string>

// The pixel size of a picture file, read from its header (PNG or JPEG); the picture itself is not
// decoded.
struct PictureSize {
    int width = 0;
    int height = 0;

    static std::optional<PictureSize> read(std::istream& in);
    // Empty when the file cannot be opened or is neither a PNG nor a JPEG with a frame header.
    static std::optional<PictureSize> ofFile(const std::string& path);
};
