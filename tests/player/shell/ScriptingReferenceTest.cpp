// The scripting reference (docs/scripting.md) gives every native that the player registers a
// heading of its own, and names no native that is not registered: the names are taken from
// the registration tables themselves.
#include "player/script/CSpidermonkeyScriptEngine.h"
#include "player/script/engineNatives.h"
#include "player/shell/playerNatives.h"
#include "tests/support/buildPaths.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <string>

using namespace tarn;

namespace {

// An engine that keeps the name of every native registered with it once it stands, and
// defines none.
class CRegistrationRecorder : public CSpidermonkeyScriptEngine
{
public:
    CRegistrationRecorder() : CSpidermonkeyScriptEngine(nullptr, nullptr, false, false, false) {}

    void registerFunction(ScriptNativeFunction, const c8* name) override { Names.insert(name); }
    bool registerFunction(ScriptNativeFunction, const c8* name, u32, u32) override
    {
        Names.insert(name);
        return true;
    }

    std::set<std::string> Names;
};

// The natives that the reference's headings name: "### `vqbPlaySound(file)`".
std::set<std::string> documentedNatives(const std::string& path)
{
    std::ifstream reference(path);
    EXPECT_TRUE(reference.good()) << path;
    const std::regex heading("^#{2,4} `([A-Za-z_][A-Za-z0-9_]*)\\(.*");
    std::set<std::string> names;
    std::smatch match;
    for (std::string line; std::getline(reference, line);)
        if (std::regex_match(line, match, heading))
            names.insert(match[1]);
    return names;
}

TEST(ScriptingReference, HasAHeadingForEveryRegisteredNativeAndNoOther)
{
    CRegistrationRecorder* recorder = new CRegistrationRecorder();
    registerEngineNatives(recorder);
    registerPlayerScriptNatives(recorder);
    const std::set<std::string> registered = recorder->Names;
    recorder->drop();
    EXPECT_EQ(registered, documentedNatives(std::string(TARN_DOCS_FOLDER) + "scripting.md"));
}

} // namespace
