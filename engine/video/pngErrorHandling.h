// libpng error handling shared by the PNG loader and writer: a libpng error is logged and
// jumps back to the setjmp point of the caller (png_jmpbuf) instead of ending the process.
#ifndef TARN_VIDEO_PNG_ERROR_HANDLING_H
#define TARN_VIDEO_PNG_ERROR_HANDLING_H

#include <png.h>

namespace tarn {
namespace video {

// Logs "PNG FATAL ERROR" with libpng's message and longjmps to png_jmpbuf.
void pngErrorHandler(png_structp png, png_const_charp message);

// Warnings are dropped.
void pngWarningHandler(png_structp png, png_const_charp message);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_PNG_ERROR_HANDLING_H
