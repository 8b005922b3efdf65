// Holds, among a node's behaviours, a chunk the node's reader passed over (a behaviour of a type
// nothing is made of, or a chunk of a tag nodes do not hold), so that the node is written back
// with it in its place. It animates nothing; only readers that keep passed-over chunks make it.
#ifndef PLAYER_DOCUMENT_C_QUELT_PASSED_OVER_CHUNK_HOLDER_H
#define PLAYER_DOCUMENT_C_QUELT_PASSED_OVER_CHUNK_HOLDER_H

#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "player/document/SQueltPassedOverChunk.h"

class CQueltPassedOverChunkHolder : public tarn::scene::ISceneNodeAnimator
{
public:
    explicit CQueltPassedOverChunkHolder(const SQueltPassedOverChunk& chunk) : Chunk(chunk) {}

    void animateNode(tarn::scene::ISceneNode*, tarn::u32) override {}
    tarn::scene::ISceneNodeAnimator* createClone(tarn::scene::ISceneNode*, tarn::scene::ISceneManager*) override
    {
        return new CQueltPassedOverChunkHolder(Chunk);
    }

    const SQueltPassedOverChunk& getChunk() const { return Chunk; }

private:
    SQueltPassedOverChunk Chunk;
};

#endif // PLAYER_DOCUMENT_C_QUELT_PASSED_OVER_CHUNK_HOLDER_H
