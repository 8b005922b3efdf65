// What the variable actions SetOrChangeAVariable and If share: the variable's name, a
// choice (the operation or the comparison), and the operand, either a value text or the
// name of another variable.
#ifndef PLAYER_ACTIONS_S_VQ_VARIABLE_TERMS_H
#define PLAYER_ACTIONS_S_VQ_VARIABLE_TERMS_H

#include "engine/core/tarnString.h"

class CQueltDeserializer;
class CQueltSerializer;
class IVQControlInterface;
class IVQVariable;

namespace tarn {
namespace io {
class IAttributes;
} // namespace io
} // namespace tarn

enum E_VARIABLE_VALUE_TYPE
{
    EVVT_VALUE = 0,
    EVVT_VARIABLE = 1
};

struct SVQVariableTerms
{
    tarn::core::stringc VariableName;
    tarn::s32 Choice = 0;
    // E_VARIABLE_VALUE_TYPE.
    tarn::s32 ValueType = EVVT_VALUE;
    tarn::core::stringc Value;

    // The operand with one reference for the caller: the variable named by the value, or a
    // temporary variable holding the value text; null when the named variable is missing.
    IVQVariable* makeOperand(IVQControlInterface* control) const;

    // Payload after the reserved word: name, choice, value type, value.
    void write(CQueltSerializer* writer) const;
    void read(CQueltDeserializer* reader);

    // "VariableName", the choice as an enumeration of choiceLiterals (null-terminated),
    // "ValueType" and "Value".
    void serializeAttributes(tarn::io::IAttributes* out, const char* choiceName,
                             const char* const* choiceLiterals) const;
    void deserializeAttributes(tarn::io::IAttributes* in, const char* choiceName,
                               const char* const* choiceLiterals);
};

// Writes an enumeration by index; an index without literal is written as "".
void addEnumByIndex(tarn::io::IAttributes* out, const char* name, tarn::s32 index, const char* const* literals);

#endif // PLAYER_ACTIONS_S_VQ_VARIABLE_TERMS_H
