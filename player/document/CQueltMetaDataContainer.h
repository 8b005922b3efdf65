// The metadata list mixed into the authored mesh and sky box nodes. Each entry is held with
// one reference, in insertion order.
#ifndef PLAYER_DOCUMENT_C_QUELT_META_DATA_CONTAINER_H
#define PLAYER_DOCUMENT_C_QUELT_META_DATA_CONTAINER_H

#include "engine/core/tarnArray.h"
#include "player/document/IQueltMetaDataContainer.h"

class CQueltMetaDataContainer : public IQueltMetaDataContainer
{
public:
    CQueltMetaDataContainer() = default;
    // Drops every entry.
    virtual ~CQueltMetaDataContainer();

    CQueltMetaDataContainer(const CQueltMetaDataContainer&) = delete;
    CQueltMetaDataContainer& operator=(const CQueltMetaDataContainer&) = delete;

    tarn::s32 getEntryCount() const override;
    IQueltMetaDataEntry* getEntry(tarn::s32 index) const override;
    void addEntry(IQueltMetaDataEntry* entry) override;
    void removeEntry(IQueltMetaDataEntry* entry) override;
    IQueltMetaDataEntry* createEntry(tarn::s32 type) override;
    void serialize(CQueltSerializer& writer) override;
    // Unknown entry types and other chunks are skipped.
    void deserialize(CQueltDeserializer& reader) override;
    void copyEntriesFrom(IQueltMetaDataContainer* other) override;

private:
    void removeAllEntries();

    tarn::core::array<IQueltMetaDataEntry*> Entries;
};

#endif // PLAYER_DOCUMENT_C_QUELT_META_DATA_CONTAINER_H
