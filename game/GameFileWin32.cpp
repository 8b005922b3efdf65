// The game's files on Windows: UTF-8 path texts become wide names.
#include "game/GameFile.h"
#include "game/GameWin32Text.h"

#include <windows.h>

#include <algorithm>

std::wstring WideFromUtf8(const std::string& text)
{
    const int size = static_cast<int>(text.size());
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(std::max(length, 0)), L'\0');
    if (length > 0)
        MultiByteToWideChar(CP_UTF8, 0, text.data(), size, &wide[0], length);
    return wide;
}

std::string Utf8FromWide(const std::wstring& text)
{
    const int size = static_cast<int>(text.size());
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(std::max(length, 0)), '\0');
    if (length > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, &narrow[0], length, nullptr, nullptr);
    return narrow;
}

GameFile OpenGameFile(const std::string& path, const char* mode)
{
    return GameFile(_wfopen(WideFromUtf8(path).c_str(), WideFromUtf8(mode).c_str()));
}

std::filesystem::path GameFilePath(const std::string& path)
{
    return WideFromUtf8(path);
}

std::string GamePathText(const std::filesystem::path& path)
{
    return Utf8FromWide(path.native());
}
