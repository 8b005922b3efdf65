#include "player/actions/SVQVariableTerms.h"

#include "engine/io/IAttributes.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/CQueltVariable.h"
#include "player/document/IVQControlInterface.h"

using namespace tarn;

namespace {

const char* const VALUE_TYPE_LITERALS[] = {"Value", "Variable", nullptr};

} // namespace

void addEnumByIndex(io::IAttributes* out, const char* name, s32 index, const char* const* literals)
{
    const char* literal = "";
    for (s32 i = 0; literals[i]; ++i)
        if (i == index)
            literal = literals[i];
    out->addEnum(name, literal, literals);
}

IVQVariable* SVQVariableTerms::makeOperand(IVQControlInterface* control) const
{
    if (ValueType == EVVT_VARIABLE)
        return control->getVariable(Value.c_str(), false);
    IVQVariable* operand = new CQueltVariable();
    operand->setString(Value.c_str());
    return operand;
}

void SVQVariableTerms::write(CQueltSerializer* writer) const
{
    writer->writeStringc(VariableName);
    writer->writeS32(Choice);
    writer->writeS32(ValueType);
    writer->writeStringc(Value);
}

void SVQVariableTerms::read(CQueltDeserializer* reader)
{
    reader->readString(VariableName);
    Choice = reader->readS32();
    ValueType = reader->readS32();
    reader->readString(Value);
}

void SVQVariableTerms::serializeAttributes(io::IAttributes* out, const char* choiceName,
                                           const char* const* choiceLiterals) const
{
    out->addString("VariableName", VariableName.c_str());
    addEnumByIndex(out, choiceName, Choice, choiceLiterals);
    addEnumByIndex(out, "ValueType", ValueType, VALUE_TYPE_LITERALS);
    out->addString("Value", Value.c_str());
}

void SVQVariableTerms::deserializeAttributes(io::IAttributes* in, const char* choiceName,
                                             const char* const* choiceLiterals)
{
    VariableName = in->getAttributeAsString("VariableName");
    Choice = in->getAttributeAsEnumeration(choiceName, choiceLiterals);
    ValueType = in->getAttributeAsEnumeration("ValueType", VALUE_TYPE_LITERALS);
    Value = in->getAttributeAsString("Value");
}
