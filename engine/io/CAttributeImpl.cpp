#include "engine/io/CAttributeImpl.h"

#include "engine/core/numberParsing.h"
#include "engine/core/tarnMath.h"
#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/utfConversion.h"
#include "engine/video/IVideoDriver.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace tarn {
namespace io {

namespace {

f32 parseFloatText(const c8* text)
{
    f32 value = 0.f;
    core::parseFloatMove(text, value);
    return value;
}

// "%.06f" into text, which holds the longest float (39 digits, sign, point, decimals). A
// float times 10^6 is exact in a double (at most 24 + 14 significant bits): the whole number
// nearest to it gives printf's digits. Ties, which C libraries may round apart, and values
// from 10^9 on are printf's.
s32 printSixDecimals(c8 (&text)[64], f32 value)
{
    const f64 scaled = std::fabs(static_cast<f64>(value) * 1e6);
    const f64 whole = std::floor(scaled);
    if (!(scaled < 1e15) || scaled - whole == 0.5)
        return std::snprintf(text, sizeof(text), "%.06f", value);
    c8 digits[24];
    s32 count = 0;
    // At least seven digits: one before the point.
    for (u64 rest = static_cast<u64>(whole) + (scaled - whole > 0.5 ? 1 : 0); count < 7 || rest; rest /= 10)
        digits[count++] = static_cast<c8>('0' + rest % 10);
    s32 length = 0;
    if (std::signbit(value))
        text[length++] = '-';
    while (count > 6)
        text[length++] = digits[--count];
    text[length++] = '.';
    while (count > 0)
        text[length++] = digits[--count];
    text[length] = 0;
    return length;
}

// "%.06f" with the trailing zeros removed down to one decimal into text: 1 gives "1.0",
// 2.25 gives "2.25". Returns the length.
s32 formatFloat(c8 (&text)[64], f32 value)
{
    s32 length = printSixDecimals(text, value);
    if (length > 1 && std::strchr(text, '.')) {
        while (length > 2 && text[length - 1] == '0' && text[length - 2] != '.')
            --length;
        text[length] = 0;
    }
    return length;
}

s32 formatNumber(c8 (&text)[64], f32 value)
{
    return formatFloat(text, value);
}

s32 formatNumber(c8 (&text)[64], s32 value)
{
    return std::snprintf(text, sizeof(text), "%d", value);
}

// The numbers separated by ", ", built in one piece on the stack: at most MaxCount of them.
template <class T>
core::stringc numbersText(const T* values, u32 count)
{
    c8 text[CNumbersAttribute::MaxCount * 66];
    u32 length = 0;
    for (u32 i = 0; i < count; ++i) {
        if (i > 0) {
            text[length++] = ',';
            text[length++] = ' ';
        }
        c8 number[64];
        const s32 numberLength = formatNumber(number, values[i]);
        std::memcpy(text + length, number, static_cast<std::size_t>(numberLength));
        length += static_cast<u32>(numberLength);
    }
    return core::stringc(text, length);
}

// The value of a hexadecimal digit, -1 for any other character.
s32 hexDigitValue(c8 c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Binary text decoding counts only '0'-'9' and 'a'-'f'; anything else, upper-case
// digits included, counts 0.
u8 binaryDigitValue(c8 c)
{
    if (c >= '0' && c <= '9')
        return (u8)(c - '0');
    if (c >= 'a' && c <= 'f')
        return (u8)(c - 'a' + 10);
    return 0;
}

} // namespace

// ---- int ------------------------------------------------------------------------------

CIntAttribute::CIntAttribute(const c8* name, s32 value) : IAttribute(name), Value(value) {}

void CIntAttribute::setFloat(f32 value)
{
    Value = core::truncateToS32(value);
}

void CIntAttribute::setString(const c8* text)
{
    Value = core::atoiSaturating(text);
}

// ---- float ----------------------------------------------------------------------------

CFloatAttribute::CFloatAttribute(const c8* name, f32 value) : IAttribute(name), Value(value) {}

s32 CFloatAttribute::getInt() const
{
    return core::truncateToS32(Value);
}

void CFloatAttribute::setString(const c8* text)
{
    Value = parseFloatText(text);
}

// ---- bool -----------------------------------------------------------------------------

CBoolAttribute::CBoolAttribute(const c8* name, bool value) : IAttribute(name), BoolValue(value) {}

void CBoolAttribute::setString(const c8* text)
{
    BoolValue = text && std::strcmp(text, "true") == 0;
}

// ---- string ---------------------------------------------------------------------------

CStringAttribute::CStringAttribute(const c8* name, const c8* value)
    : IAttribute(name), IsStringW(false), Value(value)
{
}

CStringAttribute::CStringAttribute(const c8* name, const wchar_t* value)
    : IAttribute(name), IsStringW(true), ValueW(value)
{
}

CStringAttribute::CStringAttribute(const c8* name, const void* data, s32 size)
    : IAttribute(name), IsStringW(false)
{
    setBinary(data, size);
}

core::stringc CStringAttribute::getNarrowText() const
{
    return IsStringW ? core::stringc(ValueW) : Value;
}

s32 CStringAttribute::getInt() const
{
    return core::atoiSaturating(getNarrowText().c_str());
}

f32 CStringAttribute::getFloat() const
{
    return parseFloatText(getNarrowText().c_str());
}

bool CStringAttribute::getBool() const
{
    return getNarrowText().equalsIgnoreCase(core::stringc("true"));
}

core::stringc CStringAttribute::getString() const
{
    return IsStringW ? core::toUTF8(ValueW) : Value;
}

core::stringw CStringAttribute::getStringW() const
{
    return IsStringW ? ValueW : core::fromUTF8(Value);
}

void CStringAttribute::setInt(s32 value)
{
    setString(core::stringc(value).c_str());
}

void CStringAttribute::setFloat(f32 value)
{
    setString(core::stringc((f64)value).c_str());
}

void CStringAttribute::setString(const c8* text)
{
    if (IsStringW)
        ValueW = text;
    else
        Value = text;
}

void CStringAttribute::setStringW(const wchar_t* text)
{
    if (IsStringW)
        ValueW = text;
    else
        Value = core::toUTF8(core::stringw(text));
}

// Two lower-case hexadecimal digits per byte, high digit first.
void CStringAttribute::setBinary(const void* data, s32 size)
{
    static const c8 digits[] = "0123456789abcdef";
    const u8* bytes = static_cast<const u8*>(data);
    Value = "";
    if (bytes && size > 0)
        Value.reallocate(2 * static_cast<u32>(size) + 1);
    for (s32 i = 0; bytes && i < size; ++i) {
        Value.append(digits[bytes[i] >> 4]);
        Value.append(digits[bytes[i] & 0x0F]);
    }
}

// Clears maxLength bytes, then decodes one byte per two characters while there is text
// and room; a lone last digit gives its byte with a low half of 0.
void CStringAttribute::getBinary(void* outData, s32 maxLength) const
{
    if (maxLength <= 0 || !outData)
        return;
    u8* out = static_cast<u8*>(outData);
    std::memset(out, 0, (size_t)maxLength);
    const c8* text = Value.c_str();
    for (s32 i = 0; i < maxLength && text[2 * i] != 0; ++i) {
        const u8 high = binaryDigitValue(text[2 * i]);
        const c8 lowDigit = text[2 * i + 1];
        out[i] = (u8)(16 * high + binaryDigitValue(lowDigit));
        if (lowDigit == 0)
            break;
    }
}

// ---- enumeration ----------------------------------------------------------------------

CEnumAttribute::CEnumAttribute(const c8* name, const c8* literal, const c8* const* literals)
    : IAttribute(name)
{
    setEnum(literal, literals);
}

s32 CEnumAttribute::getInt() const
{
    for (u32 i = 0; i < EnumLiterals.size(); ++i)
        if (EnumLiterals[i].equalsIgnoreCase(Value))
            return (s32)i;
    return -1;
}

void CEnumAttribute::setInt(s32 value)
{
    if (value >= 0 && value < (s32)EnumLiterals.size())
        Value = EnumLiterals[(u32)value];
    else
        Value = "";
}

void CEnumAttribute::setFloat(f32 value)
{
    setInt(core::truncateToS32(value));
}

void CEnumAttribute::setEnum(const c8* literal, const c8* const* literals)
{
    if (literals) {
        EnumLiterals.clear();
        for (const c8* const* entry = literals; *entry; ++entry)
            EnumLiterals.push_back(core::stringc(*entry));
    }
    setString(literal);
}

// ---- string array ---------------------------------------------------------------------

CStringWArrayAttribute::CStringWArrayAttribute(const c8* name, const core::array<core::stringw>& value)
    : IAttribute(name), Value(value)
{
}

// ---- texture --------------------------------------------------------------------------

CTextureAttribute::CTextureAttribute(const c8* name, video::ITexture* texture, video::IVideoDriver* driver)
    : IAttribute(name), Texture(nullptr), Driver(driver)
{
    if (Driver)
        Driver->grab();
    setTexture(texture);
}

CTextureAttribute::~CTextureAttribute()
{
    if (Texture)
        Texture->drop();
    if (Driver)
        Driver->drop();
}

void CTextureAttribute::setTexture(video::ITexture* texture)
{
    if (texture)
        texture->grab();
    if (Texture)
        Texture->drop();
    Texture = texture;
}

// The texture's name, relative to the driver's texture base directory when one is set.
core::stringc CTextureAttribute::getString() const
{
    if (!Texture)
        return core::stringc();
    const c8* baseDirectory = Driver ? Driver->getTextureBaseDirectory() : nullptr;
    if (baseDirectory && *baseDirectory) {
        const core::stringc relative = toRelativePath(Texture->getName().c_str(), baseDirectory, false, true);
        if (relative.size())
            return relative;
    }
    return Texture->getName();
}

core::stringw CTextureAttribute::getStringW() const
{
    return core::fromUTF8(getString());
}

// The driver finds the texture in its cache or loads it; null when it can do neither.
void CTextureAttribute::setString(const c8* text)
{
    if (!Driver)
        return;
    setTexture(text && *text ? Driver->getTexture(text) : nullptr);
}

// ---- user pointers --------------------------------------------------------------------

CUserPointerAttribute::CUserPointerAttribute(const c8* name, void* value)
    : IAttribute(name), PointerValue(value)
{
}

s32 CUserPointerAttribute::getInt() const
{
    return (s32)(u32)reinterpret_cast<uintptr_t>(PointerValue);
}

void CUserPointerAttribute::setString(const c8* text)
{
    if (!text || text[0] != '0' || text[1] != 'x' || hexDigitValue(text[2]) < 0)
        return;
    uintptr_t address = 0;
    for (const c8* p = text + 2; hexDigitValue(*p) >= 0; ++p)
        address = (address << 4) | (uintptr_t)hexDigitValue(*p);
    PointerValue = reinterpret_cast<void*>(address);
}

CRefCountedUserPointerAttribute::CRefCountedUserPointerAttribute(const c8* name, IReferenceCounted* value)
    : IAttribute(name), PointerValue(nullptr)
{
    setRefCountedUserPointer(value);
}

CRefCountedUserPointerAttribute::~CRefCountedUserPointerAttribute()
{
    if (PointerValue)
        PointerValue->drop();
}

void CRefCountedUserPointerAttribute::setRefCountedUserPointer(IReferenceCounted* value)
{
    if (value)
        value->grab();
    if (PointerValue)
        PointerValue->drop();
    PointerValue = value;
}

s32 CRefCountedUserPointerAttribute::getInt() const
{
    return (s32)(u32)reinterpret_cast<uintptr_t>(PointerValue);
}

// ---- numbers --------------------------------------------------------------------------

CNumbersAttribute::CNumbersAttribute(const c8* name, u32 count, bool isFloat)
    : IAttribute(name), Count(count < MaxCount ? count : MaxCount), IsFloat(isFloat)
{
    clearValues();
}

f32 CNumbersAttribute::getFloatValue(u32 i) const
{
    if (i >= Count)
        return 0.f;
    return IsFloat ? ValueF[i] : (f32)ValueI[i];
}

s32 CNumbersAttribute::getIntValue(u32 i) const
{
    if (i >= Count)
        return 0;
    return IsFloat ? core::truncateToS32(ValueF[i]) : ValueI[i];
}

void CNumbersAttribute::setValue(u32 i, f32 value)
{
    if (IsFloat)
        ValueF[i] = value;
    else
        ValueI[i] = core::truncateToS32(value);
}

void CNumbersAttribute::setValue(u32 i, s32 value)
{
    if (IsFloat)
        ValueF[i] = (f32)value;
    else
        ValueI[i] = value;
}

void CNumbersAttribute::clearValues()
{
    for (u32 i = 0; i < Count; ++i)
        setValue(i, 0);
}

void CNumbersAttribute::setComponents(const f32* values, u32 count)
{
    clearValues();
    for (u32 i = 0; i < count && i < Count; ++i)
        setValue(i, values[i]);
}

void CNumbersAttribute::setComponents(const s32* values, u32 count)
{
    clearValues();
    for (u32 i = 0; i < count && i < Count; ++i)
        setValue(i, values[i]);
}

bool CNumbersAttribute::getBool() const
{
    for (u32 i = 0; i < Count; ++i)
        if (getFloatValue(i) != 0.f)
            return true;
    return false;
}

// An integer list holds channels of 0 to 255.
video::SColorf CNumbersAttribute::getColorf() const
{
    const f32 scale = IsFloat ? 1.f : 1.f / 255.f;
    return video::SColorf(getFloatValue(0) * scale, getFloatValue(1) * scale, getFloatValue(2) * scale,
                          getFloatValue(3) * scale);
}

core::stringc CNumbersAttribute::getString() const
{
    return IsFloat ? numbersText(ValueF, Count) : numbersText(ValueI, Count);
}

core::vector3df CNumbersAttribute::getVector() const
{
    return core::vector3df(getFloatValue(0), getFloatValue(1), getFloatValue(2));
}

core::position2di CNumbersAttribute::getPosition() const
{
    return core::position2di(getIntValue(0), getIntValue(1));
}

// A missing lower-right value takes the upper-left one.
core::recti CNumbersAttribute::getRect() const
{
    const s32 x1 = getIntValue(0);
    const s32 y1 = getIntValue(1);
    return core::recti(x1, y1, Count > 2 ? getIntValue(2) : x1, Count > 3 ? getIntValue(3) : y1);
}

core::quaternion CNumbersAttribute::getQuaternion() const
{
    return core::quaternion(getFloatValue(0), getFloatValue(1), getFloatValue(2), getFloatValue(3));
}

// Element access through operator[] clears the identity flag.
core::matrix4 CNumbersAttribute::getMatrix() const
{
    core::matrix4 m;
    for (u32 i = 0; i < Count && i < 16; ++i)
        m[i] = getFloatValue(i);
    return m;
}

core::triangle3df CNumbersAttribute::getTriangle() const
{
    return core::triangle3df(core::vector3df(getFloatValue(0), getFloatValue(1), getFloatValue(2)),
                             core::vector3df(getFloatValue(3), getFloatValue(4), getFloatValue(5)),
                             core::vector3df(getFloatValue(6), getFloatValue(7), getFloatValue(8)));
}

core::line2df CNumbersAttribute::getLine2d() const
{
    return core::line2df(getFloatValue(0), getFloatValue(1), getFloatValue(2), getFloatValue(3));
}

core::line3df CNumbersAttribute::getLine3d() const
{
    return core::line3df(getFloatValue(0), getFloatValue(1), getFloatValue(2), getFloatValue(3), getFloatValue(4),
                         getFloatValue(5));
}

core::aabbox3df CNumbersAttribute::getBBox() const
{
    return core::aabbox3df(getFloatValue(0), getFloatValue(1), getFloatValue(2), getFloatValue(3), getFloatValue(4),
                           getFloatValue(5));
}

core::plane3df CNumbersAttribute::getPlane() const
{
    return core::plane3df(core::vector3df(getFloatValue(0), getFloatValue(1), getFloatValue(2)), getFloatValue(3));
}

void CNumbersAttribute::setInt(s32 value)
{
    for (u32 i = 0; i < Count; ++i)
        setValue(i, value);
}

void CNumbersAttribute::setFloat(f32 value)
{
    for (u32 i = 0; i < Count; ++i)
        setValue(i, value);
}

// Each number starts at a '-' or a digit; everything else between numbers is skipped
// ('+' and '.' included, so ".5" reads as 5). Values the text does not reach stay 0.
void CNumbersAttribute::setString(const c8* text)
{
    clearValues();
    if (!text)
        return;
    const c8* p = text;
    for (u32 i = 0; i < Count; ++i) {
        while (*p != 0 && *p != '-' && (*p < '0' || *p > '9'))
            ++p;
        if (*p == 0)
            return;
        f32 value = 0.f;
        p = core::parseFloatMove(p, value);
        setValue(i, value);
    }
}

void CNumbersAttribute::setColor(video::SColor color)
{
    const u32 channels[4] = {color.getRed(), color.getGreen(), color.getBlue(), color.getAlpha()};
    if (IsFloat) {
        const f32 values[4] = {(f32)(channels[0] / 255.0), (f32)(channels[1] / 255.0), (f32)(channels[2] / 255.0),
                               (f32)(channels[3] / 255.0)};
        setComponents(values, 4);
    } else {
        const s32 values[4] = {(s32)channels[0], (s32)channels[1], (s32)channels[2], (s32)channels[3]};
        setComponents(values, 4);
    }
}

void CNumbersAttribute::setColorf(video::SColorf color)
{
    const f32 scale = IsFloat ? 1.f : 255.f;
    const f32 values[4] = {color.r * scale, color.g * scale, color.b * scale, color.a * scale};
    setComponents(values, 4);
}

void CNumbersAttribute::setVector(const core::vector3df& value)
{
    const f32 values[3] = {value.X, value.Y, value.Z};
    setComponents(values, 3);
}

void CNumbersAttribute::setPosition(const core::position2di& value)
{
    const s32 values[2] = {value.X, value.Y};
    setComponents(values, 2);
}

void CNumbersAttribute::setRect(const core::recti& value)
{
    const s32 values[4] = {value.UpperLeftCorner.X, value.UpperLeftCorner.Y, value.LowerRightCorner.X,
                           value.LowerRightCorner.Y};
    setComponents(values, 4);
}

void CNumbersAttribute::setQuaternion(const core::quaternion& value)
{
    const f32 values[4] = {value.X, value.Y, value.Z, value.W};
    setComponents(values, 4);
}

void CNumbersAttribute::setMatrix(const core::matrix4& value)
{
    setComponents(value.pointer(), 16);
}

void CNumbersAttribute::setTriangle(const core::triangle3df& value)
{
    const f32 values[9] = {value.pointA.X, value.pointA.Y, value.pointA.Z, value.pointB.X, value.pointB.Y,
                           value.pointB.Z, value.pointC.X, value.pointC.Y, value.pointC.Z};
    setComponents(values, 9);
}

void CNumbersAttribute::setPair(s32 first, s32 second)
{
    const s32 values[2] = {first, second};
    setComponents(values, 2);
}

void CNumbersAttribute::setPair(f32 first, f32 second)
{
    const f32 values[2] = {first, second};
    setComponents(values, 2);
}

void CNumbersAttribute::setLine2d(const core::line2d<s32>& value)
{
    const s32 values[4] = {value.start.X, value.start.Y, value.end.X, value.end.Y};
    setComponents(values, 4);
}

void CNumbersAttribute::setLine2d(const core::line2df& value)
{
    const f32 values[4] = {value.start.X, value.start.Y, value.end.X, value.end.Y};
    setComponents(values, 4);
}

void CNumbersAttribute::setLine3d(const core::line3d<s32>& value)
{
    const s32 values[6] = {value.start.X, value.start.Y, value.start.Z, value.end.X, value.end.Y, value.end.Z};
    setComponents(values, 6);
}

void CNumbersAttribute::setLine3d(const core::line3df& value)
{
    const f32 values[6] = {value.start.X, value.start.Y, value.start.Z, value.end.X, value.end.Y, value.end.Z};
    setComponents(values, 6);
}

// Stored like any pair: in the first two values.
void CNumbersAttribute::setSecondIntPair(s32 first, s32 second)
{
    setPair(first, second);
}

void CNumbersAttribute::setBBox(const core::aabbox3df& value)
{
    const f32 values[6] = {value.MinEdge.X, value.MinEdge.Y, value.MinEdge.Z,
                           value.MaxEdge.X, value.MaxEdge.Y, value.MaxEdge.Z};
    setComponents(values, 6);
}

void CNumbersAttribute::setPlane(const core::plane3df& value)
{
    const f32 values[4] = {value.Normal.X, value.Normal.Y, value.Normal.Z, value.D};
    setComponents(values, 4);
}

// ---- the typed numbers ----------------------------------------------------------------

CColorfAttribute::CColorfAttribute(const c8* name, video::SColorf value) : CNumbersAttribute(name, 4, true)
{
    setColorf(value);
}

void CColorfAttribute::setFloat(f32 value)
{
    setInt(core::truncateToS32(value));
}

CColorAttribute::CColorAttribute(const c8* name, video::SColor value) : CColorfAttribute(name, video::SColorf(value))
{
}

core::stringw CColorAttribute::getStringW() const
{
    c8 text[16];
    std::snprintf(text, sizeof(text), "%08x", getColor().color);
    return core::stringw(text);
}

void CColorAttribute::setString(const c8* text)
{
    u32 word = 0;
    if (text) {
        const c8* p = text;
        while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')
            ++p;
        for (s32 digits = 0; digits < 8 && hexDigitValue(*p) >= 0; ++digits, ++p)
            word = (word << 4) | (u32)hexDigitValue(*p);
    }
    setColor(video::SColor(word));
}

CVector3DAttribute::CVector3DAttribute(const c8* name, const core::vector3df& value)
    : CNumbersAttribute(name, 3, true)
{
    setVector(value);
}

core::matrix4 CVector3DAttribute::getMatrix() const
{
    core::matrix4 m;
    m.setTranslation(getVector());
    return m;
}

CPosition2DAttribute::CPosition2DAttribute(const c8* name, const core::position2di& value)
    : CNumbersAttribute(name, 2, false)
{
    setPosition(value);
}

CRectAttribute::CRectAttribute(const c8* name, const core::recti& value) : CNumbersAttribute(name, 4, false)
{
    setRect(value);
}

CMatrixAttribute::CMatrixAttribute(const c8* name, const core::matrix4& value) : CNumbersAttribute(name, 16, true)
{
    setMatrix(value);
}

CQuaternionAttribute::CQuaternionAttribute(const c8* name, const core::quaternion& value)
    : CNumbersAttribute(name, 4, true)
{
    setQuaternion(value);
}

CBBoxAttribute::CBBoxAttribute(const c8* name, const core::aabbox3df& value) : CNumbersAttribute(name, 6, true)
{
    setBBox(value);
}

CPlaneAttribute::CPlaneAttribute(const c8* name, const core::plane3df& value) : CNumbersAttribute(name, 4, true)
{
    setPlane(value);
}

CTriangleAttribute::CTriangleAttribute(const c8* name, const core::triangle3df& value)
    : CNumbersAttribute(name, 9, true)
{
    setTriangle(value);
}

core::plane3df CTriangleAttribute::getPlane() const
{
    const core::triangle3df t = getTriangle();
    return core::plane3df(t.pointA, t.pointB, t.pointC);
}

CLine2dAttribute::CLine2dAttribute(const c8* name, const core::line2df& value) : CNumbersAttribute(name, 4, true)
{
    setLine2d(value);
}

CLine3dAttribute::CLine3dAttribute(const c8* name, const core::line3df& value) : CNumbersAttribute(name, 6, true)
{
    setLine3d(value);
}

core::stringc vectorText(const core::vector3df& vector)
{
    const f32 values[3] = {vector.X, vector.Y, vector.Z};
    return numbersText(values, 3);
}

} // namespace io
} // namespace tarn
