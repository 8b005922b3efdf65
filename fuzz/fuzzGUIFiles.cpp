#include "fuzz/fuzzGUIFiles.h"

#include "engine/gui/CGUIFont.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/video/CNullDriver.h"

#include <cstring>

namespace tarn {
namespace fuzz {

namespace {

io::IReadFile* copyToFile(const u8* data, std::size_t size, const c8* name)
{
    u8* copy = new u8[size + 1];
    if (size)
        std::memcpy(copy, data, size);
    return io::createMemoryReadFile(copy, static_cast<s32>(size), name, true);
}

// Measures and draws a text through every glyph the font may have.
void useFont(gui::IGUIFont* font)
{
    wchar_t text[260];
    for (u32 i = 0; i < 259; ++i)
        text[i] = static_cast<wchar_t>(i + 1);
    text[259] = 0;
    font->getDimension(text);
    font->getCharacterFromPos(text, 100);
    font->draw(text, core::rect<s32>(0, 0, 100, 20), video::SColor(0xFFFFFFFF), true, true);
}

void readXMLFont(gui::IGUIEnvironment* environment, io::IFileSystem* fileSystem, const u8* data, std::size_t size)
{
    io::IReadFile* file = copyToFile(data, size, "fuzz.xml");
    if (io::IXMLReader* reader = fileSystem->createXMLReader(file)) {
        gui::CGUIFont* font = new gui::CGUIFont(environment, "fuzz xml font");
        if (font->load(reader))
            useFont(font);
        font->drop();
        reader->drop();
    }
    file->drop();
}

void readImageFont(gui::IGUIEnvironment* environment, const u8* data, std::size_t size, const c8* name)
{
    io::IReadFile* file = copyToFile(data, size, name);
    gui::CGUIFont* font = new gui::CGUIFont(environment, name);
    if (font->load(file))
        useFont(font);
    font->drop();
    file->drop();
}

void readGUIFile(gui::IGUIEnvironment* environment, const u8* data, std::size_t size)
{
    io::IReadFile* file = copyToFile(data, size, "fuzz gui.xml");
    environment->loadGUI(file);
    environment->drawAll();
    file->drop();
}

} // namespace

void fuzzGUIFiles(const u8* data, std::size_t size)
{
    io::IFileSystem* fileSystem = io::createFileSystem();
    video::IVideoDriver* driver = video::createNullDriver(fileSystem, core::dimension2d<s32>(320, 240));
    gui::IGUIEnvironment* environment = gui::createGUIEnvironment(fileSystem, driver, nullptr);

    readXMLFont(environment, fileSystem, data, size);
    readImageFont(environment, data, size, "fuzz.bmp");
    readImageFont(environment, data, size, "fuzz.tga");
    readGUIFile(environment, data, size);

    environment->drop();
    driver->drop();
    fileSystem->drop();
}

} // namespace fuzz
} // namespace tarn
