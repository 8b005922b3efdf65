// The COLLADA writer, read back with the engine's XML reader.
#include <gtest/gtest.h>

#include <map>

#include "engine/io/ITarnXMLReader.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"
#include "tests/engine/scene/sceneTestHelpers.h"

using namespace meshfiletest;

namespace {

std::string narrow(const wchar_t* text)
{
    std::string out;
    for (; text && *text; ++text)
        out.push_back(static_cast<char>(*text));
    return out;
}

// One element of the document: its attributes and the text inside it.
struct SElement
{
    std::string Name;
    std::map<std::string, std::string> Attributes;
    std::string Text;
};

class ColladaMeshWriterTest : public ::testing::Test
{
protected:
    // The elements of the written document in document order.
    std::vector<SElement> writeAndRead(scene::IMesh* mesh)
    {
        bool ok = false;
        const Bytes written = Scene.write(scene::EMWT_COLLADA, mesh, 0, "mesh.dae", &ok);
        EXPECT_TRUE(ok);
        io::IReadFile* file = Scene.memoryFile(written, "mesh.dae");
        io::IXMLReader* reader = Scene.FileSystem->createXMLReader(file);
        file->drop();
        std::vector<SElement> elements;
        bool inside = false; // text belongs to the last element until an element ends
        while (reader->read()) {
            if (reader->getNodeType() == io::XML_NODE_ELEMENT_END)
                inside = false;
            if (reader->getNodeType() == io::XML_NODE_ELEMENT) {
                inside = !reader->isEmptyElement();
                SElement element;
                element.Name = narrow(reader->getNodeName());
                for (s32 a = 0; a < reader->getAttributeCount(); ++a)
                    element.Attributes[narrow(reader->getAttributeName(a))] = narrow(reader->getAttributeValue(a));
                elements.push_back(element);
            } else if (reader->getNodeType() == io::XML_NODE_TEXT && inside) {
                elements.back().Text += narrow(reader->getNodeData());
            }
        }
        reader->drop();
        return elements;
    }

    static std::vector<const SElement*> named(const std::vector<SElement>& elements, const std::string& name)
    {
        std::vector<const SElement*> found;
        for (const SElement& element : elements)
            if (element.Name == name)
                found.push_back(&element);
        return found;
    }

    static const SElement* withAttribute(const std::vector<SElement>& elements, const std::string& name,
                                         const std::string& value)
    {
        for (const SElement& element : elements) {
            auto it = element.Attributes.find(name);
            if (it != element.Attributes.end() && it->second == value)
                return &element;
        }
        return nullptr;
    }

    SSceneFixture Scene;
};

} // namespace

TEST_F(ColladaMeshWriterTest, AssetLibrariesAndFixedDates)
{
    scene::SMesh* mesh = sampleQuadMesh();
    mesh->getMeshBuffer(0u)->getMaterial().Shininess = 20.f;
    const std::vector<SElement> elements = writeAndRead(mesh);
    ASSERT_FALSE(elements.empty());
    EXPECT_EQ(elements[0].Name, "COLLADA");
    EXPECT_EQ(elements[0].Attributes.at("version"), "1.4.1");
    EXPECT_EQ(named(elements, "authoring_tool")[0]->Text, "Velquard");
    EXPECT_EQ(named(elements, "created")[0]->Text, "2009-01-31T00:00:00Z");
    EXPECT_EQ(named(elements, "modified")[0]->Text, "2009-01-31T00:00:00Z");
    EXPECT_EQ(withAttribute(elements, "url", "#mat0-fx")->Name, "instance_effect");
    EXPECT_TRUE(withAttribute(elements, "id", "mat0-fx"));

    std::vector<std::string> blinn;
    for (const SElement& element : elements)
        if (element.Name == "ambient" || element.Name == "diffuse" || element.Name == "emission"
            || element.Name == "specular" || element.Name == "shininess")
            blinn.push_back(element.Name);
    EXPECT_EQ(blinn, (std::vector<std::string>{"ambient", "diffuse", "emission", "specular", "shininess"}));
    EXPECT_EQ(named(elements, "color")[1]->Text, "\r\n1.0  1.0  1.0  1.0") << "white diffuse";
    EXPECT_EQ(named(elements, "float")[0]->Text, "\r\n20.000000");
    mesh->drop();
}

TEST_F(ColladaMeshWriterTest, BuffersShareSourcesAndOffsetTheirIndices)
{
    scene::SMesh* mesh = meshOfBuffers({sampleQuadBuffer<video::S3DVertex2TCoords>(),
                                        sampleQuadBuffer<video::S3DVertex>(),
                                        sampleQuadBuffer<video::S3DVertex2TCoords>()});
    mesh->getMeshBuffer(1u)->getMaterial().Wireframe = true;
    static_cast<scene::CMeshBuffer<video::S3DVertex>*>(mesh->getMeshBuffer(1u))->Indices.push_back(1);
    mesh->MeshBuffers.push_back(nullptr); // passed over

    const std::vector<SElement> elements = writeAndRead(mesh);
    EXPECT_EQ(withAttribute(elements, "id", "mesh-Pos-array")->Attributes.at("count"), "36");
    EXPECT_EQ(withAttribute(elements, "id", "mesh-TexCoord0-array")->Attributes.at("count"), "24");
    EXPECT_EQ(withAttribute(elements, "id", "mesh-Normal-array")->Attributes.at("count"), "36");
    EXPECT_EQ(withAttribute(elements, "id", "mesh-TexCoord1-array")->Attributes.at("count"), "16");
    EXPECT_EQ(withAttribute(elements, "source", "#mesh-Pos-array")->Attributes.at("stride"), "3");
    EXPECT_EQ(named(elements, "material").size(), 3u);

    const auto triangles = named(elements, "triangles");
    ASSERT_EQ(triangles.size(), 3u);
    EXPECT_EQ(triangles[1]->Attributes.at("material"), "#mat1");
    EXPECT_EQ(triangles[1]->Attributes.at("count"), "2") << "a trailing index makes no triangle";
    const auto inputs = named(elements, "input");
    ASSERT_EQ(inputs.size(), 1u + 4 + 3 + 4);
    EXPECT_EQ(inputs[1]->Attributes.at("idx"), "0");
    EXPECT_EQ(inputs[4]->Attributes.at("source"), "#mesh-TexCoord1");
    EXPECT_EQ(inputs[4]->Attributes.at("idx"), "3");

    const auto p = named(elements, "p");
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0]->Text, "0 0 0 0 1 1 1 1 2 2 2 2 0 0 0 0 2 2 2 2 3 3 3 3 ");
    EXPECT_EQ(p[1]->Text, "4 4 4 5 5 5 6 6 6 4 4 4 6 6 6 7 7 7 ");
    EXPECT_EQ(p[2]->Text.substr(0, 16), "8 8 8 4 9 9 9 5 ") << "second coordinates follow the first buffer's";

    const auto params = named(elements, "param");
    ASSERT_FALSE(params.empty());
    EXPECT_EQ(params[0]->Attributes.count("flow"), 0u);
    EXPECT_EQ(params[3]->Attributes.at("flow"), "OUT");
    mesh->MeshBuffers.erase(3);
    mesh->drop();
}

TEST_F(ColladaMeshWriterTest, MeshWithoutBuffers)
{
    scene::SMesh* mesh = new scene::SMesh();
    const std::vector<SElement> elements = writeAndRead(mesh);
    EXPECT_TRUE(named(elements, "material").empty());
    EXPECT_TRUE(named(elements, "effect").empty());
    EXPECT_TRUE(named(elements, "triangles").empty());
    EXPECT_EQ(named(elements, "float_array").size(), 3u);
    for (const SElement* array : named(elements, "float_array"))
        EXPECT_EQ(array->Attributes.at("count"), "0");
    mesh->drop();
}
