// One typed metadata entry that the editor attaches to a node; the player keeps, copies and
// writes entries without interpreting them.
#ifndef PLAYER_DOCUMENT_I_QUELT_META_DATA_ENTRY_H
#define PLAYER_DOCUMENT_I_QUELT_META_DATA_ENTRY_H

#include "engine/core/IReferenceCounted.h"

class CQueltDeserializer;
class CQueltSerializer;

enum E_QUELT_META_DATA_ENTRY_TYPE
{
    EQMDE_ROOM_MESH = 0
};

class IQueltMetaDataEntry : public virtual tarn::IReferenceCounted
{
public:
    virtual tarn::s32 getType() const = 0;
    // The entry's data, without type and framing.
    virtual void serialize(CQueltSerializer& writer) = 0;
    virtual void deserialize(CQueltDeserializer& reader) = 0;
    // A new entry with one reference for the caller.
    virtual IQueltMetaDataEntry* clone() const = 0;
};

#endif // PLAYER_DOCUMENT_I_QUELT_META_DATA_ENTRY_H
