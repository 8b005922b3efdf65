#include "player/actions/CVQActionIf.h"

#include <cstring>

#include "player/actions/IVQActionHandler.h"
#include "player/actions/actionListFields.h"
#include "player/actions/actionServices.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/IVQControlInterface.h"
#include "player/document/IVQVariable.h"

using namespace tarn;

namespace {

const char* const COMPARISON_LITERALS[] = {"Is equal to (=)", "Is not equal to (<>)", "Is bigger than (>)",
                                           "Is smaller than (<)", nullptr};
const char* const IF_ACTION_ATTRIBUTE = "Action";
const f32 EQUALITY_TOLERANCE = 0.000001f;

// Texts when both hold texts (case matters), else float values within the tolerance.
bool areEqual(IVQVariable* variable, IVQVariable* operand)
{
    if (variable->isString() && operand->isString())
        return std::strcmp(variable->getString(), operand->getString()) == 0;
    const f32 a = variable->getFloat();
    const f32 b = operand->getFloat();
    return a - EQUALITY_TOLERANCE <= b && b <= a + EQUALITY_TOLERANCE;
}

} // namespace

CVQActionIf::CVQActionIf(const CVQActionIf& other)
    : CVQActionBase(other), Terms(other.Terms), Actions(cloneActionList(other.Actions))
{
}

CVQActionIf::~CVQActionIf()
{
    dropActionList(Actions);
}

void CVQActionIf::setActionList(IVQActionHandler* list)
{
    replaceActionList(Actions, list);
}

void CVQActionIf::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    IVQControlInterface* control = findControlInterface();
    if (!control || Terms.VariableName.size() == 0)
        return;
    IVQVariable* variable = control->getVariable(Terms.VariableName.c_str(), true);
    if (!variable)
        return;
    IVQVariable* operand = Terms.makeOperand(control);
    const bool holding = operand && holds(variable, operand);
    if (operand)
        operand->drop();
    variable->drop();
    if (holding && Actions)
        Actions->execute(currentNode, sceneManager);
}

bool CVQActionIf::holds(IVQVariable* variable, IVQVariable* operand) const
{
    switch (Terms.Choice) {
    case EVC_EQUAL:
        return areEqual(variable, operand);
    case EVC_NOT_EQUAL:
        return !areEqual(variable, operand);
    case EVC_BIGGER:
        return variable->getFloat() > operand->getFloat();
    case EVC_SMALLER:
        return variable->getFloat() < operand->getFloat();
    default:
        return false;
    }
}

void CVQActionIf::serializeAttributes(io::IAttributes* out, scene::ISceneManager*, io::SAttributeExchangeOptions*) const
{
    Terms.serializeAttributes(out, "If", COMPARISON_LITERALS);
    serializeActionListAttribute(out, IF_ACTION_ATTRIBUTE, Actions);
}

void CVQActionIf::deserializeAttributes(io::IAttributes* in, scene::ISceneManager*, io::SAttributeExchangeOptions*)
{
    Terms.deserializeAttributes(in, "If", COMPARISON_LITERALS);
    deserializeActionListAttribute(in, IF_ACTION_ATTRIBUTE, Actions);
}

void CVQActionIf::serialize(CQueltSerializer* writer)
{
    writer->writeS32(0);
    Terms.write(writer);
    writeActionList(writer, Actions);
}

void CVQActionIf::deserialize(CQueltDeserializer* reader)
{
    reader->readS32();
    Terms.read(reader);
    readActionList(reader, Actions);
}
