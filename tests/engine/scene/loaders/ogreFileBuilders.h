// Ogre meshes and skeletons written byte by byte, in either byte order, for the loader tests
// and the fuzz seeds.
#ifndef TARN_TESTS_SCENE_LOADERS_OGRE_FILE_BUILDERS_H
#define TARN_TESTS_SCENE_LOADERS_OGRE_FILE_BUILDERS_H

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/tarnTypes.h"

namespace ogrefiletest {

using namespace tarn;
typedef std::vector<u8> Bytes;

// Numbers in the chosen byte order, and chunks whose length is filled in when they end.
class COgreWriter
{
public:
    explicit COgreWriter(bool bigEndian) : BigEndian(bigEndian) {}

    COgreWriter& u16(tarn::u16 value) { return put(value, 2); }
    COgreWriter& u32(tarn::u32 value) { return put(value, 4); }
    COgreWriter& f32(tarn::f32 value)
    {
        tarn::u32 bits;
        std::memcpy(&bits, &value, 4);
        return put(bits, 4);
    }
    COgreWriter& byte(u8 value)
    {
        Out.push_back(value);
        return *this;
    }
    COgreWriter& line(const std::string& text)
    {
        Out.insert(Out.end(), text.begin(), text.end());
        return byte('\n');
    }
    COgreWriter& floats(const std::vector<tarn::f32>& values)
    {
        for (tarn::f32 value : values)
            f32(value);
        return *this;
    }
    // Starts a chunk; end() writes its whole length, header included.
    COgreWriter& begin(tarn::u16 id)
    {
        Open.push_back(Out.size());
        return u16(id).u32(0);
    }
    COgreWriter& end()
    {
        const size_t start = Open.back();
        Open.pop_back();
        const tarn::u32 length = static_cast<tarn::u32>(Out.size() - start);
        for (int i = 0; i < 4; ++i)
            Out[start + 2 + i] = static_cast<u8>(length >> (BigEndian ? 8 * (3 - i) : 8 * i));
        return *this;
    }

    Bytes Out;

private:
    COgreWriter& put(tarn::u32 value, int size)
    {
        for (int i = 0; i < size; ++i) {
            const int shift = BigEndian ? 8 * (size - 1 - i) : 8 * i;
            Out.push_back(static_cast<u8>(value >> shift));
        }
        return *this;
    }

    bool BigEndian;
    std::vector<size_t> Open;
};

struct SOgreBoneAssignment
{
    tarn::u32 Vertex;
    tarn::u16 Bone;
    tarn::f32 Weight;
};

// One submesh with its own geometry: positions, normals and one or two texture coordinate
// sets in a single interleaved buffer.
struct SOgreMeshRecipe
{
    bool BigEndian = false;
    std::string Version = "[MeshSerializer_v1.41]";
    std::string Material = "Red";
    std::vector<tarn::f32> Positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    std::vector<tarn::f32> Normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    // Two floats per vertex per set.
    std::vector<std::vector<tarn::f32>> TexCoordSets = {{0, 0, 1, 0, 1, 1, 0, 1}};
    std::vector<tarn::u32> Indices = {0, 1, 2, 0, 2, 3};
    bool Indices32Bit = false;
    std::vector<SOgreBoneAssignment> BoneAssignments;
    // Empty: no link chunk, so the loader looks for a skeleton of the mesh's own name.
    std::string SkeletonLink;
    bool UnknownChunk = false;
    // -1: the number of positions.
    tarn::s32 VertexCount = -1;
};

inline Bytes buildOgreMesh(const SOgreMeshRecipe& recipe)
{
    const tarn::u32 vertices = static_cast<tarn::u32>(recipe.Positions.size() / 3);
    COgreWriter w(recipe.BigEndian);
    w.u16(0x1000).line(recipe.Version);
    w.begin(0x3000).byte(0);
    if (recipe.UnknownChunk)
        w.begin(0x8000).u32(0xDEADBEEF).f32(7).end();
    w.begin(0x4000).line(recipe.Material).byte(0).u32(static_cast<tarn::u32>(recipe.Indices.size()));
    w.byte(recipe.Indices32Bit ? 1 : 0);
    for (tarn::u32 index : recipe.Indices) {
        if (recipe.Indices32Bit)
            w.u32(index);
        else
            w.u16(static_cast<tarn::u16>(index));
    }
    w.begin(0x4010).u16(4).end();
    w.begin(0x5000).u32(recipe.VertexCount < 0 ? vertices : static_cast<tarn::u32>(recipe.VertexCount));
    w.begin(0x5100);
    tarn::u16 offset = 0;
    w.begin(0x5110).u16(0).u16(2).u16(1).u16(offset).u16(0).end();
    offset += 12;
    w.begin(0x5110).u16(0).u16(2).u16(4).u16(offset).u16(0).end();
    offset += 12;
    for (size_t set = 0; set < recipe.TexCoordSets.size(); ++set) {
        w.begin(0x5110).u16(0).u16(1).u16(7).u16(offset).u16(static_cast<tarn::u16>(set)).end();
        offset += 8;
    }
    w.end();
    w.begin(0x5200).u16(0).u16(offset);
    w.begin(0x5210);
    for (tarn::u32 v = 0; v < vertices; ++v) {
        w.floats({recipe.Positions[3 * v], recipe.Positions[3 * v + 1], recipe.Positions[3 * v + 2]});
        w.floats({recipe.Normals[3 * v], recipe.Normals[3 * v + 1], recipe.Normals[3 * v + 2]});
        for (const std::vector<tarn::f32>& set : recipe.TexCoordSets)
            w.floats({set[2 * v], set[2 * v + 1]});
    }
    w.end().end();
    w.end();
    for (const SOgreBoneAssignment& a : recipe.BoneAssignments)
        w.begin(0x4100).u32(a.Vertex).u16(a.Bone).f32(a.Weight).end();
    w.end();
    if (!recipe.SkeletonLink.empty())
        w.begin(0x6000).line(recipe.SkeletonLink).end();
    w.begin(0x9000).floats({0, 0, 0, 1, 1, 0, 1.5f}).end();
    w.end();
    return w.Out;
}

// The recipe's mesh with its mesh chunk repeated, chunks times in all.
inline Bytes buildOgreMeshChunks(const SOgreMeshRecipe& recipe, tarn::u32 chunks)
{
    Bytes bytes = buildOgreMesh(recipe);
    const Bytes chunk(bytes.begin() + 2 + recipe.Version.size() + 1, bytes.end());
    for (tarn::u32 i = 1; i < chunks; ++i)
        bytes.insert(bytes.end(), chunk.begin(), chunk.end());
    return bytes;
}

struct SOgreKeyframe
{
    tarn::f32 Time;
    std::vector<tarn::f32> Orientation; // x, y, z, w
    std::vector<tarn::f32> Position;
};

struct SOgreTrack
{
    tarn::u16 Bone;
    std::vector<SOgreKeyframe> Keyframes;
};

struct SOgreAnimationSpec
{
    std::string Name;
    tarn::f32 Length;
    std::vector<SOgreTrack> Tracks;
};

// Two bones, "Root" and its child "Tip", and the given animations.
inline Bytes buildOgreSkeleton(bool bigEndian, const std::vector<SOgreAnimationSpec>& animations)
{
    COgreWriter w(bigEndian);
    w.u16(0x1000).line("[Serializer_v1.10]");
    w.begin(0x2000).line("Root").u16(0).floats({0, 0, 0}).floats({0, 0, 0, 1}).end();
    w.begin(0x2000).line("Tip").u16(1).floats({1, 0, 0}).floats({0, 0, 0, 1}).floats({2, 2, 2}).end();
    w.begin(0x3000).u16(1).u16(0).end();
    for (const SOgreAnimationSpec& animation : animations) {
        w.begin(0x4000).line(animation.Name).f32(animation.Length);
        for (const SOgreTrack& track : animation.Tracks) {
            w.begin(0x4100).u16(track.Bone);
            for (const SOgreKeyframe& key : track.Keyframes)
                w.begin(0x4110).f32(key.Time).floats(key.Orientation).floats(key.Position).end();
            w.end();
        }
        w.end();
    }
    return w.Out;
}

// Animations of 2 and 1.5 seconds moving "Tip" up by 1 between 0 and 1 s of the first.
inline std::vector<SOgreAnimationSpec> twoAnimations()
{
    return {{"lift", 2.0f, {{1, {{0, {0, 0, 0, 1}, {0, 0, 0}}, {1, {0, 0, 0, 1}, {0, 1, 0}}}}}},
            {"wave", 1.5f, {{1, {{0.5f, {0, 0, 0, 1}, {0, 0, 1}}}}}}};
}

const char* const SampleMaterialScript = "// materials of the sample meshes\n"
                                         "material Red\n{\n technique\n {\n  pass\n  {\n"
                                         "   diffuse 1 0 0\n   specular 1 1 1 20\n   scene_blend add\n"
                                         "   texture_unit\n   {\n    texture \"red texture.png\"\n   }\n"
                                         "  }\n }\n}\n";

} // namespace ogrefiletest

#endif // TARN_TESTS_SCENE_LOADERS_OGRE_FILE_BUILDERS_H
