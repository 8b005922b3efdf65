#include "d3d8TestDevice.h"

namespace tarn {
namespace video {
namespace test {

namespace {

using Direct3DCreate8Function = IDirect3D8*(WINAPI*)(UINT);

const char WindowClass[] = "TarnD3D8TestWindow";

HWND createWindow(s32 width, s32 height)
{
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = WindowClass;
    RegisterClassA(&windowClass); // fails harmlessly once the class exists
    return CreateWindowExA(0, WindowClass, "Direct3D 8 test", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, width, height,
                           nullptr, nullptr, windowClass.hInstance, nullptr);
}

} // namespace

CD3D8TestDevice::CD3D8TestDevice(s32 width, s32 height)
{
    Window = createWindow(width, height);
    // The library stays loaded.
    const HMODULE library = LoadLibraryA("d3d8.dll");
    if (!Window || !library)
        return;
    const auto create = reinterpret_cast<Direct3DCreate8Function>(
        reinterpret_cast<void*>(GetProcAddress(library, "Direct3DCreate8")));
    Direct3D = create ? create(D3D_SDK_VERSION) : nullptr;
    if (!Direct3D)
        return;

    D3DDISPLAYMODE mode;
    if (FAILED(Direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode)))
        return;
    D3DPRESENT_PARAMETERS present = {};
    present.Windowed = TRUE;
    present.SwapEffect = D3DSWAPEFFECT_DISCARD;
    present.BackBufferFormat = mode.Format;
    present.BackBufferWidth = (UINT)width;
    present.BackBufferHeight = (UINT)height;
    present.hDeviceWindow = Window;
    if (FAILED(Direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, Window,
                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING, &present, &Device)))
        Device = nullptr;
}

CD3D8TestDevice::~CD3D8TestDevice()
{
    if (Device)
        Device->Release();
    if (Direct3D)
        Direct3D->Release();
    if (Window)
        DestroyWindow(Window);
}

CD3D8TestDriver::CD3D8TestDriver(IDirect3DDevice8* device) : CNullDriver(nullptr, core::dimension2d<s32>(64, 64))
{
    ExposedData.D3D8.D3DDev8 = device;
}

bool CD3D8TestDriver::queryFeature(E_VIDEO_DRIVER_FEATURE feature) const
{
    return feature == EVDF_TEXTURE_NPOT ? NonPowerOfTwo : CNullDriver::queryFeature(feature);
}

} // namespace test
} // namespace video
} // namespace tarn
