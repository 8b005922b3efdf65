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
// Every node is read in place: the entities of a text or an attribute value are replaced
// within the text, and a terminator is written over the character that ends a name, a
// value or a text, which every scan has passed by then. Only the '<' after a text node is
// needed once more: the next read puts it back. Reading allocates nothing once the
// attribute list has grown to the longest element. Scans look each character up in a
// table of the characters they stop at.
#ifndef TARN_IO_C_XML_READER_IMPL_H
#define TARN_IO_C_XML_READER_IMPL_H

#include "engine/core/numberParsing.h"
#include "engine/core/tarnArray.h"
#include "engine/core/tarnMath.h"
#include "engine/core/tarnString.h"
#include "engine/io/ITarnXMLReader.h"

#include <algorithm>
#include <array>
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
          SourceFormat(TEXT_ASCII), TargetFormat(isNarrow ? TEXT_UTF8 : TEXT_UTF16_LE), NodeName(nullptr),
          TextCoversTag(false), IsEmptyElement(false)
    {
        NodeName = EmptyString.c_str();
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
        if (!P || P >= TextBegin + TextSize)
            return false;
        if (TextCoversTag)
            return parseTagAfterText();
        return *P != 0 && parseCurrentNode();
    }

    E_XML_NODE_TYPE getNodeType() const override { return CurrentNodeType; }

    s32 getAttributeCount() const override { return (s32)Attributes.size(); }

    const T* getAttributeName(s32 index) const override
    {
        const SAttribute* attr = getAttributeByIndex(index);
        return attr ? attr->Name : nullptr;
    }

    const T* getAttributeValue(const T* name) const override
    {
        const SAttribute* attr = getAttributeByName(name);
        return attr ? attr->Value : nullptr;
    }

    const T* getAttributeValue(s32 index) const override
    {
        const SAttribute* attr = getAttributeByIndex(index);
        return attr ? attr->Value : nullptr;
    }

    const T* getAttributeValueSafe(const T* name) const override
    {
        const SAttribute* attr = getAttributeByName(name);
        return attr ? attr->Value : EmptyString.c_str();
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

    const T* getNodeName() const override { return NodeName; }

    const T* getNodeData() const override { return NodeName; }

    bool isEmptyElement() const override { return IsEmptyElement; }

    s32 getLine() const override { return NodeStart ? static_cast<s32>(lineIndex() + 1) : 0; }
    s32 getColumn() const override
    {
        return NodeStart ? static_cast<s32>(static_cast<u32>(NodeStart - TextBegin) - LineStarts[lineIndex()] + 1) : 0;
    }

    E_TEXT_FORMAT getSourceFormat() const override { return SourceFormat; }

    E_TEXT_FORMAT getParserFormat() const override { return TargetFormat; }

private:
    static constexpr bool isNarrow = std::is_same<T, c8>::value;

    // An attribute's name and value, each terminated, in the text.
    struct SAttribute
    {
        const T* Name;
        const T* Value;
    };

    // The classes of characters that scans stop at.
    enum : u8
    {
        STOP_SPACE = 1, // space, tab, line feed, carriage return
        STOP_TAG_START = 2,
        STOP_TAG_END = 4,
        STOP_EQUALS = 8,
        STOP_QUOTE = 16, // both quote characters
        STOP_AMPERSAND = 32,
        STOP_TERMINATOR = 64
    };

    static constexpr std::array<u8, 256> makeStopClasses()
    {
        std::array<u8, 256> classes{};
        classes[0] = STOP_TERMINATOR;
        classes[' '] = classes['\t'] = classes['\n'] = classes['\r'] = STOP_SPACE;
        classes['<'] = STOP_TAG_START;
        classes['>'] = STOP_TAG_END;
        classes['='] = STOP_EQUALS;
        classes['"'] = classes['\''] = STOP_QUOTE;
        classes['&'] = STOP_AMPERSAND;
        return classes;
    }

    static constexpr std::array<u8, 256> StopClasses = makeStopClasses();

    static u8 stopClassOf(T c)
    {
        const u32 code = isNarrow ? (u8)c : (u32)c;
        return code < 256 ? StopClasses[code] : 0;
    }

    static bool isWhiteSpace(T c) { return stopClassOf(c) == STOP_SPACE; }

    // The first character at or after p of one of the classes in stops, or the terminator.
    // Four characters a round; as the terminator stops every scan, none reads past it.
    template <u8 stops>
    static T* scanTo(T* p)
    {
        for (;; p += 4) {
            if (isStop<stops>(p[0]))
                return p;
            if (isStop<stops>(p[1]))
                return p + 1;
            if (isStop<stops>(p[2]))
                return p + 2;
            if (isStop<stops>(p[3]))
                return p + 3;
        }
    }

    template <u8 stops>
    static bool isStop(T c)
    {
        return stopClassOf(c) & (stops | STOP_TERMINATOR);
    }

    // The first stop character ('<' or a quote) at or after p, or the terminator. Notes the
    // first '&' on the way in firstAmpersand, which must be null at the call.
    static T* scanNotingAmpersand(T* p, T stop, const T*& firstAmpersand)
    {
        for (;; ++p) {
            p = scanTo<STOP_TAG_START | STOP_QUOTE | STOP_AMPERSAND>(p);
            if (*p == stop || *p == 0)
                return p;
            if (*p == '&' && !firstAmpersand)
                firstAmpersand = p;
        }
    }

    const SAttribute* getAttributeByIndex(s32 index) const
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

    const SAttribute* getAttributeByName(const T* name) const
    {
        if (!name)
            return nullptr;
        for (const SAttribute& attr : Attributes)
            if (equals(attr.Name, name))
                return &attr;
        return nullptr;
    }

    // The wide value is narrowed to its low bytes first, on the stack unless it is longer
    // than any number.
    static constexpr u32 NUMBER_CHARACTERS = 255;
    f32 toFloat(const SAttribute* attr) const
    {
        if (!attr)
            return 0.f;
        f32 value = 0.f;
        const T* text = attr->Value;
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
        const u8* units = data + signatureBytes;
        const bool bigEndian = SourceFormat == TEXT_UTF16_BE || SourceFormat == TEXT_UTF32_BE;
        if (unitBytes == 1)
            convertUnits<1>(units, unitCount, bigEndian);
        else if (unitBytes == 2)
            convertUnits<2>(units, unitCount, bigEndian);
        else
            convertUnits<4>(units, unitCount, bigEndian);
        TextData[unitCount] = 0;
        delete[] bytes;
        setTextRange(TextData);
    }

    // Converts count units of unitBytes bytes each into TextData; a width known at compile
    // time lets the loop run without a loop per unit.
    template <u32 unitBytes>
    void convertUnits(const u8* units, u32 count, bool bigEndian)
    {
        for (u32 i = 0; i < count; ++i)
            TextData[i] = toParseCharacter(readUnit(units + i * unitBytes, unitBytes, bigEndian), unitBytes);
    }

    // The index of the line on which the node read last starts.
    std::size_t lineIndex() const
    {
        const u32 offset = static_cast<u32>(NodeStart - TextBegin);
        const auto after = std::upper_bound(LineStarts.begin(), LineStarts.end(), offset);
        return static_cast<std::size_t>(after - LineStarts.begin()) - 1;
    }

    // The text ends at its first zero character. Line starts are noted before parsing
    // writes terminators into the text.
    void setTextRange(T* begin)
    {
        TextBegin = begin;
        TextSize = (u32)std::char_traits<T>::length(begin);
        LineStarts.assign(1, 0);
        for (u32 i = 0; i < TextSize; ++i)
            if (begin[i] == '\n')
                LineStarts.push_back(i + 1);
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

    // The text before the next tag when it makes a node, else the tag.
    bool parseCurrentNode()
    {
        T* textStart = P;
        NodeStart = P;
        const T* firstAmpersand = nullptr;
        P = scanNotingAmpersand(P, '<', firstAmpersand);
        if (*P == 0)
            return false; // trailing text after the last tag is never reported
        if (P > textStart && setText(textStart, P, firstAmpersand))
            return true; // the next read parses the tag
        NodeStart = P;
        parseTag();
        return true;
    }

    // P stands on the '<' that the terminator of the text node read last covers.
    bool parseTagAfterText()
    {
        T* const tagStart = P;
        NodeStart = P;
        const T* const text = NodeName;
        *tagStart = '<';
        TextCoversTag = false;
        parseTag();
        if (NodeName == text)
            *tagStart = 0; // the tag left the text as the node's name
        return true;
    }

    // P stands on a '<'.
    void parseTag()
    {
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
    }

    // Up to two whitespace characters between tags are ignored, longer runs are text.
    bool setText(T* start, T* end, const T* firstAmpersand)
    {
        if (end - start < 3 && std::all_of(start, end, isWhiteSpace))
            return false;
        CurrentNodeType = XML_NODE_TEXT;
        T* textEnd = firstAmpersand ? replaceEntities(start, end, firstAmpersand) : end;
        TextCoversTag = textEnd == end;
        *textEnd = 0;
        NodeName = start;
        return true;
    }

    // P stands on the '/'; the name keeps any spaces before the '>'.
    void parseClosingElement()
    {
        CurrentNodeType = XML_NODE_ELEMENT_END;
        IsEmptyElement = false;
        Attributes.clear();
        ++P;
        T* nameBegin = P;
        P = scanTo<STOP_TAG_END>(P);
        T* nameEnd = P;
        skipClosingBracket();
        setNodeName(nameBegin, nameEnd);
    }

    // P stands on the '?'; the node name stays as it was.
    void skipProcessingInstruction()
    {
        CurrentNodeType = XML_NODE_UNKNOWN;
        P = scanTo<STOP_TAG_END>(P);
        skipClosingBracket();
    }

    // P stands on the '!'. Nested '<' '>' pairs are counted, so any "<!...>" construct
    // ends at its matching '>'. The name drops "<!--" and the two characters before '>'.
    void parseComment()
    {
        CurrentNodeType = XML_NODE_COMMENT;
        ++P;
        T* const begin = P;
        s32 depth = 1;
        while (depth > 0) {
            P = scanTo<STOP_TAG_START | STOP_TAG_END>(P);
            if (*P == 0)
                break;
            depth += (*P == '<') ? 1 : -1;
            ++P;
        }
        T* nameEnd = (depth == 0) ? P - 3 : P;
        setNodeName(nameEnd - begin > 2 ? begin + 2 : nameEnd, nameEnd);
    }

    // P stands on the '!'. The eight characters "[CDATA[" are skipped without being
    // compared; the section ends at the first "]]>".
    void parseCDATA()
    {
        CurrentNodeType = XML_NODE_CDATA;
        for (s32 i = 0; i < 8 && *P != 0; ++i)
            ++P;
        T* const begin = P;
        T* end = nullptr;
        while (!end) {
            P = scanTo<STOP_TAG_END>(P);
            if (*P == 0)
                break;
            if (P[-1] == ']' && P[-2] == ']')
                end = P - 2;
            ++P;
        }
        setNodeName(begin, end ? end : begin);
    }

    void parseOpeningElement()
    {
        CurrentNodeType = XML_NODE_ELEMENT;
        IsEmptyElement = false;
        Attributes.clear();

        T* nameBegin = P;
        P = scanTo<STOP_SPACE | STOP_TAG_END>(P);
        T* nameEnd = P;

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
        skipClosingBracket();
        setNodeName(nameBegin, nameEnd);
    }

    // Reads name="value" or name='value' at P; false when the text ends before the value
    // is closed.
    bool parseAttribute()
    {
        T* nameBegin = P;
        P = scanTo<STOP_SPACE | STOP_EQUALS>(P);
        T* nameEnd = P;
        if (*P == 0)
            return false;
        ++P;
        P = scanTo<STOP_QUOTE>(P);
        if (*P == 0)
            return false;
        const T quote = *P;
        ++P;
        T* valueBegin = P;
        const T* firstAmpersand = nullptr;
        P = scanNotingAmpersand(P, quote, firstAmpersand);
        if (*P == 0)
            return false;
        *nameEnd = 0;
        *(firstAmpersand ? replaceEntities(valueBegin, P, firstAmpersand) : P) = 0;
        Attributes.push_back({nameBegin, valueBegin});
        ++P;
        return true;
    }

    // Steps over the '>' that ends a tag, never over the terminator.
    void skipClosingBracket()
    {
        if (*P != 0)
            ++P;
    }

    // The name is the text from begin to end, terminated in place; end lies behind the
    // position already, or on the terminator.
    void setNodeName(T* begin, T* end)
    {
        if (end <= begin) {
            NodeName = EmptyString.c_str();
            return;
        }
        *end = 0;
        NodeName = begin;
    }

    // Replaces the five entities in the text from begin to end, within it, and returns the
    // new end; numeric references, unknown entities and an '&' among the last two characters
    // stay as they are. firstAmpersand is the text's first '&'.
    static T* replaceEntities(T* begin, const T* end, const T* firstAmpersand)
    {
        T* to = begin;
        const T* copied = begin;
        for (const T* amp = firstAmpersand; end - amp > 2;
             amp = std::find(copied, end, (T)'&')) {
            to = moveText(copied, amp, to);
            const SEntity* entity = matchEntity(amp + 1, end);
            *to++ = entity ? (T)entity->Character : (T)'&';
            copied = amp + (entity ? 1 + entity->NameLength : 1);
        }
        return moveText(copied, end, to);
    }

    // Copies the text from begin to end back to `to`, which lies before begin or is begin
    // itself (replacing only shortens a text), and returns the end of the copy.
    static T* moveText(const T* begin, const T* end, T* to)
    {
        if (to != begin)
            std::copy(begin, end, to);
        return to + (end - begin);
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

    T* TextData;   // the whole converted text, owned
    // Where the node read last starts, and the offsets at which the text's lines start.
    const T* NodeStart = nullptr;
    std::vector<u32> LineStarts;
    T* P;          // current position
    T* TextBegin;  // first character after the signature
    u32 TextSize;  // characters up to the first zero
    E_XML_NODE_TYPE CurrentNodeType;
    E_TEXT_FORMAT SourceFormat;
    E_TEXT_FORMAT TargetFormat;
    // The node's name or text: in the text or EmptyString.
    const T* NodeName;
    // The terminator of the text node read last stands on the '<' at P.
    bool TextCoversTag;
    core::string<T> EmptyString;
    bool IsEmptyElement;
    std::vector<SAttribute> Attributes;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_XML_READER_IMPL_H
