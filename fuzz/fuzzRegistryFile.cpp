#include "fuzz/fuzzRegistryFile.h"

#include <vector>

#include "player/document/registryFile.h"

namespace tarn {
namespace fuzz {

void fuzzRegistryFile(const u8* data, std::size_t size)
{
    std::vector<morvik::SRegistryValue> values;
    if (!morvik::parseRegistryFile(data, size, values))
        return;
    morvik::findRegistryValue(values, "Software\\Kestrane\\VelquardApp", "score");
    const std::string again = morvik::formatRegistryFile(values);
    std::vector<morvik::SRegistryValue> reread;
    if (!morvik::parseRegistryFile(reinterpret_cast<const u8*>(again.data()), again.size(), reread)
        || reread.size() != values.size())
        __builtin_trap();
}

} // namespace fuzz
} // namespace tarn
