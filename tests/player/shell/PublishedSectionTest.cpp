// A Windows player published with a document: the document and the record become a section of
// the program's image that a loader maps, the record stays the file's last bytes, the player
// finds both in the loaded image, and publishing from the published program takes only its
// player part. The programs are small ones laid out as a linker does, 32-bit and 64-bit.
#include <gtest/gtest.h>

#include "engine/io/IReadFile.h"
#include "player/shell/programImage.h"
#include "player/shell/publishedSection.h"
#include "player/tools/publishPlayer.h"
#include "tests/game/TempFolder.h"
#include "tests/support/buildPaths.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace tarn;

namespace {

const u32 FILE_ALIGNMENT = 0x200;
const u32 SECTION_ALIGNMENT = 0x1000;
const u32 NEW_HEADER = 0x80;
const u32 OPTIONAL_HEADER = NEW_HEADER + 24;
// Each section fills one and a half pages in memory and one file-alignment block on disk.
const u32 SECTION_VIRTUAL_SIZE = 0x1800;

u32 readU32(const std::string& bytes, std::size_t at)
{
    u32 value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    return value;
}

u16 readU16(const std::string& bytes, std::size_t at)
{
    u16 value = 0;
    std::memcpy(&value, bytes.data() + at, sizeof(value));
    return value;
}

template <class T>
void put(std::string& bytes, std::size_t at, T value)
{
    std::memcpy(&bytes[at], &value, sizeof(value));
}

struct SProgramShape
{
    const char* Name;
    // 0x10B (32-bit) or 0x20B (64-bit).
    u16 Magic;
    u16 Sections;
    u32 HeadersSize;
    // Bytes behind the last section's data, as a symbol table lies there.
    u32 Tail;
};

u32 optionalHeaderSize(u16 magic)
{
    return magic == 0x20B ? 240 : 224;
}

// Sections of code and data behind the headers, each at the next file-alignment block and page.
std::string makeProgram(const SProgramShape& shape)
{
    std::string bytes(shape.HeadersSize + shape.Sections * FILE_ALIGNMENT + shape.Tail, '\0');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    put<u32>(bytes, 0x3C, NEW_HEADER);
    bytes.replace(NEW_HEADER, 4, std::string("PE\0\0", 4));
    put<u16>(bytes, NEW_HEADER + 4 + 2, shape.Sections);
    put<u16>(bytes, NEW_HEADER + 4 + 16, static_cast<u16>(optionalHeaderSize(shape.Magic)));
    put<u16>(bytes, OPTIONAL_HEADER, shape.Magic);
    put<u32>(bytes, OPTIONAL_HEADER + 8, shape.Sections * FILE_ALIGNMENT);
    put<u32>(bytes, OPTIONAL_HEADER + 32, SECTION_ALIGNMENT);
    put<u32>(bytes, OPTIONAL_HEADER + 36, FILE_ALIGNMENT);
    put<u32>(bytes, OPTIONAL_HEADER + 56, SECTION_ALIGNMENT + shape.Sections * 2 * SECTION_ALIGNMENT);
    put<u32>(bytes, OPTIONAL_HEADER + 60, shape.HeadersSize);
    const u32 table = OPTIONAL_HEADER + optionalHeaderSize(shape.Magic);
    for (u32 i = 0; i < shape.Sections; ++i) {
        const u32 header = table + i * 40;
        bytes.replace(header, 5, i == 0 ? ".text" : ".data");
        put<u32>(bytes, header + 8, SECTION_VIRTUAL_SIZE);
        put<u32>(bytes, header + 12, SECTION_ALIGNMENT + i * 2 * SECTION_ALIGNMENT);
        put<u32>(bytes, header + 16, FILE_ALIGNMENT);
        put<u32>(bytes, header + 20, shape.HeadersSize + i * FILE_ALIGNMENT);
        bytes.replace(shape.HeadersSize + i * FILE_ALIGNMENT, FILE_ALIGNMENT, FILE_ALIGNMENT, static_cast<char>('a' + i));
    }
    bytes.replace(bytes.size() - shape.Tail, shape.Tail, shape.Tail, 's');
    return bytes;
}

u32 alignUp(u32 value, u32 alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

// The program's image as a loader maps it, after checking what a loader requires: each
// section's data inside the file and at a file-alignment boundary, the sections following each
// other in memory page by page, and the image's size covering the last.
std::vector<u8> loadImage(const std::string& file)
{
    const u32 newHeader = readU32(file, 0x3C);
    const u16 sections = readU16(file, newHeader + 4 + 2);
    const u32 optional = newHeader + 24;
    const u32 table = optional + readU16(file, newHeader + 4 + 16);
    const u32 imageSize = readU32(file, optional + 56);
    EXPECT_LE(table + sections * 40u, readU32(file, optional + 60)) << "the section table lies in the headers";
    std::vector<u8> image(imageSize, 0);
    std::memcpy(image.data(), file.data(), readU32(file, optional + 60));
    u32 nextAddress = SECTION_ALIGNMENT;
    for (u16 i = 0; i < sections; ++i) {
        const u32 header = table + i * 40u;
        const u32 virtualSize = readU32(file, header + 8);
        const u32 address = readU32(file, header + 12);
        const u32 rawSize = readU32(file, header + 16);
        const u32 pointer = readU32(file, header + 20);
        EXPECT_EQ(nextAddress, address) << "section " << i;
        EXPECT_EQ(0u, pointer % FILE_ALIGNMENT) << "section " << i;
        EXPECT_EQ(0u, rawSize % FILE_ALIGNMENT) << "section " << i;
        EXPECT_LE(pointer + rawSize, file.size()) << "section " << i;
        nextAddress = address + alignUp(virtualSize, SECTION_ALIGNMENT);
        if (address + std::min(rawSize, virtualSize) <= imageSize && pointer + rawSize <= file.size())
            std::memcpy(image.data() + address, file.data() + pointer, std::min(rawSize, virtualSize));
    }
    EXPECT_EQ(nextAddress, imageSize);
    return image;
}

class PublishedSection : public ::testing::Test
{
protected:
    // The program published with the document; the output's bytes, or "" when refused.
    std::string publish(const std::string& player, const std::string& document, std::string& error)
    {
        SPublishRequest request;
        request.PlayerPath = player;
        request.DocumentPath = Folder.write("document.qelt", document);
        request.OutputPath = Folder.file("published.exe");
        request.Settings = makeDefaultPublishSettings();
        request.Settings.WindowWidth = 321;
        std::filesystem::remove(request.OutputPath);
        return publishPlayer(request, error) ? Folder.read("published.exe") : "";
    }

    TempFolder Folder;
};

const SProgramShape SHAPES[] = {
    {"64-bit", 0x20B, 2, 0x400, 0},
    {"32-bit with a symbol table behind its sections", 0x10B, 2, 0x400, 100},
    {"64-bit with three sections", 0x20B, 3, 0x400, 0},
};

TEST_F(PublishedSection, TheDocumentAndRecordBecomeASectionThatThePlayerFindsInTheLoadedImage)
{
    for (const SProgramShape& shape : SHAPES) {
        for (const std::string& document : {std::string(), std::string(5000, 'D') + "END"}) {
            SCOPED_TRACE(std::string(shape.Name) + ", document of " + std::to_string(document.size()) + " bytes");
            const std::string player = Folder.write("player.exe", makeProgram(shape));
            std::string error;
            const std::string published = publish(player, document, error);
            ASSERT_FALSE(published.empty()) << error;
            EXPECT_EQ(0u, published.size() % FILE_ALIGNMENT) << "the file ends at a file-alignment boundary";

            SPlayerSettingsTrailer record;
            std::vector<char> read;
            ASSERT_TRUE(readPublishedProgram(Folder.file("published.exe"), record, read, error)) << error;
            EXPECT_EQ(document, std::string(read.begin(), read.end())) << "the record stays the file's last bytes";

            const std::vector<u8> image = loadImage(published);
            SPublishedSection section;
            ASSERT_TRUE(findPublishedSection(image.data(), image.size(), section));
            EXPECT_EQ(published.size(), section.FileOffset + section.Size);
            // As the player reads it: from memory, the document by its place in the file.
            io::IReadFile* memory = io::createMemoryReadFile(const_cast<u8*>(image.data() + section.VirtualAddress),
                                                             static_cast<s32>(section.Size), "runvale", false);
            SPlayerSettingsTrailer settings;
            readSettingsTrailer(memory, settings);
            EXPECT_EQ(321, settings.WindowWidth);
            io::IReadFile* window = createDocumentWindow(memory, settings, section.FileOffset);
            ASSERT_NE(nullptr, window);
            std::string shown(static_cast<std::size_t>(window->getSize()), '\0');
            EXPECT_EQ(window->getSize(), window->read(&shown[0], window->getSize()));
            EXPECT_EQ(document, shown);
            window->drop();
            memory->drop();

            // Its player part, given as the player, publishes what the bare player does.
            const std::string again = publish(Folder.write("again.exe", published), document, error);
            EXPECT_EQ(published, again) << error;
        }
    }
}

TEST_F(PublishedSection, APlayerWithoutSectionIsNotFoundAndOneWhoseHeadersAreFullIsRefused)
{
    const std::string bare = makeProgram(SHAPES[0]);
    const std::vector<u8> image = loadImage(bare);
    SPublishedSection section;
    EXPECT_FALSE(findPublishedSection(image.data(), image.size(), section));

    const SProgramShape full = {"headers full", 0x20B, 3, 0x200, 0};
    std::string error;
    EXPECT_EQ("", publish(Folder.write("full.exe", makeProgram(full)), "DOC", error));
    EXPECT_EQ("cannot publish into " + Folder.file("full.exe") + ": its headers have no room for one more section",
              error);
    EXPECT_FALSE(std::filesystem::exists(Folder.file("published.exe")));
}

// A program's image ends where its headers say: runvale's (a Linux or a Windows program) with
// its sections and their tables, a Windows program's without what lies behind its sections;
// cut short, the image runs past its end. A table whose entries are too small for their fields
// is no header.
TEST_F(PublishedSection, AProgramsImageEndsWhereItsHeadersSay)
{
    // Read by its own path: joined to the folder's, a path without drive names the folder's drive on Windows.
    std::ifstream program(RUNVALE_PROGRAM, std::ios::binary);
    const std::string runvale{std::istreambuf_iterator<char>(program), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(runvale.empty()) << RUNVALE_PROGRAM;
    const std::string windows = makeProgram(SHAPES[1]);
    const struct
    {
        const char* Name;
        std::string Program;
        std::size_t Size;
        bool Whole;
    } cases[] = {
        {"runvale", runvale, runvale.size(), true},
        {"runvale cut short", runvale, runvale.size() / 2, false},
        {"Windows program with a symbol table", windows, windows.size(), true},
        {"Windows program cut short in its last section", windows, windows.size() - SHAPES[1].Tail - 1, false},
    };
    for (const auto& c : cases) {
        u64 end = 0;
        ASSERT_TRUE(programImageEnd(reinterpret_cast<const u8*>(c.Program.data()), c.Size, end)) << c.Name;
        EXPECT_EQ(c.Whole, end <= c.Size) << c.Name << ": " << end;
    }
    u64 end = 0;
    ASSERT_TRUE(programImageEnd(reinterpret_cast<const u8*>(windows.data()), windows.size(), end));
    EXPECT_EQ(windows.size() - SHAPES[1].Tail, end) << "the symbol table behind the sections is no part of it";

    // A 64-bit Linux program's header with one section header of 16 bytes behind it.
    std::string small(128, '\0');
    small.replace(0, 6, "\x7F" "ELF\x02\x01");
    put<u64>(small, 0x28, 64);
    put<u16>(small, 0x3A, 16);
    put<u16>(small, 0x3C, 1);
    EXPECT_FALSE(programImageEnd(reinterpret_cast<const u8*>(small.data()), small.size(), end));
}

} // namespace
