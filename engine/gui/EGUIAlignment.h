// How an element edge follows its parent when the parent's size changes; also the text
// alignment of static texts.
#ifndef TARN_GUI_E_GUI_ALIGNMENT_H
#define TARN_GUI_E_GUI_ALIGNMENT_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace gui {

enum E_GUI_ALIGNMENT : s32
{
    EGUIA_UPPERLEFT = 0, // keeps its distance to the parent's upper-left corner
    EGUIA_LOWERRIGHT,    // keeps its distance to the parent's lower-right corner
    EGUIA_CENTER,        // moves by half of the parent's growth
    EGUIA_SCALE          // stays at a fixed fraction of the parent's size
};

// Attribute names of the alignments, null-terminated.
inline const c8* const GUIAlignmentNames[] = {"upperLeft", "lowerRight", "center", "scale", nullptr};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_E_GUI_ALIGNMENT_H
