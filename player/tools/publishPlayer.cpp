#include "player/tools/publishPlayer.h"

#include "engine/core/IEventReceiver.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/io/CFileWait.h"
#include "engine/io/IReadFile.h"
#include "engine/io/wholeFilePlatform.h"
#include "player/document/CQueltDocument.h"
#include "player/document/EDocumentChunk.h"
#include "player/shell/documentStartCheck.h"
#include "player/shell/playerCreationTable.h"
#include "player/shell/playerMark.h"
#include "player/shell/programImage.h"
#include "player/shell/publishedSection.h"
#include "player/tools/CQuietStandardStreams.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

namespace {

namespace wholefile = tarn::io::wholefile;

// Reads count bytes from offset on; false with the reason when the file cannot be read that
// far.
bool readRange(const std::string& path, std::uint64_t offset, std::uint64_t count, std::vector<char>& bytes,
               std::string& reason)
{
    if (wholefile::readFileRange(path, offset, count, bytes, reason))
        return true;
    if (reason.empty())
        reason = "it ends before byte " + std::to_string(offset + count);
    return false;
}

bool readWhole(const std::string& path, std::vector<char>& bytes, std::string& reason)
{
    std::uint64_t size = 0;
    return wholefile::readFileSize(path, size, reason) && readRange(path, 0, size, bytes, reason);
}

// A scene document begins with a 12-byte header (the magic, the version and a 32-bit value);
// the player then reads the document chunk, the embedded files' chunk behind it and nothing
// after the closing value, in that order, each a u16 tag and a u32 content size.
const std::uint64_t DOCUMENT_HEADER_SIZE = 12;
const tarn::u16 TOP_LEVEL_CHUNKS[] = {EDC_DOCUMENT, EDC_EMBEDDED_FILES, EDC_CLOSING_VALUE};

tarn::u32 littleEndianAt(const std::vector<char>& bytes, std::size_t at, std::size_t count)
{
    tarn::u32 value = 0;
    for (std::size_t i = count; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// A header that the player reads on from: a scene document's of a version it reads.
bool isReadableHeader(const std::vector<char>& header)
{
    return header.size() == DOCUMENT_HEADER_SIZE
        && (std::memcmp(header.data(), DOCUMENT_MAGIC, sizeof(DOCUMENT_MAGIC)) == 0
            || std::memcmp(header.data(), DOCUMENT_MAGIC_CAPITAL_T, sizeof(DOCUMENT_MAGIC_CAPITAL_T)) == 0)
        && checkVersion(header.data() + sizeof(DOCUMENT_MAGIC)) == 0;
}

// Where the document in the size bytes of the file path ends as its header and its top-level
// chunks' sizes say, reading only those: after the header when the player reads no further,
// before the first chunk that it does not read, at the file's end when a chunk runs past it.
bool documentEnd(const std::string& path, std::uint64_t size, std::uint64_t& end, std::string& reason)
{
    std::vector<char> bytes;
    end = std::min(size, DOCUMENT_HEADER_SIZE);
    if (!readRange(path, 0, end, bytes, reason))
        return false;
    if (!isReadableHeader(bytes))
        return true;
    const tarn::u16* next = std::begin(TOP_LEVEL_CHUNKS);
    while (next != std::end(TOP_LEVEL_CHUNKS)) {
        // A cut header is part of the document, which it damages.
        if (size - end < DOCUMENT_CHUNK_HEADER_SIZE) {
            end = size;
            return true;
        }
        if (!readRange(path, end, DOCUMENT_CHUNK_HEADER_SIZE, bytes, reason))
            return false;
        next = std::find(next, std::end(TOP_LEVEL_CHUNKS), littleEndianAt(bytes, 0, 2));
        if (next == std::end(TOP_LEVEL_CHUNKS) || (end == DOCUMENT_HEADER_SIZE && *next != EDC_DOCUMENT))
            return true;
        end = std::min(size, end + DOCUMENT_CHUNK_HEADER_SIZE + littleEndianAt(bytes, 2, 4));
        ++next;
    }
    return true;
}

// Reads the document that the file path holds as far as its format says; one larger than the
// player reads is refused before that.
bool readDocument(const std::string& path, std::vector<char>& document, std::string& error)
{
    std::uint64_t size = 0;
    std::uint64_t end = 0;
    std::string reason;
    if (!wholefile::readFileSize(path, size, reason) || !documentEnd(path, size, end, reason)) {
        error = "cannot read the document " + path + ": " + reason;
        return false;
    }
    if (end > INT32_MAX) {
        error = "the document " + path + " is larger than the player reads";
        return false;
    }
    if (readRange(path, 0, end, document, reason))
        return true;
    error = "cannot read the document " + path + ": " + reason;
    return false;
}

// The record's document range lies inside a program of that size, before the record.
bool documentRangeFits(const SPlayerSettingsTrailer& settings, std::uint64_t programSize)
{
    const std::uint64_t end = static_cast<std::uint64_t>(settings.DocumentOffset) + settings.DocumentSize;
    return programSize >= PLAYER_SETTINGS_SIZE && end <= programSize - PLAYER_SETTINGS_SIZE;
}

// A program published before ends with a record behind its document: only the player in
// front of the document is the player, without the section that holds the document on Windows.
void cutToPlayer(std::vector<char>& program)
{
    if (program.size() < PLAYER_SETTINGS_SIZE)
        return;
    SPlayerSettingsTrailer settings;
    std::memcpy(&settings, program.data() + program.size() - PLAYER_SETTINGS_SIZE, PLAYER_SETTINGS_SIZE);
    if (!settings.hasMagic() || !documentRangeFits(settings, program.size()))
        return;
    program.resize(settings.DocumentOffset);
    removePublishedSection(program);
}

// A platform that players are built for, known by how its programs begin.
struct SPlayerPlatform
{
    const char* Name;
    const char* Magic;
    std::size_t MagicSize;
};

const SPlayerPlatform PLAYER_PLATFORMS[] = {
    {TARN_PLAYER_PLATFORM_LINUX, "\x7F" "ELF", 4},
    {TARN_PLAYER_PLATFORM_WINDOWS, "MZ", 2},
};

const SPlayerPlatform* platformOf(const std::vector<char>& program)
{
    for (const SPlayerPlatform& platform : PLAYER_PLATFORMS)
        if (program.size() >= platform.MagicSize && std::memcmp(program.data(), platform.Magic, platform.MagicSize) == 0)
            return &platform;
    return nullptr;
}

// Put together here, so that this program's own file does not hold the mark whole.
std::string playerMarkOf(const SPlayerPlatform& platform)
{
    return std::string(TARN_PLAYER_MARK_PREFIX) + platform.Name + TARN_PLAYER_MARK_END;
}

bool holds(const std::vector<char>& bytes, const std::string& part)
{
    const std::boyer_moore_horspool_searcher searcher(part.begin(), part.end());
    return std::search(bytes.begin(), bytes.end(), searcher) != bytes.end();
}

// A program cut short (its start alone) holds the mark but does not run: its headers must be
// readable and its image must lie inside it.
bool isWholeProgram(const std::vector<char>& program, const std::string& path, std::string& error)
{
    tarn::u64 end = 0;
    if (!programImageEnd(reinterpret_cast<const tarn::u8*>(program.data()), program.size(), end))
        error = path + " is not a runvale player: its headers are damaged";
    else if (end > program.size())
        error = path + " is not a runvale player: it is cut short, its image runs to byte " + std::to_string(end)
            + ", past its end at byte " + std::to_string(program.size());
    else
        return true;
    return false;
}

// Keeps the checking device's log lines out of its log.
class CSilentLog : public tarn::IEventReceiver
{
public:
    bool OnEvent(const tarn::SEvent& event) override { return event.EventType == tarn::EVENT_LOG_TEXT; }
};

// What the player finds in a document at its start.
struct SDocumentFindings
{
    // An E_LOAD_RESULT.
    tarn::s32 Result;
    std::string Damage;
    // In the player's words; empty when it starts the document.
    std::string StartRefusal;
    // The first file the document names that is no regular file; empty when there is none.
    std::string RefusedFile;
};

// The files that the check on this thread refused, in order.
thread_local std::vector<std::string> RefusedFiles;

void noteRefusedFile(const tarn::c8* name)
{
    RefusedFiles.push_back(name);
}

// As the player outside a script run, the check opens only regular files: a FIFO, a device or
// a socket that the document names is refused at once, without waiting for its other end, and
// noted. The allowance and the hook before it are back when it ends.
class COnlyRegularFiles
{
public:
    COnlyRegularFiles()
        : Allowance(tarn::io::setFileWaitAllowance([] { return false; })),
          RefusalHook(tarn::io::setFileRefusalHook(noteRefusedFile))
    {
        RefusedFiles.clear();
    }

    ~COnlyRegularFiles()
    {
        tarn::io::setFileWaitAllowance(Allowance);
        tarn::io::setFileRefusalHook(RefusalHook);
    }

    COnlyRegularFiles(const COnlyRegularFiles&) = delete;
    COnlyRegularFiles& operator=(const COnlyRegularFiles&) = delete;

    std::string firstRefused() const { return RefusedFiles.empty() ? "" : RefusedFiles.front(); }

private:
    const tarn::io::FileWaitAllowance Allowance;
    const tarn::io::FileRefusalHook RefusalHook;
};

// Loads the document as the player does, every scene with its nodes on a device of the null
// driver, and checks it as the player does at its start. Nothing that the device or its
// libraries print reaches the tool's streams.
SDocumentFindings loadAsThePlayerDoes(const std::vector<char>& document)
{
    const CQuietStandardStreams quiet;
    const COnlyRegularFiles onlyRegularFiles;
    CSilentLog silentLog;
    tarn::SDeviceCreationParameters params;
    params.DriverType = tarn::video::DRIVER_NULL;
    params.EventReceiver = &silentLog;
    tarn::TarnwickDevice* device = tarn::createDevice(params);
    CQueltDocument* reader = new CQueltDocument(device, nullptr);
    reader->setCreationTable(&getPlayerCreationTable());
    tarn::io::IReadFile* file = tarn::io::createMemoryReadFile(
        const_cast<char*>(document.data()), static_cast<tarn::s32>(document.size()), "archive", false);
    SDocumentFindings findings;
    findings.Result = reader->load(file);
    findings.Damage = reader->getDamage().c_str();
    findings.StartRefusal = describeStartRefusal(*reader);
    findings.RefusedFile = onlyRegularFiles.firstRefused();
    file->drop();
    // The document's scene managers hold the device's driver.
    reader->drop();
    if (device)
        device->drop();
    return findings;
}

} // namespace

SPlayerSettingsTrailer makeDefaultPublishSettings()
{
    SPlayerSettingsTrailer settings;
    std::memset(&settings, 0, sizeof(settings));
    settings.setDefaults();
    settings.Magic = PLAYER_SETTINGS_MAGIC;
    return settings;
}

void setLoadingText(SPlayerSettingsTrailer& settings, const std::string& text)
{
    std::memset(settings.LoadingText, 0, sizeof(settings.LoadingText));
    std::memcpy(settings.LoadingText, text.data(), std::min(text.size(), sizeof(settings.LoadingText)));
}

bool publishPlayer(const SPublishRequest& request, std::string& error, std::string* warning)
{
    std::vector<char> document;
    std::string reason;
    if (request.CheckDocument && !request.DocumentPath.empty() && !readDocument(request.DocumentPath, document, error))
        return false;
    if (!request.CheckDocument && !request.DocumentPath.empty() && !readWhole(request.DocumentPath, document, reason)) {
        error = "cannot read the document " + request.DocumentPath + ": " + reason;
        return false;
    }
    if (request.CheckDocument && !request.DocumentPath.empty() && !checkDocument(document, "the document " + request.DocumentPath, error))
        return false;
    return writePublishedPlayer(request.PlayerPath, request.OutputPath, document, request.Settings,
                                request.CheckPlayer, error, warning);
}

bool readPublishedProgram(const std::string& path, SPlayerSettingsTrailer& settings, std::vector<char>& document,
                          std::string& error)
{
    std::uint64_t size = 0;
    std::string reason;
    std::vector<char> record;
    if (!wholefile::readFileSize(path, size, reason)
        || (size >= PLAYER_SETTINGS_SIZE
            && !readRange(path, size - PLAYER_SETTINGS_SIZE, PLAYER_SETTINGS_SIZE, record, reason))) {
        error = "cannot read the published program " + path + ": " + reason;
        return false;
    }
    if (size < PLAYER_SETTINGS_SIZE) {
        error = path + " holds no settings record";
        return false;
    }
    std::memcpy(&settings, record.data(), PLAYER_SETTINGS_SIZE);
    if (!settings.hasMagic()) {
        error = path + " holds no settings record";
        return false;
    }
    if (!documentRangeFits(settings, size)) {
        error = "the document range of the settings record lies outside " + path;
        return false;
    }
    if (!readRange(path, settings.DocumentOffset, settings.DocumentSize, document, reason)) {
        error = "cannot read the document of " + path + ": " + reason;
        return false;
    }
    return true;
}

bool writePublishedPlayer(const std::string& playerPath, const std::string& outputPath,
                          const std::vector<char>& document, SPlayerSettingsTrailer settings, bool checkPlayer,
                          std::string& error, std::string* warning)
{
    std::vector<char> player;
    std::string reason;
    if (!readWhole(playerPath, player, reason)) {
        error = "cannot read the player " + playerPath + ": " + reason;
        return false;
    }
    cutToPlayer(player);
    if (checkPlayer && !::checkPlayer(player, playerPath, error))
        return false;
    // A Windows player reads its document from its image, never from its file.
    if (isWindowsProgram(player) && !addPublishedSection(player, document.size() + PLAYER_SETTINGS_SIZE, reason)) {
        error = "cannot publish into " + playerPath + ": " + reason;
        return false;
    }
    if (player.size() + document.size() > UINT32_MAX) {
        error = "the player and the document do not fit the record's 32-bit offsets";
        return false;
    }
    settings.DocumentOffset = static_cast<tarn::u32>(player.size());
    settings.DocumentSize = static_cast<tarn::u32>(document.size());
    return tarn::io::writeWholeFile(outputPath,
                                    {{player.data(), player.size()},
                                     {document.data(), document.size()},
                                     {&settings, sizeof(settings)}},
                                    error, true, warning);
}

bool checkPlayer(const std::vector<char>& program, const std::string& path, std::string& error)
{
    const SPlayerPlatform* platform = platformOf(program);
    if (!platform)
        error = path + " is not a runvale player: it is no program for " TARN_PLAYER_PLATFORM_LINUX " or "
            TARN_PLAYER_PLATFORM_WINDOWS;
    else if (!holds(program, playerMarkOf(*platform)))
        error = path + " is not a runvale player, but another " + platform->Name + " program";
    else
        return isWholeProgram(program, path, error);
    return false;
}

bool checkDocument(const std::vector<char>& document, const std::string& what, std::string& error)
{
    if (document.size() > INT32_MAX) {
        error = what + " is larger than the player reads";
        return false;
    }
    const SDocumentFindings findings = loadAsThePlayerDoes(document);
    if (findings.Result == ELR_TOO_NEW)
        error = what + " was made for a newer player";
    else if (findings.Result != ELR_OK)
        error = what + " is not a scene document";
    else if (!findings.RefusedFile.empty())
        error = what + " names " + findings.RefusedFile + ": it is not a regular file";
    else if (!findings.Damage.empty())
        error = what + " is damaged: " + findings.Damage;
    else if (!findings.StartRefusal.empty())
        error = what + " cannot be played: " + findings.StartRefusal;
    else
        return true;
    return false;
}
