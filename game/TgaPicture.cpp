#include "game/TgaPicture.h"

#include "game/GameFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>

namespace
{

const uint8_t UNCOMPRESSED_TRUE_COLOUR_HEADER[12] = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// A read error has its own report; other refusals are only noted.
bool refuse(const std::string& fileName, const char* reason, const std::string& ioFault = std::string())
{
    if (ioFault.empty())
        std::fprintf(stderr, "Could not load picture %s: %s\n", fileName.c_str(), reason);
    return false;
}

// Reads count bytes; a short read is a refusal, a read error also fills ioFault.
bool readBytes(std::FILE* file, uint8_t* target, std::size_t count, const std::string& fileName,
               std::string& ioFault)
{
    errno = 0;
    if (std::fread(target, 1, count, file) == count)
        return true;
    if (std::ferror(file))
        ioFault = FileFault("Could not read picture", fileName);
    return false;
}

// Bytes from the current position to the end; the pixel size is checked against it before
// anything is allocated.
std::size_t bytesLeft(std::FILE* file)
{
    const long here = std::ftell(file);
    if (here < 0 || std::fseek(file, 0, SEEK_END) != 0)
        return 0;
    const long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return end < here ? 0 : static_cast<std::size_t>(end - here);
}

void swapBlueAndRed(TgaPicture& picture)
{
    const std::size_t stride = static_cast<std::size_t>(picture.bitsPerPixel / 8);
    for (std::size_t i = 0; i + stride <= picture.pixels.size(); i += stride)
        std::swap(picture.pixels[i], picture.pixels[i + 2]);
}

} // end anonymous namespace

bool ReadTgaPicture(const std::string& fileName, TgaPicture& picture, std::string& ioFault)
{
    ioFault.clear();
    std::error_code error;
    if (!std::filesystem::exists(GameFilePath(fileName), error))
        return false;
    errno = 0;
    const GameFile file = OpenGameFile(fileName, "rb");
    if (!file)
    {
        ioFault = FileFault("Could not open picture", fileName);
        return false;
    }

    uint8_t header[12];
    if (!readBytes(file.get(), header, sizeof(header), fileName, ioFault)
        || !std::equal(header, header + 12, UNCOMPRESSED_TRUE_COLOUR_HEADER))
        return refuse(fileName, "not an uncompressed true-colour TGA", ioFault);

    uint8_t size[6];
    if (!readBytes(file.get(), size, sizeof(size), fileName, ioFault))
        return refuse(fileName, "header cut short", ioFault);
    const int32_t width = size[0] | (size[1] << 8);
    const int32_t height = size[2] | (size[3] << 8);
    const int32_t bits = size[4];
    if (width == 0 || height == 0 || (bits != 24 && bits != 32))
        return refuse(fileName, "unsupported size or depth");

    const std::size_t byteCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height)
        * static_cast<std::size_t>(bits / 8);
    if (bytesLeft(file.get()) < byteCount)
        return refuse(fileName, "pixels cut short");

    TgaPicture loaded;
    loaded.bitsPerPixel = bits;
    loaded.width = width;
    loaded.height = height;
    loaded.pixels.resize(byteCount);
    if (!readBytes(file.get(), loaded.pixels.data(), byteCount, fileName, ioFault))
        return refuse(fileName, "pixels cut short", ioFault);

    swapBlueAndRed(loaded);
    picture = std::move(loaded);
    return true;
}
