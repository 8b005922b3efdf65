#ifndef TARN_GAME_GAMEWIN32TEXT_H
#define TARN_GAME_GAMEWIN32TEXT_H

#include <string>

// The game's texts are UTF-8; Windows names files and shows texts in UTF-16. Invalid
// sequences and unpaired surrogates become replacement characters.
std::wstring WideFromUtf8(const std::string& text);
std::string Utf8FromWide(const std::wstring& text);

#endif // TARN_GAME_GAMEWIN32TEXT_H
