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
    const c8 key[] = "Software\\Kestrane\\VelquardApp";
    morvik::findRegistryValue(values, key, "score");
    // A change of a value that is there replaces it; another is added once.
    const std::size_t count = values.size();
    const bool known = morvik::findRegistryValue(values, key, "SCORE") != nullptr;
    morvik::putRegistryValues(values,
                              {{key, "Score", morvik::ERVK_STRING, "1"}, {key, "score", morvik::ERVK_STRING, "2"}});
    const morvik::SRegistryValue* score = morvik::findRegistryValue(values, key, "score");
    if (values.size() != count + (known ? 0 : 1) || !score || score->Data != "2")
        __builtin_trap();
    const std::string again = morvik::formatRegistryFile(values);
    std::vector<morvik::SRegistryValue> reread;
    if (!morvik::parseRegistryFile(reinterpret_cast<const u8*>(again.data()), again.size(), reread)
        || reread.size() != values.size())
        __builtin_trap();
}

} // namespace fuzz
} // namespace tarn
