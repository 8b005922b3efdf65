// What the two software renderers share: a back buffer in memory that beginScene clears and
// endScene hands to the device's presenter, a render target that is the back buffer or an
// image of one of the driver's textures, and the 2D operations that draw into the render
// target with the image operations.
#ifndef TARN_VIDEO_SOFTWARE_C_BACK_BUFFER_DRIVER_H
#define TARN_VIDEO_SOFTWARE_C_BACK_BUFFER_DRIVER_H

#include "engine/video/CImage.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/IImagePresenter.h"

namespace tarn {
namespace video {

class CBackBufferDriver : public CNullDriver
{
public:
    ~CBackBufferDriver() override;

    bool beginScene(bool backBuffer = true, bool zBuffer = true, SColor color = SColor(255, 0, 0, 0),
                    void* windowId = nullptr, core::rect<s32>* sourceRect = nullptr) override;
    // Refuses a texture of another driver with an error line.
    bool setRenderTarget(ITexture* texture, bool clearBackBuffer = true, bool clearZBuffer = true,
                         SColor color = SColor(0, 0, 0, 0)) override;
    const core::dimension2d<s32>& getCurrentRenderTargetSize() const override { return RenderTargetSize; }
    // Odd sides are made even; the back buffer is made again at the new size.
    void handleResize(const core::dimension2d<s32>& size) override;
    IImage* createScreenShot() override;

    // ---- 2D drawing, into the current render target -----------------------------------
    void draw2DImage(const ITexture* texture, const core::position2d<s32>& destPos,
                     const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect = nullptr,
                     SColor color = SColor(255, 255, 255, 255), bool useAlphaChannelOfTexture = false) override;
    using CNullDriver::draw2DImage;
    void draw2DRectangle(SColor color, const core::rect<s32>& pos, const core::rect<s32>* clip = nullptr) override;
    using CNullDriver::draw2DRectangle;
    void draw2DLine(const core::position2d<s32>& start, const core::position2d<s32>& end,
                    SColor color = SColor(255, 255, 255, 255)) override;

protected:
    // The presenter is the device's and is not grabbed. The derived driver makes the back
    // buffer and then makes it the render target.
    CBackBufferDriver(const core::dimension2d<s32>& screenSize, io::IFileSystem* fileSystem,
                      IImagePresenter* presenter);

    // The presenter's answer; false without presenter.
    bool presentBackBuffer();
    // Makes the image (or none) the render target, the viewport all of it.
    void setRenderTargetImage(CImage* image);
    // Clips area to clip when there is one; false when the area is inverted.
    static bool clip2DArea(core::rect<s32>& area, const core::rect<s32>* clip);

    // A back buffer of the given size, or null.
    virtual CImage* createBackBuffer(const core::dimension2d<s32>& size) = 0;
    // The image of one of this driver's textures that 2D drawing copies from.
    virtual CImage* getSourceImage(const ITexture* texture) const = 0;
    // The image of one of this driver's textures that drawing goes into while it is the
    // render target.
    virtual CImage* getTargetImage(ITexture* texture) const = 0;
    // Gives the depth store the render target's size.
    virtual void resizeDepthBuffer(const core::dimension2d<s32>& size) = 0;
    // Tells one of this driver's textures that drawing starts or stops going into it.
    virtual void setDrawnInto(ITexture* texture, bool drawnInto) = 0;
    // An image of the format and size; null when its memory cannot be had.
    static CImage* allocateImage(E_COLOR_FORMAT format, const core::dimension2d<s32>& size);

    IImagePresenter* Presenter;
    CImage* BackBuffer;
    void* WindowId;
    const core::rect<s32>* SceneSourceRect;
    ITexture* RenderTargetTexture;
    CImage* RenderTargetSurface;
    core::dimension2d<s32> RenderTargetSize;

private:
    CBackBufferDriver(const CBackBufferDriver&) = delete;
    CBackBufferDriver& operator=(const CBackBufferDriver&) = delete;
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_SOFTWARE_C_BACK_BUFFER_DRIVER_H
