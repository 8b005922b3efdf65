// The section that publishing adds to a Windows program: it makes the bytes appended behind
// the program (the document and the settings record) part of the program's image, so that the
// running player reads them from its own memory, never from a file that may have been renamed
// or replaced since it started. The section's data begins at a file-alignment boundary and
// ends with the file, so the record stays the file's last bytes. Only bytes are handled here:
// the headers lie alike at the start of the program file and of its loaded image.
#ifndef TARN_PLAYER_SHELL_PUBLISHED_SECTION_H
#define TARN_PLAYER_SHELL_PUBLISHED_SECTION_H

#include "engine/core/tarnTypes.h"

#include <cstddef>
#include <string>
#include <vector>

// The section's name in the section table.
const char PUBLISHED_SECTION_NAME[] = ".qelt";

struct SPublishedSection
{
    // Where its data lies in the loaded image.
    tarn::u32 VirtualAddress;
    // How many bytes it holds, in the image and in the file alike.
    tarn::u32 Size;
    // Where its data lies in the program file.
    tarn::u32 FileOffset;
};

// Whether the bytes begin as a Windows program does ("MZ").
bool isWindowsProgram(const std::vector<char>& program);

// Finds the published section in a Windows program's headers, which lie at the start of the
// size bytes of image (a program file or a loaded image); false when there is none, or its
// data does not lie inside the image and the file as written.
bool findPublishedSection(const tarn::u8* image, std::size_t size, SPublishedSection& section);

// Where a Windows program's headers and the data of its sections end in its file, by its
// headers, which lie at the start of the size bytes; false when they are no Windows program's
// headers. A program cut short ends before that.
bool windowsImageEnd(const tarn::u8* image, std::size_t size, tarn::u64& end);

// Adds the published section to a Windows program that appendedSize bytes (a document and the
// settings record) will follow: pads the program to its file alignment, adds the section
// header, and pads again so that the appended bytes end at a file-alignment boundary. The
// document then starts at the program's new size. False with the reason in error, and the
// program untouched, when its headers cannot take one more section.
bool addPublishedSection(std::vector<char>& program, tarn::u64 appendedSize, std::string& error);

// Takes the published section out of a Windows program whose last section it is: the program
// ends where the section's data began, and its headers are as before the section was added.
// Any other program stays as it is.
void removePublishedSection(std::vector<char>& program);

#endif // TARN_PLAYER_SHELL_PUBLISHED_SECTION_H
