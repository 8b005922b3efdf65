// Sets a variable to an operand or does arithmetic on it, then tells the player that the
// variable changed. The variable is created when missing.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_SET_OR_CHANGE_A_VARIABLE_H
#define PLAYER_ACTIONS_C_VQ_ACTION_SET_OR_CHANGE_A_VARIABLE_H

#include "player/actions/CVQActionBase.h"
#include "player/actions/SVQVariableTerms.h"

enum E_VARIABLE_OPERATION
{
    EVO_SET = 0,
    EVO_ADD = 1,
    EVO_SUBTRACT = 2,
    EVO_DIVIDE = 3,
    EVO_DIVIDE_INTEGER = 4,
    EVO_MULTIPLY = 5,
    EVO_MULTIPLY_INTEGER = 6
};

class CVQActionSetOrChangeAVariable
    : public CVQActionBase<CVQActionSetOrChangeAVariable, EACT_SET_OR_CHANGE_A_VARIABLE>
{
public:
    CVQActionSetOrChangeAVariable() { Terms.Value = "0"; }

    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
    // Reserved word, variable name, operation, value type, value.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    // Choice is the operation (E_VARIABLE_OPERATION).
    SVQVariableTerms Terms;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_SET_OR_CHANGE_A_VARIABLE_H
