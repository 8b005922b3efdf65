// The key-name table: names to codes and back, and the choice list.
#include <gtest/gtest.h>

#include "player/document/keyNames.h"

namespace {

TEST(KeyNames, NamesGiveCodesByWholeCaseSensitiveComparison)
{
    const struct
    {
        const char* name;
        tarn::s32 code;
    } cases[] = {
        {"A", 65}, {"a", 255}, {"", 255}, {nullptr, 255}, {"Left", 37}, {"Left Mouse Button", 1},
        {"Right Mouse Button", 2}, {"Lef", 255}, {"Left ", 255}, {"Delete", 46}, {"Z", 90}, {"0", 48}, {"9", 57},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.code, keyCodeFromName(c.name)) << (c.name ? c.name : "(null)");
}

TEST(KeyNames, CodesGiveNamesOrTheEmptyText)
{
    EXPECT_STREQ("A", keyNameFromCode(65));
    EXPECT_STREQ("Left Mouse Button", keyNameFromCode(1));
    EXPECT_STREQ("Escape", keyNameFromCode(27));
    EXPECT_STREQ("", keyNameFromCode(0));
    EXPECT_STREQ("", keyNameFromCode(112));
    EXPECT_EQ(255, keyCodeFromName(keyNameFromCode(112)));
}

TEST(KeyNames, ListHoldsEveryNameOnceInTableOrderAndEachMapsBackToItsOwnCode)
{
    const char* const* names = keyNameList();
    EXPECT_STREQ("Left Mouse Button", names[0]);
    EXPECT_STREQ("Delete", names[12]);
    EXPECT_STREQ("A", names[13]);
    EXPECT_STREQ("9", names[48]);
    EXPECT_EQ(nullptr, names[KEY_NAME_COUNT]);
    for (tarn::u32 i = 0; i < KEY_NAME_COUNT; ++i) {
        const tarn::s32 code = keyCodeFromName(names[i]);
        EXPECT_NE(255, code) << names[i];
        EXPECT_STREQ(names[i], keyNameFromCode(code)) << "codes are unique";
    }
}

} // namespace
