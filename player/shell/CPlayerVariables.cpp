// The player's variables: stored variables found by name without regard to ASCII case,
// "#node.property" variables of the current scene, and the registry.
#include "player/shell/CPlayer.h"

#include "engine/scene/ISceneManager.h"
#include "player/document/CQueltVariable.h"
#include "player/document/registry.h"

using namespace tarn;

namespace {

const c8 VARIABLE_KEY[] = "Software\\Kestrane\\VelquardApp";
// The longest stored text that is read back.
const u32 STORED_VARIABLE_SIZE = 4083;

} // namespace

IVQVariable* CPlayer::getVariable(const char* name, bool createIfMissing)
{
    if (!name)
        return nullptr;
    const core::stringc wanted(name);
    for (u32 i = 0; i < Variables.size(); ++i) {
        if (Variables[i]->getNameString().equalsIgnoreCase(wanted)) {
            Variables[i]->grab();
            return Variables[i];
        }
    }
    if (IVQVariable* property = createNodePropertyVariable(wanted))
        return property;
    if (!createIfMissing)
        return nullptr;
    IVQVariable* variable = new CQueltVariable();
    variable->setName(name);
    Variables.push_back(variable);
    variable->grab();
    return variable;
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

// The properties come from the game actor, camera and keyboard behaviours and the shoot
// action, which are not part of this build yet: every property reads as integer 0.
IVQVariable* CPlayer::createNodePropertyVariable(const core::stringc& name)
{
    scene::ISceneNode* node = nullptr;
    core::stringc property;
    if (!parseNodePropertyVariableName(name, &node, &property))
        return nullptr;
    IVQVariable* variable = new CQueltVariable();
    variable->setName(name.c_str());
    variable->setInt(0);
    return variable;
}

// Reaches a property only through the behaviours named above, so nothing changes yet.
void CPlayer::onVariableChanged(IVQVariable*)
{
}

void CPlayer::storeOrLoadVariable(IVQVariable* variable, bool load)
{
    if (!variable)
        return;
    if (!load) {
        morvik::writeRegistryString(VARIABLE_KEY, variable->getName(), variable->getString());
        return;
    }
    c8 text[STORED_VARIABLE_SIZE + 1];
    u32 length = 0;
    if (!morvik::queryRegistryValue(VARIABLE_KEY, variable->getName(), text, STORED_VARIABLE_SIZE, length))
        return;
    text[length] = 0;
    variable->setString(text);
}

void CPlayer::releaseVariables()
{
    for (u32 i = 0; i < Variables.size(); ++i)
        Variables[i]->drop();
    Variables.clear();
}
