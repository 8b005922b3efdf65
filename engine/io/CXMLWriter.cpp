#include "engine/io/CXMLWriter.h"

#include "engine/io/IWriteFile.h"

namespace tarn {
namespace io {

namespace {

struct SEscape
{
    wchar_t Character;
    const wchar_t* Entity;
};

// Apostrophes, control characters and everything above U+007F are written unchanged.
const SEscape escapes[] = {{L'&', L"&amp;"}, {L'<', L"&lt;"}, {L'>', L"&gt;"}, {L'"', L"&quot;"}};

} // namespace

CXMLWriter::CXMLWriter(IWriteFile* file) : File(file), Tabs(0), TextWrittenLast(false)
{
    if (File)
        File->grab();
}

CXMLWriter::~CXMLWriter()
{
    if (File)
        File->drop();
}

void CXMLWriter::writeXMLHeader()
{
    if (!File)
        return;
    const u8 signature[2] = {0xFF, 0xFE};
    File->write(signature, 2);
    writeRaw(L"<?xml version=\"1.0\"?>");
    writeLineBreak();
    TextWrittenLast = false;
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty, const core::array<core::stringw>& names,
                              const core::array<core::stringw>& values)
{
    if (!File || !name)
        return;
    writeOpeningTag(name);
    const u32 count = names.size() < values.size() ? names.size() : values.size();
    for (u32 i = 0; i < count; ++i)
        writeAttribute(names[i].c_str(), values[i].c_str());
    closeOpeningTag(empty);
}

void CXMLWriter::writeElement(const wchar_t* name, bool empty, const wchar_t* attr1Name, const wchar_t* attr1Value,
                              const wchar_t* attr2Name, const wchar_t* attr2Value, const wchar_t* attr3Name,
                              const wchar_t* attr3Value, const wchar_t* attr4Name, const wchar_t* attr4Value,
                              const wchar_t* attr5Name, const wchar_t* attr5Value)
{
    if (!File || !name)
        return;
    writeOpeningTag(name);
    writeAttribute(attr1Name, attr1Value);
    writeAttribute(attr2Name, attr2Value);
    writeAttribute(attr3Name, attr3Value);
    writeAttribute(attr4Name, attr4Value);
    writeAttribute(attr5Name, attr5Value);
    closeOpeningTag(empty);
}

void CXMLWriter::writeComment(const wchar_t* comment)
{
    if (!File || !comment)
        return;
    writeRaw(L"<!--");
    writeText(comment);
    writeRaw(L"-->");
}

void CXMLWriter::writeClosingTag(const wchar_t* name)
{
    if (!File || !name)
        return;
    --Tabs;
    // An element holding text closes on the line of its text.
    if (!TextWrittenLast)
        writeIndentation(Tabs);
    writeRaw(L"</");
    writeRaw(name);
    writeRaw(L">");
    TextWrittenLast = false;
}

void CXMLWriter::writeText(const wchar_t* text)
{
    if (!File || !text)
        return;
    writeEscaped(text);
    TextWrittenLast = true;
}

void CXMLWriter::writeLineBreak()
{
    if (!File)
        return;
    writeRaw(L"\r\n");
}

void CXMLWriter::writeOpeningTag(const wchar_t* name)
{
    writeIndentation(Tabs);
    writeRaw(L"<");
    writeRaw(name);
}

void CXMLWriter::writeAttribute(const wchar_t* name, const wchar_t* value)
{
    if (!name || !value)
        return;
    writeRaw(L" ");
    writeRaw(name);
    writeRaw(L"=\"");
    writeEscaped(value);
    writeRaw(L"\"");
}

void CXMLWriter::closeOpeningTag(bool empty)
{
    if (empty) {
        writeRaw(L" />");
    } else {
        writeRaw(L">");
        ++Tabs;
    }
    TextWrittenLast = false;
}

// Nothing while the depth is 0 or below.
void CXMLWriter::writeIndentation(s32 depth)
{
    for (s32 i = 0; i < depth; ++i)
        writeRaw(L"\t");
}

void CXMLWriter::writeEscaped(const wchar_t* text)
{
    for (const wchar_t* p = text; *p; ++p) {
        const wchar_t single[2] = {*p, 0};
        const wchar_t* out = single;
        for (const SEscape& escape : escapes)
            if (escape.Character == *p) {
                out = escape.Entity;
                break;
            }
        writeRaw(out);
    }
}

// Each character as one UTF-16LE code unit (its low 16 bits); no terminator.
void CXMLWriter::writeRaw(const wchar_t* text)
{
    u8 units[128];
    u32 filled = 0;
    for (const wchar_t* p = text; *p; ++p) {
        const u32 unit = (u32)*p & 0xFFFF;
        units[filled++] = (u8)(unit & 0xFF);
        units[filled++] = (u8)(unit >> 8);
        if (filled == sizeof(units)) {
            File->write(units, filled);
            filled = 0;
        }
    }
    if (filled > 0)
        File->write(units, filled);
}

} // namespace io
} // namespace tarn
