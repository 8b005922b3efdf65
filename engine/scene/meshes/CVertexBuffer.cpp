#include "engine/scene/meshes/CVertexBuffer.h"

namespace tarn {
namespace scene {

namespace {

// A vertex of layout T that carries the standard part of source; a longer layout's own
// fields stay zero rather than being read past the end of a shorter source vertex.
template <class T>
T fromStandardPart(const video::S3DVertex& source)
{
    T vertex;
    vertex.Pos = source.Pos;
    vertex.Normal = source.Normal;
    vertex.Color = source.Color;
    vertex.TCoords = source.TCoords;
    return vertex;
}

template <class T>
CVertexBuffer::IVertexList* convertedList(CVertexBuffer::IVertexList* old)
{
    CVertexBuffer::CSpecificVertexList<T>* list = new CVertexBuffer::CSpecificVertexList<T>;
    if (!old)
        return list;
    const bool sameLayout = old->getType() == vertexTypeOf<T>();
    list->Elements.reallocate(old->size());
    for (u32 i = 0; i < old->size(); ++i) {
        if (sameLayout)
            list->push_back((*old)[i]);
        else
            list->Elements.push_back(fromStandardPart<T>((*old)[i]));
    }
    return list;
}

} // namespace

CVertexBuffer::CVertexBuffer(video::E_VERTEX_TYPE type) : VertexList(nullptr), MappingHint(EHM_NEVER), ChangeCount(1)
{
    setType(type);
    if (!VertexList)
        setType(video::EVT_STANDARD);
}

CVertexBuffer::~CVertexBuffer()
{
    delete VertexList;
}

void CVertexBuffer::setType(video::E_VERTEX_TYPE type)
{
    IVertexList* list = nullptr;
    withVertexType(type, [&](auto* layout) {
        using T = std::remove_pointer_t<decltype(layout)>;
        list = convertedList<T>(VertexList);
    });
    if (!list)
        return;
    delete VertexList;
    VertexList = list;
}

} // namespace scene
} // namespace tarn
