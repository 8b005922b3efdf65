// A snapshot of a folder's entries.
#ifndef TARN_IO_I_FILE_LIST_H
#define TARN_IO_I_FILE_LIST_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/tarnTypes.h"

namespace tarn {
namespace io {

class IFileList : public virtual IReferenceCounted
{
public:
    virtual u32 getFileCount() const = 0;

    // The entry's name; null for an index out of range.
    virtual const c8* getFileName(u32 index) const = 0;

    // The folder's path, a separator and the entry's name; null for an index out of range.
    virtual const c8* getFullFileName(u32 index) = 0;

    // False for an index out of range.
    virtual bool isDirectory(u32 index) const = 0;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_I_FILE_LIST_H
