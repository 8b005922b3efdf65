#include "player/actions/variableSubstitution.h"

#include "player/document/IVQControlInterface.h"
#include "player/document/IVQVariable.h"

using namespace tarn;

core::stringc substituteVariables(const core::stringc& text, IVQControlInterface* control)
{
    core::stringc result = text;
    u32 scan = 0;
    for (;;) {
        const s32 open = result.findNext('$', scan);
        if (open < 0)
            break;
        const s32 close = result.findNext('$', static_cast<u32>(open) + 1);
        if (close < 0)
            break;
        const core::stringc name = result.subString(static_cast<u32>(open) + 1, close - open - 1);
        IVQVariable* variable = control->getVariable(name.c_str(), false);
        if (!variable) {
            scan = static_cast<u32>(open) + 1;
            continue;
        }
        const core::stringc value = variable->getString();
        variable->drop();
        result = result.subString(0, open) + value
            + result.subString(static_cast<u32>(close) + 1, static_cast<s32>(result.size()) - close - 1);
        scan = static_cast<u32>(open) + value.size();
    }
    return result;
}
