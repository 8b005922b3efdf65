// What natives hold for a document on its scripts' request (player variables with their
// values, mesh geometry, copies of scene nodes, textures), within one bound. Each holder (a
// variable, a mesh, a node copy, a texture) holds a number of bytes, which the natives that
// change it set anew: a holder that holds less gives the difference back. A node copy gives
// its bytes back once it is destroyed, a mesh once nothing but this holds it; both are looked
// for when the bound would be passed.
#ifndef TARN_PLAYER_SCRIPT_C_NATIVE_HOLDINGS_H
#define TARN_PLAYER_SCRIPT_C_NATIVE_HOLDINGS_H

#include "engine/core/tarnTypes.h"

#include <unordered_map>

namespace tarn {

class IReferenceCounted;
class IScriptEngine;

namespace scene {
class IMesh;
class ISceneNode;
} // namespace scene

namespace video {
class ITexture;
class IVideoDriver;
} // namespace video

class CNativeHoldings
{
public:
    // 64 MB.
    static const u64 DefaultBound = 64ull << 20;

    explicit CNativeHoldings(u64 bound = DefaultBound) : Bound(bound) {}
    // Drops the meshes kept.
    ~CNativeHoldings();
    CNativeHoldings(const CNativeHoldings&) = delete;
    CNativeHoldings& operator=(const CNativeHoldings&) = delete;

    // Whether holder may hold bytes in place of what it holds now; null holds nothing.
    bool hasRoom(const void* holder, u64 bytes);
    // holder holds bytes in place of what it held; false, changing nothing, past the bound.
    bool hold(const void* holder, u64 bytes);
    // As hold, for a copy of a scene node.
    bool holdForNode(const scene::ISceneNode* node, u64 bytes);
    // As hold, for a mesh, which is kept meanwhile.
    bool holdForMesh(scene::IMesh* mesh, u64 bytes);
    u64 heldBy(const void* holder) const;
    u64 held() const { return Held; }
    u64 bound() const { return Bound; }

private:
    struct SHolding
    {
        u64 Bytes = 0;
        // A node copy's serial, else 0.
        u64 NodeSerial = 0;
        // A mesh kept, else null.
        IReferenceCounted* Kept = nullptr;
    };

    bool fits(const void* holder, u64 bytes) const;
    SHolding* holding(const void* holder, u64 bytes);
    bool isGone(const void* holder, const SHolding& holding) const;
    // Gives back what the holding held and empties it.
    void forget(SHolding& holding);
    // Gives back what destroyed node copies and meshes held by nothing else held.
    void releaseGone();

    u64 Bound;
    u64 Held = 0;
    // The holdings that can be gone: node copies and meshes.
    u64 Watched = 0;
    std::unordered_map<const void*, SHolding> Holdings;
};

// Fails the call of the native as past the bound, as a script error.
void refuseForHoldings(IScriptEngine* engine, const c8* nativeName);

// The driver's texture of the file for the native's call: one that the call loads counts
// towards what natives hold; past the bound it is removed again, the call fails and this is
// null. Null also when the texture cannot be loaded.
video::ITexture* loadTextureForScript(IScriptEngine* engine, video::IVideoDriver* driver, const c8* fileName,
                                      const c8* nativeName);

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_C_NATIVE_HOLDINGS_H
