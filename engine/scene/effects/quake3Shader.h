// The parsed form of Quake 3 scripts (shader files and level entities): key/value entries in
// blocks, and a named shader that holds its blocks.
#ifndef TARN_SCENE_EFFECTS_QUAKE3_SHADER_H
#define TARN_SCENE_EFFECTS_QUAKE3_SHADER_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"

namespace tarn {
namespace scene {
namespace quake3 {

// One line of a block; key and value are lower case, the value's words are separated by
// single blanks. Entries compare by key.
struct SVariable
{
    core::stringc Key;
    core::stringc Value;

    bool operator==(const SVariable& other) const { return Key == other.Key; }
};

// One block between braces, its entries in line order (duplicates allowed).
struct SVarGroup
{
    // The first entry with this key, or -1.
    s32 findEntry(const c8* key) const;
    // The value of the first entry with this key, or an empty text.
    const core::stringc& entryText(const c8* key) const;
    // With value null: whether an entry has this key; else whether one has both.
    bool hasEntry(const c8* key, const c8* value = nullptr) const;

    core::array<SVariable> Entries;
};

// Group 0 holds the lines before the first opening brace; every opening brace adds a group
// in file order. A shader: 0 its name, 1 its own block, 2 onward its stages. An entity: 0
// empty, 1 its keys.
class SVarGroupList : public virtual IReferenceCounted
{
public:
    core::array<SVarGroup> Groups;
};

// A named block list: a shader of the registry or an entity of a level. The record holds one
// reference to Blocks. Records compare by name.
struct SShader
{
    bool operator==(const SShader& other) const { return Name == other.Name; }
    bool operator<(const SShader& other) const { return Name < other.Name; }

    // The group at index, or null past the end.
    const SVarGroup* group(u32 index) const
    {
        return Blocks && index < Blocks->Groups.size() ? &Blocks->Groups[index] : nullptr;
    }
    u32 groupCount() const { return Blocks ? Blocks->Groups.size() : 0; }

    u32 Index = 0;
    core::stringc Name;
    SVarGroupList* Blocks = nullptr;
};

// A level's entities, sorted by name when asked for.
typedef core::array<SShader> tQ3EntityList;

} // namespace quake3
} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_EFFECTS_QUAKE3_SHADER_H
