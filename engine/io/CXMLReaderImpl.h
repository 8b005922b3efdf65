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
#ifndef TARN_IO_C_XML_READER_IMPL_H
#define TARN_IO_C_XML_READER_IMPL_H

#include "engine/core/numberParsing.h"
#include "engine/core/tarnArray.h"
#include "engine/core/tarnMath.h"
#include "engine/core/tarnString.h"
#include "engine/io/ITarnXMLReader.h"

#include <cstring>
#include <new>
#include <type_traits>

namespace tarn {
namespace io {

template <class T, class SuperClass>
class CXMLReaderImpl : public ITarnXMLReader<T, SuperClass>
{
public:
    struct SAttribute
    {
        core::string<T> Name;
        core::string<T> Value;
    };

    // Loads the whole text from callback (deleted afterwards when deleteCallBack is set);
    // without a callback the reader reads no node.
    explicit CXMLReaderImpl(IFileReadCallBack* callback, bool deleteCallBack = true)
        : TextData(nullptr), P(nullptr), TextBegin(nullptr), TextSize(0), CurrentNodeType(XML_NODE_NONE),
          SourceFormat(TEXT_ASCII), TargetFormat(isNarrow ? TEXT_UTF8 : TEXT_UTF16_LE), IsEmptyElement(false)
    {
        if (!callback)
            return;
        loadText(callback);
        if (deleteCallBack)
            delete callback;
        createEntityTable();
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
        const SAttribute* attr = getAttributeByIndex(index);
        return attr ? attr->Name.c_str() : nullptr;
    }

    const T* getAttributeValue(const T* name) const override
    {
        const SAttribute* attr = getAttributeByName(name);
        return attr ? attr->Value.c_str() : nullptr;
    }

    const T* getAttributeValue(s32 index) const override
    {
        const SAttribute* attr = getAttributeByIndex(index);
        return attr ? attr->Value.c_str() : nullptr;
    }

    const T* getAttributeValueSafe(const T* name) const override
    {
        const SAttribute* attr = getAttributeByName(name);
        return attr ? attr->Value.c_str() : EmptyString.c_str();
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

    const T* getNodeName() const override { return NodeName.c_str(); }

    const T* getNodeData() const override { return NodeName.c_str(); }

    bool isEmptyElement() const override { return IsEmptyElement; }

    E_TEXT_FORMAT getSourceFormat() const override { return SourceFormat; }

    E_TEXT_FORMAT getParserFormat() const override { return TargetFormat; }

private:
    static constexpr bool isNarrow = std::is_same<T, c8>::value;

    static bool isWhiteSpace(T c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

    // Advances p to the first character that is stop or the terminator.
    static const T* skipTo(const T* p, T stop)
    {
        while (*p != stop && *p != 0)
            ++p;
        return p;
    }

    // A string of end - begin characters; empty when end lies before begin.
    static core::string<T> makeString(const T* begin, const T* end)
    {
        return end > begin ? core::string<T>(begin, (u32)(end - begin)) : core::string<T>();
    }

    const SAttribute* getAttributeByIndex(s32 index) const
    {
        if (index < 0 || index >= (s32)Attributes.size())
            return nullptr;
        return &Attributes[(u32)index];
    }

    const SAttribute* getAttributeByName(const T* name) const
    {
        if (!name)
            return nullptr;
        for (u32 i = 0; i < Attributes.size(); ++i)
            if (Attributes[i].Name == name)
                return &Attributes[i];
        return nullptr;
    }

    // The wide value is narrowed to its low bytes first.
    static f32 toFloat(const SAttribute* attr)
    {
        if (!attr)
            return 0.f;
        const core::stringc narrow(attr->Value.c_str());
        f32 value = 0.f;
        core::parseFloatMove(narrow.c_str(), value);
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
        TextSize = 0;
        while (TextBegin[TextSize] != 0)
            ++TextSize;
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

    // Each entry: the replacement character followed by the entity name and its ';'.
    void createEntityTable()
    {
        static const c8* const entities[] = {"&amp;", "<lt;", ">gt;", "\"quot;", "'apos;"};
        for (const c8* entity : entities)
            EntityTable.push_back(core::string<T>(entity));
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
        NodeName = replaceEntities(makeString(start, end));
        return true;
    }

    // P stands on the '/'; the name keeps any spaces before the '>'.
    void parseClosingElement()
    {
        CurrentNodeType = XML_NODE_ELEMENT_END;
        IsEmptyElement = false;
        Attributes.clear();
        ++P;
        const T* nameBegin = P;
        P = skipTo(P, '>');
        NodeName = makeString(nameBegin, P);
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
        NodeName = (nameEnd - begin > 2) ? makeString(begin + 2, nameEnd) : core::string<T>();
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
        NodeName = end ? makeString(begin, end) : core::string<T>();
    }

    void parseOpeningElement()
    {
        CurrentNodeType = XML_NODE_ELEMENT;
        IsEmptyElement = false;
        Attributes.clear();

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
        NodeName = makeString(nameBegin, nameEnd);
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
        SAttribute attr;
        attr.Name = makeString(nameBegin, nameEnd);
        attr.Value = replaceEntities(makeString(valueBegin, P));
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

    // Replaces the five entities of the table; numeric references and unknown entities stay.
    core::string<T> replaceEntities(const core::string<T>& text) const
    {
        const T* s = text.c_str();
        const s32 length = (s32)text.size();
        s32 amp = findAmpersand(s, length, 0);
        if (amp < 0)
            return text;

        core::string<T> result;
        s32 copied = 0;
        while (amp >= 0 && amp < length - 2) {
            const s32 entity = matchEntity(s + amp + 1);
            if (entity >= 0) {
                result.append(makeString(s + copied, s + amp));
                result.append(EntityTable[(u32)entity][0]);
                amp += (s32)EntityTable[(u32)entity].size();
            } else {
                result.append(makeString(s + copied, s + amp + 1));
                amp += 1;
            }
            copied = amp;
            amp = findAmpersand(s, length, amp);
        }
        result.append(makeString(s + copied, s + length));
        return result;
    }

    static s32 findAmpersand(const T* s, s32 length, s32 from)
    {
        for (s32 i = from; i < length; ++i)
            if (s[i] == '&')
                return i;
        return -1;
    }

    // Index of the entity whose name (with its ';') starts at p, -1 for none.
    s32 matchEntity(const T* p) const
    {
        for (u32 i = 0; i < EntityTable.size(); ++i) {
            const T* name = EntityTable[i].c_str() + 1;
            u32 k = 0;
            while (name[k] != 0 && p[k] == name[k])
                ++k;
            if (name[k] == 0)
                return (s32)i;
        }
        return -1;
    }

    T* TextData;         // the whole converted text, owned
    const T* P;          // current position
    const T* TextBegin;  // first character after the signature
    u32 TextSize;        // characters up to the first zero
    E_XML_NODE_TYPE CurrentNodeType;
    E_TEXT_FORMAT SourceFormat;
    E_TEXT_FORMAT TargetFormat;
    core::string<T> NodeName;
    core::string<T> EmptyString;
    bool IsEmptyElement;
    core::array<core::string<T>> EntityTable;
    core::array<SAttribute> Attributes;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_XML_READER_IMPL_H
