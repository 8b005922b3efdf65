#include "game/TgaTexture.h"

#include "game/TgaPicture.h"

bool LoadTgaTexture(TgaTexture& texture, const std::string& fileName, std::string& ioFault)
{
    texture = TgaTexture();
    TgaPicture picture;
    if (!ReadTgaPicture(fileName, picture, ioFault))
        return false;

    texture.bitsPerPixel = picture.bitsPerPixel;
    texture.width = picture.width;
    texture.height = picture.height;
    const GLenum format = picture.bitsPerPixel == 24 ? GL_RGB : GL_RGBA;

    // TGA rows are tightly packed; unpacking happens while the list is compiled.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    texture.list = glGenLists(1);
    glNewList(texture.list, GL_COMPILE);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), picture.width, picture.height, 0, format,
                 GL_UNSIGNED_BYTE, picture.pixels.data());
    glEndList();
    return true;
}

bool SelectPicture(const TgaTexture& texture)
{
    if (texture.list == 0)
        return false;
    glCallList(texture.list);
    return true;
}
