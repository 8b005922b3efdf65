// The native handles of a driver, three pointer-sized words; all zero for the null and
// software drivers.
#ifndef TARN_VIDEO_S_EXPOSED_VIDEO_DATA_H
#define TARN_VIDEO_S_EXPOSED_VIDEO_DATA_H

namespace tarn {
namespace video {

struct SExposedVideoData
{
    SExposedVideoData() : Words{nullptr, nullptr, nullptr} {}

    union {
        void* Words[3];
        struct
        {
            void* D3D9;
            void* D3DDev9;
            void* HWnd;
        } D3D9;
        struct
        {
            void* D3D8;
            void* D3DDev8;
            void* HWnd;
        } D3D8;
        struct
        {
            void* HDc;
            void* HRc;
            void* HWnd;
        } OpenGLWin32;
    };
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_S_EXPOSED_VIDEO_DATA_H
