// The metadata list of authored mesh and sky box nodes and its chunks.
#include "player/document/CQueltMetaDataContainer.h"

#include "player/document/CQueltChunkWalk.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltMetaDataEntryRoomMesh.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EDocumentChunk.h"

using namespace tarn;

CQueltMetaDataContainer::~CQueltMetaDataContainer()
{
    removeAllEntries();
}

void CQueltMetaDataContainer::removeAllEntries()
{
    for (u32 i = 0; i < Entries.size(); ++i)
        Entries[i]->drop();
    Entries.clear();
}

s32 CQueltMetaDataContainer::getEntryCount() const
{
    return static_cast<s32>(Entries.size());
}

IQueltMetaDataEntry* CQueltMetaDataContainer::getEntry(s32 index) const
{
    if (index < 0 || index >= getEntryCount())
        return nullptr;
    return Entries[static_cast<u32>(index)];
}

void CQueltMetaDataContainer::addEntry(IQueltMetaDataEntry* entry)
{
    if (!entry)
        return;
    entry->grab();
    Entries.push_back(entry);
}

void CQueltMetaDataContainer::removeEntry(IQueltMetaDataEntry* entry)
{
    for (u32 i = 0; entry && i < Entries.size(); ++i) {
        if (Entries[i] == entry) {
            Entries.erase(i);
            entry->drop();
            return;
        }
    }
}

IQueltMetaDataEntry* CQueltMetaDataContainer::createEntry(s32 type)
{
    return type == EQMDE_ROOM_MESH ? new CQueltMetaDataEntryRoomMesh : nullptr;
}

void CQueltMetaDataContainer::serialize(CQueltSerializer& writer)
{
    writer.openChunk(EDC_METADATA);
    for (u32 i = 0; i < Entries.size(); ++i) {
        writer.openChunk(EDC_METADATA_ENTRY);
        writer.writeS32(Entries[i]->getType());
        Entries[i]->serialize(writer);
        writer.closeChunk(EDC_METADATA_ENTRY);
    }
    writer.closeChunk(EDC_METADATA);
}

void CQueltMetaDataContainer::deserialize(CQueltDeserializer& reader)
{
    CQueltChunkWalk walk(reader);
    while (walk.next()) {
        IQueltMetaDataEntry* entry = nullptr;
        if (walk.getTag() == EDC_METADATA_ENTRY)
            entry = createEntry(reader.readS32());
        if (!entry) {
            reader.skipChunk();
            continue;
        }
        entry->deserialize(reader);
        addEntry(entry);
        entry->drop();
    }
}

void CQueltMetaDataContainer::copyEntriesFrom(IQueltMetaDataContainer* other)
{
    if (!other || other == this)
        return;
    removeAllEntries();
    for (s32 i = 0; i < other->getEntryCount(); ++i)
        addEntry(other->getEntry(i));
}
