// Whether an element lies in the subtree of another.
#ifndef TARN_GUI_IS_BELOW_H
#define TARN_GUI_IS_BELOW_H

#include "engine/gui/IGUIElement.h"

namespace tarn {
namespace gui {

// True for the ancestor itself and every element below it; false for null.
inline bool isBelow(const IGUIElement* element, const IGUIElement* ancestor)
{
    for (; element; element = element->getParent()) {
        if (element == ancestor)
            return true;
    }
    return false;
}

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_IS_BELOW_H
