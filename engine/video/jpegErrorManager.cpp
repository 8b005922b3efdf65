// libjpeg error handling shared by the JPEG loader and writer.
#include "engine/video/jpegErrorManager.h"

#include "engine/core/tarnLog.h"

namespace tarn {
namespace video {

namespace {

void outputMessage(j_common_ptr cinfo)
{
    char message[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, message);
    logTextWithHint("JPEG FATAL ERROR", message, LOG_ERROR);
}

void errorExit(j_common_ptr cinfo)
{
    (*cinfo->err->output_message)(cinfo);
    SJPEGErrorManager* errors = reinterpret_cast<SJPEGErrorManager*>(cinfo->err);
    std::longjmp(errors->Jump, 1);
}

} // namespace

jpeg_error_mgr* initJPEGErrorManager(SJPEGErrorManager& errors)
{
    jpeg_error_mgr* manager = jpeg_std_error(&errors.Manager);
    manager->output_message = outputMessage;
    manager->error_exit = errorExit;
    return manager;
}

} // namespace video
} // namespace tarn
