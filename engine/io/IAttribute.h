// One named value of an attribute set. Every value class answers every getter and setter
// here, converting between its own type and the one asked for; what a class does not
// override keeps the defaults below.
#ifndef TARN_IO_I_ATTRIBUTE_H
#define TARN_IO_I_ATTRIBUTE_H

#include "engine/core/CMatrix4.h"
#include "engine/core/IReferenceCounted.h"
#include "engine/core/aabbox3d.h"
#include "engine/core/line2d.h"
#include "engine/core/line3d.h"
#include "engine/core/plane3d.h"
#include "engine/core/position2d.h"
#include "engine/core/quaternion.h"
#include "engine/core/rect.h"
#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/core/triangle3d.h"
#include "engine/core/vector2d.h"
#include "engine/core/vector3d.h"
#include "engine/io/EAttributes.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace video {
class ITexture;
} // namespace video

namespace io {

class IAttribute : public virtual IReferenceCounted
{
public:
    explicit IAttribute(const c8* name) : Name(name) {}
    virtual ~IAttribute() {}

    virtual s32 getInt() const { return 0; }
    virtual f32 getFloat() const { return 0.f; }
    virtual video::SColorf getColorf() const { return video::SColorf(1.f, 1.f, 1.f, 1.f); }
    virtual video::SColor getColor() const { return video::SColor(0xffffffffu); }
    // The wide text narrowed to the low byte of each character.
    virtual core::stringc getString() const { return core::stringc(getStringW()); }
    virtual core::stringw getStringW() const { return core::stringw(); }
    virtual core::array<core::stringw> getArray() const { return core::array<core::stringw>(); }
    virtual bool getBool() const { return false; }
    virtual void getBinary(void* outData, s32 maxLength) const
    {
        (void)outData;
        (void)maxLength;
    }
    virtual core::vector3df getVector() const { return core::vector3df(); }
    virtual core::position2di getPosition() const { return core::position2di(); }
    virtual core::recti getRect() const { return core::recti(0, 0, 0, 0); }
    virtual core::quaternion getQuaternion() const { return core::quaternion(); }
    virtual core::matrix4 getMatrix() const { return core::matrix4(); }
    virtual core::triangle3df getTriangle() const { return core::triangle3df(); }
    virtual core::vector2df getFloatPair() const { return core::vector2df(); }
    virtual core::vector2d<s32> getIntPair() const { return core::vector2d<s32>(); }
    virtual core::line2df getLine2d() const { return core::line2df(); }
    virtual core::line2d<s32> getLine2di() const { return core::line2d<s32>(); }
    virtual core::line3df getLine3d() const { return core::line3df(); }
    virtual core::line3d<s32> getLine3di() const { return core::line3d<s32>(); }
    virtual core::vector2d<s32> getSecondIntPair() const { return core::vector2d<s32>(); }
    virtual core::aabbox3df getBBox() const { return core::aabbox3df(); }
    // Normal (0, 1, 0), D negative zero.
    virtual core::plane3df getPlane() const { return core::plane3df(); }
    virtual video::ITexture* getTexture() const { return nullptr; }
    virtual const c8* getEnum() const { return nullptr; }
    virtual void* getUserPointer() const { return nullptr; }
    virtual IReferenceCounted* getRefCountedUserPointer() const { return nullptr; }

    virtual void setInt(s32 value) { (void)value; }
    virtual void setFloat(f32 value) { (void)value; }
    // Narrows the text to the low byte of each character; null counts as empty.
    virtual void setStringW(const wchar_t* text) { setString(core::stringc(text).c_str()); }
    virtual void setString(const c8* text) { (void)text; }
    virtual void setArray(const core::array<core::stringw>& value) { (void)value; }
    virtual void setColor(video::SColor color) { (void)color; }
    virtual void setColorf(video::SColorf color) { (void)color; }
    virtual void setBool(bool value) { (void)value; }
    virtual void setBinary(const void* data, s32 size)
    {
        (void)data;
        (void)size;
    }
    virtual void setVector(const core::vector3df& value) { (void)value; }
    virtual void setPosition(const core::position2di& value) { (void)value; }
    virtual void setRect(const core::recti& value) { (void)value; }
    virtual void setQuaternion(const core::quaternion& value) { (void)value; }
    virtual void setMatrix(const core::matrix4& value) { (void)value; }
    virtual void setTriangle(const core::triangle3df& value) { (void)value; }
    virtual void setPair(s32 first, s32 second)
    {
        (void)first;
        (void)second;
    }
    virtual void setPair(f32 first, f32 second)
    {
        (void)first;
        (void)second;
    }
    virtual void setLine2d(const core::line2d<s32>& value) { (void)value; }
    virtual void setLine2d(const core::line2df& value) { (void)value; }
    virtual void setLine3d(const core::line3d<s32>& value) { (void)value; }
    virtual void setLine3d(const core::line3df& value) { (void)value; }
    virtual void setSecondIntPair(s32 first, s32 second)
    {
        (void)first;
        (void)second;
    }
    virtual void setBBox(const core::aabbox3df& value) { (void)value; }
    virtual void setPlane(const core::plane3df& value) { (void)value; }
    virtual void setUserPointer(void* value) { (void)value; }
    virtual void setRefCountedUserPointer(IReferenceCounted* value) { (void)value; }
    // literals: a null-terminated list of texts, or null to keep the current list.
    virtual void setEnum(const c8* literal, const c8* const* literals)
    {
        (void)literal;
        (void)literals;
    }
    virtual void setTexture(video::ITexture* texture) { (void)texture; }

    virtual E_ATTRIBUTE_TYPE getType() const = 0;
    virtual const wchar_t* getTypeString() const = 0;

    core::stringc Name;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_I_ATTRIBUTE_H
