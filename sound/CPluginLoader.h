// Finds and loads "wvp" plug-in libraries and calls their entry point
//     void WavrelPluginInit(wavrel::ISoundEngine* engine, const char* version)
// A loader loads each file name once; loaded libraries are never unloaded.
#ifndef TARN_SOUND_C_PLUGIN_LOADER_H
#define TARN_SOUND_C_PLUGIN_LOADER_H

#include "sound/IFileAccess.h"

#include <string>
#include <vector>

namespace wavrel {

class ISoundEngine;

class CPluginLoader : public virtual ICountedObject
{
public:
    // Grabs the file access object; the engine is not counted.
    CPluginLoader(IFileAccess* fileAccess, ISoundEngine* engine);
    ~CPluginLoader() override;

    // Scans the program's folder (when it differs from the working folder) and the working
    // folder.
    void scanProgramAndWorkingFolders();

    // Scans one folder and returns to the working folder; false when the folder cannot be
    // entered.
    bool scanFolder(const c8* folder);

    // Whether a file name is a plug-in's: longer than "wvp" and the platform's library
    // extension, starting with "wvp" and containing the extension, letter case ignored.
    static bool isPluginFileName(const c8* fileName);

private:
    void scanCurrentFolder();
    void loadPlugin(const c8* fileName);

    IFileAccess* FileAccess;
    ISoundEngine* Engine;
    std::vector<std::string> LoadedNames;
};

} // namespace wavrel

#endif // TARN_SOUND_C_PLUGIN_LOADER_H
