// The settings record at the end of the player's file: defaults for every unusable record,
// the fields of a valid one, the document window it names and the loading text.
#include <gtest/gtest.h>

#include "engine/io/IReadFile.h"
#include "fuzz/fuzzSettingsRecord.h"
#include "player/tools/publishPlayer.h"
#include "tests/seedCorpus.h"

#include <cstring>
#include <string>

using namespace tarn;

namespace {

const u32 PROGRAM_SIZE = 64;

// A stand-in program of 64 bytes, the document and the record behind it.
std::string publishedBytes(const SPlayerSettingsTrailer& settings, const std::string& document = "DOCUMENT")
{
    SPlayerSettingsTrailer record = settings;
    if (record.DocumentOffset == 0 && record.DocumentSize == 0) {
        record.DocumentOffset = PROGRAM_SIZE;
        record.DocumentSize = static_cast<u32>(document.size());
    }
    return std::string(PROGRAM_SIZE, 'p') + document
        + std::string(reinterpret_cast<const char*>(&record), sizeof(record));
}

SPlayerSettingsTrailer readFrom(const std::string& bytes)
{
    io::IReadFile* file = io::createMemoryReadFile(const_cast<char*>(bytes.data()), static_cast<s32>(bytes.size()),
                                                   "runvale", false);
    SPlayerSettingsTrailer settings;
    std::memset(&settings, 0xAB, sizeof(settings));
    readSettingsTrailer(file, settings);
    file->drop();
    return settings;
}

void expectDefaults(const SPlayerSettingsTrailer& s)
{
    EXPECT_EQ(0u, s.DocumentOffset);
    EXPECT_EQ(0u, s.DocumentSize);
    EXPECT_EQ(640, s.WindowWidth);
    EXPECT_EQ(480, s.WindowHeight);
    EXPECT_EQ(0, s.Fullscreen);
    EXPECT_EQ(4, s.DriverType);
    EXPECT_EQ(0, s.StencilBuffer);
    EXPECT_EQ(0, s.Vsync);
    EXPECT_EQ(16, s.ZBufferBits);
    EXPECT_EQ(16, s.ColorBits);
    EXPECT_EQ(0, s.AntiAlias);
    EXPECT_EQ(255, s.Reserved1);
    EXPECT_EQ(0u, s.LoadingColor);
    EXPECT_EQ(0, s.LoadingText[0]);
    EXPECT_FALSE(s.hasMagic());
}

TEST(SettingsTrailerTest, UnusableRecordsGiveDefaults)
{
    SPlayerSettingsTrailer wrongMagic = makeDefaultPublishSettings();
    wrongMagic.Magic = 0x12349877;
    wrongMagic.WindowWidth = 1024;
    wrongMagic.DriverType = 5;
    const std::string valid = publishedBytes(makeDefaultPublishSettings());

    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty file", ""},
        {"one byte short of a record", valid.substr(valid.size() - PLAYER_SETTINGS_SIZE + 1)},
        {"wrong magic", publishedBytes(wrongMagic)},
        {"record cut off at the end", valid.substr(0, valid.size() - 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectDefaults(readFrom(c.bytes));
    }
}

TEST(SettingsTrailerTest, WrongMagicKeepsTheBytesTheDefaultsDoNotTouch)
{
    SPlayerSettingsTrailer record = makeDefaultPublishSettings();
    record.Magic = 0x01020304;
    record.Reserved0 = 77;
    setLoadingText(record, "xyz");
    const SPlayerSettingsTrailer s = readFrom(publishedBytes(record));
    EXPECT_EQ(0x01020304u, s.Magic);
    EXPECT_EQ(77u, s.Reserved0);
    EXPECT_EQ(0, s.LoadingText[0]);
    EXPECT_EQ('y', s.LoadingText[1]);
}

TEST(SettingsTrailerTest, ValidRecordIsReadAsWritten)
{
    SPlayerSettingsTrailer record = makeDefaultPublishSettings();
    record.WindowWidth = 1024;
    record.WindowHeight = -3;
    record.Fullscreen = 1;
    record.DriverType = static_cast<s8>(0xFF);
    record.StencilBuffer = 2;
    record.ZBufferBits = 24;
    record.ColorBits = 32;
    record.LoadingColor = 0x80402010;
    const SPlayerSettingsTrailer s = readFrom(publishedBytes(record));
    EXPECT_TRUE(s.hasMagic());
    EXPECT_EQ(PROGRAM_SIZE, s.DocumentOffset);
    EXPECT_EQ(1024, s.WindowWidth);
    EXPECT_EQ(-3, s.WindowHeight);
    EXPECT_EQ(1, s.Fullscreen);
    EXPECT_EQ(-1, static_cast<s32>(s.DriverType));
    EXPECT_EQ(2, s.StencilBuffer);
    EXPECT_EQ(24, s.ZBufferBits);
    EXPECT_EQ(32, s.ColorBits);
    EXPECT_EQ(0x80402010u, s.LoadingColor);
}

// The bytes of the document window that a record with this range opens.
std::string windowContent(u32 offset, u32 size, bool* opened)
{
    SPlayerSettingsTrailer record = makeDefaultPublishSettings();
    record.DocumentOffset = offset;
    record.DocumentSize = size;
    std::string file = publishedBytes(record);
    io::IReadFile* program = io::createMemoryReadFile(&file[0], static_cast<s32>(file.size()), "runvale", false);
    SPlayerSettingsTrailer settings;
    readSettingsTrailer(program, settings);
    io::IReadFile* window = createDocumentWindow(program, settings);
    *opened = window != nullptr;
    std::string content;
    if (window) {
        EXPECT_STREQ("archive", window->getFileName());
        content.resize(static_cast<size_t>(window->getSize()));
        window->seek(0);
        content.resize(static_cast<size_t>(window->read(&content[0], static_cast<u32>(content.size()))));
        window->drop();
    }
    program->drop();
    return content;
}

TEST(SettingsTrailerTest, DocumentWindowOnlyInsideTheFile)
{
    const u32 fileSize = PROGRAM_SIZE + 8 + PLAYER_SETTINGS_SIZE;
    const struct
    {
        const char* name;
        u32 offset;
        u32 size;
        bool opens;
        std::string content;
    } cases[] = {
        {"the document", PROGRAM_SIZE, 8, true, "DOCUMENT"},
        {"up to the end of the file", fileSize - 4, 4, true, std::string("\0\0\0\0", 4)},
        {"one byte past the end", fileSize - 4, 5, false, ""},
        {"offset past the end", fileSize + 1, 0, false, ""},
        {"sum past 32 bits", 0xFFFFFFF0u, 0x20, false, ""},
        {"size beyond 2 GiB", 0, 0x80000000u, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool opened = false;
        EXPECT_EQ(c.content, windowContent(c.offset, c.size, &opened));
        EXPECT_EQ(c.opens, opened);
    }
}

TEST(SettingsTrailerTest, NoDocumentWindowWithoutMagic)
{
    SPlayerSettingsTrailer settings = makeDefaultPublishSettings();
    settings.Magic = 0;
    io::IReadFile* program = io::createMemoryReadFile(&settings, sizeof(settings), "runvale", false);
    EXPECT_EQ(nullptr, createDocumentWindow(program, settings));
    program->drop();
}

TEST(SettingsTrailerTest, LoadingText)
{
    const struct
    {
        const char* name;
        std::string bytes;
        std::wstring shown;
    } cases[] = {
        {"progress marker removed", "Loading $PROGRESS$...", L"Loading ..."},
        {"every marker removed", "$PROGRESS$a$PROGRESS$$PROGRESS$b", L"ab"},
        {"UTF-8 read", "Caf\xC3\xA9", L"Caf\u00e9"},
        {"invalid UTF-8 shows nothing", "Caf\xE9", L""},
        {"a full field without zero is cut at its end", std::string(255, 'A'), std::wstring(255, L'A')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SPlayerSettingsTrailer settings = makeDefaultPublishSettings();
        std::memset(settings.LoadingText, 0, sizeof(settings.LoadingText));
        std::memcpy(settings.LoadingText, c.bytes.data(), c.bytes.size());
        std::memset(settings.Reserved2, 'Z', sizeof(settings.Reserved2));
        EXPECT_EQ(c.shown, std::wstring(getLoadingScreenText(settings).c_str()));
    }
}

TEST(SettingsTrailerTest, SeedCorpusReadsCleanly)
{
    const auto seeds = test::readSeedCorpus("settings");
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds)
        fuzz::fuzzSettingsRecord(seed.data(), seed.size());
}

} // namespace
