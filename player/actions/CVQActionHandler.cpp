#include "player/actions/CVQActionHandler.h"

#include "player/actions/IVQAction.h"
#include "player/actions/actionFactory.h"
#include "player/document/CQueltChunkWalk.h"
#include "player/document/CQueltDeserializer.h"
#include "player/document/CQueltSerializer.h"
#include "player/document/EDocumentChunk.h"
#include "sound/ISoundEngine.h"

using namespace tarn;

CVQActionHandler::CVQActionHandler(wavrel::ISoundEngine* soundEngine, TarnwickDevice* device)
    : SoundEngine(soundEngine), Device(device)
{
    if (SoundEngine)
        SoundEngine->grab();
}

CVQActionHandler::~CVQActionHandler()
{
    for (u32 i = 0; i < Actions.size(); ++i)
        Actions[i]->drop();
    if (SoundEngine)
        SoundEngine->drop();
}

IVQActionHandler* CVQActionHandler::clone() const
{
    CVQActionHandler* copy = new CVQActionHandler(SoundEngine, nullptr);
    copy->PassedOver = PassedOver;
    copy->InPlace = InPlace;
    for (u32 i = 0; i < Actions.size(); ++i) {
        IVQAction* action = Actions[i]->clone();
        copy->addAction(action);
        action->drop();
    }
    return copy;
}

void CVQActionHandler::execute(scene::ISceneNode* currentNode, scene::ISceneManager* sceneManager)
{
    for (u32 i = 0; i < Actions.size(); ++i)
        Actions[i]->execute(currentNode, sceneManager);
}

IVQAction* CVQActionHandler::getAction(s32 index) const
{
    if (index < 0 || index >= getActionCount())
        return nullptr;
    return Actions[static_cast<u32>(index)];
}

void CVQActionHandler::addAction(IVQAction* action)
{
    if (!action)
        return;
    action->grab();
    Actions.push_back(action);
}

void CVQActionHandler::removeAction(IVQAction* action)
{
    for (u32 i = 0; i < Actions.size(); ++i) {
        if (Actions[i] == action) {
            removeActionByIndex(static_cast<s32>(i));
            return;
        }
    }
}

void CVQActionHandler::removeActionByIndex(s32 index)
{
    IVQAction* action = getAction(index);
    if (!action)
        return;
    Actions.erase(static_cast<u32>(index));
    action->drop();
}

IVQAction* CVQActionHandler::getActionByType(s32 type) const
{
    for (u32 i = 0; i < Actions.size(); ++i)
        if (Actions[i]->getType() == type)
            return Actions[i];
    return nullptr;
}

IVQAction* CVQActionHandler::createActionByType(s32 type) const
{
    return createVQAction(type, SoundEngine, Device);
}

void CVQActionHandler::replaceSceneNodeId(s32 oldId, s32 newId)
{
    for (u32 i = 0; i < Actions.size(); ++i)
        Actions[i]->replaceSceneNodeId(oldId, newId);
}

void CVQActionHandler::addPassedOverChunk(const SQueltPassedOverChunk& chunk)
{
    PassedOver.push_back({Actions.size(), chunk});
}

void CVQActionHandler::setStoredInPlace(const SQueltPassedOverChunk& chunk)
{
    InPlace = chunk;
}

void CVQActionHandler::visitInStoredOrder(const std::function<void(IVQAction*)>& visitAction,
                                          const std::function<void(const SQueltPassedOverChunk&)>& visitChunk) const
{
    auto chunk = PassedOver.begin();
    for (u32 i = 0; i < Actions.size(); ++i) {
        for (; chunk != PassedOver.end() && chunk->Place <= i; ++chunk)
            visitChunk(chunk->Chunk);
        visitAction(Actions[i]);
    }
    for (; chunk != PassedOver.end(); ++chunk)
        visitChunk(chunk->Chunk);
}

void CVQActionHandler::serialize(CQueltSerializer* writer)
{
    if (InPlace) {
        writer->writePassedOverChunk(*InPlace);
        return;
    }
    writer->openChunk(EDC_ACTION_HANDLER);
    visitInStoredOrder(
        [writer](IVQAction* action) {
            writer->openChunk(EDC_ACTION);
            writer->writeS32(action->getType());
            action->serialize(writer);
            writer->closeChunk(EDC_ACTION);
        },
        [writer](const SQueltPassedOverChunk& chunk) { writer->writePassedOverChunk(chunk); });
    writer->closeChunk(EDC_ACTION_HANDLER);
}

void CVQActionHandler::deserialize(CQueltDeserializer* reader)
{
    const u16 tag = reader->openChunk();
    if (tag != EDC_ACTION_HANDLER) {
        if (reader->keepsPassedOverChunks() && tag != 0)
            setStoredInPlace(reader->readPassedOverChunk(tag, reader->getPosition()));
        else
            reader->skipChunk();
        return;
    }
    if (!SoundEngine && reader->getSoundEngine()) {
        SoundEngine = reader->getSoundEngine();
        SoundEngine->grab();
    }
    if (!Device)
        Device = reader->getDevice();
    CQueltChunkWalk walk(*reader);
    while (walk.next()) {
        if (walk.getTag() == EDC_ACTION)
            readAction(reader);
        else if (reader->keepsPassedOverChunks())
            addPassedOverChunk(reader->readPassedOverChunk(walk.getTag(), reader->getPosition()));
        else
            reader->skipChunk();
    }
}

// The action reads exactly its payload; the reader is not moved to the chunk's end after it.
void CVQActionHandler::readAction(CQueltDeserializer* reader)
{
    CQueltChunkWalk actionChunk(*reader);
    if (actionChunk.isSkipped())
        return;
    const s32 payloadStart = reader->getPosition();
    IVQAction* action = createActionByType(reader->readS32());
    if (!action) {
        if (reader->keepsPassedOverChunks())
            addPassedOverChunk(reader->readPassedOverChunk(EDC_ACTION, payloadStart));
        else
            reader->skipChunk();
        return;
    }
    action->deserialize(reader);
    addAction(action);
    action->drop();
}
