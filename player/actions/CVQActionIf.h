// Compares a variable with an operand and runs its nested action list when the comparison
// holds. Testing a variable that does not exist creates it.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_IF_H
#define PLAYER_ACTIONS_C_VQ_ACTION_IF_H

#include "player/actions/CVQActionBase.h"
#include "player/actions/SVQVariableTerms.h"

class IVQActionHandler;

enum E_VARIABLE_COMPARISON
{
    EVC_EQUAL = 0,
    EVC_NOT_EQUAL = 1,
    EVC_BIGGER = 2,
    EVC_SMALLER = 3
};

class CVQActionIf : public CVQActionBase<CVQActionIf, EACT_IF>
{
public:
    CVQActionIf() { Terms.Value = "1"; }
    // The copy holds a clone of the nested list.
    CVQActionIf(const CVQActionIf& other);
    ~CVQActionIf() override;

    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    void serializeAttributes(tarn::io::IAttributes* out, tarn::scene::ISceneManager* sceneManager,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in, tarn::scene::ISceneManager* sceneManager,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;
    // Reserved word, variable name, comparison, value type, value, nested list.
    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    IVQActionHandler* getActionList() const { return Actions; }
    // Grabs the list; null removes it.
    void setActionList(IVQActionHandler* list);

    // Choice is the comparison (E_VARIABLE_COMPARISON).
    SVQVariableTerms Terms;

private:
    bool holds(IVQVariable* variable, IVQVariable* operand) const;

    IVQActionHandler* Actions = nullptr;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_IF_H
