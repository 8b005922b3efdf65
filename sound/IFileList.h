// A listing of one folder.
#ifndef TARN_SOUND_I_FILE_LIST_H
#define TARN_SOUND_I_FILE_LIST_H

#include "sound/ICountedObject.h"

namespace wavrel {

class IFileList : public virtual ICountedObject
{
public:
    virtual s32 getFileCount() const = 0;
    // Indices outside 0..count-1 give null or false.
    virtual const c8* getFileName(s32 index) const = 0;
    virtual const c8* getFullFileName(s32 index) = 0;
    virtual bool isDirectory(s32 index) const = 0;
};

} // namespace wavrel

#endif // TARN_SOUND_I_FILE_LIST_H
