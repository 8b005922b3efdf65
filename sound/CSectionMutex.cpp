#include "sound/CSectionMutex.h"

namespace wavrel {

IMutex* createMutex()
{
    return new CSectionMutex();
}

} // namespace wavrel
