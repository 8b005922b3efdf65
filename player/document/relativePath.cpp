// Lexical relative paths between files.
#include "player/document/relativePath.h"

#include "engine/core/tarnArray.h"

using namespace tarn;

namespace {

bool isSeparator(c8 c)
{
    return c == '\\' || c == '/';
}

// The components between separators. Empty components are dropped, except a leading one,
// which stands for the root of an absolute path such as "/home".
core::array<core::stringc> splitPath(const c8* path)
{
    core::array<core::stringc> components;
    const c8* start = path;
    for (const c8* p = path;; ++p) {
        if (*p && !isSeparator(*p))
            continue;
        const u32 length = static_cast<u32>(p - start);
        if (length > 0 || (start == path && *p))
            components.push_back(core::stringc(start, length));
        if (!*p)
            break;
        start = p + 1;
    }
    return components;
}

} // namespace

bool computeRelativePath(const c8* from, const c8* to, core::stringc& out)
{
    if (!from || !to)
        return false;
    const core::array<core::stringc> fromParts = splitPath(from);
    const core::array<core::stringc> toParts = splitPath(to);
    if (fromParts.empty() || toParts.empty())
        return false;

    // Both are files: from's last component and to's file name take no part in the prefix.
    const u32 fromFolders = fromParts.size() - 1;
    u32 common = 0;
    while (common < fromFolders && common + 1 < toParts.size()
           && fromParts[common].equalsIgnoreCase(toParts[common]))
        ++common;
    if (common == 0)
        return false;

    core::stringc relative;
    for (u32 i = common; i < fromFolders; ++i)
        relative += "..\\";
    if (relative.size() == 0)
        relative = ".\\";
    for (u32 i = common; i < toParts.size(); ++i) {
        if (i > common)
            relative += '\\';
        relative += toParts[i];
    }
    out = relative;
    return true;
}
