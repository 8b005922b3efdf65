// What the player checks of a loaded document before it starts it; runvale_publish refuses
// what these checks refuse.
#ifndef TARN_PLAYER_SHELL_DOCUMENT_START_CHECK_H
#define TARN_PLAYER_SHELL_DOCUMENT_START_CHECK_H

#include <string>

class CQueltDocument;

// Why the player cannot start the loaded document, in its words ("The document names no
// start scene."); empty when it can.
std::string describeStartRefusal(const CQueltDocument& document);

#endif // TARN_PLAYER_SHELL_DOCUMENT_START_CHECK_H
