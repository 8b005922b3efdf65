// The XML writer over an engine write file. Every character goes out as one UTF-16 code
// unit, two bytes, least significant first, whatever the width of wchar_t.
#ifndef TARN_IO_C_XML_WRITER_H
#define TARN_IO_C_XML_WRITER_H

#include "engine/io/IXMLWriter.h"

namespace tarn {
namespace io {

class IWriteFile;

class CXMLWriter : public IXMLWriter
{
public:
    // file may be null: then every operation does nothing.
    explicit CXMLWriter(IWriteFile* file);
    ~CXMLWriter() override;

    void writeXMLHeader() override;
    void writeElement(const wchar_t* name, bool empty, const core::array<core::stringw>& names,
                      const core::array<core::stringw>& values) override;
    void writeElement(const wchar_t* name, bool empty = false, const wchar_t* attr1Name = nullptr,
                      const wchar_t* attr1Value = nullptr, const wchar_t* attr2Name = nullptr,
                      const wchar_t* attr2Value = nullptr, const wchar_t* attr3Name = nullptr,
                      const wchar_t* attr3Value = nullptr, const wchar_t* attr4Name = nullptr,
                      const wchar_t* attr4Value = nullptr, const wchar_t* attr5Name = nullptr,
                      const wchar_t* attr5Value = nullptr) override;
    void writeComment(const wchar_t* comment) override;
    void writeClosingTag(const wchar_t* name) override;
    void writeText(const wchar_t* text) override;
    void writeLineBreak() override;

private:
    CXMLWriter(const CXMLWriter&) = delete;
    CXMLWriter& operator=(const CXMLWriter&) = delete;

    void writeOpeningTag(const wchar_t* name);
    void writeAttribute(const wchar_t* name, const wchar_t* value);
    void closeOpeningTag(bool empty);
    void writeIndentation(s32 depth);
    void writeEscaped(const wchar_t* text);
    void writeRaw(const wchar_t* text);

    IWriteFile* File;
    s32 Tabs;
    bool TextWrittenLast;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_XML_WRITER_H
