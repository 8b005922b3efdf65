// Default file access: registered factories, then the C runtime. Names may be written
// Windows style; the platform layer resolves them.
#ifndef TARN_SOUND_C_FILE_ACCESS_H
#define TARN_SOUND_C_FILE_ACCESS_H

#include "sound/IFileAccess.h"

#include <string>
#include <vector>

namespace wavrel {

class CFileAccess : public IFileAccess
{
public:
    ~CFileAccess() override;

    IByteReader* createFileReader(const c8* fileName) override;
    const c8* getFileDir(const c8* path) override;
    const c8* getFileBasename(const c8* path) override;
    const c8* getWorkingDirectory() override;
    bool changeWorkingDirectoryTo(const c8* folder) override;
    bool createDirectory(const c8* folder) override;
    bool existFile(const c8* fileName) override;
    void addFileFactory(IByteReaderFactory* factory) override;
    IFileList* createFileList() override;

private:
    std::vector<IByteReaderFactory*> Factories;
    // Backing stores of the texts returned above; each valid until the next call of its
    // operation.
    std::string FileDirText;
    std::string BasenameText;
    std::string WorkingDirectoryText;
};

} // namespace wavrel

#endif // TARN_SOUND_C_FILE_ACCESS_H
