// Factories of the XML readers over engine read files.
#ifndef TARN_IO_C_XML_READER_H
#define TARN_IO_C_XML_READER_H

#include "engine/io/ITarnXMLReader.h"

namespace tarn {
namespace io {

class IReadFile;

// Each reads the whole file at once and keeps no reference to it; null for a null file.
IXMLReader* createWideXMLReader(IReadFile* file);
IXMLReaderUTF8* createNarrowXMLReader(IReadFile* file);

} // namespace io
} // namespace tarn

#endif // TARN_IO_C_XML_READER_H
