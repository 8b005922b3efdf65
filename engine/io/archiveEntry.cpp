#include "engine/io/archiveEntry.h"

namespace tarn {
namespace io {

SArchiveEntryNames splitEntryName(const core::stringc& storedName, bool ignoreCase, bool ignorePaths)
{
    SArchiveEntryNames names;
    if (storedName.size() == 0)
        return names;

    names.FullName = storedName;
    if (ignoreCase)
        names.FullName.makeLower();

    const s32 slash = names.FullName.findLast('/');
    if (slash > 0) {
        const s32 length = static_cast<s32>(names.FullName.size());
        names.SimpleName = names.FullName.subString(static_cast<u32>(slash + 1), length - slash - 1);
        names.Path = names.FullName.subString(0, slash + 1);
    } else {
        names.SimpleName = names.FullName;
    }

    if (!ignorePaths)
        names.SimpleName = names.FullName;
    return names;
}

core::stringc entryLookupKey(const c8* fileName, bool ignoreCase, bool ignorePaths)
{
    core::stringc key(fileName);
    if (ignoreCase)
        key.makeLower();

    if (ignorePaths) {
        const s32 slash = key.findLast('/');
        const s32 backslash = key.findLast('\\');
        const s32 separator = slash > backslash ? slash : backslash;
        // A separator at the very start is kept with the name.
        if (separator > 0)
            key = key.subString(static_cast<u32>(separator + 1), static_cast<s32>(key.size()) - separator - 1);
    }
    return key;
}

core::stringc folderLookupKey(const c8* folder, bool ignoreCase)
{
    core::stringc key(folder ? folder : "");
    key.replace('\\', '/');
    while (key.size() != 0 && key[key.size() - 1] == '/')
        key = key.subString(0, static_cast<s32>(key.size()) - 1);
    if (key.size() != 0)
        key.append('/');
    if (ignoreCase)
        key.makeLower();
    return key;
}

} // namespace io
} // namespace tarn
