// The index store of the dynamic mesh buffer: 16-bit or 32-bit values in a list behind a
// small abstract interface, so the width can be switched at run time.
#ifndef TARN_SCENE_C_INDEX_BUFFER_H
#define TARN_SCENE_C_INDEX_BUFFER_H

#include "engine/core/tarnArray.h"
#include "engine/scene/meshes/IIndexBuffer.h"

namespace tarn {
namespace scene {

class CIndexBuffer : public IIndexBuffer
{
public:
    class IIndexList
    {
    public:
        virtual ~IIndexList() {}
        virtual u32 stride() const = 0;
        virtual u32 size() const = 0;
        virtual void push_back(const u32& value) = 0;
        virtual u32 operator[](u32 index) const = 0;
        virtual u32 getLast() = 0;
        virtual void setValue(u32 index, u32 value) = 0;
        virtual void set_used(u32 n) = 0;
        virtual void reallocate(u32 n) = 0;
        virtual u32 allocated_size() const = 0;
        virtual void* pointer() = 0;
        virtual video::E_INDEX_TYPE getType() const = 0;
    };

    // T is u16 or u32; values are converted to T on the way in.
    template <class T>
    class CSpecificIndexList : public IIndexList
    {
    public:
        u32 stride() const override { return sizeof(T); }
        u32 size() const override { return Elements.size(); }
        void push_back(const u32& value) override { Elements.push_back(static_cast<T>(value)); }
        u32 operator[](u32 index) const override { return Elements[index]; }
        u32 getLast() override { return Elements.getLast(); }
        void setValue(u32 index, u32 value) override { Elements[index] = static_cast<T>(value); }
        void set_used(u32 n) override { Elements.set_used(n); }
        void reallocate(u32 n) override { Elements.reallocate(n); }
        u32 allocated_size() const override { return Elements.allocated_size(); }
        void* pointer() override { return Elements.pointer(); }
        video::E_INDEX_TYPE getType() const override { return sizeof(T) == 2 ? video::EIT_16BIT : video::EIT_32BIT; }

        core::array<T> Elements;
    };

    // An unknown type gives a 16-bit store.
    explicit CIndexBuffer(video::E_INDEX_TYPE type);
    ~CIndexBuffer() override;
    CIndexBuffer(const CIndexBuffer&) = delete;
    CIndexBuffer& operator=(const CIndexBuffer&) = delete;

    void* getData() override { return IndexList->pointer(); }
    video::E_INDEX_TYPE getType() const override { return IndexList->getType(); }
    // An unknown type changes nothing.
    void setType(video::E_INDEX_TYPE type) override;
    u32 stride() const override { return IndexList->stride(); }
    u32 size() const override { return IndexList->size(); }
    void push_back(const u32& value) override { IndexList->push_back(value); }
    u32 operator[](u32 index) const override { return (*IndexList)[index]; }
    u32 getLast() override { return IndexList->getLast(); }
    void setValue(u32 index, u32 value) override { IndexList->setValue(index, value); }
    void set_used(u32 n) override { IndexList->set_used(n); }
    void reallocate(u32 n) override { IndexList->reallocate(n); }
    u32 allocated_size() const override { return IndexList->allocated_size(); }
    void* pointer() override { return IndexList->pointer(); }
    E_HARDWARE_MAPPING getHardwareMappingHint() const override { return MappingHint; }
    void setHardwareMappingHint(E_HARDWARE_MAPPING hint) override { MappingHint = hint; }
    void setDirty() override { ++ChangeCount; }
    u32 getChangedID() const override { return ChangeCount; }

    IIndexList* IndexList;
    E_HARDWARE_MAPPING MappingHint;
    u32 ChangeCount;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_INDEX_BUFFER_H
