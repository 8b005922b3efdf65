#include "game/FontUnit.h"

namespace
{

const GLsizei GLYPH_COUNT = 128;
const int GLYPH_COLUMNS = 16;
const int GLYPH_ROWS = 8;
const GLint GLYPH_SIZE = 16;
const GLdouble GLYPH_ADVANCE = 12.0;
const GLuint FIRST_CHARACTER = 32;

// Row 0 of the grid lies at the top of the picture, where t is near 1.
void compileGlyph(GLuint list, int glyph)
{
    const GLfloat left = static_cast<GLfloat>(glyph % GLYPH_COLUMNS) / GLYPH_COLUMNS;
    const GLfloat right = left + 1.0f / GLYPH_COLUMNS;
    const GLfloat top = 1.0f - static_cast<GLfloat>(glyph / GLYPH_COLUMNS) / GLYPH_ROWS;
    const GLfloat bottom = top - 1.0f / GLYPH_ROWS;

    glNewList(list, GL_COMPILE);
    glBegin(GL_QUADS);
    glTexCoord2f(left, bottom);
    glVertex2i(0, 0);
    glTexCoord2f(right, bottom);
    glVertex2i(GLYPH_SIZE, 0);
    glTexCoord2f(right, top);
    glVertex2i(GLYPH_SIZE, GLYPH_SIZE);
    glTexCoord2f(left, top);
    glVertex2i(0, GLYPH_SIZE);
    glEnd();
    glTranslated(GLYPH_ADVANCE, 0.0, 0.0);
    glEndList();
}

} // end anonymous namespace

void BuildFont(SGameFont& font)
{
    font.base = glGenLists(GLYPH_COUNT);
    for (int glyph = 0; glyph < GLYPH_COUNT; ++glyph)
        compileGlyph(font.base + static_cast<GLuint>(glyph), glyph);
}

void FreeFont(SGameFont& font)
{
    if (font.base != 0)
        glDeleteLists(font.base, GLYPH_COUNT);
    font.base = 0;
}

void PrintText(const SGameFont& font, int32_t viewWidth, int32_t viewHeight, int32_t x, int32_t y,
               const std::string& text)
{
    if (text.empty())
        return;
    glColor3f(1.0f, 1.0f, 1.0f);
    const bool glyphsShow = SelectPicture(font.picture);

    if (glIsEnabled(GL_DEPTH_TEST))
        glDisable(GL_DEPTH_TEST);
    const bool textureWasOff = !glIsEnabled(GL_TEXTURE_2D);
    if (textureWasOff)
        glEnable(GL_TEXTURE_2D);

    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, viewWidth, viewHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glTranslated(x, y, 0);

    glListBase(font.base - FIRST_CHARACTER);
    glScalef(1.0f, -1.0f, 1.0f);
    if (glyphsShow)
        glCallLists(static_cast<GLsizei>(text.size()), GL_BYTE, text.data());

    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    if (textureWasOff)
        glDisable(GL_TEXTURE_2D);
    glEnable(GL_DEPTH_TEST);
}
