// A forward-only (pull) XML reader: one node per read call. It knows no DTD, no
// namespaces and no numeric character references; it replaces only the five predefined
// entities.
#ifndef TARN_IO_I_TARN_XML_READER_H
#define TARN_IO_I_TARN_XML_READER_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/tarnTypes.h"

namespace tarn {
namespace io {

enum E_XML_NODE_TYPE
{
    XML_NODE_NONE = 0, // before the first node
    XML_NODE_ELEMENT,
    XML_NODE_ELEMENT_END,
    XML_NODE_TEXT,
    XML_NODE_COMMENT,
    XML_NODE_CDATA,
    XML_NODE_UNKNOWN // processing instructions such as <?xml ... ?>
};

// ASCII, UTF-8, UTF-16 LE and UTF-32 LE count as little-endian, the others as big-endian.
enum E_TEXT_FORMAT
{
    TEXT_ASCII = 0,
    TEXT_UTF8,
    TEXT_UTF16_BE,
    TEXT_UTF16_LE,
    TEXT_UTF32_BE,
    TEXT_UTF32_LE
};

// The source of the XML text; not reference counted.
class IFileReadCallBack
{
public:
    virtual ~IFileReadCallBack() {}

    // Returns the number of bytes copied into buffer.
    virtual s32 read(void* buffer, s32 sizeToRead) = 0;
    virtual s32 getSize() = 0;
};

// T is wchar_t (16-bit characters, one per wchar_t) or char.
template <class T, class SuperClass>
class ITarnXMLReader : public SuperClass
{
public:
    virtual ~ITarnXMLReader() {}

    // True when a node was read.
    virtual bool read() = 0;
    virtual E_XML_NODE_TYPE getNodeType() const = 0;

    // Attributes of the current element; the texts stay valid until the next read.
    virtual s32 getAttributeCount() const = 0;
    virtual const T* getAttributeName(s32 index) const = 0;
    virtual const T* getAttributeValue(const T* name) const = 0;
    virtual const T* getAttributeValue(s32 index) const = 0;
    // The empty text instead of null when the attribute is missing.
    virtual const T* getAttributeValueSafe(const T* name) const = 0;
    virtual s32 getAttributeValueAsInt(s32 index) const = 0;
    virtual s32 getAttributeValueAsInt(const T* name) const = 0;
    virtual f32 getAttributeValueAsFloat(s32 index) const = 0;
    virtual f32 getAttributeValueAsFloat(const T* name) const = 0;

    // Element name, or the text of a text, comment or CDATA node.
    virtual const T* getNodeName() const = 0;
    // The same string as getNodeName.
    virtual const T* getNodeData() const = 0;
    // The current element closed itself with "/>".
    virtual bool isEmptyElement() const = 0;

    // The line and column, from 1, at which the node read last starts in the text; a tab
    // counts as one column. 0 before the first node.
    virtual s32 getLine() const { return 0; }
    virtual s32 getColumn() const { return 0; }

    virtual E_TEXT_FORMAT getSourceFormat() const = 0;
    // TEXT_UTF16_LE for the wide reader, TEXT_UTF8 for the narrow one.
    virtual E_TEXT_FORMAT getParserFormat() const = 0;
};

typedef ITarnXMLReader<wchar_t, IReferenceCounted> IXMLReader;
typedef ITarnXMLReader<c8, IReferenceCounted> IXMLReaderUTF8;

} // namespace io
} // namespace tarn

#endif // TARN_IO_I_TARN_XML_READER_H
