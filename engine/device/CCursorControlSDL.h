// The cursor control of the SDL device. An SDL window's position is its client origin, so
// there are no border offsets.
#ifndef TARN_DEVICE_C_CURSOR_CONTROL_SDL_H
#define TARN_DEVICE_C_CURSOR_CONTROL_SDL_H

#include "engine/device/CCursorControlStub.h"

struct SDL_Window;

namespace tarn {

class CCursorControlSDL : public CCursorControlStub
{
public:
    // window may be null (a device without window): positions then read (-1, -1) and
    // placing the cursor does nothing.
    CCursorControlSDL(const core::dimension2d<s32>& windowSize, SDL_Window* window);

    // The device calls it when its window is made again or destroyed.
    void setWindow(SDL_Window* window);

protected:
    bool getClientOrigin(core::position2d<s32>& origin) const override;
    core::position2d<s32> getScreenCursor() const override;
    void moveScreenCursor(s32 x, s32 y) override;
    void applyVisibility(bool visible) override;

private:
    SDL_Window* Window;
};

} // namespace tarn

#endif // TARN_DEVICE_C_CURSOR_CONTROL_SDL_H
