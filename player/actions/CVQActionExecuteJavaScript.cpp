#include "player/actions/CVQActionExecuteJavaScript.h"

#include "engine/io/IAttributes.h"
#include "player/actions/actionServices.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/IVQControlInterface.h"
#include "player/script/IScriptEngine.h"

using namespace tarn;

void CVQActionExecuteJavaScript::execute(scene::ISceneNode*, scene::ISceneManager*)
{
    if (Script.size() == 0)
        return;
    IVQControlInterface* control = findControlInterface();
    IScriptEngine* engine = control ? control->getScriptEngine() : nullptr;
    if (engine)
        engine->executeCode(Script.c_str());
}

void CVQActionExecuteJavaScript::serializeAttributes(io::IAttributes* out, scene::ISceneManager*,
                                                     io::SAttributeExchangeOptions*) const
{
    out->addString("JavaScript", Script.c_str());
}

void CVQActionExecuteJavaScript::deserializeAttributes(io::IAttributes* in, scene::ISceneManager*,
                                                       io::SAttributeExchangeOptions*)
{
    Script = in->getAttributeAsString("JavaScript");
}

void CVQActionExecuteJavaScript::serialize(CQueltSerializer* writer)
{
    writer->writeS32(0);
    writer->writeStringc(Script);
}

void CVQActionExecuteJavaScript::deserialize(CQueltDeserializer* reader)
{
    reader->readS32();
    reader->readString(Script);
}
