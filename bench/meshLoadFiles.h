// The model files of the mesh load benchmark, written by code: one skinned character (a
// cylinder of rings around a chain of joints that bend it over an animation) in the text and
// binary STL, OBJ, B3D and text .x forms.
#ifndef TARN_BENCH_MESH_LOAD_FILES_H
#define TARN_BENCH_MESH_LOAD_FILES_H

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace bench {

typedef std::vector<u8> FileBytes;

// Rings of Segments + 1 vertices (the seam doubled for its texture coordinates) from
// height 0 to Height; each vertex follows the two joints nearest to its ring.
struct SCharacter
{
    static const u32 Rings = 101;
    static const u32 Segments = 100;
    static const u32 Joints = 20;
    static const u32 Keys = 31;
    static constexpr f32 Height = 20.0f;

    struct SVertex
    {
        f32 Pos[3];
        f32 Normal[3];
        f32 UV[2];
    };

    // The joint below the vertex and the share of the joint above it.
    struct SInfluence
    {
        u32 Joint;
        f32 Upper;
    };

    SCharacter()
    {
        const f32 pi = 3.14159265f;
        for (u32 r = 0; r < Rings; ++r) {
            const f32 t = static_cast<f32>(r) / (Rings - 1);
            const f32 radius = 1.0f + 0.3f * std::sin(t * 6.0f * pi);
            for (u32 s = 0; s <= Segments; ++s) {
                const f32 angle = 2.0f * pi * static_cast<f32>(s) / Segments;
                const f32 c = std::cos(angle);
                const f32 n = std::sin(angle);
                Vertices.push_back({{radius * c, t * Height, radius * n}, {c, 0, n}, {static_cast<f32>(s) / Segments, t}});
                const f32 jointPlace = t * (Joints - 1);
                const u32 joint = jointPlace >= Joints - 1 ? Joints - 2 : static_cast<u32>(jointPlace);
                Influences.push_back({joint, jointPlace - static_cast<f32>(joint)});
            }
        }
        for (u32 r = 0; r + 1 < Rings; ++r) {
            for (u32 s = 0; s < Segments; ++s) {
                const u32 a = r * (Segments + 1) + s;
                const u32 b = a + Segments + 1;
                for (u32 index : {a, b, a + 1, a + 1, b, b + 1})
                    Indices.push_back(index);
            }
        }
    }

    std::vector<SVertex> Vertices;
    std::vector<SInfluence> Influences;
    std::vector<u32> Indices;
};

inline void appendText(FileBytes& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

inline void appendText(FileBytes& out, const char* format, ...)
{
    char line[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    out.insert(out.end(), line, line + length);
}

inline void appendBytes(FileBytes& out, const void* bytes, size_t count)
{
    const u8* p = static_cast<const u8*>(bytes);
    out.insert(out.end(), p, p + count);
}

inline void appendU32(FileBytes& out, u32 value)
{
    const u8 bytes[4] = {static_cast<u8>(value), static_cast<u8>(value >> 8), static_cast<u8>(value >> 16),
                         static_cast<u8>(value >> 24)};
    appendBytes(out, bytes, 4);
}

inline void appendF32(FileBytes& out, f32 value)
{
    u32 bits;
    std::memcpy(&bits, &value, 4);
    appendU32(out, bits);
}

inline void appendF32s(FileBytes& out, std::initializer_list<f32> values)
{
    for (f32 value : values)
        appendF32(out, value);
}

inline void appendZeroEnded(FileBytes& out, const char* text)
{
    appendBytes(out, text, std::strlen(text) + 1);
}

// The face normal of triangle t.
inline void faceNormal(const SCharacter& model, u32 t, f32 normal[3])
{
    const f32* a = model.Vertices[model.Indices[3 * t]].Pos;
    const f32* b = model.Vertices[model.Indices[3 * t + 1]].Pos;
    const f32* c = model.Vertices[model.Indices[3 * t + 2]].Pos;
    const f32 u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const f32 v[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
    const f32 n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const f32 length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    for (u32 i = 0; i < 3; ++i)
        normal[i] = length > 0 ? n[i] / length : 0;
}

// Indented, numbers in exponent form, as many exporters write it.
inline FileBytes textSTL(const SCharacter& model)
{
    FileBytes out;
    appendText(out, "solid character\n");
    for (u32 t = 0; t < model.Indices.size() / 3; ++t) {
        f32 n[3];
        faceNormal(model, t, n);
        appendText(out, "  facet normal %e %e %e\n    outer loop\n", n[0], n[1], n[2]);
        for (u32 corner = 0; corner < 3; ++corner) {
            const f32* p = model.Vertices[model.Indices[3 * t + corner]].Pos;
            appendText(out, "      vertex %e %e %e\n", p[0], p[1], p[2]);
        }
        appendText(out, "    endloop\n  endfacet\n");
    }
    appendText(out, "endsolid character\n");
    return out;
}

inline FileBytes binarySTL(const SCharacter& model)
{
    FileBytes out(80, 0);
    std::memcpy(out.data(), "binary character", 16);
    const u32 triangles = static_cast<u32>(model.Indices.size() / 3);
    appendU32(out, triangles);
    for (u32 t = 0; t < triangles; ++t) {
        f32 n[3];
        faceNormal(model, t, n);
        appendF32s(out, {n[0], n[1], n[2]});
        for (u32 corner = 0; corner < 3; ++corner) {
            const f32* p = model.Vertices[model.Indices[3 * t + corner]].Pos;
            appendF32s(out, {p[0], p[1], p[2]});
        }
        out.push_back(0);
        out.push_back(0);
    }
    return out;
}

inline FileBytes obj(const SCharacter& model)
{
    FileBytes out;
    appendText(out, "# character\no character\n");
    for (const SCharacter::SVertex& v : model.Vertices)
        appendText(out, "v %.6f %.6f %.6f\n", v.Pos[0], v.Pos[1], v.Pos[2]);
    for (const SCharacter::SVertex& v : model.Vertices)
        appendText(out, "vt %.6f %.6f\n", v.UV[0], v.UV[1]);
    for (const SCharacter::SVertex& v : model.Vertices)
        appendText(out, "vn %.6f %.6f %.6f\n", v.Normal[0], v.Normal[1], v.Normal[2]);
    appendText(out, "g body\ns 1\n");
    for (size_t i = 0; i < model.Indices.size(); i += 3) {
        const u32 a = model.Indices[i] + 1;
        const u32 b = model.Indices[i + 1] + 1;
        const u32 c = model.Indices[i + 2] + 1;
        appendText(out, "f %u/%u/%u %u/%u/%u %u/%u/%u\n", a, a, a, b, b, b, c, c, c);
    }
    return out;
}

// A B3D chunk: tag, then the size of the body that fill appends.
template <class Fill>
void appendB3DChunk(FileBytes& out, const char* tag, Fill fill)
{
    appendBytes(out, tag, 4);
    const size_t sizeAt = out.size();
    appendU32(out, 0);
    fill();
    const u32 size = static_cast<u32>(out.size() - sizeAt - 4);
    std::memcpy(out.data() + sizeAt, &size, 4);
}

// The rotation of joint j (w, x, y, z) at key k: a growing bend about z.
inline void jointRotation(u32 k, f32 rotation[4])
{
    const f32 half = 0.01f * static_cast<f32>(k);
    rotation[0] = std::cos(half);
    rotation[1] = 0;
    rotation[2] = 0;
    rotation[3] = std::sin(half);
}

// Every vertex names four joints, as exporters write a fixed number of influences: the two
// that move it and, with weight 0, the ones below and above them.
inline void appendB3DJoint(FileBytes& out, const SCharacter& model, u32 j)
{
    appendB3DChunk(out, "NODE", [&] {
        appendZeroEnded(out, ("joint" + std::to_string(j)).c_str());
        appendF32s(out, {0, j ? SCharacter::Height / (SCharacter::Joints - 1) : 0.0f, 0, 1, 1, 1, 1, 0, 0, 0});
        appendB3DChunk(out, "BONE", [&] {
            for (u32 v = 0; v < model.Influences.size(); ++v) {
                const SCharacter::SInfluence& influence = model.Influences[v];
                const s64 slot = static_cast<s64>(j) - influence.Joint;
                if (slot < -1 || slot > 2)
                    continue;
                appendU32(out, v);
                appendF32(out, slot == 0 ? 1.0f - influence.Upper : slot == 1 ? influence.Upper : 0.0f);
            }
        });
        appendB3DChunk(out, "KEYS", [&] {
            appendU32(out, 4);
            for (u32 k = 0; k < SCharacter::Keys; ++k) {
                f32 rotation[4];
                jointRotation(k, rotation);
                appendU32(out, k);
                appendF32s(out, {rotation[0], rotation[1], rotation[2], rotation[3]});
            }
        });
        if (j + 1 < SCharacter::Joints)
            appendB3DJoint(out, model, j + 1);
    });
}

inline FileBytes b3d(const SCharacter& model)
{
    FileBytes out;
    appendB3DChunk(out, "BB3D", [&] {
        appendU32(out, 1);
        appendB3DChunk(out, "BRUS", [&] {
            appendU32(out, 0);
            appendZeroEnded(out, "skin");
            appendF32s(out, {1, 1, 1, 1, 0});
            appendU32(out, 1);
            appendU32(out, 0);
        });
        appendB3DChunk(out, "NODE", [&] {
            appendZeroEnded(out, "character");
            appendF32s(out, {0, 0, 0, 1, 1, 1, 1, 0, 0, 0});
            appendB3DChunk(out, "MESH", [&] {
                appendU32(out, 0);
                appendB3DChunk(out, "VRTS", [&] {
                    for (u32 field : {1u, 1u, 2u})
                        appendU32(out, field);
                    for (const SCharacter::SVertex& v : model.Vertices)
                        appendF32s(out, {v.Pos[0], v.Pos[1], v.Pos[2], v.Normal[0], v.Normal[1], v.Normal[2], v.UV[0],
                                         v.UV[1]});
                });
                appendB3DChunk(out, "TRIS", [&] {
                    appendU32(out, 0);
                    for (u32 index : model.Indices)
                        appendU32(out, index);
                });
            });
            appendB3DChunk(out, "ANIM", [&] {
                appendU32(out, 0);
                appendU32(out, SCharacter::Keys);
                appendF32(out, 30.0f);
            });
            appendB3DJoint(out, model, 0);
        });
    });
    return out;
}

inline void appendXJointFrames(FileBytes& out, u32 j)
{
    appendText(out, "Frame joint%u {\n FrameTransformMatrix {\n  1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,"
                    "0.0,%f,0.0,1.0;;\n }\n",
               j, j ? SCharacter::Height / (SCharacter::Joints - 1) : 0.0f);
    if (j + 1 < SCharacter::Joints)
        appendXJointFrames(out, j + 1);
    appendText(out, "}\n");
}

// The weights of joint j, its own position undone by the offset matrix.
inline void appendXSkinWeights(FileBytes& out, const SCharacter& model, u32 j)
{
    std::vector<u32> vertices;
    std::vector<f32> weights;
    for (u32 v = 0; v < model.Influences.size(); ++v) {
        const SCharacter::SInfluence& influence = model.Influences[v];
        if (influence.Joint == j || influence.Joint + 1 == j) {
            vertices.push_back(v);
            weights.push_back(influence.Joint == j ? 1.0f - influence.Upper : influence.Upper);
        }
    }
    appendText(out, "  SkinWeights {\n   \"joint%u\";\n   %zu;\n", j, vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i)
        appendText(out, "   %u%s\n", vertices[i], i + 1 < vertices.size() ? "," : ";");
    for (size_t i = 0; i < weights.size(); ++i)
        appendText(out, "   %f%s\n", weights[i], i + 1 < weights.size() ? "," : ";");
    appendText(out, "   1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,0.0,0.0,1.0,0.0,0.0,%f,0.0,1.0;;\n  }\n",
               -SCharacter::Height * j / (SCharacter::Joints - 1));
}

// The face list of a mesh or of its normals: the count, then one triangle a line.
inline void appendXFaces(FileBytes& out, const SCharacter& model, const char* indent)
{
    const size_t faceCount = model.Indices.size() / 3;
    appendText(out, "%s%zu;\n", indent, faceCount);
    for (size_t f = 0; f < faceCount; ++f)
        appendText(out, "%s3;%u,%u,%u;%s\n", indent, model.Indices[3 * f], model.Indices[3 * f + 1],
                   model.Indices[3 * f + 2], f + 1 < faceCount ? "," : ";");
}

inline FileBytes textX(const SCharacter& model)
{
    FileBytes out;
    const size_t vertexCount = model.Vertices.size();
    const size_t faceCount = model.Indices.size() / 3;
    appendText(out, "xof 0303txt 0032\n\nFrame character {\n");
    appendXJointFrames(out, 0);
    appendText(out, " Mesh body {\n  %zu;\n", vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        const f32* p = model.Vertices[i].Pos;
        appendText(out, "  %f;%f;%f;%s\n", p[0], p[1], p[2], i + 1 < vertexCount ? "," : ";");
    }
    appendXFaces(out, model, "  ");
    appendText(out, "  MeshNormals {\n   %zu;\n", vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        const f32* n = model.Vertices[i].Normal;
        appendText(out, "   %f;%f;%f;%s\n", n[0], n[1], n[2], i + 1 < vertexCount ? "," : ";");
    }
    appendXFaces(out, model, "   ");
    appendText(out, "  }\n  MeshTextureCoords {\n   %zu;\n", vertexCount);
    for (size_t i = 0; i < vertexCount; ++i) {
        const f32* uv = model.Vertices[i].UV;
        appendText(out, "   %f;%f;%s\n", uv[0], uv[1], i + 1 < vertexCount ? "," : ";");
    }
    appendText(out, "  }\n  MeshMaterialList {\n   1;\n   %zu;\n", faceCount);
    for (size_t f = 0; f < faceCount; ++f)
        appendText(out, "   0%s\n", f + 1 < faceCount ? "," : ";");
    appendText(out, "   Material {\n    1.0;1.0;1.0;1.0;;\n    10.0;\n    1.0;1.0;1.0;;\n    0.0;0.0;0.0;;\n   }\n"
                    "  }\n  XSkinMeshHeader {\n   2;\n   6;\n   %u;\n  }\n",
               SCharacter::Joints);
    for (u32 j = 0; j < SCharacter::Joints; ++j)
        appendXSkinWeights(out, model, j);
    appendText(out, " }\n}\n");
    return out;
}

} // namespace bench
} // namespace tarn

#endif // TARN_BENCH_MESH_LOAD_FILES_H
