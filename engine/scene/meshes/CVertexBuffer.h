// The vertex store of the dynamic mesh buffer: the vertices sit in a list of one layout
// behind a small abstract interface, so the layout can be switched at run time.
#ifndef TARN_SCENE_C_VERTEX_BUFFER_H
#define TARN_SCENE_C_VERTEX_BUFFER_H

#include "engine/core/tarnArray.h"
#include "engine/scene/meshes/IVertexBuffer.h"
#include "engine/scene/meshes/vertexTypeTraits.h"

namespace tarn {
namespace scene {

class CVertexBuffer : public IVertexBuffer
{
public:
    class IVertexList
    {
    public:
        virtual ~IVertexList() {}
        virtual u32 stride() const = 0;
        virtual u32 size() const = 0;
        virtual void push_back(const video::S3DVertex& vertex) = 0;
        virtual video::S3DVertex& operator[](u32 index) = 0;
        virtual video::S3DVertex& getLast() = 0;
        virtual void set_used(u32 n) = 0;
        virtual void reallocate(u32 n) = 0;
        virtual u32 allocated_size() const = 0;
        virtual void* pointer() = 0;
        virtual video::E_VERTEX_TYPE getType() const = 0;
    };

    template <class T>
    class CSpecificVertexList : public IVertexList
    {
    public:
        u32 stride() const override { return sizeof(T); }
        u32 size() const override { return Elements.size(); }
        // The caller passes a vertex of this list's own layout.
        void push_back(const video::S3DVertex& vertex) override { Elements.push_back(static_cast<const T&>(vertex)); }
        video::S3DVertex& operator[](u32 index) override { return Elements[index]; }
        video::S3DVertex& getLast() override { return Elements.getLast(); }
        void set_used(u32 n) override { Elements.set_used(n); }
        void reallocate(u32 n) override { Elements.reallocate(n); }
        u32 allocated_size() const override { return Elements.allocated_size(); }
        void* pointer() override { return Elements.pointer(); }
        video::E_VERTEX_TYPE getType() const override { return vertexTypeOf<T>(); }

        core::array<T> Elements;
    };

    // An unknown type gives a store of standard vertices.
    explicit CVertexBuffer(video::E_VERTEX_TYPE type);
    ~CVertexBuffer() override;
    CVertexBuffer(const CVertexBuffer&) = delete;
    CVertexBuffer& operator=(const CVertexBuffer&) = delete;

    void* getData() override { return VertexList->pointer(); }
    video::E_VERTEX_TYPE getType() const override { return VertexList->getType(); }
    // Every vertex keeps its position, normal, colour and first texture coordinates; fields
    // the old layout lacked start at zero. An unknown type changes nothing.
    void setType(video::E_VERTEX_TYPE type) override;
    u32 stride() const override { return VertexList->stride(); }
    u32 size() const override { return VertexList->size(); }
    void push_back(const video::S3DVertex& vertex) override { VertexList->push_back(vertex); }
    video::S3DVertex& operator[](u32 index) override { return (*VertexList)[index]; }
    video::S3DVertex& getLast() override { return VertexList->getLast(); }
    void set_used(u32 n) override { VertexList->set_used(n); }
    void reallocate(u32 n) override { VertexList->reallocate(n); }
    u32 allocated_size() const override { return VertexList->allocated_size(); }
    void* pointer() override { return VertexList->pointer(); }
    E_HARDWARE_MAPPING getHardwareMappingHint() const override { return MappingHint; }
    void setHardwareMappingHint(E_HARDWARE_MAPPING hint) override { MappingHint = hint; }
    void setDirty() override { ++ChangeCount; }
    u32 getChangedID() const override { return ChangeCount; }

    IVertexList* VertexList;
    E_HARDWARE_MAPPING MappingHint;
    u32 ChangeCount;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_C_VERTEX_BUFFER_H
