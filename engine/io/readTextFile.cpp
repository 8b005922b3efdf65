#include "engine/io/readTextFile.h"

#include "engine/io/CNarrowTextReader.h"
#include "engine/io/IReadFile.h"

#include <vector>

namespace tarn {
namespace io {

bool readTextFileNarrow(const wchar_t* fileName, core::stringc& out)
{
    IReadFile* file = createReadFile(fileName);
    if (!file)
        return false;
    const bool read = readTextFileNarrow(file, out);
    file->drop();
    return read;
}

bool readTextFileNarrow(IReadFile* file, core::stringc& out)
{
    CNarrowTextReader reader(file);
    std::vector<c8> text(reader.maxLength());
    const s32 length = reader.read(text.data());
    if (length < 0)
        return false;
    out = core::stringc(text.data(), static_cast<u32>(length));
    return true;
}

} // namespace io
} // namespace tarn
