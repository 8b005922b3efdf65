#include "engine/scene/meshes/CSkinnedMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <unordered_set>

#include "engine/core/tarnLog.h"
#include "engine/core/tarnMap.h"
#include "engine/scene/prefetchSceneNode.h"
#include "engine/scene/meshes/vertexTypeTraits.h"

namespace tarn {
namespace scene {

namespace {

const f32 KeyValueTolerance = 0.000001f;
// How many weights ahead skinning asks for the next weights' memory, and how many lines of the
// next joint's weights it asks for before a joint.
const u32 WeightPrefetchDistance = 32;
const u32 ChildWeightLines = 8;

bool sameKeyValue(const core::vector3df& a, const core::vector3df& b)
{
    return std::fabs(a.X - b.X) <= KeyValueTolerance && std::fabs(a.Y - b.Y) <= KeyValueTolerance
        && std::fabs(a.Z - b.Z) <= KeyValueTolerance;
}

bool sameKeyValue(const core::quaternion& a, const core::quaternion& b)
{
    return a.X == b.X && a.Y == b.Y && a.Z == b.Z && a.W == b.W;
}

core::vector3df& keyValue(ISkinnedMesh::SPositionKey& key) { return key.position; }
core::vector3df& keyValue(ISkinnedMesh::SScaleKey& key) { return key.scale; }
core::quaternion& keyValue(ISkinnedMesh::SRotationKey& key) { return key.rotation; }
const core::vector3df& keyValue(const ISkinnedMesh::SPositionKey& key) { return key.position; }
const core::vector3df& keyValue(const ISkinnedMesh::SScaleKey& key) { return key.scale; }
const core::quaternion& keyValue(const ISkinnedMesh::SRotationKey& key) { return key.rotation; }

// Whether the weight's buffer and vertex exist (weights made or changed after set-up may name
// none).
bool namesVertex(const ISkinnedMesh::SWeight& weight, const core::array<SSkinMeshBuffer*>& buffers)
{
    return weight.buffer_id < buffers.size() && weight.vertex_id < buffers[weight.buffer_id]->getVertexCount();
}

// A skin buffer's vertices and their moved flags as strided runs, so that a pass over many
// weights finds each vertex without a call. A buffer id that names no buffer gives a run
// without vertices.
class CVertexRun
{
public:
    CVertexRun(const core::array<SSkinMeshBuffer*>& buffers, core::array<core::array<bool>>& movedFlags, u16 id)
        : Id(id)
    {
        if (id >= buffers.size() || id >= movedFlags.size())
            return;
        Buffer = buffers[id];
        First = static_cast<u8*>(Buffer->getVertices());
        Stride = vertexStride(Buffer->getVertexType());
        Moved = movedFlags[id].pointer();
        Count = std::min(Buffer->getVertexCount(), movedFlags[id].size());
    }

    u16 id() const { return Id; }
    bool holds(u32 i) const { return i < Count; }
    SSkinMeshBuffer* buffer() const { return Buffer; }
    // The standard part of vertex i.
    video::S3DVertex* vertex(u32 i) const
    {
        return reinterpret_cast<video::S3DVertex*>(First + static_cast<std::size_t>(i) * Stride);
    }
    bool& moved(u32 i) const { return Moved[i]; }

private:
    u16 Id;
    SSkinMeshBuffer* Buffer = nullptr;
    u8* First = nullptr;
    std::size_t Stride = 0;
    bool* Moved = nullptr;
    u32 Count = 0;
};

// Drops the middle of three equal keys, then keys whose frame does not grow, then gives the
// list a key at frame 0 and one at lastFrame.
template <class Key>
void cleanKeyList(core::array<Key>& keys, f32 lastFrame)
{
    for (u32 i = 0; i + 2 < keys.size();) {
        if (sameKeyValue(keyValue(keys[i]), keyValue(keys[i + 1]))
            && sameKeyValue(keyValue(keys[i + 1]), keyValue(keys[i + 2])))
            keys.erase(i + 1);
        else
            ++i;
    }
    for (u32 i = 0; i + 1 < keys.size();) {
        if (keys[i + 1].frame <= keys[i].frame)
            keys.erase(i + 1);
        else
            ++i;
    }
    if (keys.empty())
        return;
    if (keys[0].frame != 0.0f) {
        Key first = keys[0];
        first.frame = 0.0f;
        keys.push_front(first);
    }
    if (keys.getLast().frame != lastFrame) {
        Key last = keys.getLast();
        last.frame = lastFrame;
        keys.push_back(last);
    }
}

// Keeps the weights that keep (which may change them) accepts, in their order; each moves
// at most once.
template <class Keep>
void keepWeights(core::array<ISkinnedMesh::SWeight>& weights, Keep keep)
{
    u32 kept = 0;
    for (u32 w = 0; w < weights.size(); ++w) {
        if (keep(weights[w]))
            weights[kept++] = weights[w];
    }
    if (kept < weights.size())
        weights.erase(kept, weights.size() - kept);
}

template <class Key>
void growToLastFrame(f32& lastFrame, const core::array<Key>& keys)
{
    if (!keys.empty() && keys.getLast().frame > lastFrame)
        lastFrame = keys.getLast().frame;
}

bool hasKeys(const ISkinnedMesh::SJoint* joint)
{
    return joint && (!joint->PositionKeys.empty() || !joint->ScaleKeys.empty() || !joint->RotationKeys.empty());
}

core::vector3df interpolateKeys(const core::vector3df& k, const core::vector3df& p, f32 d1, f32 d2)
{
    return k + (p - k) * (1.0f / (d2 + d1)) * d1;
}

core::quaternion interpolateKeys(const core::quaternion& k, const core::quaternion& p, f32 d1, f32 d2)
{
    core::quaternion result;
    result.slerp(k, p, d1 / (d1 + d2));
    return result;
}

// The index of the key to sample at frame, found from the hint first; -1 past the last key.
template <class Key>
s32 findKey(const core::array<Key>& keys, f32 frame, s32& hint)
{
    const s32 count = static_cast<s32>(keys.size());
    if (hint >= 0 && hint < count) {
        if (hint >= 1 && keys[hint - 1].frame < frame && frame <= keys[hint].frame)
            return hint;
        if (hint + 1 < count && keys[hint].frame < frame && frame <= keys[hint + 1].frame)
            return ++hint;
    }
    for (s32 i = 0; i < count; ++i) {
        if (frame <= keys[i].frame) {
            hint = i;
            return i;
        }
    }
    return -1;
}

template <class Key, class Value>
void sampleKeyList(const core::array<Key>& keys, f32 frame, u32 mode, Value& out, s32& hint)
{
    if (keys.empty())
        return;
    const s32 i = findKey(keys, frame, hint);
    if (i < 0)
        return;
    const Key& k = keys[i];
    if (mode == EIM_CONSTANT || i == 0) {
        out = keyValue(k);
    } else if (mode == EIM_LINEAR) {
        const Key& p = keys[i - 1];
        out = interpolateKeys(keyValue(k), keyValue(p), frame - k.frame, p.frame - frame);
    }
}

typedef core::map<const ISkinnedMesh::SJoint*, ISkinnedMesh::SJoint*> JointCopyMap;

// The copy of a source joint; a joint outside the source's joint list has none.
ISkinnedMesh::SJoint* copiedJoint(const JointCopyMap& copies, const ISkinnedMesh::SJoint* source)
{
    const JointCopyMap::Node* node = copies.find(source);
    if (!node)
        throw std::runtime_error("Item not found");
    return node->getValue();
}

// Text formatted with the C conventions into a fixed buffer.
template <class... Args>
void formatText(c8 (&buffer)[256], const c8* format, Args... args)
{
    std::snprintf(buffer, sizeof(buffer), format, args...);
}

} // namespace

CSkinnedMesh::CSkinnedMesh()
    : TargetBuffers(&LocalBuffers), IsAnimated(false), WeightsPrepared(false), LastKeyFrame(0.0f),
      FramesPerSecond(0.25f), LastEvaluatedFrame(0.0f), BoneControlUsed(false), TransformNormals(true),
      SkinningByHardware(false), KeyInterpolation(EIM_LINEAR)
{
}

CSkinnedMesh::~CSkinnedMesh()
{
    deleteJoints();
    dropBuffers();
}

void CSkinnedMesh::deleteJoints()
{
    for (u32 i = 0; i < OwnedJoints.size(); ++i)
        delete OwnedJoints[i];
    OwnedJoints.clear();
    AllJoints.clear();
    RootJoints.clear();
}

void CSkinnedMesh::dropBuffers()
{
    for (u32 i = 0; i < LocalBuffers.size(); ++i)
        LocalBuffers[i]->drop();
    LocalBuffers.clear();
}

// ---- mesh-level accessors ------------------------------------------------------------

IMeshBuffer* CSkinnedMesh::getMeshBuffer(const video::SMaterial& material) const
{
    for (u32 i = 0; i < LocalBuffers.size(); ++i) {
        if (!(LocalBuffers[i]->Material != material))
            return LocalBuffers[i];
    }
    return nullptr;
}

IMeshBuffer* CSkinnedMesh::getMeshBuffer(u32 index) const
{
    return index < LocalBuffers.size() ? LocalBuffers[index] : nullptr;
}

void CSkinnedMesh::setMaterialFlag(video::E_MATERIAL_FLAG flag, bool value)
{
    for (u32 i = 0; i < LocalBuffers.size(); ++i)
        LocalBuffers[i]->Material.setFlag(flag, value);
}

void CSkinnedMesh::setHardwareMappingHint(E_HARDWARE_MAPPING hint, E_BUFFER_TYPE buffer)
{
    for (u32 i = 0; i < LocalBuffers.size(); ++i)
        LocalBuffers[i]->setHardwareMappingHint(hint, buffer);
}

void CSkinnedMesh::setDirty(E_BUFFER_TYPE buffer)
{
    for (u32 i = 0; i < LocalBuffers.size(); ++i)
        LocalBuffers[i]->setDirty(buffer);
}

// A last key beyond the range of u32 (a file may put one there) gives the largest count.
u32 CSkinnedMesh::getFrameCount() const
{
    const f64 largest = 4294967295.0;
    if (!(LastKeyFrame > 0.0f))
        return 0;
    return LastKeyFrame >= largest ? 0xFFFFFFFFu : static_cast<u32>(std::floor(LastKeyFrame));
}

const c8* CSkinnedMesh::getJointName(u32 index) const
{
    return index < AllJoints.size() ? AllJoints[index]->Name.c_str() : nullptr;
}

s32 CSkinnedMesh::findJointIndex(const c8* name) const
{
    if (!name)
        return -1;
    for (u32 i = 0; i < AllJoints.size(); ++i) {
        if (AllJoints[i]->Name == name)
            return static_cast<s32>(i);
    }
    return -1;
}

// ---- creation ---------------------------------------------------------------------------

SSkinMeshBuffer* CSkinnedMesh::createSkinBuffer()
{
    SSkinMeshBuffer* buffer = new SSkinMeshBuffer(video::EVT_STANDARD);
    LocalBuffers.push_back(buffer);
    return buffer;
}

ISkinnedMesh::SJoint* CSkinnedMesh::createJoint(SJoint* parent)
{
    SJoint* joint = new SJoint;
    AllJoints.push_back(joint);
    OwnedJoints.push_back(joint);
    if (parent)
        parent->Children.push_back(joint);
    return joint;
}

ISkinnedMesh::SWeight* CSkinnedMesh::createWeight(SJoint* joint)
{
    if (!joint)
        return nullptr;
    joint->Weights.push_back(SWeight());
    return &joint->Weights.getLast();
}

ISkinnedMesh::SPositionKey* CSkinnedMesh::createPositionKey(SJoint* joint)
{
    if (!joint)
        return nullptr;
    joint->PositionKeys.push_back(SPositionKey{0.0f, core::vector3df(0, 0, 0)});
    return &joint->PositionKeys.getLast();
}

ISkinnedMesh::SScaleKey* CSkinnedMesh::createScaleKey(SJoint* joint)
{
    if (!joint)
        return nullptr;
    joint->ScaleKeys.push_back(SScaleKey{0.0f, core::vector3df(0, 0, 0)});
    return &joint->ScaleKeys.getLast();
}

ISkinnedMesh::SRotationKey* CSkinnedMesh::createRotationKey(SJoint* joint)
{
    if (!joint)
        return nullptr;
    joint->RotationKeys.push_back(SRotationKey{0.0f, core::quaternion()});
    return &joint->RotationKeys.getLast();
}

// ---- named animations -------------------------------------------------------------------

ISkinnedMesh::SNamedAnimationRange* CSkinnedMesh::getNamedAnimation(s32 index)
{
    if (index < 0 || static_cast<u32>(index) >= NamedAnimations.size())
        return nullptr;
    return &NamedAnimations[index];
}

ISkinnedMesh::SNamedAnimationRange* CSkinnedMesh::findNamedAnimation(const c8* name, bool ignoreCase)
{
    if (!name && !ignoreCase)
        return nullptr;
    const core::stringc wanted(name ? name : "");
    for (u32 i = 0; i < NamedAnimations.size(); ++i) {
        const core::stringc& candidate = NamedAnimations[i].Name;
        const bool matches = ignoreCase ? candidate.size() == wanted.size() && candidate.equalsIgnoreCase(wanted)
                                        : candidate == wanted;
        if (matches)
            return &NamedAnimations[i];
    }
    return nullptr;
}

ISkinnedMesh::SNamedAnimationRange* CSkinnedMesh::addNamedAnimation(const c8* name, f32 begin, f32 end)
{
    SNamedAnimationRange range;
    range.Name = name ? name : "";
    range.Begin = begin;
    range.End = end;
    NamedAnimations.push_back(range);
    return &NamedAnimations.getLast();
}

void CSkinnedMesh::removeNamedAnimation(s32 index)
{
    if (index >= 0 && static_cast<u32>(index) < NamedAnimations.size())
        NamedAnimations.erase(static_cast<u32>(index));
}

// ---- set-up -----------------------------------------------------------------------------

void CSkinnedMesh::finishSetup()
{
    LastEvaluatedFrame = -1.0f;
    for (u32 i = 0; i < LocalBuffers.size(); ++i)
        LocalBuffers[i]->recalculateBoundingBox();

    findRootJoints();
    for (u32 i = 0; i < AllJoints.size(); ++i)
        AllJoints[i]->AnimationSource = AllJoints[i];

    Vertices_Moved.clear();
    for (u32 i = 0; i < LocalBuffers.size(); ++i) {
        Vertices_Moved.push_back(core::array<bool>());
        Vertices_Moved.getLast().set_used(LocalBuffers[i]->getVertexCount());
    }
    clearMovedFlags();

    refreshAnimationState();
    if (IsAnimated) {
        for (u32 i = 0; i < AllJoints.size(); ++i)
            cleanKeys(AllJoints[i]);
    }

    for (u32 i = 0; i < RootJoints.size(); ++i)
        computeBindPoseMatrices(RootJoints[i], nullptr);
    moveAttachedBuffers();
    computeSetupBoundingBox();
}

void CSkinnedMesh::findRootJoints()
{
    if (AllJoints.empty() && RootJoints.empty())
        return;
    if (!RootJoints.empty()) {
        AllJoints = RootJoints;
        return;
    }
    std::unordered_set<const SJoint*> children;
    for (u32 j = 0; j < AllJoints.size(); ++j)
        for (u32 c = 0; c < AllJoints[j]->Children.size(); ++c)
            children.insert(AllJoints[j]->Children[c]);
    for (u32 i = 0; i < AllJoints.size(); ++i)
        if (children.count(AllJoints[i]) == 0)
            RootJoints.push_back(AllJoints[i]);
}

void CSkinnedMesh::refreshAnimationState()
{
    IsAnimated = false;
    for (u32 i = 0; i < AllJoints.size() && !IsAnimated; ++i)
        IsAnimated = hasKeys(AllJoints[i]->AnimationSource);
    for (u32 i = 0; i < AllJoints.size() && !IsAnimated; ++i)
        IsAnimated = !AllJoints[i]->Weights.empty();
    if (!IsAnimated)
        return;

    LastKeyFrame = 0.0f;
    for (u32 i = 0; i < AllJoints.size(); ++i) {
        const SJoint* source = AllJoints[i]->AnimationSource;
        if (!source)
            continue;
        growToLastFrame(LastKeyFrame, source->PositionKeys);
        growToLastFrame(LastKeyFrame, source->ScaleKeys);
        growToLastFrame(LastKeyFrame, source->RotationKeys);
    }

    if (!WeightsPrepared)
        prepareWeights();
}

void CSkinnedMesh::prepareWeights()
{
    WeightsPrepared = true;
    checkWeightIds();
    clearMovedFlags();
    linkWeightsToVertices();
    normalizeJointWeights();
}

// A weight naming a missing buffer or vertex moves vertex 0 of buffer 0 instead; when that
// vertex does not exist either, the weight is dropped.
void CSkinnedMesh::checkWeightIds()
{
    const bool fallbackExists = !LocalBuffers.empty() && LocalBuffers[0]->getVertexCount() > 0;
    for (u32 j = 0; j < AllJoints.size(); ++j) {
        keepWeights(AllJoints[j]->Weights, [this, fallbackExists](SWeight& weight) {
            if (weight.buffer_id >= LocalBuffers.size()) {
                logText("Skinned Mesh: Weight buffer id too large", LOG_WARNING);
            } else if (weight.vertex_id >= LocalBuffers[weight.buffer_id]->getVertexCount()) {
                logText("Skinned Mesh: Weight vertex id too large", LOG_WARNING);
            } else {
                return true;
            }
            weight.buffer_id = 0;
            weight.vertex_id = 0;
            return fallbackExists;
        });
    }
}

void CSkinnedMesh::linkWeightsToVertices()
{
    for (u32 j = 0; j < AllJoints.size(); ++j) {
        core::array<SWeight>& weights = AllJoints[j]->Weights;
        for (u32 w = 0; w < weights.size(); ++w) {
            SWeight& weight = weights[w];
            weight.Moved = &Vertices_Moved[weight.buffer_id][weight.vertex_id];
            const SSkinMeshBuffer* buffer = LocalBuffers[weight.buffer_id];
            weight.StaticPos = buffer->getPosition(weight.vertex_id);
            weight.StaticNormal = buffer->getNormal(weight.vertex_id);
        }
    }
}

void CSkinnedMesh::normalizeJointWeights()
{
    core::array<core::array<f32>> totals;
    for (u32 b = 0; b < LocalBuffers.size(); ++b) {
        totals.push_back(core::array<f32>());
        totals.getLast().set_used(LocalBuffers[b]->getVertexCount());
        for (u32 v = 0; v < totals.getLast().size(); ++v)
            totals.getLast()[v] = 0.0f;
    }

    for (u32 j = 0; j < AllJoints.size(); ++j) {
        core::array<SWeight>& weights = AllJoints[j]->Weights;
        keepWeights(weights, [](const SWeight& weight) { return weight.strength > 0.0f; });
        for (u32 w = 0; w < weights.size(); ++w)
            totals[weights[w].buffer_id][weights[w].vertex_id] += weights[w].strength;
    }

    for (u32 j = 0; j < AllJoints.size(); ++j) {
        core::array<SWeight>& weights = AllJoints[j]->Weights;
        for (u32 w = 0; w < weights.size(); ++w) {
            const f32 total = totals[weights[w].buffer_id][weights[w].vertex_id];
            if (total != 0.0f && total != 1.0f)
                weights[w].strength /= total;
        }
    }
}

void CSkinnedMesh::cleanKeys(SJoint* joint)
{
    cleanKeyList(joint->PositionKeys, LastKeyFrame);
    cleanKeyList(joint->ScaleKeys, LastKeyFrame);
    cleanKeyList(joint->RotationKeys, LastKeyFrame);
}

void CSkinnedMesh::computeBindPoseMatrices(SJoint* joint, const SJoint* parent)
{
    joint->GlobalMatrix = parent ? parent->GlobalMatrix * joint->LocalMatrix : joint->LocalMatrix;
    joint->LocalAnimatedMatrix = joint->LocalMatrix;
    joint->GlobalAnimatedMatrix = joint->GlobalMatrix;
    if (joint->GlobalInverseMatrix.isIdentity()) {
        joint->GlobalInverseMatrix = joint->GlobalMatrix;
        joint->GlobalInverseMatrix.makeInverse();
    }
    for (u32 i = 0; i < joint->Children.size(); ++i)
        computeBindPoseMatrices(joint->Children[i], joint);
}

// Buffers attached to a joint take its current pose as their placement.
void CSkinnedMesh::moveAttachedBuffers()
{
    for (u32 j = 0; j < AllJoints.size(); ++j) {
        const SJoint* joint = AllJoints[j];
        for (u32 a = 0; a < joint->AttachedMeshes.size(); ++a) {
            const u32 index = joint->AttachedMeshes[a];
            if (index < LocalBuffers.size())
                LocalBuffers[index]->Transformation = joint->GlobalAnimatedMatrix;
        }
    }
}

void CSkinnedMesh::computeSetupBoundingBox()
{
    if (LocalBuffers.empty()) {
        BoundingBox.reset(0, 0, 0);
        return;
    }
    for (u32 i = 0; i < LocalBuffers.size(); ++i) {
        core::aabbox3df box = LocalBuffers[i]->BoundingBox;
        LocalBuffers[i]->Transformation.transformBoxEx(box);
        if (i == 0) {
            BoundingBox = box;
        } else {
            BoundingBox.addInternalPoint(box.MinEdge);
            BoundingBox.addInternalPoint(box.MaxEdge);
        }
    }
}

void CSkinnedMesh::clearMovedFlags()
{
    for (u32 b = 0; b < Vertices_Moved.size(); ++b) {
        core::array<bool>& flags = Vertices_Moved[b];
        for (u32 v = 0; v < flags.size(); ++v)
            flags[v] = false;
    }
}

// ---- linking and copying ------------------------------------------------------------------

bool CSkinnedMesh::linkAnimationSource(ISkinnedMesh* other)
{
    bool allFound = true;
    for (u32 i = 0; i < AllJoints.size(); ++i) {
        SJoint* joint = AllJoints[i];
        joint->AnimationSource = nullptr;
        if (joint->Name.size() > 0 && other) {
            const core::array<SJoint*>& sources = other->getJointList();
            for (u32 s = 0; s < sources.size(); ++s) {
                if (sources[s]->Name == joint->Name)
                    joint->AnimationSource = sources[s];
            }
        }
        allFound = allFound && joint->AnimationSource;
    }
    refreshAnimationState();
    return allFound;
}

void CSkinnedMesh::copyFrom(ISkinnedMesh* other)
{
    if (!other)
        return;
    CSkinnedMesh* source = static_cast<CSkinnedMesh*>(other);

    dropBuffers();
    for (u32 i = 0; i < source->LocalBuffers.size(); ++i)
        createSkinBuffer()->copyFieldsFrom(*source->LocalBuffers[i]);
    TargetBuffers = &LocalBuffers;
    Vertices_Moved = source->Vertices_Moved;

    deleteJoints();
    JointCopyMap copies;
    for (u32 i = 0; i < source->AllJoints.size(); ++i) {
        const SJoint* from = source->AllJoints[i];
        SJoint* joint = createJoint(nullptr);
        *joint = *from;
        joint->Children.clear();
        joint->AnimationSource = joint;
        copies.insert(from, joint);
    }

    for (u32 i = 0; i < source->AllJoints.size(); ++i) {
        const SJoint* from = source->AllJoints[i];
        SJoint* joint = copiedJoint(copies, from);
        for (u32 c = 0; c < from->Children.size(); ++c)
            joint->Children.push_back(copiedJoint(copies, from->Children[c]));
    }
    for (u32 i = 0; i < source->RootJoints.size(); ++i)
        RootJoints.push_back(copiedJoint(copies, source->RootJoints[i]));

    for (u32 j = 0; j < AllJoints.size(); ++j) {
        core::array<SWeight>& weights = AllJoints[j]->Weights;
        for (u32 w = 0; w < weights.size(); ++w) {
            SWeight& weight = weights[w];
            const bool flagExists = weight.buffer_id < Vertices_Moved.size()
                && weight.vertex_id < Vertices_Moved[weight.buffer_id].size();
            weight.Moved = flagExists ? &Vertices_Moved[weight.buffer_id][weight.vertex_id] : nullptr;
        }
    }

    IsAnimated = source->IsAnimated;
    WeightsPrepared = source->WeightsPrepared;
    LastKeyFrame = source->LastKeyFrame;
    LastEvaluatedFrame = source->LastEvaluatedFrame;
    BoneControlUsed = source->BoneControlUsed;
    TransformNormals = source->TransformNormals;
    SkinningByHardware = source->SkinningByHardware;
    KeyInterpolation = source->KeyInterpolation;
    BoundingBox = source->BoundingBox;
}

// ---- debug dump ---------------------------------------------------------------------------

void CSkinnedMesh::writeDebugText(std::FILE* file, const c8* text)
{
    if (!file || !text)
        return;
    std::fwrite(text, 1, std::strlen(text), file);
}

void CSkinnedMesh::writeMatrixDump(std::FILE* file, const c8* label, const core::matrix4& m)
{
    c8 line[256];
    formatText(line, "%s %f %f %f %f\n", label, m[0], m[1], m[2], m[3]);
    writeDebugText(file, line);
    for (u32 row = 1; row < 4; ++row) {
        formatText(line, "             %f %f %f %f\n", m[4 * row], m[4 * row + 1], m[4 * row + 2], m[4 * row + 3]);
        writeDebugText(file, line);
    }
}

void CSkinnedMesh::writeJointDump(std::FILE* file, const core::array<SJoint*>& sortedJoints, const SJoint* joint)
{
    c8 line[256];
    formatText(line, "Joint %s with %d children, %d weights, %d attachedMeshes\n", joint->Name.c_str(),
               static_cast<int>(joint->Children.size()), static_cast<int>(joint->Weights.size()),
               static_cast<int>(joint->AttachedMeshes.size()));
    writeDebugText(file, line);

    const c8* parentName = "none";
    for (u32 i = 0; i < sortedJoints.size(); ++i) {
        const core::array<SJoint*>& children = sortedJoints[i]->Children;
        for (u32 c = 0; c < children.size(); ++c) {
            if (children[c]->Name == joint->Name)
                parentName = sortedJoints[i]->Name.c_str();
        }
    }
    writeDebugText(file, "Parent: ");
    writeDebugText(file, parentName);
    writeMatrixDump(file, "Localmatrix:", joint->LocalMatrix);

    for (u32 w = 0; w < joint->Weights.size(); ++w) {
        const SWeight& weight = joint->Weights[w];
        formatText(line, "    weight: bid:%d vid:%d str:%f\n", static_cast<int>(weight.buffer_id),
                   static_cast<int>(weight.vertex_id), weight.strength);
        writeDebugText(file, line);
        formatText(line, "           StaticPos:%f %f %f\n", weight.StaticPos.X, weight.StaticPos.Y, weight.StaticPos.Z);
        writeDebugText(file, line);
    }
}

void CSkinnedMesh::writeDebugDump()
{
    std::FILE* file = std::fopen("debugout.txt", "wb");
    if (!file)
        return;

    c8 line[256];
    formatText(line,
               "Vertices_Moved.size: %d, BoneControlUsed:%s, RootJoints.size():%d, AllJoints.size():%d, "
               "LocalBuffers.size():%d\n",
               static_cast<int>(Vertices_Moved.size()), BoneControlUsed ? "true" : "false",
               static_cast<int>(RootJoints.size()), static_cast<int>(AllJoints.size()),
               static_cast<int>(LocalBuffers.size()));
    writeDebugText(file, line);

    core::array<SJoint*> sortedJoints = AllJoints;
    std::stable_sort(sortedJoints.pointer(), sortedJoints.pointer() + sortedJoints.size(),
                     [](const SJoint* a, const SJoint* b) { return a->Name < b->Name; });
    for (u32 i = 0; i < sortedJoints.size(); ++i)
        writeJointDump(file, sortedJoints, sortedJoints[i]);

    for (u32 b = 0; b < LocalBuffers.size(); ++b) {
        const SSkinMeshBuffer* buffer = LocalBuffers[b];
        formatText(line, "Buffer %d with vertices: %d\n", static_cast<int>(b),
                   static_cast<int>(buffer->getVertexCount()));
        writeDebugText(file, line);
        writeMatrixDump(file, "Tansfmatrix:", buffer->Transformation);
        for (u32 v = 0; v < buffer->getVertexCount(); ++v) {
            const core::vector3df& p = buffer->getPosition(v);
            formatText(line, "vertex %d: %f %f %f\n", static_cast<int>(v), p.X, p.Y, p.Z);
            writeDebugText(file, line);
        }
    }
    std::fclose(file);
}

// ---- per-frame work -----------------------------------------------------------------------

IMesh* CSkinnedMesh::getMesh(s32 frame, s32, s32, s32)
{
    if (frame == -1)
        return this;
    evaluateFrame(static_cast<f32>(frame), 1.0f);
    buildAllLocalAnimatedMatrices();
    applySkinning();
    updateBoundingBox();
    return this;
}

void CSkinnedMesh::evaluateFrame(f32 frame, f32 blend)
{
    if (!IsAnimated || frame == LastEvaluatedFrame)
        return;
    LastEvaluatedFrame = frame;
    if (blend <= 0.0f)
        return;

    for (u32 i = 0; i < AllJoints.size(); ++i) {
        SJoint* joint = AllJoints[i];
        const core::vector3df oldPosition = joint->AnimatedPosition;
        const core::vector3df oldScale = joint->AnimatedScale;
        const core::quaternion oldRotation = joint->AnimatedRotation;
        core::vector3df position = oldPosition;
        core::vector3df scale = oldScale;
        core::quaternion rotation = oldRotation;
        sampleJointKeys(frame, joint, position, joint->PositionHint, scale, joint->ScaleHint, rotation,
                        joint->RotationHint);
        if (blend == 1.0f) {
            joint->AnimatedPosition = position;
            joint->AnimatedScale = scale;
            joint->AnimatedRotation = rotation;
        } else {
            joint->AnimatedPosition.interpolate(oldPosition, position, blend);
            joint->AnimatedScale.interpolate(oldScale, scale, blend);
            joint->AnimatedRotation.slerp(oldRotation, rotation, blend);
        }
    }
    buildAllLocalAnimatedMatrices();
}

void CSkinnedMesh::sampleJointKeys(f32 frame, const SJoint* joint, core::vector3df& position, s32& positionHint,
                                   core::vector3df& scale, s32& scaleHint, core::quaternion& rotation,
                                   s32& rotationHint) const
{
    const SJoint* source = joint->AnimationSource;
    if (!source)
        return;
    sampleKeyList(source->PositionKeys, frame, KeyInterpolation, position, positionHint);
    sampleKeyList(source->ScaleKeys, frame, KeyInterpolation, scale, scaleHint);
    sampleKeyList(source->RotationKeys, frame, KeyInterpolation, rotation, rotationHint);
}

void CSkinnedMesh::buildAllLocalAnimatedMatrices()
{
    for (u32 i = 0; i < AllJoints.size(); ++i) {
        SJoint* joint = AllJoints[i];
        if (!hasKeys(joint->AnimationSource)) {
            joint->LocalAnimatedMatrix = joint->LocalMatrix;
            continue;
        }
        core::matrix4& m = joint->LocalAnimatedMatrix;
        joint->AnimatedRotation.getMatrix(m);
        const core::vector3df& p = joint->AnimatedPosition;
        f32* e = m.pointer();
        for (u32 r = 0; r < 4; ++r) {
            e[4 * r + 0] += e[4 * r + 3] * p.X;
            e[4 * r + 1] += e[4 * r + 3] * p.Y;
            e[4 * r + 2] += e[4 * r + 3] * p.Z;
        }
        joint->GlobalSkinningSpace = false;
        if (!joint->ScaleKeys.empty()) {
            const core::vector3df& s = joint->AnimatedScale;
            for (u32 c = 0; c < 4; ++c) {
                e[c] *= s.X;
                e[4 + c] *= s.Y;
                e[8 + c] *= s.Z;
            }
        }
    }
}

void CSkinnedMesh::applySkinning()
{
    if (!IsAnimated)
        return;
    for (u32 i = 0; i < RootJoints.size(); ++i)
        buildGlobalAnimatedMatrices(RootJoints[i], nullptr);
    if (SkinningByHardware)
        return;

    moveAttachedBuffers();
    clearMovedFlags();
    for (u32 i = 0; i < RootJoints.size(); ++i)
        skinVerticesOfJoint(RootJoints[i]);
    for (u32 i = 0; i < TargetBuffers->size(); ++i)
        (*TargetBuffers)[i]->setDirty(EBT_VERTEX);
}

void CSkinnedMesh::buildGlobalAnimatedMatrices(SJoint* joint, const SJoint* parent)
{
    if (!parent || joint->GlobalSkinningSpace)
        joint->GlobalAnimatedMatrix = joint->LocalAnimatedMatrix;
    else
        joint->GlobalAnimatedMatrix = parent->GlobalAnimatedMatrix * joint->LocalAnimatedMatrix;
    for (u32 i = 0; i < joint->Children.size(); ++i)
        buildGlobalAnimatedMatrices(joint->Children[i], joint);
}

void CSkinnedMesh::skinVerticesOfJoint(const SJoint* joint)
{
    // The first child's weights come next: their first lines load while this joint works.
    if (!joint->Children.empty()) {
        const core::array<SWeight>& next = joint->Children[0]->Weights;
        prefetchArrayLines(next.const_pointer(), next.size(), ChildWeightLines);
    }
    if (!joint->Weights.empty()) {
        const core::matrix4 jointVertexPull = joint->GlobalAnimatedMatrix * joint->GlobalInverseMatrix;
        if (TransformNormals)
            skinWeights<true>(joint->Weights, jointVertexPull);
        else
            skinWeights<false>(joint->Weights, jointVertexPull);
    }
    for (u32 i = 0; i < joint->Children.size(); ++i)
        skinVerticesOfJoint(joint->Children[i]);
}

// Reads every field of each weight as it is now, whoever changed it since the last pass. A
// weight whose buffer or vertex (or its moved flag) does not exist moves nothing.
template <bool WithNormals>
void CSkinnedMesh::skinWeights(const core::array<SWeight>& weights, const core::matrix4& pull)
{
    // Copied out: the flag writes below could change any memory as far as the compiler knows.
    f32 m[16];
    std::memcpy(m, pull.pointer(), sizeof(m));
    const SWeight* const first = weights.const_pointer();
    const u32 count = weights.size();
    CVertexRun run(*TargetBuffers, Vertices_Moved, first->buffer_id);
    for (u32 w = 0; w < count; ++w) {
        // A joint's weights span a few pages, each a new start for the processor's own
        // prefetching.
        if (count - w > WeightPrefetchDistance)
            prefetchLine(first + w + WeightPrefetchDistance);
        const SWeight& weight = first[w];
        if (weight.buffer_id != run.id())
            run = CVertexRun(*TargetBuffers, Vertices_Moved, weight.buffer_id);
        if (!run.holds(weight.vertex_id))
            continue;
        const f32 strength = weight.strength;
        const core::vector3df& s = weight.StaticPos;
        const core::vector3df p(m[0] * s.X + m[4] * s.Y + m[8] * s.Z + m[12],
                                m[1] * s.X + m[5] * s.Y + m[9] * s.Z + m[13],
                                m[2] * s.X + m[6] * s.Y + m[10] * s.Z + m[14]);
        video::S3DVertex* vertex = run.vertex(weight.vertex_id);
        bool& moved = run.moved(weight.vertex_id);
        const bool accumulate = moved;
        moved = true;
        vertex->Pos = accumulate ? vertex->Pos + p * strength : p * strength;
        if (WithNormals) {
            const core::vector3df& sn = weight.StaticNormal;
            const core::vector3df n(m[0] * sn.X + m[4] * sn.Y + m[8] * sn.Z, m[1] * sn.X + m[5] * sn.Y + m[9] * sn.Z,
                                    m[2] * sn.X + m[6] * sn.Y + m[10] * sn.Z);
            vertex->Normal = accumulate ? vertex->Normal + n * strength : n * strength;
        }
        run.buffer()->BoundingBoxNeedsRecalculated = true;
    }
}

void CSkinnedMesh::updateBoundingBox()
{
    BoundingBox.reset(0, 0, 0);
    for (u32 i = 0; i < TargetBuffers->size(); ++i) {
        SSkinMeshBuffer* buffer = (*TargetBuffers)[i];
        buffer->recalculateBoundingBox();
        core::aabbox3df box = buffer->BoundingBox;
        buffer->Transformation.transformBoxEx(box);
        BoundingBox.addInternalPoint(box.MaxEdge);
        BoundingBox.addInternalPoint(box.MinEdge);
    }
}

bool CSkinnedMesh::setSkinningByHardware(bool on)
{
    if (on == SkinningByHardware)
        return SkinningByHardware;
    if (on)
        resetToStaticPose();
    SkinningByHardware = on;
    return SkinningByHardware;
}

void CSkinnedMesh::resetToStaticPose()
{
    LastEvaluatedFrame = -1.0f;
    for (u32 j = 0; j < AllJoints.size(); ++j) {
        const core::array<SWeight>& weights = AllJoints[j]->Weights;
        for (u32 w = 0; w < weights.size(); ++w) {
            if (!namesVertex(weights[w], LocalBuffers))
                continue;
            SSkinMeshBuffer* buffer = LocalBuffers[weights[w].buffer_id];
            video::S3DVertex* vertex = buffer->getVertex(weights[w].vertex_id);
            vertex->Pos = weights[w].StaticPos;
            vertex->Normal = weights[w].StaticNormal;
            buffer->BoundingBoxNeedsRecalculated = true;
        }
    }
}

namespace {

// The tangent frame of the vertex at a with neighbours b and c.
void computeVertexFrame(video::S3DVertexTangents& a, const video::S3DVertexTangents& b,
                        const video::S3DVertexTangents& c)
{
    const core::vector3df ab = a.Pos - b.Pos;
    const core::vector3df ca = c.Pos - a.Pos;
    core::vector3df normal = ca.crossProduct(ab);
    normal.normalize();
    core::vector3df binormal = ab * (c.TCoords.X - a.TCoords.X) - ca * (a.TCoords.X - b.TCoords.X);
    binormal.normalize();
    core::vector3df tangent = ab * (c.TCoords.Y - a.TCoords.Y) - ca * (a.TCoords.Y - b.TCoords.Y);
    tangent.normalize();
    if (normal.dotProduct(tangent.crossProduct(binormal)) < 0.0f) {
        tangent = -tangent;
        binormal = -binormal;
    }
    a.Normal = normal;
    a.Tangent = tangent;
    a.Binormal = binormal;
}

} // namespace

void CSkinnedMesh::computeTangents()
{
    for (u32 b = 0; b < LocalBuffers.size(); ++b) {
        SSkinMeshBuffer* buffer = LocalBuffers[b];
        buffer->convertToTangents();
        core::array<video::S3DVertexTangents>& v = buffer->Vertices_Tangents;
        const core::array<u16>& indices = buffer->Indices;
        const u32 count = v.size();
        for (u32 t = 0; t + 2 < indices.size(); t += 3) {
            const u16 i0 = indices[t], i1 = indices[t + 1], i2 = indices[t + 2];
            if (i0 >= count || i1 >= count || i2 >= count)
                continue;
            computeVertexFrame(v[i0], v[i1], v[i2]);
            computeVertexFrame(v[i1], v[i2], v[i0]);
            computeVertexFrame(v[i2], v[i0], v[i1]);
        }
    }
}

} // namespace scene
} // namespace tarn
