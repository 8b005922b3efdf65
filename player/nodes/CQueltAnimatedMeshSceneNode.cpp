#include "player/nodes/CQueltAnimatedMeshSceneNode.h"

#include "engine/core/tarnArray.h"
#include "engine/core/tarnMath.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/meshes/CSkinnedMesh.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/queltNodeAttributes.h"

namespace tarn {
namespace scene {

namespace {

const c8* const ANIMATION_ATTRIBUTE = "Animation";
// The literals behind the named ranges.
const c8* const EDIT_LITERAL = "<edit>";
const c8* const ALL_LITERAL = "All";
const c8* const NONE_LITERAL = "None";

} // namespace

CQueltAnimatedMeshSceneNode::CQueltAnimatedMeshSceneNode(ISceneChangeListener* /*listener*/, IAnimatedMesh* mesh,
                                                         ISceneNode* parent, ISceneManager* manager, s32 id,
                                                         const core::vector3df& position,
                                                         const core::vector3df& rotation,
                                                         const core::vector3df& scale)
    : CAnimatedMeshSceneNode(nullptr, parent, manager, id, position, rotation, scale)
{
    setMesh(mesh);
}

E_SCENE_NODE_TYPE CQueltAnimatedMeshSceneNode::getType() const
{
    return static_cast<E_SCENE_NODE_TYPE>(ESNT_AUTHORED_ANIMATED_MESH);
}

void CQueltAnimatedMeshSceneNode::setMesh(IAnimatedMesh* mesh)
{
    if (!mesh)
        return;
    CAnimatedMeshSceneNode::setMesh(mesh);
    if (IMesh* frame = mesh->getMesh(0, 0, -1, -1)) {
        for (u32 i = 0; i < frame->getMeshBufferCount() && i < Materials.size(); ++i) {
            if (!frame->getMeshBuffer(i))
                Materials[i] = video::SMaterial();
        }
    }
    const CSkinnedMesh* skinned = skinnedMesh();
    if (skinned && skinned->getAnimationSpeed() != 0.f)
        setAnimationSpeed(skinned->getAnimationSpeed());
}

void CQueltAnimatedMeshSceneNode::clampLoop(s32 begin, s32 end, s32& start, s32& stop) const
{
    const s32 last = static_cast<s32>(Mesh->getFrameCount()) - 1;
    start = core::min_(core::max_(core::min_(begin, end), 0), last);
    stop = core::min_(core::max_(core::max_(begin, end), start), last);
}

bool CQueltAnimatedMeshSceneNode::setFrameLoop(s32 begin, s32 end)
{
    if (!Mesh)
        return false;
    s32 start;
    s32 stop;
    clampLoop(begin, end, start, stop);
    if (start != StartFrame || stop != EndFrame) {
        StartFrame = start;
        EndFrame = stop;
        setCurrentFrame(static_cast<f32>(StartFrame));
    }
    return true;
}

void CQueltAnimatedMeshSceneNode::setAnimationSpeed(f32 framesPerMs)
{
    FramesPerSecond = framesPerMs;
}

f32 CQueltAnimatedMeshSceneNode::getAnimationSpeed() const
{
    return FramesPerSecond;
}

const SMD3QuaterionTag* CQueltAnimatedMeshSceneNode::getMD3TagTransformation(const core::stringc& /*tagname*/)
{
    return nullptr;
}

void CQueltAnimatedMeshSceneNode::updateAbsolutePosition()
{
    ISceneNode::updateAbsolutePosition();
}

ISceneNode* CQueltAnimatedMeshSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager,
                                               ISceneChangeListener* listener)
{
    CQueltAnimatedMeshSceneNode* copy = new CQueltAnimatedMeshSceneNode(
        listener, Mesh, newParent ? newParent : Parent, newManager ? newManager : SceneManager, ID,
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
        copy->JointMode = JointMode;
        copy->TransitionTime = TransitionTime;
        copy->Looping = Looping;
        copy->ReadOnlyMaterials = ReadOnlyMaterials;
        copy->RenderFromIdentity = RenderFromIdentity;
        copy->setAnimationEndCallback(LoopCallBack);
    });
}

// ---- binary form --------------------------------------------------------------------------

void CQueltAnimatedMeshSceneNode::serialize(CQueltSerializer* writer)
{
    writer->writeBox3df(Box);
    writer->writeBool(ReadOnlyMaterials);
    writer->writeS32(0);
    writer->writeS32(StartFrame);
    writer->writeS32(EndFrame);
    writer->writeF32(FramesPerSecond);
    writer->writeU8(static_cast<s32>(JointMode & 0xFF));
    writer->writeBool(Looping);
    writer->writeS32(0);
    writer->writeSkinnedMeshReference(Mesh);
}

// A mesh name the mesh cache does not know leaves the node without mesh.
void CQueltAnimatedMeshSceneNode::deserialize(CQueltDeserializer* reader)
{
    reader->readBox3df(Box);
    ReadOnlyMaterials = reader->readBool();
    reader->readS32();
    const s32 start = reader->readS32();
    const s32 end = reader->readS32();
    const f32 speed = reader->readF32();
    JointMode = static_cast<u32>(static_cast<s32>(static_cast<s8>(reader->readU8())));
    Looping = reader->readBool();
    reader->readS32();
    setMesh(reader->readMeshReference());
    setFrameLoop(start, end);
    FramesPerSecond = speed;
}

// ---- attributes ---------------------------------------------------------------------------

void CQueltAnimatedMeshSceneNode::clampedRange(s32 index, s32& start, s32& stop) const
{
    const ISkinnedMesh::SNamedAnimationRange* range = skinnedMesh()->getNamedAnimation(index);
    clampLoop(core::truncateToS32(range->Begin), core::truncateToS32(range->End), start, stop);
}

s32 CQueltAnimatedMeshSceneNode::rangeCount() const
{
    const CSkinnedMesh* skinned = skinnedMesh();
    return skinned ? static_cast<s32>(skinned->getNamedAnimationCount()) : 0;
}

s32 CQueltAnimatedMeshSceneNode::findPlayedRange() const
{
    for (s32 i = 0; i < rangeCount(); ++i) {
        s32 start;
        s32 stop;
        clampedRange(i, start, stop);
        if (start == StartFrame && stop == EndFrame)
            return i;
    }
    return -1;
}

void CQueltAnimatedMeshSceneNode::buildAnimationLiterals(core::array<const c8*>& literals) const
{
    for (s32 i = 0; i < rangeCount(); ++i)
        literals.push_back(skinnedMesh()->getNamedAnimation(i)->Name.c_str());
    literals.push_back(EDIT_LITERAL);
    literals.push_back(ALL_LITERAL);
    literals.push_back(NONE_LITERAL);
    literals.push_back(nullptr);
}

void CQueltAnimatedMeshSceneNode::serializeAttributes(io::IAttributes* out,
                                                      io::SAttributeExchangeOptions* options) const
{
    if (wantsEngineForm(options)) {
        CAnimatedMeshSceneNode::serializeAttributes(out, options);
        return;
    }
    serializeCommonAttributes(this, out);
    if (!out)
        return;
    out->addBool("Looping", Looping);
    out->addFloat("FramesPerSecond", FramesPerSecond * 1000.f);
    core::array<const c8*> literals;
    buildAnimationLiterals(literals);
    const s32 played = findPlayedRange();
    const c8* value = played >= 0 ? literals[static_cast<u32>(played)]
                                  : (StartFrame == EndFrame ? NONE_LITERAL : ALL_LITERAL);
    out->addEnum(ANIMATION_ATTRIBUTE, value, literals.pointer());
}

void CQueltAnimatedMeshSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    if (wantsEngineForm(options)) {
        ISceneNode::deserializeAttributes(in, options);
        return;
    }
    if (!in)
        return;
    deserializeCommonAttributes(this, in);
    Looping = in->getAttributeAsBool("Looping");
    FramesPerSecond = in->getAttributeAsFloat("FramesPerSecond") * 0.001f;
    if (!in->existsAttribute(ANIMATION_ATTRIBUTE))
        return;
    core::array<const c8*> literals;
    buildAnimationLiterals(literals);
    playAnimationLiteral(in->getAttributeAsEnumeration(ANIMATION_ATTRIBUTE, literals.pointer()));
}

// A named range, "All" (skinned meshes only) or "None"; "<edit>" changes nothing.
void CQueltAnimatedMeshSceneNode::playAnimationLiteral(s32 index)
{
    const s32 ranges = rangeCount();
    if (index >= 0 && index < ranges) {
        if (index == findPlayedRange())
            return;
        const ISkinnedMesh::SNamedAnimationRange* range = skinnedMesh()->getNamedAnimation(index);
        if (range->FramesPerSecond != 0.f)
            setAnimationSpeed(range->FramesPerSecond);
        setFrameLoop(core::truncateToS32(range->Begin), core::truncateToS32(range->End));
    } else if (index == ranges + 2) {
        setFrameLoop(0, 0);
    } else if (index == ranges + 1 && skinnedMesh()) {
        const s32 last = static_cast<s32>(Mesh->getFrameCount()) - 1;
        if (StartFrame == 0 && (EndFrame == last || EndFrame == last - 1))
            return;
        if (skinnedMesh()->getAnimationSpeed() != 0.f)
            setAnimationSpeed(skinnedMesh()->getAnimationSpeed());
        setFrameLoop(0, last);
    }
}

} // namespace scene
} // namespace tarn
