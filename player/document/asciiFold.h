// Names that match without regard to ASCII case (A to Z read as a to z, equal lengths) have
// equal folded forms, so they can key an index.
#ifndef PLAYER_DOCUMENT_ASCII_FOLD_H
#define PLAYER_DOCUMENT_ASCII_FOLD_H

#include <cstddef>
#include <string>

#include "engine/core/tarnString.h"

namespace tarn {

// Replaces folded by the folded form of the length bytes of text.
inline void foldAsciiCase(const char* text, std::size_t length, std::string& folded)
{
    folded.assign(text, length);
    for (char& c : folded)
        c = core::lowerAscii(c);
}

} // namespace tarn

#endif // PLAYER_DOCUMENT_ASCII_FOLD_H
