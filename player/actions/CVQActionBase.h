// What every action class shares: its type id and a clone made by the class's copy
// constructor, which starts the copy's reference count afresh.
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
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_BASE_H
