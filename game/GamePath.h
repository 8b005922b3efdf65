#ifndef TARN_GAME_GAMEPATH_H
#define TARN_GAME_GAMEPATH_H

#include <string>

// Where an installation puts the pictures and sounds, relative to the program's folder.
const char GAME_INSTALLED_DATA_FOLDER[] = "../share/tarnwick/game";

// The game names its files Windows-style ("picture\enemy.tga"). The name is looked up with
// '/' separators under each folder in turn (the current directory first, then the
// program's folder, then the installed data folder GAME_INSTALLED_DATA_FOLDER relative to
// the program's folder); where the exact spelling is missing each component is matched
// without regard to case. Returns the first path found, else the name's path in the installed
// data folder where there is one, else in the program's folder (the name with '/' separators
// when that folder is unknown), so that a report names the place the file belongs. Joined paths are normalised: no empty, "." or ".."
// components where the path allows.
std::string ResolveGamePath(const std::string& name, const std::string& programFolder);

// Same lookup in one folder only; an empty result when nothing matches.
std::string FindGamePathIn(const std::string& folder, const std::string& name);

#endif // TARN_GAME_GAMEPATH_H
