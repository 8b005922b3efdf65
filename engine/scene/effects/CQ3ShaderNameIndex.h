// The shader records of a level by name: an open-addressed table of the names' hashes, with
// the names kept one after another in one text, so that a lookup touches a few cache lines
// however many shaders are loaded.
#ifndef TARN_SCENE_EFFECTS_C_Q3_SHADER_NAME_INDEX_H
#define TARN_SCENE_EFFECTS_C_Q3_SHADER_NAME_INDEX_H

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarn {
namespace scene {
namespace quake3 {
struct SShader;
} // namespace quake3

class CQ3ShaderNameIndex
{
public:
    // Keeps the first record added under a name.
    void add(std::string_view name, const quake3::SShader* shader);
    // The first record added under name, or null.
    const quake3::SShader* find(std::string_view name) const;
    void clear();

private:
    struct SSlot
    {
        std::size_t Hash;
        std::size_t Offset; // of the name in Names
        std::size_t Length;
        const quake3::SShader* Shader; // null in an empty slot
    };

    void grow();
    std::string_view nameOf(const SSlot& slot) const;
    // The slot holding name, or the empty slot where it belongs.
    std::size_t slotOf(std::string_view name, std::size_t hash) const;

    // A power of two of slots, at most half of them used.
    std::vector<SSlot> Slots;
    std::size_t Used = 0;
    std::string Names;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_EFFECTS_C_Q3_SHADER_NAME_INDEX_H
