#include "game/WaveSound.h"

#include "game/GameFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{

const uint16_t PCM_FORMAT_TAG = 1;
const uint32_t MIN_SOURCE_RATE = 1000;
const uint32_t MAX_SOURCE_RATE = 384000;
const uint32_t MAX_SECONDS = 600;

struct SWaveFormat
{
    uint16_t channels = 0;
    uint32_t rate = 0;
    uint16_t bits = 0;
};

uint32_t readU32(const uint8_t* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

uint16_t readU16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

bool refuseSound(std::string& refusal, const char* reason)
{
    refusal = reason;
    return false;
}

bool readFormat(std::string& refusal, const uint8_t* chunk, uint32_t size, SWaveFormat& format)
{
    if (size < 16)
        return refuseSound(refusal, "format chunk too short");
    if (readU16(chunk) != PCM_FORMAT_TAG)
        return refuseSound(refusal, "not PCM");
    format.channels = readU16(chunk + 2);
    format.rate = readU32(chunk + 4);
    format.bits = readU16(chunk + 14);
    if (format.channels < 1 || format.channels > 2 || (format.bits != 8 && format.bits != 16)
        || format.rate < MIN_SOURCE_RATE || format.rate > MAX_SOURCE_RATE)
        return refuseSound(refusal, "unsupported channels, bits or rate");
    return true;
}

int16_t sampleAt(const uint8_t* data, const SWaveFormat& format, std::size_t frame, int channel)
{
    const std::size_t index = frame * format.channels + static_cast<std::size_t>(channel % format.channels);
    if (format.bits == 8)
        return static_cast<int16_t>((data[index] - 128) * 256);
    return static_cast<int16_t>(readU16(data + index * 2));
}

// Linear interpolation from the file's rate to the output rate.
bool convert(std::string& refusal, const uint8_t* data, uint32_t dataSize, const SWaveFormat& format,
             uint32_t outputRate, WaveSound& sound)
{
    const std::size_t sourceFrames = dataSize / (format.channels * format.bits / 8u);
    if (sourceFrames / format.rate > MAX_SECONDS)
        return refuseSound(refusal, "sound too long");
    const std::size_t targetFrames = static_cast<std::size_t>(static_cast<uint64_t>(sourceFrames) * outputRate / format.rate);
    sound.rate = outputRate;
    sound.samples.assign(targetFrames * 2, 0);
    for (std::size_t out = 0; out < targetFrames; ++out)
    {
        const double position = static_cast<double>(out) * format.rate / outputRate;
        const std::size_t first = static_cast<std::size_t>(position);
        const std::size_t second = first + 1 < sourceFrames ? first + 1 : first;
        const double weight = position - static_cast<double>(first);
        for (int channel = 0; channel < 2; ++channel)
        {
            const double a = sampleAt(data, format, first, channel);
            const double b = sampleAt(data, format, second, channel);
            sound.samples[out * 2 + channel] = static_cast<int16_t>(a + (b - a) * weight);
        }
    }
    return true;
}

} // end anonymous namespace

bool DecodeWaveSound(const std::vector<uint8_t>& bytes, uint32_t outputRate, WaveSound& sound, std::string& refusal)
{
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return refuseSound(refusal, "not a RIFF WAVE file");
    if (outputRate < MIN_SOURCE_RATE || outputRate > MAX_SOURCE_RATE)
        return refuseSound(refusal, "unsupported output rate");

    SWaveFormat format;
    bool haveFormat = false;
    std::size_t offset = 12;
    while (bytes.size() - offset >= 8)
    {
        const uint8_t* header = bytes.data() + offset;
        const uint32_t size = readU32(header + 4);
        const uint8_t* body = header + 8;
        if (size > bytes.size() - offset - 8)
            return refuseSound(refusal, "chunk runs past the end of the file");
        if (std::memcmp(header, "fmt ", 4) == 0)
        {
            if (!readFormat(refusal, body, size, format))
                return false;
            haveFormat = true;
        }
        else if (std::memcmp(header, "data", 4) == 0)
        {
            if (!haveFormat)
                return refuseSound(refusal, "data before format");
            return convert(refusal, body, size, format, outputRate, sound);
        }
        offset += 8 + static_cast<std::size_t>(size) + (size & 1); // chunks are word-aligned
        if (offset > bytes.size())
            break;
    }
    return refuseSound(refusal, "no data chunk");
}

bool ReadWaveSound(const std::string& fileName, uint32_t outputRate, WaveSound& sound, std::string& refusal)
{
    errno = 0;
    std::ifstream file(GameFilePath(fileName), std::ios::binary);
    if (!file)
    {
        refusal = FileFault("Could not read sound", fileName);
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::string reason;
    if (DecodeWaveSound(bytes, outputRate, sound, reason))
        return true;
    refusal = "Could not read sound " + fileName + ": " + reason;
    return false;
}
