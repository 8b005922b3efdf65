// The COLLADA writer, read back with the engine's XML reader and checked against the
// COLLADA 1.4.1 schema.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>

#include "engine/io/ITarnXMLReader.h"
#include "tests/engine/io/testFiles.h"
#include "tests/engine/scene/loaders/meshFileTestSupport.h"
#include "tests/engine/scene/loaders/writtenMeshFixtures.h"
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

    // The first element of that name after the given one.
    static const SElement* after(const std::vector<SElement>& elements, const SElement* from, const std::string& name)
    {
        for (const SElement* e = from + 1; e < elements.data() + elements.size(); ++e)
            if (e->Name == name)
                return e;
        return nullptr;
    }

    SSceneFixture Scene;
};

// A mesh of four quads: two with one texture, one with another, one without.
scene::SMesh* texturedMesh(video::IVideoDriver* driver)
{
    scene::SMesh* mesh = meshOfBuffers({sampleQuadBuffer<video::S3DVertex>(), sampleQuadBuffer<video::S3DVertex>(),
                                        sampleQuadBuffer<video::S3DVertex2TCoords>(),
                                        sampleQuadBuffer<video::S3DVertex>()});
    video::ITexture* wall = driver->addTexture(core::dimension2d<s32>(4, 4), "textures/wall stone.png");
    video::ITexture* grass = driver->addTexture(core::dimension2d<s32>(4, 4), "grass.bmp");
    mesh->getMeshBuffer(0u)->getMaterial().setTexture(0, wall);
    mesh->getMeshBuffer(1u)->getMaterial().setTexture(0, grass);
    mesh->getMeshBuffer(2u)->getMaterial().setTexture(0, wall);
    return mesh;
}

// Debian's COLLADA tools: their validator and the schema they ship.
const char* const VALIDATOR = "/usr/bin/opencolladavalidator";
const char* const SCHEMA = "/usr/lib/opencollada/collada_schema_1_4_1.xsd";
const char* const XMLLINT = "/usr/bin/xmllint";
const char* const XML_NAMESPACE_SCHEMA_ADDRESS = "http://www.w3.org/2001/03/xml.xsd";

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the command; its output, empty when it ended with status 0.
std::string complaints(const std::string& command, const std::filesystem::path& output)
{
    const int status = std::system((command + " > \"" + output.string() + "\" 2>&1").c_str());
    return status == 0 ? std::string() : "exit status " + std::to_string(status) + ":\n" + fileText(output);
}

// The schema as a copy that imports the xml namespace's attributes from a local schema
// instead of from the web, for a validation without network.
std::filesystem::path offlineSchema(const tarn::test::ScratchFolder& folder)
{
    std::string schema = fileText(SCHEMA);
    const std::string address = XML_NAMESPACE_SCHEMA_ADDRESS;
    const size_t at = schema.find(address);
    if (at != std::string::npos)
        schema.replace(at, address.size(), "xml.xsd");
    folder.writeFile("collada.xsd", tarn::test::bytesOf(schema));
    folder.writeFile("xml.xsd",
                     tarn::test::bytesOf("<?xml version=\"1.0\"?>\n"
                                         "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                                         "targetNamespace=\"http://www.w3.org/XML/1998/namespace\">\n"
                                         "<xs:attribute name=\"base\" type=\"xs:anyURI\"/>\n</xs:schema>\n"));
    return folder.path() / "collada.xsd";
}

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
    EXPECT_EQ(blinn, (std::vector<std::string>{"emission", "ambient", "diffuse", "specular", "shininess"}))
        << "the schema's order";
    EXPECT_EQ(named(elements, "color")[2]->Text, "\r\n1.0  1.0  1.0  1.0") << "white diffuse";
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
    EXPECT_EQ(triangles[1]->Attributes.at("material"), "mat1");
    EXPECT_EQ(triangles[1]->Attributes.at("count"), "2") << "a trailing index makes no triangle";
    const auto inputs = named(elements, "input");
    ASSERT_EQ(inputs.size(), 1u + 4 + 3 + 4);
    EXPECT_EQ(inputs[1]->Attributes.at("offset"), "0");
    EXPECT_EQ(inputs[2]->Attributes.at("set"), "0");
    EXPECT_EQ(inputs[4]->Attributes.at("source"), "#mesh-TexCoord1");
    EXPECT_EQ(inputs[4]->Attributes.at("offset"), "3");
    EXPECT_EQ(inputs[4]->Attributes.at("set"), "1");
    EXPECT_EQ(withAttribute(elements, "target", "#mat2")->Attributes.at("symbol"), "mat2");

    const auto p = named(elements, "p");
    ASSERT_EQ(p.size(), 3u);
    EXPECT_EQ(p[0]->Text, "0 0 0 0 1 1 1 1 2 2 2 2 0 0 0 0 2 2 2 2 3 3 3 3 ");
    EXPECT_EQ(p[1]->Text, "4 4 4 5 5 5 6 6 6 4 4 4 6 6 6 7 7 7 ");
    EXPECT_EQ(p[2]->Text.substr(0, 16), "8 8 8 4 9 9 9 5 ") << "second coordinates follow the first buffer's";

    mesh->MeshBuffers.erase(3);
    mesh->drop();
}

TEST_F(ColladaMeshWriterTest, MeshWithoutBuffers)
{
    scene::SMesh* mesh = new scene::SMesh();
    const std::vector<SElement> elements = writeAndRead(mesh);
    for (const char* name : {"library_materials", "library_effects", "triangles", "bind_material"})
        EXPECT_TRUE(named(elements, name).empty()) << name;
    EXPECT_EQ(named(elements, "instance_geometry").size(), 1u);
    EXPECT_EQ(named(elements, "float_array").size(), 3u);
    for (const SElement* array : named(elements, "float_array"))
        EXPECT_EQ(array->Attributes.at("count"), "0");
    mesh->drop();
}

TEST_F(ColladaMeshWriterTest, TexturesBecomeImagesThatTheEffectsSample)
{
    scene::SMesh* mesh = texturedMesh(Scene.Driver);
    const std::vector<SElement> elements = writeAndRead(mesh);
    const auto images = named(elements, "image");
    ASSERT_EQ(images.size(), 2u) << "one image per texture";
    EXPECT_EQ(images[0]->Attributes.at("id"), "img0");
    EXPECT_EQ(after(elements, images[0], "init_from")->Text, "textures/wall stone.png");
    EXPECT_EQ(after(elements, images[1], "init_from")->Text, "grass.bmp");

    struct SEffectCase
    {
        const char* Effect;
        const char* Image; // null: a diffuse colour
    };
    for (const SEffectCase& c : {SEffectCase{"mat0-fx", "img0"}, SEffectCase{"mat1-fx", "img1"},
                                 SEffectCase{"mat2-fx", "img0"}, SEffectCase{"mat3-fx", nullptr}}) {
        SCOPED_TRACE(c.Effect);
        const SElement* effect = withAttribute(elements, "id", c.Effect);
        ASSERT_TRUE(effect);
        const SElement* diffuse = after(elements, effect, "diffuse");
        const SElement* nextEffect = after(elements, effect, "effect");
        if (!c.Image) {
            EXPECT_EQ(after(elements, diffuse, "color"), diffuse + 1);
            EXPECT_TRUE(!after(elements, effect, "surface") || after(elements, effect, "surface") > nextEffect);
            continue;
        }
        const SElement* surface = after(elements, effect, "surface");
        EXPECT_EQ(after(elements, surface, "init_from")->Text, c.Image);
        EXPECT_EQ(after(elements, surface, "source")->Text, "surface");
        ASSERT_EQ(diffuse[1].Name, "texture");
        EXPECT_EQ(diffuse[1].Attributes.at("texture"), "sampler");
        EXPECT_EQ(diffuse[1].Attributes.at("texcoord"), "uv0");
    }
    EXPECT_EQ(named(elements, "bind_vertex_input")[0]->Attributes.at("semantic"), "uv0");
    EXPECT_EQ(named(elements, "instance_geometry")[0]->Attributes.at("url"), "#mesh");
    EXPECT_EQ(named(elements, "instance_visual_scene")[0]->Attributes.at("url"), "#scene");
    EXPECT_EQ(withAttribute(elements, "id", "scene")->Name, "visual_scene");
    mesh->drop();
}

TEST_F(ColladaMeshWriterTest, WritesIndicesOfEitherWidthAndVerticesWhereTheyAreDrawn)
{
    scene::SMesh* wide = meshfiletest::wideIndexQuad();
    const std::vector<SElement> wideElements = writeAndRead(wide);
    EXPECT_EQ(named(wideElements, "triangles")[0]->Attributes.at("count"), "2");
    EXPECT_EQ(named(wideElements, "p")[0]->Text, "0 0 0 1 1 1 2 2 2 0 0 0 2 2 2 3 3 3 ");
    wide->drop();

    scene::CSkinnedMesh* placed = meshfiletest::placedSkinnedQuad();
    const std::vector<SElement> placedElements = writeAndRead(placed);
    EXPECT_EQ(withAttribute(placedElements, "id", "mesh-Pos-array")->Text,
              "\r\n5.000000 0.000000 0.000000\r\n-3.000000 0.000000 0.000000\r\n"
              "-3.000000 0.000000 4.000000\r\n5.000000 0.000000 4.000000\r\n");
    EXPECT_EQ(withAttribute(placedElements, "id", "mesh-Normal-array")->Text.substr(0, 30),
              "\r\n0.000000 1.000000 0.000000\r\n");
    placed->drop();
}

TEST_F(ColladaMeshWriterTest, ValidatesAgainstTheSchema)
{
    for (const char* tool : {VALIDATOR, SCHEMA, XMLLINT})
        if (!std::filesystem::exists(tool))
            GTEST_SKIP() << tool << " is missing: scripts/install-deps.sh installs opencollada-tools and libxml2-utils";
    tarn::test::ScratchFolder folder;
    const std::filesystem::path schema = offlineSchema(folder);

    scene::SMesh* textured = texturedMesh(Scene.Driver);
    scene::SMesh* wide = meshfiletest::wideIndexQuad();
    scene::CSkinnedMesh* placed = meshfiletest::placedSkinnedQuad();
    scene::SMesh* empty = new scene::SMesh();
    const std::pair<const char*, scene::IMesh*> meshes[] = {
        {"textured.dae", textured}, {"wide.dae", wide}, {"placed.dae", placed}, {"empty.dae", empty}};
    for (const auto& m : meshes) {
        SCOPED_TRACE(m.first);
        const std::filesystem::path path = folder.path() / m.first;
        bool ok = false;
        folder.writeFile(m.first, Scene.write(scene::EMWT_COLLADA, m.second, 0, path.string().c_str(), &ok));
        EXPECT_TRUE(ok);
        const std::filesystem::path output = folder.path() / "output.txt";
        EXPECT_EQ(complaints(std::string(VALIDATOR) + " \"" + path.string() + "\"", output), "");
        EXPECT_EQ(complaints(std::string(XMLLINT) + " --noout --nonet --schema \"" + schema.string() + "\" \""
                                 + path.string() + "\"",
                             output),
                  "");
        m.second->drop();
    }
}

} // namespace
