#include "engine/video/d3d/direct3D9Library.h"

#include "engine/video/d3d/direct3DLibrary.h"

namespace tarn {
namespace video {

namespace {

Direct3D9Wrapper ActiveWrapper = nullptr;

} // namespace

void setDirect3D9Wrapper(Direct3D9Wrapper wrapper)
{
    ActiveWrapper = wrapper;
}

IDirect3D9* createDirect3D9()
{
    return createDirect3D<IDirect3D9>("d3d9.dll", "Direct3DCreate9", D3D_SDK_VERSION, ActiveWrapper);
}

} // namespace video
} // namespace tarn
