// The whole-file write's file operations on Windows.
#include "player/tools/wholeFilePlatform.h"

#include "engine/core/tarnWindows.h"

#include <algorithm>
#include <filesystem>

namespace {

// The wide name of a UTF-8 path.
std::wstring widePath(const std::string& path)
{
    return std::filesystem::u8path(path).wstring();
}

// The system's message for the last error, without its closing line end.
std::string systemReason()
{
    const DWORD code = GetLastError();
    wchar_t* message = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                                            | FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::wstring wide(message ? message : L"", length);
    LocalFree(message);
    while (!wide.empty() && (wide.back() == L'\n' || wide.back() == L'\r' || wide.back() == L' '))
        wide.pop_back();
    if (wide.empty())
        return "system error " + std::to_string(code);
    return std::filesystem::path(wide).u8string();
}

// WriteFile takes at most 4 GB a call.
const std::size_t MOST_BYTES_A_WRITE = 1u << 30;

bool writeAll(HANDLE file, const std::vector<SByteRange>& ranges)
{
    for (const SByteRange& range : ranges) {
        const char* next = static_cast<const char*>(range.Data);
        std::size_t left = range.Size;
        while (left > 0) {
            DWORD written = 0;
            const DWORD asked = static_cast<DWORD>(std::min(left, MOST_BYTES_A_WRITE));
            if (!WriteFile(file, next, asked, &written, nullptr) || written == 0)
                return false;
            next += written;
            left -= written;
        }
    }
    return true;
}

// Writes the ranges, puts them on the disk when asked, and closes the file; the reason of
// the first failure.
bool writeAndClose(HANDLE file, const std::vector<SByteRange>& ranges, bool toDisk, std::string& reason)
{
    bool written = writeAll(file, ranges) && (!toDisk || FlushFileBuffers(file));
    if (!written)
        reason = systemReason();
    if (!CloseHandle(file) && written) {
        reason = systemReason();
        written = false;
    }
    return written;
}

} // namespace

namespace wholefile {

bool writeNewFile(const std::string& path, const std::vector<SByteRange>& ranges, bool& nameTaken,
                  std::string& reason)
{
    const std::wstring name = widePath(path);
    const HANDLE file
        = CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        nameTaken = GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS;
        reason = systemReason();
        return false;
    }
    nameTaken = false;
    if (writeAndClose(file, ranges, true, reason))
        return true;
    DeleteFileW(name.c_str());
    return false;
}

bool writeInPlace(const std::string& path, const std::vector<SByteRange>& ranges, std::string& reason)
{
    const HANDLE file = CreateFileW(widePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = systemReason();
        return false;
    }
    return writeAndClose(file, ranges, false, reason);
}

bool replaceFile(const std::string& from, const std::string& to, std::string& reason)
{
    if (MoveFileExW(widePath(from).c_str(), widePath(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    reason = systemReason();
    return false;
}

} // namespace wholefile

void ignoreFileSizeLimitSignal()
{
}
