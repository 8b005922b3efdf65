#include "fuzz/fuzzActionList.h"

#include <climits>

#include "engine/io/CMemoryReadFile.h"
#include "player/actions/CVQActionHandler.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

namespace tarn {
namespace fuzz {

void fuzzActionList(const u8* data, std::size_t size)
{
    if (size > INT_MAX)
        return;
    io::IReadFile* file = new io::CMemoryReadFile(data, static_cast<s32>(size), "fuzz/actions.dat", false);
    // As the player reads the lists, then keeping what it passes over, as unpacking a document does.
    for (bool keeps : {false, true}) {
        file->seek(0);
        CQueltDeserializer* reader = new CQueltDeserializer(file, nullptr, nullptr);
        reader->setKeepsPassedOverChunks(keeps);
        u32 version = 0;
        reader->readHeader(version);
        while (!reader->isEndOfFile()) {
            CVQActionHandler* list = new CVQActionHandler(nullptr, nullptr);
            list->deserialize(reader);
            IVQActionHandler* copy = list->clone();
            copy->replaceSceneNodeId(10, 11);
            copy->execute(nullptr, nullptr);
            CQueltSerializer writer(nullptr);
            copy->serialize(&writer);
            copy->drop();
            list->drop();
        }
        reader->drop();
    }
    file->drop();
}

} // namespace fuzz
} // namespace tarn
