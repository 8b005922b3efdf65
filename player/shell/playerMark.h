// The mark that a player's program file holds, so that the publisher takes only a player: only
// runvale's own source defines it (see runvale.cpp), and the publisher puts it together from its
// parts, so that no other program's file holds it whole.
#ifndef TARN_PLAYER_SHELL_PLAYER_MARK_H
#define TARN_PLAYER_SHELL_PLAYER_MARK_H

// The mark is the prefix, the platform's name and the end.
#define TARN_PLAYER_MARK_PREFIX "\x1Erunvale player for "
#define TARN_PLAYER_MARK_END "\x1E"

// The names of the platforms a player is built for.
#define TARN_PLAYER_PLATFORM_LINUX "Linux"
#define TARN_PLAYER_PLATFORM_WINDOWS "Windows"

#ifdef _WIN32
#define TARN_PLAYER_PLATFORM TARN_PLAYER_PLATFORM_WINDOWS
#else
#define TARN_PLAYER_PLATFORM TARN_PLAYER_PLATFORM_LINUX
#endif

#endif // TARN_PLAYER_SHELL_PLAYER_MARK_H
