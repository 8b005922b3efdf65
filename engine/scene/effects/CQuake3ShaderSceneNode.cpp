#include "engine/scene/effects/CQuake3ShaderSceneNode.h"

#include <cmath>
#include <cstring>

#include "engine/core/numberParsing.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/meshes/IMeshManipulator.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/SViewFrustum.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

using namespace quake3;

namespace {

const f32 SlowestFrameRate = 0.0001f;
const f32 DegreesToRadians = 3.1415926535f / 180.0f;

// Texture matrix steps: each writes its elements unless the matrix is still the identity
// and the arguments leave it so.
void translateTexture(core::matrix4& m, f32 u, f32 v)
{
    if (m.getIdentityFlag() && u == 0.0f && v == 0.0f)
        return;
    m[8] = u;
    m[9] = v;
}

void scaleTexture(core::matrix4& m, f32 su, f32 sv)
{
    if (m.getIdentityFlag() && su == 1.0f && sv == 1.0f)
        return;
    m[0] = su;
    m[5] = sv;
}

void scaleTextureAboutCentre(core::matrix4& m, f32 su, f32 sv)
{
    if (m.getIdentityFlag() && su == 1.0f && sv == 1.0f)
        return;
    m[0] = su;
    m[5] = sv;
    m[8] = 0.5f - 0.5f * su;
    m[9] = 0.5f - 0.5f * sv;
}

void rotateTextureAboutCentre(core::matrix4& m, f32 angle)
{
    if (m.getIdentityFlag() && angle == 0.0f)
        return;
    const f32 c = std::cos(angle);
    const f32 s = std::sin(angle);
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
    m[8] = 0.5f + 0.5f * s - 0.5f * c;
    m[9] = 0.5f - 0.5f * s - 0.5f * c;
}

u32 operationWordEnd(s32 operation)
{
    return operation < 0 ? 0 : static_cast<u32>(std::strlen(OperationKeywords[operation])) + 1;
}

// Where a stage's frames come from, in the order they are tried.
enum E_FRAME_SOURCE
{
    EFS_MAP,
    EFS_ANIMMAP,
    EFS_CLAMPMAP
};

} // namespace

CQuake3ShaderSceneNode::CQuake3ShaderSceneNode(ISceneNode* parent, ISceneManager* manager, s32 id,
                                               io::IFileSystem* fileSystem, const IMeshBuffer* buffer,
                                               const SShader* shader)
    : ISceneNode(parent, manager, id), WorkBuffer(new SMeshBuffer), SourceBuffer(new SMeshBufferLightMap),
      ShaderRecord(shader), Seconds(0.0f)
{
    setName(shader->Name);
    copyBuffer(buffer);
    Stages.set_used(shader->groupCount());
    loadStageFrames(fileSystem);
    AutomaticCulling = EAC_BOX;
}

CQuake3ShaderSceneNode::~CQuake3ShaderSceneNode()
{
    WorkBuffer->drop();
    SourceBuffer->drop();
}

// Copies a two-texture-coordinate buffer and centres both copies on the origin, placing the
// node at the surface's centre. Other buffers give an empty surface.
void CQuake3ShaderSceneNode::copyBuffer(const IMeshBuffer* buffer)
{
    if (!buffer || buffer->getVertexType() != video::EVT_2TCOORDS)
        return;
    WorkBuffer->Material = buffer->getMaterial();
    SourceBuffer->Material = buffer->getMaterial();
    for (u32 i = 0; i < buffer->getIndexCount(); ++i) {
        WorkBuffer->Indices.push_back(buffer->getIndices()[i]);
        SourceBuffer->Indices.push_back(buffer->getIndices()[i]);
    }
    const auto* vertices = static_cast<const video::S3DVertex2TCoords*>(buffer->getVertices());
    for (u32 i = 0; i < buffer->getVertexCount(); ++i) {
        const video::S3DVertex2TCoords& v = vertices[i];
        SourceBuffer->Vertices.push_back(v);
        WorkBuffer->Vertices.push_back(video::S3DVertex(v.Pos.X, v.Pos.Y, v.Pos.Z, v.Normal.X, v.Normal.Y,
                                                        v.Normal.Z, video::SColor(0xFFFFFFFF), v.TCoords.X,
                                                        v.TCoords.Y));
    }
    WorkBuffer->recalculateBoundingBox();
    const core::vector3df centre = WorkBuffer->getBoundingBox().getCenter();
    setPosition(centre);
    if (IMeshManipulator* manipulator = SceneManager ? SceneManager->getMeshManipulator() : nullptr) {
        core::matrix4 toOrigin;
        toOrigin.setTranslation(-centre);
        manipulator->transformVertices(WorkBuffer, toOrigin);
        manipulator->transformVertices(SourceBuffer, toOrigin);
    }
    WorkBuffer->recalculateBoundingBox();
}

// Each stage takes its frames from "map", else "animmap", else "clampmap".
void CQuake3ShaderSceneNode::loadStageFrames(io::IFileSystem* fileSystem)
{
    video::IVideoDriver* driver = SceneManager ? SceneManager->getVideoDriver() : nullptr;
    const core::stringc noBasePath;
    const c8* const keys[] = {"map", "animmap", "clampmap"};
    for (u32 source = EFS_MAP; source <= EFS_CLAMPMAP; ++source)
        for (u32 g = 0; g < Stages.size(); ++g) {
            SQ3Texture& stage = Stages[g];
            const SVarGroup& group = *ShaderRecord->group(g);
            if (!stage.Frames.empty() || group.findEntry(keys[source]) < 0)
                continue;
            const core::stringc& value = group.entryText(keys[source]);
            u32 pos = 0;
            if (source == EFS_MAP && value == "$lightmap") {
                stage.Frames.push_back(SourceBuffer->Material.getTexture(1));
                continue;
            }
            if (source == EFS_ANIMMAP) {
                f32 rate = 0.0f;
                const c8* end = core::parseFloatMove(value.c_str(), rate);
                stage.FramesPerSecond = core::max_(rate, SlowestFrameRate);
                pos = static_cast<u32>(end - value.c_str()) + 1;
            }
            if (source == EFS_CLAMPMAP)
                stage.WrapMode = video::ETC_CLAMP;
            loadStageTextures(noBasePath, stage.Frames, value, pos, fileSystem, driver);
        }
}

void CQuake3ShaderSceneNode::onAnimate(u32 timeMs)
{
    Seconds = timeMs * 0.001f;
    ISceneNode::onAnimate(timeMs);
}

void CQuake3ShaderSceneNode::onRegisterSceneNode()
{
    if (!IsVisible)
        return;
    SceneManager->registerForPass(this, isTransparent() ? ERP_TRANSPARENT : ERP_SOLID);
    ISceneNode::onRegisterSceneNode();
}

bool CQuake3ShaderSceneNode::isTransparent() const
{
    if (const SVarGroup* own = ShaderRecord->group(1))
        if (own->hasEntry("surfaceparm", "trans"))
            return true;
    for (u32 g = 0; g < Stages.size(); ++g) {
        if (Stages[g].Frames.empty())
            continue;
        const SVarGroup& group = *ShaderRecord->group(g);
        SBlendSetting blend;
        blendFromText(group.entryText("blendfunc"), blend);
        blendFromText(group.entryText("alphafunc"), blend);
        return blend.Transparent != 0;
    }
    return false;
}

const core::stringc& CQuake3ShaderSceneNode::ownBlockText(const c8* key) const
{
    static const core::stringc Empty;
    const SVarGroup* own = ShaderRecord->group(1);
    return own ? own->entryText(key) : Empty;
}

void CQuake3ShaderSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!driver)
        return;
    const bool transparentPass = SceneManager->getSceneNodeRenderPass() == ERP_TRANSPARENT;
    video::SMaterial material;
    material.Lighting = false;
    material.NormalizeNormals = false;
    material.TextureLayer[1].setTexture(nullptr);
    material.BackfaceCulling = cullingFromText(ownBlockText("cull"));
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);

    u32 drawn = 0;
    for (u32 g = 0; g < Stages.size(); ++g) {
        core::matrix4 texture;
        updateStage(g, texture);
        const SQ3Texture& stage = Stages[g];
        if (stage.Frames.empty())
            continue;
        const SVarGroup& group = *ShaderRecord->group(g);
        material.TextureLayer[0].setTexture(stage.Frames[stage.CurrentFrame]);
        material.ZBuffer = depthTestFromText(group.entryText("depthfunc"));
        material.ZWriteEnable = group.hasEntry("depthwrite") || (drawn == 0 && !transparentPass);
        SBlendSetting blend;
        blendFromText(group.entryText("blendfunc"), blend);
        blendFromText(group.entryText("alphafunc"), blend);
        material.MaterialType = static_cast<video::E_MATERIAL_TYPE>(blend.MaterialType);
        material.MaterialTypeParam = blend.Param;
        material.TextureLayer[0].TextureWrap = static_cast<video::E_TEXTURE_CLAMP>(stage.WrapMode);
        material.TextureLayer[0].setTextureMatrix(texture);
        driver->setMaterial(material);
        driver->drawMeshBuffer(WorkBuffer);
        ++drawn;
    }

    if (DebugDataVisible & EDD_BBOX) {
        video::SMaterial plain;
        plain.Lighting = false;
        driver->setMaterial(plain);
        driver->draw3DBox(WorkBuffer->getBoundingBox(), video::SColor(0x00FFFFFF));
    }
}

video::SMaterial& CQuake3ShaderSceneNode::getMaterial(u32 index)
{
    video::SMaterial& material = WorkBuffer->Material;
    material.TextureLayer[0].setTexture(nullptr);
    if (index < Stages.size() && !Stages[index].Frames.empty())
        material.TextureLayer[0].setTexture(Stages[index].Frames[Stages[index].CurrentFrame]);
    return material;
}

void CQuake3ShaderSceneNode::updateStage(u32 group, core::matrix4& texture)
{
    if (group >= Stages.size())
        return;
    SQ3Texture& stage = Stages[group];
    if (stage.FramesPerSecond != 0.0f && !stage.Frames.empty()) {
        const s32 frame = core::truncateToS32(std::floor(Seconds * stage.FramesPerSecond));
        stage.CurrentFrame = static_cast<u32>(frame) % stage.Frames.size();
    }

    core::matrix4 step;
    SStageFunction function;
    const core::array<SVariable>& entries = ShaderRecord->group(group)->Entries;
    for (u32 e = 0; e < entries.size(); ++e) {
        function.Keyword = findKeyword(entries[e].Key, 0, StageKeywords);
        if (function.Keyword < 0)
            continue;
        if (function.Keyword == EQK_TCMOD)
            step.makeIdentity();
        runOperation(entries[e], function, step);
        if (function.Keyword == EQK_TCMOD)
            texture = texture * step;
    }
    setTextureCoordinates(function.CoordSource);
}

void CQuake3ShaderSceneNode::runOperation(const SVariable& entry, SStageFunction& function, core::matrix4& step)
{
    const core::stringc& value = entry.Value;
    const s32 operation = findKeyword(value, 0, OperationKeywords);
    function.Operation = operation < 0 ? Q3_NO_KEYWORD : operation;
    u32 pos = operationWordEnd(operation);
    const f32 t = Seconds;
    switch (function.Operation) {
    case EQO_SCROLL: {
        const f32 u = readNumber(value, pos) * t;
        const f32 v = readNumber(value, pos) * t;
        translateTexture(step, u, v);
        break;
    }
    case EQO_SCALE: {
        const f32 su = readNumber(value, pos);
        const f32 sv = readNumber(value, pos);
        scaleTexture(step, su, sv);
        break;
    }
    case EQO_ROTATE: rotateTextureAboutCentre(step, readNumber(value, pos) * DegreesToRadians * t); break;
    case EQO_STRETCH: {
        function.Wave = EQW_SIN;
        waveFromText(function, value, pos);
        const f32 w = evaluateWave(function, t);
        scaleTextureAboutCentre(step, 1.0f / w, 1.0f / w);
        break;
    }
    case EQO_TURB:
        function.Wave = EQW_SIN;
        waveFromText(function, value, pos);
        break;
    case EQO_WAVE:
        function.Wave = EQW_SIN;
        if (function.Keyword == EQK_DEFORMVERTEXES) {
            function.Spread = readNumber(value, pos);
            waveFromText(function, value, pos);
            if (function.Spread != 0.0f) {
                function.Spread = 1.0f / function.Spread;
                deformAlongNormals(function, t, false);
            }
        } else {
            waveFromText(function, value, pos);
            const s32 level = core::truncateToS32(std::floor(evaluateWave(function, t) * 255.0f));
            const u32 c = static_cast<u32>(core::clamp(level, 0, 255));
            setColours(video::SColor(c, c, c, c));
        }
        break;
    case EQO_IDENTITY:
        function.Wave = EQW_SIN;
        setColours(video::SColor(0xFFFFFFFF));
        break;
    case EQO_VERTEX:
        function.Wave = EQW_SIN;
        copySourceColours();
        break;
    case EQO_TEXTURE: function.CoordSource = EQC_TEXTURE; break;
    case EQO_LIGHTMAP:
    case EQO_DOLLAR_LIGHTMAP: function.CoordSource = EQC_LIGHTMAP; break;
    case EQO_ENVIRONMENT: function.CoordSource = EQC_ENVIRONMENT; break;
    case EQO_BULGE:
        function.Base = readNumber(value, pos);
        function.Amplitude = readNumber(value, pos);
        function.Frequency = readNumber(value, pos);
        function.Wave = EQW_SIN;
        if (function.Base != 0.0f) {
            function.Spread = 1.0f / function.Base;
            deformAlongNormals(function, function.Frequency * 0.1f * t, true);
        }
        break;
    case EQO_AUTOSPRITE: turnToCamera(); break;
    default: break;
    }
}

void CQuake3ShaderSceneNode::setColours(video::SColor colour)
{
    for (u32 i = 0; i < WorkBuffer->Vertices.size(); ++i)
        WorkBuffer->Vertices[i].Color = colour;
}

void CQuake3ShaderSceneNode::copySourceColours()
{
    for (u32 i = 0; i < WorkBuffer->Vertices.size(); ++i)
        WorkBuffer->Vertices[i].Color = SourceBuffer->Vertices[i].Color;
}

// Moves every vertex along its normal by the wave, whose phase runs with the vertex's
// position (a deformation wave) or with its texture coordinate u (a bulge).
void CQuake3ShaderSceneNode::deformAlongNormals(SStageFunction& function, f32 t, bool byTextureU)
{
    const f32 phase = function.Phase;
    for (u32 i = 0; i < WorkBuffer->Vertices.size(); ++i) {
        const video::S3DVertex2TCoords& source = SourceBuffer->Vertices[i];
        const f32 along = byTextureU ? source.TCoords.X : source.Pos.X + source.Pos.Y + source.Pos.Z;
        function.Phase = phase + along * function.Spread;
        WorkBuffer->Vertices[i].Pos = source.Pos + source.Normal * evaluateWave(function, t);
    }
}

// Every quad faces the active camera, keeping the size of its Y and Z extents.
void CQuake3ShaderSceneNode::turnToCamera()
{
    const ICameraSceneNode* camera = SceneManager->getActiveCamera();
    if (!camera)
        return;
    const core::matrix4& view = camera->getViewMatrix();
    const core::vector3df right(view[0], view[4], view[8]);
    const core::vector3df up(view[1], view[5], view[9]);
    const core::vector3df facing(view[2], view[6], view[10]);
    for (u32 first = 0; first + 4 <= WorkBuffer->Vertices.size(); first += 4) {
        core::aabbox3df box(SourceBuffer->Vertices[first].Pos);
        for (u32 k = 1; k < 4; ++k)
            box.addInternalPoint(SourceBuffer->Vertices[first + k].Pos);
        const core::vector3df centre = box.getCenter();
        const core::vector3df across = right * (box.getExtent().Z * 0.5f);
        const core::vector3df upward = up * (box.getExtent().Y * 0.5f);
        const core::vector3df corners[] = {centre + across + upward, centre - across - upward,
                                           centre + across - upward, centre - across + upward};
        for (u32 k = 0; k < 4; ++k) {
            WorkBuffer->Vertices[first + k].Pos = corners[k];
            WorkBuffer->Vertices[first + k].Normal = -facing;
        }
    }
}

void CQuake3ShaderSceneNode::setTextureCoordinates(s32 source)
{
    if (source == EQC_ENVIRONMENT && SceneManager->getActiveCamera()) {
        mapEnvironment();
        return;
    }
    for (u32 i = 0; i < WorkBuffer->Vertices.size(); ++i)
        WorkBuffer->Vertices[i].TCoords =
            source == EQC_LIGHTMAP ? SourceBuffer->Vertices[i].TCoords2 : SourceBuffer->Vertices[i].TCoords;
}

// Texture coordinates from the direction in which the camera sees each vertex.
void CQuake3ShaderSceneNode::mapEnvironment()
{
    const SViewFrustum* frustum = SceneManager->getActiveCamera()->getViewFrustum();
    const core::matrix4& view = frustum->getTransform(SViewFrustum::ETS_VIEW);
    const core::matrix4& inverse = frustum->getTransform(SViewFrustum::ETS_VIEW_MODEL_INVERSE);
    core::vector3df a(1, 0, 0);
    core::vector3df b(0, 1, 0);
    inverse.transformVector(a);
    inverse.transformVector(b);
    a.normalize();
    b.normalize();
    for (u32 i = 0; i < WorkBuffer->Vertices.size(); ++i) {
        core::vector3df n;
        view.transformVector(n, SourceBuffer->Vertices[i].Pos);
        n.normalize();
        WorkBuffer->Vertices[i].TCoords =
            core::vector2df((n.dotProduct(a) + 1.0f) * 0.5f, 1.0f - (n.dotProduct(b) + 1.0f) * 0.5f);
    }
}

} // namespace scene
} // namespace tarn
