// libjpeg error handling shared by the JPEG loader and writer: messages go to the engine
// log, and a fatal error jumps back to the caller instead of ending the process.
#ifndef TARN_VIDEO_JPEG_ERROR_MANAGER_H
#define TARN_VIDEO_JPEG_ERROR_MANAGER_H

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
#include <jerror.h>

namespace tarn {
namespace video {

struct SJPEGErrorManager
{
    jpeg_error_mgr Manager;
    // Where a fatal error returns to; set with setjmp before any libjpeg call.
    std::jmp_buf Jump;
};

// Installs the logging message output and the returning error exit on errors.
jpeg_error_mgr* initJPEGErrorManager(SJPEGErrorManager& errors);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_JPEG_ERROR_MANAGER_H
