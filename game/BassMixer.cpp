#include "game/BassMixer.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>

bool ReadStreamSound(const std::string& fileName, uint32_t outputRate, WaveSound& sound)
{
    static std::set<std::string> named;
    std::string refusal;
    if (ReadWaveSound(fileName, outputRate, sound, refusal))
        return true;
    if (named.insert(refusal).second)
        std::fprintf(stderr, "%s\n", refusal.c_str());
    return false;
}

uint32_t BassMixer::addStream(WaveSound sound)
{
    SStream stream;
    stream.sound = std::move(sound);
    Streams.push_back(std::move(stream));
    return static_cast<uint32_t>(Streams.size());
}

BassMixer::SStream* BassMixer::find(uint32_t handle)
{
    return const_cast<SStream*>(static_cast<const BassMixer*>(this)->find(handle));
}

const BassMixer::SStream* BassMixer::find(uint32_t handle) const
{
    return handle == 0 || handle > Streams.size() ? nullptr : &Streams[handle - 1];
}

bool BassMixer::play(uint32_t handle, bool restart)
{
    SStream* stream = find(handle);
    if (!stream)
        return false;
    if (restart || !stream->playing)
        stream->position = 0;
    stream->playing = true;
    return true;
}

bool BassMixer::isPlaying(uint32_t handle) const
{
    const SStream* stream = find(handle);
    return stream && stream->playing;
}

void BassMixer::mix(int16_t* output, std::size_t frames)
{
    std::vector<int32_t> sum(frames * 2, 0);
    for (SStream& stream : Streams)
    {
        if (!stream.playing)
            continue;
        const std::size_t available = stream.sound.frameCount() - stream.position;
        const std::size_t count = std::min(frames, available);
        const int16_t* source = stream.sound.samples.data() + stream.position * 2;
        for (std::size_t i = 0; i < count * 2; ++i)
            sum[i] += source[i];
        stream.position += count;
        if (stream.position >= stream.sound.frameCount())
            stream.playing = false;
    }
    for (std::size_t i = 0; i < sum.size(); ++i)
        output[i] = static_cast<int16_t>(std::clamp(sum[i], -32768, 32767));
}
