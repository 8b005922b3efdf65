// The built-ins a script finds: the same answers to locale-dependent expressions and to Math's
// functions on every player, and no WebAssembly.
#include "tests/player/script/scriptTestSupport.h"

#include "player/script/CNativeArguments.h"

#include <iostream>

using namespace tarn;
using namespace tarn::test;

TEST_F(ScriptTest, LocaleDependentBuiltInsGiveTheSameAnswersEverywhere)
{
    expectCalls("", {
        {"typeof Intl", "'object'", ""},
        {"'e\\u0301'.normalize('NFC').length", "1", ""},
        {"'\\u00c5'.normalize('NFD').length", "2", ""},
        {"(1234567.891).toLocaleString('de-DE')", "'1.234.567,891'", ""},
        {"(0.5).toLocaleString('en-US', {style: 'percent'})", "'50%'", ""},
        {"new Intl.NumberFormat('en-US', {style: 'currency', currency: 'EUR'}).format(1234.5)", "'\\u20ac1,234.50'",
         ""},
        {"['b', '\\u00e4', 'a'].sort((x, y) => x.localeCompare(y)).join()", "'a,\\u00e4,b'", ""},
        {"new Intl.Collator('sv').compare('\\u00e4', 'z')", "1", ""},
        {"'\\u0130'.toLocaleLowerCase('tr')", "'i'", ""},
        {"'i'.toLocaleUpperCase('tr')", "'\\u0130'", ""},
        {"new Date(Date.UTC(2020, 0, 2)).toLocaleDateString('en-US', {timeZone: 'UTC'})", "'1/2/2020'", ""},
        {"new Date(Date.UTC(2020, 0, 2)).toLocaleDateString('de-DE', {timeZone: 'UTC', month: 'long', day: 'numeric'})",
         "'2. Januar'", ""},
        {"new Date(Date.UTC(2020, 0, 2, 13, 5)).toLocaleTimeString('en-US', {timeZone: 'UTC'})", "'1:05:00 PM'", ""},
        {"new Date(Date.UTC(2020, 0, 2, 13, 5)).toLocaleString('de-DE', {timeZone: 'Europe/Berlin'})",
         "'2.1.2020, 14:05:00'", ""},
        {"new Intl.PluralRules('ru').select(3)", "'few'", ""},
        {"new Intl.RelativeTimeFormat('en', {numeric: 'auto'}).format(-1, 'day')", "'yesterday'", ""},
    });
}

// Printed as a table of each expression and its value's shortest text (-0 told from 0), which two
// numbers share only when they are the same, and compared with the same table everywhere. Large
// arguments of the sine, cosine and tangent are reduced exactly; no expression is one whose value
// glibc's own functions give differently with and without fused multiply-adds (tan(1e22)).
TEST_F(ScriptTest, MathFunctionsGiveTheSameValuesEverywhere)
{
    const struct
    {
        const char* Expression;
        const char* Value;
    } cases[] = {
        {"Math.sin(0.5)", "0.479425538604203"},
        {"Math.sin(-0)", "-0"},
        {"Math.sin(1e-300)", "1e-300"},
        {"Math.sin(Math.PI)", "1.2246467991473532e-16"},
        {"Math.sin(1e22)", "-0.8522008497671888"},
        {"Math.sin(1e300)", "-0.8178819121159085"},
        {"Math.sin(Number.MAX_VALUE)", "0.004961954789184062"},
        {"Math.sin(Infinity)", "NaN"},
        {"Math.cos(0.5)", "0.8775825618903728"},
        {"Math.cos(Math.PI / 2)", "6.123233995736766e-17"},
        {"Math.cos(1e5)", "-0.9993608074382124"},
        {"Math.cos(1e22)", "0.523214785395139"},
        {"Math.cos(1e300)", "-0.5753861119575491"},
        {"Math.cos(-Infinity)", "NaN"},
        {"Math.tan(0.5)", "0.5463024898437905"},
        {"Math.tan(-0)", "-0"},
        {"Math.tan(Math.PI / 2)", "16331239353195370"},
        {"Math.tan(1234.5678)", "-0.07827212113744211"},
        {"Math.tan(1e300)", "1.4214488238747245"},
        {"Math.tan(Number.MAX_VALUE)", "-0.004962015874444895"},
        {"Math.exp(1)", "2.718281828459045"},
        {"Math.exp(-745)", "5e-324"},
        {"Math.exp(709.7)", "1.6549840276802644e+308"},
        {"Math.exp(710)", "Infinity"},
        {"Math.exp(-Infinity)", "0"},
        {"Math.log(2)", "0.6931471805599453"},
        {"Math.log(1e-310)", "-713.8013788281542"},
        {"Math.log(0)", "-Infinity"},
        {"Math.log(-1)", "NaN"},
        {"Math.pow(2, 0.3)", "1.2311444133449163"},
        {"Math.pow(10, -5.5)", "0.000003162277660168379"},
        {"Math.pow(1.0000001, 1e9 + 0.5)", "2.6881039926196544e+43"},
        {"Math.pow(1e300, 1.01)", "1.0000000000000062e+303"},
        {"Math.pow(0.5, 1074.5)", "5e-324"},
        {"Math.pow(2, 1023.9)", "1.6773070034857416e+308"},
        {"Math.pow(-8, 1 / 3)", "NaN"},
        {"Math.pow(-0, -3)", "-Infinity"},
        {"Math.pow(1, Infinity)", "NaN"},
        {"Math.atan2(1, 1)", "0.7853981633974483"},
        {"Math.atan2(-0, -1)", "-3.141592653589793"},
        {"Math.atan2(0, -0)", "3.141592653589793"},
        {"Math.atan2(Infinity, -Infinity)", "2.356194490192345"},
        {"Math.atan2(1e-300, 1e300)", "0"},
        {"Math.atan2(NaN, 1)", "NaN"},
    };
    static std::string row;
    Engine->registerFunction(
        [](IScriptEngine* engine) -> s32 {
            row = CNativeArguments(engine).text(0).c_str();
            return 0;
        },
        "show");
    std::string table;
    std::string expected;
    for (const auto& c : cases) {
        row = "(no value)";
        EXPECT_EQ(logOf(std::string("show((v => Object.is(v, -0) ? '-0' : String(v))(") + c.Expression + "));"),
                  std::vector<std::string>{});
        table += std::string(c.Expression) + " = " + row + "\n";
        expected += std::string(c.Expression) + " = " + c.Value + "\n";
    }
    std::cout << table;
    EXPECT_EQ(table, expected);
}

TEST_F(ScriptTest, ScriptsFindNoWebAssembly)
{
    expectCalls("", {
        {"typeof WebAssembly", "'undefined'", ""},
        {"'WebAssembly' in globalThis", "false", ""},
    });
}
