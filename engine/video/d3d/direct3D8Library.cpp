#include "engine/video/d3d/direct3D8Library.h"

#include "engine/core/tarnLog.h"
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
    using CreateFunction = IDirect3D8*(WINAPI*)(UINT);
    const CreateFunction create =
        reinterpret_cast<CreateFunction>(loadDirect3DFunction("d3d8.dll", "Direct3DCreate8"));
    if (!create)
        return nullptr;
    IDirect3D8* direct3D = create(D3D_SDK_VERSION);
    if (direct3D && ActiveWrapper)
        direct3D = ActiveWrapper(direct3D);
    if (!direct3D)
        logText("Error initializing D3D.", LOG_ERROR);
    return direct3D;
}

} // namespace video
} // namespace tarn
