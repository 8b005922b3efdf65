#include "player/memory/librarySlots.h"

namespace tarn {
namespace librarySlots {

// The Windows build links its libraries statically: there is no library of its own whose calls
// could be redirected.
bool redirect(const char*, const SReplacement*, std::size_t)
{
    return false;
}

} // namespace librarySlots
} // namespace tarn
