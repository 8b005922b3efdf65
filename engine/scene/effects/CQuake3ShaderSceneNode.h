// Draws one mesh buffer of a Quake 3 level with its shader: every block of the shader is a
// stage with its own textures (or animated frames), blending, depth settings, texture
// matrix, vertex deformation, vertex colours and texture-coordinate source, drawn one after
// the other every frame. The node sits at the surface's centre; its buffers are centred on
// the origin. Each stage rewrites the working buffer from the untouched source copy.
#ifndef TARN_SCENE_EFFECTS_C_QUAKE3_SHADER_SCENE_NODE_H
#define TARN_SCENE_EFFECTS_C_QUAKE3_SHADER_SCENE_NODE_H

#include "engine/scene/meshes/CMeshBuffer.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/scene/effects/quake3Shader.h"
#include "engine/scene/effects/quake3ShaderValues.h"

namespace tarn {
namespace io {
class IFileSystem;
} // namespace io

namespace scene {

class CQuake3ShaderSceneNode : public ISceneNode
{
public:
    // buffer is a two-texture-coordinate buffer; the shader must outlive the node.
    CQuake3ShaderSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, io::IFileSystem* fileSystem,
                           const IMeshBuffer* buffer, const quake3::SShader* shader);
    ~CQuake3ShaderSceneNode() override;
    CQuake3ShaderSceneNode(const CQuake3ShaderSceneNode&) = delete;
    CQuake3ShaderSceneNode& operator=(const CQuake3ShaderSceneNode&) = delete;

    void onRegisterSceneNode() override;
    void onAnimate(u32 timeMs) override;
    void render() override;
    const core::aabbox3df& getBoundingBox() const override { return WorkBuffer->getBoundingBox(); }
    // The working material with the stage's current frame as its texture.
    video::SMaterial& getMaterial(u32 index) override;
    u32 getMaterialCount() const override { return Stages.size(); }

    // Brings stage group's frame, vertices, colours and texture coordinates to the current
    // time, and multiplies its "tcmod" matrices onto texture in line order.
    void updateStage(u32 group, core::matrix4& texture);
    // Whether the shader draws in the transparent pass.
    bool isTransparent() const;
    const IMeshBuffer* getWorkBuffer() const { return WorkBuffer; }

private:
    struct SQ3Texture
    {
        core::array<video::ITexture*> Frames;
        u32 CurrentFrame = 0;
        f32 FramesPerSecond = 0.0f;
        u32 WrapMode = video::ETC_REPEAT;
    };

    void copyBuffer(const IMeshBuffer* buffer);
    void loadStageFrames(io::IFileSystem* fileSystem);
    void runOperation(const quake3::SVariable& entry, quake3::SStageFunction& function, core::matrix4& step);
    void setColours(video::SColor colour);
    void copySourceColours();
    void deformAlongNormals(quake3::SStageFunction& function, f32 t, bool byTextureU);
    void turnToCamera();
    void setTextureCoordinates(s32 source);
    void mapEnvironment();
    const core::stringc& ownBlockText(const c8* key) const;

    SMeshBuffer* WorkBuffer;
    SMeshBufferLightMap* SourceBuffer;
    const quake3::SShader* ShaderRecord;
    core::array<SQ3Texture> Stages;
    f32 Seconds;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_EFFECTS_C_QUAKE3_SHADER_SCENE_NODE_H
