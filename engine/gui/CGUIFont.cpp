#include "engine/gui/CGUIFont.h"

#include "engine/core/tarnLog.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/CGUISpriteBank.h"
#include "engine/io/IReadFile.h"
#include "engine/video/IImage.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

#include <climits>
#include <cwchar>

namespace tarn {
namespace gui {

namespace {

const c8* const NoCornersMessage =
    "Either no upper or lower corner pixels in the font file. If this font was made using the new font tool, please "
    "load the XML file instead. If not, the font may be corrupted.";

// More texture slots than any font uses; larger "index" values are refused.
const s32 MaxTextureIndex = 255;

s32 clampToS32(s64 value)
{
    return static_cast<s32>(value < INT_MIN ? INT_MIN : (value > INT_MAX ? INT_MAX : value));
}

// How the marker scan reads and writes one pixel format.
struct SPixels16
{
    typedef u16 Pixel;
    static const Pixel Ink = 0xFFFF;
    static bool isUpperLeft(Pixel p, Pixel marker) { return p == marker || p == (marker | 0x8000); }
    static bool isLowerRight(Pixel p, Pixel marker) { return p == marker; }
    static Pixel ink(Pixel) { return Ink; }
    static Pixel prepareUpperLeft(Pixel p) { return p; }
};

struct SPixels32
{
    typedef u32 Pixel;
    static bool sameColour(Pixel a, Pixel b) { return (a & 0x00FFFFFF) == (b & 0x00FFFFFF); }
    static bool isUpperLeft(Pixel p, Pixel marker) { return sameColour(p, marker); }
    static bool isLowerRight(Pixel p, Pixel marker) { return sameColour(p, marker); }
    static Pixel ink(Pixel p)
    {
        const u32 brightness = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3;
        return (brightness << 24) | 0x00FFFFFF;
    }
    static Pixel prepareUpperLeft(Pixel p) { return p | 0xFF000000; }
};

// Parses "left, top, right, bottom": unsigned numbers between runs of spaces and commas.
// Any other character ends the parse; the numbers not read stay 0.
core::rect<s32> parseGlyphRect(const wchar_t* text)
{
    s32 values[4] = {0, 0, 0, 0};
    for (s32 k = 0; k < 4 && text; ++k) {
        while (*text == L' ' || *text == L',')
            ++text;
        if (*text < L'0' || *text > L'9')
            break;
        s64 value = 0;
        for (; *text >= L'0' && *text <= L'9'; ++text) {
            value = value * 10 + (*text - L'0');
            if (value > INT_MAX)
                value = INT_MAX;
        }
        values[k] = static_cast<s32>(value);
    }
    return core::rect<s32>(values[0], values[1], values[2], values[3]);
}

bool hasNodeName(io::ITarnXMLReader<wchar_t, IReferenceCounted>* xml, const wchar_t* name)
{
    return std::wcscmp(xml->getNodeName(), name) == 0;
}

} // namespace

CGUIFont::CGUIFont(IGUIEnvironment* environment, const c8* fileName)
    : LowGlyphsState(0), LayoutChanges(1), Driver(nullptr), SpriteBank(nullptr), OwnSpriteBank(nullptr), Environment(environment),
      WrongCharacter(0), NextCharacter(0), GlyphSource(nullptr), MissingFirst(0), MissingCount(0), LineHeight(0),
      GlyphTop(0), GlyphHeight(0), GlobalKerningWidth(0), GlobalKerningHeight(0)
{
    for (SFontArea& area : LowCharacterAreas)
        area = SFontArea{0, 0, 0, 0};
    for (SGlyph& glyph : LowGlyphs)
        glyph = SGlyph{0, 0, 0, nullptr, core::rect<s32>(0, 0, 0, 0)};
    if (!Environment)
        return;
    Driver = Environment->getVideoDriver();
    if (Driver)
        Driver->grab();
    SpriteBank = Environment->addEmptySpriteBank(fileName);
    if (SpriteBank)
        SpriteBank->grab();
    OwnSpriteBank = dynamic_cast<CGUISpriteBank*>(SpriteBank);
}

CGUIFont::~CGUIFont()
{
    if (Driver)
        Driver->drop();
    if (SpriteBank)
        SpriteBank->drop();
    if (GlyphSource)
        GlyphSource->drop();
}

// ---- loading ------------------------------------------------------------------------------

bool CGUIFont::load(io::IReadFile* file)
{
    return load(file, static_cast<wchar_t>(32 + Areas.size()));
}

bool CGUIFont::load(io::IReadFile* file, wchar_t firstCharacter)
{
    if (!Driver || !file)
        return false;
    return loadTexture(Driver->createImageFromFile(file), file->getFileName(), static_cast<u32>(firstCharacter));
}

bool CGUIFont::load(const c8* fileName)
{
    if (!Driver)
        return false;
    return loadTexture(Driver->createImageFromFile(fileName), fileName, 32 + Areas.size());
}

bool CGUIFont::loadTexture(video::IImage* image, const c8* name, u32 firstCharacter)
{
    if (!image)
        return false;

    video::IImage* scanned = nullptr;
    switch (image->getColorFormat()) {
    case video::ECF_R5G6B5:
        scanned = Driver->createImage(video::ECF_A1R5G5B5, image);
        break;
    case video::ECF_R8G8B8:
        scanned = Driver->createImage(video::ECF_A8R8G8B8, image);
        break;
    default:
        scanned = image;
        scanned->grab();
        break;
    }
    // Only the scanned form is read from here on.
    image->drop();

    const u32 texture = SpriteBank ? SpriteBank->getTextureCount() : 0;
    const u32 firstRectangle = SpriteBank ? SpriteBank->getPositions().size() : 0;
    NextCharacter = firstCharacter;
    const u32 glyphs = scanImage(scanned, texture);
    finishLoading();

    bool ok = false;
    if (SpriteBank) {
        const u32 spriteCount = SpriteBank->getSprites().size();
        if (glyphs == 0 || spriteCount == 0)
            logText(NoCornersMessage, LOG_ERROR);
        else if (glyphs != SpriteBank->getPositions().size() - firstRectangle)
            logText("The amount of upper corner pixels and the lower corner pixels is not equal, font file may be "
                    "corrupted.",
                    LOG_ERROR);
        ok = spriteCount > 0 && glyphs > 0;
        if (ok)
            SpriteBank->addTexture(Driver->addTexture(name, scanned));
    }
    scanned->drop();
    return ok;
}

u32 CGUIFont::scanImage(video::IImage* image, u32 texture)
{
    const core::dimension2d<s32> size = image->getDimension();
    const bool wide = image->getColorFormat() == video::ECF_A8R8G8B8;
    const bool narrow = image->getColorFormat() == video::ECF_A1R5G5B5;
    // The first row must hold the three layout colours.
    if (!SpriteBank || (!wide && !narrow) || size.Width < 3 || size.Height < 1)
        return 0;

    void* pixels = image->lock();
    if (!pixels) {
        logText("Could not lock texture while preparing texture for a font.", LOG_ERROR);
        return 0;
    }
    const u32 found = wide ? scanPixels<SPixels32>(pixels, image->getPitch(), size, texture)
                           : scanPixels<SPixels16>(pixels, image->getPitch(), size, texture);
    image->unlock();
    return found;
}

template <typename TPixels>
u32 CGUIFont::scanPixels(void* pixels, u32 pitch, const core::dimension2d<s32>& size, u32 texture)
{
    typedef typename TPixels::Pixel Pixel;
    Pixel* firstRow = static_cast<Pixel*>(pixels);
    firstRow[0] = TPixels::prepareUpperLeft(firstRow[0]);
    const Pixel upperLeft = firstRow[0];
    const Pixel lowerRight = firstRow[1];
    const Pixel background = firstRow[2];
    firstRow[1] = background;

    core::array<core::rect<s32>>& rectangles = SpriteBank->getPositions();
    // Rectangles of images loaded before are closed already.
    const u32 firstRectangle = rectangles.size();
    u32 glyphs = 0;
    for (s32 y = 0; y < size.Height; ++y) {
        Pixel* row = reinterpret_cast<Pixel*>(static_cast<u8*>(pixels) + static_cast<std::size_t>(y) * pitch);
        for (s32 x = 0; x < size.Width; ++x) {
            Pixel& p = row[x];
            if (TPixels::isUpperLeft(p, upperLeft)) {
                p = 0;
                rectangles.push_back(core::rect<s32>(x, y, x, y));
            } else if (TPixels::isLowerRight(p, lowerRight)) {
                if (rectangles.size() - firstRectangle <= glyphs)
                    return 0;
                p = 0;
                closeGlyph(x, y, firstRectangle + glyphs, texture);
                ++glyphs;
            } else if (p == background) {
                p = 0;
            } else {
                p = TPixels::ink(p);
            }
        }
    }
    return glyphs;
}

// The glyph is the image's next character: for the first image of a font, glyph n is the
// character 32 + n with sprite, rectangle and area n.
void CGUIFont::closeGlyph(s32 x, s32 y, u32 rectangle, u32 texture)
{
    core::rect<s32>& box = SpriteBank->getPositions()[rectangle];
    box.LowerRightCorner = core::position2d<s32>(x, y);

    core::array<SGUISprite>& sprites = SpriteBank->getSprites();
    SFontArea area{0, 0, box.getWidth(), sprites.size()};
    SGUISprite sprite;
    sprite.Frames.push_back(SGUISpriteFrame{texture, rectangle});
    sprite.frameTime = 0;
    sprites.push_back(sprite);

    mapCharacter(static_cast<u16>(NextCharacter++), static_cast<s32>(Areas.size()));
    Areas.push_back(area);
}

bool CGUIFont::load(io::ITarnXMLReader<wchar_t, IReferenceCounted>* xml)
{
    if (!SpriteBank || !xml)
        return false;
    bool ok = true;
    while (ok && xml->read()) {
        if (xml->getNodeType() != io::XML_NODE_ELEMENT)
            continue;
        if (hasNodeName(xml, L"Texture"))
            readTextureElement(xml, ok);
        else if (hasNodeName(xml, L"c"))
            readCharacterElement(xml);
    }
    // A file cut before its first character gives no font.
    if (!ok || Areas.size() == 0) {
        copyLowCharacterAreas();
        return false;
    }
    finishLoading();
    return true;
}

void CGUIFont::readTextureElement(io::ITarnXMLReader<wchar_t, IReferenceCounted>* xml, bool& ok)
{
    const core::stringc fileName(xml->getAttributeValueSafe(L"filename"));
    const s32 index = xml->getAttributeValueAsInt(L"index");
    const bool colourKeyed = core::stringw(xml->getAttributeValueSafe(L"hasAlpha")) == L"false";

    video::ITexture* texture = nullptr;
    if (index >= 0 && index <= MaxTextureIndex && Driver) {
        const u32 slot = static_cast<u32>(index);
        while (SpriteBank->getTextureCount() <= slot)
            SpriteBank->addTexture(nullptr);
        const bool mipMaps = Driver->getTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS);
        Driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, false);
        SpriteBank->setTexture(slot, Driver->getTexture(fileName.c_str()));
        Driver->setTextureCreationFlag(video::ETCF_CREATE_MIP_MAPS, mipMaps);
        texture = SpriteBank->getTexture(slot);
    }
    if (!texture) {
        logText("Unable to load all textures in the font, aborting", LOG_ERROR);
        ok = false;
        return;
    }
    if (colourKeyed)
        Driver->makeColorKeyTexture(texture, core::position2d<s32>(0, 0));
}

void CGUIFont::readCharacterElement(io::ITarnXMLReader<wchar_t, IReferenceCounted>* xml)
{
    const wchar_t character = xml->getAttributeValueSafe(L"c")[0];
    const core::rect<s32> box = parseGlyphRect(xml->getAttributeValueSafe(L"r"));
    core::array<SGUISprite>& sprites = SpriteBank->getSprites();
    core::array<core::rect<s32>>& rectangles = SpriteBank->getPositions();

    SFontArea area;
    area.underhang = xml->getAttributeValueAsInt(L"u");
    area.overhang = xml->getAttributeValueAsInt(L"o");
    area.width = box.getWidth();
    area.spriteNo = sprites.size();

    mapCharacter(static_cast<u16>(character), static_cast<s32>(Areas.size()));

    SGUISprite sprite;
    sprite.Frames.push_back(SGUISpriteFrame{static_cast<u32>(xml->getAttributeValueAsInt(L"i")), rectangles.size()});
    sprite.frameTime = 0;
    rectangles.push_back(box);
    sprites.push_back(sprite);
    Areas.push_back(area);
}

void CGUIFont::setHangs(wchar_t character, s32 underhang, s32 overhang)
{
    const core::map<u16, s32>::Node* node = CharacterMap.find(static_cast<u16>(character));
    if (!node)
        return;
    const u32 index = static_cast<u32>(node->getValue());
    Areas[index].underhang = underhang;
    Areas[index].overhang = overhang;
    // The table of low characters holds copies, that of the wrong-character area in every
    // unmapped entry.
    if (static_cast<u16>(character) < TableSize || index == WrongCharacter)
        copyLowCharacterAreas();
}

void CGUIFont::setLineLayout(s32 lineHeight, s32 glyphTop)
{
    LineHeight = lineHeight;
    GlyphTop = glyphTop;
}

void CGUIFont::setGlyphSource(IGUIFontGlyphSource* source, SCharacterRun characters)
{
    if (source)
        source->grab();
    if (GlyphSource)
        GlyphSource->drop();
    GlyphSource = source;
    // Characters are 16-bit code points.
    const u32 end = core::min_(characters.End, 0x10000u);
    Missing.assign(source && end > characters.First ? end - characters.First : 0, true);
    MissingFirst = characters.First;
    MissingCount = static_cast<u32>(Missing.size());
    for (u32 c = characters.First; c < end; ++c) {
        if (CharacterMap.find(static_cast<u16>(c)))
            settle(c, c + 1);
    }
    settle(0, 0);
}

inline bool CGUIFont::isMissing(wchar_t c) const
{
    const u32 index = static_cast<u32>(static_cast<u16>(c)) - MissingFirst;
    return index < Missing.size() && Missing[index];
}

inline void CGUIFont::makeMissingGlyph(const wchar_t* c) const
{
    if (GlyphSource && c && isMissing(*c))
        const_cast<CGUIFont*>(this)->makeGlyphs(*c);
}

void CGUIFont::makeMissingGlyphs(const wchar_t* text) const
{
    if (!GlyphSource || !text)
        return;
    for (const wchar_t* p = text; *p; ++p) {
        if (isMissing(*p))
            const_cast<CGUIFont*>(this)->makeGlyphs(*p);
    }
}

void CGUIFont::makeGlyphs(wchar_t c)
{
    // Kept while it works, whatever it lets go.
    IGUIFontGlyphSource* source = GlyphSource;
    source->grab();
    const SCharacterRun made = source->makeGlyphs(*this, c);
    source->drop();
    const u32 character = static_cast<u16>(c);
    settle(character, character + 1);
    settle(made.First, made.End);
}

void CGUIFont::settle(u32 first, u32 end)
{
    const u32 missingEnd = MissingFirst + static_cast<u32>(Missing.size());
    for (u32 c = core::max_(first, MissingFirst); c < core::min_(end, missingEnd); ++c) {
        if (Missing[c - MissingFirst]) {
            Missing[c - MissingFirst] = false;
            --MissingCount;
        }
    }
    if (MissingCount == 0 && GlyphSource) {
        GlyphSource->drop();
        GlyphSource = nullptr;
        Missing.clear();
    }
}

void CGUIFont::mapCharacter(u16 character, s32 area)
{
    CharacterMap.insert(character, area);
}

void CGUIFont::copyLowCharacterAreas()
{
    if (Areas.size() == 0)
        return;
    ++LayoutChanges;
    for (u32 character = 0; character < TableSize; ++character)
        LowCharacterAreas[character] = Areas[mappedAreaOf(static_cast<u16>(character))];
}

void CGUIFont::finishLoading()
{
    const core::map<u16, s32>::Node* space = CharacterMap.find(static_cast<u16>(L' '));
    WrongCharacter = space ? static_cast<u32>(space->getValue()) : 0;
    copyLowCharacterAreas();
    s32 maxHeight = 0;
    if (SpriteBank) {
        const core::array<core::rect<s32>>& rectangles = SpriteBank->getPositions();
        for (u32 i = 0; i < rectangles.size(); ++i)
            maxHeight = core::max_(maxHeight, rectangles[i].getHeight());
    }
    GlyphHeight = maxHeight;
    setLineLayout(maxHeight, 0);
}

// ---- measuring and drawing --------------------------------------------------------------

inline const CGUIFont::SFontArea& CGUIFont::loadedAreaOf(wchar_t c) const
{
    // Every area index in the map is that of an area, and so is the wrong-character area
    // of a font with areas.
    const u16 character = static_cast<u16>(c);
    return character < TableSize ? LowCharacterAreas[character] : Areas[mappedAreaOf(character)];
}

inline const CGUIFont::SFontArea* CGUIFont::areaOf(wchar_t c) const
{
    return Areas.size() != 0 ? &loadedAreaOf(c) : nullptr;
}

u32 CGUIFont::mappedAreaOf(u16 character) const
{
    const core::map<u16, s32>::Node* node = CharacterMap.find(character);
    return node ? static_cast<u32>(node->getValue()) : WrongCharacter;
}

s64 CGUIFont::advanceOf(wchar_t c, bool withKerning) const
{
    const SFontArea* area = areaOf(c);
    if (!area)
        return withKerning ? GlobalKerningWidth : 0;
    const s64 advance = static_cast<s64>(area->underhang) + area->width + area->overhang;
    return withKerning ? advance + GlobalKerningWidth : advance;
}

u32 CGUIFont::getSpriteNoFromChar(const wchar_t* c) const
{
    makeMissingGlyph(c);
    const SFontArea* area = c ? areaOf(*c) : nullptr;
    return area ? area->spriteNo : 0;
}

s32 CGUIFont::getKerningWidth(const wchar_t* thisLetter, const wchar_t* previousLetter) const
{
    makeMissingGlyph(thisLetter);
    makeMissingGlyph(previousLetter);
    s64 kerning = GlobalKerningWidth;
    if (thisLetter) {
        if (const SFontArea* area = areaOf(*thisLetter))
            kerning += area->overhang;
        if (previousLetter) {
            if (const SFontArea* area = areaOf(*previousLetter))
                kerning += area->underhang;
        }
    }
    return clampToS32(kerning);
}

core::dimension2d<s32> CGUIFont::getDimension(const wchar_t* text) const
{
    makeMissingGlyphs(text);
    s64 width = 0;
    s64 height = 0;
    s64 lineWidth = 0;
    const auto endLine = [&]() {
        height += LineHeight;
        width = core::max_(width, lineWidth);
        lineWidth = 0;
    };
    for (const wchar_t* p = text; p && *p; ++p) {
        if (*p == L'\r') {
            if (p[1] == L'\n')
                ++p;
            endLine();
        } else if (*p == L'\n') {
            endLine();
        } else {
            lineWidth += advanceOf(*p, true);
        }
    }
    endLine();
    return core::dimension2d<s32>(clampToS32(width), clampToS32(height));
}

s32 CGUIFont::getCharacterFromPos(const wchar_t* text, s32 pixelX) const
{
    makeMissingGlyphs(text);
    s64 x = 0;
    for (s32 index = 0; text && text[index]; ++index) {
        x += advanceOf(text[index], false);
        if (x >= pixelX)
            return index;
    }
    return -1;
}

inline u64 CGUIFont::glyphState() const
{
    // Both counts only grow, so their sum changes with either.
    return LayoutChanges + (OwnSpriteBank ? OwnSpriteBank->changeCount() : 0);
}

inline void CGUIFont::workOutGlyph(const SFontArea& area, const SLine& line, SGlyph& glyph)
{
    glyph.Underhang = area.underhang;
    glyph.SpriteNo = area.spriteNo;
    glyph.Advance = static_cast<s64>(area.width) + area.overhang + line.Kerning;
    CGUISpriteBank::SFrameSource source;
    if (line.Drawer && line.Drawer->stillSourceOf(area.spriteNo, source)) {
        glyph.Texture = source.Texture;
        glyph.Rectangle = *source.Rectangle;
    } else {
        glyph.Texture = nullptr;
    }
}

void CGUIFont::updateLowGlyphs(const SLine& line)
{
    const u64 state = glyphState();
    if (LowGlyphsState == state)
        return;
    for (u32 character = 0; character < TableSize; ++character)
        workOutGlyph(LowCharacterAreas[character], line, LowGlyphs[character]);
    LowGlyphsState = state;
}

inline const CGUIFont::SGlyph& CGUIFont::glyphOnLine(wchar_t c, const SLine& line, SGlyph& highGlyph) const
{
    const u16 character = static_cast<u16>(c);
    if (character < TableSize)
        return LowGlyphs[character];
    workOutGlyph(Areas[mappedAreaOf(character)], line, highGlyph);
    return highGlyph;
}

template <typename TDrawGlyph>
void CGUIFont::drawGlyphs(const wchar_t* text, s64 x, const CGUISpriteBank::CFrameDrawer* drawer,
                          const TDrawGlyph& drawGlyph)
{
    // Read once: the driver's calls could change the members as far as the compiler knows.
    const SLine line{GlobalKerningWidth, drawer};
    updateLowGlyphs(line);
    SGlyph highGlyph;
    for (const wchar_t* p = text; *p; ++p) {
        const SGlyph& glyph = glyphOnLine(*p, line, highGlyph);
        const s64 pen = x + glyph.Underhang;
        x = pen + glyph.Advance;
        // A pen off the coordinate range draws nothing.
        if (pen == static_cast<s32>(pen))
            drawGlyph(glyph, static_cast<s32>(pen));
    }
}

void CGUIFont::drawWithOwnBank(const wchar_t* text, s64 x, s32 y, const core::rect<s32>* clip, video::SColor color)
{
    const CGUISpriteBank::CFrameDrawer drawer(*OwnSpriteBank, clip, color);
    if (!drawer.canDraw())
        return;
    core::position2d<s32> target(0, y);
    drawGlyphs(text, x, &drawer, [&drawer, &target](const SGlyph& glyph, s32 penX) {
        if (!glyph.Texture)
            return;
        target.X = penX;
        drawer.draw(CGUISpriteBank::SFrameSource{glyph.Texture, &glyph.Rectangle}, target);
    });
}

void CGUIFont::drawWithBank(const wchar_t* text, s64 x, s32 y, const core::rect<s32>* clip, video::SColor color)
{
    drawGlyphs(text, x, nullptr, [this, y, clip, color](const SGlyph& glyph, s32 penX) {
        SpriteBank->draw2DSprite(glyph.SpriteNo, core::position2d<s32>(penX, y), clip, color, 0, 0, false, false);
    });
}

void CGUIFont::draw(const wchar_t* text, const core::rect<s32>& position, video::SColor color, bool hcenter,
                    bool vcenter, const core::rect<s32>* clip)
{
    if (!Driver || !SpriteBank || !text)
        return;
    makeMissingGlyphs(text);
    s64 x = position.UpperLeftCorner.X;
    s64 y = position.UpperLeftCorner.Y;
    if (hcenter || vcenter) {
        const core::dimension2d<s32> size = getDimension(text);
        if (hcenter)
            x += (static_cast<s64>(position.getWidth()) - size.Width) >> 1;
        if (vcenter)
            y += (static_cast<s64>(position.getHeight()) - size.Height) >> 1;
    }
    // A font without areas, or a line off the coordinate range, draws nothing.
    if (Areas.size() == 0 || y < INT_MIN || y > INT_MAX)
        return;
    core::rect<s32> roomyClip;
    if (clip) {
        roomyClip = clipWithOverhang(*clip, static_cast<s32>(y));
        clip = &roomyClip;
    }
    y += GlyphTop;
    if (y < INT_MIN || y > INT_MAX)
        return;
    if (OwnSpriteBank)
        drawWithOwnBank(text, x, static_cast<s32>(y), clip, color);
    else
        drawWithBank(text, x, static_cast<s32>(y), clip, color);
}

CGUIFont::SDrawnRun CGUIFont::getDrawnRun(const wchar_t* text, u32 length, s64 x, s32 left, s32 right)
{
    SDrawnRun run{0, 0, x};
    if (!OwnSpriteBank || Areas.size() == 0) {
        run.End = length;
        return run;
    }
    makeMissingGlyphs(text);
    const CGUISpriteBank::CFrameDrawer drawer(*OwnSpriteBank, nullptr, video::SColor(0));
    const SLine line{GlobalKerningWidth, &drawer};
    updateLowGlyphs(line);
    SGlyph highGlyph;
    for (u32 i = 0; i < length; ++i) {
        const SGlyph& glyph = glyphOnLine(text[i], line, highGlyph);
        const s64 pen = x + glyph.Underhang;
        if (glyph.Texture && pen < right && pen + glyph.Rectangle.getWidth() > left) {
            if (run.End == 0) {
                run.First = i;
                run.PenX = x;
            }
            run.End = i + 1;
        }
        x = pen + glyph.Advance;
    }
    return run;
}

core::rect<s32> CGUIFont::clipWithOverhang(const core::rect<s32>& clip, s32 lineTop) const
{
    core::rect<s32> roomy = clip;
    const s64 glyphTop = static_cast<s64>(lineTop) + GlyphTop;
    if (lineTop >= clip.UpperLeftCorner.Y && glyphTop < clip.UpperLeftCorner.Y)
        roomy.UpperLeftCorner.Y = clampToS32(glyphTop);
    const s64 glyphBottom = glyphTop + GlyphHeight;
    if (static_cast<s64>(lineTop) + LineHeight <= clip.LowerRightCorner.Y && glyphBottom > clip.LowerRightCorner.Y)
        roomy.LowerRightCorner.Y = clampToS32(glyphBottom);
    return roomy;
}

} // namespace gui
} // namespace tarn
