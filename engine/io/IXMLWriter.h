// Writes XML as UTF-16 little-endian text, exactly the pieces it is asked for.
#ifndef TARN_IO_I_XML_WRITER_H
#define TARN_IO_I_XML_WRITER_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"

namespace tarn {
namespace io {

class IXMLWriter : public virtual IReferenceCounted
{
public:
    // The byte-order signature, <?xml version="1.0"?> and a line break.
    virtual void writeXMLHeader() = 0;

    // Attributes from names[i] and values[i] for every i below the smaller array size.
    virtual void writeElement(const wchar_t* name, bool empty, const core::array<core::stringw>& names,
                              const core::array<core::stringw>& values) = 0;

    // A pair is written only when both its name and its value are not null.
    virtual void writeElement(const wchar_t* name, bool empty = false, const wchar_t* attr1Name = nullptr,
                              const wchar_t* attr1Value = nullptr, const wchar_t* attr2Name = nullptr,
                              const wchar_t* attr2Value = nullptr, const wchar_t* attr3Name = nullptr,
                              const wchar_t* attr3Value = nullptr, const wchar_t* attr4Name = nullptr,
                              const wchar_t* attr4Value = nullptr, const wchar_t* attr5Name = nullptr,
                              const wchar_t* attr5Value = nullptr) = 0;

    virtual void writeComment(const wchar_t* comment) = 0;
    virtual void writeClosingTag(const wchar_t* name) = 0;
    virtual void writeText(const wchar_t* text) = 0;
    // "\r\n"; the writer never breaks lines on its own.
    virtual void writeLineBreak() = 0;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_I_XML_WRITER_H
