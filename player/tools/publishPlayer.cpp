#include "player/tools/publishPlayer.h"

#include "engine/core/IEventReceiver.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/io/IReadFile.h"
#include "player/document/CQueltDocument.h"
#include "player/shell/playerCreationTable.h"
#include "player/shell/playerPlatform.h"
#include "player/tools/CQuietStandardStreams.h"
#include "player/tools/wholeFile.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// Reads count bytes from offset on; false when the file is shorter.
bool readRange(const std::string& path, std::uint64_t offset, std::uint64_t count, std::vector<char>& bytes)
{
    std::ifstream in(tarn::player::platform::pathFromUTF8(path), std::ios::binary);
    bytes.resize(count);
    in.seekg(static_cast<std::streamoff>(offset));
    in.read(bytes.data(), static_cast<std::streamsize>(count));
    return in && in.gcount() == static_cast<std::streamsize>(count);
}

bool readWhole(const std::string& path, std::vector<char>& bytes)
{
    std::error_code failure;
    const std::uintmax_t size = std::filesystem::file_size(tarn::player::platform::pathFromUTF8(path), failure);
    return !failure && readRange(path, 0, size, bytes);
}

// The record's document range lies inside a program of that size, before the record.
bool documentRangeFits(const SPlayerSettingsTrailer& settings, std::uint64_t programSize)
{
    const std::uint64_t end = static_cast<std::uint64_t>(settings.DocumentOffset) + settings.DocumentSize;
    return programSize >= PLAYER_SETTINGS_SIZE && end <= programSize - PLAYER_SETTINGS_SIZE;
}

// A program published before ends with a record behind its document: only the player in
// front of the document is the player.
void cutToPlayer(std::vector<char>& program)
{
    if (program.size() < PLAYER_SETTINGS_SIZE)
        return;
    SPlayerSettingsTrailer settings;
    std::memcpy(&settings, program.data() + program.size() - PLAYER_SETTINGS_SIZE, PLAYER_SETTINGS_SIZE);
    if (settings.hasMagic() && documentRangeFits(settings, program.size()))
        program.resize(settings.DocumentOffset);
}

// Keeps the checking device's log lines out of its log.
class CSilentLog : public tarn::IEventReceiver
{
public:
    bool OnEvent(const tarn::SEvent& event) override { return event.EventType == tarn::EVENT_LOG_TEXT; }
};

// Loads the document as the player does, every scene with its nodes on a device of the null
// driver; an E_LOAD_RESULT, and the damage found in damage. Nothing that the device or its
// libraries print reaches the tool's streams.
tarn::s32 loadAsThePlayerDoes(const std::vector<char>& document, std::string& damage)
{
    const CQuietStandardStreams quiet;
    CSilentLog silentLog;
    tarn::SDeviceCreationParameters params;
    params.DriverType = tarn::video::DRIVER_NULL;
    params.EventReceiver = &silentLog;
    tarn::TarnwickDevice* device = tarn::createDevice(params);
    CQueltDocument* reader = new CQueltDocument(device, nullptr);
    reader->setCreationTable(&getPlayerCreationTable());
    tarn::io::IReadFile* file = tarn::io::createMemoryReadFile(
        const_cast<char*>(document.data()), static_cast<tarn::s32>(document.size()), "archive", false);
    const tarn::s32 result = reader->load(file);
    damage = reader->getDamage().c_str();
    file->drop();
    // The document's scene managers hold the device's driver.
    reader->drop();
    if (device)
        device->drop();
    return result;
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
    if (!request.DocumentPath.empty() && !readWhole(request.DocumentPath, document)) {
        error = "cannot read the document " + request.DocumentPath;
        return false;
    }
    if (request.CheckDocument && !request.DocumentPath.empty() && !checkDocument(document, "the document " + request.DocumentPath, error))
        return false;
    return writePublishedPlayer(request.PlayerPath, request.OutputPath, document, request.Settings, error, warning);
}

bool readPublishedProgram(const std::string& path, SPlayerSettingsTrailer& settings, std::vector<char>& document,
                          std::string& error)
{
    std::error_code failure;
    const std::uintmax_t size = std::filesystem::file_size(tarn::player::platform::pathFromUTF8(path), failure);
    if (failure) {
        error = "cannot read the published program " + path;
        return false;
    }
    std::vector<char> record;
    if (size < PLAYER_SETTINGS_SIZE || !readRange(path, size - PLAYER_SETTINGS_SIZE, PLAYER_SETTINGS_SIZE, record)) {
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
    if (!readRange(path, settings.DocumentOffset, settings.DocumentSize, document)) {
        error = "cannot read the document of " + path;
        return false;
    }
    return true;
}

bool writePublishedPlayer(const std::string& playerPath, const std::string& outputPath,
                          const std::vector<char>& document, SPlayerSettingsTrailer settings, std::string& error,
                          std::string* warning)
{
    std::vector<char> player;
    if (!readWhole(playerPath, player)) {
        error = "cannot read the player " + playerPath;
        return false;
    }
    cutToPlayer(player);
    if (player.size() + document.size() > UINT32_MAX) {
        error = "the player and the document do not fit the record's 32-bit offsets";
        return false;
    }
    settings.DocumentOffset = static_cast<tarn::u32>(player.size());
    settings.DocumentSize = static_cast<tarn::u32>(document.size());
    // A new copy runs as the player did.
    return writeWholeFile(outputPath,
                          {{player.data(), player.size()},
                           {document.data(), document.size()},
                           {&settings, sizeof(settings)}},
                          error, playerPath, warning);
}

bool checkDocument(const std::vector<char>& document, const std::string& what, std::string& error)
{
    if (document.size() > INT32_MAX) {
        error = what + " is larger than the player reads";
        return false;
    }
    std::string damage;
    const tarn::s32 result = loadAsThePlayerDoes(document, damage);
    if (result == ELR_TOO_NEW)
        error = what + " was made for a newer player";
    else if (result != ELR_OK)
        error = what + " is not a scene document";
    else if (!damage.empty())
        error = what + " is damaged: " + damage;
    return result == ELR_OK && damage.empty();
}
