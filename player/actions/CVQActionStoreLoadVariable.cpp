#include "player/actions/CVQActionStoreLoadVariable.h"

#include "engine/io/IAttributes.h"
#include "player/actions/SVQVariableTerms.h"
#include "player/actions/actionServices.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/IVQControlInterface.h"
#include "player/document/IVQVariable.h"

using namespace tarn;

namespace {

const char* const VARIABLE_MODE_LITERALS[] = {"Load Variable", "Save Variable", nullptr};

} // namespace

void CVQActionStoreLoadVariable::execute(scene::ISceneNode*, scene::ISceneManager*)
{
    IVQControlInterface* control = findControlInterface();
    if (!control || VariableName.size() == 0)
        return;
    IVQVariable* variable = control->getVariable(VariableName.c_str(), Load);
    if (!variable)
        return;
    control->storeOrLoadVariable(variable, Load);
    variable->drop();
}

void CVQActionStoreLoadVariable::serializeAttributes(io::IAttributes* out, scene::ISceneManager*,
                                                     io::SAttributeExchangeOptions*) const
{
    out->addString("VariableName", VariableName.c_str());
    addEnumByIndex(out, "Mode", Load ? 0 : 1, VARIABLE_MODE_LITERALS);
}

void CVQActionStoreLoadVariable::deserializeAttributes(io::IAttributes* in, scene::ISceneManager*,
                                                       io::SAttributeExchangeOptions*)
{
    VariableName = in->getAttributeAsString("VariableName");
    Load = in->getAttributeAsEnumeration("Mode", VARIABLE_MODE_LITERALS) == 0;
}

void CVQActionStoreLoadVariable::serialize(CQueltSerializer* writer)
{
    writer->writeS32(0);
    writer->writeStringc(VariableName);
    writer->writeBool(Load);
}

void CVQActionStoreLoadVariable::deserialize(CQueltDeserializer* reader)
{
    reader->readS32();
    reader->readString(VariableName);
    Load = reader->readBool();
}
