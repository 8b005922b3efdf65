// Publishing for tests and hand checks: a copy of the player program with a document file
// and a settings record appended. A new copy is a program under the user's umask; a replaced
// one keeps its own permissions (without set-user-id and set-group-id).
// The appended bytes lie behind a Linux program's image, where the loader does not look; in a
// Windows program they are one more section of its image (see publishedSection.h). The copy
// replaces the output only once it is written whole (see engine/io/wholeFile.h).
#ifndef TARN_PLAYER_TOOLS_PUBLISH_PLAYER_H
#define TARN_PLAYER_TOOLS_PUBLISH_PLAYER_H

#include "player/shell/SPlayerSettingsTrailer.h"

#include <string>
#include <vector>

struct SPublishRequest
{
    std::string PlayerPath;
    // Empty: no document, the record names an empty range behind the program.
    std::string DocumentPath;
    // Reads the document only as far as its header and its top-level chunks' sizes say and
    // refuses one that the player cannot read whole or start (see checkDocument); tests
    // publish any bytes.
    bool CheckDocument = false;
    // Refuses a player that is no runvale program (see checkPlayer); tests publish stand-ins.
    bool CheckPlayer = false;
    std::string OutputPath;
    // Written as given, except that DocumentOffset and DocumentSize are set to where the
    // document lands.
    SPlayerSettingsTrailer Settings;
};

// A record as the editor writes it by default: magic, a 640 x 480 window on driver 4,
// 16-bit depth and colour, a black loading screen without text.
SPlayerSettingsTrailer makeDefaultPublishSettings();

// Sets the record's loading text, cut to the field; the field is zero-filled behind it.
void setLoadingText(SPlayerSettingsTrailer& settings, const std::string& text);

// Writes the published program; false with a message in error when a file cannot be read
// or written, or the document is refused. A written program whose folder could not be put
// on the disk is told in warning, when one is given.
bool publishPlayer(const SPublishRequest& request, std::string& error, std::string* warning = nullptr);

// Reads the settings record and the document bytes of a program published elsewhere (any
// player program with a document and a record appended). False with a message in error
// when the file cannot be read, holds no valid record, or the record's document range does
// not lie inside the file before the record.
bool readPublishedProgram(const std::string& path, SPlayerSettingsTrailer& settings, std::vector<char>& document,
                          std::string& error);

// Reads the document bytes as the player does, every scene with its nodes. False with the
// reason in error, which begins with what ("the document demo.qelt"), when they are no scene
// document, one for a newer player, one that the player reports as damaged (with the
// player's words for the damage), or one that the player does not start (with its message,
// see describeStartRefusal).
bool checkDocument(const std::vector<char>& document, const std::string& what, std::string& error);

// Writes a copy of the player with the document bytes and the record appended; the record's
// DocumentOffset and DocumentSize are set to where the document lands. A player that is
// itself a published program (it ends with a record whose document lies inside it) gives
// only its part in front of its document, without its section. False with a message in error,
// and the output untouched, when a file cannot be read or written, when asked to check the
// player and it is none, or when a Windows player's headers cannot take the section; a warning
// as publishPlayer gives it.
bool writePublishedPlayer(const std::string& playerPath, const std::string& outputPath,
                          const std::vector<char>& document, SPlayerSettingsTrailer settings, bool checkPlayer,
                          std::string& error, std::string* warning = nullptr);

// Whether the program bytes are a runvale player of a platform it is built for (a Linux or a
// Windows program that holds the player's mark, whose image lies whole inside it by its
// headers); false with the reason in error, which names the player by its path.
bool checkPlayer(const std::vector<char>& program, const std::string& path, std::string& error);

#endif // TARN_PLAYER_TOOLS_PUBLISH_PLAYER_H
