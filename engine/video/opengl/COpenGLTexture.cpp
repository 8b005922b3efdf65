#include "engine/video/opengl/COpenGLTexture.h"

#include <algorithm>
#include <vector>

#include "engine/core/tarnLog.h"
#include "engine/core/tarnMath.h"
#include "engine/video/CImage.h"
#include "engine/video/opengl/COpenGLDriver.h"

namespace tarn {
namespace video {

namespace {

// Rows of a read-back image come bottom-up from GL.
void flipRows(IImage* image)
{
    u8* pixels = static_cast<u8*>(image->lock());
    const u32 pitch = image->getPitch();
    const s32 height = image->getDimension().Height;
    std::vector<u8> row(pitch);
    for (s32 top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        u8* upper = pixels + (u32)top * pitch;
        u8* lower = pixels + (u32)bottom * pitch;
        std::copy(upper, upper + pitch, row.begin());
        std::copy(lower, lower + pitch, upper);
        std::copy(row.begin(), row.end(), lower);
    }
    image->unlock();
}

// Puts back the texture the active unit had: the driver keeps track of what its units hold.
// The driver's waiting 2D quads are drawn first, with the pixels they were given.
struct SKeptTextureBinding
{
    explicit SKeptTextureBinding(COpenGLDriver& driver)
    {
        driver.flush2DQuads();
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &Previous);
    }
    ~SKeptTextureBinding() { glBindTexture(GL_TEXTURE_2D, (GLuint)Previous); }
    SKeptTextureBinding(const SKeptTextureBinding&) = delete;
    SKeptTextureBinding& operator=(const SKeptTextureBinding&) = delete;
    GLint Previous = 0;
};

} // namespace

bool beginUprightRead(const COpenGLExtensionHandler& gl)
{
    if (!gl.isExtensionPresent(TARN_MESA_pack_invert))
        return false;
    glPixelStorei(GL_PACK_INVERT_MESA, 1);
    return true;
}

void endUprightRead(bool inverted, IImage* image)
{
    if (inverted)
        glPixelStorei(GL_PACK_INVERT_MESA, 0);
    else
        flipRows(image);
}

// ---- texture from an image ------------------------------------------------------------

COpenGLTexture::COpenGLTexture(IImage* image, const c8* name, COpenGLDriver* driver)
    : COpenGLTexture(name, driver)
{
    MipMapped = driver->getTextureCreationFlag(ETCF_CREATE_MIP_MAPS);
    if (!image) {
        logText("No image for OpenGL texture.", LOG_ERROR);
        return;
    }
    OriginalSize = image->getDimension();
    if (OriginalSize.Width <= 0 || OriginalSize.Height <= 0) {
        logText("Invalid size of image for OpenGL Texture.", LOG_ERROR);
        return;
    }
    AllocatedSize = OriginalSize;
    if (!driver->queryFeature(EVDF_TEXTURE_NPOT)) {
        AllocatedSize.Width = core::nextPowerOfTwo(OriginalSize.Width);
        AllocatedSize.Height = core::nextPowerOfTwo(OriginalSize.Height);
    }
    Format = chooseColorFormat(image->getColorFormat());

    glGenTextures(1, &GLName);
    if (AllocatedSize == OriginalSize) {
        PixelCopy = new CImage(Format, image);
    } else {
        PixelCopy = new CImage(Format, AllocatedSize);
        image->copyToScaling(PixelCopy);
    }
    uploadPixels(true);
    dropPixelCopy();
}

COpenGLTexture::COpenGLTexture(const c8* name, COpenGLDriver* driver)
    : ITexture(name), OriginalSize(0, 0), AllocatedSize(0, 0), Format(ECF_A8R8G8B8), OwnerDriver(driver),
      PixelCopy(nullptr), GLName(0), GLInternalFormat(GL_RGBA), GLPixelFormat(GL_BGRA_EXT),
      GLPixelType(GL_UNSIGNED_BYTE), MipMapped(true), RenderTargetFlag(false), MipMapsByHardware(false),
      LockIsReadOnly(false)
{
}

COpenGLTexture::~COpenGLTexture()
{
    if (GLName)
        glDeleteTextures(1, &GLName);
    if (PixelCopy)
        PixelCopy->drop();
}

E_COLOR_FORMAT COpenGLTexture::chooseColorFormat(E_COLOR_FORMAT imageFormat) const
{
    E_COLOR_FORMAT format = ECF_A8R8G8B8;
    switch (imageFormat) {
    case ECF_R8G8B8:
    case ECF_A8R8G8B8:
        if (OwnerDriver->getTextureCreationFlag(ETCF_ALWAYS_16_BIT)
            || OwnerDriver->getTextureCreationFlag(ETCF_OPTIMIZED_FOR_SPEED))
            format = ECF_A1R5G5B5;
        break;
    case ECF_A1R5G5B5:
    case ECF_R5G6B5:
        if (!OwnerDriver->getTextureCreationFlag(ETCF_ALWAYS_32_BIT))
            format = ECF_A1R5G5B5;
        break;
    }
    if (OwnerDriver->getTextureCreationFlag(ETCF_NO_ALPHA_CHANNEL))
        format = format == ECF_A1R5G5B5 ? ECF_R5G6B5 : ECF_R8G8B8;
    return format;
}

void COpenGLTexture::selectGLFormats()
{
    switch (Format) {
    case ECF_A1R5G5B5:
        GLInternalFormat = GL_RGBA;
        GLPixelFormat = GL_BGRA_EXT;
        GLPixelType = GL_UNSIGNED_SHORT_1_5_5_5_REV;
        break;
    case ECF_R5G6B5:
        // Red in the top five bits; GL takes the packed 5-6-5 types only with GL_RGB.
        GLInternalFormat = GL_RGB;
        GLPixelFormat = GL_RGB;
        GLPixelType = GL_UNSIGNED_SHORT_5_6_5;
        break;
    case ECF_R8G8B8:
        // The engine keeps these pixels as the bytes red, green, blue.
        GLInternalFormat = GL_RGB;
        GLPixelFormat = GL_RGB;
        GLPixelType = GL_UNSIGNED_BYTE;
        break;
    case ECF_A8R8G8B8:
        GLInternalFormat = GL_RGBA;
        GLPixelFormat = GL_BGRA_EXT;
        if (OwnerDriver->getGLVersion() >= 102)
            GLPixelType = GL_UNSIGNED_INT_8_8_8_8_REV;
        break;
    default:
        logText("Unsupported texture format", LOG_ERROR);
        break;
    }
}

void COpenGLTexture::uploadPixels(bool newTexture)
{
    if (!PixelCopy) {
        logText("No image for OpenGL texture to upload", LOG_ERROR);
        return;
    }
    selectGLFormats();
    const SKeptTextureBinding kept(*OwnerDriver);
    glBindTexture(GL_TEXTURE_2D, GLName);

    if (newTexture) {
        MipMapsByHardware = MipMapped && OwnerDriver->queryFeature(EVDF_MIP_MAP_AUTO_UPDATE);
        if (MipMapsByHardware)
            glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP_SGIS, GL_TRUE);
        else
            regenerateMipMapLevels();
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MipMapped ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }

    const core::dimension2d<s32>& size = PixelCopy->getDimension();
    const void* pixels = PixelCopy->lock();
    if (newTexture)
        glTexImage2D(GL_TEXTURE_2D, 0, GLInternalFormat, size.Width, size.Height, 0, GLPixelFormat, GLPixelType,
                     pixels);
    else
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, size.Width, size.Height, GLPixelFormat, GLPixelType, pixels);
    PixelCopy->unlock();
}

// A texture that keeps no pixel copy reads its pixels back for the levels.
void COpenGLTexture::regenerateMipMapLevels()
{
    if (MipMapsByHardware || !MipMapped || (!PixelCopy && RenderTargetFlag))
        return;
    const SKeptTextureBinding kept(*OwnerDriver);
    glBindTexture(GL_TEXTURE_2D, GLName);
    if (PixelCopy) {
        makeMipMapLevels();
        return;
    }
    if (!lock(true))
        return;
    makeMipMapLevels();
    unlock();
}

void COpenGLTexture::makeMipMapLevels()
{
    s32 width = PixelCopy->getDimension().Width;
    s32 height = PixelCopy->getDimension().Height;
    if (width == 1 && height == 1)
        return;

    std::vector<u8> level(PixelCopy->getImageDataSizeInBytes());
    GLint levelIndex = 0;
    do {
        if (width > 1)
            width >>= 1;
        if (height > 1)
            height >>= 1;
        ++levelIndex;
        PixelCopy->copyToScaling(level.data(), width, height, Format);
        glTexImage2D(GL_TEXTURE_2D, levelIndex, GLInternalFormat, width, height, 0, GLPixelFormat, GLPixelType,
                     level.data());
    } while (width != 1 || height != 1);
}

u32 COpenGLTexture::getPitch() const
{
    if (PixelCopy)
        return PixelCopy->getPitch();
    if (RenderTargetFlag)
        return 0;
    return getBitsPerPixelFromFormat(Format) / 8 * static_cast<u32>(AllocatedSize.Width);
}

// GL keeps the pixels: the copy is made again, from GL, when the texture is locked.
void COpenGLTexture::dropPixelCopy()
{
    if (!PixelCopy || RenderTargetFlag)
        return;
    PixelCopy->drop();
    PixelCopy = nullptr;
}

// ---- locking --------------------------------------------------------------------------

void* COpenGLTexture::lock(bool readOnly)
{
    LockIsReadOnly |= readOnly;
    if (PixelCopy && !RenderTargetFlag)
        return PixelCopy->lock();
    if (!PixelCopy) {
        if (OriginalSize.Width <= 0 || OriginalSize.Height <= 0 || !GLName)
            return nullptr;
        PixelCopy = new CImage(Format, AllocatedSize);
    }
    readBack();
    return PixelCopy->lock();
}

// A render target's rows come bottom-up from GL; an uploaded image's as they were given.
void COpenGLTexture::readBack()
{
    const SKeptTextureBinding kept(*OwnerDriver);
    glBindTexture(GL_TEXTURE_2D, GLName);

    // GL hands out four bytes per pixel; a 16- or 24-bit copy takes them converted.
    const bool direct = PixelCopy->getColorFormat() == ECF_A8R8G8B8;
    IImage* target = direct ? PixelCopy : new CImage(ECF_A8R8G8B8, PixelCopy->getDimension());
    const bool inverted = RenderTargetFlag && beginUprightRead(*OwnerDriver);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, target->lock());
    target->unlock();
    if (RenderTargetFlag)
        endUprightRead(inverted, target);
    if (!direct) {
        target->copyTo(PixelCopy);
        target->drop();
    }
}

void COpenGLTexture::unlock()
{
    if (!PixelCopy)
        return;
    PixelCopy->unlock();
    if (!LockIsReadOnly)
        uploadPixels(false);
    LockIsReadOnly = false;
    dropPixelCopy();
}

void COpenGLTexture::unbindRenderTarget()
{
    glBindTexture(GL_TEXTURE_2D, GLName);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, AllocatedSize.Width, AllocatedSize.Height);
}

// ---- frame-buffer render target -------------------------------------------------------

COpenGLFBOTexture::COpenGLFBOTexture(const core::dimension2d<s32>& size, const c8* name, COpenGLDriver* driver)
    : COpenGLTexture(name, driver), DepthAttachment(nullptr), FrameBufferName(0)
{
    OriginalSize = size;
    AllocatedSize = size;
    GLInternalFormat = GL_RGBA;
    GLPixelFormat = GL_RGBA;
    GLPixelType = GL_UNSIGNED_BYTE;
    MipMapped = false;
    RenderTargetFlag = true;

    driver->extGlGenFramebuffers(1, &FrameBufferName);
    driver->extGlBindFramebuffer(GL_FRAMEBUFFER_EXT, FrameBufferName);
    glGenTextures(1, &GLName);
    const SKeptTextureBinding kept(*OwnerDriver);
    glBindTexture(GL_TEXTURE_2D, GLName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GLInternalFormat, size.Width, size.Height, 0, GLPixelFormat, GLPixelType,
                 nullptr);
    driver->extGlFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_2D, GLName, 0);
    if (FrameBufferName)
        driver->extGlBindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
}

COpenGLFBOTexture::~COpenGLFBOTexture()
{
    if (DepthAttachment && DepthAttachment->drop())
        OwnerDriver->forgetSharedDepthTexture(DepthAttachment);
    if (FrameBufferName)
        OwnerDriver->extGlDeleteFramebuffers(1, &FrameBufferName);
}

void COpenGLFBOTexture::bindRenderTarget()
{
    if (FrameBufferName)
        OwnerDriver->extGlBindFramebuffer(GL_FRAMEBUFFER_EXT, FrameBufferName);
}

void COpenGLFBOTexture::unbindRenderTarget()
{
    if (FrameBufferName)
        OwnerDriver->extGlBindFramebuffer(GL_FRAMEBUFFER_EXT, 0);
}

void COpenGLFBOTexture::setDepthAttachment(COpenGLFBODepthTexture* depth)
{
    depth->grab();
    if (DepthAttachment && DepthAttachment->drop())
        OwnerDriver->forgetSharedDepthTexture(DepthAttachment);
    DepthAttachment = depth;
}

// ---- depth buffer of frame-buffer render targets --------------------------------------

COpenGLFBODepthTexture::COpenGLFBODepthTexture(const core::dimension2d<s32>& size, const c8* name,
                                               COpenGLDriver* driver, bool withStencil)
    : COpenGLFBOTexture(size, name, driver), DepthBufferName(0), StencilBufferName(0), WithStencil(withStencil)
{
    if (!WithStencil) {
        driver->extGlGenRenderbuffers(1, &DepthBufferName);
        driver->extGlBindRenderbuffer(GL_RENDERBUFFER_EXT, DepthBufferName);
        driver->extGlRenderbufferStorage(GL_RENDERBUFFER_EXT, GL_DEPTH_COMPONENT, size.Width, size.Height);
        return;
    }
    glGenTextures(1, &DepthBufferName);
    const SKeptTextureBinding kept(*OwnerDriver);
    glBindTexture(GL_TEXTURE_2D, DepthBufferName);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (driver->isExtensionPresent(TARN_EXT_packed_depth_stencil)) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8_EXT, size.Width, size.Height, 0, GL_DEPTH_STENCIL_EXT,
                     GL_UNSIGNED_INT_24_8_EXT, nullptr);
        StencilBufferName = DepthBufferName;
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size.Width, size.Height, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_BYTE, nullptr);
    }
}

COpenGLFBODepthTexture::~COpenGLFBODepthTexture()
{
    if (WithStencil && DepthBufferName)
        glDeleteTextures(1, &DepthBufferName);
    else
        OwnerDriver->extGlDeleteRenderbuffers(1, &DepthBufferName);
    if (StencilBufferName && StencilBufferName != DepthBufferName)
        glDeleteTextures(1, &StencilBufferName);
}

void COpenGLFBODepthTexture::attachTo(COpenGLFBOTexture* renderTarget)
{
    if (!renderTarget)
        return;
    renderTarget->bindRenderTarget();
    if (!WithStencil) {
        OwnerDriver->extGlFramebufferRenderbuffer(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT,
                                                  DepthBufferName);
    } else {
        OwnerDriver->extGlFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_TEXTURE_2D,
                                               StencilBufferName, 0);
        OwnerDriver->extGlFramebufferTexture2D(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_TEXTURE_2D,
                                               DepthBufferName, 0);
    }
    if (!checkFrameBufferStatus(OwnerDriver))
        logText("FBO incomplete", LOG_INFORMATION);
    renderTarget->setDepthAttachment(this);
    renderTarget->unbindRenderTarget();
}

bool checkFrameBufferStatus(COpenGLDriver* driver)
{
    const GLenum status = driver->extGlCheckFramebufferStatus(GL_FRAMEBUFFER_EXT);
    const c8* reason = nullptr;
    switch (status) {
    case GL_FRAMEBUFFER_COMPLETE_EXT:
        return true;
    case GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT_EXT:
        reason = "FBO has one or several incomplete image attachments";
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_MISSING_ATTACHMENT_EXT:
        reason = "FBO missing an image attachment";
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_DIMENSIONS_EXT:
        reason = "FBO has one or several image attachments with different dimensions";
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_FORMATS_EXT:
        reason = "FBO has one or several image attachments with different internal formats";
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_DRAW_BUFFER_EXT:
        reason = "FBO has invalid draw buffer";
        break;
    case GL_FRAMEBUFFER_INCOMPLETE_READ_BUFFER_EXT:
        reason = "FBO has invalid read buffer";
        break;
    case GL_FRAMEBUFFER_UNSUPPORTED_EXT:
        reason = "FBO format unsupported";
        break;
    }
    if (reason)
        logText(reason, LOG_ERROR);
    logText("FBO error", LOG_ERROR);
    return false;
}

} // namespace video
} // namespace tarn
