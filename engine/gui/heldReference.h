// Replacing an object an element holds with a reference.
#ifndef TARN_GUI_HELD_REFERENCE_H
#define TARN_GUI_HELD_REFERENCE_H

namespace tarn {
namespace gui {

// Keeps value in slot: the new object is grabbed before the old one is dropped, so that
// setting the same object again keeps it alive. Null releases the slot.
template <typename T>
void hold(T*& slot, T* value)
{
    if (value)
        value->grab();
    if (slot)
        slot->drop();
    slot = value;
}

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_HELD_REFERENCE_H
