// The list of metadata entries of an authored mesh or sky box node, stored in the document
// as a metadata chunk with one entry chunk per entry. Not reference counted: it is a base
// of objects that are.
#ifndef PLAYER_DOCUMENT_I_QUELT_META_DATA_CONTAINER_H
#define PLAYER_DOCUMENT_I_QUELT_META_DATA_CONTAINER_H

#include "engine/core/tarnTypes.h"

class CQueltDeserializer;
class CQueltSerializer;
class IQueltMetaDataEntry;

class IQueltMetaDataContainer
{
public:
    virtual tarn::s32 getEntryCount() const = 0;
    // Null when index is outside 0 .. count - 1; not grabbed.
    virtual IQueltMetaDataEntry* getEntry(tarn::s32 index) const = 0;
    // Grabs the entry; null is ignored.
    virtual void addEntry(IQueltMetaDataEntry* entry) = 0;
    // Drops the entry when it is in the list.
    virtual void removeEntry(IQueltMetaDataEntry* entry) = 0;
    // A new entry of that type with one reference for the caller; null for unknown types.
    virtual IQueltMetaDataEntry* createEntry(tarn::s32 type) = 0;
    // Writes the metadata chunk.
    virtual void serialize(CQueltSerializer& writer) = 0;
    // Reads the content of the metadata chunk whose header was read last.
    virtual void deserialize(CQueltDeserializer& reader) = 0;
    // Replaces the own entries by other's, shared and not cloned; null changes nothing.
    virtual void copyEntriesFrom(IQueltMetaDataContainer* other) = 0;

protected:
    ~IQueltMetaDataContainer() = default;
};

#endif // PLAYER_DOCUMENT_I_QUELT_META_DATA_CONTAINER_H
