// Starting SDL's video subsystem for the SDL device and for programs that hold it themselves.
#ifndef TARN_DEVICE_SDL_VIDEO_START_H
#define TARN_DEVICE_SDL_VIDEO_START_H

namespace tarn {
namespace sdl {

// SDL_InitSubSystem(SDL_INIT_VIDEO): true when it started. Unless SDL_VIDEODRIVER names the
// drivers, SDL tries them all in turn; a Wayland display that cannot be reached (no socket
// named and no absolute XDG_RUNTIME_DIR to find one in) is not tried, so that Wayland's
// library writes nothing to the standard error.
bool initVideoSubsystem();

} // namespace sdl
} // namespace tarn

#endif // TARN_DEVICE_SDL_VIDEO_START_H
