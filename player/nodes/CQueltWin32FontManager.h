// Turns a font descriptor ("#fnt_10;Default;Arial;Normal;Normal;False") into a GUI font:
// the system font's characters 32 to 1511 are rendered into image font bitmaps (cells with
// yellow and red marker pixels) of up to 1024 x 1024 pixels. The first is written as a BMP
// into the temporary folder, loaded by the GUI environment and renamed to the lower-cased
// descriptor, under which later requests find it; the others are rendered as their
// characters are first asked for, and add them to it (the font keeps the system font for
// them). The manager keeps nothing itself.
#ifndef PLAYER_NODES_C_QUELT_WIN32_FONT_MANAGER_H
#define PLAYER_NODES_C_QUELT_WIN32_FONT_MANAGER_H

#include <vector>

#include "engine/core/IReferenceCounted.h"
#include "engine/core/tarnString.h"

namespace tarn {
namespace gui {
class IGUIEnvironment;
class IGUIFont;
} // namespace gui
namespace video {
class IVideoDriver;
} // namespace video
} // namespace tarn

class CQueltWin32FontManager : public virtual tarn::IReferenceCounted
{
public:
    // Grabs both; either may be null.
    CQueltWin32FontManager(tarn::video::IVideoDriver* driver, tarn::gui::IGUIEnvironment* gui);
    ~CQueltWin32FontManager() override;

    // The font of the descriptor, owned by the GUI environment's font cache; null without
    // a GUI environment, for a descriptor that does not parse or a font that cannot be made.
    tarn::gui::IGUIFont* getFont(const tarn::c8* descriptor);
    // Renders the font and caches it under cacheName.
    tarn::gui::IGUIFont* createFont(tarn::s32 size, const tarn::c8* face, bool bold, bool italic,
                                    const tarn::c8* cacheName);

    // The BMP file of a rendered font: face (made safe for a file name), size and the bold
    // and italic flags.
    static tarn::core::stringc makeFileName(const tarn::core::stringc& folder, const tarn::c8* face,
                                            tarn::s32 size, bool bold, bool italic);

private:
    // Writes the BMP file of a font bitmap into a file of the player's own beside fileName in
    // the folder, named in ownFileName; a failure is logged once for each folder.
    bool saveBitmapToFile(const std::vector<tarn::u8>& bitmap, const tarn::core::stringc& folder,
                          const tarn::core::stringc& fileName, tarn::core::stringc& ownFileName);
    // Puts the player's own file in the place of fileName, where the next font of that name
    // replaces it; a failure removes it and is logged as a failed write is.
    void putBitmapInPlace(const tarn::core::stringc& folder, const tarn::core::stringc& ownFileName,
                          const tarn::core::stringc& fileName);
    // Loads the file as an image font and renames it and its texture to cacheName.
    tarn::gui::IGUIFont* loadFont(const tarn::c8* fileName, const tarn::c8* cacheName);

    tarn::video::IVideoDriver* VideoDriver;
    tarn::gui::IGUIEnvironment* GUIEnvironment;
};

#endif // PLAYER_NODES_C_QUELT_WIN32_FONT_MANAGER_H
