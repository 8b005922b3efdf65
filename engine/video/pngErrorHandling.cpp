// libpng error handling shared by the PNG loader and writer.
#include "engine/video/pngErrorHandling.h"

#include "engine/core/tarnLog.h"

namespace tarn {
namespace video {

void pngErrorHandler(png_structp png, png_const_charp message)
{
    logTextWithHint("PNG FATAL ERROR", message, LOG_ERROR);
    png_longjmp(png, 1);
}

void pngWarningHandler(png_structp, png_const_charp) {}

} // namespace video
} // namespace tarn
