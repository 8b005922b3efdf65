// Documents unpacked into folders of readable files and packed again: byte for byte for every
// document the tests make (the demo, a document of every authored node type, behaviour and
// action, panorama scenes and publish settings among them), or refused with the reason; edited
// and hand-written folders; and the errors of folders that do not pack, with nothing made of them.
#include <gtest/gtest.h>

#include "engine/device/TarnwickDevice.h"
#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/io/utfConversion.h"
#include "engine/io/wholeFilePlatform.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/meshes/IMesh.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "engine/video/IVideoDriver.h"
#include "player/actions/CVQActionHandler.h"
#include "player/actions/IVQAction.h"
#include "player/actions/actionFactory.h"
#include "player/behaviours/CQueltActionTrigger.h"
#include "player/behaviours/CQueltAnimatorAnimateTextures.h"
#include "player/behaviours/behaviourFactory.h"
#include "player/document/CQuelt3DScene.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltDocument.h"
#include "player/document/CQueltPanoramaScene.h"
#include "player/document/EDocumentChunk.h"
#include "player/document/SQueltCreationTable.h"
#include "player/nodes/CQueltMeshSceneNode.h"
#include "player/tools/CByteWriteFile.h"
#include "player/tools/demoDocument.h"
#include "player/tools/documentFile.h"
#include "player/tools/documentFolder.h"
#include "player/tools/documentFolderWork.h"

#include "fuzz/fuzzFolderReader.h"
#include "tests/player/document/sceneDocumentBytes.h"
#include "tests/player/tools/folderRoundTrip.h"
#include "tests/player/tools/stillDocument.h"
#include "tests/seedCorpus.h"
#include "tests/support/buildPaths.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <list>
#include <map>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace tarn;

namespace {

// The document's bytes as the writer writes the content.
std::vector<u8> writtenBytes(const SDocumentContent& content)
{
    CByteWriteFile* file = new CByteWriteFile();
    writeDocumentFile(file, content);
    std::vector<u8> bytes = file->getBytes();
    file->drop();
    return bytes;
}

// The bytes that write puts into a file of the test's temporary folder.
std::vector<u8> fileBytes(const std::function<void(const std::string& path)>& write)
{
    const std::string path
        = testing::TempDir() + "folder-" + std::to_string(io::wholefile::currentProcessId()) + ".qelt";
    write(path);
    std::vector<u8> bytes;
    std::string error;
    EXPECT_TRUE(readWhole(path, bytes, 1u << 30, error)) << error;
    std::remove(path.c_str());
    return bytes;
}

std::vector<u8> demoBytes(const SDemoDocumentOptions& options = SDemoDocumentOptions())
{
    return fileBytes([&](const std::string& path) {
        std::string error;
        EXPECT_TRUE(writeDemoDocument(path, options, error)) << error;
    });
}

const char PICTURE[] = "P3\n1 1\n255\n10 20 30\n";

// A document of one empty scene and a script, without publish settings.
std::vector<u8> withoutPublishSettingsBytes()
{
    folder::CWorkDevice work;
    scene::ISceneManager* manager = work.get()->getSceneManager()->createNewSceneManager(false);
    CQuelt3DScene* scene = new CQuelt3DScene(manager);
    manager->drop();
    scene->setName("bare");
    const EmbeddedFileBytes files;
    SDocumentContent content{"", {scene}, 0, &files};
    content.Script = "print(1);";
    content.WithPublishSettings = false;
    const std::vector<u8> bytes = writtenBytes(content);
    scene->drop();
    return bytes;
}

// A document whose one scene holds a node of every authored type below a dummy node, every
// behaviour on the dummy (the texture animation with two embedded pictures), and an action of
// every type in the list of its click behaviour; the script stores a variable.
std::vector<u8> everyTypeBytes()
{
    folder::CWorkDevice work;
    const SQueltCreationTable& table = work.getCreationTable();
    scene::ISceneManager* manager = work.get()->getSceneManager()->createNewSceneManager(false);
    CQuelt3DScene* scene = new CQuelt3DScene(manager);
    scene->setName("every type");
    CQueltDeserializer* none = new CQueltDeserializer(nullptr, work.get(), nullptr);
    scene::ISceneNode* holder = nullptr;
    for (u32 i = 0; i < table.NodeTypeCount; ++i) {
        IQueltSerializationSupport* stored = nullptr;
        scene::ISceneNode* parent = holder ? holder : manager->getRootSceneNode();
        scene::ISceneNode* node = table.NodeTypes[i].Create(
            SQueltNodeCreation{*none, parent, manager, static_cast<s32>(i), core::vector3df(1.5f, 2, 3)}, stored);
        node->setName(table.NodeTypes[i].Name);
        parent->addChild(node);
        node->drop();
        holder = holder ? holder : node;
    }
    none->drop();
    CVQActionHandler* list = new CVQActionHandler(nullptr, nullptr);
    for (s32 type = 0; getVQActionTypeName(type); ++type) {
        IVQAction* action = createVQAction(type, nullptr, nullptr);
        list->addAction(action);
        action->drop();
    }
    EmbeddedFileBytes files;
    for (s32 type = 100; getBehaviourTypeName(type); ++type) {
        scene::ISceneNodeAnimator* behaviour = createBehaviorAnimator(type, manager, nullptr, nullptr);
        if (type == 107)
            static_cast<scene::CQueltActionTrigger*>(behaviour)->setAction(list);
        for (const char* name : {"#red.ppm", "#blue.ppm"}) {
            auto* textures = dynamic_cast<scene::CQueltAnimatorAnimateTextures*>(behaviour);
            if (textures)
                textures->addTexture(work.get()->getVideoDriver()->addTexture(core::dimension2d<s32>(1, 1), name));
            files[name].assign(PICTURE, PICTURE + sizeof(PICTURE) - 1);
        }
        holder->addAnimator(behaviour);
        behaviour->drop();
    }
    list->drop();
    SDocumentContent content{"every type", {scene}, 0, &files, manager->getMeshCache(), "vqbSetVariable('a', 1);"};
    std::vector<u8> bytes = writtenBytes(content);
    scene->drop();
    manager->drop();
    return bytes;
}

// A document of the forms beyond the title and frame rate, 3D scenes and files the scenes name:
// a panorama scene with its picture, a chunk of every publish setting (a picture among them), and
// a sound that nothing names.
std::vector<u8> otherFormsBytes()
{
    folder::CWorkDevice work;
    EmbeddedFileBytes files;
    files["#sky.ppm"].assign(PICTURE, PICTURE + sizeof(PICTURE) - 1);
    files["#splash.ppm"] = files["#sky.ppm"];
    files["#unused.wav"] = {'R', 'I', 'F', 'F'};
    scene::ISceneManager* manager = work.get()->getSceneManager()->createNewSceneManager(false);
    CQueltPanoramaScene* scene = new CQueltPanoramaScene(manager, &work.getCreationTable());
    scene->setName("Sky");
    scene->resetContent();
    std::vector<u8>& sky = files["#sky.ppm"];
    io::IReadFile* picture = io::createMemoryReadFile(sky.data(), static_cast<s32>(sky.size()), "#sky.ppm", false);
    io::IAttributes* values = work.get()->getFileSystem()->createEmptyAttributes(work.get()->getVideoDriver());
    scene->serializeAttributes(values);
    values->setAttribute("Segments1", 12);
    values->setAttribute("ViewFlag", false);
    values->setAttribute("Texture", work.get()->getVideoDriver()->getTexture(picture));
    scene->deserializeAttributes(values);
    values->drop();
    picture->drop();
    using doctest::ByteBuilder;
    const auto window = [](s32 depth) {
        return ByteBuilder().s32le(800).s32le(600).s32le(depth).s32le(32).s32le(1).s32le(24).s32le(0).u8s({1, 0, 0, 1});
    };
    const ByteBuilder publish
        = ByteBuilder()
              .chunk(EDC_PUBLISH_WINDOW_D3D, window(4))
              .chunk(EDC_PUBLISH_VIEW_IMAGE,
                     ByteBuilder().s32le(640).s32le(480).s32le(40).s32le(1).s32le(129).str("#splash.ppm"))
              .chunk(EDC_PUBLISH_VIEW_TEXT,
                     ByteBuilder().s32le(1).s32le(2).s32le(3).s32le(4).s32le(5).str("hi").s32le(-6))
              .chunk(EDC_PUBLISH_WINDOW_GL, window(5))
              .chunk(EDC_PUBLISH_LOADING,
                     ByteBuilder().s32le(3).s32le(7).s32le(static_cast<s32>(0xFF336699u)).str("Wait"))
              .chunk(EDC_PUBLISH_APP_PACKAGE,
                     ByteBuilder().s32le(0).s32le(1).s32le(0).s32le(0).s32le(1).str("org.mine").str("Mine").str("2.1"));
    SDocumentContent content{"other forms", {scene}, 0, &files, manager->getMeshCache(), ""};
    content.ShowFrameRate = true;
    content.PublishFormat = 3;
    content.PublishChunks = publish.Data;
    content.ListedFiles = {{"#splash.ppm", EEFF_TEXTURE}, {"#unused.wav", EEFF_SOUND}};
    std::vector<u8> bytes = writtenBytes(content);
    scene->drop();
    manager->drop();
    return bytes;
}

// The XML file's text, which unpack writes in UTF-16 and edits in UTF-8, as UTF-8.
std::string textOf(const std::vector<u8>& bytes)
{
    if (bytes.size() < 2 || bytes[0] != 0xFF || bytes[1] != 0xFE)
        return std::string(bytes.begin(), bytes.end());
    std::wstring wide;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
        wide += static_cast<wchar_t>(bytes[i] | bytes[i + 1] << 8);
    return core::toUTF8(core::stringw(wide.c_str())).c_str();
}

std::vector<u8> bytesOf(const std::string& text)
{
    return std::vector<u8>(text.begin(), text.end());
}

// Sets the value of the first XML attribute called name after anchor in the file's text, written
// back in UTF-8; false when either is missing.
bool edit(FolderFiles& folder, const std::string& path, const std::string& anchor, const std::string& name,
          const std::string& value)
{
    std::string text = textOf(folder[path]);
    const std::string start = name + "=\"";
    const std::size_t at = text.find(anchor);
    const std::size_t from = at == std::string::npos ? at : text.find(start, at);
    if (from == std::string::npos)
        return false;
    const std::size_t valueStart = from + start.size();
    folder[path] = bytesOf(text.replace(valueStart, text.find('"', valueStart) - valueStart, value));
    return true;
}

// The document's scenes as loaded by the player's reader.
class CLoaded
{
public:
    explicit CLoaded(const std::vector<u8>& bytes) : Document(new CQueltDocument(Work.get(), nullptr))
    {
        Document->setCreationTable(&Work.getCreationTable());
        io::IReadFile* file = folder::createBytesFile(bytes);
        Result = Document->load(file);
        file->drop();
    }
    ~CLoaded() { Document->drop(); }

    scene::ISceneNode* find(s32 scene, const char* name) const
    {
        return Document->getScene(scene)->getSceneManager()->getSceneNodeFromName(name);
    }

    folder::CWorkDevice Work;
    CQueltDocument* Document;
    s32 Result;
};

// The document with its start scene's chunk moved behind the script's, which follows it.
std::vector<u8> startSceneBehindScript(std::vector<u8> bytes)
{
    const u8 startScene[] = {0xEC, 0x03, 4, 0, 0, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(startScene), std::end(startScene));
    const auto script = at + 10;
    EXPECT_TRUE(bytes.end() - script > 6 && script[0] == EDC_DOCUMENT_SCRIPT);
    if (bytes.end() - script > 6)
        std::rotate(at, script, script + 6 + (script[2] | script[3] << 8 | script[4] << 16));
    return bytes;
}

// The document with a top-level chunk behind the others that the player passes over.
std::vector<u8> withPassedOverChunk(std::vector<u8> bytes)
{
    const u8 chunk[] = {99, 0, 3, 0, 0, 0, 'a', 'b', 'c'};
    bytes.insert(bytes.end(), std::begin(chunk), std::end(chunk));
    return bytes;
}

// The document with every "from" in its bytes replaced by "to" of the same length.
std::vector<u8> replacedBytes(std::vector<u8> bytes, const std::string& from, const std::string& to)
{
    for (auto at = bytes.begin(); (at = std::search(at, bytes.end(), from.begin(), from.end())) != bytes.end();)
        at = std::copy(to.begin(), to.end(), at);
    return bytes;
}

// The trigger seed with a chunk the player passes over among the scene's nodes, where no object
// keeps it: inserted at the nodes chunk's start, the chunks around it grown by its size.
std::vector<u8> triggersWithChunkAmongTheNodes()
{
    std::vector<u8> bytes;
    std::string error;
    const std::string path = std::string(TARN_TEST_DATA_FOLDER) + "/fuzz/document/triggers.qelt";
    EXPECT_TRUE(readWhole(path, bytes, 1u << 20, error)) << error;
    const std::size_t documentChunk = 12, sceneChunk = 18, nodesChunk = 0x4c;
    if (bytes.size() < nodesChunk + 6 || bytes[nodesChunk] != EDC_SCENE_NODES)
        return {};
    const u8 chunk[] = {99, 0, 0, 0, 0, 0};
    for (std::size_t header : {documentChunk, sceneChunk, nodesChunk})
        bytes[header + 2] = static_cast<u8>(bytes[header + 2] + sizeof(chunk));
    bytes.insert(bytes.begin() + nodesChunk + 6, std::begin(chunk), std::end(chunk));
    return bytes;
}

// What unpack refuses of the document fuzzer's seeds, by file; the others come back whole.
const std::map<std::string, const char*> SEED_REFUSALS = {
    // Seeds of the reader's parts, not documents.
    {"actionList.qelt", "it is not a document"},
    {"badMagic.qelt", "it is not a document"},
    {"metadata.qelt", "it is not a document"},
    {"nested.qelt", "it is not a document"},
    {"nestedActionLists.qelt", "it is not a document"},
    {"skinnedMesh.qelt", "it is not a document"},
    {"vertexLayouts.qelt", "it is not a document"},
    {"gameActorsCut.qelt", "it is damaged"},
    {"wholeDocument.qelt", "it is damaged"},
};

// Every document the tests make: by the writer of documents (the demo in its forms, the still
// documents, the forms beyond the writer's defaults, the document fuzzer's seeds) and byte by
// byte. Each comes back byte for byte and unpacks again into the same folder, or is refused
// with its reason and nothing unpacked.
TEST(DocumentFolderTest, EveryDocumentTheTestsMakeComesBackByteForByteOrIsRefusedWithItsReason)
{
    struct SCase
    {
        std::string Name;
        std::vector<u8> Document;
        const char* Refusal;
    };
    SDemoDocumentOptions bare;
    bare.WithLight = false;
    bare.WithScript = false;
    using playertest::CStillDocumentWriter;
    std::vector<SCase> cases = {
        {"demo", demoBytes(), nullptr},
        {"demo without light and script", demoBytes(bare), nullptr},
        {"every type", everyTypeBytes(), nullptr},
        {"other forms", otherFormsBytes(), nullptr},
        {"still", fileBytes([](const std::string& path) { CStillDocumentWriter().writeStill(path); }), nullptr},
        {"counter", fileBytes([](const std::string& path) { CStillDocumentWriter().writeCounter(path); }), nullptr},
        {"scripted",
         fileBytes([](const std::string& path) { CStillDocumentWriter().writeScripted(path, "print(1);"); }), nullptr},
        {"without publish settings", withoutPublishSettingsBytes(), nullptr},
        {"one scene, byte by byte", doctest::oneSceneDocument(), nullptr},
        {"damaged scene", doctest::sceneDamagedDocument().Document, "it is damaged"},
        {"start scene behind the script", startSceneBehindScript(everyTypeBytes()), nullptr},
        {"a chunk the player passes over", withPassedOverChunk(withoutPublishSettingsBytes()), nullptr},
        // The engine keeps picture names in small letters; the folder keeps the document's.
        {"a picture named with capitals", replacedBytes(otherFormsBytes(), "#sky.ppm", "#Sky.ppm"), nullptr},
        // The document chunk's size differs at once.
        {"a chunk passed over among a scene's nodes", triggersWithChunkAmongTheNodes(),
         "its folder packs into other bytes from byte 14 on"},
    };
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(TARN_TEST_DATA_FOLDER) / "fuzz"
                                                                 / "document")) {
        const std::string name = entry.path().filename().u8string();
        const auto refusal = SEED_REFUSALS.find(name);
        std::vector<u8> bytes;
        std::string error;
        EXPECT_TRUE(readWhole(entry.path().u8string(), bytes, 1u << 30, error)) << error;
        cases.push_back({"seed " + name, bytes, refusal == SEED_REFUSALS.end() ? nullptr : refusal->second});
    }
    for (const SCase& document : cases) {
        SCOPED_TRACE(document.Name);
        if (!document.Refusal) {
            EXPECT_TRUE(playertest::comesBackFromItsFolder(document.Document));
            continue;
        }
        FolderFiles folder;
        std::string error;
        EXPECT_FALSE(unpackDocument(document.Document, folder, error));
        EXPECT_NE(std::string::npos, error.find(document.Refusal)) << error;
        EXPECT_TRUE(folder.empty());
    }
}

// The panorama scene's values, as the scene gives them.
std::string panoramaValue(CQueltScene* scene, const char* name)
{
    auto* panorama = dynamic_cast<CQueltPanoramaScene*>(scene);
    if (!panorama)
        return "no panorama";
    folder::CWorkDevice work;
    io::IAttributes* values = work.get()->getFileSystem()->createEmptyAttributes(work.get()->getVideoDriver());
    panorama->serializeAttributes(values);
    const std::string value = values->getAttributeAsString(name).c_str();
    values->drop();
    return value;
}

// The folder of a document whose chunks come in another order than the writer's gives that
// order, and of one without publish settings says so; without those the writer's order holds.
TEST(DocumentFolderTest, AnotherChunkOrderAndNoPublishSettingsAreGivenInDocumentXml)
{
    const struct
    {
        std::vector<u8> Document;
        const char* Shown;
        const char* NotShown;
    } cases[] = {
        {startSceneBehindScript(everyTypeBytes()), "chunks=\"1 (20 2 28 1004) 12 23\"", "publish="},
        {withoutPublishSettingsBytes(), "<document publish=\"none\" startScene=\"0\" script=\"script.js\">",
         "chunks="},
        {everyTypeBytes(), "<document title=", "chunks="},
        {withPassedOverChunk(withoutPublishSettingsBytes()),
"chunks=\"1 (2 1004 28) 12 23 99\"", "<file"},
        {withPassedOverChunk(withoutPublishSettingsBytes()), "<chunk tag=\"99\" path=\"chunks/99.bin\" />", "<file"},
    };
    for (const auto& document : cases) {
        SCOPED_TRACE(document.Shown);
        FolderFiles folder;
        std::string error;
        ASSERT_TRUE(unpackDocument(document.Document, folder, error)) << error;
        const std::string text = textOf(folder["document.xml"]);
        EXPECT_NE(std::string::npos, text.find(document.Shown)) << text;
        EXPECT_EQ(std::string::npos, text.find(document.NotShown)) << text;
    }
}

// The scene file of a scene whose chunk holds less than the writer writes gives the chunks it holds,
// which pack writes alone; without them pack writes the writer's, as with all of them.
TEST(DocumentFolderTest, AScenesChunksAreGivenWhenItHoldsLessThanTheWriterWrites)
{
    FolderFiles unpacked;
    std::string error;
    ASSERT_TRUE(unpackDocument(doctest::oneSceneDocument(), unpacked, error)) << error;
    EXPECT_NE(std::string::npos, textOf(unpacked["scenes/file.xml"]).find("<tarn_scene name=\"\" chunks=\"\" sceneExact="));
    // Every scene of the demo given all the writer's chunks packs into the demo's bytes, the
    // pictures its scenes name embedded in the same order.
    const std::vector<u8> demo = demoBytes();
    ASSERT_TRUE(unpackDocument(demo, unpacked = FolderFiles(), error)) << error;
    for (auto& file : unpacked) {
        std::string text = textOf(file.second);
        if (file.first.rfind("scenes/", 0) != 0)
            continue;
        EXPECT_EQ(std::string::npos, text.find("chunks=")) << file.first;
        const bool panorama = text.find("kind=\"panorama\"") != std::string::npos;
        file.second = bytesOf(text.replace(text.find("<tarn_scene ") + 12, 0,
                                           panorama ? "chunks=\"26 1002 1005 1006 8\" " : "chunks=\"26 1007 24 8\" "));
    }
    std::vector<u8> packedDemo;
    ASSERT_TRUE(packFolder(memoryFolderReader(unpacked), packedDemo, error)) << error;
    EXPECT_TRUE(packedDemo == demo);

    const struct
    {
        const char* Attributes;
        std::vector<u16> Tags;
    } cases[] = {
        {"", {EDC_SCENE_HEADER, EDC_SCENE_CAMERA_DEFAULTS, EDC_SCENE_SETTINGS, EDC_SCENE_NODES}},
        {" chunks=\"\"", {}},
        {" chunks=\"26 8\"", {EDC_SCENE_HEADER, EDC_SCENE_NODES}},
        {" chunks=\"8 1007\"", {EDC_SCENE_NODES, EDC_SCENE_CAMERA_DEFAULTS}},
        {" kind=\"panorama\" chunks=\"26 1006\"", {EDC_SCENE_HEADER, EDC_PANORAMA_TEXTURE}},
    };
    for (const auto& scene : cases) {
        SCOPED_TRACE(scene.Attributes);
        FolderFiles folder;
        folder["document.xml"] = bytesOf("<document><scene path=\"bare.xml\"/></document>");
        folder["bare.xml"] = bytesOf(std::string("<tarn_scene name=\"\"") + scene.Attributes + "/>");
        std::vector<u8> packed;
        ASSERT_TRUE(packFolder(memoryFolderReader(folder), packed, error)) << error;
        EXPECT_EQ(ELR_OK, CLoaded(packed).Result);
        const std::vector<std::vector<u8>> stored = folder::storedSceneContents(packed);
        std::vector<SChunkBytes> chunks;
        ASSERT_EQ(1u, stored.size());
        ASSERT_TRUE(splitChunks(stored[0], chunks));
        std::vector<u16> tags;
        for (const SChunkBytes& chunk : chunks)
            tags.push_back(chunk.Tag);
        EXPECT_EQ(scene.Tags, tags);
    }

    // A picture that only a scene of fewer chunks names is embedded.
    FolderFiles folder;
    folder["document.xml"] = bytesOf("<document><scene path=\"hall.xml\"/></document>");
    folder["hall.xml"] = bytesOf(R"(<tarn_scene name="Hall" chunks="26 8"><node type="billboard">
  <materials><attributes><texture name="Texture1" value="grey.ppm"/></attributes></materials></node></tarn_scene>)");
    folder["grey.ppm"] = bytesOf(PICTURE);
    std::vector<u8> packed;
    ASSERT_TRUE(packFolder(memoryFolderReader(folder), packed, error)) << error;
    const std::vector<folder::SEmbeddedFile> embedded = folder::readEmbeddedFiles(packed);
    ASSERT_EQ(1u, embedded.size());
    EXPECT_EQ("grey.ppm", embedded[0].Name);
}

// A picture the document names with capitals keeps its spelling in the folder, which lists it
// once, and the player finds it by the engine's lower-cased name; so does a hand-written folder's.
TEST(DocumentFolderTest, APictureNamedWithCapitalsKeepsItsSpelling)
{
    FolderFiles folder;
    std::string error;
    ASSERT_TRUE(unpackDocument(replacedBytes(otherFormsBytes(), "#sky.ppm", "#Sky.ppm"), folder, error)) << error;
    EXPECT_NE(std::string::npos, textOf(folder["scenes/Sky.xml"]).find("<texture name=\"Texture\" value=\"#Sky.ppm\" />"));
    EXPECT_EQ(std::string::npos, textOf(folder["document.xml"]).find("#sky.ppm"));

    folder.clear();
    folder["document.xml"] = bytesOf(R"(<document><scene path="sky.xml"/>
  <file name="#Grey.ppm" kind="texture" path="grey.ppm"/></document>)");
    folder["grey.ppm"] = bytesOf(PICTURE);
    folder["sky.xml"] = bytesOf(R"(<tarn_scene name="Sky" kind="panorama">
  <panorama><attributes><texture name="Texture" value="#Grey.ppm"/></attributes></panorama></tarn_scene>)");
    std::vector<u8> packed;
    ASSERT_TRUE(packFolder(memoryFolderReader(folder), packed, error)) << error;
    const std::string text(packed.begin(), packed.end());
    EXPECT_EQ(std::string::npos, text.find("#grey.ppm"));
    EXPECT_NE(text.find("#Grey.ppm"), text.rfind("#Grey.ppm"));
    CLoaded loaded(packed);
    ASSERT_EQ(ELR_OK, loaded.Result);
    EXPECT_EQ("#grey.ppm", panoramaValue(loaded.Document->getScene(0), "Texture"));
    EXPECT_EQ(1u, folder::readEmbeddedFiles(packed).size());
}

TEST(DocumentFolderTest, PanoramasPublishSettingsAndUnnamedFilesAreReadableAndEditable)
{
    FolderFiles folder;
    std::string error;
    ASSERT_TRUE(unpackDocument(otherFormsBytes(), folder, error)) << error;
    const std::string document = textOf(folder["document.xml"]);
    const std::string sky = textOf(folder["scenes/Sky.xml"]);
    for (const char* shown :
         {"frameRate=\"true\"", "<publish format=\"3\">",
          "<windowD3D values=\"800, 600, 4, 32, 1, 24, 0\" flags=\"true, false, false, true\" />",
          "<viewImage values=\"640, 480, 40, 1, 129\" texture=\"#splash.ppm\" />",
          "<viewText values=\"1, 2, 3, 4, 5\" text=\"hi\" number=\"-6\" />",
          "<loading flags=\"2\" reserved=\"7\" color=\"ff336699\" text=\"Wait\" />",
          "<appPackage values=\"0, 1, 0, 0, 1\" id=\"org.mine\" text=\"Mine\" version=\"2.1\" />",
          "<file name=\"#unused.wav\" kind=\"sound\""})
        EXPECT_NE(std::string::npos, document.find(shown)) << shown << "\n" << document;
    for (const char* shown : {"kind=\"panorama\"", "<int name=\"Segments1\" value=\"12\" />",
                              "<bool name=\"ViewFlag\" value=\"false\" />",
                              "<texture name=\"Texture\" value=\"#sky.ppm\" />"})
        EXPECT_NE(std::string::npos, sky.find(shown)) << shown << "\n" << sky;
    std::string description;
    ASSERT_TRUE(describeDocument(otherFormsBytes(), description, error)) << error;
    for (const char* listed :
         {"scene 1 (start) (panorama): Sky",
          "publish settings: format 3, windowD3D, viewImage, viewText, windowGL, loading, appPackage",
          "file: #unused.wav (sound, 4 bytes)"})
        EXPECT_NE(std::string::npos, description.find(listed)) << listed << "\n" << description;

    const char* const edits[][4] = {{"scenes/Sky.xml", "name=\"Segments1\"", "value", "20"},
                                    {"document.xml", "<loading", "text", "Hold on"},
                                    {"document.xml", "<document", "frameRate", "false"}};
    for (const auto& change : edits)
        ASSERT_TRUE(edit(folder, change[0], change[1], change[2], change[3])) << change[1];
    std::vector<u8> packed;
    ASSERT_TRUE(packFolder(memoryFolderReader(folder), packed, error)) << error;
    CLoaded loaded(packed);
    ASSERT_EQ(ELR_OK, loaded.Result);
    EXPECT_EQ("20", panoramaValue(loaded.Document->getScene(0), "Segments1"));
    EXPECT_EQ("#sky.ppm", panoramaValue(loaded.Document->getScene(0), "Texture"));
    EXPECT_STREQ("Hold on", loaded.Document->getPublishSettings().LoadingText.c_str());
    EXPECT_EQ(2, loaded.Document->getPublishSettings().Flags);
    EXPECT_EQ(3u, folder::readEmbeddedFiles(packed).size());
}

// A person's folder of the same forms, with their defaults left out.
TEST(DocumentFolderTest, AHandWrittenPanoramaAndPublishSettingsPackIntoADocumentThePlayerReads)
{
    FolderFiles folder;
    folder["document.xml"] = bytesOf(R"(<document title="Sky" frameRate="true">
  <publish><loading text="Hold on"/><viewImage values="640, 480, 40, 1, 1" texture="splash.ppm"/></publish>
  <scene path="sky.xml"/>
  <file name="#notes.wav" kind="sound" path="notes.wav"/>
</document>)");
    folder["sky.xml"] = bytesOf(R"(<tarn_scene name="Sky" kind="panorama">
  <panorama>
    <attributes><texture name="Texture" value="sky.ppm"/><int name="Segments2" value="6"/></attributes>
  </panorama>
  <node type="hotspot"/>
</tarn_scene>)");
    folder["sky.ppm"] = bytesOf(PICTURE);
    folder["splash.ppm"] = bytesOf(PICTURE);
    folder["notes.wav"] = bytesOf("RIFF");
    std::vector<u8> packed;
    std::string error;
    ASSERT_TRUE(packFolder(memoryFolderReader(folder), packed, error)) << error;
    CLoaded loaded(packed);
    ASSERT_EQ(ELR_OK, loaded.Result);
    const SPublishSettings& settings = loaded.Document->getPublishSettings();
    EXPECT_EQ(3, settings.Flags);
    EXPECT_STREQ("Hold on", settings.LoadingText.c_str());
    EXPECT_STREQ("splash.ppm", settings.ViewImageTextureName.c_str());
    auto* sky = dynamic_cast<CQueltPanoramaScene*>(loaded.Document->getScene(0));
    ASSERT_TRUE(sky);
    EXPECT_EQ(1u, sky->getHotspots().size());
    EXPECT_EQ("6", panoramaValue(sky, "Segments2"));
    EXPECT_EQ("32", panoramaValue(sky, "Segments1"));
    EXPECT_EQ("sky.ppm", panoramaValue(sky, "Texture"));
    std::vector<std::string> names;
    for (const folder::SEmbeddedFile& file : folder::readEmbeddedFiles(packed))
        names.push_back(file.Name);
    EXPECT_EQ((std::vector<std::string>{"#notes.wav", "splash.ppm", "sky.ppm"}), names);
}

// The demo's folder in the tree packs into a document that unpacks into the same folder, and it
// is what unpack makes of the demo document. The demo made on Windows differs from Linux's in
// floats its C library computes, so there the folder packs into Linux's demo instead.
TEST(DocumentFolderTest, TheDemoFolderPacksIntoTheDemoDocument)
{
    const std::string path = std::string(TARN_EXAMPLES_FOLDER) + "demo/";
    std::vector<u8> packed;
    std::string error;
    ASSERT_TRUE(packFolder(diskFolderReader(path), packed, error)) << error;
    FolderFiles unpacked;
    ASSERT_TRUE(unpackDocument(packed, unpacked, error)) << error;
    for (const auto& file : unpacked) {
        std::vector<u8> inTree;
        EXPECT_TRUE(readWhole(path + file.first, inTree, 1u << 30, error) && inTree == file.second) << file.first;
    }
#ifndef _WIN32
    EXPECT_TRUE(packed == demoBytes()) << "the demo changed: unpack runvale_demo's document into examples/demo again";
#endif
}

TEST(DocumentFolderTest, EditedAttributesWinOverTheStoredBytes)
{
    FolderFiles folder;
    std::string error;
    ASSERT_TRUE(unpackDocument(demoBytes(), folder, error)) << error;
    ASSERT_TRUE(edit(folder, "scenes/Garden.xml", "value=\"crate\"", "name=\"Position\" value", "7.5, 1.0, 2.0"));
    ASSERT_TRUE(edit(folder, "scenes/Garden.xml", "name=\"Name\" value=\"crate\"", "value", "box"));
    ASSERT_TRUE(edit(folder, "scenes/Garden.xml", "name=\"VariableName\" value=\"clicks\"", "value", "presses"));
    ASSERT_TRUE(edit(folder, "scenes/Gallery.xml", "<tarn_scene", "name=\"BackgroundColor\" value", "ff102030"));
    std::vector<u8> packed;
    ASSERT_TRUE(packFolder(memoryFolderReader(folder), packed, error)) << error;
    CLoaded loaded(packed);
    ASSERT_EQ(ELR_OK, loaded.Result);
    scene::ISceneNode* box = loaded.find(0, "box");
    ASSERT_TRUE(box);
    EXPECT_EQ(core::vector3df(7.5f, 1, 2), box->getPosition());
    EXPECT_EQ(0xFF102030u, loaded.Document->getScene(1)->getBackgroundColor().color);
    FolderFiles again;
    ASSERT_TRUE(unpackDocument(packed, again, error)) << error;
    EXPECT_NE(std::string::npos, textOf(again["scenes/Garden.xml"]).find("value=\"presses\""));
}

// A folder a person writes: two scenes, an OBJ mesh, a click that stores a variable, a key that
// switches scenes, and a script.
FolderFiles handWrittenFolder()
{
    FolderFiles folder;
    folder["document.xml"] = bytesOf(R"(<?xml version="1.0"?>
<document title="Mine" startScene="0" script="main.js">
  <scene path="scenes/hall.xml"/>
  <scene path="scenes/yard.xml"/>
  <file name="#grey.ppm" kind="texture" path="files/grey.ppm"/><file name="gone.png" kind="texture"/>
</document>
)");
    folder["main.js"] = bytesOf("print('hello');\n");
    folder["files/grey.ppm"] = bytesOf("P3\n1 1\n255\n128 128 128\n");
    folder["house.obj"] = bytesOf("v 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\nf 1 2 3\nf 1 3 4\n");
    folder["scenes/hall.xml"] = bytesOf(R"(<?xml version="1.0"?>
<tarn_scene name="Hall">
  <node type="camera">
    <attributes><string name="Name" value="eye"/><vector3d name="Position" value="0, 5, -20"/></attributes>
    <behaviour type="onKeyPress">
      <attributes><enum name="Key" value="2"/></attributes>
      <actions name="Action"><action type="switchToScene">
        <attributes><string name="Scene" value="Yard"/></attributes>
      </action></actions>
    </behaviour>
  </node>
  <node type="mesh" mesh="house.obj">
    <attributes><string name="Name" value="house"/></attributes>
    <materials><attributes><texture name="Texture1" value="#grey.ppm"/>
      <texture name="Texture2" value="gone.png"/></attributes></materials>
    <behaviour type="onClick">
      <actions name="Action">
        <action type="setOrChangeAVariable"><attributes><string name="VariableName" value="visits"/></attributes></action>
        <action type="if"><actions name="Action"><action type="quitApplication"/></actions></action>
        <action type="storeLoadVariable">
          <attributes><string name="VariableName" value="visits"/><enum name="Mode" value="Save Variable"/></attributes>
        </action>
      </actions>
    </behaviour>
  </node>
</tarn_scene>
)");
    folder["scenes/yard.xml"] = bytesOf("<tarn_scene name=\"Yard\"><node type=\"light\"/></tarn_scene>");
    return folder;
}

TEST(DocumentFolderTest, AHandWrittenFolderPacksIntoADocumentThePlayerReads)
{
    const FolderFiles folder = handWrittenFolder();
    std::vector<u8> packed;
    std::string error;
    ASSERT_TRUE(packFolder(memoryFolderReader(folder), packed, error)) << error;
    CLoaded loaded(packed);
    ASSERT_EQ(ELR_OK, loaded.Result);
    ASSERT_EQ(2, loaded.Document->getSceneCount());
    EXPECT_STREQ("print('hello');\n", loaded.Document->getScript().c_str());
    auto* house = dynamic_cast<CQueltMeshSceneNode*>(loaded.find(0, "house"));
    ASSERT_TRUE(house && house->getMesh());
    EXPECT_EQ(1u, house->getMesh()->getMeshBufferCount());
    EXPECT_EQ(6u, house->getMesh()->getMeshBuffer(0)->getIndexCount());
    EXPECT_STREQ("#grey.ppm", house->getMaterial(0).getTexture(0)->getName().c_str());
    // The picture the document names and does not hold stays missing for the player.
    EXPECT_EQ(nullptr, house->getMaterial(0).getTexture(1));
    EXPECT_EQ(1u, loaded.Document->getScene(1)->getSceneManager()->getRootSceneNode()->getChildren().size());
    // Unpacked, the folder lists the embedded texture, and the one not held by its name alone,
    // and the mesh node names its file.
    FolderFiles unpacked;
    ASSERT_TRUE(unpackDocument(packed, unpacked, error)) << error;
    EXPECT_NE(std::string::npos, textOf(unpacked["document.xml"]).find("<file name=\"gone.png\" kind=\"texture\" />"));
    const std::string hall = textOf(unpacked["scenes/Hall.xml"]);
    EXPECT_NE(std::string::npos, hall.find("<texture name=\"Texture2\" value=\"gone.png\" />"));
    EXPECT_NE(std::string::npos, hall.find("mesh=\"house.obj\""));
    EXPECT_NE(std::string::npos, hall.find("value=\"Save Variable\""));
    EXPECT_NE(std::string::npos, hall.find("type=\"switchToScene\""));
}

TEST(DocumentFolderTest, FaultsNameTheirFileAndPlaceAndNothingIsPacked)
{
    struct SCase
    {
        const char* Fault;
        std::function<void(FolderFiles&)> Break;
        const char* Message;
    };
    const auto replace = [](const char* path, const char* from, const char* to) {
        return [=](FolderFiles& folder) {
            std::string text(folder[path].begin(), folder[path].end());
            const std::size_t at = text.find(from);
            ASSERT_NE(std::string::npos, at) << from;
            folder[path] = bytesOf(text.replace(at, std::strlen(from), to));
        };
    };
    std::list<std::string> orders;
    const auto chunks = [&](const char* order) {
        orders.push_back(std::string("startScene=\"0\" chunks=\"") + order + "\"");
        return replace("document.xml", "startScene=\"0\"", orders.back().c_str());
    };
    const auto sceneChunks = [&](const char* tags) {
        orders.push_back(std::string("name=\"Yard\" chunks=\"") + tags + "\"");
        return replace("scenes/yard.xml", "name=\"Yard\"", orders.back().c_str());
    };
    std::string manyScenes = "1 (";
    for (int i = 0; i < 264; ++i)
        manyScenes += "2 ";
    manyScenes += ")";
    const SCase cases[] = {
        {"unknown node type", replace("scenes/yard.xml", "\"light\"", "\"lihgt\""),
         "scenes/yard.xml:1:25: unknown node type \"lihgt\"; nearest: light"},
        {"unknown behaviour", replace("scenes/hall.xml", "\"onClick\"", "\"onClik\""),
         "scenes/hall.xml:16:5: node \"house\": unknown behaviour \"onClik\"; nearest: onClick"},
        {"unknown action", replace("scenes/hall.xml", "\"switchToScene\"", "\"switchScene\""),
         "unknown action \"switchScene\"; nearest: switchToScene"},
        {"unknown attribute", replace("scenes/hall.xml", "name=\"Scene\"", "name=\"Scne\""),
         "node \"eye\": unknown attribute \"Scne\"; nearest: Scene"},
        {"unknown element", replace("scenes/hall.xml", "<materials>", "<materail/><materials>"),
         "scenes/hall.xml:14:5: node \"house\": unknown element <materail>; nearest: materials"},
        {"missing mesh", [](FolderFiles& folder) { folder.erase("house.obj"); }, "the folder lacks house.obj"},
        {"missing scene", [](FolderFiles& folder) { folder.erase("scenes/yard.xml"); },
         "scenes/yard.xml: the folder lacks scenes/yard.xml"},
        {"two names, one file",
         replace("document.xml", "</document>", "<file name=\"#other.ppm\" kind=\"texture\" path=\"files/grey.ppm\"/></document>"),
         "document.xml:6:1: the files \"#grey.ppm\" and \"#other.ppm\" both map to files/grey.ppm"},
        {"path out of the folder", replace("document.xml", "files/grey.ppm", "../grey.ppm"),
         "\"../grey.ppm\" is no path inside the folder"},
        {"absolute path", replace("scenes/hall.xml", "house.obj", "/etc/house.obj"),
         "\"/etc/house.obj\" is no path inside the folder"},
        {"exact not hexadecimal", replace("scenes/yard.xml", "<node type=\"light\"", "<node type=\"light\" exact=\"0g\""),
         "\"exact\" is not hexadecimal bytes"},
        {"own behaviours neither unstored nor left out",
         replace("scenes/yard.xml", "<node type=\"light\"", "<node type=\"light\" ownBehaviours=\"none\""),
         "scenes/yard.xml:1:25: \"ownBehaviours\" is \"unstored\" or left out"},
        {"a chunk the player reads among a node's behaviours",
         replace("scenes/yard.xml", "<node type=\"light\"/>", "<node type=\"light\"><chunk tag=\"9\" exact=\"\"/></node>"),
         "scenes/yard.xml:1:44: a node of type light: the chunk of tag 9 holds what the player reads; the folder gives "
         "that by its own element"},
        {"a behaviour the player makes given as a chunk",
         replace("scenes/yard.xml", "<node type=\"light\"/>",
                 "<node type=\"light\"><chunk tag=\"25\" exact=\"6b000000\"/></node>"),
         "the chunk of tag 25 holds what the player reads"},
        {"an action the player makes given as a chunk",
         replace("scenes/hall.xml", "<action type=\"quitApplication\"/>", "<chunk tag=\"30\" exact=\"0e00000000000000\"/>"),
         "the chunk of tag 30 holds what the player reads"},
        {"a chunk without its bytes", replace("scenes/hall.xml", "<action type=\"quitApplication\"/>", "<chunk tag=\"30\"/>"),
         "the chunk has no \"exact\" bytes"},
        {"a chunk's bytes not hexadecimal",
         replace("scenes/hall.xml", "<action type=\"quitApplication\"/>", "<chunk tag=\"30\" exact=\"1\"/>"),
         "\"exact\" is not hexadecimal bytes"},
        {"a list in place of its chunk with the list's own tag",
         replace("scenes/hall.xml", "<actions name=\"Action\"><action type=\"switchToScene\">",
                 "<actions name=\"Action\" tag=\"29\" exact=\"\"><action type=\"switchToScene\">"),
         "the chunk of tag 29 holds what the player reads"},
        {"a list in place of its chunk holding an action",
         replace("scenes/hall.xml", "<actions name=\"Action\"><action type=\"switchToScene\">",
                 "<actions name=\"Action\" tag=\"31\" exact=\"\"><action type=\"switchToScene\">"),
         "scenes/hall.xml:7:48: node \"eye\": <actions> stored as a chunk of tag 31 holds no <action>"},
        {"not the scene element",
         [](FolderFiles& folder) { folder["scenes/yard.xml"] = bytesOf("<scene name=\"Yard\"/>"); },
         "the first element is <scene>, not <tarn_scene>"},
        {"end tag of another element", replace("scenes/hall.xml", "</materials>", "</material>"),
         "scenes/hall.xml:15:63: </material> closes <materials>"},
        {"element left open", replace("scenes/yard.xml", "</tarn_scene>", ""),
         "scenes/yard.xml: the file ends inside <tarn_scene> of line 1, column 1"},
        {"unknown scene kind", replace("scenes/yard.xml", "name=\"Yard\"", "name=\"Yard\" kind=\"panorma\""),
         "scenes/yard.xml:1:1: unknown scene kind \"panorma\""},
        {"chunk order with a scene too few", chunks("1 (20 2 1004 28) 12 23"),
         "document.xml:2:1: the chunk order \"1 (20 2 1004 28) 12 23\": it has 1 scene chunks (2) for 2 scenes"},
        {"chunk order without publish settings", chunks("1 (2 2 1004 28) 12 23"),
         "it lacks the publish settings (20); a document without them has publish=\"none\""},
        {"chunk order without start scene", chunks("1 (20 2 2 28) 12 23"),
         "it lacks the start scene (1004), which only startScene=\"-1\" may"},
        {"chunk order without script", chunks("1 (20 2 2 1004) 12 23"), "it lacks the script (28)"},
        {"chunk order without embedded files", chunks("1 (20 2 2 1004 28) 23"), "it lacks the embedded files (12)"},
        {"chunk order, document not first", chunks("12 1 (20 2 2 1004 28) 23"), "the document's chunk 1 comes first"},
        {"chunk order, a chunk twice", chunks("1 (20 2 2 1004 28 28) 12 23"), "the document's chunk 28 comes twice"},
        {"chunk order, a chunk of no part without its bytes", chunks("1 (20 2 2 1004 28) 12 99"),
         "document.xml:2:1: the chunk order \"1 (20 2 2 1004 28) 12 99\" holds the chunks of no part above \"99\", and "
         "the <chunk> elements \"\""},
        {"chunk of no place in the order",
         replace("document.xml", "</document>", "<chunk tag=\"99\" path=\"main.js\"/></document>"),
         "document.xml:6:1: the chunk order \"\" holds the chunks of no part above \"\", and the <chunk> elements \"99\""},
        {"chunk of another tag than its place",
         [&](FolderFiles& folder) {
             chunks("1 (20 2 2 1004 28) 12 23 98")(folder);
             replace("document.xml", "</document>", "<chunk tag=\"99\" path=\"main.js\"/></document>")(folder);
         },
         "holds the chunks of no part above \"98\", and the <chunk> elements \"99\""},
        {"chunk tag not a number", replace("document.xml", "</document>", "<chunk tag=\"x\" path=\"main.js\"/></document>"),
         "document.xml:6:1: the chunk's tag \"x\" is no number from 1 to 65535"},
        {"chunk tag 0", chunks("1 (20 2 2 1004 28 0) 12 23"), "a chunk has the tag 0"},
        {"chunk order, no parentheses", chunks("1 20 2 2 1004 28 12 23"), "the document's tags are not given in ( )"},
        {"chunk order, not a tag", chunks("1 (20 2 2 1004 28) 12 x"), "'x' where a tag"},
        {"chunk order, tag too big", chunks("1 (20 2 2 1004 65536)"), "a tag is above 65535"},
        {"chunk order, too many tags", chunks(manyScenes.c_str()), "more than 264 tags"},
        {"scene chunks leaving out the nodes it holds", sceneChunks("26 1007 24"),
         "scenes/yard.xml:1:1: the scene's chunks \"26 1007 24\" leave out 8, and the scene's values of it are not "
         "those the player takes without it"},
        {"scene chunks leaving out the name it has", sceneChunks("1007 24 8"), "leave out 26"},
        {"scene chunks with the header behind", sceneChunks("1007 26 8"), "the scene's chunk 26 comes first or not at all"},
        {"scene chunks, a chunk twice", sceneChunks("26 8 8"), "the scene's chunk 8 comes twice"},
        {"scene chunks, a panorama's chunk", sceneChunks("26 1002 8"), "the scene's chunk 1002 is none of 26 1007 24 8"},
        {"scene chunks, not a tag", sceneChunks("26 8x"), "the tags are numbers below 65536, apart by spaces"},
        {"a picture spelled in two ways", replace("scenes/hall.xml", "\"gone.png\"", "\"#GREY.ppm\""),
         "scenes/hall.xml:15:51: node \"house\": the picture \"#grey.ppm\" is spelled \"#grey.ppm\" and \"#GREY.ppm\"; "
         "a document spells a picture in one way"},
        {"unknown publish value", replace("document.xml", "title=\"Mine\"", "publish=\"nothing\""),
         "document.xml:2:1: unknown publish value \"nothing\"; a document without publish settings has "
         "\"publish=\"none\"\""},
        {"title without publish settings", replace("document.xml", "title=", "publish=\"none\" title="),
         "document.xml:2:1: a document without publish settings has no title and no frame rate"},
        {"publish element without publish settings",
         [&](FolderFiles& folder) {
             replace("document.xml", "title=\"Mine\"", "publish=\"none\"")(folder);
             replace("document.xml", "</document>", "<publish/></document>")(folder);
         },
         "document.xml:6:1: <publish> is given for a document without publish settings"},
        {"unknown file kind", replace("document.xml", "kind=\"texture\"", "kind=\"textur\""),
         "document.xml:5:3: unknown file kind \"textur\"; nearest: texture"},
        {"unknown publish setting", replace("document.xml", "</document>", "<publish><loadng/></publish></document>"),
         "document.xml:6:10: unknown publish setting <loadng>; nearest: loading"},
        {"publish value of another form",
         replace("document.xml", "</document>", "<publish><windowGL values=\"1, 2\"/></publish></document>"),
         "<windowGL>: \"values\" needs 7 whole numbers with \", \" between them, not \"1, 2\""},
    };
    for (const SCase& fault : cases) {
        SCOPED_TRACE(fault.Fault);
        FolderFiles folder = handWrittenFolder();
        fault.Break(folder);
        std::vector<u8> packed;
        std::string error;
        EXPECT_FALSE(packFolder(memoryFolderReader(folder), packed, error));
        EXPECT_NE(std::string::npos, error.find(fault.Message)) << error;
        EXPECT_TRUE(packed.empty());
    }
}

TEST(DocumentFolderTest, FoldersPastTheLimitsAreRefused)
{
    std::string nested = "<tarn_scene name=\"deep\">";
    for (u32 i = 0; i < 10; ++i)
        nested += "<node type=\"dummyTransformation\">";
    for (u32 i = 0; i < 10; ++i)
        nested += "</node>";
    FolderFiles folder = handWrittenFolder();
    folder["scenes/yard.xml"] = bytesOf(nested + "</tarn_scene>");
    struct SCase
    {
        const char* Limit;
        SFolderLimits Limits;
        const char* Message;
    };
    SFolderLimits depth;
    depth.MaxDepth = 8;
    SFolderLimits nodes;
    nodes.MaxNodes = 5;
    SFolderLimits files;
    files.MaxFiles = 3;
    SFolderLimits size;
    size.MaxFileBytes = 64;
    const SCase cases[] = {{"depth", depth, "nodes nest deeper than 8"},
                           {"nodes", nodes, "more than 5 nodes"},
                           {"files", files, "the folder names more than 3 files"},
                           {"size", size, "passes the folder's size limit"}};
    for (const SCase& limit : cases) {
        SCOPED_TRACE(limit.Limit);
        std::vector<u8> packed;
        std::string error;
        EXPECT_FALSE(packFolder(memoryFolderReader(folder), packed, error, limit.Limits));
        EXPECT_NE(std::string::npos, error.find(limit.Message)) << error;
    }
    std::vector<u8> packed;
    std::string error;
    EXPECT_TRUE(packFolder(memoryFolderReader(folder), packed, error)) << error;
}

TEST(DocumentFolderTest, DocumentsThatAreNotWholeAreNotUnpacked)
{
    const std::vector<u8> demo = demoBytes();
    const std::pair<const char*, std::vector<u8>> cases[] = {
        {"it is not a document", bytesOf("not a document at all")},
        {"it is damaged", std::vector<u8>(demo.begin(), demo.begin() + static_cast<long>(demo.size() / 2))},
    };
    for (const auto& broken : cases) {
        FolderFiles folder;
        std::string error;
        EXPECT_FALSE(unpackDocument(broken.second, folder, error));
        EXPECT_NE(std::string::npos, error.find(broken.first)) << error;
        EXPECT_TRUE(folder.empty());
    }
}

// The files of the tour in docs/documents.md: each code block under a line "`mine/PATH`...".
FolderFiles tourFolder()
{
    std::ifstream page(std::string(TARN_DOCS_FOLDER) + "documents.md");
    FolderFiles folder;
    std::string path;
    std::string* block = nullptr;
    std::string text;
    for (std::string line; std::getline(page, line);) {
        if (block && line == "```") {
            folder[path] = bytesOf(*block);
            block = nullptr;
        } else if (block) {
            *block += line + "\n";
        } else if (line.rfind("`mine/", 0) == 0) {
            path = line.substr(6, line.find('`', 6) - 6);
        } else if (!path.empty() && line.rfind("```", 0) == 0) {
            text.clear();
            block = &text;
        }
    }
    return folder;
}

TEST(DocumentFolderTest, TheToursFolderPacksIntoTheDocumentItDescribes)
{
    const FolderFiles folder = tourFolder();
    ASSERT_EQ(5u, folder.size());
    std::vector<u8> packed;
    std::string error;
    ASSERT_TRUE(packFolder(memoryFolderReader(folder), packed, error)) << error;
    CLoaded loaded(packed);
    ASSERT_EQ(ELR_OK, loaded.Result);
    ASSERT_EQ(2, loaded.Document->getSceneCount());
    EXPECT_STREQ("Yard", loaded.Document->getScene(1)->getName().c_str());
    auto* house = dynamic_cast<CQueltMeshSceneNode*>(loaded.find(0, "house"));
    ASSERT_TRUE(house && house->getMesh());
    EXPECT_EQ(12u, house->getMesh()->getMeshBuffer(0)->getIndexCount());
    ASSERT_EQ(1u, house->getAnimators().size());
    EXPECT_EQ(2u, loaded.find(0, "eye")->getAnimators().size());
    EXPECT_NE(std::string::npos, std::string(loaded.Document->getScript().c_str()).find("vqbRegisterOnFrameEvent"));
    std::string description;
    ASSERT_TRUE(describeDocument(packed, description, error)) << error;
    EXPECT_NE(std::string::npos,
              description.find("actions: setOrChangeAVariable 1, setOverlayText 2, storeLoadVariable 2, switchToScene 1"))
        << description;
}

// A folder of the hand-written files on the disk, in a new folder of the test's own.
class CDiskFolder
{
public:
    // Named by the process, so that test programs running at once take folders of their own.
    CDiskFolder()
        : Base(std::filesystem::path(testing::TempDir())
               / ("folders-" + std::to_string(io::wholefile::currentProcessId())))
    {
        std::filesystem::remove_all(Base);
        std::filesystem::create_directories(Base);
    }
    ~CDiskFolder() { std::filesystem::remove_all(Base); }

    std::string path(const char* name) const { return (Base / name).u8string(); }

    const std::filesystem::path Base;
};

TEST(DocumentFolderTest, FoldersAreWrittenWholeOrNotAtAllAndReadOnlyInside)
{
    const CDiskFolder disk;
    const std::string mine = disk.path("mine");
    std::string error;
    ASSERT_TRUE(writeNewFolder(mine, handWrittenFolder(), error)) << error;
    std::vector<u8> packed;
    EXPECT_TRUE(packFolder(diskFolderReader(mine), packed, error)) << error;

    FolderFiles other;
    other["document.xml"] = bytesOf("<document/>");
    EXPECT_FALSE(writeNewFolder(mine, other, error));
    EXPECT_NE(std::string::npos, error.find("exists already")) << error;
    EXPECT_TRUE(std::filesystem::exists(disk.Base / "mine" / "house.obj"));
    EXPECT_FALSE(writeNewFolder(disk.path("no/such/parent"), other, error));
    // Only the first folder is there: no folder of a failed write is left.
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(disk.Base), std::filesystem::directory_iterator()));

#ifndef _WIN32
    // A link out of the folder, and a FIFO that no writer opens, are refused at once.
    const struct
    {
        const char* File;
        std::function<void(const std::string&)> Make;
        const char* Message;
    } cases[] = {{"house.obj",
                  [&](const std::string& path) {
                      std::ofstream(disk.Base / "outside.obj") << "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
                      std::filesystem::create_symlink(disk.Base / "outside.obj", path);
                  },
                  "the folder lacks house.obj (it leads out of the folder)"},
                 {"main.js", [](const std::string& path) { ASSERT_EQ(0, mkfifo(path.c_str(), 0600)); },
                  "the folder lacks main.js (it is not a regular file)"}};
    for (const auto& hostile : cases) {
        SCOPED_TRACE(hostile.File);
        const std::string path = (disk.Base / "mine" / hostile.File).u8string();
        const std::vector<u8> original = handWrittenFolder()[hostile.File];
        std::filesystem::remove(path);
        hostile.Make(path);
        EXPECT_FALSE(packFolder(diskFolderReader(mine), packed, error));
        EXPECT_NE(std::string::npos, error.find(hostile.Message)) << error;
        std::filesystem::remove(path);
        std::filesystem::remove(disk.Base / "outside.obj");
        ASSERT_TRUE(writeNewFolder(disk.path("scratch"), {{hostile.File, original}}, error)) << error;
        std::filesystem::rename(disk.Base / "scratch" / hostile.File, path);
        std::filesystem::remove(disk.Base / "scratch");
    }
#endif
}

#ifndef _WIN32
// A document that names a picture at a FIFO that no writer opens is read without waiting for one:
// unpack and check refuse the picture at once, as the player does, and unpack keeps its name.
TEST(DocumentFolderTest, APictureAtAFifoIsRefusedWithoutWaiting)
{
    const CDiskFolder disk;
    const std::string fifo = disk.path("sky.ppm");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0600));
    folder::CWorkDevice work;
    scene::ISceneManager* manager = work.get()->getSceneManager()->createNewSceneManager(false);
    CQueltPanoramaScene* scene = new CQueltPanoramaScene(manager);
    io::IAttributes* values = work.get()->getFileSystem()->createEmptyAttributes(work.get()->getVideoDriver());
    scene->serializeAttributes(values);
    video::IVideoDriver* driver = work.get()->getVideoDriver();
    values->setAttribute("Texture", driver->addTexture(core::dimension2d<s32>(1, 1), fifo.c_str()));
    scene->deserializeAttributes(values);
    values->drop();
    const EmbeddedFileBytes files;
    const std::vector<u8> document = writtenBytes({"fifo", {scene}, 0, &files});
    scene->drop();
    manager->drop();
    EXPECT_TRUE(playertest::comesBackFromItsFolder(document));
    FolderFiles folder;
    std::string error;
    ASSERT_TRUE(unpackDocument(document, folder, error)) << error;
    EXPECT_NE(std::string::npos,
              textOf(folder["document.xml"]).find("<file name=\"" + fifo + "\" kind=\"texture\" />"));
    std::string description;
    EXPECT_TRUE(describeDocument(document, description, error)) << error;
}
#endif

// The folder reader fuzzer's seeds, whole and cut every 97 bytes.
TEST(DocumentFolderCorpus, EverySeedAndItsCutsPackCleanly)
{
    const auto seeds = tarn::test::readSeedCorpus("folders");
    ASSERT_FALSE(seeds.empty());
    for (const auto& seed : seeds) {
        for (size_t length = 0; length < seed.size(); length += 97)
            tarn::fuzz::fuzzFolderReader(seed.data(), length);
        tarn::fuzz::fuzzFolderReader(seed.data(), seed.size());
    }
}

} // namespace
