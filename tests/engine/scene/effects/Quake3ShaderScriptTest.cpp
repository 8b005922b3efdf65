// The Quake 3 script parser and the shader registry of the level mesh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/IFileSystem.h"
#include "engine/scene/effects/CQ3LevelMesh.h"
#include "tests/engine/io/testFiles.h"
#include "tests/support/allocationCounting.h"

using namespace tarn;
using namespace tarn::scene;
using tarn::test::Allocations;
using tarn::test::CountAllocations;
using namespace std::string_literals;

namespace {

typedef std::vector<std::vector<std::vector<std::pair<std::string, std::string>>>> tParsedBlocks;

// Every block the parser hands out: its groups with their entries.
tParsedBlocks parse(const std::string& text)
{
    CQ3LevelMesh mesh(nullptr, nullptr);
    tParsedBlocks blocks;
    mesh.parseScript(text.data(), static_cast<u32>(text.size()), [&blocks](quake3::SVarGroupList* list) {
        blocks.emplace_back();
        for (u32 g = 0; g < list->Groups.size(); ++g) {
            blocks.back().emplace_back();
            for (u32 e = 0; e < list->Groups[g].Entries.size(); ++e)
                blocks.back().back().emplace_back(list->Groups[g].Entries[e].Key.c_str(),
                                                  list->Groups[g].Entries[e].Value.c_str());
        }
    });
    return blocks;
}

typedef std::pair<std::string, std::string> tEntry;

TEST(Quake3Script, ShaderBlocksBecomeLowerCaseGroupsInFileOrder)
{
    const tParsedBlocks blocks = parse("Textures/Base/Floor\r\n{\r\n  Cull   None\r\n  surfaceparm trans\r\n"
                                       "  {\r\n    Map Textures/Base/Floor.TGA\r\n    tcMod scroll 0.5 0\r\n"
                                       "    tcmod scale 2 2\r\n    rgbGen wave sin 0 1 0 1\r\n  }\r\n"
                                       "  {\r\n    animMap 2 a.tga b.tga\r\n    deformVertexes wave 8 sin 0 1 0 1\r\n"
                                       "    tcGen environment\r\n    clampmap c.tga\r\n  }\r\n}\r\n");
    ASSERT_EQ(blocks.size(), 1u);
    const auto& groups = blocks[0];
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0], std::vector<tEntry>({{"textures/base/floor", ""}}));
    EXPECT_EQ(groups[1], std::vector<tEntry>({{"cull", "none"}, {"surfaceparm", "trans"}}));
    EXPECT_EQ(groups[2], std::vector<tEntry>({{"map", "textures/base/floor.tga"},
                                              {"tcmod", "scroll 0.5 0"},
                                              {"tcmod", "scale 2 2"},
                                              {"rgbgen", "wave sin 0 1 0 1"}}));
    EXPECT_EQ(groups[3], std::vector<tEntry>({{"animmap", "2 a.tga b.tga"},
                                              {"deformvertexes", "wave 8 sin 0 1 0 1"},
                                              {"tcgen", "environment"},
                                              {"clampmap", "c.tga"}}));
}

TEST(Quake3Script, LineFeedOnlyScriptsReadLikeCarriageReturnLineFeedOnes)
{
    EXPECT_EQ(parse("a\n{\nmap x.tga\ncull back\n}\n"), parse("a\r\n{\r\nmap x.tga\r\ncull back\r\n}\r\n"));
    EXPECT_EQ(parse("a\n{\nmap x.tga\n}\n")[0][1], std::vector<tEntry>({{"map", "x.tga"}}));
}

TEST(Quake3Script, CommentsAndLoneCarriageReturnsEndTheirLines)
{
    const char* const plain = "s\n{\ncull none\n{\nmap $lightmap\ntcgen lightmap\n}\n}\nt\n{\n}\n";
    ASSERT_EQ(parse(plain).size(), 2u);
    const char* const sameScripts[] = {
        "s // sky\n{\ncull none\n{\nmap $lightmap // lit\ntcGen lightmap\n}\n}\nt\n{\n}\n",
        "s // sky\r\n{\r\ncull none\r\n{\r\nmap $lightmap // lit\r\ntcgen lightmap\r\n}\r\n}\r\nt\r\n{\r\n}\r\n",
        "s\r{\rcull none\r{\rmap $lightmap // lit\rtcgen lightmap\r}\r}\rt\r{\r}\r",
        "s\r{\rcull none /\r{\rmap $lightmap\r\rtcgen lightmap /\n}\r}\rt\r{\r}",
        "/* made by hand,\n   { twice } */\ns\n{\ncull /* both */ none\n{\nmap $lightmap\ntcgen lightmap\n}\n}\n"
        "t /**/\n{\n}\n",
    };
    for (const char* script : sameScripts)
        EXPECT_EQ(parse(script), parse(plain)) << script;
    // An unclosed block comment runs to the end.
    EXPECT_EQ(parse("s\n{\n}\n/* t\n{\n}\n").size(), 1u);
}

TEST(Quake3Script, TokenEdges)
{
    struct Case
    {
        const char* Script;
        std::vector<tEntry> OwnBlock;
    };
    const Case cases[] = {
        // A comment ends at the line end; an entry on a brace's line is discarded.
        {"s\n{\nmap a // note\nb.tga\ncull none }\n", {{"map", "a"}, {"b.tga", ""}}},
        // Quoted text keeps its blanks; a lone slash is no word.
        {"s\n{\nmap \"A B\" / c\n}\n", {{"map", "a b c"}}},
        // A slash that starts a word is dropped.
        {"s\n{\n/map x\n}\n", {{"map", "x"}}},
    };
    for (const Case& c : cases) {
        const tParsedBlocks blocks = parse(c.Script);
        ASSERT_EQ(blocks.size(), 1u) << c.Script;
        EXPECT_EQ(blocks[0][1], c.OwnBlock) << c.Script;
    }
}

TEST(Quake3Script, UnfinishedTextIsLost)
{
    // A word cut off by the end of the data is lost, and so is an unclosed block.
    EXPECT_TRUE(parse("s\n{\nmap x").empty());
    const tParsedBlocks closed = parse("s\n{\nmap x\n}\nt\n{\nmap y\n");
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0][0], std::vector<tEntry>({{"s", ""}}));
}

// A word or a value grown by appends to an exactly sized text is copied whole for every
// character or word it takes, so that its allocations add up to the square of its length.
TEST(Quake3Script, LongWordsAndLinesAllocateInProportionToTheirLength)
{
    std::string words;
    for (u32 i = 0; i < 20000; ++i)
        words += "ab ";
    const struct
    {
        const char* Name;
        std::string Value;
    } cases[] = {
        {"long word", std::string(100000, 'w')},
        {"long line", words},
    };
    for (const auto& c : cases) {
        const std::string script = "s\n{\nmap " + c.Value + "\n}\n";
        tarn::test::AllocatedBytes = 0;
        CountAllocations = true;
        const tParsedBlocks blocks = parse(script);
        CountAllocations = false;
        ASSERT_EQ(blocks.size(), 1u) << c.Name;
        std::string value = c.Value;
        while (!value.empty() && value.back() == ' ')
            value.pop_back();
        EXPECT_EQ(blocks[0][1], std::vector<tEntry>({{"map", value}})) << c.Name;
        EXPECT_LT(tarn::test::AllocatedBytes, static_cast<long long>(20 * script.size())) << c.Name;
    }
}

TEST(Quake3Script, ShaderFileNameComesFromTheFolderAboveTheShader)
{
    const std::pair<const char*, const char*> cases[] = {
        {"textures/base_wall/metal", "scripts/base_wall.shader"},
        {"textures/sky", "scripts.shader"},
        {"metal", "scripts.shader"},
        {"a/b/c/d", "scripts/c.shader"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CQ3LevelMesh::shaderFileName(c.first).c_str(), c.second) << c.first;
}

class Quake3ShaderRegistry : public ::testing::Test
{
protected:
    Quake3ShaderRegistry() : FileSystem(io::createFileSystem()) {}
    ~Quake3ShaderRegistry() override { FileSystem->drop(); }

    test::ScratchFolder Folder{true};
    io::IFileSystem* FileSystem;
};

TEST_F(Quake3ShaderRegistry, CommonScriptAndNoShaderComeBuiltIn)
{
    Folder.writeFile("scripts/common.shader", test::bytesOf("common/caulk\n{\nsurfaceparm nodraw\n}\n"));
    CQ3LevelMesh mesh(FileSystem, nullptr);
    const u32 first = 0;
    ASSERT_NE(mesh.getShader(first), nullptr);
    EXPECT_STREQ(mesh.getShader(first)->Name.c_str(), "noshader");
    const quake3::SShader* caulk = mesh.getShader(1u);
    ASSERT_NE(caulk, nullptr);
    EXPECT_STREQ(caulk->Name.c_str(), "common/caulk");
    EXPECT_EQ(mesh.getShader(0x10001u), caulk);
    EXPECT_EQ(mesh.getShader(2u), nullptr);
}

TEST_F(Quake3ShaderRegistry, FilesAreTriedOnceAndRecordsKeepTheirAddress)
{
    Folder.writeFile("scripts/base_wall.shader",
                     test::bytesOf("textures/base_wall/metal\n{\n{\nmap m.tga\n}\n}\n"
                                   "textures/base_wall/rust\n{\n}\n"));
    CQ3LevelMesh mesh(FileSystem, nullptr);

    // Missing files are not asked for again, even once they exist.
    EXPECT_EQ(mesh.getShader("textures/liquids/water", false), nullptr);
    Folder.writeFile("scripts/liquids.shader", test::bytesOf("textures/liquids/water\n{\n}\n"));
    EXPECT_EQ(mesh.getShader("textures/liquids/water", false), nullptr);

    const quake3::SShader* metal = mesh.getShader("textures\\base_wall\\metal", false);
    ASSERT_NE(metal, nullptr);
    EXPECT_STREQ(metal->Name.c_str(), "textures/base_wall/metal");
    EXPECT_EQ(metal->groupCount(), 3u);
    const quake3::SShader* rust = mesh.getShader("textures/base_wall/rust", false);
    ASSERT_NE(rust, nullptr);
    EXPECT_EQ(rust->Index, metal->Index + 1);
    // Capitals never match the lower-cased names, and the file is not read again.
    EXPECT_EQ(mesh.getShader("textures/base_wall/METAL", false), nullptr);

    for (int i = 0; i < 40; ++i) {
        const std::string name = "scripts/extra" + std::to_string(i) + ".shader";
        Folder.writeFile(name, test::bytesOf("extra" + std::to_string(i) + "\n{\n}\n"));
        mesh.getShader(name.c_str(), true);
    }
    EXPECT_EQ(mesh.getShader("textures/base_wall/metal", false), metal);
    EXPECT_STREQ(metal->Name.c_str(), "textures/base_wall/metal");
    EXPECT_NE(mesh.getShader("extra39", true), nullptr);
}

// Of records of one name the first read is found, also once a name holding a zero byte has
// been read; capitals do not match.
TEST_F(Quake3ShaderRegistry, TheFirstRecordOfANameIsFound)
{
    Folder.writeFile("scripts/one.shader", test::bytesOf("textures/one/wall\n{\n}\ntextures/two/wall\n{\n}\n"));
    Folder.writeFile("scripts/two.shader", test::bytesOf("textures/two/wall\n{\ncull none\n}\n"));
    Folder.writeFile("scripts/zero.shader",
                     test::bytesOf("\"textures/x\0y\"\n{\n}\ntextures/two/wall\n{\n}\n"s));
    CQ3LevelMesh mesh(FileSystem, nullptr);
    ASSERT_NE(mesh.getShader("textures/one/wall", false), nullptr);
    const quake3::SShader* first = mesh.getShader(2u);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->Name.c_str(), "textures/two/wall");
    for (const char* script : {"scripts/two.shader", "scripts/zero.shader"}) {
        mesh.getShader(script, true);
        EXPECT_EQ(mesh.getShader("textures/two/wall", false), first) << "after " << script;
        EXPECT_EQ(mesh.getShader("textures/two/WALL", false), nullptr) << "after " << script;
        EXPECT_EQ(mesh.getShader("textures/one/wall", true), mesh.getShader(1u)) << "after " << script;
    }
    EXPECT_EQ(mesh.getShader(6u), nullptr) << "every script's records were read";
    EXPECT_EQ(mesh.getShader(4u)->Name.size(), 12u) << "a name holding a zero byte";
    EXPECT_STREQ(mesh.getShader(5u)->Name.c_str(), "textures/two/wall");
}

// Trying one more script name costs the same however many were tried before: the tried
// names are not sorted again for every lookup.
TEST(Quake3ShaderFiles, TryingANameCostsNoMoreAfterManyNames)
{
    CQ3LevelMesh mesh(nullptr, nullptr);
    const auto allocationsToTry = [&mesh](int first, int count) {
        Allocations = 0;
        CountAllocations = true;
        for (int i = first; i < first + count; ++i) {
            const std::string name = "scripts/f" + std::to_string(10000 + i) + ".shader";
            mesh.getShader(name.c_str(), true);
        }
        CountAllocations = false;
        return static_cast<int>(Allocations);
    };
    const int early = allocationsToTry(0, 100);
    allocationsToTry(100, 1000);
    EXPECT_LE(allocationsToTry(1100, 100), early + early / 2);
}

} // namespace
