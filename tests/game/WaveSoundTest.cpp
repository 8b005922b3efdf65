#include "game/WaveSound.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

void putU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

void putU16(std::vector<uint8_t>& bytes, uint16_t value)
{
    bytes.push_back(static_cast<uint8_t>(value));
    bytes.push_back(static_cast<uint8_t>(value >> 8));
}

void putTag(std::vector<uint8_t>& bytes, const char* tag)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<uint8_t>(tag[i]));
}

std::vector<uint8_t> wave(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<uint8_t>& data)
{
    std::vector<uint8_t> bytes;
    putTag(bytes, "RIFF");
    putU32(bytes, static_cast<uint32_t>(36 + data.size()));
    putTag(bytes, "WAVE");
    putTag(bytes, "fmt ");
    putU32(bytes, 16);
    putU16(bytes, format);
    putU16(bytes, channels);
    putU32(bytes, rate);
    putU32(bytes, rate * channels * bits / 8);
    putU16(bytes, static_cast<uint16_t>(channels * bits / 8));
    putU16(bytes, bits);
    putTag(bytes, "data");
    putU32(bytes, static_cast<uint32_t>(data.size()));
    bytes.insert(bytes.end(), data.begin(), data.end());
    return bytes;
}

} // end anonymous namespace

TEST(WaveSound, sixteenBitMonoBecomesStereoAtTheSameRate)
{
    WaveSound sound;
    std::string refusal;
    ASSERT_TRUE(DecodeWaveSound(wave(1, 1, 22050, 16, {0x10, 0x00, 0xF0, 0xFF}), 22050, sound, refusal));
    EXPECT_EQ(sound.rate, 22050u);
    EXPECT_EQ(sound.samples, (std::vector<int16_t>{16, 16, -16, -16}));
}

TEST(WaveSound, eightBitStereoIsCentredAndUpsampled)
{
    WaveSound sound;
    std::string refusal;
    // Two frames: (128, 255) then (0, 128).
    ASSERT_TRUE(DecodeWaveSound(wave(1, 2, 22050, 8, {128, 255, 0, 128}), 44100, sound, refusal));
    ASSERT_EQ(sound.frameCount(), 4u);
    EXPECT_EQ(sound.samples[0], 0);
    EXPECT_EQ(sound.samples[1], 127 * 256);
    EXPECT_EQ(sound.samples[2], -64 * 256); // half way between the frames
    EXPECT_EQ(sound.samples[4], -128 * 256);
}

TEST(WaveSound, refusesOtherFormatsAndCutFiles)
{
    std::vector<uint8_t> longData = wave(1, 1, 22050, 16, {1, 2, 3, 4});
    longData[40] = 0xFF; // the data chunk claims far more than the file holds
    std::vector<uint8_t> cut = wave(1, 1, 22050, 16, {1, 2, 3, 4});
    cut.resize(30);
    std::vector<uint8_t> notRiff = wave(1, 1, 22050, 16, {1, 2});
    std::memcpy(notRiff.data(), "RIFX", 4);

    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"not PCM", wave(3, 1, 22050, 32, {0, 0, 0, 0})},
        {"three channels", wave(1, 3, 22050, 16, {0, 0, 0, 0, 0, 0})},
        {"24 bits", wave(1, 1, 22050, 24, {0, 0, 0})},
        {"rate 1", wave(1, 1, 1, 16, {0, 0})},
        {"data runs past the end", longData},
        {"cut in the format chunk", cut},
        {"not RIFF", notRiff},
        {"empty", {}},
    };
    for (const auto& [name, bytes] : cases)
    {
        WaveSound sound;
        std::string refusal;
        EXPECT_FALSE(DecodeWaveSound(bytes, 44100, sound, refusal)) << name;
        EXPECT_NE(refusal, "") << name;
    }
}
