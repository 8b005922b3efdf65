// The script tokenizer and parser of the level mesh, and its registry of shaders.
#include "engine/scene/effects/CQ3LevelMesh.h"

#include "engine/core/tarnLog.h"
#include "engine/io/IFileList.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"

#include <string>

namespace tarn {
namespace scene {

namespace {

bool isBlank(c8 c)
{
    return c == ' ' || c == '\t';
}

// A line ends at a line feed, a carriage return and line feed, or a lone carriage return.
bool isLineEnd(c8 c)
{
    return c == '\n' || c == '\r';
}

// A block list with its group 0.
quake3::SVarGroupList* newBlockList()
{
    quake3::SVarGroupList* list = new quake3::SVarGroupList;
    list->Groups.push_back(quake3::SVarGroup());
    return list;
}

std::string_view nameView(const core::stringc& name)
{
    return std::string_view(name.c_str(), name.size());
}

bool holdsZeroByte(const core::stringc& name)
{
    return nameView(name).find('\0') != std::string_view::npos;
}

core::stringc withForwardSlashes(const c8* name)
{
    core::stringc text(name ? name : "");
    text.replace('\\', '/');
    return text;
}

} // namespace

void CQ3LevelMesh::readToken()
{
    Token = "";
    TokenType = EST_NONE;
    while (TokenType == EST_NONE) {
        if (ScriptPos >= ScriptSize) {
            TokenType = EST_END;
            return;
        }
        const c8 c = ScriptData[ScriptPos++];
        if (isBlank(c))
            continue;
        switch (c) {
        case 0: TokenType = EST_END; break;
        case '\r':
            // The line feed of a CR LF pair ends the line.
            if (ScriptPos >= ScriptSize || ScriptData[ScriptPos] != '\n')
                TokenType = EST_END_OF_LINE;
            break;
        case '\n': TokenType = EST_END_OF_LINE; break;
        case '{': TokenType = EST_OPEN_BRACE; break;
        case '}': TokenType = EST_CLOSE_BRACE; break;
        case '"': readQuoted(); break;
        case '/': readAfterSlash(); break;
        default: readWord(); break;
        }
    }
}

// A lone slash, a comment or a word whose leading slash is dropped. A slash before a line
// end leaves the line end to end the line.
void CQ3LevelMesh::readAfterSlash()
{
    if (ScriptPos >= ScriptSize) {
        TokenType = EST_END;
        return;
    }
    const c8 next = ScriptData[ScriptPos];
    if (isLineEnd(next)) {
        TokenType = EST_LONE_SLASH;
        return;
    }
    ++ScriptPos;
    if (isBlank(next))
        TokenType = EST_LONE_SLASH;
    else if (next == '/')
        skipLineComment();
    else if (next == '*')
        skipBlockComment();
    else
        readWord();
}

// Up to the line end, which still ends the line.
void CQ3LevelMesh::skipLineComment()
{
    while (ScriptPos < ScriptSize && !isLineEnd(ScriptData[ScriptPos]))
        ++ScriptPos;
    TokenType = ScriptPos < ScriptSize ? EST_COMMENT : EST_END;
}

// Up to and including the closing "*/"; line ends inside are skipped with the comment.
void CQ3LevelMesh::skipBlockComment()
{
    for (; ScriptPos + 1 < ScriptSize; ++ScriptPos) {
        if (ScriptData[ScriptPos] == '*' && ScriptData[ScriptPos + 1] == '/') {
            ScriptPos += 2;
            TokenType = EST_COMMENT;
            return;
        }
    }
    ScriptPos = ScriptSize;
    TokenType = EST_END;
}

// Up to the closing quote, which is consumed.
void CQ3LevelMesh::readQuoted()
{
    const u32 begin = ScriptPos;
    while (ScriptPos < ScriptSize && ScriptData[ScriptPos] != '"')
        ++ScriptPos;
    Token = core::stringc(ScriptData + begin, ScriptPos - begin);
    TokenType = ScriptPos < ScriptSize ? EST_QUOTED : EST_END;
    ++ScriptPos;
}

// A word starts at the character just read and ends at a blank, which is consumed, or before
// a line end; one cut off by the end of the data is lost.
void CQ3LevelMesh::readWord()
{
    const u32 begin = ScriptPos - 1;
    while (ScriptPos < ScriptSize) {
        const c8 c = ScriptData[ScriptPos];
        if (isLineEnd(c)) {
            Token = core::stringc(ScriptData + begin, ScriptPos - begin);
            TokenType = EST_WORD;
            return;
        }
        ++ScriptPos;
        if (isBlank(c)) {
            Token = core::stringc(ScriptData + begin, ScriptPos - 1 - begin);
            TokenType = EST_WORD;
            return;
        }
    }
    TokenType = EST_END;
}

void CQ3LevelMesh::parseScript(const c8* data, u32 size, const tBlockCallback& callback)
{
    ScriptData = data;
    ScriptSize = data ? size : 0;
    ScriptPos = 0;
    quake3::SVarGroupList* list = newBlockList();
    u32 active = 0;
    u32 previous = 0;
    // The line's first word is the key; the others, joined by single blanks, the value, which
    // grows in storage of its own and becomes the entry's text once at the line end.
    quake3::SVariable pending;
    std::string value;

    for (readToken(); TokenType != EST_END; readToken()) {
        switch (TokenType) {
        case EST_OPEN_BRACE:
            list->Groups.push_back(quake3::SVarGroup());
            previous = active;
            active = list->Groups.size() - 1;
            pending = quake3::SVariable();
            value.clear();
            break;
        case EST_CLOSE_BRACE:
            if (active == 1) {
                callback(list);
                list->drop();
                list = newBlockList();
                active = previous = 0;
            } else {
                active = previous;
            }
            pending = quake3::SVariable();
            value.clear();
            break;
        case EST_WORD:
        case EST_QUOTED:
            Token.makeLower();
            if (pending.Key.size() == 0) {
                pending.Key = Token;
            } else {
                if (!value.empty())
                    value += ' ';
                value.append(Token.c_str(), Token.size());
            }
            break;
        case EST_END_OF_LINE:
            if (pending.Key.size() != 0) {
                pending.Value = core::stringc(value.data(), static_cast<u32>(value.size()));
                list->Groups[active].Entries.push_back(pending);
            }
            pending = quake3::SVariable();
            value.clear();
            break;
        default: break;
        }
    }
    list->drop();
    ScriptData = nullptr;
    ScriptSize = ScriptPos = 0;
}

core::stringc CQ3LevelMesh::shaderFileName(const core::stringc& shaderName)
{
    const s32 last = shaderName.findLast('/');
    const s32 before = last > 0 ? shaderName.findLast('/', last - 1) : -1;
    // Put together once, then copied into the engine's string in one allocation.
    std::string name("scripts");
    if (before >= 0)
        name.append(shaderName.c_str() + before, static_cast<size_t>(last - before));
    name.append(".shader");
    return core::stringc(name.c_str(), static_cast<u32>(name.size()));
}

const quake3::SShader* CQ3LevelMesh::findShader(const core::stringc& name) const
{
    if (!ZeroByteNames && !holdsZeroByte(name)) {
        return ShadersByName.find(nameView(name));
    }
    // A name holding a zero byte equals every name of its length that shares its text up
    // to that byte: only the scan finds the first equal record.
    for (u32 i = 0; i < Shaders.size(); ++i)
        if (Shaders[i]->Name == name)
            return Shaders[i];
    return nullptr;
}

const quake3::SShader* CQ3LevelMesh::getShader(const c8* name, bool fileNameIsValid)
{
    const core::stringc shaderName = withForwardSlashes(name);
    if (const quake3::SShader* known = findShader(shaderName))
        return known;
    loadShaderScript(fileNameIsValid ? shaderName : shaderFileName(shaderName), name);
    return findShader(shaderName);
}

const quake3::SShader* CQ3LevelMesh::getShader(u32 index) const
{
    const u32 position = index & 0xFFFF;
    return position < Shaders.size() ? Shaders[position] : nullptr;
}

bool CQ3LevelMesh::loadShaderScript(const core::stringc& fileName, const c8* requestedName)
{
    // One walk down the tree finds a tried file or the place of a new one.
    const auto tried = ShaderFiles.lower_bound(fileName);
    if (tried != ShaderFiles.end() && !(fileName < tried->first))
        return tried->second;
    // Also a file that does not exist is marked tried, so it is never asked for again.
    bool& read = ShaderFiles.emplace_hint(tried, fileName, false)->second;
    if (!FileSystem || !FileSystem->existFile(fileName))
        return false;
    io::IReadFile* file = FileSystem->createAndOpenFile(fileName.c_str());
    if (!file)
        return false;
    logTextWithHint("Loaded shader", (fileName + " for " + (requestedName ? requestedName : "")).c_str(),
                    LOG_INFORMATION);
    const u32 size = file->getSize() > 0 ? static_cast<u32>(file->getSize()) : 0;
    core::array<c8> text;
    text.set_used(size + 2);
    for (u32 i = 0; i < text.size(); ++i)
        text[i] = 0;
    const s32 bytesRead = size ? file->read(text.pointer(), size) : 0;
    file->drop();
    parseScript(text.const_pointer(), bytesRead > 0 ? static_cast<u32>(bytesRead) : 0,
                [this](quake3::SVarGroupList* blocks) { addShader(blocks); });
    read = true;
    return true;
}

const quake3::SShader* CQ3LevelMesh::findShaderInAnyScript(const core::stringc& textureName,
                                                           const core::array<core::stringc>& scripts,
                                                           u32& nextScript)
{
    core::stringc name = withForwardSlashes(textureName.c_str());
    name.makeLower();
    const quake3::SShader* shader = findShader(name);
    while (!shader && nextScript < scripts.size())
        if (loadShaderScript(scripts[nextScript++], textureName.c_str()))
            shader = findShader(name);
    return shader;
}

core::array<core::stringc> CQ3LevelMesh::listShaderScripts() const
{
    core::array<core::stringc> scripts;
    if (!FileSystem)
        return scripts;
    io::IFileList* list = FileSystem->createFolderFileList("scripts");
    const core::stringc extension(".shader");
    for (u32 i = 0; i < list->getFileCount(); ++i) {
        const core::stringc name(list->getFileName(i));
        if (name.size() > extension.size()
            && name.subString(name.size() - extension.size(), extension.size()).equalsIgnoreCase(extension))
            scripts.push_back(list->getFullFileName(i));
    }
    list->drop();
    return scripts;
}

void CQ3LevelMesh::addShader(quake3::SVarGroupList* blocks)
{
    if (blocks->Groups[0].Entries.empty())
        return;
    blocks->grab();
    quake3::SShader* shader = new quake3::SShader;
    shader->Index = Shaders.size();
    shader->Name = blocks->Groups[0].Entries[0].Key;
    shader->Blocks = blocks;
    Shaders.push_back(shader);
    if (holdsZeroByte(shader->Name))
        ++ZeroByteNames;
    else
        ShadersByName.add(nameView(shader->Name), shader);
}

void CQ3LevelMesh::addEntity(quake3::SVarGroupList* blocks)
{
    if (blocks->Groups.size() != 2)
        return;
    blocks->grab();
    quake3::SShader entity;
    entity.Index = Entities.size();
    entity.Name = blocks->Groups[1].entryText("classname");
    entity.Blocks = blocks;
    Entities.push_back(entity);
}

void CQ3LevelMesh::resetShaders()
{
    forgetShaders();
    quake3::SVarGroupList* blocks = newBlockList();
    quake3::SVariable noShader;
    noShader.Key = "noshader";
    blocks->Groups[0].Entries.push_back(noShader);
    addShader(blocks);
    blocks->drop();
    getShader("scripts/common.shader", true);
}

void CQ3LevelMesh::forgetShaders()
{
    for (u32 i = 0; i < Shaders.size(); ++i) {
        Shaders[i]->Blocks->drop();
        delete Shaders[i];
    }
    Shaders.clear();
    ShadersByName.clear();
    ZeroByteNames = 0;
    ShaderFiles.clear();
}

void CQ3LevelMesh::forgetEntities()
{
    for (u32 i = 0; i < Entities.size(); ++i)
        Entities[i].Blocks->drop();
    Entities.clear();
}

quake3::tQ3EntityList& CQ3LevelMesh::getEntities()
{
    Entities.sort();
    return Entities;
}

} // namespace scene
} // namespace tarn
