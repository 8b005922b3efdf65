// The system font services on Windows: GDI renders the font by the screen's vertical
// resolution into a bitmap compatible with the screen.
#include <windows.h>

#include <string>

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

namespace {

// The system's text for the error, as its tools show it ("Access denied."); its number where
// the system has none.
std::string systemText(DWORD error)
{
    wchar_t* message = nullptr;
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::wstring text(message ? message : L"");
    LocalFree(message);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' '))
        text.pop_back();
    if (text.empty())
        return "system error " + std::to_string(error);
    return core::toUTF8(core::stringw(text.c_str())).c_str();
}

// A new file beside the target, named after it, the process and a count, so that no other
// player writing the same target has it; a name left by an earlier run is passed over. A link
// of that name is not followed.
HANDLE createOwnFile(const std::wstring& target, std::wstring& name, DWORD& error)
{
    static LONG count = 0;
    const int MOST_NAMES = 100;
    error = ERROR_FILE_EXISTS;
    for (int i = 0; i < MOST_NAMES && (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS); ++i) {
        name = target + L"." + std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(InterlockedIncrement(&count))
            + L".bmp";
        const HANDLE file = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
        if (file != INVALID_HANDLE_VALUE)
            return file;
        error = GetLastError();
    }
    return INVALID_HANDLE_VALUE;
}

bool writeAndClose(HANDLE file, const std::vector<u8>& bytes, DWORD& error)
{
    DWORD written = 0;
    error = ERROR_SUCCESS;
    if (!WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr))
        error = GetLastError();
    else if (written != bytes.size())
        error = ERROR_DISK_FULL;
    if (!CloseHandle(file) && error == ERROR_SUCCESS)
        error = GetLastError();
    return error == ERROR_SUCCESS;
}

// Puts the file in the target's place, replacing a link instead of following it. A program
// that reads the target holds it for a moment: the replace waits for it, up to about two
// seconds.
bool renameOver(const std::wstring& from, const std::wstring& to, DWORD& error)
{
    const int MOST_TRIES = 200;
    const DWORD PAUSE_MILLISECONDS = 10;
    for (int i = 0; i < MOST_TRIES; ++i) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
            return true;
        error = GetLastError();
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION)
            return false;
        Sleep(PAUSE_MILLISECONDS);
    }
    return false;
}

} // namespace

bool writeOwnFile(const c8* target, const std::vector<u8>& bytes, core::stringc& ownName, std::string& reason)
{
    std::wstring own;
    DWORD error = ERROR_SUCCESS;
    const HANDLE file = createOwnFile(core::fromUTF8(core::stringc(target)).c_str(), own, error);
    if (file == INVALID_HANDLE_VALUE) {
        reason = systemText(error);
        return false;
    }
    if (!writeAndClose(file, bytes, error)) {
        DeleteFileW(own.c_str());
        reason = systemText(error);
        return false;
    }
    ownName = core::toUTF8(core::stringw(own.c_str()));
    return true;
}

bool moveOver(const c8* ownName, const c8* target, std::string& reason)
{
    const std::wstring own = core::fromUTF8(core::stringc(ownName)).c_str();
    DWORD error = ERROR_SUCCESS;
    if (renameOver(own, core::fromUTF8(core::stringc(target)).c_str(), error))
        return true;
    DeleteFileW(own.c_str());
    reason = systemText(error);
    return false;
}
