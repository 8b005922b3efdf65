#include "player/tools/publishPlayer.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

bool readWhole(const std::string& path, std::vector<char>& bytes)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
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

bool publishPlayer(const SPublishRequest& request, std::string& error)
{
    std::vector<char> document;
    if (!request.DocumentPath.empty() && !readWhole(request.DocumentPath, document)) {
        error = "cannot read the document " + request.DocumentPath;
        return false;
    }

    std::error_code failure;
    const std::uintmax_t playerSize = std::filesystem::file_size(request.PlayerPath, failure);
    if (failure || !std::filesystem::copy_file(request.PlayerPath, request.OutputPath,
                                               std::filesystem::copy_options::overwrite_existing, failure)) {
        error = "cannot copy the player " + request.PlayerPath + " to " + request.OutputPath;
        return false;
    }

    SPlayerSettingsTrailer settings = request.Settings;
    settings.DocumentOffset = static_cast<tarn::u32>(playerSize);
    settings.DocumentSize = static_cast<tarn::u32>(document.size());

    std::ofstream out(request.OutputPath, std::ios::binary | std::ios::app);
    out.write(document.data(), static_cast<std::streamsize>(document.size()));
    out.write(reinterpret_cast<const char*>(&settings), sizeof(settings));
    if (!out) {
        error = "cannot write " + request.OutputPath;
        return false;
    }
    return true;
}
