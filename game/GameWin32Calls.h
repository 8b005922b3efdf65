#ifndef TARN_GAME_GAMEWIN32CALLS_H
#define TARN_GAME_GAMEWIN32CALLS_H

#include <windows.h>

// The Win32, WGL and wave-out calls of the game's Windows layer, one table that tests can
// replace entry by entry: to make a call fail, to record message boxes, to drive the tick
// count or to stand in for the sound device.
struct SGameWin32Calls
{
    ATOM (*registerClass)(const WNDCLASSA* windowClass);
    LONG (*changeDisplaySettings)(DEVMODEA* mode, DWORD flags);
    HWND (*createWindow)(DWORD extendedStyle, const char* className, const char* title, DWORD style, int x, int y,
                         int width, int height, HINSTANCE instance);
    HDC (*getDC)(HWND window);
    int (*choosePixelFormat)(HDC deviceContext, const PIXELFORMATDESCRIPTOR* format);
    BOOL (*setPixelFormat)(HDC deviceContext, int format, const PIXELFORMATDESCRIPTOR* descriptor);
    HGLRC (*createContext)(HDC deviceContext);
    BOOL (*makeCurrent)(HDC deviceContext, HGLRC context);
    BOOL (*deleteContext)(HGLRC context);
    int (*releaseDC)(HWND window, HDC deviceContext);
    BOOL (*destroyWindow)(HWND window);
    BOOL (*unregisterClass)(const char* className, HINSTANCE instance);
    BOOL (*swapBuffers)(HDC deviceContext);
    // Text and caption in UTF-8.
    int (*messageBox)(HWND owner, const char* text, const char* caption, UINT type);
    DWORD (*tickCount)();

    MMRESULT (*waveOutOpen)(HWAVEOUT* device, UINT deviceId, const WAVEFORMATEX* format, DWORD_PTR callback,
                            DWORD_PTR instance, DWORD flags);
    MMRESULT (*waveOutPrepareHeader)(HWAVEOUT device, WAVEHDR* header, UINT size);
    MMRESULT (*waveOutWrite)(HWAVEOUT device, WAVEHDR* header, UINT size);
};

// The system's own calls.
SGameWin32Calls SystemGameWin32Calls();

// The table the layer calls through; it starts as the system's.
SGameWin32Calls& GameWin32Calls();

// The game's window while one is open, else null.
HWND GamePlatformWindow();

#endif // TARN_GAME_GAMEWIN32CALLS_H
