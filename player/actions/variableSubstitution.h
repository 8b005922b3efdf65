// Replaces each $name$ in a text by the text of the player's variable of that name.
#ifndef PLAYER_ACTIONS_VARIABLE_SUBSTITUTION_H
#define PLAYER_ACTIONS_VARIABLE_SUBSTITUTION_H

#include "engine/core/tarnString.h"

class IVQControlInterface;

// Scans from the left: a reference to an existing variable is replaced and the scan goes on
// after the inserted text, which is never expanded again; a name without variable stays as
// written and the scan goes on after its first '$'. No variable is created.
tarn::core::stringc substituteVariables(const tarn::core::stringc& text, IVQControlInterface* control);

#endif // PLAYER_ACTIONS_VARIABLE_SUBSTITUTION_H
