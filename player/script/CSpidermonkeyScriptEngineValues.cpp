// How values cross between scripts and natives: the argument list of a native call, the
// result writers and the scene node handles. Every script number reaches a native as a
// 32-bit float; strings cross as Latin-1 bytes.
#include "player/script/CSpidermonkeyScriptEngine.h"

#include "engine/core/tarnString.h"
#include "engine/core/vector3d.h"
#include "engine/io/CAttributes.h"
#include "engine/scene/nodes/ISceneNode.h"

#include <js/CharacterEncoding.h>
#include <js/CompilationAndEvaluation.h>
#include <js/Conversions.h>
#include <js/Object.h>
#include <jsapi.h>

#include <cstring>

namespace tarn {

namespace {

// Scripts see a scene node as an object of this class that keeps the node pointer, without
// a reference, and the node's serial in its reserved slots.
const JSClass NodeClass = {"velquardSceneNode", JSCLASS_HAS_RESERVED_SLOTS(2), nullptr, nullptr, nullptr, nullptr};

const u32 NodeSlot = 0;
const u32 SerialSlot = 1;

scene::ISceneNode* nodeOf(JSObject* handle)
{
    const JS::Value& slot = JS::GetReservedSlot(handle, NodeSlot);
    return slot.isUndefined() ? nullptr : static_cast<scene::ISceneNode*>(slot.toPrivate());
}

// Serials stay far below 2^53, where a script number holds them exactly.
u64 serialOf(JSObject* handle)
{
    const JS::Value& slot = JS::GetReservedSlot(handle, SerialSlot);
    return slot.isNumber() ? static_cast<u64>(slot.toNumber()) : 0;
}

} // namespace

u32 CSpidermonkeyScriptEngine::getArgumentCount()
{
    return Call ? Call->Values.length() : 0;
}

SScriptArgument CSpidermonkeyScriptEngine::getArgument(u32 index)
{
    SScriptArgument argument;
    if (!Call || index >= Call->Values.length())
        return argument;
    const JS::Value value = Call->Values[index];
    if (value.isNumber()) {
        argument.Kind = SScriptArgument::ESAK_NUMBER;
        argument.Number = static_cast<f32>(value.toNumber());
    } else if (value.isBoolean()) {
        argument.Kind = SScriptArgument::ESAK_NUMBER;
        argument.Number = value.toBoolean() ? 1.f : 0.f;
    } else if (value.isObject() && JS::GetClass(&value.toObject()) == &NodeClass) {
        argument.Kind = SScriptArgument::ESAK_NODE;
        argument.Node = nodeOf(&value.toObject());
        argument.NodeSerial = serialOf(&value.toObject());
    }
    return argument;
}

// Within a call whose arguments were converted before the native started, the same list.
io::IAttributes* CSpidermonkeyScriptEngine::getArguments()
{
    if (!Call)
        return new io::CAttributes();
    if (Call->Arguments) {
        Call->Arguments->grab();
        return Call->Arguments;
    }
    return convertArguments(Call->Values);
}

io::IAttributes* CSpidermonkeyScriptEngine::convertArguments(const JS::CallArgs& call)
{
    io::IAttributes* arguments = new io::CAttributes();
    CLibraryUse use(*this);
    for (unsigned i = 0; i < call.length(); ++i)
        addArgument(arguments, call[i]);
    return arguments;
}

bool CSpidermonkeyScriptEngine::argumentsRunScript(const JS::CallArgs& call)
{
    for (unsigned i = 0; i < call.length(); ++i)
        if (call[i].isObject() && JS::GetClass(&call[i].toObject()) != &NodeClass)
            return true;
    return false;
}

void CSpidermonkeyScriptEngine::addArgument(io::IAttributes* arguments, JS::Handle<JS::Value> value)
{
    if (value.isNull()) {
        arguments->addInt(nullptr, 0);
        return;
    }
    switch (JS_TypeOfValue(Context, value)) {
    case JSTYPE_NUMBER:
        arguments->addFloat(nullptr, static_cast<f32>(value.toNumber()));
        break;
    case JSTYPE_STRING: {
        JS::RootedString text(Context, value.toString());
        JS::UniqueChars bytes = JS_EncodeStringToLatin1(Context, text);
        if (!bytes)
            dropFailure();
        arguments->addString(nullptr, bytes ? bytes.get() : "");
        break;
    }
    case JSTYPE_BOOLEAN:
        arguments->addBool(nullptr, value.toBoolean());
        break;
    case JSTYPE_OBJECT:
        addObjectArgument(arguments, value);
        break;
    default:
        // undefined, functions, symbols and big integers
        arguments->addInt(nullptr, 0);
        break;
    }
}

// A node handle gives its node; any other object is read as a vector from its x, y and z
// (undefined counts as 0). When a property cannot be read or converted, int 0 instead.
void CSpidermonkeyScriptEngine::addObjectArgument(io::IAttributes* arguments, JS::Handle<JS::Value> value)
{
    JS::RootedObject object(Context, &value.toObject());
    if (JS_InstanceOf(Context, object, &NodeClass, nullptr)) {
        arguments->addUserPointer(nullptr, nodeOf(object));
        return;
    }
    static const c8* const names[] = {"x", "y", "z"};
    f32 components[3];
    JS::RootedValue component(Context);
    for (u32 i = 0; i < 3; ++i) {
        f64 number = 0.0;
        if (!JS_GetProperty(Context, object, names[i], &component)
            || (!component.isUndefined() && !JS::ToNumber(Context, component, &number))) {
            dropFailure();
            arguments->addInt(nullptr, 0);
            return;
        }
        components[i] = static_cast<f32>(number);
    }
    arguments->addVector3d(nullptr, core::vector3df(components[0], components[1], components[2]));
}

void CSpidermonkeyScriptEngine::returnVector3d(f32 x, f32 y, f32 z)
{
    if (!Call)
        return;
    Call->ReturnsVector = true;
    Call->Vector[0] = x;
    Call->Vector[1] = y;
    Call->Vector[2] = z;
}

void CSpidermonkeyScriptEngine::buildVector(JS::MutableHandle<JS::Value> result, const f32 (&vector)[3])
{
    // "%0.6f" numbers with '.', whatever the locale.
    core::stringc text("new vector3d(");
    text.append(core::stringc(static_cast<f64>(vector[0])));
    text.append(", ");
    text.append(core::stringc(static_cast<f64>(vector[1])));
    text.append(", ");
    text.append(core::stringc(static_cast<f64>(vector[2])));
    text.append("); ");
    // NaN and infinite components make a text that does not run; that error is reported
    // here, and the result stays undefined.
    JS::RootedScript script(Context, compileLatin1(text.c_str(), "script", 0));
    if (!script || !JS_ExecuteScript(Context, script, result)) {
        result.setUndefined();
        reportPendingException();
    }
}

void CSpidermonkeyScriptEngine::returnInt(s32 value)
{
    if (!Call)
        return;
    Call->ReturnsVector = false;
    Call->Values.rval().setNumber(value);
}

void CSpidermonkeyScriptEngine::returnBool(bool value)
{
    if (!Call)
        return;
    Call->ReturnsVector = false;
    Call->Values.rval().setBoolean(value);
}

// Wide text narrows to Latin-1 like every script string: each character keeps its low byte.
void CSpidermonkeyScriptEngine::returnString(const wchar_t* text)
{
    const core::stringc narrow(text ? text : L"");
    returnString(narrow.c_str());
}

void CSpidermonkeyScriptEngine::returnString(const c8* text)
{
    if (!Call)
        return;
    Call->ReturnsVector = false;
    JS::MutableHandleValue result = Call->Values.rval();
    CLibraryUse use(*this);
    if (!text)
        text = "";
    JSString* string = JS_NewStringCopyN(Context, text, std::strlen(text));
    if (string)
        result.setString(string);
    else
        dropFailure();
}

void CSpidermonkeyScriptEngine::returnFloat(f32 value)
{
    if (!Call)
        return;
    Call->ReturnsVector = false;
    Call->Values.rval().setNumber(static_cast<f64>(value));
}

void CSpidermonkeyScriptEngine::returnSceneNode(scene::ISceneNode* node)
{
    if (!Call)
        return;
    Call->ReturnsVector = false;
    JS::MutableHandleValue result = Call->Values.rval();
    CLibraryUse use(*this);
    JSObject* handle = JS_NewObject(Context, &NodeClass);
    if (!handle) {
        dropFailure();
        return;
    }
    JS::SetReservedSlot(handle, NodeSlot, JS::PrivateValue(node));
    JS::SetReservedSlot(handle, SerialSlot, JS::NumberValue(static_cast<f64>(node ? node->getSerial() : 0)));
    result.setObject(*handle);
}

} // namespace tarn
