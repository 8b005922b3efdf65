// The authored node types and behaviours the player's documents are read with.
#ifndef TARN_PLAYER_SHELL_PLAYER_CREATION_TABLE_H
#define TARN_PLAYER_SHELL_PLAYER_CREATION_TABLE_H

#include "player/document/SQueltCreationTable.h"

const SQueltCreationTable& getPlayerCreationTable();

#endif // TARN_PLAYER_SHELL_PLAYER_CREATION_TABLE_H
