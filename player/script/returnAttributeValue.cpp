#include "player/script/returnAttributeValue.h"

#include "engine/io/IAttributes.h"
#include "player/script/CNativeArguments.h"
#include "player/script/IScriptEngine.h"

namespace tarn {

bool returnAttributeValue(IScriptEngine* engine, io::IAttributes* attributes, const c8* name)
{
    const s32 index = attributes->findAttribute(name);
    if (index < 0) {
        logNativeMessage(engine, "Property does not exist", name);
        return false;
    }
    switch (attributes->getAttributeType(index)) {
    case io::EAT_INT:
        engine->returnInt(attributes->getAttributeAsInt(index));
        return true;
    case io::EAT_FLOAT:
        engine->returnFloat(attributes->getAttributeAsFloat(index));
        return true;
    case io::EAT_STRING:
    case io::EAT_ENUM:
    case io::EAT_TEXTURE:
        engine->returnString(attributes->getAttributeAsString(index).c_str());
        return true;
    case io::EAT_BOOL:
        engine->returnBool(attributes->getAttributeAsBool(index));
        return true;
    case io::EAT_COLOR:
    case io::EAT_COLORF:
    case io::EAT_VECTOR3D: {
        const core::vector3df vector = attributes->getAttributeAsVector3d(index);
        engine->returnVector3d(vector.X, vector.Y, vector.Z);
        return true;
    }
    default:
        return false;
    }
}

void returnAttributeValueOrFalse(IScriptEngine* engine, io::IAttributes* attributes, const c8* name)
{
    bool answered = false;
    if (attributes) {
        dropIfThrows(attributes, [&] { answered = returnAttributeValue(engine, attributes, name); });
        attributes->drop();
    }
    if (!answered)
        engine->returnBool(false);
}

} // namespace tarn
