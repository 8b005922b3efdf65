// The player's variables: stored variables found by name without regard to ASCII case,
// "#node.property" variables of the current scene, and the registry.
#include "player/shell/CPlayer.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "engine/core/ILogger.h"
#include "engine/core/ITimer.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "player/actions/CVQActionShoot.h"
#include "player/behaviours/CQueltAnimatorCameraFPS.h"
#include "player/behaviours/CQueltAnimatorGameAI.h"
#include "player/behaviours/CQueltAnimatorKeyboardControlled.h"
#include "player/behaviours/EBehaviorType.h"
#include "player/behaviours/behaviourScene.h"
#include "player/document/CQueltVariable.h"
#include "player/document/asciiFold.h"
#include "player/memory/CDocumentMemory.h"

using namespace tarn;

namespace {

const c8 MOVEMENT_SPEED[] = "movementspeed";
const c8 HEALTH[] = "health";
const c8 DAMAGE[] = "damage";
const c8 TOO_LONG_REASON[] = "its value is longer than 4083 bytes";
// The most room the folded name keeps between lookups: a long name's would stay counted for
// whoever looked it up.
const std::size_t KEPT_FOLD_BYTES = 256;

// Gives back a long name's room as the lookup ends, also by a failed allocation.
struct SFoldTrim
{
    std::string& Fold;
    ~SFoldTrim()
    {
        if (Fold.capacity() > KEPT_FOLD_BYTES)
            std::string().swap(Fold);
    }
};
// "Variable not stored, REASON: NAME", or with the names of several "Variables not stored".
std::string describeRefusal(const CStoredVariables::SRefusal& refusal)
{
    std::string line = refusal.Names.size() == 1 ? "Variable" : "Variables";
    line += " not stored, " + refusal.Reason;
    const c8* separator = ": ";
    for (const std::string& name : refusal.Names) {
        line += separator + name;
        separator = ", ";
    }
    return line;
}

scene::CQueltAnimatorCameraFPS* firstPersonCameraOf(scene::ISceneNode* node)
{
    return dynamic_cast<scene::CQueltAnimatorCameraFPS*>(node->getAnimatorOfType(scene::EBT_CAMERA_FPS));
}

scene::CQueltAnimatorKeyboardControlled* keyboardCharacterOf(scene::ISceneNode* node)
{
    return dynamic_cast<scene::CQueltAnimatorKeyboardControlled*>(
        node->getAnimatorOfType(scene::EBT_KEYBOARD_CONTROLLED));
}

// The move speed of the node's first-person camera behaviour, else of its keyboard character,
// else of its game actor; false when it has none of them.
bool readMovementSpeed(scene::ISceneNode* node, f32& speed)
{
    if (scene::CQueltAnimatorCameraFPS* camera = firstPersonCameraOf(node))
        speed = camera->getMoveSpeed();
    else if (scene::CQueltAnimatorKeyboardControlled* character = keyboardCharacterOf(node))
        speed = character->getMoveSpeed();
    else if (scene::CQueltAnimatorGameAI* actor = findGameActor(node))
        speed = actor->getMovementSpeed();
    else
        return false;
    return true;
}

void writeMovementSpeed(scene::ISceneNode* node, f32 speed)
{
    if (scene::CQueltAnimatorCameraFPS* camera = firstPersonCameraOf(node))
        camera->setMoveSpeed(speed);
    else if (scene::CQueltAnimatorKeyboardControlled* character = keyboardCharacterOf(node))
        character->setMoveSpeed(speed);
    else if (scene::CQueltAnimatorGameAI* actor = findGameActor(node))
        actor->setMovementSpeed(speed);
}

// A drop of at least 1 hurts the actor (its hit or die list runs); anything else sets the health.
void writeHealth(scene::ISceneNode* node, s32 wanted)
{
    scene::CQueltAnimatorGameAI* actor = findGameActor(node);
    if (!actor)
        return;
    const s64 drop = static_cast<s64>(actor->getHealth()) - wanted;
    if (drop >= 1)
        actor->takeDamage(static_cast<s32>(std::min<s64>(drop, INT_MAX)), node);
    else
        actor->setHealth(wanted);
}

// The first shoot action of each of the node's behaviours, in behaviour order.
template <class F>
void forEachShootAction(scene::ISceneNode* node, F visit)
{
    for (scene::ISceneNodeAnimator* behaviour : node->getAnimators())
        if (CVQActionShoot* shoot = dynamic_cast<CVQActionShoot*>(behaviour->findActionByType(EACT_SHOOT)))
            visit(shoot);
}

} // namespace

IVQVariable* CPlayer::getVariable(const char* name, bool createIfMissing)
{
    if (!name)
        return nullptr;
    if (IVQVariable* listed = findListedVariable(name)) {
        listed->grab();
        return listed;
    }
    if (IVQVariable* property = createNodePropertyVariable(name))
        return property;
    if (!createIfMissing)
        return nullptr;
    IVQVariable* variable = addVariable(name);
    variable->grab();
    return variable;
}

// A failed allocation leaves neither the variable nor a trace of it in the list or the index.
IVQVariable* CPlayer::addVariable(const char* name)
{
    IVQVariable* variable = new CQueltVariable();
    dropIfThrows(variable, [&] {
        variable->setName(name);
        Variables.push_back(variable);
    });
    try {
        const SFoldTrim trim{FoldedName};
        foldAsciiCase(name, std::strlen(name), FoldedName);
        VariableIndex.emplace(FoldedName, variable);
    } catch (...) {
        Variables.erase(Variables.size() - 1);
        variable->drop();
        throw;
    }
    return variable;
}

bool CPlayer::setVariableForScript(const char* name, u64 textBytes, const std::function<void(IVQVariable*)>& set,
                                   const CDocumentMemory& memory)
{
    IVQVariable* listed = findListedVariable(name);
    IVQVariable* property = listed ? nullptr : createNodePropertyVariable(name);
    if (property) {
        set(property);
        property->drop();
        return true;
    }
    // What the container spends on a new one counts as it is allocated.
    const u64 bytes = (listed ? 0 : std::strlen(name)) + textBytes;
    if (!memory.hasRoom(bytes))
        return false;
    // The value is made whole before a variable takes it: a failed allocation on the way
    // leaves the variable as it was, or makes none.
    CQueltVariable value;
    set(&value);
    // The list holds variables of that class only.
    static_cast<CQueltVariable*>(listed ? listed : addVariable(name))->takeValue(value);
    return true;
}

IVQVariable* CPlayer::findListedVariable(const char* name)
{
    if (IndexedRenames != CQueltVariable::getRenameCount())
        indexVariables();
    const SFoldTrim trim{FoldedName};
    foldAsciiCase(name, std::strlen(name), FoldedName);
    const auto known = VariableIndex.find(FoldedName);
    return known == VariableIndex.end() ? nullptr : known->second;
}

void CPlayer::indexVariables()
{
    const SFoldTrim trim{FoldedName};
    VariableIndex.clear();
    for (u32 i = 0; i < Variables.size(); ++i) {
        const core::stringc& name = Variables[i]->getNameString();
        foldAsciiCase(name.c_str(), name.size(), FoldedName);
        VariableIndex.emplace(FoldedName, Variables[i]);
    }
    IndexedRenames = CQueltVariable::getRenameCount();
}

bool CPlayer::parseNodePropertyVariableName(const core::stringc& name, scene::ISceneNode** node,
                                            core::stringc* property)
{
    if (name.size() == 0 || !CurrentSceneManager || name[0] != '#')
        return false;
    const s32 dot = name.findFirst('.');
    if (dot < 0)
        return false;
    *property = name.subString(static_cast<u32>(dot) + 1, static_cast<s32>(name.size()) - dot - 1);
    if (property->size() == 0)
        return false;
    const core::stringc nodeName = name.subString(1, dot - 1);
    *node = CurrentSceneManager->getSceneNodeFromName(nodeName.c_str());
    return *node != nullptr;
}

// "movementspeed" comes from the camera, keyboard and game actor behaviours, "health" from the
// game actor, "damage" from the last of the shoot actions found.
// Other names are told apart before any string is made: every lookup of a variable asks.
IVQVariable* CPlayer::createNodePropertyVariable(const char* name)
{
    if (name[0] != '#')
        return nullptr;
    scene::ISceneNode* node = nullptr;
    core::stringc property;
    if (!parseNodePropertyVariableName(core::stringc(name), &node, &property))
        return nullptr;
    IVQVariable* variable = new CQueltVariable();
    variable->setName(name);
    variable->setInt(0);
    f32 speed = 0.f;
    if (property == MOVEMENT_SPEED && readMovementSpeed(node, speed))
        variable->setFloat(speed);
    scene::CQueltAnimatorGameAI* actor = findGameActor(node);
    if (property == HEALTH && actor)
        variable->setInt(actor->getHealth());
    if (property == DAMAGE)
        forEachShootAction(node, [variable](CVQActionShoot* shoot) { variable->setInt(shoot->getDamage()); });
    return variable;
}

// Changes a property through the behaviours named above.
void CPlayer::onVariableChanged(IVQVariable* variable)
{
    scene::ISceneNode* node = nullptr;
    core::stringc property;
    if (!variable || !parseNodePropertyVariableName(variable->getNameString(), &node, &property))
        return;
    if (property == MOVEMENT_SPEED)
        writeMovementSpeed(node, variable->getFloat());
    else if (property == HEALTH)
        writeHealth(node, variable->getInt());
    else if (property == DAMAGE)
        forEachShootAction(node, [variable](CVQActionShoot* shoot) { shoot->setDamage(variable->getInt()); });
}

// A value too long to be read back is not stored, and said so once for each name; the others
// are written later.
void CPlayer::storeVariable(IVQVariable* variable)
{
    if (StoredVariables.store(variable->getName(), variable->getString()))
        return;
    const std::string line = describeRefusal({TOO_LONG_REASON, {variable->getName()}});
    logStoreLineOnce(line, line);
}

void CPlayer::writeStoredVariables()
{
    std::vector<CStoredVariables::SRefusal> refusals;
    StoredVariables.update(Device->getTimer()->getRealTime(), refusals);
    logRefusedStores(refusals);
}

void CPlayer::finishStoredVariables()
{
    std::vector<CStoredVariables::SRefusal> refusals;
    StoredVariables.finish(refusals);
    for (const CStoredVariables::SRefusal& refusal : refusals)
        tellUser(describeRefusal(refusal));
}

// The log and the debug console belong to the frame loop's thread: only the standard error.
void CPlayer::finishOwnStoredVariablesAtOnce()
{
    std::vector<CStoredVariables::SRefusal> refusals;
    StoredVariables.finish(refusals);
    for (const CStoredVariables::SRefusal& refusal : refusals)
        std::fprintf(stderr, "%s\n", describeRefusal(refusal).c_str());
}

void CPlayer::logRefusedStores(const std::vector<CStoredVariables::SRefusal>& refusals)
{
    for (const CStoredVariables::SRefusal& refusal : refusals)
        logStoreLineOnce(refusal.Reason, describeRefusal(refusal));
}

void CPlayer::logStoreLineOnce(const std::string& key, const std::string& line)
{
    if (LoggedStoreLines.insert(key).second && Device && Device->getLogger())
        Device->getLogger()->log(line.c_str(), LOG_WARNING);
}

void CPlayer::storeOrLoadVariable(IVQVariable* variable, bool load)
{
    if (!variable)
        return;
    std::string text;
    if (!load)
        storeVariable(variable);
    else if (StoredVariables.load(variable->getName(), text))
        variable->setString(text.c_str());
}

void CPlayer::releaseVariables()
{
    for (u32 i = 0; i < Variables.size(); ++i)
        Variables[i]->drop();
    Variables.clear();
    VariableIndex.clear();
}
