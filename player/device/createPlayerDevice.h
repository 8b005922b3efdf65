// The player's device step: the recorded driver first, then the fallback drivers. It needs
// only the engine, so it is built (and tested) wherever the engine is.
#ifndef TARN_PLAYER_DEVICE_CREATE_PLAYER_DEVICE_H
#define TARN_PLAYER_DEVICE_CREATE_PLAYER_DEVICE_H

#include <functional>
#include <string>

#include "engine/device/TarnwickDevice.h"

// Null when the requested driver cannot be created.
typedef std::function<tarn::TarnwickDevice*(const tarn::SDeviceCreationParameters&)> CreateDeviceFunction;

// The device of the recorded parameters; when there is none, up to three passes over
// Direct3D 8 and OpenGL, the second windowed, the third also without stencil buffer. Null
// when every pass failed. usedDriver, when given, receives the driver of the device.
tarn::TarnwickDevice* createPlayerDevice(tarn::SDeviceCreationParameters params,
                                         const CreateDeviceFunction& createDevice = tarn::createDevice,
                                         tarn::video::E_DRIVER_TYPE* usedDriver = nullptr);

// What the user is told when the device's driver is not the recorded one, such as "Driver 9
// is unknown: the player falls back to Direct3D 8."; empty when it is.
std::string describeDriverFallback(tarn::s32 recordedDriver, tarn::video::E_DRIVER_TYPE usedDriver);

#endif // TARN_PLAYER_DEVICE_CREATE_PLAYER_DEVICE_H
