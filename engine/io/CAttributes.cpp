#include "engine/io/CAttributes.h"

#include "engine/io/CAttributeImpl.h"
#include "engine/io/IXMLWriter.h"
#include "engine/video/IVideoDriver.h"

#include <cstring>
#include <cwchar>
#include <type_traits>

namespace tarn {
namespace io {

namespace {

// A "stringwarray" element whose "count" exceeds this is dropped.
const s32 maxStringArrayCount = 65536;

// Nor may "count" exceed the element's XML attributes by more than this: each string costs
// memory, while an absent value costs the file nothing.
const s32 maxAbsentStringArrayValues = 64;

// The index n of an XML attribute named "value" followed by n in decimal, as the writer
// names them (no sign, no leading zero); -1 for other names and for indices of count or more.
s32 stringArrayValueIndex(const wchar_t* attributeName, s32 count)
{
    static const wchar_t prefix[] = L"value";
    const size_t prefixLength = sizeof(prefix) / sizeof(prefix[0]) - 1;
    if (!attributeName || std::wcsncmp(attributeName, prefix, prefixLength) != 0)
        return -1;
    const wchar_t* digits = attributeName + prefixLength;
    if (*digits == 0 || (digits[0] == L'0' && digits[1] != 0))
        return -1;
    s32 index = 0;
    for (const wchar_t* p = digits; *p != 0; ++p) {
        if (*p < L'0' || *p > L'9')
            return -1;
        index = index * 10 + (s32)(*p - L'0');
        if (index >= count)
            return -1;
    }
    return index;
}

const wchar_t* const defaultElementName = L"attributes";

// Room for the properties of a node, so that a list filled with them seldom grows.
const u32 initialCapacity = 8;

// The position of literal in a null-terminated list, compared exactly; -1 when absent.
s32 findLiteral(const c8* const* literals, const c8* literal)
{
    if (!literals || !literal)
        return -1;
    for (s32 i = 0; literals[i]; ++i)
        if (std::strcmp(literals[i], literal) == 0)
            return i;
    return -1;
}

} // namespace

CAttributes::CAttributes(video::IVideoDriver* driver) : Attributes(initialCapacity), Driver(driver)
{
    if (Driver)
        Driver->grab();
}

CAttributes::~CAttributes()
{
    clear();
    if (Driver)
        Driver->drop();
}

IAttribute* CAttributes::getAttributeP(s32 index) const
{
    if (index < 0 || index >= (s32)Attributes.size())
        return nullptr;
    return Attributes[(u32)index];
}

IAttribute* CAttributes::getAttributeP(const c8* attributeName) const
{
    return getAttributeP(findAttribute(attributeName));
}

s32 CAttributes::findAttribute(const c8* attributeName) const
{
    if (!attributeName)
        return -1;
    for (u32 i = 0; i < Attributes.size(); ++i)
        if (Attributes[i]->Name == attributeName)
            return (s32)i;
    return -1;
}

// Nothing for an index out of range; later attributes move down by one.
void CAttributes::removeAttribute(s32 index)
{
    if (index < 0 || index >= (s32)Attributes.size())
        return;
    Attributes[(u32)index]->drop();
    Attributes.erase((u32)index);
}

void CAttributes::clear()
{
    for (u32 i = 0; i < Attributes.size(); ++i)
        Attributes[i]->drop();
    Attributes.clear();
}

const c8* CAttributes::getAttributeName(s32 index) const
{
    const IAttribute* a = getAttributeP(index);
    return a ? a->Name.c_str() : nullptr;
}

E_ATTRIBUTE_TYPE CAttributes::getAttributeType(s32 index) const
{
    const IAttribute* a = getAttributeP(index);
    return a ? a->getType() : EAT_UNKNOWN;
}

E_ATTRIBUTE_TYPE CAttributes::getAttributeType(const c8* attributeName) const
{
    return getAttributeType(findAttribute(attributeName));
}

const wchar_t* CAttributes::getAttributeTypeString(s32 index) const
{
    const IAttribute* a = getAttributeP(index);
    return a ? a->getTypeString() : L"unknown";
}

const wchar_t* CAttributes::getAttributeTypeString(const c8* attributeName) const
{
    return getAttributeTypeString(findAttribute(attributeName));
}

// ---- adding ---------------------------------------------------------------------------

// An attribute that the list has no room for is dropped, and the failed allocation goes on.
void CAttributes::append(IAttribute* attribute)
{
    dropIfThrows(attribute, [&] { Attributes.push_back(attribute); });
}

void CAttributes::addInt(const c8* attributeName, s32 value)
{
    append(new CIntAttribute(attributeName, value));
}

void CAttributes::addFloat(const c8* attributeName, f32 value)
{
    append(new CFloatAttribute(attributeName, value));
}

void CAttributes::addString(const c8* attributeName, const wchar_t* value)
{
    append(new CStringAttribute(attributeName, value));
}

void CAttributes::addString(const c8* attributeName, const c8* value)
{
    append(new CStringAttribute(attributeName, value));
}

void CAttributes::addBinary(const c8* attributeName, const void* data, s32 dataSizeInBytes)
{
    append(new CBinaryAttribute(attributeName, data, dataSizeInBytes));
}

void CAttributes::addArray(const c8* attributeName, const core::array<core::stringw>& value)
{
    append(new CStringWArrayAttribute(attributeName, value));
}

void CAttributes::addBool(const c8* attributeName, bool value)
{
    append(new CBoolAttribute(attributeName, value));
}

void CAttributes::addEnum(const c8* attributeName, s32 enumValue, const c8* const* enumerationLiterals)
{
    addEnum(attributeName, "", enumerationLiterals);
    Attributes[Attributes.size() - 1]->setInt(enumValue);
}

void CAttributes::addEnum(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals)
{
    append(new CEnumAttribute(attributeName, enumValue, enumerationLiterals));
}

void CAttributes::addColor(const c8* attributeName, video::SColor value)
{
    append(new CColorAttribute(attributeName, value));
}

void CAttributes::addColorf(const c8* attributeName, video::SColorf value)
{
    append(new CColorfAttribute(attributeName, value));
}

void CAttributes::addVector3d(const c8* attributeName, const core::vector3df& value)
{
    append(new CVector3DAttribute(attributeName, value));
}

void CAttributes::addPosition2d(const c8* attributeName, const core::position2di& value)
{
    append(new CPosition2DAttribute(attributeName, value));
}

void CAttributes::addRect(const c8* attributeName, const core::recti& value)
{
    append(new CRectAttribute(attributeName, value));
}

void CAttributes::addMatrix(const c8* attributeName, const core::matrix4& value)
{
    append(new CMatrixAttribute(attributeName, value));
}

void CAttributes::addQuaternion(const c8* attributeName, const core::quaternion& value)
{
    append(new CQuaternionAttribute(attributeName, value));
}

void CAttributes::addBox3d(const c8* attributeName, const core::aabbox3df& value)
{
    append(new CBBoxAttribute(attributeName, value));
}

void CAttributes::addPlane(const c8* attributeName, const core::plane3df& value)
{
    append(new CPlaneAttribute(attributeName, value));
}

void CAttributes::addTriangle(const c8* attributeName, const core::triangle3df& value)
{
    append(new CTriangleAttribute(attributeName, value));
}

void CAttributes::addLine2d(const c8* attributeName, const core::line2df& value)
{
    append(new CLine2dAttribute(attributeName, value));
}

void CAttributes::addLine3d(const c8* attributeName, const core::line3df& value)
{
    append(new CLine3dAttribute(attributeName, value));
}

void CAttributes::addTexture(const c8* attributeName, video::ITexture* texture)
{
    append(new CTextureAttribute(attributeName, texture, Driver));
}

void CAttributes::addUserPointer(const c8* attributeName, void* userPointer)
{
    append(new CUserPointerAttribute(attributeName, userPointer));
}

void CAttributes::addRefCountedUserPointer(const c8* attributeName, IReferenceCounted* object)
{
    append(new CRefCountedUserPointerAttribute(attributeName, object));
}

// ---- setting --------------------------------------------------------------------------
// By index: the attribute converts the value into its own type; out of range does nothing.
// By name: the first attribute of that name, else a new attribute of the value's type.

template <class V>
void CAttributes::setValue(s32 index, void (IAttribute::*setter)(V), const std::common_type_t<V>& value)
{
    if (IAttribute* a = getAttributeP(index))
        (a->*setter)(value);
}

template <class V, class TAdd>
void CAttributes::setOrAdd(const c8* attributeName, const V& value, TAdd add)
{
    const s32 index = findAttribute(attributeName);
    if (index >= 0)
        setAttribute(index, value);
    else
        (this->*add)(attributeName, value);
}

void CAttributes::setAttribute(s32 index, void* userPointer)
{
    setValue(index, &IAttribute::setUserPointer, userPointer);
}

void CAttributes::setAttribute(const c8* attributeName, void* userPointer)
{
    setOrAdd(attributeName, userPointer, &CAttributes::addUserPointer);
}

void CAttributes::setAttribute(s32 index, video::ITexture* texture)
{
    setValue(index, &IAttribute::setTexture, texture);
}

void CAttributes::setAttribute(const c8* attributeName, video::ITexture* texture)
{
    setOrAdd(attributeName, texture, &CAttributes::addTexture);
}

void CAttributes::setAttribute(s32 index, const core::line3df& value)
{
    setValue<const core::line3df&>(index, &IAttribute::setLine3d, value);
}

void CAttributes::setAttribute(const c8* attributeName, const core::line3df& value)
{
    setOrAdd(attributeName, value, &CAttributes::addLine3d);
}

void CAttributes::setAttribute(s32 index, const core::line2df& value)
{
    setValue<const core::line2df&>(index, &IAttribute::setLine2d, value);
}

void CAttributes::setAttribute(const c8* attributeName, const core::line2df& value)
{
    setOrAdd(attributeName, value, &CAttributes::addLine2d);
}

void CAttributes::setAttribute(s32 index, const core::triangle3df& value)
{
    setValue(index, &IAttribute::setTriangle, value);
}

void CAttributes::setAttribute(const c8* attributeName, const core::triangle3df& value)
{
    setOrAdd(attributeName, value, &CAttributes::addTriangle);
}

void CAttributes::setAttribute(s32 index, const core::plane3df& value)
{
    setValue(index, &IAttribute::setPlane, value);
}

void CAttributes::setAttribute(const c8* attributeName, const core::plane3df& value)
{
    setOrAdd(attributeName, value, &CAttributes::addPlane);
}

void CAttributes::setAttribute(s32 index, const core::aabbox3df& value)
{
    setValue(index, &IAttribute::setBBox, value);
}

void CAttributes::setAttribute(const c8* attributeName, const core::aabbox3df& value)
{
    setOrAdd(attributeName, value, &CAttributes::addBox3d);
}

void CAttributes::setAttribute(s32 index, const core::quaternion& value)
{
    setValue(index, &IAttribute::setQuaternion, value);
}

void CAttributes::setAttribute(const c8* attributeName, const core::quaternion& value)
{
    setOrAdd(attributeName, value, &CAttributes::addQuaternion);
}

void CAttributes::setAttribute(s32 index, const core::matrix4& value)
{
    setValue(index, &IAttribute::setMatrix, value);
}

void CAttributes::setAttribute(const c8* attributeName, const core::matrix4& value)
{
    setOrAdd(attributeName, value, &CAttributes::addMatrix);
}

void CAttributes::setAttribute(s32 index, const core::recti& value)
{
    setValue(index, &IAttribute::setRect, value);
}

void CAttributes::setAttribute(const c8* attributeName, const core::recti& value)
{
    setOrAdd(attributeName, value, &CAttributes::addRect);
}

void CAttributes::setAttribute(s32 index, const core::position2di& value)
{
    setValue(index, &IAttribute::setPosition, value);
}

void CAttributes::setAttribute(const c8* attributeName, const core::position2di& value)
{
    setOrAdd(attributeName, value, &CAttributes::addPosition2d);
}

void CAttributes::setAttribute(s32 index, const core::vector3df& value)
{
    setValue(index, &IAttribute::setVector, value);
}

void CAttributes::setAttribute(const c8* attributeName, const core::vector3df& value)
{
    setOrAdd(attributeName, value, &CAttributes::addVector3d);
}

void CAttributes::setAttribute(s32 index, video::SColorf color)
{
    setValue(index, &IAttribute::setColorf, color);
}

void CAttributes::setAttribute(const c8* attributeName, video::SColorf color)
{
    setOrAdd(attributeName, color, &CAttributes::addColorf);
}

void CAttributes::setAttribute(s32 index, video::SColor color)
{
    setValue(index, &IAttribute::setColor, color);
}

void CAttributes::setAttribute(const c8* attributeName, video::SColor color)
{
    setOrAdd(attributeName, color, &CAttributes::addColor);
}

// A non-null list replaces the attribute's literals; other types ignore the call.
void CAttributes::setAttribute(s32 index, const c8* enumValue, const c8* const* enumerationLiterals)
{
    if (IAttribute* a = getAttributeP(index))
        a->setEnum(enumValue, enumerationLiterals);
}

void CAttributes::setAttribute(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals)
{
    const s32 index = findAttribute(attributeName);
    if (index >= 0)
        setAttribute(index, enumValue, enumerationLiterals);
    else
        addEnum(attributeName, enumValue, enumerationLiterals);
}

void CAttributes::setAttribute(s32 index, bool value)
{
    setValue(index, &IAttribute::setBool, value);
}

void CAttributes::setAttribute(const c8* attributeName, bool value)
{
    setOrAdd(attributeName, value, &CAttributes::addBool);
}

void CAttributes::setAttribute(s32 index, const core::array<core::stringw>& value)
{
    setValue(index, &IAttribute::setArray, value);
}

void CAttributes::setAttribute(const c8* attributeName, const core::array<core::stringw>& value)
{
    setOrAdd(attributeName, value, &CAttributes::addArray);
}

void CAttributes::setAttribute(s32 index, const void* data, s32 dataSizeInBytes)
{
    if (IAttribute* a = getAttributeP(index))
        a->setBinary(data, dataSizeInBytes);
}

void CAttributes::setAttribute(const c8* attributeName, const void* data, s32 dataSizeInBytes)
{
    const s32 index = findAttribute(attributeName);
    if (index >= 0)
        setAttribute(index, data, dataSizeInBytes);
    else
        addBinary(attributeName, data, dataSizeInBytes);
}

// A null text counts as the empty text.
void CAttributes::setAttribute(s32 index, const wchar_t* value)
{
    setValue(index, &IAttribute::setStringW, value ? value : L"");
}

// A null text removes the first attribute of that name, whatever its type; a text for a
// missing name appends a string attribute in the text's own width.
template <class T>
void CAttributes::setTextOrAdd(const c8* attributeName, const T* value)
{
    const s32 index = findAttribute(attributeName);
    if (!value)
        removeAttribute(index);
    else if (index >= 0)
        setAttribute(index, value);
    else
        addString(attributeName, value);
}

void CAttributes::setAttribute(const c8* attributeName, const wchar_t* value)
{
    setTextOrAdd(attributeName, value);
}

void CAttributes::setAttribute(s32 index, const c8* value)
{
    setValue(index, &IAttribute::setString, value ? value : "");
}

void CAttributes::setAttribute(const c8* attributeName, const c8* value)
{
    setTextOrAdd(attributeName, value);
}

void CAttributes::setAttribute(s32 index, f32 value)
{
    setValue(index, &IAttribute::setFloat, value);
}

void CAttributes::setAttribute(const c8* attributeName, f32 value)
{
    setOrAdd(attributeName, value, &CAttributes::addFloat);
}

void CAttributes::setAttribute(s32 index, s32 value)
{
    setValue(index, &IAttribute::setInt, value);
}

void CAttributes::setAttribute(const c8* attributeName, s32 value)
{
    setOrAdd(attributeName, value, &CAttributes::addInt);
}

void CAttributes::setRefCountedUserPointer(s32 index, IReferenceCounted* object)
{
    setValue(index, &IAttribute::setRefCountedUserPointer, object);
}

void CAttributes::setRefCountedUserPointer(const c8* attributeName, IReferenceCounted* object)
{
    const s32 index = findAttribute(attributeName);
    if (index >= 0)
        setRefCountedUserPointer(index, object);
    else
        addRefCountedUserPointer(attributeName, object);
}

// ---- getting --------------------------------------------------------------------------
// By name is by index of the first match; a missing name gives index -1 and so the
// default of an index out of range.

template <class R>
R CAttributes::getValue(s32 index, R (IAttribute::*getter)() const, const std::common_type_t<R>& missing) const
{
    const IAttribute* a = getAttributeP(index);
    return a ? (a->*getter)() : missing;
}

s32 CAttributes::getAttributeAsInt(s32 index) const
{
    return getValue(index, &IAttribute::getInt, 0);
}

s32 CAttributes::getAttributeAsInt(const c8* attributeName) const
{
    return getAttributeAsInt(findAttribute(attributeName));
}

f32 CAttributes::getAttributeAsFloat(s32 index) const
{
    return getValue(index, &IAttribute::getFloat, 0.f);
}

f32 CAttributes::getAttributeAsFloat(const c8* attributeName) const
{
    return getAttributeAsFloat(findAttribute(attributeName));
}

// The empty text is made only for a missing attribute: texts are allocated.
core::stringc CAttributes::getAttributeAsString(s32 index) const
{
    const IAttribute* a = getAttributeP(index);
    return a ? a->getString() : core::stringc();
}

core::stringc CAttributes::getAttributeAsString(const c8* attributeName) const
{
    return getAttributeAsString(findAttribute(attributeName));
}

void CAttributes::getAttributeAsString(const c8* attributeName, c8* target) const
{
    const core::stringc text = getAttributeAsString(attributeName);
    std::memcpy(target, text.c_str(), (text.size() + 1) * sizeof(c8));
}

core::stringw CAttributes::getAttributeAsStringW(s32 index) const
{
    const IAttribute* a = getAttributeP(index);
    return a ? a->getStringW() : core::stringw();
}

core::stringw CAttributes::getAttributeAsStringW(const c8* attributeName) const
{
    return getAttributeAsStringW(findAttribute(attributeName));
}

void CAttributes::getAttributeAsStringW(const c8* attributeName, wchar_t* target) const
{
    const core::stringw text = getAttributeAsStringW(attributeName);
    std::memcpy(target, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

// Types other than binary and string leave the buffer untouched.
void CAttributes::getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes) const
{
    if (const IAttribute* a = getAttributeP(index))
        a->getBinary(outData, maxSizeInBytes);
}

void CAttributes::getAttributeAsBinaryData(const c8* attributeName, void* outData, s32 maxSizeInBytes) const
{
    getAttributeAsBinaryData(findAttribute(attributeName), outData, maxSizeInBytes);
}

core::array<core::stringw> CAttributes::getAttributeAsArray(s32 index) const
{
    return getValue(index, &IAttribute::getArray, core::array<core::stringw>());
}

core::array<core::stringw> CAttributes::getAttributeAsArray(const c8* attributeName) const
{
    return getAttributeAsArray(findAttribute(attributeName));
}

bool CAttributes::getAttributeAsBool(s32 index) const
{
    return getValue(index, &IAttribute::getBool, false);
}

bool CAttributes::getAttributeAsBool(const c8* attributeName) const
{
    return getAttributeAsBool(findAttribute(attributeName));
}

const c8* CAttributes::getAttributeAsEnumeration(s32 index) const
{
    return getValue(index, &IAttribute::getEnum, nullptr);
}

const c8* CAttributes::getAttributeAsEnumeration(const c8* attributeName) const
{
    return getAttributeAsEnumeration(findAttribute(attributeName));
}

s32 CAttributes::getAttributeAsEnumeration(s32 index, const c8* const* enumerationLiteralsToUse) const
{
    const IAttribute* a = getAttributeP(index);
    if (!a || a->getType() != EAT_ENUM)
        return -1;
    return findLiteral(enumerationLiteralsToUse, a->getEnum());
}

s32 CAttributes::getAttributeAsEnumeration(const c8* attributeName, const c8* const* enumerationLiteralsToUse) const
{
    return getAttributeAsEnumeration(findAttribute(attributeName), enumerationLiteralsToUse);
}

void CAttributes::getAttributeEnumerationLiterals(s32 index, core::array<core::stringc>& outLiterals) const
{
    const IAttribute* a = getAttributeP(index);
    if (a && a->getType() == EAT_ENUM)
        outLiterals = static_cast<const CEnumAttribute*>(a)->EnumLiterals;
}

void CAttributes::getAttributeEnumerationLiterals(const c8* attributeName,
                                                  core::array<core::stringc>& outLiterals) const
{
    getAttributeEnumerationLiterals(findAttribute(attributeName), outLiterals);
}

video::SColor CAttributes::getAttributeAsColor(s32 index) const
{
    return getValue(index, &IAttribute::getColor, video::SColor(0u));
}

video::SColor CAttributes::getAttributeAsColor(const c8* attributeName) const
{
    return getAttributeAsColor(findAttribute(attributeName));
}

video::SColorf CAttributes::getAttributeAsColorf(s32 index) const
{
    return getValue(index, &IAttribute::getColorf, video::SColorf());
}

video::SColorf CAttributes::getAttributeAsColorf(const c8* attributeName) const
{
    return getAttributeAsColorf(findAttribute(attributeName));
}

core::vector3df CAttributes::getAttributeAsVector3d(s32 index) const
{
    return getValue(index, &IAttribute::getVector, core::vector3df());
}

core::vector3df CAttributes::getAttributeAsVector3d(const c8* attributeName) const
{
    return getAttributeAsVector3d(findAttribute(attributeName));
}

core::position2di CAttributes::getAttributeAsPosition2d(s32 index) const
{
    return getValue(index, &IAttribute::getPosition, core::position2di());
}

core::position2di CAttributes::getAttributeAsPosition2d(const c8* attributeName) const
{
    return getAttributeAsPosition2d(findAttribute(attributeName));
}

core::recti CAttributes::getAttributeAsRect(s32 index) const
{
    return getValue(index, &IAttribute::getRect, core::recti(0, 0, 0, 0));
}

core::recti CAttributes::getAttributeAsRect(const c8* attributeName) const
{
    return getAttributeAsRect(findAttribute(attributeName));
}

core::matrix4 CAttributes::getAttributeAsMatrix(s32 index) const
{
    return getValue(index, &IAttribute::getMatrix, core::matrix4());
}

core::matrix4 CAttributes::getAttributeAsMatrix(const c8* attributeName) const
{
    return getAttributeAsMatrix(findAttribute(attributeName));
}

// A missing quaternion reads (0, 1, 0, 0), not the identity; callers rely on it.
core::quaternion CAttributes::getAttributeAsQuaternion(s32 index) const
{
    return getValue(index, &IAttribute::getQuaternion, core::quaternion(0.f, 1.f, 0.f, 0.f));
}

core::quaternion CAttributes::getAttributeAsQuaternion(const c8* attributeName) const
{
    return getAttributeAsQuaternion(findAttribute(attributeName));
}

// Six zeros, not the box default.
core::aabbox3df CAttributes::getAttributeAsBox3d(s32 index) const
{
    return getValue(index, &IAttribute::getBBox, core::aabbox3df(0.f, 0.f, 0.f, 0.f, 0.f, 0.f));
}

core::aabbox3df CAttributes::getAttributeAsBox3d(const c8* attributeName) const
{
    return getAttributeAsBox3d(findAttribute(attributeName));
}

core::plane3df CAttributes::getAttributeAsPlane(s32 index) const
{
    return getValue(index, &IAttribute::getPlane, core::plane3df());
}

core::plane3df CAttributes::getAttributeAsPlane(const c8* attributeName) const
{
    return getAttributeAsPlane(findAttribute(attributeName));
}

core::triangle3df CAttributes::getAttributeAsTriangle(s32 index) const
{
    return getValue(index, &IAttribute::getTriangle, core::triangle3df());
}

core::triangle3df CAttributes::getAttributeAsTriangle(const c8* attributeName) const
{
    return getAttributeAsTriangle(findAttribute(attributeName));
}

core::line2df CAttributes::getAttributeAsLine2d(s32 index) const
{
    return getValue(index, &IAttribute::getLine2d, core::line2df(0.f, 0.f, 0.f, 0.f));
}

core::line2df CAttributes::getAttributeAsLine2d(const c8* attributeName) const
{
    return getAttributeAsLine2d(findAttribute(attributeName));
}

core::line3df CAttributes::getAttributeAsLine3d(s32 index) const
{
    return getValue(index, &IAttribute::getLine3d, core::line3df(0.f, 0.f, 0.f, 0.f, 0.f, 0.f));
}

core::line3df CAttributes::getAttributeAsLine3d(const c8* attributeName) const
{
    return getAttributeAsLine3d(findAttribute(attributeName));
}

video::ITexture* CAttributes::getAttributeAsTexture(s32 index) const
{
    return getValue(index, &IAttribute::getTexture, nullptr);
}

video::ITexture* CAttributes::getAttributeAsTexture(const c8* attributeName) const
{
    return getAttributeAsTexture(findAttribute(attributeName));
}

void* CAttributes::getAttributeAsUserPointer(s32 index) const
{
    return getValue(index, &IAttribute::getUserPointer, nullptr);
}

void* CAttributes::getAttributeAsUserPointer(const c8* attributeName) const
{
    return getAttributeAsUserPointer(findAttribute(attributeName));
}

IReferenceCounted* CAttributes::getAttributeAsRefCountedUserPointer(s32 index) const
{
    return getValue(index, &IAttribute::getRefCountedUserPointer, nullptr);
}

IReferenceCounted* CAttributes::getAttributeAsRefCountedUserPointer(const c8* attributeName) const
{
    return getAttributeAsRefCountedUserPointer(findAttribute(attributeName));
}

// ---- XML ------------------------------------------------------------------------------
// <attributes> holds one empty element per attribute, named after its type, with the
// XML attributes "name" and "value"; a string array writes "count" and "value0"...

bool CAttributes::write(IXMLWriter* writer, bool writeXMLHeader, const wchar_t* elementName)
{
    if (!writer)
        return false;
    if (writeXMLHeader)
        writer->writeXMLHeader();
    const wchar_t* element = elementName ? elementName : defaultElementName;
    writer->writeElement(element, false);
    writer->writeLineBreak();
    for (u32 i = 0; i < Attributes.size(); ++i) {
        writeAttribute(writer, Attributes[i]);
        writer->writeLineBreak();
    }
    writer->writeClosingTag(element);
    writer->writeLineBreak();
    return true;
}

void CAttributes::writeAttribute(IXMLWriter* writer, const IAttribute* attribute) const
{
    if (attribute->getType() == EAT_STRINGWARRAY) {
        writeStringArray(writer, attribute);
        return;
    }
    const core::stringw name(attribute->Name);
    const core::stringw value = attribute->getStringW();
    writer->writeElement(attribute->getTypeString(), true, L"name", name.c_str(), L"value", value.c_str());
}

void CAttributes::writeStringArray(IXMLWriter* writer, const IAttribute* attribute) const
{
    const core::array<core::stringw> strings = attribute->getArray();
    core::array<core::stringw> names;
    core::array<core::stringw> values;
    names.push_back(core::stringw(L"name"));
    values.push_back(core::stringw(attribute->Name));
    names.push_back(core::stringw(L"count"));
    values.push_back(core::stringw((s32)strings.size()));
    for (u32 i = 0; i < strings.size(); ++i) {
        names.push_back(core::stringw(L"value") + core::stringw((s32)i));
        values.push_back(strings[i]);
    }
    writer->writeElement(attribute->getTypeString(), true, names, values);
}

bool CAttributes::read(IXMLReader* reader, bool readCurrentElementOnly, const wchar_t* elementName)
{
    if (!reader)
        return false;
    clear();
    const core::stringw element(elementName ? elementName : defaultElementName);
    if (readCurrentElementOnly && !(element == reader->getNodeName()))
        return false;

    while (reader->read()) {
        switch (reader->getNodeType()) {
        case XML_NODE_ELEMENT:
            readAttribute(reader);
            break;
        case XML_NODE_ELEMENT_END:
            if (element == reader->getNodeName())
                return true;
            break;
        default:
            break;
        }
    }
    return true;
}

void CAttributes::readAttribute(IXMLReader* reader)
{
    const wchar_t* typeName = reader->getNodeName();
    const core::stringc name(reader->getAttributeValueSafe(L"name"));
    if (core::stringw(L"stringwarray") == typeName) {
        readStringArray(reader, name);
        return;
    }
    // The default value does not survive: every restored type sets its whole value from text.
    IAttribute* attribute = createAttributeFromXML(typeName, name);
    if (!attribute)
        return;
    attribute->setStringW(reader->getAttributeValueSafe(L"value"));
    append(attribute);
}

// A negative count reads as 0; missing values read as empty strings. The values are taken
// in one pass over the XML attributes, last to first, so that the first of a name wins.
void CAttributes::readStringArray(IXMLReader* reader, const core::stringc& name)
{
    s32 count = reader->getAttributeValueAsInt(L"count");
    const s32 attributeCount = reader->getAttributeCount();
    if (count > maxStringArrayCount || count > attributeCount + maxAbsentStringArrayValues)
        return;
    if (count < 0)
        count = 0;
    core::array<core::stringw> strings;
    strings.set_used((u32)count);
    for (s32 i = attributeCount - 1; i >= 0; --i) {
        const s32 index = stringArrayValueIndex(reader->getAttributeName(i), count);
        if (index >= 0)
            strings[(u32)index] = core::stringw(reader->getAttributeValue(i));
    }
    addArray(name.c_str(), strings);
}

IAttribute* CAttributes::createAttributeFromXML(const wchar_t* typeName, const core::stringc& name) const
{
    const core::stringw type(typeName);
    const c8* n = name.c_str();
    if (type == L"int")
        return new CIntAttribute(n, 0);
    if (type == L"float")
        return new CFloatAttribute(n, 0.f);
    if (type == L"string")
        return new CStringAttribute(n, "");
    if (type == L"bool")
        return new CBoolAttribute(n, false);
    if (type == L"enum")
        return new CEnumAttribute(n, "", nullptr);
    if (type == L"color")
        return new CColorAttribute(n, video::SColor(0u));
    if (type == L"colorf")
        return new CColorfAttribute(n, video::SColorf());
    if (type == L"vector3d")
        return new CVector3DAttribute(n, core::vector3df());
    if (type == L"position")
        return new CPosition2DAttribute(n, core::position2di());
    if (type == L"rect")
        return new CRectAttribute(n, core::recti());
    if (type == L"matrix")
        return new CMatrixAttribute(n, core::matrix4());
    if (type == L"quaternion")
        return new CQuaternionAttribute(n, core::quaternion());
    if (type == L"box3d")
        return new CBBoxAttribute(n, core::aabbox3df());
    if (type == L"plane")
        return new CPlaneAttribute(n, core::plane3df());
    if (type == L"triangle")
        return new CTriangleAttribute(n, core::triangle3df());
    if (type == L"line2d")
        return new CLine2dAttribute(n, core::line2df());
    if (type == L"line3d")
        return new CLine3dAttribute(n, core::line3df());
    if (type == L"texture")
        return new CTextureAttribute(n, nullptr, Driver);
    // Binary data comes back from its hexadecimal text.
    if (type == L"binary")
        return new CBinaryAttribute(n, nullptr, 0);
    return nullptr;
}

} // namespace io
} // namespace tarn
