#include "player/actions/actionListFields.h"

#include "engine/io/IAttributes.h"
#include "player/actions/CVQActionHandler.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"

using namespace tarn;

void writeActionList(CQueltSerializer* writer, IVQActionHandler* list)
{
    writer->writeS32(list ? 1 : 0);
    if (list)
        list->serialize(writer);
}

void readActionList(CQueltDeserializer* reader, IVQActionHandler*& list)
{
    if (reader->readS32() == 0)
        return;
    IVQActionHandler* newList = new CVQActionHandler(nullptr, nullptr);
    newList->deserialize(reader);
    replaceActionList(list, newList);
    newList->drop();
}

void serializeActionListAttribute(io::IAttributes* out, const char* name, IVQActionHandler* list)
{
    out->addRefCountedUserPointer(name, list);
}

void deserializeActionListAttribute(io::IAttributes* in, const char* name, IVQActionHandler*& list)
{
    if (!in->existsAttribute(name) || in->getAttributeType(name) != io::EAT_USER_POINTER_REFCOUNTED)
        return;
    IReferenceCounted* object = in->getAttributeAsRefCountedUserPointer(name);
    IVQActionHandler* newList = dynamic_cast<IVQActionHandler*>(object);
    // An object that is not an action list is not taken.
    if (object && !newList)
        return;
    replaceActionList(list, newList);
}

void replaceActionList(IVQActionHandler*& list, IVQActionHandler* newList)
{
    if (newList == list)
        return;
    if (newList)
        newList->grab();
    if (list)
        list->drop();
    list = newList;
}

IVQActionHandler* cloneActionList(const IVQActionHandler* list)
{
    return list ? list->clone() : nullptr;
}

void dropActionList(IVQActionHandler*& list)
{
    if (list)
        list->drop();
    list = nullptr;
}
