// The key tables of the SDL device. Key codes are the Windows virtual-key codes, which
// applications and stored key maps use.
#include "engine/device/SDLKeyboard.h"

namespace tarn {
namespace sdl {

namespace {

struct SKeyPair
{
    s32 From;
    s32 To;
};

// SDL key code -> virtual-key code, for the keys that are not letters, digits, function
// keys or keypad digits.
const SKeyPair VirtualKeys[] = {
    {SDLK_BACKSPACE, 0x08},    {SDLK_TAB, 0x09},         {SDLK_CLEAR, 0x0C},       {SDLK_RETURN, 0x0D},
    {SDLK_KP_ENTER, 0x0D},     {SDLK_LSHIFT, 0x10},      {SDLK_RSHIFT, 0x10},      {SDLK_LCTRL, 0x11},
    {SDLK_RCTRL, 0x11},        {SDLK_LALT, 0x12},        {SDLK_RALT, 0x12},        {SDLK_PAUSE, 0x13},
    {SDLK_CAPSLOCK, 0x14},     {SDLK_ESCAPE, 0x1B},      {SDLK_SPACE, 0x20},       {SDLK_PAGEUP, 0x21},
    {SDLK_PAGEDOWN, 0x22},     {SDLK_END, 0x23},         {SDLK_HOME, 0x24},        {SDLK_LEFT, 0x25},
    {SDLK_UP, 0x26},           {SDLK_RIGHT, 0x27},       {SDLK_DOWN, 0x28},        {SDLK_SELECT, 0x29},
    {SDLK_EXECUTE, 0x2B},      {SDLK_PRINTSCREEN, 0x2C}, {SDLK_INSERT, 0x2D},      {SDLK_DELETE, 0x2E},
    {SDLK_HELP, 0x2F},         {SDLK_LGUI, 0x5B},        {SDLK_RGUI, 0x5C},        {SDLK_APPLICATION, 0x5D},
    {SDLK_SLEEP, 0x5F},        {SDLK_KP_MULTIPLY, 0x6A}, {SDLK_KP_PLUS, 0x6B},     {SDLK_SEPARATOR, 0x6C},
    {SDLK_KP_MINUS, 0x6D},     {SDLK_KP_PERIOD, 0x6E},   {SDLK_KP_DECIMAL, 0x6E},  {SDLK_KP_DIVIDE, 0x6F},
    {SDLK_NUMLOCKCLEAR, 0x90}, {SDLK_SCROLLLOCK, 0x91},  {SDLK_MUTE, 0xAD},        {SDLK_VOLUMEDOWN, 0xAE},
    {SDLK_VOLUMEUP, 0xAF},     {SDLK_AUDIONEXT, 0xB0},   {SDLK_AUDIOPREV, 0xB1},   {SDLK_AUDIOSTOP, 0xB2},
    {SDLK_AUDIOPLAY, 0xB3},    {SDLK_SEMICOLON, 0xBA},   {SDLK_EQUALS, 0xBB},      {SDLK_PLUS, 0xBB},
    {SDLK_COMMA, 0xBC},        {SDLK_MINUS, 0xBD},       {SDLK_PERIOD, 0xBE},      {SDLK_SLASH, 0xBF},
    {SDLK_BACKQUOTE, 0xC0},    {SDLK_LEFTBRACKET, 0xDB}, {SDLK_BACKSLASH, 0xDC},   {SDLK_RIGHTBRACKET, 0xDD},
    {SDLK_QUOTE, 0xDE},
};

// Scan code -> virtual-key code of the punctuation keys of a US keyboard, for layouts
// whose key codes are not in the table above.
const SKeyPair PunctuationPositions[] = {
    {SDL_SCANCODE_SEMICOLON, 0xBA},    {SDL_SCANCODE_EQUALS, 0xBB},       {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_MINUS, 0xBD},        {SDL_SCANCODE_PERIOD, 0xBE},       {SDL_SCANCODE_SLASH, 0xBF},
    {SDL_SCANCODE_GRAVE, 0xC0},        {SDL_SCANCODE_LEFTBRACKET, 0xDB},  {SDL_SCANCODE_BACKSLASH, 0xDC},
    {SDL_SCANCODE_RIGHTBRACKET, 0xDD}, {SDL_SCANCODE_APOSTROPHE, 0xDE},   {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
};

// Unshifted -> shifted symbol on a US keyboard.
const SKeyPair ShiftedSymbols[] = {
    {'1', '!'}, {'2', '@'}, {'3', '#'}, {'4', '$'}, {'5', '%'},  {'6', '^'}, {'7', '&'},
    {'8', '*'}, {'9', '('}, {'0', ')'}, {'-', '_'}, {'=', '+'},  {'[', '{'}, {']', '}'},
    {';', ':'}, {'\'', '"'}, {',', '<'}, {'.', '>'}, {'/', '?'}, {'`', '~'}, {'\\', '|'},
};

// The characters keypad keys type, Num Lock aside.
const SKeyPair KeypadCharacters[] = {
    {SDLK_KP_MULTIPLY, '*'}, {SDLK_KP_PLUS, '+'}, {SDLK_KP_MINUS, '-'},
    {SDLK_KP_DIVIDE, '/'},   {SDLK_KP_ENTER, '\r'},
};

template <size_t N>
s32 lookUp(const SKeyPair (&table)[N], s32 from)
{
    for (const SKeyPair& pair : table)
        if (pair.From == from)
            return pair.To;
    return 0;
}

bool isLatinLetter(SDL_Keycode key)
{
    return key >= SDLK_a && key <= SDLK_z;
}

// Keypad digit 0 to 9, or -1.
s32 keypadDigit(SDL_Keycode key)
{
    if (key == SDLK_KP_0)
        return 0;
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return 1 + (key - SDLK_KP_1);
    return -1;
}

s32 virtualKeyOfPosition(SDL_Scancode scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return '1' + (scancode - SDL_SCANCODE_1);
    if (scancode == SDL_SCANCODE_0)
        return '0';
    return lookUp(PunctuationPositions, scancode);
}

// Latin-1 lower-case letters and their capitals lie 0x20 apart, except for the division
// sign and y with diaeresis.
u16 toUpperLatin1(u16 c)
{
    if (c >= 'a' && c <= 'z')
        return static_cast<u16>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return static_cast<u16>(c - 0x20);
    return c;
}

bool isLetter(u16 c)
{
    return toUpperLatin1(c) != c;
}

// Control with a letter or one of [ \ ] types the control characters 1 to 29; Control with
// other printable keys types nothing.
u16 controlCharacter(SDL_Keycode key)
{
    if (isLatinLetter(key))
        return static_cast<u16>(key - SDLK_a + 1);
    if (key == SDLK_LEFTBRACKET || key == SDLK_BACKSLASH || key == SDLK_RIGHTBRACKET)
        return static_cast<u16>(key - 0x40);
    if (key == SDLK_SPACE)
        return ' ';
    return 0;
}

u16 printableCharacter(SDL_Keycode key, u16 modifiers)
{
    const u16 c = static_cast<u16>(key);
    const bool shift = (modifiers & KMOD_SHIFT) != 0;
    if (isLetter(c)) {
        const bool capsLock = (modifiers & KMOD_CAPS) != 0;
        return shift != capsLock ? toUpperLatin1(c) : c;
    }
    if (shift) {
        const s32 shifted = lookUp(ShiftedSymbols, c);
        if (shifted)
            return static_cast<u16>(shifted);
    }
    return c;
}

} // namespace

s32 toVirtualKey(SDL_Keycode key, SDL_Scancode scancode)
{
    if (isLatinLetter(key))
        return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9)
        return key;
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return 0x70 + (key - SDLK_F1);
    if (key >= SDLK_F13 && key <= SDLK_F24)
        return 0x7C + (key - SDLK_F13);
    const s32 digit = keypadDigit(key);
    if (digit >= 0)
        return 0x60 + digit;
    const s32 mapped = lookUp(VirtualKeys, key);
    return mapped ? mapped : virtualKeyOfPosition(scancode);
}

u16 toCharacter(SDL_Keycode key, u16 modifiers)
{
    const s32 digit = keypadDigit(key);
    if (digit >= 0)
        return (modifiers & KMOD_NUM) ? static_cast<u16>('0' + digit) : 0;
    if (key == SDLK_KP_PERIOD)
        return (modifiers & KMOD_NUM) ? '.' : 0;
    const s32 keypad = lookUp(KeypadCharacters, key);
    if (keypad)
        return static_cast<u16>(keypad);

    switch (key) {
    case SDLK_BACKSPACE:
    case SDLK_TAB:
    case SDLK_RETURN:
    case SDLK_ESCAPE:
        return static_cast<u16>(key);
    default:
        break;
    }

    if (key < SDLK_SPACE || key > 0xFF || key == SDLK_DELETE)
        return 0;
    if (modifiers & KMOD_CTRL)
        return controlCharacter(key);
    return printableCharacter(key, modifiers);
}

bool isSystemKey(SDL_Keycode key, u16 modifiers)
{
    if (key == SDLK_F10)
        return true;
    const bool alt = (modifiers & KMOD_ALT) != 0 || key == SDLK_LALT || key == SDLK_RALT;
    return alt && (modifiers & KMOD_CTRL) == 0;
}

} // namespace sdl
} // namespace tarn
