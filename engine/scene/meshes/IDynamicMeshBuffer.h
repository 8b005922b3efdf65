// A mesh buffer whose vertex layout and index width are chosen at run time: its vertices
// and indices live in two exchangeable, reference-counted stores.
#ifndef TARN_SCENE_I_DYNAMIC_MESH_BUFFER_H
#define TARN_SCENE_I_DYNAMIC_MESH_BUFFER_H

#include "engine/scene/meshes/IIndexBuffer.h"
#include "engine/scene/meshes/IMeshBuffer.h"
#include "engine/scene/meshes/IVertexBuffer.h"

namespace tarn {
namespace scene {

class IDynamicMeshBuffer : public IMeshBuffer
{
public:
    virtual IVertexBuffer& getVertexBuffer() const = 0;
    virtual IIndexBuffer& getIndexBuffer() const = 0;
    virtual void setVertexBuffer(IVertexBuffer* vertexBuffer) = 0;
    virtual void setIndexBuffer(IIndexBuffer* indexBuffer) = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_DYNAMIC_MESH_BUFFER_H
