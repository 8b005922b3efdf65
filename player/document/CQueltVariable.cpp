#include "player/document/CQueltVariable.h"

#include <charconv>
#include <cmath>
#include <utility>

#include "engine/core/numberParsing.h"
#include "engine/core/tarnMath.h"

using namespace tarn;

namespace {

// The part of a float below 1 that still counts as none.
const f64 WHOLE_NUMBER_TOLERANCE = 1e-6;

// Variables live on the main thread only.
u32 RenameCount = 0;

void writeInt(core::stringc& text, s32 value)
{
    char digits[16];
    const std::to_chars_result end = std::to_chars(digits, digits + sizeof(digits), value);
    text = core::stringc(digits, static_cast<u32>(end.ptr - digits));
}

// As "%f": six decimals, '.' whatever the locale.
void writeSixDecimals(core::stringc& text, f32 value)
{
    char digits[64];
    const std::to_chars_result end
        = std::to_chars(digits, digits + sizeof(digits), static_cast<f64>(value), std::chars_format::fixed, 6);
    text = core::stringc(digits, static_cast<u32>(end.ptr - digits));
}

} // namespace

CQueltVariable::CQueltVariable() : Kind(EK_INT), IntValue(0), FloatValue(0.f)
{
}

// Variables are all of this class; other objects are ignored like null.
void CQueltVariable::assignValue(IVQVariable* other)
{
    const CQueltVariable* source = dynamic_cast<CQueltVariable*>(other);
    if (!source)
        return;
    Text = source->Text;
    Kind = source->Kind;
    IntValue = source->IntValue;
    FloatValue = source->FloatValue;
}

void CQueltVariable::takeValue(CQueltVariable& source)
{
    Text = std::move(source.Text);
    Kind = source.Kind;
    IntValue = source.IntValue;
    FloatValue = source.FloatValue;
}

const char* CQueltVariable::getString()
{
    switch (Kind) {
    case EK_STRING:
        break;
    case EK_INT:
        writeInt(Text, IntValue);
        break;
    case EK_FLOAT:
        if (std::fabs(std::fmod(static_cast<f64>(FloatValue), 1.0)) <= WHOLE_NUMBER_TOLERANCE)
            writeInt(Text, core::truncateToS32(FloatValue));
        else
            writeSixDecimals(Text, FloatValue);
        break;
    }
    return Text.c_str();
}

s32 CQueltVariable::getInt()
{
    switch (Kind) {
    case EK_STRING: return core::atoiSaturating(Text.c_str());
    case EK_INT: return IntValue;
    case EK_FLOAT: return core::truncateToS32(FloatValue);
    }
    return 0;
}

f32 CQueltVariable::getFloat()
{
    switch (Kind) {
    case EK_STRING: return core::parseFloat(Text.c_str());
    case EK_INT: return static_cast<f32>(IntValue);
    case EK_FLOAT: return FloatValue;
    }
    return 0.f;
}

void CQueltVariable::setString(const char* text)
{
    Text = text ? text : "";
    Kind = EK_STRING;
}

void CQueltVariable::setInt(s32 value)
{
    Kind = EK_INT;
    IntValue = value;
}

void CQueltVariable::setFloat(f32 value)
{
    Kind = EK_FLOAT;
    FloatValue = value;
}

void CQueltVariable::setName(const char* name)
{
    if (Named)
        ++RenameCount;
    Named = true;
    Name = name ? name : "";
}

u32 CQueltVariable::getRenameCount()
{
    return RenameCount;
}
