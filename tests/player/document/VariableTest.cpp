// Variables: kinds, conversions between them and assignment.
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>

#include "player/document/CQueltVariable.h"

namespace {

TEST(Variable, StartsAsIntegerZeroAndSettingChangesOnlyTheKindAndItsValue)
{
    CQueltVariable variable;
    EXPECT_TRUE(variable.isInt());
    EXPECT_EQ(0, variable.getInt());
    EXPECT_STREQ("", variable.getName());

    variable.setFloat(2.5f);
    variable.setInt(7);
    EXPECT_TRUE(variable.isInt());
    variable.setString(nullptr);
    EXPECT_TRUE(variable.isString());
    EXPECT_STREQ("", variable.getString());
    variable.setName(nullptr);
    EXPECT_STREQ("", variable.getName());
}

TEST(Variable, FloatsReadAsTextWithoutFractionOrWithSixDecimals)
{
    const struct
    {
        float value;
        const char* text;
    } cases[] = {
        {3.0f, "3"}, {2.5f, "2.500000"}, {-2.0f, "-2"}, {0.0f, "0"}, {-0.25f, "-0.250000"},
        {1e10f, "-2147483648"}, // beyond s32: the x86 conversion's answer
    };
    for (const auto& c : cases) {
        CQueltVariable variable;
        variable.setFloat(c.value);
        EXPECT_STREQ(c.text, variable.getString()) << c.value;
        EXPECT_TRUE(variable.isFloat());
    }
}

TEST(Variable, TextsReadAsNumbers)
{
    const struct
    {
        const char* text;
        int asInt;
        float asFloat;
    } cases[] = {
        {"12abc", 12, 12.f}, {"", 0, 0.f}, {"1e3", 1, 1000.f}, {"-7.5", -7, -7.5f},
        {"  42", 42, 0.f}, // the float parser takes no leading blanks
        {"99999999999", INT_MAX, 99999999999.f}, {"-99999999999", INT_MIN, -99999999999.f},
    };
    for (const auto& c : cases) {
        CQueltVariable variable;
        variable.setString(c.text);
        EXPECT_EQ(c.asInt, variable.getInt()) << c.text;
        EXPECT_FLOAT_EQ(c.asFloat, variable.getFloat()) << c.text;
    }
}

TEST(Variable, IntegersAndFloatsConvert)
{
    CQueltVariable variable;
    variable.setInt(-15);
    EXPECT_STREQ("-15", variable.getString());
    EXPECT_FLOAT_EQ(-15.f, variable.getFloat());
    EXPECT_TRUE(variable.isInt());
    variable.setFloat(-3.99f);
    EXPECT_EQ(-3, variable.getInt());
}

TEST(Variable, AssignmentCopiesKindAndValuesButNotTheName)
{
    CQueltVariable source;
    source.setName("source");
    source.setString("text");
    source.setFloat(1.5f);
    CQueltVariable target;
    target.setName("target");
    target.assignValue(&source);
    target.assignValue(nullptr);
    EXPECT_STREQ("target", target.getName());
    EXPECT_TRUE(target.isFloat());
    EXPECT_FLOAT_EQ(1.5f, target.getFloat());
    target.setString(nullptr);
    target.assignValue(&source);
    EXPECT_FLOAT_EQ(1.5f, target.getFloat());
}

} // namespace
