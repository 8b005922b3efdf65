#include "engine/video/d3d/direct3D8Library.h"

#include "engine/video/d3d/direct3DLibrary.h"

namespace tarn {
namespace video {

namespace {

Direct3D8Wrapper ActiveWrapper = nullptr;

} // namespace

void setDirect3D8Wrapper(Direct3D8Wrapper wrapper)
{
    ActiveWrapper = wrapper;
}

IDirect3D8* createDirect3D8()
{
    return createDirect3D<IDirect3D8>("d3d8.dll", "Direct3DCreate8", D3D_SDK_VERSION, ActiveWrapper);
}

} // namespace video
} // namespace tarn
