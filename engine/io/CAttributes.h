// The attribute set: a list of owned value objects in insertion order. By-name operations
// scan the list from the start; there is no index.
#ifndef TARN_IO_C_ATTRIBUTES_H
#define TARN_IO_C_ATTRIBUTES_H

#include "engine/io/IAttributes.h"

#include <type_traits>

namespace tarn {
namespace video {
class IVideoDriver;
} // namespace video

namespace io {

class IAttribute;

class CAttributes : public IAttributes
{
public:
    // driver may be null; texture attributes resolve their texts through it.
    explicit CAttributes(video::IVideoDriver* driver = nullptr);
    ~CAttributes() override;

    u32 getAttributeCount() const override { return Attributes.size(); }
    const c8* getAttributeName(s32 index) const override;
    E_ATTRIBUTE_TYPE getAttributeType(s32 index) const override;
    E_ATTRIBUTE_TYPE getAttributeType(const c8* attributeName) const override;
    const wchar_t* getAttributeTypeString(s32 index) const override;
    const wchar_t* getAttributeTypeString(const c8* attributeName) const override;
    bool existsAttribute(const c8* attributeName) const override { return findAttribute(attributeName) >= 0; }
    s32 findAttribute(const c8* attributeName) const override;
    void clear() override;

    bool read(IXMLReader* reader, bool readCurrentElementOnly = false, const wchar_t* elementName = nullptr) override;
    bool write(IXMLWriter* writer, bool writeXMLHeader = false, const wchar_t* elementName = nullptr) override;

    void addInt(const c8* attributeName, s32 value) override;

    void setAttribute(s32 index, void* userPointer) override;
    void setAttribute(const c8* attributeName, void* userPointer) override;
    void setAttribute(s32 index, video::ITexture* texture) override;
    void setAttribute(const c8* attributeName, video::ITexture* texture) override;
    void setAttribute(s32 index, const core::line3df& value) override;
    void setAttribute(const c8* attributeName, const core::line3df& value) override;
    void setAttribute(s32 index, const core::line2df& value) override;
    void setAttribute(const c8* attributeName, const core::line2df& value) override;
    void setAttribute(s32 index, const core::triangle3df& value) override;
    void setAttribute(const c8* attributeName, const core::triangle3df& value) override;
    void setAttribute(s32 index, const core::plane3df& value) override;
    void setAttribute(const c8* attributeName, const core::plane3df& value) override;
    void setAttribute(s32 index, const core::aabbox3df& value) override;
    void setAttribute(const c8* attributeName, const core::aabbox3df& value) override;
    void setAttribute(s32 index, const core::quaternion& value) override;
    void setAttribute(const c8* attributeName, const core::quaternion& value) override;
    void setAttribute(s32 index, const core::matrix4& value) override;
    void setAttribute(const c8* attributeName, const core::matrix4& value) override;
    void setAttribute(s32 index, const core::recti& value) override;
    void setAttribute(const c8* attributeName, const core::recti& value) override;
    void setAttribute(s32 index, const core::position2di& value) override;
    void setAttribute(const c8* attributeName, const core::position2di& value) override;
    void setAttribute(s32 index, const core::vector3df& value) override;
    void setAttribute(const c8* attributeName, const core::vector3df& value) override;
    void setAttribute(s32 index, video::SColorf color) override;
    void setAttribute(const c8* attributeName, video::SColorf color) override;
    void setAttribute(s32 index, video::SColor color) override;
    void setAttribute(const c8* attributeName, video::SColor color) override;
    void setAttribute(s32 index, const c8* enumValue, const c8* const* enumerationLiterals) override;
    void setAttribute(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals) override;
    void setAttribute(s32 index, bool value) override;
    void setAttribute(const c8* attributeName, bool value) override;
    void setAttribute(s32 index, const core::array<core::stringw>& value) override;
    void setAttribute(const c8* attributeName, const core::array<core::stringw>& value) override;
    void setAttribute(s32 index, const void* data, s32 dataSizeInBytes) override;
    void setAttribute(const c8* attributeName, const void* data, s32 dataSizeInBytes) override;
    void setAttribute(s32 index, const wchar_t* value) override;
    void setAttribute(const c8* attributeName, const wchar_t* value) override;
    void setAttribute(s32 index, const c8* value) override;
    void setAttribute(const c8* attributeName, const c8* value) override;
    void setAttribute(s32 index, f32 value) override;
    void setAttribute(const c8* attributeName, f32 value) override;
    void setAttribute(s32 index, s32 value) override;
    void setAttribute(const c8* attributeName, s32 value) override;

    s32 getAttributeAsInt(s32 index) const override;
    s32 getAttributeAsInt(const c8* attributeName) const override;

    void addFloat(const c8* attributeName, f32 value) override;
    f32 getAttributeAsFloat(s32 index) const override;
    f32 getAttributeAsFloat(const c8* attributeName) const override;

    void addString(const c8* attributeName, const wchar_t* value) override;
    void addString(const c8* attributeName, const c8* value) override;
    core::stringc getAttributeAsString(s32 index) const override;
    void getAttributeAsString(const c8* attributeName, c8* target) const override;
    core::stringc getAttributeAsString(const c8* attributeName) const override;
    core::stringw getAttributeAsStringW(s32 index) const override;
    void getAttributeAsStringW(const c8* attributeName, wchar_t* target) const override;
    core::stringw getAttributeAsStringW(const c8* attributeName) const override;

    void addBinary(const c8* attributeName, const void* data, s32 dataSizeInBytes) override;
    void getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes) const override;
    void getAttributeAsBinaryData(const c8* attributeName, void* outData, s32 maxSizeInBytes) const override;

    void addArray(const c8* attributeName, const core::array<core::stringw>& value) override;
    core::array<core::stringw> getAttributeAsArray(s32 index) const override;
    core::array<core::stringw> getAttributeAsArray(const c8* attributeName) const override;

    void addBool(const c8* attributeName, bool value) override;
    bool getAttributeAsBool(s32 index) const override;
    bool getAttributeAsBool(const c8* attributeName) const override;

    void addEnum(const c8* attributeName, s32 enumValue, const c8* const* enumerationLiterals) override;
    void addEnum(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals) override;
    const c8* getAttributeAsEnumeration(s32 index) const override;
    s32 getAttributeAsEnumeration(s32 index, const c8* const* enumerationLiteralsToUse) const override;
    s32 getAttributeAsEnumeration(const c8* attributeName, const c8* const* enumerationLiteralsToUse) const override;
    const c8* getAttributeAsEnumeration(const c8* attributeName) const override;
    void getAttributeEnumerationLiterals(s32 index, core::array<core::stringc>& outLiterals) const override;
    void getAttributeEnumerationLiterals(const c8* attributeName,
                                         core::array<core::stringc>& outLiterals) const override;

    void addColor(const c8* attributeName, video::SColor value) override;
    video::SColor getAttributeAsColor(s32 index) const override;
    video::SColor getAttributeAsColor(const c8* attributeName) const override;

    void addColorf(const c8* attributeName, video::SColorf value) override;
    video::SColorf getAttributeAsColorf(s32 index) const override;
    video::SColorf getAttributeAsColorf(const c8* attributeName) const override;

    void addVector3d(const c8* attributeName, const core::vector3df& value) override;
    core::vector3df getAttributeAsVector3d(s32 index) const override;
    core::vector3df getAttributeAsVector3d(const c8* attributeName) const override;

    void addPosition2d(const c8* attributeName, const core::position2di& value) override;
    core::position2di getAttributeAsPosition2d(s32 index) const override;
    core::position2di getAttributeAsPosition2d(const c8* attributeName) const override;

    void addRect(const c8* attributeName, const core::recti& value) override;
    core::recti getAttributeAsRect(s32 index) const override;
    core::recti getAttributeAsRect(const c8* attributeName) const override;

    void addMatrix(const c8* attributeName, const core::matrix4& value) override;
    core::matrix4 getAttributeAsMatrix(s32 index) const override;
    core::matrix4 getAttributeAsMatrix(const c8* attributeName) const override;

    void addQuaternion(const c8* attributeName, const core::quaternion& value) override;
    core::quaternion getAttributeAsQuaternion(s32 index) const override;
    core::quaternion getAttributeAsQuaternion(const c8* attributeName) const override;

    void addBox3d(const c8* attributeName, const core::aabbox3df& value) override;
    core::aabbox3df getAttributeAsBox3d(s32 index) const override;
    core::aabbox3df getAttributeAsBox3d(const c8* attributeName) const override;

    void addPlane(const c8* attributeName, const core::plane3df& value) override;
    core::plane3df getAttributeAsPlane(s32 index) const override;
    core::plane3df getAttributeAsPlane(const c8* attributeName) const override;

    void addTriangle(const c8* attributeName, const core::triangle3df& value) override;
    core::triangle3df getAttributeAsTriangle(s32 index) const override;
    core::triangle3df getAttributeAsTriangle(const c8* attributeName) const override;

    void addLine2d(const c8* attributeName, const core::line2df& value) override;
    core::line2df getAttributeAsLine2d(s32 index) const override;
    core::line2df getAttributeAsLine2d(const c8* attributeName) const override;

    void addLine3d(const c8* attributeName, const core::line3df& value) override;
    core::line3df getAttributeAsLine3d(s32 index) const override;
    core::line3df getAttributeAsLine3d(const c8* attributeName) const override;

    void addTexture(const c8* attributeName, video::ITexture* texture) override;
    video::ITexture* getAttributeAsTexture(s32 index) const override;
    video::ITexture* getAttributeAsTexture(const c8* attributeName) const override;

    void addUserPointer(const c8* attributeName, void* userPointer) override;
    void* getAttributeAsUserPointer(s32 index) const override;
    void* getAttributeAsUserPointer(const c8* attributeName) const override;

    void addRefCountedUserPointer(const c8* attributeName, IReferenceCounted* object) override;
    void setRefCountedUserPointer(s32 index, IReferenceCounted* object) override;
    void setRefCountedUserPointer(const c8* attributeName, IReferenceCounted* object) override;
    IReferenceCounted* getAttributeAsRefCountedUserPointer(s32 index) const override;
    IReferenceCounted* getAttributeAsRefCountedUserPointer(const c8* attributeName) const override;

private:
    CAttributes(const CAttributes&) = delete;
    CAttributes& operator=(const CAttributes&) = delete;

    // Null when out of range or missing.
    IAttribute* getAttributeP(s32 index) const;
    IAttribute* getAttributeP(const c8* attributeName) const;
    void removeAttribute(s32 index);
    // Takes the attribute's reference.
    void append(IAttribute* attribute);

    // The attribute's getter, or missing when the index is out of range.
    template <class R>
    R getValue(s32 index, R (IAttribute::*getter)() const, const std::common_type_t<R>& missing) const;
    // The attribute's setter; nothing when the index is out of range.
    template <class V>
    void setValue(s32 index, void (IAttribute::*setter)(V), const std::common_type_t<V>& value);
    // setAttribute on the first attribute of that name, else add appends a new one.
    template <class V, class TAdd>
    void setOrAdd(const c8* attributeName, const V& value, TAdd add);
    template <class T>
    void setTextOrAdd(const c8* attributeName, const T* value);

    void writeAttribute(IXMLWriter* writer, const IAttribute* attribute) const;
    void writeStringArray(IXMLWriter* writer, const IAttribute* attribute) const;
    void readAttribute(IXMLReader* reader);
    void readStringArray(IXMLReader* reader, const core::stringc& name);
    // A new attribute of the type named by an XML element, holding its default value;
    // null for element names that are not restored.
    IAttribute* createAttributeFromXML(const wchar_t* typeName, const core::stringc& name) const;

    core::array<IAttribute*> Attributes;
    video::IVideoDriver* Driver;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_ATTRIBUTES_H
