// Whether a written demo document embeds every file of the demo, the sounds among them,
// under the very name the demo gives it, as the document writer lays out an embedded file:
// the name (its byte count, then its bytes), the data's byte count, then the data.
#ifndef TARN_TESTS_PLAYER_TOOLS_EMBEDDED_DEMO_FILES_H
#define TARN_TESTS_PLAYER_TOOLS_EMBEDDED_DEMO_FILES_H

#include "player/tools/demoDocument.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tarn {
namespace playertest {

inline std::string littleEndian32(std::size_t value)
{
    std::string bytes;
    for (int shift = 0; shift < 32; shift += 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
    return bytes;
}

// The names of the demo's files that the document bytes do not embed.
inline std::vector<std::string> demoFilesMissingFrom(const std::string& document)
{
    std::vector<std::string> missing;
    for (const auto& file : makeDemoFiles()) {
        const std::string& name = file.first;
        const std::vector<u8>& data = file.second;
        const std::string embedded = littleEndian32(name.size()) + name + littleEndian32(data.size())
            + std::string(data.begin(), data.end());
        if (document.find(embedded) == std::string::npos)
            missing.push_back(name);
    }
    return missing;
}

} // namespace playertest
} // namespace tarn

#endif // TARN_TESTS_PLAYER_TOOLS_EMBEDDED_DEMO_FILES_H
