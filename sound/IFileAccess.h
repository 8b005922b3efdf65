// The file layer of one engine: user factories first, then the disk.
#ifndef TARN_SOUND_I_FILE_ACCESS_H
#define TARN_SOUND_I_FILE_ACCESS_H

#include "sound/IByteReader.h"
#include "sound/IFileList.h"

namespace wavrel {

class IFileAccess : public virtual ICountedObject
{
public:
    // The first reader a registered factory gives, else the file on disk; null when neither.
    // The caller owns the reader.
    virtual IByteReader* createFileReader(const c8* fileName) = 0;
    // Drive and folder of the path, with the trailing separator.
    virtual const c8* getFileDir(const c8* path) = 0;
    // File name and extension of the path.
    virtual const c8* getFileBasename(const c8* path) = 0;
    virtual const c8* getWorkingDirectory() = 0;
    virtual bool changeWorkingDirectoryTo(const c8* folder) = 0;
    // True also when the folder exists already.
    virtual bool createDirectory(const c8* folder) = 0;
    // True when the file can be opened for reading.
    virtual bool existFile(const c8* fileName) = 0;
    // Grabs the factory; factories are asked in the order they were added.
    virtual void addFileFactory(IByteReaderFactory* factory) = 0;
    // A listing of the working folder; the caller owns it.
    virtual IFileList* createFileList() = 0;
};

} // namespace wavrel

#endif // TARN_SOUND_I_FILE_ACCESS_H
