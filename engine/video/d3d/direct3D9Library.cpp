#include "engine/video/d3d/direct3D9Library.h"

#include "engine/core/tarnLog.h"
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
    using CreateFunction = IDirect3D9*(WINAPI*)(UINT);
    const CreateFunction create =
        reinterpret_cast<CreateFunction>(loadDirect3DFunction("d3d9.dll", "Direct3DCreate9"));
    if (!create)
        return nullptr;
    IDirect3D9* direct3D = create(D3D_SDK_VERSION);
    if (direct3D && ActiveWrapper)
        direct3D = ActiveWrapper(direct3D);
    if (!direct3D)
        logText("Error initializing D3D.", LOG_ERROR);
    return direct3D;
}

} // namespace video
} // namespace tarn
