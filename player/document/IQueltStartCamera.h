// Asked by the scene model of authored cameras: whether the camera is the one its scene
// starts with.
#ifndef PLAYER_DOCUMENT_I_QUELT_START_CAMERA_H
#define PLAYER_DOCUMENT_I_QUELT_START_CAMERA_H

class IQueltStartCamera
{
public:
    virtual bool isActive() const = 0;

protected:
    ~IQueltStartCamera() = default;
};

#endif // PLAYER_DOCUMENT_I_QUELT_START_CAMERA_H
