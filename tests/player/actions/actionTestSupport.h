// Helpers of the action tests and of the tests of behaviours that hold action lists: a
// control interface that records what actions ask of the player and keeps variables,
// editor services that hand it out, and builders of action lists and their bytes.
#ifndef TESTS_PLAYER_ACTIONS_ACTION_TEST_SUPPORT_H
#define TESTS_PLAYER_ACTIONS_ACTION_TEST_SUPPORT_H

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "player/actions/CVQActionHandler.h"
#include "player/actions/IVQAction.h"
#include "player/document/CMorvikServices.h"
#include "player/document/CQueltVariable.h"
#include "player/document/IVQControlInterface.h"
#include "tests/player/document/documentTestSupport.h"

namespace actiontest {

using namespace tarn;

// Records the player requests; keeps variables by exact name.
class CRecordingControlInterface : public IVQControlInterface
{
public:
    ~CRecordingControlInterface() override
    {
        for (auto& entry : Variables)
            entry.second->drop();
    }

    void switchToScene(const char* sceneName) override { SwitchedTo.push_back(sceneName); }
    void reloadScene(const char* sceneName) override { Reloaded.push_back(sceneName); }
    void setActiveCamera(scene::ICameraSceneNode* camera) override { ActiveCameras.push_back(camera); }
    IVQVariable* getVariable(const char* name, bool createIfMissing) override
    {
        auto found = Variables.find(name);
        if (found == Variables.end()) {
            if (!createIfMissing)
                return nullptr;
            CQueltVariable* variable = new CQueltVariable();
            variable->setName(name);
            found = Variables.emplace(name, variable).first;
        }
        found->second->grab();
        return found->second;
    }
    void onVariableChanged(IVQVariable* variable) override { Changed.push_back(variable->getName()); }
    IScriptEngine* getScriptEngine() override { return ScriptEngine; }
    void storeOrLoadVariable(IVQVariable* variable, bool load) override
    {
        if (load) {
            auto stored = Stored.find(variable->getName());
            if (stored != Stored.end())
                variable->setString(stored->second.c_str());
        } else {
            Stored[variable->getName()] = variable->getString();
        }
    }

    void requestEnd() override { ++EndRequests; }

    // A variable holding the text, created when missing.
    void setText(const char* name, const char* text)
    {
        IVQVariable* variable = getVariable(name, true);
        variable->setString(text);
        variable->drop();
    }
    bool hasVariable(const char* name) const { return Variables.count(name) != 0; }
    IVQVariable* variable(const char* name) { return Variables.at(name); }

    std::vector<std::string> SwitchedTo;
    std::vector<std::string> Reloaded;
    std::vector<scene::ICameraSceneNode*> ActiveCameras;
    std::vector<std::string> Changed;
    std::map<std::string, std::string> Stored;
    std::map<std::string, IVQVariable*> Variables;
    IScriptEngine* ScriptEngine = nullptr;
    int EndRequests = 0;
};

// The editor services of a test, handing out the recording control interface.
class CTestServices
{
public:
    CTestServices() : Services(new morvik::CMorvikServices(nullptr, nullptr))
    {
        Services->setControlInterface(&Control);
    }
    ~CTestServices() { Services->drop(); }

    CTestServices(const CTestServices&) = delete;
    CTestServices& operator=(const CTestServices&) = delete;

    CRecordingControlInterface Control;
    morvik::CMorvikServices* Services;
};

// A list without sound engine and device holding the actions; it takes over the creation
// reference of each.
inline CVQActionHandler* makeActionList(std::initializer_list<IVQAction*> actions)
{
    CVQActionHandler* list = new CVQActionHandler(nullptr, nullptr);
    for (IVQAction* action : actions) {
        list->addAction(action);
        action->drop();
    }
    return list;
}

// The bytes of one action chunk: the type, then the payload.
inline doctest::ByteBuilder actionChunk(s32 type, const doctest::ByteBuilder& payload)
{
    return doctest::ByteBuilder().chunk(30, doctest::ByteBuilder().s32le(type).bytes(payload.Data));
}

// The bytes of an action handler chunk holding the given chunks.
inline doctest::ByteBuilder actionListChunk(std::initializer_list<doctest::ByteBuilder> chunks)
{
    doctest::ByteBuilder content;
    for (const doctest::ByteBuilder& chunk : chunks)
        content.bytes(chunk.Data);
    return doctest::ByteBuilder().chunk(29, content);
}

// What the list writes.
inline doctest::Bytes actionListBytes(IVQActionHandler* list)
{
    return doctest::writtenBytes([list](CQueltSerializer& writer) { list->serialize(&writer); });
}

// A list read from the bytes by a reader over them; the caller drops it.
inline CVQActionHandler* readActionList(const doctest::Bytes& bytes)
{
    CQueltDeserializer* reader = doctest::readerOver(bytes);
    CVQActionHandler* list = new CVQActionHandler(nullptr, nullptr);
    list->deserialize(reader);
    reader->drop();
    return list;
}

// The action written alone into its payload bytes, and a fresh action of its type read
// back from them; the caller drops the copy.
inline IVQAction* payloadRoundTrip(IVQAction* action, doctest::Bytes& payload)
{
    payload = doctest::writtenBytes([action](CQueltSerializer& writer) { action->serialize(&writer); });
    CVQActionHandler factory(nullptr, nullptr);
    IVQAction* copy = factory.createActionByType(action->getType());
    CQueltDeserializer* reader = doctest::readerOver(payload);
    copy->deserialize(reader);
    reader->drop();
    return copy;
}

} // namespace actiontest

#endif // TESTS_PLAYER_ACTIONS_ACTION_TEST_SUPPORT_H
