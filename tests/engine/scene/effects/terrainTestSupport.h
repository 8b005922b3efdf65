// Height maps for the terrain tests: grey-map images and RAW sample files made in memory.
#ifndef TARN_TESTS_SCENE_EFFECTS_TERRAIN_TEST_SUPPORT_H
#define TARN_TESTS_SCENE_EFFECTS_TERRAIN_TEST_SUPPORT_H

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/io/IReadFile.h"

namespace scenetest {

using namespace tarn;

// A memory file that owns a copy of bytes.
inline io::IReadFile* memoryFile(const std::vector<u8>& bytes, const c8* name)
{
    u8* copy = new u8[bytes.size() + 1];
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    return io::createMemoryReadFile(copy, static_cast<s32>(bytes.size()), name, true);
}

// A binary grey map ("P5") whose pixel (column, row) has the grey value grey(column, row).
inline io::IReadFile* greyMap(s32 width, s32 height, const std::function<u8(s32, s32)>& grey,
                              const c8* name = "height.pgm")
{
    const std::string header = "P5\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    std::vector<u8> bytes(header.begin(), header.end());
    for (s32 row = 0; row < height; ++row)
        for (s32 column = 0; column < width; ++column)
            bytes.push_back(grey(column, row));
    return memoryFile(bytes, name);
}

inline io::IReadFile* flatMap(s32 side)
{
    return greyMap(side, side, [](s32, s32) { return u8(0); });
}

} // namespace scenetest

#endif // TARN_TESTS_SCENE_EFFECTS_TERRAIN_TEST_SUPPORT_H
