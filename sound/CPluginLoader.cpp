#include "sound/CPluginLoader.h"

#include "sound/ISoundEngine.h"
#include "sound/wavrelLog.h"
#include "sound/wavrelPlatform.h"

#include <algorithm>
#include <cstring>

namespace wavrel {

namespace {

typedef void (*PluginInitFunction)(ISoundEngine* engine, const c8* version);

constexpr const c8* PLUGIN_PREFIX = "wvp";

} // namespace

CPluginLoader::CPluginLoader(IFileAccess* fileAccess, ISoundEngine* engine)
    : FileAccess(fileAccess), Engine(engine)
{
    FileAccess->grab();
}

CPluginLoader::~CPluginLoader()
{
    FileAccess->drop();
}

void CPluginLoader::scanProgramAndWorkingFolders()
{
    const std::string programFolder =
        FileAccess->getFileDir(platform::getProgramPath().c_str());
    const std::string workingFolder = FileAccess->getWorkingDirectory();
    // The folder text ends with a separator and the working folder does not, so the program's
    // folder is scanned too when the program runs from there; each file loads only once.
    if (programFolder != workingFolder && FileAccess->changeWorkingDirectoryTo(programFolder.c_str()))
        scanCurrentFolder();
    FileAccess->changeWorkingDirectoryTo(workingFolder.c_str());
    scanCurrentFolder();
}

bool CPluginLoader::scanFolder(const c8* folder)
{
    const std::string workingFolder = FileAccess->getWorkingDirectory();
    if (!folder || !FileAccess->changeWorkingDirectoryTo(folder))
        return false;
    scanCurrentFolder();
    FileAccess->changeWorkingDirectoryTo(workingFolder.c_str());
    return true;
}

bool CPluginLoader::isPluginFileName(const c8* fileName)
{
    std::string name(fileName ? fileName : "");
    for (c8& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<c8>(c - 'A' + 'a');
    const c8* extension = platform::getPluginExtension();
    return name.size() > std::strlen(PLUGIN_PREFIX) + std::strlen(extension)
        && name.compare(0, std::strlen(PLUGIN_PREFIX), PLUGIN_PREFIX) == 0
        && name.find(extension) != std::string::npos;
}

void CPluginLoader::scanCurrentFolder()
{
    IFileList* list = FileAccess->createFileList();
    for (s32 i = 0; i < list->getFileCount(); ++i)
        if (isPluginFileName(list->getFileName(i)))
            loadPlugin(list->getFileName(i));
    list->drop();
}

void CPluginLoader::loadPlugin(const c8* fileName)
{
    const std::string name(fileName);
    if (std::find(LoadedNames.begin(), LoadedNames.end(), name) != LoadedNames.end())
        return;
    LoadedNames.push_back(name);

    void* library = platform::loadLibrary(fileName);
    if (!library) {
        logMessage("Could not load plugin", fileName, ELL_ERROR);
        return;
    }
    void* entry = platform::findLibrarySymbol(library, platform::getPluginEntrySymbol());
    if (!entry) {
        logMessage("Could not find function 'WavrelPluginInit' in plugin", fileName, ELL_ERROR);
        return;
    }
    reinterpret_cast<PluginInitFunction>(entry)(Engine, WAVREL_SDK_VERSION);
    logMessage("Loaded plugin", fileName, ELL_INFORMATION);
}

} // namespace wavrel
