#ifndef TARN_GAME_TGAPICTURE_H
#define TARN_GAME_TGAPICTURE_H

#include <cstdint>
#include <string>
#include <vector>

// An uncompressed true-colour TGA picture, rows in file order, pixels turned to RGB(A).
struct TgaPicture
{
    int32_t bitsPerPixel = 0;
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;
};

// Reads the only TGA kind the game uses: no image ID, no colour map, type 2, origin 0,
// 24 or 32 bits. A missing file, any other kind, or a file shorter than its header promises
// is refused. An existing file that cannot be opened or read is refused too, and ioFault
// then says why, naming the file; otherwise it is left empty.
bool ReadTgaPicture(const std::string& fileName, TgaPicture& picture, std::string& ioFault);

#endif // TARN_GAME_TGAPICTURE_H
