#include "engine/scene/nodes/CAnimatedMeshSceneNode.h"

#include "engine/scene/nodes/materialPasses.h"

#include <cmath>

#include "engine/core/tarnLog.h"
#include "engine/core/tarnMath.h"
#include "engine/core/tarnTimer.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/nodes/CShadowVolumeSceneNode.h"
#include "engine/scene/meshes/CSkinnedMesh.h"
#include "engine/scene/meshes/IMeshCache.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/meshDebugDrawing.h"
#include "engine/video/IMaterialRenderer.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/materialTransparency.h"

namespace tarn {
namespace scene {

namespace {

const f32 DegreesToRadians = 0.017453292f;
const f32 RadiansToDegrees = 57.295776f;
const f32 FrameTolerance = 0.000001f;
const c8* const TagArrowMeshName = "__tag_show";
const video::SColor SkeletonColour(0xFF3342FF);

core::quaternion quaternionFromDegrees(const core::vector3df& degrees)
{
    const core::vector3df radians = degrees * DegreesToRadians;
    return core::quaternion(radians.X, radians.Y, radians.Z);
}

} // namespace

CAnimatedMeshSceneNode::CAnimatedMeshSceneNode(IAnimatedMesh* mesh, ISceneNode* parent, ISceneManager* manager,
                                               s32 id, const core::vector3df& position,
                                               const core::vector3df& rotation, const core::vector3df& scale)
    : IAnimatedMeshSceneNode(parent, manager, id, position, rotation, scale), Mesh(nullptr), FrameMesh(nullptr),
      StartTime(getVirtualTime()), StartFrame(0), EndFrame(0), FramesPerSecond(0.25f), CurrentFrameNr(0.0f),
      LastFrameNr(0.0f), JointMode(EJM_NONE), JointsUsed(false), TransitionTime(0), TransitionRate(0.0f),
      Transiting(0.0f), Looping(true), ReadOnlyMaterials(false), RenderFromIdentity(false), LoopCallBack(nullptr),
      PassCount(0), Shadow(nullptr)
{
    releaseIfThrows(Mesh, [&] { setMesh(mesh); });
}

CAnimatedMeshSceneNode::~CAnimatedMeshSceneNode()
{
    dropJointNodes();
    if (Mesh)
        Mesh->drop();
    if (Shadow)
        Shadow->drop();
    if (LoopCallBack)
        LoopCallBack->drop();
}

void CAnimatedMeshSceneNode::dropJointNodes()
{
    for (u32 i = 0; i < JointChildSceneNodes.size(); ++i) {
        if (JointChildSceneNodes[i])
            JointChildSceneNodes[i]->drop();
    }
    JointChildSceneNodes.clear();
}

CSkinnedMesh* CAnimatedMeshSceneNode::skinnedMesh() const
{
    if (!Mesh || Mesh->getMeshType() != EAMT_SKINNED)
        return nullptr;
    return dynamic_cast<CSkinnedMesh*>(Mesh);
}

// ---- mesh, materials and frame loop ---------------------------------------------------

void CAnimatedMeshSceneNode::setMesh(IAnimatedMesh* mesh)
{
    if (!mesh)
        return;
    mesh->grab();
    if (Mesh)
        Mesh->drop();
    Mesh = mesh;
    FrameMesh = nullptr;

    if (IMesh* frame = Mesh->getMesh(0, 0, -1, -1)) {
        Materials.clear();
        video::SMaterial material;
        for (u32 i = 0; i < frame->getMeshBufferCount(); ++i) {
            // A missing buffer repeats the previous material.
            if (const IMeshBuffer* buffer = frame->getMeshBuffer(i))
                material = buffer->getMaterial();
            Materials.push_back(material);
        }
    }
    setFrameLoop(0, static_cast<s32>(Mesh->getFrameCount()));
    // Also when the loop stays as it was and the frame is not set again.
    takeFrameBox();
}

video::SMaterial& CAnimatedMeshSceneNode::getMaterial(u32 index)
{
    if (index < Materials.size())
        return Materials[index];
    return ISceneNode::getMaterial(index);
}

bool CAnimatedMeshSceneNode::setFrameLoop(s32 begin, s32 end)
{
    const s32 maxFrame = Mesh ? static_cast<s32>(Mesh->getFrameCount()) - 1 : -1;
    StartFrame = core::min_(core::max_(core::min_(begin, end), 0), maxFrame);
    EndFrame = core::min_(core::max_(core::max_(begin, end), StartFrame), maxFrame);
    setCurrentFrame(static_cast<f32>(StartFrame));
    return true;
}

void CAnimatedMeshSceneNode::setCurrentFrame(f32 frame)
{
    CurrentFrameNr = core::clamp(frame, static_cast<f32>(StartFrame), static_cast<f32>(EndFrame));
    // A still animation has no elapsed time to go back to.
    const f32 elapsed = FramesPerSecond != 0.0f ? (CurrentFrameNr - StartFrame) / FramesPerSecond : 0.0f;
    StartTime = getVirtualTime() - static_cast<u32>(core::truncateToS32(elapsed));
    beginTransition();
    takeFrameBox();
}

// Culling uses the box before the node is drawn, so a new mesh or frame brings its box at
// once. Bones that drive a skinned mesh make its box when it is drawn.
void CAnimatedMeshSceneNode::takeFrameBox()
{
    if (!Mesh)
        return;
    if (JointMode == EJM_CONTROL && skinnedMesh()) {
        Box = Mesh->getBoundingBox();
        return;
    }
    if (fetchFrameMesh())
        Box = FrameMesh->getBoundingBox();
}

// The mesh posed at the current frame, kept for drawing.
IMesh* CAnimatedMeshSceneNode::fetchFrameMesh()
{
    FrameMesh = Mesh->getMesh(core::truncateToS32(getFrameNr()), 255, StartFrame, EndFrame);
    LastFrameNr = CurrentFrameNr;
    return FrameMesh;
}

void CAnimatedMeshSceneNode::setAnimationSpeed(f32 framesPerSecond)
{
    FramesPerSecond = framesPerSecond * 0.001f;
}

f32 CAnimatedMeshSceneNode::getAnimationSpeed() const
{
    return FramesPerSecond / 0.001f;
}

void CAnimatedMeshSceneNode::setAnimationEndCallback(IAnimationEndReceiver* callback)
{
    if (callback)
        callback->grab();
    if (LoopCallBack)
        LoopCallBack->drop();
    LoopCallBack = callback;
}

f32 CAnimatedMeshSceneNode::buildFrameNr(u32 timeMs)
{
    const u32 elapsed = timeMs - StartTime;
    if (TransitionRate != 0.0f) {
        Transiting = static_cast<f32>(elapsed) * TransitionRate;
        if (Transiting > 1.0f) {
            TransitionRate = 0.0f;
            Transiting = 0.0f;
        }
    }
    if (StartFrame == EndFrame || FramesPerSecond == 0.0f)
        return static_cast<f32>(StartFrame);
    return Looping ? loopingFrame(elapsed) : finiteFrame(elapsed);
}

// A loop shorter than one millisecond stays on its start frame.
f32 CAnimatedMeshSceneNode::loopingFrame(u32 elapsed) const
{
    const s32 length = core::truncateToS32((EndFrame - StartFrame) / FramesPerSecond);
    const u32 loopLength = static_cast<u32>(length < 0 ? -static_cast<s64>(length) : length);
    if (loopLength == 0)
        return static_cast<f32>(StartFrame);
    const f32 into = static_cast<f32>(elapsed % loopLength);
    if (FramesPerSecond > 0.0f)
        return StartFrame + into * FramesPerSecond;
    return EndFrame - into * -FramesPerSecond;
}

// Stops at the end of the loop and tells the receiver every time the end is reached.
f32 CAnimatedMeshSceneNode::finiteFrame(u32 elapsed)
{
    f32 frame;
    bool ended;
    if (FramesPerSecond > 0.0f) {
        frame = StartFrame + elapsed * FramesPerSecond;
        ended = frame > EndFrame;
        if (ended)
            frame = static_cast<f32>(EndFrame);
    } else {
        frame = EndFrame - elapsed * -FramesPerSecond;
        ended = frame < StartFrame;
        if (ended)
            frame = static_cast<f32>(StartFrame);
    }
    if (ended && LoopCallBack)
        LoopCallBack->onAnimationEnd(this);
    return frame;
}

void CAnimatedMeshSceneNode::onAnimate(u32 timeMs)
{
    CurrentFrameNr = buildFrameNr(timeMs);
    ISceneNode::onAnimate(timeMs);
}

// ---- drawing --------------------------------------------------------------------------

bool CAnimatedMeshSceneNode::isTransparent(const video::SMaterial& material) const
{
    return video::isTransparentMaterial(SceneManager->getVideoDriver(), material);
}

void CAnimatedMeshSceneNode::onRegisterSceneNode()
{
    if (!IsVisible)
        return;
    PassCount = 0;
    registerForMaterialPasses(SceneManager, this, Materials.size(),
                              [this](u32 i) { return isTransparent(Materials[i]); });
    ISceneNode::onRegisterSceneNode();
}

IMesh* CAnimatedMeshSceneNode::getMeshForCurrentFrame()
{
    if (CSkinnedMesh* skinned = skinnedMesh()) {
        poseSkinnedMesh(skinned);
        FrameMesh = skinned;
    } else if (!FrameMesh || std::fabs(LastFrameNr - CurrentFrameNr) > FrameTolerance) {
        return fetchFrameMesh();
    }
    LastFrameNr = CurrentFrameNr;
    return FrameMesh;
}

void CAnimatedMeshSceneNode::poseSkinnedMesh(CSkinnedMesh* skinned)
{
    if (JointMode == EJM_CONTROL)
        skinned->copyNodesToJoints(JointChildSceneNodes);
    else
        skinned->evaluateFrame(getFrameNr(), 1.0f);
    skinned->applySkinning();
    if (JointMode == EJM_READ) {
        skinned->copyJointsToNodes(JointChildSceneNodes);
        updateBoneSubtrees();
    }
    if (JointMode == EJM_CONTROL)
        skinned->updateBoundingBox();
}

void CAnimatedMeshSceneNode::updateBoneSubtrees()
{
    for (u32 i = 0; i < JointChildSceneNodes.size(); ++i) {
        IBoneSceneNode* bone = JointChildSceneNodes[i];
        if (bone && bone->getParent() == this)
            bone->updateAbsolutePositionOfAllChildren();
    }
}

void CAnimatedMeshSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!Mesh || !driver)
        return;

    const bool transparentPass = SceneManager->getSceneNodeRenderPass() == ERP_TRANSPARENT;
    ++PassCount;

    IMesh* mesh = getMeshForCurrentFrame();
    if (mesh)
        Box = mesh->getBoundingBox();

    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    if (Shadow && PassCount == 1)
        Shadow->updateShadowVolumes();

    if (mesh)
        drawBuffers(driver, mesh, transparentPass);
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);

    if (mesh && DebugDataVisible && PassCount == 1)
        drawDebugData(driver, mesh);
}

void CAnimatedMeshSceneNode::setBufferTransform(video::IVideoDriver* driver, const IMeshBuffer* buffer,
                                                bool skinned)
{
    if (RenderFromIdentity)
        driver->setTransform(video::ETS_WORLD, core::matrix4());
    else if (skinned)
        driver->setTransform(video::ETS_WORLD,
                             AbsoluteTransformation * static_cast<const SSkinMeshBuffer*>(buffer)->Transformation);
}

void CAnimatedMeshSceneNode::drawBuffers(video::IVideoDriver* driver, IMesh* mesh, bool transparentPass)
{
    const bool skinned = skinnedMesh() != nullptr;
    const bool halfTransparent = (DebugDataVisible & EDD_HALF_TRANSPARENT) && PassCount == 1;
    const u32 count = core::min_(mesh->getMeshBufferCount(), Materials.size());
    for (u32 i = 0; i < count; ++i) {
        const IMeshBuffer* buffer = mesh->getMeshBuffer(i);
        if (!buffer)
            continue;
        video::SMaterial material = Materials[i];
        if (halfTransparent)
            material.MaterialType = video::EMT_TRANSPARENT_ADD_COLOR;
        else if (isTransparent(material) != transparentPass)
            continue;
        setBufferTransform(driver, buffer, skinned);
        driver->setMaterial(material);
        driver->drawMeshBuffer(buffer);
    }
}

void CAnimatedMeshSceneNode::drawDebugData(video::IVideoDriver* driver, IMesh* mesh)
{
    const bool skinned = skinnedMesh() != nullptr;
    video::SMaterial debugMaterial;
    debugMaterial.Lighting = false;
    driver->setMaterial(debugMaterial);

    if (DebugDataVisible & EDD_NORMALS)
        drawNormals(driver, mesh, skinned);

    debugMaterial.ZBuffer = 0;
    driver->setMaterial(debugMaterial);

    if (DebugDataVisible & EDD_BBOX)
        driver->draw3DBox(Box, video::SColor(0xFFFFFFFF));

    if (DebugDataVisible & EDD_BUFFER_BBOXES) {
        for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
            const IMeshBuffer* buffer = mesh->getMeshBuffer(i);
            if (!buffer)
                continue;
            if (skinned)
                setBufferTransform(driver, buffer, true);
            driver->draw3DBox(buffer->getBoundingBox(), BufferBoxColour);
        }
        driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    }

    if (DebugDataVisible & EDD_SKELETON)
        drawSkeleton(driver);

    if (DebugDataVisible & EDD_WIRE_OVERLAY) {
        debugMaterial.Wireframe = true;
        debugMaterial.ZBuffer = 1;
        driver->setMaterial(debugMaterial);
        for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
            const IMeshBuffer* buffer = mesh->getMeshBuffer(i);
            if (!buffer)
                continue;
            setBufferTransform(driver, buffer, skinned);
            driver->drawMeshBuffer(buffer);
        }
        driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    }
}

void CAnimatedMeshSceneNode::drawNormals(video::IVideoDriver* driver, IMesh* mesh, bool skinned)
{
    IMesh* arrow = debugNormalArrow(SceneManager);
    if (!arrow)
        return;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        if (!buffer)
            continue;
        const core::matrix4 placement = skinned
            ? AbsoluteTransformation * static_cast<const SSkinMeshBuffer*>(buffer)->Transformation
            : AbsoluteTransformation;
        drawNormalArrows(driver, arrow, buffer, placement);
    }
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
}

void CAnimatedMeshSceneNode::drawSkeleton(video::IVideoDriver* driver)
{
    if (const CSkinnedMesh* skinned = skinnedMesh()) {
        const core::array<ISkinnedMesh::SJoint*>& joints = skinned->getJointList();
        for (u32 j = 0; j < joints.size(); ++j) {
            const core::vector3df from = joints[j]->GlobalAnimatedMatrix.getTranslation();
            for (u32 c = 0; c < joints[j]->Children.size(); ++c)
                driver->draw3DLine(from, joints[j]->Children[c]->GlobalAnimatedMatrix.getTranslation(),
                                   SkeletonColour);
        }
        return;
    }
    if (Mesh->getMeshType() != EAMT_MD3)
        return;
    IAnimatedMesh* arrowMesh =
        SceneManager->addArrowMesh(TagArrowMeshName, 0xFF0000FF, 0xFF000088, 4, 8, 5.0f, 4.0f, 0.5f, 1.0f);
    if (!arrowMesh)
        arrowMesh = SceneManager->getMesh(TagArrowMeshName);
    IMesh* arrow = arrowMesh ? arrowMesh->getMesh(0) : nullptr;
    SMD3QuaterionTagList* tags = static_cast<IAnimatedMeshMD3*>(Mesh)->getTags(core::truncateToS32(getFrameNr()),
                                                                               255, StartFrame, EndFrame);
    if (!arrow || !tags)
        return;
    for (u32 t = 0; t < tags->size(); ++t) {
        core::matrix4 placement = (*tags)[t].rotation.getMatrix();
        placement.setTranslation((*tags)[t].position);
        drawMeshAt(driver, arrow, placement);
    }
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
}

// ---- shadow ---------------------------------------------------------------------------

IShadowVolumeSceneNode* CAnimatedMeshSceneNode::addShadowVolumeSceneNode(IMesh* shadowMesh, s32 id,
                                                                         bool zfailMethod, f32 infinity)
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!driver || !driver->queryFeature(video::EVDF_STENCIL_BUFFER))
        return nullptr;
    if (Shadow) {
        logText("This node already has a shadow.", LOG_WARNING);
        return nullptr;
    }
    Shadow = new CShadowVolumeSceneNode(shadowMesh ? shadowMesh : Mesh, this, SceneManager, id, zfailMethod,
                                        infinity);
    return Shadow;
}

bool CAnimatedMeshSceneNode::removeChild(ISceneNode* child, ISceneChangeListener* listener)
{
    s32 boneIndex = -1;
    for (u32 i = 0; i < JointChildSceneNodes.size() && boneIndex < 0; ++i) {
        if (JointChildSceneNodes[i] && static_cast<ISceneNode*>(JointChildSceneNodes[i]) == child)
            boneIndex = static_cast<s32>(i);
    }
    if (child && child == Shadow) {
        Shadow->drop();
        Shadow = nullptr;
    }
    if (!ISceneNode::removeChild(child, listener))
        return false;
    if (boneIndex >= 0) {
        JointChildSceneNodes[boneIndex]->drop();
        JointChildSceneNodes[boneIndex] = nullptr;
    }
    return true;
}

// ---- joints ---------------------------------------------------------------------------

u32 CAnimatedMeshSceneNode::getJointCount() const
{
    const CSkinnedMesh* skinned = skinnedMesh();
    return skinned ? skinned->getJointCount() : 0;
}

void CAnimatedMeshSceneNode::checkJoints()
{
    CSkinnedMesh* skinned = skinnedMesh();
    if (!skinned || JointsUsed)
        return;
    skinned->createBoneNodes(JointChildSceneNodes, this, SceneManager);
    // The node keeps its own hold, so an entry never dangles.
    for (u32 i = 0; i < JointChildSceneNodes.size(); ++i)
        JointChildSceneNodes[i]->grab();
    skinned->copyJointsToNodes(JointChildSceneNodes);
    JointsUsed = true;
    JointMode = EJM_READ;
}

IBoneSceneNode* CAnimatedMeshSceneNode::getJointNode(u32 index)
{
    if (!skinnedMesh()) {
        logText("No mesh, or mesh not of skinned mesh type", LOG_WARNING);
        return nullptr;
    }
    checkJoints();
    if (index >= JointChildSceneNodes.size()) {
        logText("Joint not loaded into node", LOG_WARNING);
        return nullptr;
    }
    return JointChildSceneNodes[index];
}

IBoneSceneNode* CAnimatedMeshSceneNode::getJointNode(const c8* name)
{
    CSkinnedMesh* skinned = skinnedMesh();
    if (!skinned) {
        logText("No mesh, or mesh not of skinned mesh type", LOG_WARNING);
        return nullptr;
    }
    checkJoints();
    const s32 index = skinned->findJointIndex(name);
    if (index < 0) {
        logTextWithHint("Joint with specified name not found in skinned mesh.", name ? name : "", LOG_WARNING);
        return nullptr;
    }
    if (static_cast<u32>(index) >= JointChildSceneNodes.size()) {
        logTextWithHint("Joint was found in mesh, but is not loaded into node", name, LOG_WARNING);
        return nullptr;
    }
    return getJointNode(static_cast<u32>(index));
}

void CAnimatedMeshSceneNode::setJointMode(E_JOINT_MODE mode)
{
    checkJoints();
    JointMode = mode;
}

void CAnimatedMeshSceneNode::setTransitionTime(f32 seconds)
{
    if (seconds == 0.0f)
        return;
    checkJoints();
    setJointMode(EJM_CONTROL);
    TransitionTime = static_cast<u32>(core::truncateToS32(std::floor(seconds * 1000.0f)));
}

void CAnimatedMeshSceneNode::beginTransition()
{
    if (!JointsUsed)
        return;
    if (TransitionTime != 0) {
        if (PretransitingSave.size() < JointChildSceneNodes.size())
            PretransitingSave.set_used(JointChildSceneNodes.size());
        for (u32 i = 0; i < JointChildSceneNodes.size(); ++i) {
            if (JointChildSceneNodes[i])
                PretransitingSave[i] = JointChildSceneNodes[i]->getRelativeTransformation();
        }
        TransitionRate = 1.0f / TransitionTime;
    }
    Transiting = 0.0f;
}

void CAnimatedMeshSceneNode::animateJoints(bool calculateAbsolutePositions)
{
    checkJoints();
    CSkinnedMesh* skinned = skinnedMesh();
    if (!skinned || JointChildSceneNodes.empty())
        return;

    skinned->copyNodeHintsToJoints(JointChildSceneNodes);
    skinned->evaluateFrame(getFrameNr(), 1.0f);
    skinned->copyJointsToNodes(JointChildSceneNodes);
    if (TransitionRate != 0.0f)
        blendBonesFromSavedPose();
    if (calculateAbsolutePositions)
        updateBoneSubtrees();
}

// Position and rotation run from the pose saved when the transition began towards the
// current one; scale is not blended.
void CAnimatedMeshSceneNode::blendBonesFromSavedPose()
{
    if (PretransitingSave.size() < JointChildSceneNodes.size())
        PretransitingSave.set_used(JointChildSceneNodes.size());
    for (u32 i = 0; i < JointChildSceneNodes.size(); ++i) {
        IBoneSceneNode* bone = JointChildSceneNodes[i];
        if (!bone)
            continue;
        const core::matrix4& saved = PretransitingSave[i];
        bone->setPosition(saved.getTranslation() * (1.0f - Transiting) + bone->getPosition() * Transiting);

        const core::quaternion from = quaternionFromDegrees(saved.getRotationDegrees());
        const core::quaternion to = quaternionFromDegrees(bone->getRotation());
        core::quaternion blended;
        blended.slerp(from, to, Transiting);
        core::vector3df euler;
        blended.toEulerRadians(euler);
        bone->setRotation(euler * RadiansToDegrees);
    }
}

// ---- MD2 and MD3 ----------------------------------------------------------------------

bool CAnimatedMeshSceneNode::setMD2Animation(E_MD2_ANIMATION_TYPE animation)
{
    if (!Mesh || Mesh->getMeshType() != EAMT_MD2 || animation < 0 || animation >= EMAT_COUNT)
        return false;
    s32 begin = 0, end = 0, speed = 0;
    static_cast<IAnimatedMeshMD2*>(Mesh)->getFrameRange(animation, begin, end, speed);
    setAnimationSpeed(static_cast<f32>(speed));
    setFrameLoop(begin, end);
    return true;
}

bool CAnimatedMeshSceneNode::setMD2Animation(const c8* animationName)
{
    if (!Mesh || Mesh->getMeshType() != EAMT_MD2)
        return false;
    s32 begin = 0, end = 0, speed = 0;
    if (!static_cast<IAnimatedMeshMD2*>(Mesh)->getFrameRange(animationName, begin, end, speed))
        return false;
    setAnimationSpeed(static_cast<f32>(speed));
    setFrameLoop(begin, end);
    return true;
}

void CAnimatedMeshSceneNode::updateAbsolutePosition()
{
    ISceneNode::updateAbsolutePosition();
    if (Mesh && Mesh->getMeshType() == EAMT_MD3)
        updateMD3Tags();
}

// The mesh's tags of the current frame, placed after the parent's tag and this node's own
// relative transform.
void CAnimatedMeshSceneNode::updateMD3Tags()
{
    core::vector3df parentPosition;
    core::quaternion parentRotation;
    if (Parent && Parent->getType() == ESNT_ANIMATED_MESH) {
        const SMD3QuaterionTag* tag = static_cast<IAnimatedMeshSceneNode*>(Parent)->getMD3TagTransformation(Tagname);
        if (tag) {
            parentPosition = tag->position;
            parentRotation = tag->rotation;
        }
    }
    const core::vector3df relativePosition = RelativeTranslation;
    const core::quaternion relativeRotation = quaternionFromDegrees(RelativeRotation);

    SMD3QuaterionTagList* tags = static_cast<IAnimatedMeshMD3*>(Mesh)->getTags(core::truncateToS32(getFrameNr()),
                                                                               255, StartFrame, EndFrame);
    if (!tags)
        return;
    AbsoluteTagList.Container.set_used(tags->size());
    for (u32 i = 0; i < tags->size(); ++i) {
        SMD3QuaterionTag& entry = AbsoluteTagList[i];
        // The names let getMD3TagTransformation find the tags; unchanged names are not copied.
        if (entry.Name != (*tags)[i].Name)
            entry.Name = (*tags)[i].Name;
        entry.position = parentPosition + (*tags)[i].position + relativePosition;
        entry.rotation = parentRotation * (*tags)[i].rotation * relativeRotation;
    }
}

const SMD3QuaterionTag* CAnimatedMeshSceneNode::getMD3TagTransformation(const core::stringc& tagname)
{
    if (SMD3QuaterionTag* tag = AbsoluteTagList.get(tagname.c_str()))
        return tag;
    AbsoluteTagList.Container.push_back(SMD3QuaterionTag(tagname, AbsoluteTransformation.getTranslation(),
                                                         core::quaternion(AbsoluteTransformation)));
    return &AbsoluteTagList.Container.getLast();
}

// ---- cloning and attributes -----------------------------------------------------------

// The clone starts without bone nodes and makes its own at its first joint operation.
ISceneNode* CAnimatedMeshSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager,
                                          ISceneChangeListener* /*listener*/)
{
    CAnimatedMeshSceneNode* copy =
        new CAnimatedMeshSceneNode(Mesh, newParent ? newParent : Parent, newManager ? newManager : SceneManager, ID,
                                   RelativeTranslation, RelativeRotation, RelativeScale);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copy->Materials = Materials;
        copy->Box = Box;
        copy->StartTime = StartTime;
        copy->StartFrame = StartFrame;
        copy->EndFrame = EndFrame;
        copy->FramesPerSecond = FramesPerSecond;
        copy->CurrentFrameNr = CurrentFrameNr;
        copy->TransitionTime = TransitionTime;
        copy->TransitionRate = TransitionRate;
        copy->Transiting = Transiting;
        copy->Looping = Looping;
        copy->ReadOnlyMaterials = ReadOnlyMaterials;
        copy->RenderFromIdentity = RenderFromIdentity;
        copy->PassCount = PassCount;
        copy->Tagname = Tagname;
        copy->AbsoluteTagList = AbsoluteTagList;
        copy->setAnimationEndCallback(LoopCallBack);
        if (Shadow) {
            Shadow->grab();
            copy->Shadow = Shadow;
        }
    });
}

void CAnimatedMeshSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    if (!out)
        return;
    IMeshCache* cache = SceneManager ? SceneManager->getMeshCache() : nullptr;
    const c8* meshName = cache && Mesh ? cache->getMeshName(Mesh) : nullptr;
    out->addString("Mesh", meshName ? meshName : "");
    out->addBool("Looping", Looping);
    out->addBool("ReadOnlyMaterials", ReadOnlyMaterials);
    out->addFloat("FramesPerSecond", FramesPerSecond);
}

void CAnimatedMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    ISceneNode::deserializeAttributes(in, options);
    if (!in)
        return;
    const core::stringc meshName = in->getAttributeAsString("Mesh");
    Looping = in->getAttributeAsBool("Looping");
    ReadOnlyMaterials = in->getAttributeAsBool("ReadOnlyMaterials");
    FramesPerSecond = in->getAttributeAsFloat("FramesPerSecond");

    IMeshCache* cache = SceneManager ? SceneManager->getMeshCache() : nullptr;
    const c8* currentName = cache && Mesh ? cache->getMeshName(Mesh) : nullptr;
    if (meshName.size() == 0 || (currentName && meshName == currentName))
        return;
    if (IAnimatedMesh* mesh = SceneManager->getMesh(meshName.c_str()))
        setMesh(mesh);
}

} // namespace scene
} // namespace tarn
