#include "player/document/keyNames.h"

#include <cstring>

using namespace tarn;

namespace {

struct SKeyName
{
    s32 Code;
    const char* Name;
};

const SKeyName KEY_NAME_TABLE[KEY_NAME_COUNT] = {
    {1, "Left Mouse Button"}, {2, "Right Mouse Button"}, {27, "Escape"}, {13, "Enter"}, {9, "Tab"},
    {16, "Shift"}, {17, "Control"}, {32, "Space"}, {37, "Left"}, {38, "Up"}, {39, "Right"}, {40, "Down"},
    {46, "Delete"}, {65, "A"}, {66, "B"}, {67, "C"}, {68, "D"}, {69, "E"}, {70, "F"}, {71, "G"},
    {72, "H"}, {73, "I"}, {74, "J"}, {75, "K"}, {76, "L"}, {77, "M"}, {78, "N"}, {79, "O"}, {80, "P"},
    {81, "Q"}, {82, "R"}, {83, "S"}, {84, "T"}, {85, "U"}, {86, "V"}, {87, "W"}, {88, "X"}, {89, "Y"},
    {90, "Z"}, {48, "0"}, {49, "1"}, {50, "2"}, {51, "3"}, {52, "4"}, {53, "5"}, {54, "6"}, {55, "7"},
    {56, "8"}, {57, "9"},
};

struct SKeyNameList
{
    const char* Names[KEY_NAME_COUNT + 1];

    SKeyNameList()
    {
        for (u32 i = 0; i < KEY_NAME_COUNT; ++i)
            Names[i] = KEY_NAME_TABLE[i].Name;
        Names[KEY_NAME_COUNT] = nullptr;
    }
};

} // namespace

s32 keyCodeFromName(const char* name)
{
    if (!name)
        return UNKNOWN_KEY_CODE;
    for (const SKeyName& key : KEY_NAME_TABLE)
        if (std::strcmp(key.Name, name) == 0)
            return key.Code;
    return UNKNOWN_KEY_CODE;
}

const char* keyNameFromCode(s32 code)
{
    for (const SKeyName& key : KEY_NAME_TABLE)
        if (key.Code == code)
            return key.Name;
    return "";
}

const char* const* keyNameList()
{
    static const SKeyNameList list;
    return list.Names;
}
