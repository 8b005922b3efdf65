// The action list: holds one reference to each action, the sound engine (grabbed) and the
// device (not grabbed) that the lists hand to the actions they create.
//
// Binary form: an action handler chunk holding one action chunk per action, each the s32
// type followed by the action's payload. Reading skips chunks of other tags and actions of
// types this build does not make; nested lists stop at the reader's nesting limit. A reader
// that keeps passed-over chunks keeps those in the list, each before the action that followed
// it, or the one chunk of another tag that stands in place of the list's; the list writes them
// back there.
#ifndef PLAYER_ACTIONS_C_VQ_ACTION_HANDLER_H
#define PLAYER_ACTIONS_C_VQ_ACTION_HANDLER_H

#include "engine/core/tarnArray.h"
#include "player/actions/IVQActionHandler.h"
#include "player/document/SQueltPassedOverChunk.h"

#include <functional>
#include <optional>
#include <vector>

namespace tarn {
class TarnwickDevice;
} // namespace tarn

namespace wavrel {
class ISoundEngine;
} // namespace wavrel

class CVQActionHandler : public IVQActionHandler
{
public:
    // Grabs the sound engine when not null; either may be null.
    CVQActionHandler(wavrel::ISoundEngine* soundEngine, tarn::TarnwickDevice* device);
    ~CVQActionHandler() override;

    CVQActionHandler(const CVQActionHandler&) = delete;
    CVQActionHandler& operator=(const CVQActionHandler&) = delete;

    IVQActionHandler* clone() const override;
    void execute(tarn::scene::ISceneNode* currentNode, tarn::scene::ISceneManager* sceneManager) override;
    tarn::s32 getActionCount() const override { return static_cast<tarn::s32>(Actions.size()); }
    IVQAction* getAction(tarn::s32 index) const override;
    void addAction(IVQAction* action) override;
    void removeAction(IVQAction* action) override;
    void removeActionByIndex(tarn::s32 index) override;
    IVQAction* getActionByType(tarn::s32 type) const override;
    IVQAction* createActionByType(tarn::s32 type) const override;
    void replaceSceneNodeId(tarn::s32 oldId, tarn::s32 newId) override;

    void serialize(CQueltSerializer* writer) override;
    // A chunk that is not an action handler chunk is skipped and the list stays as it was.
    // Without a sound engine or device of its own, the list takes the reader's.
    void deserialize(CQueltDeserializer* reader) override;

    wavrel::ISoundEngine* getSoundEngine() const { return SoundEngine; }
    tarn::TarnwickDevice* getDevice() const { return Device; }

    // Keeps the chunk behind the list's actions so far.
    void addPassedOverChunk(const SQueltPassedOverChunk& chunk);
    // Visits the actions and the passed-over chunks in the order they are written: each chunk
    // before the action that followed it, the others after the last action.
    void visitInStoredOrder(const std::function<void(IVQAction*)>& visitAction,
                            const std::function<void(const SQueltPassedOverChunk&)>& visitChunk) const;
    // The list is written as this chunk instead of its own; it holds no action then.
    void setStoredInPlace(const SQueltPassedOverChunk& chunk);
    const SQueltPassedOverChunk* getStoredInPlace() const { return InPlace ? &*InPlace : nullptr; }

private:
    // A passed-over chunk in the list and the count of actions before it.
    struct SPlacedChunk
    {
        tarn::u32 Place;
        SQueltPassedOverChunk Chunk;
    };

    void readAction(CQueltDeserializer* reader);

    tarn::core::array<IVQAction*> Actions;
    // In the order of their places.
    std::vector<SPlacedChunk> PassedOver;
    std::optional<SQueltPassedOverChunk> InPlace;
    wavrel::ISoundEngine* SoundEngine;
    tarn::TarnwickDevice* Device;
};

#endif // PLAYER_ACTIONS_C_VQ_ACTION_HANDLER_H
