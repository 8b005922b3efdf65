// Keyboard translation of the SDL device: SDL keys to the engine's key codes (the Windows
// virtual-key codes) and to the character a key types.
#ifndef TARN_DEVICE_SDL_KEYBOARD_H
#define TARN_DEVICE_SDL_KEYBOARD_H

#include "engine/core/tarnTypes.h"

#include <SDL_keyboard.h>

namespace tarn {
namespace sdl {

// The virtual-key code of the key; 0 for keys that have none. Letters and digits follow
// the keyboard layout (the key code); other keys of a layout without Latin letters fall
// back to their position on a US keyboard (the scan code).
s32 toVirtualKey(SDL_Keycode key, SDL_Scancode scancode);

// The character the key types with the modifiers (Shift, Caps Lock, Num Lock, Control),
// 0 when it types none or one above 0xFF. Symbols take their shifted form from the US
// layout.
u16 toCharacter(SDL_Keycode key, u16 modifiers);

// Keys that Windows reports as system keys, for which the device posts no key event: any
// key while Alt is held without Control, the Alt keys themselves, and F10.
bool isSystemKey(SDL_Keycode key, u16 modifiers);

} // namespace sdl
} // namespace tarn

#endif // TARN_DEVICE_SDL_KEYBOARD_H
