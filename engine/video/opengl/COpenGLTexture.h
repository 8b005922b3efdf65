// Textures of the OpenGL driver: an image uploaded into a GL texture object (GL keeps its
// pixels; a copy is read back while it is locked), a render target backed by a frame buffer
// object, and the depth buffer of such render targets, shared between those of equal size.
#ifndef TARN_VIDEO_OPENGL_C_OPEN_GL_TEXTURE_H
#define TARN_VIDEO_OPENGL_C_OPEN_GL_TEXTURE_H

#include "engine/video/ITexture.h"
#include "engine/video/opengl/COpenGLExtensionHandler.h"
#include "engine/video/opengl/openGLHeaders.h"

namespace tarn {
namespace video {

class COpenGLDriver;

class COpenGLTexture : public ITexture
{
public:
    // A texture from image; the caller keeps its image.
    COpenGLTexture(IImage* image, const c8* name, COpenGLDriver* driver);
    ~COpenGLTexture() override;

    void* lock(bool readOnly = false) override;
    void unlock() override;
    const core::dimension2d<s32>& getOriginalSize() const override { return OriginalSize; }
    const core::dimension2d<s32>& getSize() const override { return AllocatedSize; }
    E_DRIVER_TYPE getDriverType() const override { return DRIVER_OPENGL; }
    E_COLOR_FORMAT getColorFormat() const override { return Format; }
    u32 getPitch() const override;
    bool hasMipMaps() const override { return MipMapped; }
    void regenerateMipMapLevels() override;
    bool isRenderTarget() const override { return RenderTargetFlag; }

    virtual bool isFrameBufferObject() const { return false; }
    // Directs drawing into this texture; nothing for a copy-based render target.
    virtual void bindRenderTarget() {}
    // Ends drawing into this texture: a copy-based target copies the frame buffer's
    // lower-left part in.
    virtual void unbindRenderTarget();

    void markAsRenderTarget(bool renderTarget) { RenderTargetFlag = renderTarget; }
    GLuint getGLName() const { return GLName; }

protected:
    // The bare texture that the frame-buffer textures build on.
    COpenGLTexture(const c8* name, COpenGLDriver* driver);

    E_COLOR_FORMAT chooseColorFormat(E_COLOR_FORMAT imageFormat) const;
    void selectGLFormats();
    void uploadPixels(bool newTexture);
    // Reads level 0 back into the pixel copy, upright.
    void readBack();
    void makeMipMapLevels();
    // Lets go of the pixel copy of an uploaded image; a render target keeps its copy.
    void dropPixelCopy();

    core::dimension2d<s32> OriginalSize;
    core::dimension2d<s32> AllocatedSize;
    E_COLOR_FORMAT Format;
    COpenGLDriver* OwnerDriver;
    IImage* PixelCopy;
    GLuint GLName;
    GLint GLInternalFormat;
    GLenum GLPixelFormat;
    GLenum GLPixelType;
    bool MipMapped;
    bool RenderTargetFlag;
    bool MipMapsByHardware;
    bool LockIsReadOnly;

private:
    COpenGLTexture(const COpenGLTexture&) = delete;
    COpenGLTexture& operator=(const COpenGLTexture&) = delete;
};

class COpenGLFBODepthTexture;

class COpenGLFBOTexture : public COpenGLTexture
{
public:
    COpenGLFBOTexture(const core::dimension2d<s32>& size, const c8* name, COpenGLDriver* driver);
    ~COpenGLFBOTexture() override;

    bool isFrameBufferObject() const override { return true; }
    void bindRenderTarget() override;
    void unbindRenderTarget() override;

    // Holds depth (grabbed) as this target's depth attachment.
    void setDepthAttachment(COpenGLFBODepthTexture* depth);

protected:
    COpenGLFBODepthTexture* DepthAttachment;
    GLuint FrameBufferName;
};

class COpenGLFBODepthTexture : public COpenGLFBOTexture
{
public:
    COpenGLFBODepthTexture(const core::dimension2d<s32>& size, const c8* name, COpenGLDriver* driver,
                           bool withStencil);
    ~COpenGLFBODepthTexture() override;

    // Attaches this depth buffer to renderTarget's frame buffer.
    void attachTo(COpenGLFBOTexture* renderTarget);

private:
    GLuint DepthBufferName;
    GLuint StencilBufferName;
    bool WithStencil;
};

// Reading pixels upright: begin asks GL for top-down rows where it can (and says whether it
// did); end undoes that, or else flips the rows of the image read.
bool beginUprightRead(const COpenGLExtensionHandler& gl);
void endUprightRead(bool inverted, IImage* image);

// Status of the bound frame buffer; false, with the reason logged, when incomplete.
bool checkFrameBufferStatus(COpenGLDriver* driver);

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_OPENGL_C_OPEN_GL_TEXTURE_H
