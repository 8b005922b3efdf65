#include "engine/scene/effects/CQ3ShaderNameIndex.h"

#include <functional>
#include <utility>

namespace tarn {
namespace scene {

namespace {

const std::size_t FirstSlotCount = 64;

} // namespace

void CQ3ShaderNameIndex::add(std::string_view name, const quake3::SShader* shader)
{
    if ((Used + 1) * 2 > Slots.size())
        grow();
    const std::size_t hash = std::hash<std::string_view>()(name);
    SSlot& slot = Slots[slotOf(name, hash)];
    if (slot.Shader)
        return;
    slot = SSlot{hash, Names.size(), name.size(), shader};
    Names.append(name);
    ++Used;
}

const quake3::SShader* CQ3ShaderNameIndex::find(std::string_view name) const
{
    if (Slots.empty())
        return nullptr;
    return Slots[slotOf(name, std::hash<std::string_view>()(name))].Shader;
}

std::string_view CQ3ShaderNameIndex::nameOf(const SSlot& slot) const
{
    return std::string_view(Names).substr(slot.Offset, slot.Length);
}

void CQ3ShaderNameIndex::clear()
{
    Slots.clear();
    Used = 0;
    Names.clear();
}

std::size_t CQ3ShaderNameIndex::slotOf(std::string_view name, std::size_t hash) const
{
    const std::size_t mask = Slots.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const SSlot& slot = Slots[i];
        if (!slot.Shader || (slot.Hash == hash && nameOf(slot) == name))
            return i;
    }
}

void CQ3ShaderNameIndex::grow()
{
    const std::size_t count = Slots.empty() ? FirstSlotCount : Slots.size() * 2;
    const std::vector<SSlot> previous = std::exchange(Slots, std::vector<SSlot>(count, SSlot{0, 0, 0, nullptr}));
    for (const SSlot& slot : previous) {
        if (slot.Shader)
            Slots[slotOf(nameOf(slot), slot.Hash)] = slot;
    }
}

} // namespace scene
} // namespace tarn
