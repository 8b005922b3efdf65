#include "fuzz/fuzzXMLReader.h"

#include "engine/io/CAttributes.h"
#include "engine/io/CMemoryReadFile.h"
#include "engine/io/CXMLReader.h"

#include <climits>

namespace tarn {
namespace fuzz {

namespace {

template <class T>
void readEveryNode(io::ITarnXMLReader<T, IReferenceCounted>* reader)
{
    static const T valueName[] = {'v', 'a', 'l', 'u', 'e', 0};
    while (reader->read()) {
        reader->getNodeName();
        reader->isEmptyElement();
        for (s32 i = 0; i < reader->getAttributeCount(); ++i) {
            reader->getAttributeName(i);
            reader->getAttributeValue(i);
            reader->getAttributeValueAsInt(i);
        }
        reader->getAttributeValueAsFloat(valueName);
        reader->getAttributeValueSafe(valueName);
    }
    reader->drop();
}

io::IReadFile* openBytes(const u8* data, std::size_t size)
{
    return new io::CMemoryReadFile(data, static_cast<s32>(size), "fuzz.xml", false);
}

} // namespace

void fuzzXMLReader(const u8* data, std::size_t size)
{
    if (size > INT_MAX)
        return;
    io::IReadFile* file = openBytes(data, size);
    readEveryNode(io::createWideXMLReader(file));
    file->seek(0);
    readEveryNode(io::createNarrowXMLReader(file));
    file->seek(0);
    io::IXMLReader* reader = io::createWideXMLReader(file);
    io::CAttributes* attributes = new io::CAttributes();
    attributes->read(reader);
    for (s32 i = 0; i < (s32)attributes->getAttributeCount(); ++i)
        attributes->getAttributeAsStringW(i);
    attributes->drop();
    reader->drop();
    file->drop();
}

} // namespace fuzz
} // namespace tarn
