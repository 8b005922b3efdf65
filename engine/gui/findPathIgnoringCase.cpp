#include "engine/gui/findPathIgnoringCase.h"

#include <filesystem>
#include <string>
#include <system_error>

namespace tarn {
namespace gui {

namespace {

namespace fs = std::filesystem;

bool sameIgnoringCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (core::lowerAscii(a[i]) != core::lowerAscii(b[i]))
            return false;
    }
    return true;
}

// The entry of folder named like component, or an empty path.
fs::path findEntry(const fs::path& folder, const std::string& component)
{
    std::error_code error;
    const fs::path exact = folder / component;
    if (fs::exists(exact, error))
        return exact;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (sameIgnoringCase(it->path().filename().string(), component))
            return it->path();
    }
    return fs::path();
}

} // namespace

core::stringc findPathIgnoringCase(const core::stringc& path)
{
    std::string text(path.c_str());
    for (char& c : text) {
        if (c == '\\')
            c = '/';
    }
    if (text.empty())
        return "";

    fs::path found = text[0] == '/' ? fs::path("/") : fs::path(".");
    std::size_t begin = 0;
    while (begin <= text.size()) {
        std::size_t end = text.find('/', begin);
        if (end == std::string::npos)
            end = text.size();
        const std::string component = text.substr(begin, end - begin);
        if (!component.empty() && component != ".") {
            found = findEntry(found, component);
            if (found.empty())
                return "";
        }
        begin = end + 1;
    }
    std::string result = found.generic_string();
    if (result.rfind("./", 0) == 0)
        result.erase(0, 2);
    return result.c_str();
}

} // namespace gui
} // namespace tarn
