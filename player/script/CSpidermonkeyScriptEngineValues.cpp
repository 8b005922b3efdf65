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
#include <js/MemoryFunctions.h>
#include <jsapi.h>
#include <jsfriendapi.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace tarn {

namespace {

// Scripts see a scene node as an object of this class that keeps the node pointer, without
// a reference, and the node's serial in its reserved slots.
const JSClass NodeClass = {"velquardSceneNode", JSCLASS_HAS_RESERVED_SLOTS(2), nullptr, nullptr, nullptr, nullptr};

const u32 NodeSlot = 0;
const u32 SerialSlot = 1;

scene::ISceneNode* nodeOf(JSObject* handle)
{
    const JS::Value& slot = js::GetReservedSlot(handle, NodeSlot);
    return slot.isUndefined() ? nullptr : static_cast<scene::ISceneNode*>(slot.toPrivate());
}

bool isNodeHandle(const JS::Value& value)
{
    return value.isObject() && js::GetObjectClass(&value.toObject()) == &NodeClass;
}

// Serials stay far below 2^53, where a script number holds them exactly.
u64 serialOf(JSObject* handle)
{
    const JS::Value& slot = js::GetReservedSlot(handle, SerialSlot);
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
    } else if (isNodeHandle(value)) {
        argument.Kind = SScriptArgument::ESAK_NODE;
        argument.Node = nodeOf(&value.toObject());
        argument.NodeSerial = serialOf(&value.toObject());
    } else if (value.isString()) {
        argument.Kind = SScriptArgument::ESAK_TEXT;
        argument.TextLength = JS_GetStringLength(value.toString());
    }
    return argument;
}

io::IAttributes* CSpidermonkeyScriptEngine::getArguments()
{
    return Call ? convertArguments() : new io::CAttributes();
}

// Strings and vectors without a list.
core::stringc CSpidermonkeyScriptEngine::getArgumentText(u32 index)
{
    if (!Call || index >= Call->Values.length())
        return core::stringc();
    if (Call->Values[index].isString())
        return latin1Text(Call->Values[index]);
    const SObjectArgument* object = findObjectArgument(index);
    if (object && object->Read)
        return io::vectorText(object->Vector);
    return attributeText(index);
}

core::stringc CSpidermonkeyScriptEngine::attributeText(u32 index)
{
    io::CAttributes argument;
    addArgument(&argument, index);
    return argument.getAttributeAsString(0);
}

// The object arguments are read in the order of their indexes: a list of them costs no more
// than the arguments' number times its logarithm, however many a script passes.
const CSpidermonkeyScriptEngine::SObjectArgument* CSpidermonkeyScriptEngine::findObjectArgument(u32 index) const
{
    if (!Call->Objects)
        return nullptr;
    const std::vector<SObjectArgument>& objects = *Call->Objects;
    const auto found = std::lower_bound(objects.begin(), objects.end(), index,
                                        [](const SObjectArgument& object, u32 wanted) { return object.Index < wanted; });
    return found != objects.end() && found->Index == index ? &*found : nullptr;
}

io::IAttributes* CSpidermonkeyScriptEngine::convertArguments()
{
    io::IAttributes* arguments = new io::CAttributes();
    dropIfThrows(arguments, [&] {
        for (u32 i = 0; i < Call->Values.length(); ++i)
            addArgument(arguments, i);
    });
    return arguments;
}

std::vector<CSpidermonkeyScriptEngine::SObjectArgument>
CSpidermonkeyScriptEngine::readObjectArguments(const CCallValues& values)
{
    CLibraryUse use(*this);
    std::vector<SObjectArgument> objects;
    for (u32 i = 0; i < values.length(); ++i) {
        if (!values[i].isObject() || isNodeHandle(values[i]))
            continue;
        SObjectArgument object{i, false, core::vector3df()};
        // A function is no vector: int 0, as undefined.
        if (JS_TypeOfValue(Context, values[i]) == JSTYPE_OBJECT)
            object.Read = readVector(values[i], object.Vector);
        objects.push_back(object);
    }
    return objects;
}

// Undefined counts as 0.
bool CSpidermonkeyScriptEngine::readVector(JS::Handle<JS::Value> value, core::vector3df& vector)
{
    JS::RootedObject object(Context, &value.toObject());
    JS::RootedValue component(Context);
    static const c8* const names[] = {"x", "y", "z"};
    f64 components[3] = {};
    u32 read = 0;
    while (read < 3 && JS_GetProperty(Context, object, names[read], &component)
           && (component.isUndefined() || JS::ToNumber(Context, component, &components[read])))
        ++read;
    if (read < 3) {
        dropFailure();
        return false;
    }
    vector.set(static_cast<f32>(components[0]), static_cast<f32>(components[1]), static_cast<f32>(components[2]));
    return true;
}

// A node handle gives its node; any other object its vector as read before the native
// started, or int 0 when it could not be read.
void CSpidermonkeyScriptEngine::addArgument(io::IAttributes* arguments, u32 index)
{
    if (const SObjectArgument* object = findObjectArgument(index)) {
        if (object->Read)
            arguments->addVector3d(nullptr, object->Vector);
        else
            arguments->addInt(nullptr, 0);
        return;
    }
    const JS::Handle<JS::Value> value = Call->Values[index];
    if (isNodeHandle(value)) {
        arguments->addUserPointer(nullptr, nodeOf(&value.toObject()));
        return;
    }
    if (value.isNull()) {
        arguments->addInt(nullptr, 0);
        return;
    }
    switch (JS_TypeOfValue(Context, value)) {
    case JSTYPE_NUMBER:
        arguments->addFloat(nullptr, static_cast<f32>(value.toNumber()));
        break;
    case JSTYPE_STRING:
        arguments->addString(nullptr, latin1Text(value).c_str());
        break;
    case JSTYPE_BOOLEAN:
        arguments->addBool(nullptr, value.toBoolean());
        break;
    default:
        // undefined, symbols and big integers
        arguments->addInt(nullptr, 0);
        break;
    }
}

// Each character keeps its low byte; the text ends at the first zero. Text that cannot be
// made is empty.
core::stringc CSpidermonkeyScriptEngine::latin1Text(JS::Handle<JS::Value> string)
{
    CLibraryUse use(*this);
    JS::RootedString text(Context, string.toString());
    const size_t length = JS_GetStringLength(text);
    bool copied = true;
    core::stringc bytes = core::stringc::filled(static_cast<u32>(length), [&](c8* buffer) {
        copied = js::CopyStringChars(Context, buffer, text, length);
        return copied;
    });
    if (!copied)
        dropFailure();
    return bytes;
}

void CSpidermonkeyScriptEngine::returnVector3d(f32 x, f32 y, f32 z)
{
    if (!isAnswering())
        return;
    Call->Result = SNativeCall::ER_VECTOR;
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

void CSpidermonkeyScriptEngine::failCall(const c8* message)
{
    if (!isAnswering())
        return;
    Call->Result = SNativeCall::ER_FAILED;
    CLibraryUse use(*this);
    JS_ReportErrorLatin1(Context, "%s", message);
}

void CSpidermonkeyScriptEngine::returnInt(s32 value)
{
    if (!isAnswering())
        return;
    Call->Result = SNativeCall::ER_VALUE;
    Call->Values.rval().setInt32(value);
}

void CSpidermonkeyScriptEngine::returnBool(bool value)
{
    if (!isAnswering())
        return;
    Call->Result = SNativeCall::ER_VALUE;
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
    if (!isAnswering())
        return;
    Call->Result = SNativeCall::ER_VALUE;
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

// A text that ends early gives back the rest of its memory; the library frees what it does
// not take.
void CSpidermonkeyScriptEngine::returnText(u32 maxLength, const std::function<s32(c8* text)>& write)
{
    if (!isAnswering())
        return;
    CLibraryUse use(*this);
    void* text = JS_string_malloc(Context, std::max<u32>(maxLength, 1));
    const s32 length = text ? write(static_cast<c8*>(text)) : -1;
    if (length < 0) {
        JS_string_free(Context, text);
        return;
    }
    if (length > 0 && static_cast<u32>(length) < maxLength)
        if (void* fitted = JS_string_realloc(Context, text, maxLength, static_cast<size_t>(length)))
            text = fitted;
    Call->Result = SNativeCall::ER_VALUE;
    js::UniquePtr<JS::Latin1Char[], JS::FreePolicy> characters(static_cast<JS::Latin1Char*>(text));
    JSString* string = JS_NewLatin1String(Context, std::move(characters), static_cast<size_t>(length));
    if (string)
        Call->Values.rval().setString(string);
    else
        dropFailure();
}

void CSpidermonkeyScriptEngine::returnFloat(f32 value)
{
    if (!isAnswering())
        return;
    Call->Result = SNativeCall::ER_VALUE;
    Call->Values.rval().setNumber(static_cast<f64>(value));
}

void CSpidermonkeyScriptEngine::returnSceneNode(scene::ISceneNode* node)
{
    if (!isAnswering())
        return;
    Call->Result = SNativeCall::ER_VALUE;
    JS::MutableHandleValue result = Call->Values.rval();
    CLibraryUse use(*this);
    JSObject* handle = JS_NewObject(Context, &NodeClass);
    if (!handle) {
        dropFailure();
        return;
    }
    js::SetReservedSlot(handle, NodeSlot, JS::PrivateValue(node));
    js::SetReservedSlot(handle, SerialSlot, JS::NumberValue(static_cast<f64>(node ? node->getSerial() : 0)));
    result.setObject(*handle);
}

} // namespace tarn
