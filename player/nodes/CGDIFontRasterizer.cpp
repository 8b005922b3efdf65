// The system font services on Windows: GDI renders the font by the screen's vertical
// resolution into a bitmap compatible with the screen.
#include <windows.h>

#include "engine/io/utfConversion.h"
#include "player/nodes/ISystemFontRasterizer.h"
#include "player/nodes/fontBitmapFile.h"

using namespace tarn;

namespace {

const int POINTS_PER_INCH = 72;

class CGDIFontRasterizer : public ISystemFontRasterizer
{
public:
    CGDIFontRasterizer()
        : ScreenDC(GetDC(nullptr)), MemoryDC(nullptr), Font(nullptr), Bitmap(nullptr), Brush(nullptr), Pen(nullptr),
          OldScreenFont(nullptr), OldBitmap(nullptr), OldBrush(nullptr), OldPen(nullptr), OldFont(nullptr)
    {
    }

    ~CGDIFontRasterizer() override
    {
        releaseBitmap();
        if (ScreenDC) {
            if (OldScreenFont)
                SelectObject(ScreenDC, OldScreenFont);
            ReleaseDC(nullptr, ScreenDC);
        }
        if (Font)
            DeleteObject(Font);
    }

    bool open(s32 size, const c8* face, bool bold, bool italic)
    {
        if (!ScreenDC)
            return false;
        const int height = -MulDiv(size, GetDeviceCaps(ScreenDC, LOGPIXELSY), POINTS_PER_INCH);
        Font = CreateFontA(height, 0, 0, 0, bold ? FW_BOLD : 0, italic ? TRUE : FALSE, FALSE, FALSE, ANSI_CHARSET,
                           OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
        if (!Font)
            return false;
        OldScreenFont = SelectObject(ScreenDC, Font);
        return true;
    }

    core::dimension2d<s32> getCharacterExtent(wchar_t character) override
    {
        SIZE extent = {0, 0};
        const WCHAR text = static_cast<WCHAR>(character);
        GetTextExtentPoint32W(ScreenDC, &text, 1, &extent);
        return core::dimension2d<s32>(extent.cx, extent.cy);
    }

    // A negative A or C width is how far the glyph reaches left of the pen or right of its
    // advance; fonts without these widths draw within their advances.
    SGlyphReach getCharacterReach(wchar_t character) override
    {
        ABC widths = {0, 0, 0};
        const UINT code = static_cast<WCHAR>(character);
        SGlyphReach reach;
        if (GetCharABCWidthsW(ScreenDC, code, code, &widths)) {
            reach.Left = widths.abcA < 0 ? -widths.abcA : 0;
            reach.Right = widths.abcC < 0 ? -widths.abcC : 0;
        }
        return reach;
    }

    // Lines are as high as the cells; GDI draws a glyph from its cell's top.
    SFontLine getLine() override
    {
        SFontLine line;
        line.Height = getCharacterExtent(L' ').Height;
        return line;
    }

    bool createBitmap(s32 width, s32 height) override
    {
        releaseBitmap();
        Bitmap = CreateCompatibleBitmap(ScreenDC, width, height);
        MemoryDC = Bitmap ? CreateCompatibleDC(ScreenDC) : nullptr;
        if (!MemoryDC)
            return false;
        LOGBRUSH black = {BS_SOLID, RGB(0, 0, 0), 0};
        Brush = CreateBrushIndirect(&black);
        Pen = CreatePen(PS_NULL, 0, 0);
        OldBitmap = SelectObject(MemoryDC, Bitmap);
        OldPen = SelectObject(MemoryDC, Pen);
        OldBrush = SelectObject(MemoryDC, Brush);
        OldFont = SelectObject(MemoryDC, Font);
        SetTextColor(MemoryDC, RGB(255, 255, 255));
        Rectangle(MemoryDC, 0, 0, width, height);
        SetBkMode(MemoryDC, TRANSPARENT);
        return true;
    }

    void drawCharacter(wchar_t character, s32 x, s32 y) override
    {
        const WCHAR text = static_cast<WCHAR>(character);
        TextOutW(MemoryDC, x, y, &text, 1);
    }

    void setPixel(s32 x, s32 y, video::SColor colour) override
    {
        SetPixel(MemoryDC, x, y, RGB(colour.getRed(), colour.getGreen(), colour.getBlue()));
    }

    // GetDIBits wants the bitmap out of every device context.
    bool readPixels(SFontBitmapPixels& out) override
    {
        BITMAP description;
        if (!Bitmap || !GetObjectA(Bitmap, sizeof(description), &description))
            return false;
        SelectObject(MemoryDC, OldBitmap);
        OldBitmap = nullptr;

        out.Width = description.bmWidth;
        out.Height = description.bmHeight;
        out.Planes = description.bmPlanes;
        out.BitsPerPixel = description.bmBitsPixel;
        const SBitmapLayout layout = describeBitmap(out.Width, out.Height, out.Planes, out.BitsPerPixel);
        std::vector<u8> info(sizeof(BITMAPINFOHEADER) + 4 * static_cast<size_t>(layout.ColoursUsed), 0);
        BITMAPINFOHEADER* header = reinterpret_cast<BITMAPINFOHEADER*>(info.data());
        header->biSize = sizeof(BITMAPINFOHEADER);
        header->biWidth = out.Width;
        header->biHeight = out.Height;
        header->biPlanes = out.Planes;
        header->biBitCount = out.BitsPerPixel;
        header->biCompression = BI_RGB;
        header->biSizeImage = layout.ImageSize;
        header->biClrUsed = layout.ColoursUsed;
        out.Bits.assign(layout.ImageSize, 0);
        if (!GetDIBits(ScreenDC, Bitmap, 0, static_cast<UINT>(out.Height), out.Bits.data(),
                       reinterpret_cast<BITMAPINFO*>(header), DIB_RGB_COLORS))
            return false;
        out.ColourTable.assign(info.begin() + sizeof(BITMAPINFOHEADER), info.end());
        return true;
    }

    // The memory context with its objects and the bitmap.
    void releaseBitmap() override
    {
        if (MemoryDC) {
            if (OldBitmap)
                SelectObject(MemoryDC, OldBitmap);
            SelectObject(MemoryDC, OldBrush);
            SelectObject(MemoryDC, OldPen);
            SelectObject(MemoryDC, OldFont);
            DeleteDC(MemoryDC);
        }
        for (HGDIOBJ object : {static_cast<HGDIOBJ>(Brush), static_cast<HGDIOBJ>(Pen), static_cast<HGDIOBJ>(Bitmap)})
            if (object)
                DeleteObject(object);
        MemoryDC = nullptr;
        Brush = nullptr;
        Pen = nullptr;
        Bitmap = nullptr;
        OldBitmap = nullptr;
    }

private:
    HDC ScreenDC;
    HDC MemoryDC;
    HFONT Font;
    HBITMAP Bitmap;
    HBRUSH Brush;
    HPEN Pen;
    HGDIOBJ OldScreenFont;
    HGDIOBJ OldBitmap;
    HGDIOBJ OldBrush;
    HGDIOBJ OldPen;
    HGDIOBJ OldFont;
};

} // namespace

std::unique_ptr<ISystemFontRasterizer> createSystemFontRasterizer(s32 size, const c8* face, bool bold, bool italic)
{
    std::unique_ptr<CGDIFontRasterizer> rasterizer(new CGDIFontRasterizer());
    if (!rasterizer->open(size, face, bold, italic))
        return nullptr;
    return rasterizer;
}

// In UTF-8, as the file system takes names.
core::stringc getTemporaryFolder()
{
    wchar_t folder[MAX_PATH + 1] = {};
    const DWORD length = GetTempPathW(MAX_PATH, folder);
    return (length > 0 && length <= MAX_PATH) ? core::toUTF8(core::stringw(folder)) : core::stringc();
}

// The old file (or the link itself) is deleted first; a file that appears again meanwhile
// makes the creation fail. The reason is the system's error number.
bool replaceFile(const c8* fileName, const std::vector<u8>& bytes, std::string& reason)
{
    const core::stringw name = core::fromUTF8(core::stringc(fileName));
    DeleteFileW(name.c_str());
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    DWORD error = file == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
    if (error == ERROR_SUCCESS) {
        DWORD written = 0;
        if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
            error = GetLastError();
        else if (written != bytes.size())
            error = ERROR_DISK_FULL;
        if (!CloseHandle(file) && error == ERROR_SUCCESS)
            error = GetLastError();
    }
    if (error != ERROR_SUCCESS)
        reason = "system error " + std::to_string(error);
    return error == ERROR_SUCCESS;
}
