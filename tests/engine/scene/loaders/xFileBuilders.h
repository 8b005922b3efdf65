// .x files for the loader tests and the fuzz seeds: a hand-written text model and a token
// writer that builds binary files.
#ifndef TARN_TESTS_SCENE_LOADERS_X_FILE_BUILDERS_H
#define TARN_TESTS_SCENE_LOADERS_X_FILE_BUILDERS_H

#include <initializer_list>
#include <string>

#include "tests/engine/scene/modelFileBuilders.h"

namespace xfiletest {

using namespace tarn;
using scenetest::Bytes;

const char* const TextHeader = "xof 0303txt 0032\n";

// A frame "Root" holding a frame "Bone" and a quad mesh of two materials, one vertex shared
// between them; the two right corners are weighted to "Bone", which an animation lifts by
// 2 in y between frames 0 and 10.
const char* const TextModel = "xof 0303txt 0032\n"
                              "// a hand-written model\n"
                              "template Unused {\n <3D82AB43-62DA-11cf-AB39-0020AF71E433>\n DWORD count;\n}\n"
                              "Frame Root {\n"
                              " FrameTransformMatrix {\n  1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;;\n }\n"
                              " Frame Bone{\n }\n"
                              " Mesh quad {\n"
                              "  5;\n  0;0;0;,\n  1;0;0;,\n  1;1;0;,\n  0;1;0;,\n  # comment between numbers\n"
                              "  2;2;0;;\n"
                              "  2;\n  4;0,1,2,3;,\n  3;1,4,2;;\n"
                              "  MeshNormals {\n   1;\n   0;0;1;;\n   2;\n   4;0,0,0,0;,\n   3;0,0,0;;\n  }\n"
                              "  MeshTextureCoords {\n   5;\n   0;1;,\n   1;1;,\n   1;0;,\n   0;0;,\n   1;0.5;;\n  }\n"
                              "  MeshMaterialList {\n   2;\n   2;\n   0,\n   1;;\n"
                              "   Material {\n    1;0;0;1;;\n    10;\n    1;1;1;;\n    0;0;0;;\n   }\n"
                              "   Material {\n    0;0;1;1;;\n    20;\n    0;0;0;;\n    0;0;0;;\n   }\n"
                              "  }\n"
                              "  XSkinMeshHeader {\n   1;\n   1;\n   1;\n  }\n"
                              "  SkinWeights {\n   \"Bone\";\n   2;\n   1,\n   2;\n   1.0,\n   1.0;\n"
                              "   1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1;;\n  }\n"
                              " }\n"
                              "}\n"
                              "AnimationSet lift {\n"
                              " Animation {\n  {Bone}\n"
                              "  AnimationKey {\n   2;\n   2;\n   0;3;0,0,0;;,\n   10;3;0,2,0;;;\n  }\n"
                              " }\n"
                              "}\n";

// Binary tokens in file order.
class CBinaryXWriter
{
public:
    explicit CBinaryXWriter(const char* floatSize = "0032") : Double(std::string(floatSize) == "0064")
    {
        const std::string header = std::string("xof 0303bin ") + floatSize;
        Out.assign(header.begin(), header.end());
    }

    CBinaryXWriter& code(u16 value)
    {
        scenetest::put16(Out, value);
        return *this;
    }
    CBinaryXWriter& name(const std::string& text) { return textToken(1, text); }
    // A string token and the ';' code that ends it.
    CBinaryXWriter& string(const std::string& text)
    {
        textToken(2, text);
        return code(20);
    }
    CBinaryXWriter& open() { return code(10); }
    CBinaryXWriter& close() { return code(11); }
    CBinaryXWriter& object(const std::string& type, const std::string& objectName = "")
    {
        name(type);
        if (!objectName.empty())
            name(objectName);
        return open();
    }
    CBinaryXWriter& ints(std::initializer_list<u32> values)
    {
        code(6);
        scenetest::put32(Out, static_cast<u32>(values.size()));
        for (u32 value : values)
            scenetest::put32(Out, value);
        return *this;
    }
    CBinaryXWriter& floats(std::initializer_list<f64> values)
    {
        code(7);
        scenetest::put32(Out, static_cast<u32>(values.size()));
        for (f64 value : values) {
            if (Double) {
                u64 bits;
                std::memcpy(&bits, &value, 8);
                scenetest::put32(Out, static_cast<u32>(bits));
                scenetest::put32(Out, static_cast<u32>(bits >> 32));
            } else {
                scenetest::putFloat(Out, static_cast<f32>(value));
            }
        }
        return *this;
    }

    Bytes Out;

private:
    CBinaryXWriter& textToken(u16 tokenCode, const std::string& text)
    {
        code(tokenCode);
        scenetest::put32(Out, static_cast<u32>(text.size()));
        Out.insert(Out.end(), text.begin(), text.end());
        return *this;
    }

    bool Double;
};

// TextModel in binary tokens.
inline Bytes binaryModel(const char* floatSize = "0032")
{
    CBinaryXWriter x(floatSize);
    x.code(31).name("Unused").open().code(5);
    for (int i = 0; i < 16; ++i)
        x.Out.push_back(0);
    x.code(41).name("count").code(20).close();
    x.object("Frame", "Root");
    x.object("FrameTransformMatrix").floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}).close();
    x.object("Frame", "Bone").close();
    x.object("Mesh", "quad").ints({5}).floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 2, 0});
    x.ints({2, 4, 0, 1, 2, 3, 3, 1, 4, 2});
    x.object("MeshNormals").ints({1}).floats({0, 0, 1}).ints({2, 4, 0, 0, 0, 0, 3, 0, 0, 0}).close();
    x.object("MeshTextureCoords").ints({5}).floats({0, 1, 1, 1, 1, 0, 0, 0, 1, 0.5}).close();
    x.object("MeshMaterialList").ints({2, 2, 0, 1});
    x.object("Material").floats({1, 0, 0, 1, 10, 1, 1, 1, 0, 0, 0}).close();
    x.object("Material").floats({0, 0, 1, 1, 20, 0, 0, 0, 0, 0, 0}).close();
    x.close();
    x.object("XSkinMeshHeader").ints({1, 1, 1}).close();
    x.object("SkinWeights").string("Bone").ints({2, 1, 2}).floats({1, 1});
    x.floats({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}).close();
    x.close().close();
    x.object("AnimationSet", "lift").object("Animation").open().name("Bone").close();
    x.object("AnimationKey").ints({2, 2, 0, 3}).floats({0, 0, 0}).ints({10, 3}).floats({0, 2, 0}).close();
    x.close().close();
    return x.Out;
}

} // namespace xfiletest

#endif // TARN_TESTS_SCENE_LOADERS_X_FILE_BUILDERS_H
