// Lexical relative paths between files: no file needs to exist and no length limit
// applies. Both '\' and '/' separate components.
#ifndef PLAYER_DOCUMENT_RELATIVE_PATH_H
#define PLAYER_DOCUMENT_RELATIVE_PATH_H

#include "engine/core/tarnString.h"

// The path of file to as seen from the folder of file from, with '\' separators: ".\"
// followed by the rest of to when it lies in that folder or below, otherwise one "..\"
// per folder to climb. Leading components compare without regard to ASCII case. False
// when the two share no leading component (different drives or roots, or two relative
// paths without a common folder).
bool computeRelativePath(const tarn::c8* from, const tarn::c8* to, tarn::core::stringc& out);

#endif // PLAYER_DOCUMENT_RELATIVE_PATH_H
