// Answers a native call with the value of a named attribute, for the natives that read a
// property of a node or a material.
#ifndef TARN_PLAYER_SCRIPT_RETURN_ATTRIBUTE_VALUE_H
#define TARN_PLAYER_SCRIPT_RETURN_ATTRIBUTE_VALUE_H

#include "engine/core/tarnTypes.h"

namespace tarn {

class IScriptEngine;

namespace io {
class IAttributes;
} // namespace io

// Integers, floats, booleans and texts (also enumerations and textures) cross as they are,
// colours and vectors as a vector3d. A missing name logs "Property does not exist"; it and
// the other attribute types write no result and give false.
bool returnAttributeValue(IScriptEngine* engine, io::IAttributes* attributes, const c8* name);

// As returnAttributeValue, but answers false where that gives no result and where there is no
// list (null); drops the list.
void returnAttributeValueOrFalse(IScriptEngine* engine, io::IAttributes* attributes, const c8* name);

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_RETURN_ATTRIBUTE_VALUE_H
