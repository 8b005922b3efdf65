#include "game/TgaPicture.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace
{

const uint8_t UNCOMPRESSED_TRUE_COLOUR_HEADER[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};

bool refuse(const std::string& fileName, const char* reason)
{
    std::fprintf(stderr, "Could not load picture %s: %s\n", fileName.c_str(), reason);
    return false;
}

bool readBytes(std::ifstream& file, uint8_t* target, std::size_t count)
{
    file.read(reinterpret_cast<char*>(target), static_cast<std::streamsize>(count));
    return static_cast<std::size_t>(file.gcount()) == count;
}

// Bytes from the current position to the end; the pixel size is checked against it before
// anything is allocated.
std::size_t bytesLeft(std::ifstream& file)
{
    const std::streamoff here = file.tellg();
    file.seekg(0, std::ios::end);
    const std::streamoff end = file.tellg();
    file.seekg(here);
    return here < 0 || end < here ? 0 : static_cast<std::size_t>(end - here);
}

void swapBlueAndRed(TgaPicture& picture)
{
    const std::size_t stride = static_cast<std::size_t>(picture.bitsPerPixel / 8);
    for (std::size_t i = 0; i + stride <= picture.pixels.size(); i += stride)
        std::swap(picture.pixels[i], picture.pixels[i + 2]);
}

} // end anonymous namespace

bool ReadTgaPicture(const std::string& fileName, TgaPicture& picture)
{
    std::ifstream file(fileName, std::ios::binary);
    if (!file)
        return false;

    uint8_t header[12];
    if (!readBytes(file, header, sizeof(header))
        || !std::equal(header, header + 12, UNCOMPRESSED_TRUE_COLOUR_HEADER))
        return refuse(fileName, "not an uncompressed true-colour TGA");

    uint8_t size[6];
    if (!readBytes(file, size, sizeof(size)))
        return refuse(fileName, "header cut short");
    const int32_t width = size[0] | (size[1] << 8);
    const int32_t height = size[2] | (size[3] << 8);
    const int32_t bits = size[4];
    if (width == 0 || height == 0 || (bits != 24 && bits != 32))
        return refuse(fileName, "unsupported size or depth");

    const std::size_t byteCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height)
        * static_cast<std::size_t>(bits / 8);
    if (bytesLeft(file) < byteCount)
        return refuse(fileName, "pixels cut short");

    TgaPicture loaded;
    loaded.bitsPerPixel = bits;
    loaded.width = width;
    loaded.height = height;
    loaded.pixels.resize(byteCount);
    if (!readBytes(file, loaded.pixels.data(), byteCount))
        return refuse(fileName, "pixels cut short");

    swapBlueAndRed(loaded);
    picture = std::move(loaded);
    return true;
}
