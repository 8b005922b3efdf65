// An action list held by a behaviour or by an action, in both stored forms:
//
// - payload: a s32 presence flag (1 or 0), then, when present, the list's own action
//   handler chunk; reading a non-zero flag replaces the held list by a new list (without
//   sound engine and device: it takes the reader's) read from the chunk, a zero flag keeps
//   the held list;
// - attributes: one reference-counted user-pointer entry holding the list itself, also
//   when it is null; reading takes an entry of that type and replaces the held list by its
//   pointer (null clears the list), anything else keeps the held list.
//
// A held list is a pointer that owns one reference, or null.
#ifndef PLAYER_ACTIONS_ACTION_LIST_FIELDS_H
#define PLAYER_ACTIONS_ACTION_LIST_FIELDS_H

class CQueltDeserializer;
class CQueltSerializer;
class IVQActionHandler;

namespace tarn {
namespace io {
class IAttributes;
} // namespace io
} // namespace tarn

void writeActionList(CQueltSerializer* writer, IVQActionHandler* list);
void readActionList(CQueltDeserializer* reader, IVQActionHandler*& list);

void serializeActionListAttribute(tarn::io::IAttributes* out, const char* name, IVQActionHandler* list);
void deserializeActionListAttribute(tarn::io::IAttributes* in, const char* name, IVQActionHandler*& list);

// Grabs newList and drops the held one; the same list changes no reference count.
void replaceActionList(IVQActionHandler*& list, IVQActionHandler* newList);
// A clone of the list, or null for null.
IVQActionHandler* cloneActionList(const IVQActionHandler* list);
// Drops the held list and clears the pointer.
void dropActionList(IVQActionHandler*& list);

#endif // PLAYER_ACTIONS_ACTION_LIST_FIELDS_H
