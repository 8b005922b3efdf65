// The binary form of a document object: every authored node, behaviour, action and action
// list writes and reads its payload through these two operations.
#ifndef PLAYER_DOCUMENT_I_QUELT_SERIALIZATION_SUPPORT_H
#define PLAYER_DOCUMENT_I_QUELT_SERIALIZATION_SUPPORT_H

class CQueltDeserializer;
class CQueltSerializer;

class IQueltSerializationSupport
{
public:
    virtual void serialize(CQueltSerializer* writer) = 0;
    // Reads exactly what serialize wrote.
    virtual void deserialize(CQueltDeserializer* reader) = 0;

protected:
    // Objects are destroyed through their reference count, never through this interface.
    ~IQueltSerializationSupport() = default;
};

#endif // PLAYER_DOCUMENT_I_QUELT_SERIALIZATION_SUPPORT_H
