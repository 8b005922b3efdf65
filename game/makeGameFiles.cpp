// Writes the game's pictures and sounds into the folder given on the command line:
// picture/{background,turret,poop,enemy,font}.tga and sound/{Blast,Explosion}.wav.
// Everything is drawn and synthesised here; nothing is read.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{

struct SRgba
{
    uint8_t r, g, b, a;
};

const SRgba CLEAR = {0, 0, 0, 0};

// A picture in texture coordinates: s runs along a file row, t across rows, each from 0 to
// 1; the first row in the file is t = 0.
typedef std::function<SRgba(float s, float t)> PictureFunction;

void putU16(std::vector<uint8_t>& bytes, uint32_t value)
{
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

void putU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    putU16(bytes, value & 0xFFFF);
    putU16(bytes, value >> 16);
}

bool writeFile(const fs::path& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file)
        std::fprintf(stderr, "makeGameFiles: could not write %s\n", path.string().c_str());
    return static_cast<bool>(file);
}

// Uncompressed true-colour TGA, pixels stored blue, green, red(, alpha).
bool writeTga(const fs::path& path, int width, int height, int bits, const PictureFunction& pixel)
{
    std::vector<uint8_t> bytes = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    putU16(bytes, static_cast<uint32_t>(width));
    putU16(bytes, static_cast<uint32_t>(height));
    bytes.push_back(static_cast<uint8_t>(bits));
    bytes.push_back(bits == 32 ? 8 : 0);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
        {
            const SRgba c = pixel((column + 0.5f) / width, (row + 0.5f) / height);
            bytes.insert(bytes.end(), {c.b, c.g, c.r});
            if (bits == 32)
                bytes.push_back(c.a);
        }
    return writeFile(path, bytes);
}

// ---- pictures -------------------------------------------------------------------------

SRgba background(float s, float t)
{
    const bool light = (static_cast<int>(s * 8) + static_cast<int>(t * 8)) % 2 == 0;
    const uint8_t shade = static_cast<uint8_t>(light ? 90 + 60 * t : 50 + 40 * s);
    return {static_cast<uint8_t>(shade / 2), shade, static_cast<uint8_t>(shade / 3), 255};
}

// Drawn at 30 by 30 pixels centred on the turret: x = 30t - 15 points along the gun at
// aim angle 0, y = 30s - 15 across it.
SRgba turretGun(float s, float t)
{
    const float x = 30.0f * t - 15.0f;
    const float y = 30.0f * s - 15.0f;
    if (x * x + y * y <= 49.0f)
        return x * x + y * y <= 9.0f ? SRgba{60, 70, 50, 255} : SRgba{110, 130, 80, 255};
    if (x >= 0.0f && x <= 14.5f && std::fabs(y) <= 2.2f)
        return x >= 12.0f ? SRgba{40, 40, 40, 255} : SRgba{150, 160, 120, 255};
    return CLEAR;
}

// The hull with its tracks along x (heading 0 drives to the right).
SRgba turretBody(float s, float t)
{
    const float x = 30.0f * t - 15.0f;
    const float y = 30.0f * s - 15.0f;
    if (std::fabs(x) > 14.0f)
        return CLEAR;
    if (std::fabs(y) >= 9.5f && std::fabs(y) <= 14.5f)
    {
        const bool link = static_cast<int>(std::floor((x + 14.0f) / 2.5f)) % 2 == 0;
        return link ? SRgba{50, 50, 45, 255} : SRgba{85, 85, 75, 255};
    }
    if (std::fabs(y) < 9.5f && std::fabs(x) <= 12.0f)
        return x > 9.0f ? SRgba{70, 95, 40, 255} : SRgba{95, 125, 55, 255};
    return CLEAR;
}

// A round crawler with four claws; drawn unrotated, so it is the same seen from any side.
SRgba enemyCrawler(float s, float t)
{
    const float x = 30.0f * s - 15.0f;
    const float y = 30.0f * t - 15.0f;
    const float r = std::sqrt(x * x + y * y);
    if (r <= 4.0f)
        return {255, 240, 120, 255};
    if (r <= 10.0f)
        return r <= 8.5f ? SRgba{230, 60, 40, 255} : SRgba{120, 20, 20, 255};
    const bool onDiagonal = std::fabs(std::fabs(x) - std::fabs(y)) <= 1.8f;
    if (onDiagonal && r <= 14.5f)
        return {200, 200, 200, 255};
    return CLEAR;
}

// ---- font -----------------------------------------------------------------------------

// Glyph strokes on a grid 5 points wide (x 0..4) and 7 high (y 0..6, y 6 on the baseline).
// Each point is two digits "xy"; points join into polylines, '|' starts a new one, and a
// polyline of one point is a dot. Lower case is drawn as small capitals.
struct SGlyphStrokes
{
    char character;
    const char* strokes;
};

const SGlyphStrokes GLYPHS[] = {
    {'A', "06 01 10 30 41 46|03 43"}, {'B', "06 00 30 41 42 33 03|33 44 45 36 06"},
    {'C', "41 30 10 01 05 16 36 45"}, {'D', "00 30 41 45 36 06 00"},
    {'E', "40 00 06 46|03 33"}, {'F', "40 00 06|03 33"},
    {'G', "41 30 10 01 05 16 36 45 43 23"}, {'H', "00 06|40 46|03 43"},
    {'I', "10 30|20 26|16 36"}, {'J', "40 45 36 16 05"},
    {'K', "00 06|40 03 46"}, {'L', "00 06 46"},
    {'M', "06 00 23 40 46"}, {'N', "06 00 46 40"},
    {'O', "10 30 41 45 36 16 05 01 10"}, {'P', "06 00 30 41 42 33 03"},
    {'Q', "10 30 41 45 36 16 05 01 10|24 46"}, {'R', "06 00 30 41 42 33 03|23 46"},
    {'S', "41 30 10 01 02 13 33 44 45 36 16 05"}, {'T', "00 40|20 26"},
    {'U', "00 05 16 36 45 40"}, {'V', "00 26 40"},
    {'W', "00 16 23 36 40"}, {'X', "00 46|40 06"},
    {'Y', "00 23 40|23 26"}, {'Z', "00 40 06 46"},
    {'0', "10 30 41 45 36 16 05 01 10|05 41"}, {'1', "11 20 26|16 36"},
    {'2', "01 10 30 41 42 06 46"}, {'3', "01 10 30 41 42 33 13|33 44 45 36 16 05"},
    {'4', "36 30 03 43"}, {'5', "40 00 03 33 44 45 36 06"},
    {'6', "41 30 10 01 05 16 36 45 44 33 03"}, {'7', "00 40 41 26"},
    {'8', "10 30 41 42 33 13 02 01 10|13 04 05 16 36 45 44 33"},
    {'9', "43 13 02 01 10 30 41 45 36 16 05"},
    {':', "22|25"}, {'-', "13 33"}, {'.', "26"}, {',', "25 16"}, {'!', "20 24|26"},
    {'?', "01 10 30 41 42 23 24|26"}, {'/', "06 40"}, {'\\', "00 46"},
    {'(', "30 21 25 36"}, {')', "10 21 25 16"}, {'[', "30 10 16 36"}, {']', "10 30 36 16"},
    {'+', "13 33|22 24"}, {'=', "12 32|14 34"}, {'_', "06 46"}, {'\'', "20 21"},
    {'"', "10 11|30 31"}, {'<', "41 03 45"}, {'>', "01 43 05"}, {'*', "12 34|32 14|13 33"},
    {'#', "10 16|30 36|02 42|04 44"}, {'%', "00|06 40|46"},
};

const int FONT_CELL = 16;
const int FONT_COLUMNS = 16;
const int FONT_ROWS = 8;
const int FIRST_CHARACTER = 32;

struct SPoint
{
    float x, y;
};

float distanceToSegment(SPoint p, SPoint a, SPoint b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    const float along = lengthSquared == 0.0f ? 0.0f
        : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0f, 1.0f);
    return std::hypot(p.x - (a.x + along * dx), p.y - (a.y + along * dy));
}

// Grid point to pixel within the cell; small capitals keep the lower two thirds.
SPoint gridToCell(int gx, int gy, bool smallCapital)
{
    const float y = smallCapital ? 2.0f + gy * 4.0f / 6.0f : static_cast<float>(gy);
    return {1.5f + gx * 2.0f, 2.5f + y * 2.0f};
}

std::vector<std::vector<SPoint>> parseStrokes(const char* strokes, bool smallCapital)
{
    std::vector<std::vector<SPoint>> lines(1);
    for (const char* p = strokes; *p; ++p)
    {
        if (*p == '|')
            lines.emplace_back();
        else if (p[0] >= '0' && p[0] <= '9' && p[1] >= '0' && p[1] <= '9')
        {
            lines.back().push_back(gridToCell(p[0] - '0', p[1] - '0', smallCapital));
            ++p;
        }
    }
    return lines;
}

// Coverage of one cell pixel by the glyph's strokes, about 1.6 pixels thick.
float glyphCoverage(const std::vector<std::vector<SPoint>>& lines, SPoint pixel)
{
    float nearest = 1e9f;
    for (const std::vector<SPoint>& line : lines)
    {
        if (line.size() == 1)
            nearest = std::min(nearest, distanceToSegment(pixel, line[0], line[0]));
        for (std::size_t i = 1; i < line.size(); ++i)
            nearest = std::min(nearest, distanceToSegment(pixel, line[i - 1], line[i]));
    }
    return std::clamp(1.3f - nearest, 0.0f, 1.0f);
}

const char* strokesOf(char character)
{
    for (const SGlyphStrokes& glyph : GLYPHS)
        if (glyph.character == character)
            return glyph.strokes;
    return nullptr;
}

// The sheet in top-down pixel rows; 16 glyph cells across, 8 down.
std::vector<float> fontSheet()
{
    const int width = FONT_COLUMNS * FONT_CELL;
    std::vector<float> alpha(static_cast<std::size_t>(width * FONT_ROWS * FONT_CELL), 0.0f);
    for (int glyph = 0; glyph < FONT_COLUMNS * FONT_ROWS; ++glyph)
    {
        const int code = glyph + FIRST_CHARACTER;
        const bool lower = code >= 'a' && code <= 'z';
        const char* strokes = code < 127 ? strokesOf(static_cast<char>(lower ? code - 'a' + 'A' : code)) : nullptr;
        if (!strokes)
            continue;
        const auto lines = parseStrokes(strokes, lower);
        const int left = (glyph % FONT_COLUMNS) * FONT_CELL;
        const int top = (glyph / FONT_COLUMNS) * FONT_CELL;
        for (int y = 0; y < FONT_CELL; ++y)
            for (int x = 0; x < FONT_CELL; ++x)
                alpha[static_cast<std::size_t>((top + y) * width + left + x)] = glyphCoverage(lines, {x + 0.5f, y + 0.5f});
    }
    return alpha;
}

bool writeFont(const fs::path& path)
{
    const std::vector<float> alpha = fontSheet();
    const int width = FONT_COLUMNS * FONT_CELL;
    const int height = FONT_ROWS * FONT_CELL;
    // The first file row is t = 0, the bottom of the sheet.
    return writeTga(path, width, height, 32, [&](float s, float t) {
        const int x = static_cast<int>(s * width);
        const int y = height - 1 - static_cast<int>(t * height);
        const uint8_t a = static_cast<uint8_t>(std::lround(alpha[static_cast<std::size_t>(y * width + x)] * 255.0f));
        return SRgba{255, 255, 255, a};
    });
}

// ---- sounds ---------------------------------------------------------------------------

const uint32_t SOUND_RATE = 22050;

// Deterministic noise in [-1, 1].
class Noise
{
public:
    float next()
    {
        State = State * 1664525u + 1013904223u;
        return static_cast<float>(State >> 8) / 8388608.0f - 1.0f;
    }

private:
    uint32_t State = 12345;
};

bool writeWav(const fs::path& path, const std::vector<float>& samples)
{
    std::vector<uint8_t> bytes;
    const uint32_t dataSize = static_cast<uint32_t>(samples.size() * 2);
    bytes.insert(bytes.end(), {'R', 'I', 'F', 'F'});
    putU32(bytes, 36 + dataSize);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putU32(bytes, 16);
    putU16(bytes, 1); // PCM
    putU16(bytes, 1); // mono
    putU32(bytes, SOUND_RATE);
    putU32(bytes, SOUND_RATE * 2);
    putU16(bytes, 2);
    putU16(bytes, 16);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    putU32(bytes, dataSize);
    for (float sample : samples)
        putU16(bytes, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f))));
    return writeFile(path, bytes);
}

// A short crack: a falling tone over a burst of noise, both fading fast.
std::vector<float> blast()
{
    Noise noise;
    std::vector<float> samples(SOUND_RATE / 5);
    float phase = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const float time = static_cast<float>(i) / SOUND_RATE;
        phase += 2.0f * 3.14159265f * (900.0f - 2500.0f * time) / SOUND_RATE;
        const float fade = std::exp(-time * 22.0f);
        samples[i] = fade * (0.45f * std::sin(phase) + 0.35f * noise.next());
    }
    return samples;
}

// A low rumble: smoothed noise with a slow fade.
std::vector<float> explosion()
{
    Noise noise;
    std::vector<float> samples(SOUND_RATE * 7 / 10);
    float smooth = 0.0f;
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        const float time = static_cast<float>(i) / SOUND_RATE;
        smooth += (noise.next() - smooth) * (0.25f - 0.2f * time);
        samples[i] = 2.2f * smooth * std::exp(-time * 5.0f);
    }
    return samples;
}

} // end anonymous namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: makeGameFiles <output folder>\n");
        return 2;
    }
    const fs::path folder = argv[1];
    std::error_code error;
    fs::create_directories(folder / "picture", error);
    fs::create_directories(folder / "sound", error);

    const bool written = writeTga(folder / "picture" / "background.tga", 64, 64, 24, background)
        && writeTga(folder / "picture" / "turret.tga", 32, 32, 32, turretGun)
        && writeTga(folder / "picture" / "poop.tga", 32, 32, 32, turretBody)
        && writeTga(folder / "picture" / "enemy.tga", 32, 32, 32, enemyCrawler)
        && writeFont(folder / "picture" / "font.tga")
        && writeWav(folder / "sound" / "Blast.wav", blast())
        && writeWav(folder / "sound" / "Explosion.wav", explosion());
    return written ? 0 : 1;
}
