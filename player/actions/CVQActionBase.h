// What every action class shares: its type id, a clone made by the class's copy
// constructor (which starts the copy's reference count afresh), and no editor properties
// unless the class has some.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_BASE_H
#define PLAYER_ACTIONS_C_VQ_ACTION_BASE_H

#include "player/actions/IVQAction.h"

template <class Derived, E_ACTION_TYPE Type>
class CVQActionBase : public IVQAction
{
public:
    CVQActionBase() = default;
    // The copy is a new object: its count starts at 1.
    CVQActionBase(const CVQActionBase&) : IVQAction() {}
    CVQActionBase& operator=(const CVQActionBase&) = delete;

    tarn::s32 getType() const override { return Type; }
    IVQAction* clone() const override { return new Derived(static_cast<const Derived&>(*this)); }

    // Actions without editor properties keep these.
    void serializeAttributes(tarn::io::IAttributes*, tarn::scene::ISceneManager*,
                             tarn::io::SAttributeExchangeOptions* = nullptr) const override
    {
    }
    void deserializeAttributes(tarn::io::IAttributes*, tarn::scene::ISceneManager*,
                               tarn::io::SAttributeExchangeOptions* = nullptr) override
    {
    }
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_BASE_H
