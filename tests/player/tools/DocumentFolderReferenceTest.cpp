// The reference of document folders, docs/document-folders.md, has a section for every node
// type, behaviour and action the player's factories make and for the panorama scene, and a row
// for each of their attributes with its type.
#include <gtest/gtest.h>

#include "engine/device/TarnwickDevice.h"
#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "player/actions/IVQAction.h"
#include "player/actions/actionFactory.h"
#include "player/behaviours/behaviourFactory.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltPanoramaScene.h"
#include "player/document/SQueltCreationTable.h"
#include "player/tools/documentFolderWork.h"
#include "tests/support/buildPaths.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace tarn;

namespace {

// A documented type: its attributes as "| `name` | type |", the start of their rows.
typedef std::map<std::string, std::vector<std::string>> TypeRows;

void addRows(io::IAttributes* attributes, std::vector<std::string>& rows)
{
    for (s32 i = 0; i < static_cast<s32>(attributes->getAttributeCount()); ++i) {
        const bool list = attributes->getAttributeType(i) == io::EAT_USER_POINTER_REFCOUNTED;
        rows.push_back(std::string("| `") + attributes->getAttributeName(i) + "` | "
                       + (list ? std::string("actions") : folder::toUtf8(attributes->getAttributeTypeString(i)))
                       + " |");
    }
}

// The rows every registered type needs, by section ("node", "behaviour", "action") and name.
std::map<std::string, TypeRows> registeredRows()
{
    folder::CWorkDevice work;
    io::IFileSystem* files = work.get()->getFileSystem();
    scene::ISceneManager* manager = work.get()->getSceneManager()->createNewSceneManager(false);
    std::map<std::string, TypeRows> sections;
    const SQueltCreationTable& table = work.getCreationTable();
    CQueltDeserializer* none = new CQueltDeserializer(nullptr, work.get(), nullptr);
    const auto describe = [&](const std::string& section, const std::string& name,
                              const std::function<void(io::IAttributes*)>& serialize) {
        io::IAttributes* attributes = files->createEmptyAttributes(work.get()->getVideoDriver());
        serialize(attributes);
        addRows(attributes, sections[section][name]);
        attributes->drop();
    };
    for (u32 i = 0; i < table.NodeTypeCount; ++i) {
        IQueltSerializationSupport* stored = nullptr;
        scene::ISceneNode* node = table.NodeTypes[i].Create(
            SQueltNodeCreation{*none, manager->getRootSceneNode(), manager, -1, core::vector3df()}, stored);
        describe("node", table.NodeTypes[i].Name,
                 [&](io::IAttributes* out) { folder::serializeNodeAttributes(node, out); });
        node->drop();
    }
    none->drop();
    for (s32 type = 100; getBehaviourTypeName(type); ++type) {
        scene::ISceneNodeAnimator* behaviour = createBehaviorAnimator(type, manager, nullptr, nullptr);
        describe("behaviour", getBehaviourTypeName(type), [&](io::IAttributes* out) { behaviour->serializeAttributes(out); });
        behaviour->drop();
    }
    for (s32 type = 0; getVQActionTypeName(type); ++type) {
        IVQAction* action = createVQAction(type, nullptr, nullptr);
        describe("action", getVQActionTypeName(type), [&](io::IAttributes* out) { action->serializeAttributes(out, manager); });
        action->drop();
    }
    CQueltPanoramaScene* panorama = new CQueltPanoramaScene(manager);
    describe("scene", "panorama", [&](io::IAttributes* out) { panorama->serializeAttributes(out); });
    panorama->drop();
    manager->drop();
    return sections;
}

// The page's sections: "### section `name`" headings, each with the lines below it.
std::map<std::string, TypeRows> documentedRows()
{
    std::ifstream page(std::string(TARN_DOCS_FOLDER) + "document-folders.md");
    std::map<std::string, TypeRows> sections;
    std::vector<std::string>* lines = nullptr;
    for (std::string line; std::getline(page, line);) {
        std::istringstream words(line);
        std::string hashes;
        std::string section;
        std::string name;
        if (words >> hashes >> section >> name && hashes == "###" && name.size() > 2 && name.front() == '`') {
            lines = &sections[section][name.substr(1, name.size() - 2)];
            continue;
        }
        if (line.rfind("#", 0) == 0)
            lines = nullptr;
        else if (lines)
            lines->push_back(line);
    }
    return sections;
}

TEST(DocumentFolderReference, HasASectionForEveryTypeAndARowForEachOfItsAttributes)
{
    const std::map<std::string, TypeRows> documented = documentedRows();
    std::string missing;
    for (const auto& section : registeredRows()) {
        for (const auto& type : section.second) {
            const auto found = documented.find(section.first);
            const bool hasType = found != documented.end() && found->second.count(type.first);
            if (!hasType)
                missing += "### " + section.first + " `" + type.first + "`\n";
            for (const std::string& row : type.second) {
                bool hasRow = false;
                for (const std::string& line : hasType ? found->second.at(type.first) : std::vector<std::string>())
                    hasRow = hasRow || line.rfind(row, 0) == 0;
                if (!hasRow)
                    missing += "  " + row + "\n";
            }
        }
    }
    EXPECT_EQ("", missing);
}

} // namespace
