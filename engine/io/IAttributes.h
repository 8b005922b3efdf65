// A typed name/value set, kept in insertion order. Names are narrow texts compared exactly
// (case-sensitive); names need not be unique and by-name operations act on the first match.
#ifndef TARN_IO_I_ATTRIBUTES_H
#define TARN_IO_I_ATTRIBUTES_H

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
#include "engine/core/vector3d.h"
#include "engine/io/EAttributes.h"
#include "engine/io/ITarnXMLReader.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace video {
class ITexture;
} // namespace video

namespace io {

class IXMLWriter;

class IAttributes : public virtual IReferenceCounted
{
public:
    virtual ~IAttributes() {}

    virtual u32 getAttributeCount() const = 0;
    // Null for an index out of range.
    virtual const c8* getAttributeName(s32 index) const = 0;
    // EAT_UNKNOWN and "unknown" for an index out of range or a missing name.
    virtual E_ATTRIBUTE_TYPE getAttributeType(s32 index) const = 0;
    virtual E_ATTRIBUTE_TYPE getAttributeType(const c8* attributeName) const = 0;
    virtual const wchar_t* getAttributeTypeString(s32 index) const = 0;
    virtual const wchar_t* getAttributeTypeString(const c8* attributeName) const = 0;
    virtual bool existsAttribute(const c8* attributeName) const = 0;
    // -1 when there is none.
    virtual s32 findAttribute(const c8* attributeName) const = 0;
    virtual void clear() = 0;

    // The set's XML form: an element (default "attributes") with one child per attribute.
    virtual bool read(IXMLReader* reader, bool readCurrentElementOnly = false, const wchar_t* elementName = nullptr) = 0;
    virtual bool write(IXMLWriter* writer, bool writeXMLHeader = false, const wchar_t* elementName = nullptr) = 0;

    // Every add appends, whether or not the name is already in use. A setAttribute by name
    // changes the first attribute of that name, converting the value into its type, or
    // appends a new attribute of the value's type when there is none.
    virtual void addInt(const c8* attributeName, s32 value) = 0;

    virtual void setAttribute(s32 index, void* userPointer) = 0;
    virtual void setAttribute(const c8* attributeName, void* userPointer) = 0;
    virtual void setAttribute(s32 index, video::ITexture* texture) = 0;
    virtual void setAttribute(const c8* attributeName, video::ITexture* texture) = 0;
    virtual void setAttribute(s32 index, const core::line3df& value) = 0;
    virtual void setAttribute(const c8* attributeName, const core::line3df& value) = 0;
    virtual void setAttribute(s32 index, const core::line2df& value) = 0;
    virtual void setAttribute(const c8* attributeName, const core::line2df& value) = 0;
    virtual void setAttribute(s32 index, const core::triangle3df& value) = 0;
    virtual void setAttribute(const c8* attributeName, const core::triangle3df& value) = 0;
    virtual void setAttribute(s32 index, const core::plane3df& value) = 0;
    virtual void setAttribute(const c8* attributeName, const core::plane3df& value) = 0;
    virtual void setAttribute(s32 index, const core::aabbox3df& value) = 0;
    virtual void setAttribute(const c8* attributeName, const core::aabbox3df& value) = 0;
    virtual void setAttribute(s32 index, const core::quaternion& value) = 0;
    virtual void setAttribute(const c8* attributeName, const core::quaternion& value) = 0;
    virtual void setAttribute(s32 index, const core::matrix4& value) = 0;
    virtual void setAttribute(const c8* attributeName, const core::matrix4& value) = 0;
    virtual void setAttribute(s32 index, const core::recti& value) = 0;
    virtual void setAttribute(const c8* attributeName, const core::recti& value) = 0;
    virtual void setAttribute(s32 index, const core::position2di& value) = 0;
    virtual void setAttribute(const c8* attributeName, const core::position2di& value) = 0;
    virtual void setAttribute(s32 index, const core::vector3df& value) = 0;
    virtual void setAttribute(const c8* attributeName, const core::vector3df& value) = 0;
    virtual void setAttribute(s32 index, video::SColorf color) = 0;
    virtual void setAttribute(const c8* attributeName, video::SColorf color) = 0;
    virtual void setAttribute(s32 index, video::SColor color) = 0;
    virtual void setAttribute(const c8* attributeName, video::SColor color) = 0;
    // An enumeration: the current literal and a null-terminated literal list (or null).
    virtual void setAttribute(s32 index, const c8* enumValue, const c8* const* enumerationLiterals) = 0;
    virtual void setAttribute(const c8* attributeName, const c8* enumValue,
                              const c8* const* enumerationLiterals) = 0;
    virtual void setAttribute(s32 index, bool value) = 0;
    virtual void setAttribute(const c8* attributeName, bool value) = 0;
    virtual void setAttribute(s32 index, const core::array<core::stringw>& value) = 0;
    virtual void setAttribute(const c8* attributeName, const core::array<core::stringw>& value) = 0;
    virtual void setAttribute(s32 index, const void* data, s32 dataSizeInBytes) = 0;
    virtual void setAttribute(const c8* attributeName, const void* data, s32 dataSizeInBytes) = 0;
    // By name a null text removes the first attribute of that name.
    virtual void setAttribute(s32 index, const wchar_t* value) = 0;
    virtual void setAttribute(const c8* attributeName, const wchar_t* value) = 0;
    virtual void setAttribute(s32 index, const c8* value) = 0;
    virtual void setAttribute(const c8* attributeName, const c8* value) = 0;
    virtual void setAttribute(s32 index, f32 value) = 0;
    virtual void setAttribute(const c8* attributeName, f32 value) = 0;
    virtual void setAttribute(s32 index, s32 value) = 0;
    virtual void setAttribute(const c8* attributeName, s32 value) = 0;

    // The getters convert from the attribute's own type; a missing attribute or an index
    // out of range gives a fixed default (0, empty, identity, null, ...).
    virtual s32 getAttributeAsInt(s32 index) const = 0;
    virtual s32 getAttributeAsInt(const c8* attributeName) const = 0;

    virtual void addFloat(const c8* attributeName, f32 value) = 0;
    virtual f32 getAttributeAsFloat(s32 index) const = 0;
    virtual f32 getAttributeAsFloat(const c8* attributeName) const = 0;

    virtual void addString(const c8* attributeName, const wchar_t* value) = 0;
    virtual void addString(const c8* attributeName, const c8* value) = 0;
    virtual core::stringc getAttributeAsString(s32 index) const = 0;
    // Copies the text and its terminator; target must be large enough.
    virtual void getAttributeAsString(const c8* attributeName, c8* target) const = 0;
    virtual core::stringc getAttributeAsString(const c8* attributeName) const = 0;
    virtual core::stringw getAttributeAsStringW(s32 index) const = 0;
    virtual void getAttributeAsStringW(const c8* attributeName, wchar_t* target) const = 0;
    virtual core::stringw getAttributeAsStringW(const c8* attributeName) const = 0;

    virtual void addBinary(const c8* attributeName, const void* data, s32 dataSizeInBytes) = 0;
    virtual void getAttributeAsBinaryData(s32 index, void* outData, s32 maxSizeInBytes) const = 0;
    virtual void getAttributeAsBinaryData(const c8* attributeName, void* outData, s32 maxSizeInBytes) const = 0;

    virtual void addArray(const c8* attributeName, const core::array<core::stringw>& value) = 0;
    virtual core::array<core::stringw> getAttributeAsArray(s32 index) const = 0;
    virtual core::array<core::stringw> getAttributeAsArray(const c8* attributeName) const = 0;

    virtual void addBool(const c8* attributeName, bool value) = 0;
    virtual bool getAttributeAsBool(s32 index) const = 0;
    virtual bool getAttributeAsBool(const c8* attributeName) const = 0;

    virtual void addEnum(const c8* attributeName, s32 enumValue, const c8* const* enumerationLiterals) = 0;
    virtual void addEnum(const c8* attributeName, const c8* enumValue, const c8* const* enumerationLiterals) = 0;
    // The current literal; null for an attribute that is not an enumeration.
    virtual const c8* getAttributeAsEnumeration(s32 index) const = 0;
    // The position of the current literal in the caller's list (exact compare), else -1.
    virtual s32 getAttributeAsEnumeration(s32 index, const c8* const* enumerationLiteralsToUse) const = 0;
    virtual s32 getAttributeAsEnumeration(const c8* attributeName,
                                          const c8* const* enumerationLiteralsToUse) const = 0;
    virtual const c8* getAttributeAsEnumeration(const c8* attributeName) const = 0;
    // Leaves outLiterals untouched unless the attribute is an enumeration.
    virtual void getAttributeEnumerationLiterals(s32 index, core::array<core::stringc>& outLiterals) const = 0;
    virtual void getAttributeEnumerationLiterals(const c8* attributeName,
                                                 core::array<core::stringc>& outLiterals) const = 0;

    virtual void addColor(const c8* attributeName, video::SColor value) = 0;
    virtual video::SColor getAttributeAsColor(s32 index) const = 0;
    virtual video::SColor getAttributeAsColor(const c8* attributeName) const = 0;

    virtual void addColorf(const c8* attributeName, video::SColorf value) = 0;
    virtual video::SColorf getAttributeAsColorf(s32 index) const = 0;
    virtual video::SColorf getAttributeAsColorf(const c8* attributeName) const = 0;

    virtual void addVector3d(const c8* attributeName, const core::vector3df& value) = 0;
    virtual core::vector3df getAttributeAsVector3d(s32 index) const = 0;
    virtual core::vector3df getAttributeAsVector3d(const c8* attributeName) const = 0;

    virtual void addPosition2d(const c8* attributeName, const core::position2di& value) = 0;
    virtual core::position2di getAttributeAsPosition2d(s32 index) const = 0;
    virtual core::position2di getAttributeAsPosition2d(const c8* attributeName) const = 0;

    virtual void addRect(const c8* attributeName, const core::recti& value) = 0;
    virtual core::recti getAttributeAsRect(s32 index) const = 0;
    virtual core::recti getAttributeAsRect(const c8* attributeName) const = 0;

    virtual void addMatrix(const c8* attributeName, const core::matrix4& value) = 0;
    virtual core::matrix4 getAttributeAsMatrix(s32 index) const = 0;
    virtual core::matrix4 getAttributeAsMatrix(const c8* attributeName) const = 0;

    virtual void addQuaternion(const c8* attributeName, const core::quaternion& value) = 0;
    virtual core::quaternion getAttributeAsQuaternion(s32 index) const = 0;
    virtual core::quaternion getAttributeAsQuaternion(const c8* attributeName) const = 0;

    virtual void addBox3d(const c8* attributeName, const core::aabbox3df& value) = 0;
    virtual core::aabbox3df getAttributeAsBox3d(s32 index) const = 0;
    virtual core::aabbox3df getAttributeAsBox3d(const c8* attributeName) const = 0;

    virtual void addPlane(const c8* attributeName, const core::plane3df& value) = 0;
    virtual core::plane3df getAttributeAsPlane(s32 index) const = 0;
    virtual core::plane3df getAttributeAsPlane(const c8* attributeName) const = 0;

    virtual void addTriangle(const c8* attributeName, const core::triangle3df& value) = 0;
    virtual core::triangle3df getAttributeAsTriangle(s32 index) const = 0;
    virtual core::triangle3df getAttributeAsTriangle(const c8* attributeName) const = 0;

    virtual void addLine2d(const c8* attributeName, const core::line2df& value) = 0;
    virtual core::line2df getAttributeAsLine2d(s32 index) const = 0;
    virtual core::line2df getAttributeAsLine2d(const c8* attributeName) const = 0;

    virtual void addLine3d(const c8* attributeName, const core::line3df& value) = 0;
    virtual core::line3df getAttributeAsLine3d(s32 index) const = 0;
    virtual core::line3df getAttributeAsLine3d(const c8* attributeName) const = 0;

    virtual void addTexture(const c8* attributeName, video::ITexture* texture) = 0;
    virtual video::ITexture* getAttributeAsTexture(s32 index) const = 0;
    virtual video::ITexture* getAttributeAsTexture(const c8* attributeName) const = 0;

    // The pointer is kept without a reference.
    virtual void addUserPointer(const c8* attributeName, void* userPointer) = 0;
    virtual void* getAttributeAsUserPointer(s32 index) const = 0;
    virtual void* getAttributeAsUserPointer(const c8* attributeName) const = 0;

    // The object is grabbed while the attribute holds it; the getters do not grab.
    virtual void addRefCountedUserPointer(const c8* attributeName, IReferenceCounted* object) = 0;
    virtual void setRefCountedUserPointer(s32 index, IReferenceCounted* object) = 0;
    virtual void setRefCountedUserPointer(const c8* attributeName, IReferenceCounted* object) = 0;
    virtual IReferenceCounted* getAttributeAsRefCountedUserPointer(s32 index) const = 0;
    virtual IReferenceCounted* getAttributeAsRefCountedUserPointer(const c8* attributeName) const = 0;
};

// The text of a vector attribute: its numbers with six decimals less the trailing zeros down
// to one, separated by ", " ("1.0, 2.25, -3.0").
core::stringc vectorText(const core::vector3df& vector);

} // namespace io
} // namespace tarn

#endif // TARN_IO_I_ATTRIBUTES_H
