// The document writer's file references and the tables of files and meshes to embed.
#include "player/document/CQueltSerializer.h"

#include "engine/io/IFileSystem.h"
#include "engine/io/IWriteFile.h"
#include "engine/scene/meshes/IAnimatedMesh.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/relativePath.h"

using namespace tarn;

namespace {

const c8 LIGHTMAP_PREFIX[] = "#internal_lightmap";

bool isEmpty(const c8* text)
{
    return !text || !*text;
}

bool startsWith(const core::stringc& text, const c8* prefix)
{
    return text.find(prefix) == 0;
}

// The file name of a path, lower-cased, with '#' replaced by '_'.
core::stringc copyBaseName(const c8* path)
{
    core::stringc name = path;
    name = name.subString(static_cast<u32>(name.findLast('\\') + 1), static_cast<s32>(name.size()));
    name = name.subString(static_cast<u32>(name.findLast('/') + 1), static_cast<s32>(name.size()));
    name.makeLower();
    name.replace('#', '_');
    return name;
}

} // namespace

core::stringc& CQueltSerializer::makeRelativePath(core::stringc& out, const c8* path, bool keepIfOutside)
{
    core::stringc relative;
    if (!File || !computeRelativePath(File->getFileName(), path, relative))
        return out = path ? path : "";
    if (keepIfOutside && startsWith(relative, ".."))
        return out = path;
    if (startsWith(relative, ".\\"))
        relative = relative.subString(2, static_cast<s32>(relative.size()));
    relative.replace('\\', '/');
    return out = relative;
}

bool CQueltSerializer::isInternalLightmapTexture(const core::stringc& name, video::ITexture* texture)
{
    if (!VideoDriver || (!texture && !VideoDriver->findTexture(name.c_str())))
        return false;
    return startsWith(name, LIGHTMAP_PREFIX);
}

void CQueltSerializer::registerEmbeddedFile(const c8* path, const c8* storedName, s32 kind, video::ITexture* texture)
{
    SEmbeddedFileEntry entry{path, storedName, kind, texture};
    if (FilesToEmbed.binary_search(entry) == -1)
        FilesToEmbed.push_back(entry);
}

void CQueltSerializer::registerEmbeddedMesh(const c8* name, scene::IAnimatedMesh* mesh, s32 kind)
{
    SEmbeddedMeshEntry entry{name, mesh, kind};
    if (MeshesToEmbed.binary_search(entry) == -1)
        MeshesToEmbed.push_back(entry);
}

void CQueltSerializer::writeFileReference(const c8* path, s32 kind, const c8* storedName, video::ITexture* texture)
{
    if (isEmpty(path)) {
        writeString(storedName ? storedName : path);
        return;
    }
    if (KeepFileNames || isInternalLightmapTexture(path, texture)) {
        writeString(storedName ? storedName : path);
        registerEmbeddedFile(path, path, kind, texture);
        return;
    }
    core::stringc relative;
    makeRelativePath(relative, path, false);
    writeString(storedName ? storedName : relative.c_str());
    registerEmbeddedFile(path, relative.c_str(), kind, texture);
}

void CQueltSerializer::writeTextureReference(video::ITexture* texture)
{
    if (!texture) {
        writeString("");
        return;
    }
    for (u32 i = 0; i < CopiedFiles.size(); ++i) {
        if (CopiedFiles[i].Texture == texture) {
            writeFileReference(texture->getName().c_str(), EEFF_TEXTURE, CopiedFiles[i].StoredName.c_str(), texture);
            return;
        }
    }
    writeFileReference(texture->getName().c_str(), EEFF_TEXTURE, nullptr, texture);
}

void CQueltSerializer::writeSkinnedMeshReference(scene::IAnimatedMesh* mesh)
{
    const c8* name = nullptr;
    if (MeshCache && mesh && mesh->getMeshType() == scene::EAMT_SKINNED)
        name = MeshCache->getMeshName(mesh);
    if (!name) {
        writeString("");
        return;
    }
    writeString(name);
    registerEmbeddedMesh(name, mesh, 0);
}

const SCopiedFileEntry* CQueltSerializer::findAssignedCopy(const c8* sourcePath) const
{
    for (u32 i = 0; i < CopiedFiles.size(); ++i)
        if (CopiedFiles[i].Assigned && CopiedFiles[i].SourcePath == sourcePath)
            return &CopiedFiles[i];
    return nullptr;
}

// A full path is free when no entry has it, or only the entry that assigned this very
// source under this very name.
bool CQueltSerializer::isCopyNameTaken(const core::stringc& fullPath, const c8* sourcePath,
                                       const core::stringc& storedName) const
{
    for (u32 i = 0; i < CopiedFiles.size(); ++i) {
        const SCopiedFileEntry& entry = CopiedFiles[i];
        if (entry.FullPath == fullPath
            && (!entry.Assigned || entry.SourcePath != sourcePath || entry.StoredName != storedName))
            return true;
    }
    return false;
}

void CQueltSerializer::writeCopiedFileReference(const c8* path, s32 kind)
{
    if (isEmpty(path) || !HasCopyFolder || CopiedFiles.empty()) {
        writeFileReference(path, kind, nullptr, nullptr);
        return;
    }
    if (const SCopiedFileEntry* copy = findAssignedCopy(path)) {
        writeFileReference(path, kind, copy->StoredName.c_str(), nullptr);
        return;
    }

    core::stringc base = copyBaseName(path);
    core::stringc extension;
    const s32 dot = base.findLast('.');
    if (dot >= 0) {
        extension = base.subString(static_cast<u32>(dot), static_cast<s32>(base.size()));
        base = base.subString(0, dot);
    }
    core::stringc folder = CopyFolder;
    if (folder.size() > 0 && folder[folder.size() - 1] != '\\' && folder[folder.size() - 1] != '/')
        folder += '\\';

    for (s32 counter = 0;; ++counter) {
        core::stringc candidate = base;
        if (counter > 0)
            candidate += counter;
        candidate += extension;
        candidate.makeLower();
        core::stringc fullPath = folder + candidate;
        fullPath.makeLower();
        if (isCopyNameTaken(fullPath, path, candidate))
            continue;
        CopiedFiles.push_back({nullptr, fullPath, candidate, true, path});
        writeFileReference(path, kind, candidate.c_str(), nullptr);
        return;
    }
}

void CQueltSerializer::writeSoundFileReference(const core::stringc& name)
{
    if (KeepFileNames) {
        writeCopiedFileReference(name.c_str(), EEFF_SOUND);
        return;
    }
    const core::stringc absolute = io::toAbsolutePath(name);
    writeCopiedFileReference(absolute.size() > 0 ? absolute.c_str() : name.c_str(), EEFF_SOUND);
}
