// The value classes of an attribute set, one per value type. Only CAttributes creates them.
// Their text forms are what the XML form of a set carries.
#ifndef TARN_IO_C_ATTRIBUTE_IMPL_H
#define TARN_IO_C_ATTRIBUTE_IMPL_H

#include "engine/io/IAttribute.h"

namespace tarn {
namespace video {
class IVideoDriver;
} // namespace video

namespace io {

class CIntAttribute : public IAttribute
{
public:
    CIntAttribute(const c8* name, s32 value);

    s32 getInt() const override { return Value; }
    f32 getFloat() const override { return (f32)Value; }
    bool getBool() const override { return Value != 0; }
    core::stringw getStringW() const override { return core::stringw(Value); }
    void setInt(s32 value) override { Value = value; }
    void setFloat(f32 value) override;
    // Leading whitespace, a sign and digits; saturates at the s32 range; 0 when none.
    void setString(const c8* text) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_INT; }
    const wchar_t* getTypeString() const override { return L"int"; }

    s32 Value;
};

class CFloatAttribute : public IAttribute
{
public:
    CFloatAttribute(const c8* name, f32 value);

    s32 getInt() const override;
    f32 getFloat() const override { return Value; }
    bool getBool() const override { return Value != 0.f; }
    // Six decimals, never shortened: 1 is "1.000000".
    core::stringw getStringW() const override { return core::stringw((f64)Value); }
    void setInt(s32 value) override { Value = (f32)value; }
    void setFloat(f32 value) override { Value = value; }
    void setString(const c8* text) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_FLOAT; }
    const wchar_t* getTypeString() const override { return L"float"; }

    f32 Value;
};

class CBoolAttribute : public IAttribute
{
public:
    CBoolAttribute(const c8* name, bool value);

    s32 getInt() const override { return BoolValue ? 1 : 0; }
    f32 getFloat() const override { return BoolValue ? 1.f : 0.f; }
    bool getBool() const override { return BoolValue; }
    core::stringw getStringW() const override { return core::stringw(BoolValue ? L"true" : L"false"); }
    void setInt(s32 value) override { BoolValue = value != 0; }
    void setFloat(f32 value) override { BoolValue = value != 0.f; }
    void setBool(bool value) override { BoolValue = value; }
    // Only the exact text "true" is true.
    void setString(const c8* text) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_BOOL; }
    const wchar_t* getTypeString() const override { return L"bool"; }

    bool BoolValue;
};

// Narrow mode keeps UTF-8 text in Value, wide mode 16-bit text in ValueW; the mode is
// fixed at construction. Binary data always lives in Value as lower-case hexadecimal.
class CStringAttribute : public IAttribute
{
public:
    CStringAttribute(const c8* name, const c8* value);
    CStringAttribute(const c8* name, const wchar_t* value);
    CStringAttribute(const c8* name, const void* data, s32 size);

    s32 getInt() const override;
    f32 getFloat() const override;
    // The text equals "true" ignoring the case of A to Z.
    bool getBool() const override;
    core::stringc getString() const override;
    core::stringw getStringW() const override;
    void getBinary(void* outData, s32 maxLength) const override;
    void setInt(s32 value) override;
    void setFloat(f32 value) override;
    void setString(const c8* text) override;
    void setStringW(const wchar_t* text) override;
    void setBinary(const void* data, s32 size) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_STRING; }
    const wchar_t* getTypeString() const override { return L"string"; }

    bool IsStringW;
    core::stringc Value;
    core::stringw ValueW;

private:
    // The text as narrow bytes: Value, or ValueW cut to its low bytes.
    core::stringc getNarrowText() const;
};

class CBinaryAttribute : public CStringAttribute
{
public:
    CBinaryAttribute(const c8* name, const void* data, s32 size) : CStringAttribute(name, data, size) {}

    E_ATTRIBUTE_TYPE getType() const override { return EAT_BINARY; }
    const wchar_t* getTypeString() const override { return L"binary"; }
};

class CEnumAttribute : public IAttribute
{
public:
    CEnumAttribute(const c8* name, const c8* literal, const c8* const* literals);

    // Position of the current literal in the own list ignoring the case of A to Z, or -1.
    s32 getInt() const override;
    f32 getFloat() const override { return (f32)getInt(); }
    bool getBool() const override { return getInt() != 0; }
    core::stringc getString() const override { return Value; }
    core::stringw getStringW() const override { return core::stringw(Value); }
    const c8* getEnum() const override { return Value.c_str(); }
    void setInt(s32 value) override;
    void setFloat(f32 value) override;
    // The literal need not be in the list.
    void setString(const c8* text) override { Value = text; }
    void setEnum(const c8* literal, const c8* const* literals) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_ENUM; }
    const wchar_t* getTypeString() const override { return L"enum"; }

    core::stringc Value;
    core::array<core::stringc> EnumLiterals;
};

// Has no text form.
class CStringWArrayAttribute : public IAttribute
{
public:
    CStringWArrayAttribute(const c8* name, const core::array<core::stringw>& value);

    core::array<core::stringw> getArray() const override { return Value; }
    void setArray(const core::array<core::stringw>& value) override { Value = value; }

    E_ATTRIBUTE_TYPE getType() const override { return EAT_STRINGWARRAY; }
    const wchar_t* getTypeString() const override { return L"stringwarray"; }

    core::array<core::stringw> Value;
};

// Holds a reference to its texture and to the video driver. Its text is the texture's name;
// turning a text into a texture needs the driver, so without one the text setters do nothing.
class CTextureAttribute : public IAttribute
{
public:
    CTextureAttribute(const c8* name, video::ITexture* texture, video::IVideoDriver* driver);
    ~CTextureAttribute() override;

    video::ITexture* getTexture() const override { return Texture; }
    bool getBool() const override { return Texture != nullptr; }
    core::stringc getString() const override;
    core::stringw getStringW() const override;
    void setTexture(video::ITexture* texture) override;
    void setString(const c8* text) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_TEXTURE; }
    const wchar_t* getTypeString() const override { return L"texture"; }

    video::ITexture* Texture;
    video::IVideoDriver* Driver;

private:
    CTextureAttribute(const CTextureAttribute&) = delete;
    CTextureAttribute& operator=(const CTextureAttribute&) = delete;
};

// Keeps its pointer without a reference; has no text form.
class CUserPointerAttribute : public IAttribute
{
public:
    CUserPointerAttribute(const c8* name, void* value);

    void* getUserPointer() const override { return PointerValue; }
    void setUserPointer(void* value) override { PointerValue = value; }
    // The address cut to 32 bits.
    s32 getInt() const override;
    bool getBool() const override { return PointerValue != nullptr; }
    // Reads "0x" followed by hexadecimal digits; any other text keeps the pointer.
    void setString(const c8* text) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_USER_POINTER; }
    const wchar_t* getTypeString() const override { return L"userPointer"; }

    void* PointerValue;
};

// Holds a reference to its object; has no text form.
class CRefCountedUserPointerAttribute : public IAttribute
{
public:
    CRefCountedUserPointerAttribute(const c8* name, IReferenceCounted* value);
    ~CRefCountedUserPointerAttribute() override;

    IReferenceCounted* getRefCountedUserPointer() const override { return PointerValue; }
    // Grabs the new object before dropping the old one, so setting the same one is safe.
    void setRefCountedUserPointer(IReferenceCounted* value) override;
    s32 getInt() const override;
    bool getBool() const override { return PointerValue != nullptr; }

    E_ATTRIBUTE_TYPE getType() const override { return EAT_USER_POINTER_REFCOUNTED; }
    const wchar_t* getTypeString() const override { return L"userPointerRefCounted"; }

    IReferenceCounted* PointerValue;

private:
    CRefCountedUserPointerAttribute(const CRefCountedUserPointerAttribute&) = delete;
    CRefCountedUserPointerAttribute& operator=(const CRefCountedUserPointerAttribute&) = delete;
};

// A fixed number of floats (IsFloat) or integers. Every getter reads the values in order
// and every component setter clears them and stores the given components in order, so a
// value of one shape can be read back as another.
class CNumbersAttribute : public IAttribute
{
public:
    CNumbersAttribute(const c8* name, u32 count, bool isFloat);

    s32 getInt() const override { return getIntValue(0); }
    f32 getFloat() const override { return getFloatValue(0); }
    bool getBool() const override;
    video::SColorf getColorf() const override;
    video::SColor getColor() const override { return getColorf().toSColor(); }
    // The values separated by ", ".
    core::stringc getString() const override;
    core::stringw getStringW() const override { return core::stringw(getString()); }
    core::vector3df getVector() const override;
    core::position2di getPosition() const override;
    core::recti getRect() const override;
    core::quaternion getQuaternion() const override;
    core::matrix4 getMatrix() const override;
    core::triangle3df getTriangle() const override;
    core::line2df getLine2d() const override;
    core::line3df getLine3d() const override;
    core::aabbox3df getBBox() const override;
    core::plane3df getPlane() const override;

    void setInt(s32 value) override;
    void setFloat(f32 value) override;
    void setBool(bool value) override { setInt(value ? 1 : 0); }
    void setString(const c8* text) override;
    void setColor(video::SColor color) override;
    void setColorf(video::SColorf color) override;
    void setVector(const core::vector3df& value) override;
    void setPosition(const core::position2di& value) override;
    void setRect(const core::recti& value) override;
    void setQuaternion(const core::quaternion& value) override;
    void setMatrix(const core::matrix4& value) override;
    void setTriangle(const core::triangle3df& value) override;
    void setPair(s32 first, s32 second) override;
    void setPair(f32 first, f32 second) override;
    void setLine2d(const core::line2d<s32>& value) override;
    void setLine2d(const core::line2df& value) override;
    void setLine3d(const core::line3d<s32>& value) override;
    void setLine3d(const core::line3df& value) override;
    void setSecondIntPair(s32 first, s32 second) override;
    void setBBox(const core::aabbox3df& value) override;
    void setPlane(const core::plane3df& value) override;

    E_ATTRIBUTE_TYPE getType() const override { return IsFloat ? EAT_FLOATARRAY : EAT_INTARRAY; }
    const wchar_t* getTypeString() const override { return IsFloat ? L"floatlist" : L"intlist"; }

    // The most values of any shape: a matrix's.
    static const u32 MaxCount = 16;
    // Kept in the attribute: a list of attributes is made for every property exchange.
    s32 ValueI[MaxCount];
    f32 ValueF[MaxCount];
    u32 Count;
    bool IsFloat;

protected:
    // Value i converted; 0 for i not below Count.
    f32 getFloatValue(u32 i) const;
    s32 getIntValue(u32 i) const;
    void clearValues();
    // Clears, then stores the first min(count, Count) components.
    void setComponents(const f32* values, u32 count);
    void setComponents(const s32* values, u32 count);

private:
    void setValue(u32 i, f32 value);
    void setValue(u32 i, s32 value);
};

class CColorfAttribute : public CNumbersAttribute
{
public:
    CColorfAttribute(const c8* name, video::SColorf value);

    // The colour as its 32-bit word.
    s32 getInt() const override { return (s32)getColor().color; }
    f32 getFloat() const override { return (f32)getColor().color; }
    void setInt(s32 value) override { setColorf(video::SColorf(video::SColor((u32)value))); }
    void setFloat(f32 value) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_COLORF; }
    const wchar_t* getTypeString() const override { return L"colorf"; }
};

// Its wide text is the hexadecimal word "aarrggbb", its narrow text the float list.
class CColorAttribute : public CColorfAttribute
{
public:
    CColorAttribute(const c8* name, video::SColor value);

    core::stringw getStringW() const override;
    // Up to eight hexadecimal digits after optional whitespace; colour 0 when there are none.
    void setString(const c8* text) override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_COLOR; }
    const wchar_t* getTypeString() const override { return L"color"; }
};

class CVector3DAttribute : public CNumbersAttribute
{
public:
    CVector3DAttribute(const c8* name, const core::vector3df& value);

    // A translation matrix.
    core::matrix4 getMatrix() const override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_VECTOR3D; }
    const wchar_t* getTypeString() const override { return L"vector3d"; }
};

class CPosition2DAttribute : public CNumbersAttribute
{
public:
    CPosition2DAttribute(const c8* name, const core::position2di& value);

    E_ATTRIBUTE_TYPE getType() const override { return EAT_POSITION2D; }
    const wchar_t* getTypeString() const override { return L"position"; }
};

class CRectAttribute : public CNumbersAttribute
{
public:
    CRectAttribute(const c8* name, const core::recti& value);

    E_ATTRIBUTE_TYPE getType() const override { return EAT_RECT; }
    const wchar_t* getTypeString() const override { return L"rect"; }
};

class CMatrixAttribute : public CNumbersAttribute
{
public:
    CMatrixAttribute(const c8* name, const core::matrix4& value);

    core::quaternion getQuaternion() const override { return core::quaternion(getMatrix()); }

    E_ATTRIBUTE_TYPE getType() const override { return EAT_MATRIX; }
    const wchar_t* getTypeString() const override { return L"matrix"; }
};

class CQuaternionAttribute : public CNumbersAttribute
{
public:
    CQuaternionAttribute(const c8* name, const core::quaternion& value);

    core::matrix4 getMatrix() const override { return getQuaternion().getMatrix(); }

    E_ATTRIBUTE_TYPE getType() const override { return EAT_QUATERNION; }
    const wchar_t* getTypeString() const override { return L"quaternion"; }
};

class CBBoxAttribute : public CNumbersAttribute
{
public:
    CBBoxAttribute(const c8* name, const core::aabbox3df& value);

    E_ATTRIBUTE_TYPE getType() const override { return EAT_BBOX; }
    const wchar_t* getTypeString() const override { return L"box3d"; }
};

class CPlaneAttribute : public CNumbersAttribute
{
public:
    CPlaneAttribute(const c8* name, const core::plane3df& value);

    E_ATTRIBUTE_TYPE getType() const override { return EAT_PLANE; }
    const wchar_t* getTypeString() const override { return L"plane"; }
};

class CTriangleAttribute : public CNumbersAttribute
{
public:
    CTriangleAttribute(const c8* name, const core::triangle3df& value);

    // The plane through the three corners.
    core::plane3df getPlane() const override;

    E_ATTRIBUTE_TYPE getType() const override { return EAT_TRIANGLE3D; }
    const wchar_t* getTypeString() const override { return L"triangle"; }
};

class CLine2dAttribute : public CNumbersAttribute
{
public:
    CLine2dAttribute(const c8* name, const core::line2df& value);

    E_ATTRIBUTE_TYPE getType() const override { return EAT_LINE2D; }
    const wchar_t* getTypeString() const override { return L"line2d"; }
};

class CLine3dAttribute : public CNumbersAttribute
{
public:
    CLine3dAttribute(const c8* name, const core::line3df& value);

    E_ATTRIBUTE_TYPE getType() const override { return EAT_LINE3D; }
    const wchar_t* getTypeString() const override { return L"line3d"; }
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_ATTRIBUTE_IMPL_H
