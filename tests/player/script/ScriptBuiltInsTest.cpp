// The built-ins a script finds: the same answers to locale-dependent expressions on every
// player, and no WebAssembly.
#include "tests/player/script/scriptTestSupport.h"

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

TEST_F(ScriptTest, ScriptsFindNoWebAssembly)
{
    expectCalls("", {
        {"typeof WebAssembly", "'undefined'", ""},
        {"'WebAssembly' in globalThis", "false", ""},
    });
}
