#include "game/TgaPicture.h"

#include "tests/game/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

std::vector<uint8_t> tgaHeader(uint16_t width, uint16_t height, uint8_t bits)
{
    return {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
            static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
            static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), bits, 0};
}

std::vector<uint8_t> withPixels(std::vector<uint8_t> bytes, const std::vector<uint8_t>& pixels)
{
    bytes.insert(bytes.end(), pixels.begin(), pixels.end());
    return bytes;
}

} // end anonymous namespace

TEST(TgaPicture, readsTwentyFourBitsAsRgbInFileRowOrder)
{
    TempFolder folder;
    // Two rows of one pixel each, stored blue, green, red.
    const std::string path = folder.write("p.tga", withPixels(tgaHeader(1, 2, 24), {1, 2, 3, 4, 5, 6}));
    TgaPicture picture;
    std::string ioFault;
    ASSERT_TRUE(ReadTgaPicture(path, picture, ioFault));
    EXPECT_EQ(picture.bitsPerPixel, 24);
    EXPECT_EQ(picture.width, 1);
    EXPECT_EQ(picture.height, 2);
    EXPECT_EQ(picture.pixels, (std::vector<uint8_t>{3, 2, 1, 6, 5, 4}));
}

TEST(TgaPicture, readsThirtyTwoBitsAsRgba)
{
    TempFolder folder;
    const std::string path = folder.write("p.tga", withPixels(tgaHeader(2, 1, 32), {10, 20, 30, 40, 50, 60, 70, 80}));
    TgaPicture picture;
    std::string ioFault;
    ASSERT_TRUE(ReadTgaPicture(path, picture, ioFault));
    EXPECT_EQ(picture.pixels, (std::vector<uint8_t>{30, 20, 10, 40, 70, 60, 50, 80}));
}

TEST(TgaPicture, refusesOtherKindsAndShortFiles)
{
    const std::vector<uint8_t> pixel24 = {1, 2, 3};
    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;
    auto changed = [&](std::size_t index, uint8_t value) {
        std::vector<uint8_t> bytes = withPixels(tgaHeader(1, 1, 24), pixel24);
        bytes[index] = value;
        return bytes;
    };
    cases.push_back({"image ID", changed(0, 4)});
    cases.push_back({"colour map", changed(1, 1)});
    cases.push_back({"run-length", changed(2, 10)});
    cases.push_back({"x origin", changed(8, 1)});
    cases.push_back({"y origin", changed(10, 1)});
    cases.push_back({"16 bits", withPixels(tgaHeader(1, 1, 16), {1, 2})});
    cases.push_back({"8 bits", withPixels(tgaHeader(1, 1, 8), {1})});
    cases.push_back({"zero width", withPixels(tgaHeader(0, 1, 24), pixel24)});
    cases.push_back({"zero height", withPixels(tgaHeader(1, 0, 24), pixel24)});
    cases.push_back({"short header", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0}});
    cases.push_back({"short pixels", withPixels(tgaHeader(2, 2, 24), {1, 2, 3, 4, 5, 6})});
    cases.push_back({"huge size", withPixels(tgaHeader(65535, 65535, 32), {1, 2, 3, 4})});
    cases.push_back({"empty", {}});

    TempFolder folder;
    for (const auto& [name, bytes] : cases)
    {
        TgaPicture picture;
        std::string ioFault;
        EXPECT_FALSE(ReadTgaPicture(folder.write("bad.tga", bytes), picture, ioFault)) << name;
        EXPECT_EQ(ioFault, "") << name;
        EXPECT_TRUE(picture.pixels.empty()) << name;
    }
}

// A missing picture is only refused; one that exists but cannot be read is an I/O error that
// names the file (a folder opens on Linux, but reading it fails; Windows opens no folder).
TEST(TgaPicture, missingFileIsRefusedAndAnUnreadableOneIsAnIOError)
{
    TempFolder folder;
    TgaPicture picture;
    std::string ioFault;
    EXPECT_FALSE(ReadTgaPicture(folder.file("none.tga"), picture, ioFault));
    EXPECT_EQ(ioFault, "");

    std::filesystem::create_directories(folder.file("folder.tga"));
    EXPECT_FALSE(ReadTgaPicture(folder.file("folder.tga"), picture, ioFault));
#ifdef _WIN32
    const std::string fault = "Could not open picture ";
#else
    const std::string fault = "Could not read picture ";
#endif
    EXPECT_NE(ioFault.find(fault + folder.file("folder.tga")), std::string::npos) << ioFault;
}
