// Disk paths named in any letter case, as Windows finds them.
#ifndef TARN_GUI_FIND_PATH_IGNORING_CASE_H
#define TARN_GUI_FIND_PATH_IGNORING_CASE_H

#include "engine/core/tarnString.h"

namespace tarn {
namespace gui {

// The existing disk path whose components equal those of path without regard to the case
// of A to Z ('\' counts as '/'); "" when there is none.
core::stringc findPathIgnoringCase(const core::stringc& path);

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_FIND_PATH_IGNORING_CASE_H
