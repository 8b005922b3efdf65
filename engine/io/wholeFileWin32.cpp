// The whole-file write's file operations on Windows.
#include "engine/io/wholeFilePlatform.h"

#include "engine/core/tarnWindows.h"
#include "engine/io/ioPlatform.h"

#include <algorithm>
#include <filesystem>

namespace tarn {
namespace io {

namespace {

using wholefile::systemReason;

// The wide name of a UTF-8 path.
std::wstring widePath(const std::string& path)
{
    return std::filesystem::u8path(path).wstring();
}

// WriteFile and ReadFile take at most 4 GB a call.
const std::size_t MOST_BYTES_A_CALL = 1u << 30;

bool writeAll(HANDLE file, const std::vector<SByteRange>& ranges)
{
    for (const SByteRange& range : ranges) {
        const char* next = static_cast<const char*>(range.Data);
        std::size_t left = range.Size;
        while (left > 0) {
            DWORD written = 0;
            const DWORD asked = static_cast<DWORD>(std::min(left, MOST_BYTES_A_CALL));
            if (!WriteFile(file, next, asked, &written, nullptr) || written == 0)
                return false;
            next += written;
            left -= written;
        }
    }
    return true;
}

// Reads count bytes at the file's position on; false with the reason, or with an empty one
// when the file ends before.
bool readAll(HANDLE file, char* into, std::uint64_t count, std::string& reason)
{
    for (std::uint64_t done = 0; done < count;) {
        DWORD read = 0;
        const DWORD asked = static_cast<DWORD>(std::min<std::uint64_t>(count - done, MOST_BYTES_A_CALL));
        if (!ReadFile(file, into + done, asked, &read, nullptr)) {
            reason = systemReason();
            return false;
        }
        if (read == 0) {
            reason.clear();
            return false;
        }
        done += read;
    }
    return true;
}

// A folder cannot be opened so: the system refuses it.
// A pipe or a device (NUL, CON) is refused on the open handle: a read of it would wait for
// its other end. Invalid with the reason for what cannot be read.
HANDLE openForReading(const std::string& path, std::string& reason)
{
    const HANDLE file = CreateFileW(widePath(path).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        reason = systemReason();
    } else if (GetFileType(file) != FILE_TYPE_DISK) {
        reason = "it is not a regular file";
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    return file;
}

} // namespace

namespace wholefile {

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

// Windows keeps no permission bits of the kind the tools give.
ENewFile writeNewFile(const std::string& path, const std::vector<SByteRange>& ranges,
                      const std::optional<std::filesystem::perms>&, bool, std::string& reason)
{
    const HANDLE file = CreateFileW(widePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const bool taken = GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS;
        reason = systemReason();
        return taken ? ENF_NAME_TAKEN : ENF_NOT_CREATED;
    }
    const bool written = writeAll(file, ranges) && FlushFileBuffers(file);
    if (!written)
        reason = systemReason();
    const bool closed = CloseHandle(file) != FALSE;
    if (written && !closed)
        reason = systemReason();
    return written && closed ? ENF_WRITTEN : ENF_NOT_WRITTEN;
}

std::string refusalToReplace(const std::string& path)
{
    const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) ? "it is read-only" : "";
}

// The rename reaches the disk with the file.
bool replaceFile(const std::string& from, const std::string& to, std::string& reason, std::string&)
{
    if (MoveFileExW(widePath(from).c_str(), widePath(to).c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    reason = systemReason();
    return false;
}

// The size is taken from the file opened for reading, so that what cannot be read (a folder)
// is refused with the system's reason from the start.
bool readFileSize(const std::string& path, std::uint64_t& size, std::string& reason)
{
    const HANDLE file = openForReading(path, reason);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    LARGE_INTEGER length;
    const bool known = GetFileSizeEx(file, &length) != FALSE;
    if (known)
        size = static_cast<std::uint64_t>(length.QuadPart);
    else
        reason = systemReason();
    CloseHandle(file);
    return known;
}

bool readFileRange(const std::string& path, std::uint64_t offset, std::uint64_t count, std::vector<char>& bytes,
                   std::string& reason)
{
    const HANDLE file = openForReading(path, reason);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bytes.resize(count);
    LARGE_INTEGER start;
    start.QuadPart = static_cast<LONGLONG>(offset);
    const bool placed = SetFilePointerEx(file, start, nullptr, FILE_BEGIN) != FALSE;
    if (!placed)
        reason = systemReason();
    const bool read = placed && readAll(file, bytes.data(), count, reason);
    CloseHandle(file);
    return read;
}

bool writesInPlace(const std::string& path)
{
    return platform::namesDevice(path.c_str());
}

unsigned long currentProcessId()
{
    return GetCurrentProcessId();
}

bool isProcessRunning(unsigned long id)
{
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(id));
    if (!process)
        return GetLastError() != ERROR_INVALID_PARAMETER;
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
}

} // namespace wholefile

void ignoreFileSizeLimitSignal()
{
}

} // namespace io
} // namespace tarn
