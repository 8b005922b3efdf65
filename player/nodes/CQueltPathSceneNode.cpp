#include "player/nodes/CQueltPathSceneNode.h"

#include <cmath>

#include "engine/core/hermiteSpline.h"
#include "engine/core/tarnMath.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EQueltSceneNodeType.h"
#include "player/nodes/queltNodeAttributes.h"

using namespace tarn;

namespace {

const video::SColor DRAWING_COLOUR(0x00706853);
const u32 STEPS_PER_SECTION = 6;
const u32 STORED_POINT_SIZE = 12;

core::aabbox3df boxAround(const core::vector3df& centre)
{
    return core::aabbox3df(centre - core::vector3df(1, 1, 1), centre + core::vector3df(1, 1, 1));
}

} // namespace

CQueltPathSceneNode::CQueltPathSceneNode(scene::ISceneNode* parent, scene::ISceneManager* manager, s32 id,
                                         const core::vector3df& position)
    : scene::ISceneNode(parent, manager, id, position), Tightness(0.5f), IsClosedCircle(false)
{
    Points.push_back(core::vector3df(0, 0, 0));
    Points.push_back(core::vector3df(10, 5, 5));
    Points.push_back(core::vector3df(20, 0, 0));
    Box.reset(Points[0]);
    for (u32 i = 1; i < Points.size(); ++i)
        Box.addInternalPoint(Points[i]);
}

scene::E_SCENE_NODE_TYPE CQueltPathSceneNode::getType() const
{
    return static_cast<scene::E_SCENE_NODE_TYPE>(ESNT_PATH);
}

core::vector3df CQueltPathSceneNode::getPointAbsolute(s32 index) const
{
    if (index < 0 || static_cast<u32>(index) >= Points.size())
        return core::vector3df(0, 0, 0);
    core::vector3df point = Points[static_cast<u32>(index)];
    AbsoluteTransformation.transformVector(point);
    return point;
}

const core::vector3df& CQueltPathSceneNode::pointAround(s64 i) const
{
    const s64 n = static_cast<s64>(Points.size());
    if (IsClosedCircle)
        return Points[static_cast<u32>(((i % n) + n) % n)];
    return Points[static_cast<u32>(core::clamp<s64>(i, 0, n - 1))];
}

core::vector3df CQueltPathSceneNode::getPathPosition(f32 t, bool relative) const
{
    const u32 n = Points.size();
    if (n < 2)
        return core::vector3df(0, 0, 0);
    f32 s = IsClosedCircle ? n * t : (n - 1) * core::clamp(t, 0.f, 1.f);
    if (!std::isfinite(s))
        s = 0.f;
    const f32 whole = std::floor(s);
    const f32 u = s - whole;
    // The section: the whole part modulo n, never negative.
    f64 section = std::fmod(static_cast<f64>(whole), static_cast<f64>(n));
    if (section < 0)
        section += n;
    const s64 k = static_cast<s64>(section);

    core::vector3df point = core::hermiteSplinePoint(pointAround(k - 1), pointAround(k), pointAround(k + 1),
                                                     pointAround(k + 2), u, Tightness);
    if (!relative)
        AbsoluteTransformation.transformVector(point);
    return point;
}

void CQueltPathSceneNode::onRegisterSceneNode()
{
    if (!IsVisible)
        return;
    if (DebugDataVisible)
        SceneManager->registerForPass(this, scene::ERP_AUTOMATIC);
    ISceneNode::onRegisterSceneNode();
}

void CQueltPathSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!driver || !SceneManager->getActiveCamera())
        return;
    driver->setTransform(video::ETS_WORLD, core::matrix4());
    video::SMaterial plain;
    plain.Lighting = false;
    driver->setMaterial(plain);

    const u32 n = Points.size();
    if (n == 0) {
        driver->draw3DBox(boxAround(getAbsolutePosition()), DRAWING_COLOUR);
        return;
    }
    for (u32 i = 0; i < n; ++i)
        driver->draw3DBox(boxAround(getPointAbsolute(static_cast<s32>(i))), DRAWING_COLOUR);
    for (u32 i = 1; i < n; ++i) {
        const f32 from = static_cast<f32>(i - 1) / (n - 1);
        const f32 step = 1.f / (n - 1) / STEPS_PER_SECTION;
        core::vector3df last = getPathPosition(from, false);
        for (u32 j = 1; j <= STEPS_PER_SECTION; ++j) {
            const core::vector3df next = getPathPosition(from + step * j, false);
            driver->draw3DLine(last, next, DRAWING_COLOUR);
            last = next;
        }
    }
}

scene::ISceneNode* CQueltPathSceneNode::clone(scene::ISceneNode* newParent, scene::ISceneManager* newManager,
                                              scene::ISceneChangeListener* /*listener*/)
{
    CQueltPathSceneNode* copy = new CQueltPathSceneNode(newParent ? newParent : Parent,
                                                        newManager ? newManager : SceneManager, ID,
                                                        RelativeTranslation);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copy->Tightness = Tightness;
        copy->IsClosedCircle = IsClosedCircle;
        copy->Points = Points;
        copy->Box = Box;
    });
}

void CQueltPathSceneNode::serialize(CQueltSerializer* writer)
{
    writer->writeBox3df(Box);
    writer->writeF32(Tightness);
    writer->writeBool(IsClosedCircle);
    writer->writeS32(0);
    writer->writeS32(static_cast<s32>(Points.size()));
    for (u32 i = 0; i < Points.size(); ++i)
        writer->writeVector3df(Points[i]);
}

// The stored count is held to the points the payload has room for.
void CQueltPathSceneNode::deserialize(CQueltDeserializer* reader)
{
    reader->readBox3df(Box);
    Tightness = reader->readF32();
    IsClosedCircle = reader->readBool();
    reader->readS32();
    const s32 stored = reader->readS32();
    const u32 count = core::min_(static_cast<u32>(core::max_(stored, 0)), reader->getBytesLeft() / STORED_POINT_SIZE);
    Points.clear();
    Points.reallocate(count);
    for (u32 i = 0; i < count; ++i) {
        core::vector3df point;
        Points.push_back(reader->readVector3df(point));
    }
}

void CQueltPathSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    if (!out || wantsEngineForm(options))
        return;
    serializeCommonAttributes(this, out);
    out->addBool("IsClosedCircle", IsClosedCircle);
    out->addFloat("Tightness", Tightness);
}

void CQueltPathSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    if (!in || wantsEngineForm(options))
        return;
    deserializeCommonAttributes(this, in);
    IsClosedCircle = in->getAttributeAsBool("IsClosedCircle");
    Tightness = in->getAttributeAsFloat("Tightness");
}
