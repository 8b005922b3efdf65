#include "engine/io/CXMLReader.h"

#include "engine/io/CTarnXMLFileReadCallBack.h"
#include "engine/io/CXMLReaderImpl.h"

namespace tarn {
namespace io {

template class CXMLReaderImpl<wchar_t, IReferenceCounted>;
template class CXMLReaderImpl<c8, IReferenceCounted>;

namespace {

template <class T>
CXMLReaderImpl<T, IReferenceCounted>* createReader(IReadFile* file)
{
    if (!file)
        return nullptr;
    return new CXMLReaderImpl<T, IReferenceCounted>(new CTarnXMLFileReadCallBack(file), true);
}

} // namespace

IXMLReader* createWideXMLReader(IReadFile* file)
{
    return createReader<wchar_t>(file);
}

IXMLReaderUTF8* createNarrowXMLReader(IReadFile* file)
{
    return createReader<c8>(file);
}

} // namespace io
} // namespace tarn
