// Releasing a held COM object once.
#ifndef TARN_SOUND_RELEASE_COM_H
#define TARN_SOUND_RELEASE_COM_H

namespace wavrel {

// Releases the object, if any, and clears the pointer.
template <class T>
void releaseCom(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

} // namespace wavrel

#endif // TARN_SOUND_RELEASE_COM_H
