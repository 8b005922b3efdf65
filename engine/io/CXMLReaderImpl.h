// The XML reader. It reads the whole file at creation, converts it to the character width
// it parses in, and then walks the text one node per read call.
//
// Characters are 16-bit values in the wide reader whatever the width of wchar_t; no UTF-8
// decoding or encoding takes place: 8-bit text is widened by sign extension (0xE9 becomes
// 0xFFE9), wide text is narrowed to its low byte.
//
// Malformed or truncated text gives odd nodes rather than errors, but no scan ever passes
// the terminating zero: a scan that reaches it leaves the position there, so the next read
// returns false.
//
// A node's name or text and its attributes are copied, with their entities replaced, into
// two character buffers that every node reuses, so reading allocates nothing once the
// buffers have grown to the largest node.
#ifndef TARN_IO_C_XML_READER_IMPL_H
#define TARN_IO_C_XML_READER_IMPL_H

#include "engine/core/numberParsing.h"
#include "engine/core/tarnArray.h"
#include "engine/core/tarnMath.h"
#include "engine/core/tarnString.h"
#include "engine/io/ITarnXMLReader.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

namespace tarn {
namespace io {

template <class T, class SuperClass>
class CXMLReaderImpl : public ITarnXMLReader<T, SuperClass>
{
public:
    // Loads the whole text from callback (deleted afterwards when deleteCallBack is set);
    // without a callback the reader reads no node.
    explicit CXMLReaderImpl(IFileReadCallBack* callback, bool deleteCallBack = true)
        : TextData(nullptr), P(nullptr), TextBegin(nullptr), TextSize(0), CurrentNodeType(XML_NODE_NONE),
          SourceFormat(TEXT_ASCII), TargetFormat(isNarrow ? TEXT_UTF8 : TEXT_UTF16_LE), IsEmptyElement(false)
    {
        setNodeText(nullptr, nullptr);
        if (!callback)
            return;
        loadText(callback);
        if (deleteCallBack)
            delete callback;
        P = TextBegin;
    }

    ~CXMLReaderImpl() override { delete[] TextData; }

    bool read() override
    {
        if (!P || P >= TextBegin + TextSize || *P == 0)
            return false;
        return parseCurrentNode();
    }

    E_XML_NODE_TYPE getNodeType() const override { return CurrentNodeType; }

    s32 getAttributeCount() const override { return (s32)Attributes.size(); }

    const T* getAttributeName(s32 index) const override
    {
        const SAttributeSpan* attr = getAttributeByIndex(index);
        return attr ? attributeText(attr->Name) : nullptr;
    }

    const T* getAttributeValue(const T* name) const override
    {
        const SAttributeSpan* attr = getAttributeByName(name);
        return attr ? attributeText(attr->Value) : nullptr;
    }

    const T* getAttributeValue(s32 index) const override
    {
        const SAttributeSpan* attr = getAttributeByIndex(index);
        return attr ? attributeText(attr->Value) : nullptr;
    }

    const T* getAttributeValueSafe(const T* name) const override
    {
        const SAttributeSpan* attr = getAttributeByName(name);
        return attr ? attributeText(attr->Value) : EmptyString.c_str();
    }

    // Through the float: 16777217 reads as 16777216.
    s32 getAttributeValueAsInt(s32 index) const override
    {
        return core::truncateToS32(getAttributeValueAsFloat(index));
    }

    s32 getAttributeValueAsInt(const T* name) const override
    {
        return core::truncateToS32(getAttributeValueAsFloat(name));
    }

    f32 getAttributeValueAsFloat(s32 index) const override { return toFloat(getAttributeByIndex(index)); }

    f32 getAttributeValueAsFloat(const T* name) const override { return toFloat(getAttributeByName(name)); }

    const T* getNodeName() const override { return NodeText.at(0); }

    const T* getNodeData() const override { return NodeText.at(0); }

    bool isEmptyElement() const override { return IsEmptyElement; }

    E_TEXT_FORMAT getSourceFormat() const override { return SourceFormat; }

    E_TEXT_FORMAT getParserFormat() const override { return TargetFormat; }

private:
    static constexpr bool isNarrow = std::is_same<T, c8>::value;

    // Where an attribute's name and value start in the attribute buffer.
    struct SAttributeSpan
    {
        u32 Name;
        u32 Value;
    };

    // Characters that every node reuses: the used part starts again at each node, the
    // storage only grows.
    class CTextBuffer
    {
    public:
        void clear() { Used = 0; }
        u32 size() const { return Used; }
        const T* at(u32 offset) const { return Chars.data() + offset; }

        // Room for count more characters at the end; returns where they start.
        T* extend(u32 count)
        {
            if (Used + count > Chars.size())
                Chars.resize(core::max_((size_t)Used + count, Chars.size() * 2));
            T* place = Chars.data() + Used;
            Used += count;
            return place;
        }

        // Gives back the last count characters taken by extend.
        void shrink(u32 count) { Used -= count; }

    private:
        std::vector<T> Chars;
        u32 Used = 0;
    };

    static bool isWhiteSpace(T c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // Advances p to the first character that is stop or the terminator.
    static const T* skipTo(const T* p, T stop)
    {
        if constexpr (isNarrow) {
            const T* found = std::strchr(p, stop);
            return found ? found : p + std::strlen(p);
        } else {
            while (*p != stop && *p != 0)
                ++p;
            return p;
        }
    }

    const T* attributeText(u32 offset) const { return AttributeText.at(offset); }

    const SAttributeSpan* getAttributeByIndex(s32 index) const
    {
        if (index < 0 || index >= (s32)Attributes.size())
            return nullptr;
        return &Attributes[(size_t)index];
    }

    static bool equals(const T* a, const T* b)
    {
        while (*a == *b && *a != 0) {
            ++a;
            ++b;
        }
        return *a == *b;
    }

    const SAttributeSpan* getAttributeByName(const T* name) const
    {
        if (!name)
            return nullptr;
        for (const SAttributeSpan& attr : Attributes)
            if (equals(attributeText(attr.Name), name))
                return &attr;
        return nullptr;
    }

    // The wide value is narrowed to its low bytes first, on the stack unless it is longer
    // than any number.
    static constexpr u32 NUMBER_CHARACTERS = 255;
    f32 toFloat(const SAttributeSpan* attr) const
    {
        if (!attr)
            return 0.f;
        f32 value = 0.f;
        const T* text = attributeText(attr->Value);
        if constexpr (isNarrow) {
            core::parseFloatMove(text, value);
        } else {
            c8 narrow[NUMBER_CHARACTERS + 1];
            u32 length = 0;
            while (length < NUMBER_CHARACTERS && text[length] != 0) {
                narrow[length] = (c8)text[length];
                ++length;
            }
            narrow[length] = 0;
            if (text[length] != 0)
                core::parseFloatMove(core::stringc(text).c_str(), value); // longer than any number
            else
                core::parseFloatMove(narrow, value);
        }
        return value;
    }

    // ---- loading ----------------------------------------------------------------------

    void loadText(IFileReadCallBack* callback)
    {
        const s32 size = callback->getSize();
        if (size < 0)
            return;
        // Four zero bytes behind the data give every encoding its terminator.
        const size_t capacity = (size_t)size + 4;
        c8* bytes = new (std::nothrow) c8[capacity];
        if (!bytes)
            return;
        const s32 bytesRead = callback->read(bytes, size);
        if (bytesRead <= 0 || bytesRead > size) {
            delete[] bytes;
            return;
        }
        std::memset(bytes + bytesRead, 0, capacity - (size_t)bytesRead);
        convertText(bytes, (u32)bytesRead);
    }

    // Takes ownership of bytes (bytesRead bytes followed by four zeros).
    void convertText(c8* bytes, u32 bytesRead)
    {
        const u8* data = reinterpret_cast<const u8*>(bytes);
        u32 signatureBytes = 0;
        SourceFormat = detectFormat(data, bytesRead, signatureBytes);
        const u32 unitBytes = getUnitBytes(SourceFormat);
        const u32 unitCount = (bytesRead - signatureBytes) / unitBytes;

        if constexpr (isNarrow) {
            if (unitBytes == 1) {
                // 8-bit text is parsed in the loaded buffer itself.
                TextData = bytes;
                setTextRange(TextData + signatureBytes);
                return;
            }
        }
        TextData = new T[unitCount + 1];
        const bool bigEndian = SourceFormat == TEXT_UTF16_BE || SourceFormat == TEXT_UTF32_BE;
        for (u32 i = 0; i < unitCount; ++i)
            TextData[i] = toParseCharacter(readUnit(data + signatureBytes + i * unitBytes, unitBytes, bigEndian),
                                           unitBytes);
        TextData[unitCount] = 0;
        delete[] bytes;
        setTextRange(TextData);
    }

    // The text ends at its first zero character.
    void setTextRange(T* begin)
    {
        TextBegin = begin;
        TextSize = (u32)std::char_traits<T>::length(begin);
    }

    static E_TEXT_FORMAT detectFormat(const u8* d, u32 size, u32& signatureBytes)
    {
        if (size >= 4 && d[0] == 0x00 && d[1] == 0x00 && d[2] == 0xFE && d[3] == 0xFF) {
            signatureBytes = 4;
            return TEXT_UTF32_BE;
        }
        if (size >= 4 && d[0] == 0xFF && d[1] == 0xFE && d[2] == 0x00 && d[3] == 0x00) {
            signatureBytes = 4;
            return TEXT_UTF32_LE;
        }
        if (size >= 2 && d[0] == 0xFE && d[1] == 0xFF) {
            signatureBytes = 2;
            return TEXT_UTF16_BE;
        }
        if (size >= 2 && d[0] == 0xFF && d[1] == 0xFE) {
            signatureBytes = 2;
            return TEXT_UTF16_LE;
        }
        if (size >= 3 && d[0] == 0xEF && d[1] == 0xBB && d[2] == 0xBF) {
            signatureBytes = 3;
            return TEXT_UTF8;
        }
        signatureBytes = 0;
        return TEXT_ASCII;
    }

    static u32 getUnitBytes(E_TEXT_FORMAT format)
    {
        switch (format) {
        case TEXT_UTF16_BE:
        case TEXT_UTF16_LE:
            return 2;
        case TEXT_UTF32_BE:
        case TEXT_UTF32_LE:
            return 4;
        default:
            return 1;
        }
    }

    static u32 readUnit(const u8* p, u32 unitBytes, bool bigEndian)
    {
        u32 unit = 0;
        for (u32 i = 0; i < unitBytes; ++i) {
            const u32 byte = bigEndian ? p[i] : p[unitBytes - 1 - i];
            unit = (unit << 8) | byte;
        }
        return unit;
    }

    // Narrow: the low byte of every unit. Wide: a byte sign-extended to 16 bits, a 16-bit
    // unit unchanged, a 32-bit unit cut to its low 16 bits.
    static T toParseCharacter(u32 unit, u32 unitBytes)
    {
        if constexpr (isNarrow) {
            (void)unitBytes;
            return (T)(u8)unit;
        } else {
            if (unitBytes == 1)
                return (T)(u16)(s16)(s8)(u8)unit;
            return (T)(u16)unit;
        }
    }

    // ---- parsing ----------------------------------------------------------------------

    bool parseCurrentNode()
    {
        const T* textStart = P;
        P = skipTo(P, '<');
        if (*P == 0)
            return false; // trailing text after the last tag is never reported
        if (P > textStart && setText(textStart, P))
            return true; // the next read parses the tag

        ++P;
        switch (*P) {
        case '/':
            parseClosingElement();
            break;
        case '?':
            skipProcessingInstruction();
            break;
        case '!':
            if (P[1] == '[')
                parseCDATA();
            else
                parseComment();
            break;
        default:
            parseOpeningElement();
            break;
        }
        return true;
    }

    // Up to two whitespace characters between tags are ignored, longer runs are text.
    bool setText(const T* start, const T* end)
    {
        if (end - start < 3) {
            const T* p = start;
            while (p != end && isWhiteSpace(*p))
                ++p;
            if (p == end)
                return false;
        }
        CurrentNodeType = XML_NODE_TEXT;
        NodeText.clear();
        appendReplacingEntities(NodeText, start, end);
        return true;
    }

    // P stands on the '/'; the name keeps any spaces before the '>'.
    void parseClosingElement()
    {
        CurrentNodeType = XML_NODE_ELEMENT_END;
        IsEmptyElement = false;
        clearAttributes();
        ++P;
        const T* nameBegin = P;
        P = skipTo(P, '>');
        setNodeText(nameBegin, P);
        skipClosingBracket();
    }

    // P stands on the '?'; the node name stays as it was.
    void skipProcessingInstruction()
    {
        CurrentNodeType = XML_NODE_UNKNOWN;
        P = skipTo(P, '>');
        skipClosingBracket();
    }

    // P stands on the '!'. Nested '<' '>' pairs are counted, so any "<!...>" construct
    // ends at its matching '>'. The name drops "<!--" and the two characters before '>'.
    void parseComment()
    {
        CurrentNodeType = XML_NODE_COMMENT;
        ++P;
        const T* begin = P;
        s32 depth = 1;
        while (depth > 0 && *P != 0) {
            if (*P == '>')
                --depth;
            else if (*P == '<')
                ++depth;
            ++P;
        }
        const T* nameEnd = (depth == 0) ? P - 3 : P;
        setNodeText(begin + 2, nameEnd);
    }

    // P stands on the '!'. The eight characters "[CDATA[" are skipped without being
    // compared; the section ends at the first "]]>".
    void parseCDATA()
    {
        CurrentNodeType = XML_NODE_CDATA;
        for (s32 i = 0; i < 8 && *P != 0; ++i)
            ++P;
        const T* begin = P;
        const T* end = nullptr;
        while (*P != 0 && !end) {
            if (*P == '>' && P[-1] == ']' && P[-2] == ']')
                end = P - 2;
            ++P;
        }
        setNodeText(begin, end ? end : begin);
    }

    void parseOpeningElement()
    {
        CurrentNodeType = XML_NODE_ELEMENT;
        IsEmptyElement = false;
        clearAttributes();

        const T* nameBegin = P;
        while (*P != '>' && *P != 0 && !isWhiteSpace(*P))
            ++P;
        const T* nameEnd = P;

        while (*P != '>' && *P != 0) {
            if (isWhiteSpace(*P)) {
                ++P;
            } else if (*P == '/') {
                ++P;
                IsEmptyElement = true;
                break;
            } else if (!parseAttribute()) {
                return; // the text ended inside the attribute: the name is not set
            }
        }

        // "<a/>": the slash ends the name.
        if (nameEnd > nameBegin && nameEnd[-1] == '/') {
            IsEmptyElement = true;
            --nameEnd;
        }
        setNodeText(nameBegin, nameEnd);
        skipClosingBracket();
    }

    // Reads name="value" or name='value' at P; false when the text ends before the value
    // is closed.
    bool parseAttribute()
    {
        const T* nameBegin = P;
        while (*P != 0 && *P != '=' && !isWhiteSpace(*P))
            ++P;
        const T* nameEnd = P;
        if (*P == 0)
            return false;
        ++P;
        while (*P != '"' && *P != '\'' && *P != 0)
            ++P;
        if (*P == 0)
            return false;
        const T quote = *P;
        ++P;
        const T* valueBegin = P;
        P = skipTo(P, quote);
        if (*P == 0)
            return false;
        SAttributeSpan attr;
        attr.Name = (u32)AttributeText.size();
        appendText(AttributeText, nameBegin, nameEnd);
        attr.Value = (u32)AttributeText.size();
        appendReplacingEntities(AttributeText, valueBegin, P);
        Attributes.push_back(attr);
        ++P;
        return true;
    }

    // Steps over the '>' that ends a tag, never over the terminator.
    void skipClosingBracket()
    {
        if (*P != 0)
            ++P;
    }

    void clearAttributes()
    {
        Attributes.clear();
        AttributeText.clear();
    }

    // Copies end - begin characters (none when end lies before begin) and a terminator.
    static void appendText(CTextBuffer& out, const T* begin, const T* end)
    {
        const u32 count = end > begin ? (u32)(end - begin) : 0;
        T* place = out.extend(count + 1);
        std::copy(begin, begin + count, place);
        place[count] = 0;
    }

    void setNodeText(const T* begin, const T* end)
    {
        NodeText.clear();
        appendText(NodeText, begin, end);
    }

    // Copies the text with the five entities replaced; numeric references, unknown entities
    // and an '&' among the last two characters stay as they are. Replacing only ever
    // shortens the text, so its length and a terminator are taken first and what is left
    // over is given back.
    static void appendReplacingEntities(CTextBuffer& out, const T* begin, const T* end)
    {
        const s32 length = end > begin ? (s32)(end - begin) : 0;
        T* const start = out.extend((u32)length + 1);
        T* to = start;
        s32 copied = 0;
        for (s32 amp = findAmpersand(begin, length, 0); amp >= 0 && amp < length - 2;
             amp = findAmpersand(begin, length, copied)) {
            to = std::copy(begin + copied, begin + amp, to);
            const SEntity* entity = matchEntity(begin + amp + 1, end);
            *to++ = entity ? (T)entity->Character : (T)'&';
            copied = amp + (entity ? 1 + entity->NameLength : 1);
        }
        to = std::copy(begin + copied, end > begin ? end : begin, to);
        *to++ = 0;
        out.shrink((u32)(start + length + 1 - to));
    }

    static s32 findAmpersand(const T* s, s32 length, s32 from)
    {
        const T* found = from < length ? std::char_traits<T>::find(s + from, (size_t)(length - from), '&') : nullptr;
        return found ? (s32)(found - s) : -1;
    }

    struct SEntity
    {
        c8 Character;
        const c8* Name; // with its ';'
        s32 NameLength;
    };

    // The entity whose name starts at p and ends before end; null for none.
    static const SEntity* matchEntity(const T* p, const T* end)
    {
        static const SEntity entities[] = {
            {'&', "amp;", 4}, {'<', "lt;", 3}, {'>', "gt;", 3}, {'"', "quot;", 5}, {'\'', "apos;", 5}};
        for (const SEntity& entity : entities) {
            s32 k = 0;
            while (k < entity.NameLength && p + k < end && p[k] == (T)entity.Name[k])
                ++k;
            if (k == entity.NameLength)
                return &entity;
        }
        return nullptr;
    }

    T* TextData;         // the whole converted text, owned
    const T* P;          // current position
    const T* TextBegin;  // first character after the signature
    u32 TextSize;        // characters up to the first zero
    E_XML_NODE_TYPE CurrentNodeType;
    E_TEXT_FORMAT SourceFormat;
    E_TEXT_FORMAT TargetFormat;
    // The node's name or text, with its terminator.
    CTextBuffer NodeText;
    core::string<T> EmptyString;
    bool IsEmptyElement;
    // The element's attribute names and values, each with its terminator.
    CTextBuffer AttributeText;
    std::vector<SAttributeSpan> Attributes;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_XML_READER_IMPL_H
