#include "player/actions/CVQActionSetOrChangeAVariable.h"

#include <cstring>

#include "engine/core/CAllocationOwner.h"
#include "engine/core/tarnMath.h"
#include "player/actions/actionServices.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/IVQControlInterface.h"
#include "player/document/IVQVariable.h"

using namespace tarn;

namespace {

const char* const OPERATION_LITERALS[] = {"Set (=)",
                                          "Add (+)",
                                          "Substract (-)",
                                          "Divide (/)",
                                          "Divide integer ((int)/)",
                                          "Multiply (*)",
                                          "Multiply integer ((int)*)",
                                          nullptr};

// Division by 0 gives 0; integer results are truncated toward zero.
void applyOperation(s32 operation, IVQVariable* target, IVQVariable* operand)
{
    const f32 a = target->getFloat();
    const f32 b = operand->getFloat();
    switch (operation) {
    case EVO_SET:
        target->assignValue(operand);
        break;
    case EVO_ADD:
        target->setFloat(a + b);
        break;
    case EVO_SUBTRACT:
        target->setFloat(a - b);
        break;
    case EVO_DIVIDE:
        target->setFloat(b == 0 ? 0.0f : a / b);
        break;
    case EVO_DIVIDE_INTEGER:
        target->setInt(b == 0 ? 0 : core::truncateToS32(a / b));
        break;
    case EVO_MULTIPLY:
        target->setFloat(a * b);
        break;
    case EVO_MULTIPLY_INTEGER:
        target->setInt(core::truncateToS32(a * b));
        break;
    default:
        break;
    }
}

// Where allocations count for a document (a copy's behaviour acts), the variable is made and
// given a text only while the document has room for its name and the text, which a node
// property it names may keep also in wide characters.
bool hasRoomFor(const core::stringc& name, IVQVariable* operand)
{
    const u64 text = operand && operand->isString() ? std::strlen(operand->getString()) : 0;
    return core::CAllocationOwner::allows(name.size() + text * (1 + sizeof(wchar_t)));
}

} // namespace

void CVQActionSetOrChangeAVariable::execute(scene::ISceneNode*, scene::ISceneManager*)
{
    IVQControlInterface* control = findControlInterface();
    if (!control || Terms.VariableName.size() == 0)
        return;
    IVQVariable* operand = Terms.makeOperand(control);
    IVQVariable* target = hasRoomFor(Terms.VariableName, operand)
                              ? control->getVariable(Terms.VariableName.c_str(), true)
                              : nullptr;
    if (target && operand) {
        applyOperation(Terms.Choice, target, operand);
        control->onVariableChanged(target);
    }
    if (operand)
        operand->drop();
    if (target)
        target->drop();
}

void CVQActionSetOrChangeAVariable::serializeAttributes(io::IAttributes* out, scene::ISceneManager*,
                                                        io::SAttributeExchangeOptions*) const
{
    Terms.serializeAttributes(out, "Operation", OPERATION_LITERALS);
}

void CVQActionSetOrChangeAVariable::deserializeAttributes(io::IAttributes* in, scene::ISceneManager*,
                                                          io::SAttributeExchangeOptions*)
{
    Terms.deserializeAttributes(in, "Operation", OPERATION_LITERALS);
}

void CVQActionSetOrChangeAVariable::serialize(CQueltSerializer* writer)
{
    writer->writeS32(0);
    Terms.write(writer);
}

void CVQActionSetOrChangeAVariable::deserialize(CQueltDeserializer* reader)
{
    reader->readS32();
    Terms.read(reader);
}
