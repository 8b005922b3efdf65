// Names of the keys that documents store as numbers: the key-press trigger and the
// on-screen input control offer them as a choice list. Codes are the engine's key codes;
// 1 and 2 stand for the left and right mouse buttons.
#ifndef PLAYER_DOCUMENT_KEY_NAMES_H
#define PLAYER_DOCUMENT_KEY_NAMES_H

#include "engine/core/tarnTypes.h"

// Number of named keys.
constexpr tarn::u32 KEY_NAME_COUNT = 49;
// What keyCodeFromName answers for a name that is not in the table.
constexpr tarn::s32 UNKNOWN_KEY_CODE = 255;

// The code of the key with exactly this name (case-sensitive); 255 for null or an unknown name.
tarn::s32 keyCodeFromName(const char* name);
// The name of the key; "" (never null) for a code without a name.
const char* keyNameFromCode(tarn::s32 code);
// The names in table order, followed by a null entry: the literals of a "Key" choice.
const char* const* keyNameList();

#endif // PLAYER_DOCUMENT_KEY_NAMES_H
