// Stores a mesh in one file format.
#ifndef TARN_SCENE_I_MESH_WRITER_H
#define TARN_SCENE_I_MESH_WRITER_H

#include "engine/core/IReferenceCounted.h"
#include "engine/io/IWriteFile.h"
#include "engine/scene/meshes/IMesh.h"

namespace tarn {
namespace scene {

// Four characters packed into a type code, the first in the lowest byte.
constexpr u32 makeMeshWriterType(c8 a, c8 b, c8 c, c8 d = 0)
{
    return static_cast<u32>(static_cast<u8>(a)) | static_cast<u32>(static_cast<u8>(b)) << 8
           | static_cast<u32>(static_cast<u8>(c)) << 16 | static_cast<u32>(static_cast<u8>(d)) << 24;
}

enum E_MESH_WRITER_TYPE : u32
{
    EMWT_TARN_MESH = makeMeshWriterType('t', 'a', 'r', 'm'),
    EMWT_COLLADA = makeMeshWriterType('c', 'o', 'l', 'l'),
    EMWT_OBJ = makeMeshWriterType('o', 'b', 'j'),
    EMWT_STL = makeMeshWriterType('s', 't', 'l')
};

// writeMesh flag of the STL writer: the binary form instead of text.
const s32 EMWF_WRITE_BINARY = 2;

class IMeshWriter : public virtual IReferenceCounted
{
public:
    virtual u32 getType() const = 0;
    // False for a null file, and when the file did not take every byte.
    virtual bool writeMesh(io::IWriteFile* file, IMesh* mesh, s32 flags = 0) = 0;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_MESH_WRITER_H
