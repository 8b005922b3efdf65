// A Quake 3 level ("IBSP", version 46) turned into three static meshes: plain faces sorted
// into one buffer per lightmap and texture, faces with a shader in one buffer per material
// (drawn by the shader scene node), and a spare mesh that stays empty. Curved surfaces are
// tessellated as biquadratic Bezier patches in double precision. The level also keeps its
// entities and the registry of shaders read from ".shader" scripts.
//
// Every lump, face range and mesh vertex is checked against the file: a lump outside the
// file refuses the level, a face with a bad range is skipped, and a face that would carry
// a buffer past 65,536 vertices is left out rather than wrapping its 16-bit indices.
#ifndef TARN_SCENE_EFFECTS_C_Q3_LEVEL_MESH_H
#define TARN_SCENE_EFFECTS_C_Q3_LEVEL_MESH_H

#include <functional>
#include <map>

#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/meshes/SMesh.h"
#include "engine/scene/effects/CQ3ShaderNameIndex.h"
#include "engine/scene/effects/IQ3LevelMesh.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace io {
class IFileSystem;
class IReadFile;
} // namespace io
namespace video {
class ITexture;
class IVideoDriver;
} // namespace video

namespace scene {

class ISceneManager;

class CQ3LevelMesh : public IQ3LevelMesh
{
public:
    // A curved-surface vertex in double precision.
    struct S3DVertex2TCoords_64
    {
        core::vector3d<f64> Pos;
        core::vector3d<f64> Normal;
        video::SColorf Color;
        core::vector2d<f64> TCoords;
        core::vector2d<f64> TCoords2;
    };

    // Receives each finished top-level block; one that keeps the list grabs it.
    typedef std::function<void(quake3::SVarGroupList*)> tBlockCallback;

    enum E_SCRIPT_TOKEN
    {
        EST_NONE = 0,
        EST_END,
        EST_OPEN_BRACE,
        EST_CLOSE_BRACE,
        EST_QUOTED,
        EST_WORD,
        EST_END_OF_LINE,
        EST_COMMENT,
        EST_LONE_SLASH
    };

    // Bit 16 of a face's shader state: the shader has at most two stages.
    static constexpr s32 SHADER_FEW_STAGES = 1 << 16;
    // Bit 17: one of its first two stages blends as a solid material.
    static constexpr s32 SHADER_SOLID_STAGE = 1 << 17;

    // Loads "scripts/common.shader" into the registry.
    CQ3LevelMesh(io::IFileSystem* fileSystem, ISceneManager* sceneManager);
    ~CQ3LevelMesh() override;
    CQ3LevelMesh(const CQ3LevelMesh&) = delete;
    CQ3LevelMesh& operator=(const CQ3LevelMesh&) = delete;

    // Reads a level; false, with nothing built, for a file that is not one.
    bool loadFile(io::IReadFile* file);

    u32 getMeshBufferCount() const override { return 0; }
    IMeshBuffer* getMeshBuffer(const video::SMaterial&) const override { return nullptr; }
    IMeshBuffer* getMeshBuffer(u32) const override { return nullptr; }
    // The plain geometry's box; an empty box before a level is loaded.
    const core::aabbox3df& getBoundingBox() const override;
    void setBoundingBox(const core::aabbox3df& box) override;
    void setMaterialFlag(video::E_MATERIAL_FLAG, bool) override {}
    void setHardwareMappingHint(E_HARDWARE_MAPPING, E_BUFFER_TYPE = EBT_VERTEX_AND_INDEX) override {}
    void setDirty(E_BUFFER_TYPE = EBT_VERTEX_AND_INDEX) override {}
    u32 getFrameCount() const override { return 1; }
    // The frame number picks the mesh slot (E_Q3_LEVEL_MESH); null for other numbers.
    IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;
    E_ANIMATED_MESH_TYPE getMeshType() const override { return EAMT_BSP; }

    void dropMesh(s32 slot) override;
    const quake3::SShader* getShader(u32 index) const override;
    const quake3::SShader* getShader(const c8* name, bool fileNameIsValid = true) override;
    quake3::tQ3EntityList& getEntities() override;

    // Reads a shader script by its file name unless it was tried before; whether its text
    // was read, now or when it was first tried. requestedName is the name the log line
    // gives as the reason.
    bool loadShaderScript(const core::stringc& fileName, const c8* requestedName);

    // Parses size bytes of script text, handing each closed top-level block to callback.
    void parseScript(const c8* data, u32 size, const tBlockCallback& callback);

    // The script file that holds a shader: textures/base_wall/metal is in
    // scripts/base_wall.shader.
    static core::stringc shaderFileName(const core::stringc& shaderName);

    // The quadratic Bezier blend of three vertices at t.
    static S3DVertex2TCoords_64 interpolateQuadratic(const S3DVertex2TCoords_64& first,
                                                     const S3DVertex2TCoords_64& second,
                                                     const S3DVertex2TCoords_64& third, f64 t);

private:
    struct SBSPVertex
    {
        f32 Position[3];
        f32 TexCoord[2];
        f32 LightmapCoord[2];
        f32 Normal[3];
        u8 Color[4];
    };

    struct SBSPFace
    {
        s32 Texture;
        s32 Type;
        s32 FirstVertex;
        s32 VertexCount;
        s32 FirstMeshVertex;
        s32 MeshVertexCount;
        s32 Lightmap;
        s32 PatchSize[2];
    };

    struct STexShader
    {
        video::ITexture* Image = nullptr;
        s32 ShaderIndex = -1;
    };

    // What the faces may still take from the file's records: each vertex record once (faces
    // do not share them), and the indices of sharedRecordBudget, as faces share index runs.
    struct SFaceBudget
    {
        u64 Vertices;
        u64 Indices;
    };

    // The plain geometry buffers made so far, by number.
    typedef std::map<u64, CMeshBuffer<video::S3DVertex2TCoords>*> tGeometryBuffers;

    // Where a face's geometry goes.
    struct SToBuffer
    {
        s32 UseVertexColor;
        u32 MeshSlot;
    };

    // Tessellates 3 x 3 control points at a time into Target.
    struct SBezierPatch
    {
        void evaluate(s32 level);

        CMeshBuffer<video::S3DVertex2TCoords>* Target = nullptr;
        S3DVertex2TCoords_64 Grid[9];
        core::array<S3DVertex2TCoords_64> Strips[3];
    };

    typedef CMeshBuffer<video::S3DVertex2TCoords> tLevelBuffer;

    // Lumps.
    bool readLumps(io::IReadFile* file, const u8* directory);
    void readEntities(const core::array<u8>& text);
    void loadTextures();
    STexShader textureShader(const core::stringc& name, const quake3::SShader* shader);
    void findShadersOfBareTextures();

    // Meshes.
    s32 setFaceMaterial(video::SMaterial& material, const SBSPFace& face);
    void applyShaderBlocks(video::SMaterial& material, const quake3::SShader& shader, s32& state) const;
    u64 facesBytes(u32 fileSize) const;
    void buildMeshes(u32 fileSize);
    bool faceIsUsable(const SBSPFace& face) const;
    static bool takeFromBudget(const SBSPFace& face, SFaceBudget& budget);
    tLevelBuffer* targetBuffer(u32 slot, SBSPFace& face, const video::SMaterial& material,
                               tGeometryBuffers& geometry);
    void addPolygonFace(tLevelBuffer* buffer, const SBSPFace& face, bool useVertexColor);
    video::S3DVertex2TCoords convertVertex(const SBSPVertex& vertex, bool useVertexColor) const;
    void pruneBuffers();
    void computeBoundingBoxes();

    // Curved surfaces.
    void buildPatchFace(tLevelBuffer* buffer, const SBSPFace& face, s32 level, bool useVertexColor);
    S3DVertex2TCoords_64 controlVertex(const SBSPVertex& vertex, bool useVertexColor) const;

    // Scripts and the shader registry.
    void readToken();
    void readAfterSlash();
    void skipLineComment();
    void skipBlockComment();
    void readQuoted();
    void readWord();
    void resetShaders();
    void forgetShaders();
    void forgetEntities();
    const quake3::SShader* findShader(const core::stringc& name) const;
    // The shader of a texture name without regard to case, in the scripts read so far and
    // then in the given scripts from nextScript on, read in turn until one defines it.
    const quake3::SShader* findShaderInAnyScript(const core::stringc& textureName,
                                                 const core::array<core::stringc>& scripts, u32& nextScript);
    // The ".shader" files in the scripts folder as "scripts/" names, in the file system's
    // order: those of every archive, in the order the file system searches them, then those
    // on the disk, each source's sorted by name without regard to case.
    core::array<core::stringc> listShaderScripts() const;
    void addShader(quake3::SVarGroupList* blocks);
    void addEntity(quake3::SVarGroupList* blocks);

    core::array<STexShader> TexShaders;
    core::array<video::ITexture*> Lightmaps;
    SBezierPatch Patch;
    s32 PatchLevel;

    core::array<core::stringc> TextureNames;
    core::array<u8> LightmapData;
    u32 LightmapCount;
    core::array<SBSPVertex> Vertices;
    core::array<SBSPFace> Faces;
    core::array<s32> MeshVertIndices;

    SMesh* Meshes[Q3LM_COUNT];
    video::IVideoDriver* Driver;
    core::stringc LevelFile;
    io::IFileSystem* FileSystem;
    ISceneManager* SceneManager;

    const c8* ScriptData;
    u32 ScriptSize;
    u32 ScriptPos;
    core::stringc Token;
    E_SCRIPT_TOKEN TokenType;

    quake3::tQ3EntityList Entities;
    // Owned records that keep their address while the list grows.
    core::array<quake3::SShader*> Shaders;
    // The first record of every name without a zero byte.
    CQ3ShaderNameIndex ShadersByName;
    // How many records have a name holding a zero byte.
    u32 ZeroByteNames = 0;
    // Every script file name tried, and whether its text was read.
    std::map<core::stringc, bool> ShaderFiles;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_EFFECTS_C_Q3_LEVEL_MESH_H
