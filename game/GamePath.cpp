#include "game/GamePath.h"

#include "game/GameFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace
{

std::string withSlashes(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::vector<std::string> components(const std::string& path)
{
    std::vector<std::string> parts;
    std::istringstream stream(path);
    std::string part;
    while (std::getline(stream, part, '/'))
        if (!part.empty())
            parts.push_back(part);
    return parts;
}

// The entry of folder spelled like component up to case; empty when there is none.
fs::path matchEntry(const fs::path& folder, const std::string& component)
{
    std::error_code error;
    const fs::path exact = folder / GameFilePath(component);
    if (fs::exists(exact, error))
        return exact;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (equalsIgnoringCase(GamePathText(it->path().filename()), component))
            return it->path();
    return {};
}

// The relative path under folder, without empty, "." or ".." components where the path allows.
std::string inFolder(const std::string& folder, const std::string& relative)
{
    return GamePathText((GameFilePath(folder) / GameFilePath(relative)).lexically_normal());
}

// Where the program's files belong: the installed data folder where there is one, else the
// program's folder.
std::string dataFolder(const std::string& programFolder)
{
    std::error_code error;
    const std::string installed = inFolder(programFolder, GAME_INSTALLED_DATA_FOLDER);
    return fs::is_directory(GameFilePath(installed), error) ? installed : programFolder;
}

} // end anonymous namespace

std::string FindGamePathIn(const std::string& folder, const std::string& name)
{
    const fs::path base = GameFilePath(folder.empty() ? "." : folder);
    fs::path found = base;
    for (const std::string& component : components(withSlashes(name)))
    {
        found = matchEntry(found, component);
        if (found.empty())
            return {};
    }
    return GamePathText(found.lexically_normal());
}

std::string ResolveGamePath(const std::string& name, const std::string& programFolder)
{
    const std::string relative = withSlashes(name);
    if (GameFilePath(relative).is_absolute())
        return relative;
    std::vector<std::string> folders{std::string()};
    if (!programFolder.empty())
        folders = {std::string(), programFolder, inFolder(programFolder, GAME_INSTALLED_DATA_FOLDER)};
    for (const std::string& folder : folders)
    {
        const std::string found = FindGamePathIn(folder, relative);
        if (!found.empty())
            return found;
    }
    return programFolder.empty() ? relative : inFolder(dataFolder(programFolder), relative);
}
