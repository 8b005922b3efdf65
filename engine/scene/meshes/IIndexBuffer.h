// An index store of 16-bit or 32-bit values, switchable at run time, with its own
// hardware mapping hint and change counter.
#ifndef TARN_SCENE_I_INDEX_BUFFER_H
#define TARN_SCENE_I_INDEX_BUFFER_H

#include "engine/core/IReferenceCounted.h"
#include "engine/scene/meshes/EHardwareBufferFlags.h"
#include "engine/video/EVideoDriverEnums.h"

namespace tarn {
namespace scene {

class IIndexBuffer : public virtual IReferenceCounted
{
public:
    virtual void* getData() = 0;
    virtual video::E_INDEX_TYPE getType() const = 0;
    // Values are carried over: narrowing to 16 bits keeps the low 16 bits of each.
    virtual void setType(video::E_INDEX_TYPE type) = 0;
    virtual u32 stride() const = 0;
    virtual u32 size() const = 0;
    // A 16-bit store keeps the low 16 bits.
    virtual void push_back(const u32& value) = 0;
    virtual u32 operator[](u32 index) const = 0;
    virtual u32 getLast() = 0;
    virtual void setValue(u32 index, u32 value) = 0;
    virtual void set_used(u32 n) = 0;
    virtual void reallocate(u32 n) = 0;
    virtual u32 allocated_size() const = 0;
    virtual void* pointer() = 0;
    virtual E_HARDWARE_MAPPING getHardwareMappingHint() const = 0;
    virtual void setHardwareMappingHint(E_HARDWARE_MAPPING hint) = 0;
    virtual void setDirty() = 0;
    virtual u32 getChangedID() const = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_INDEX_BUFFER_H
