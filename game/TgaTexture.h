#ifndef TARN_GAME_TGATEXTURE_H
#define TARN_GAME_TGATEXTURE_H

#include "game/GameGl.h"

#include <cstdint>
#include <string>

// A picture as a display list that specifies it as the current 2D texture image.
struct TgaTexture
{
    int32_t bitsPerPixel = 0;
    int32_t width = 0;
    int32_t height = 0;
    GLuint list = 0; // 0 while not loaded
};

// False when the picture was refused, which leaves the texture unloaded; ioFault then names
// an I/O error, if that was why.
bool LoadTgaTexture(TgaTexture& texture, const std::string& fileName, std::string& ioFault);

// Uploads the picture again as the texture image. A picture not loaded changes nothing and
// gives false: what would show it is left out.
bool SelectPicture(const TgaTexture& texture);

#endif // TARN_GAME_TGATEXTURE_H
