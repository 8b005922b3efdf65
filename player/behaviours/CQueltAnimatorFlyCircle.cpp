#include "player/behaviours/CQueltAnimatorFlyCircle.h"

#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/editorShapes.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

namespace tarn {
namespace scene {

CQueltAnimatorFlyCircle::CQueltAnimatorFlyCircle(u32 timeMs, const core::vector3df& center, f32 radius, f32 speed,
                                                 const core::vector3df& direction)
    : CSceneNodeAnimatorFlyCircle(timeMs, center, radius, speed, direction)
{
}

ISceneNodeAnimator* CQueltAnimatorFlyCircle::createClone(ISceneNode* /*node*/, ISceneManager* /*newManager*/)
{
    return new CQueltAnimatorFlyCircle(StartTime, Center, Radius, Speed, Direction);
}

s32 CQueltAnimatorFlyCircle::getType() const
{
    return EBT_FLY_CIRCLE;
}

void CQueltAnimatorFlyCircle::serialize(CQueltSerializer* writer)
{
    writer->writeVector3df(Center);
    writer->writeVector3df(Direction);
    writer->writeF32(Radius);
    writer->writeF32(Speed);
}

void CQueltAnimatorFlyCircle::deserialize(CQueltDeserializer* reader)
{
    reader->readVector3df(Center);
    reader->readVector3df(Direction);
    Radius = reader->readF32();
    Speed = reader->readF32();
    init();
}

void CQueltAnimatorFlyCircle::drawInEditor(video::IVideoDriver* driver, ISceneNode* /*node*/, video::SColor colour)
{
    drawEditorEllipse(driver, Center, VecU * Radius, VecV * Radius, colour);
}

} // namespace scene
} // namespace tarn
