// The current user's registry for a test's life: a file under a fresh $XDG_CONFIG_HOME, or on
// Windows the registry with the player's key removed before and after.
#ifndef TARN_TESTS_PLAYER_DOCUMENT_SCOPED_REGISTRY_H
#define TARN_TESTS_PLAYER_DOCUMENT_SCOPED_REGISTRY_H

#ifdef _WIN32
#include "engine/core/tarnWindows.h"
#else
#include "tests/game/TempFolder.h"
#include "tests/support/ScopedEnvironment.h"
#endif

// The key under which the player stores its variables.
const char PLAYER_REGISTRY_KEY[] = "Software\\Kestrane\\VelquardApp";

#ifdef _WIN32
class CScopedRegistry
{
public:
    CScopedRegistry() { RegDeleteTreeA(HKEY_CURRENT_USER, PLAYER_REGISTRY_KEY); }
    ~CScopedRegistry() { RegDeleteTreeA(HKEY_CURRENT_USER, PLAYER_REGISTRY_KEY); }
};
#else
class CScopedRegistry
{
public:
    // The registry file is "tarnwick/registry" in it.
    TempFolder Folder;

private:
    ScopedEnvironment ConfigHome{"XDG_CONFIG_HOME", Folder.path().string()};
};
#endif

#endif // TARN_TESTS_PLAYER_DOCUMENT_SCOPED_REGISTRY_H
