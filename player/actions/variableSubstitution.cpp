#include "player/actions/variableSubstitution.h"

#include "player/document/IVQControlInterface.h"
#include "player/document/IVQVariable.h"

#include <string>

using namespace tarn;

// The result grows in storage of its own, by the unchanged runs and the values between them,
// and becomes an engine string once.
core::stringc substituteVariables(const core::stringc& text, IVQControlInterface* control)
{
    std::string result;
    u32 copied = 0;
    u32 scan = 0;
    for (;;) {
        const s32 open = text.findNext('$', scan);
        if (open < 0)
            break;
        const s32 close = text.findNext('$', static_cast<u32>(open) + 1);
        if (close < 0)
            break;
        const core::stringc name = text.subString(static_cast<u32>(open) + 1, close - open - 1);
        IVQVariable* variable = control->getVariable(name.c_str(), false);
        if (!variable) {
            scan = static_cast<u32>(open) + 1;
            continue;
        }
        const core::stringc value = variable->getString();
        variable->drop();
        result.append(text.c_str() + copied, static_cast<u32>(open) - copied);
        result.append(value.c_str(), value.size());
        copied = scan = static_cast<u32>(close) + 1;
    }
    result.append(text.c_str() + copied, text.size() - copied);
    return core::stringc(result.data(), static_cast<u32>(result.size()));
}
