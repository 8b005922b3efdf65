// Feeds an XML reader from an engine read file.
#ifndef TARN_IO_C_TARN_XML_FILE_READ_CALL_BACK_H
#define TARN_IO_C_TARN_XML_FILE_READ_CALL_BACK_H

#include "engine/io/IReadFile.h"
#include "engine/io/ITarnXMLReader.h"

namespace tarn {
namespace io {

// Holds a reference to the file while it lives.
class CTarnXMLFileReadCallBack : public IFileReadCallBack
{
public:
    explicit CTarnXMLFileReadCallBack(IReadFile* file) : File(file) { File->grab(); }

    ~CTarnXMLFileReadCallBack() override { File->drop(); }

    s32 read(void* buffer, s32 sizeToRead) override
    {
        return sizeToRead > 0 ? File->read(buffer, (u32)sizeToRead) : 0;
    }

    s32 getSize() override { return File->getSize(); }

private:
    CTarnXMLFileReadCallBack(const CTarnXMLFileReadCallBack&) = delete;
    CTarnXMLFileReadCallBack& operator=(const CTarnXMLFileReadCallBack&) = delete;

    IReadFile* File;
};

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_TARN_XML_FILE_READ_CALL_BACK_H
