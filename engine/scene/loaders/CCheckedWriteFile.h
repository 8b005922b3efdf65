// A write file that passes everything on to another one and remembers whether any write
// came up short, so that the mesh writers can report a full disk even where the bytes go
// out through an XML writer.
#ifndef TARN_SCENE_LOADERS_C_CHECKED_WRITE_FILE_H
#define TARN_SCENE_LOADERS_C_CHECKED_WRITE_FILE_H

#include "engine/core/tarnString.h"
#include "engine/io/IWriteFile.h"

namespace tarn {
namespace scene {

class CCheckedWriteFile : public io::IWriteFile
{
public:
    // Grabs target.
    explicit CCheckedWriteFile(io::IWriteFile* target);
    ~CCheckedWriteFile() override;

    s32 write(const void* buffer, u32 sizeToWrite) override;
    bool seek(s32 finalPos, bool relativeMovement = false) override;
    s32 getPos() const override;
    const c8* getFileName() const override;

    s32 write(const core::stringc& text) { return write(text.c_str(), text.size()); }

    // True while every write so far took all its bytes.
    bool allWritten() const { return AllWritten; }

private:
    CCheckedWriteFile(const CCheckedWriteFile&) = delete;
    CCheckedWriteFile& operator=(const CCheckedWriteFile&) = delete;

    io::IWriteFile* Target;
    bool AllWritten;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_LOADERS_C_CHECKED_WRITE_FILE_H
