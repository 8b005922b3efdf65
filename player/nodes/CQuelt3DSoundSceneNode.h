// The document's sound source ("q3ds"): each animated frame it plays its sound file by its
// play mode (never, after random pauses, looping, or once), as a 2D sound or as a 3D sound
// that follows the node. Removing the node stops the sound at once; only the authoring tool
// sees its icon and radius. Its sounds belong to the owner its maker allocated for (a
// script's native makes copies for the document), or to the one that last changed its sound
// through the attributes; a start there is no room for (the owner past its bound, the sounds'
// files at theirs) waits for a later frame, and one whose decoder found no room for the file
// waits a second. A file that cannot be played is not tried again until the node's file
// changes.
#ifndef PLAYER_NODES_C_QUELT_3D_SOUND_SCENE_NODE_H
#define PLAYER_NODES_C_QUELT_3D_SOUND_SCENE_NODE_H

#include "engine/scene/nodes/ISceneNode.h"
#include "player/document/IQueltSerializationSupport.h"
#include "player/nodes/CQueltEditorIcon.h"

namespace wavrel {
class ISound;
class ISoundEngine;
} // namespace wavrel

class CQuelt3DSoundSceneNode : public tarn::scene::ISceneNode, public IQueltSerializationSupport
{
public:
    enum E_PLAY_MODE
    {
        EPM_NOTHING = 0,
        EPM_RANDOM,
        EPM_LOOPING,
        EPM_PLAY_ONCE
    };

    // Grabs the sound engine, which may be null; the node starts at the origin.
    CQuelt3DSoundSceneNode(wavrel::ISoundEngine* soundEngine, tarn::scene::ISceneNode* parent,
                           tarn::scene::ISceneManager* manager, tarn::s32 id);
    ~CQuelt3DSoundSceneNode() override;

    void onRegisterSceneNode() override;
    void onAnimate(tarn::u32 timeMs) override;
    void render() override;
    // Stops the sound (the play mode stays), then leaves the parent.
    void remove(tarn::scene::ISceneChangeListener* listener = nullptr) override;
    const tarn::core::aabbox3df& getBoundingBox() const override { return Box; }
    tarn::scene::E_SCENE_NODE_TYPE getType() const override;
    tarn::scene::ISceneNode* clone(tarn::scene::ISceneNode* newParent = nullptr,
                                   tarn::scene::ISceneManager* newManager = nullptr,
                                   tarn::scene::ISceneChangeListener* listener = nullptr) override;

    // Stops the sound and switches the node to play nothing.
    void stopSound();
    // A distance of 0 or less is not handed to the playing sound.
    void setDistances(tarn::f32 minDistance, tarn::f32 maxDistance);

    wavrel::ISound* getCurrentSound() const { return CurrentSound; }
    const tarn::core::stringc& getSoundFileName() const { return SoundFileName; }
    void setSoundFileName(const tarn::core::stringc& name);
    tarn::s32 getPlayMode() const { return PlayMode; }
    void setPlayMode(tarn::s32 mode) { PlayMode = mode; }
    bool isPlayedAs2D() const { return PlayAs2D; }
    void setPlayAs2D(bool as2D) { PlayAs2D = as2D; }
    tarn::f32 getVolume() const { return Volume; }
    void setVolume(tarn::f32 volume) { Volume = volume; }
    void setIntervals(tarn::s32 minMs, tarn::s32 maxMs)
    {
        MinTimeMsInterval = minMs;
        MaxTimeMsInterval = maxMs;
    }
    tarn::u32 getNextPlayTime() const { return NextPlayTime; }

    void serialize(CQueltSerializer* writer) override;
    void deserialize(CQueltDeserializer* reader) override;

    void serializeAttributes(tarn::io::IAttributes* out,
                             tarn::io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(tarn::io::IAttributes* in,
                               tarn::io::SAttributeExchangeOptions* options = nullptr) override;

private:
    enum E_START
    {
        ES_STARTED,
        ES_FAILED, // no name, or nothing could be played
        ES_REFUSED // no room for it now
    };

    E_START startSound(bool looping, tarn::u32 timeMs);
    void releaseSound();
    void playOnce(tarn::u32 timeMs);
    void playRandomly(tarn::u32 timeMs);
    wavrel::ISound* playFile(bool looping);

    tarn::core::aabbox3df Box;
    wavrel::ISoundEngine* SoundEngine;
    wavrel::ISound* CurrentSound;
    tarn::core::stringc SoundFileName;
    tarn::f32 MinDistance;
    tarn::f32 MaxDistance;
    tarn::s32 PlayMode;
    tarn::u32 NextPlayTime;
    bool SoundFlag;
    tarn::s32 MaxTimeMsInterval;
    tarn::s32 MinTimeMsInterval;
    tarn::s32 PlayCount;
    tarn::f32 Volume;
    bool PlayAs2D;
    tarn::u32 SoundOwner;
    // The file could not be played: no start is tried until the file changes.
    bool FileFailed;
    // A start whose decoder found no room for the file is not tried again before this time.
    tarn::u32 NextTryTime;
    CQueltEditorIcon EditorIcon;
};

#endif // PLAYER_NODES_C_QUELT_3D_SOUND_SCENE_NODE_H
