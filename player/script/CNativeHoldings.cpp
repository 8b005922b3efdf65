#include "player/script/CNativeHoldings.h"

#include "engine/core/IReferenceCounted.h"
#include "engine/scene/meshes/IMesh.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "player/script/IScriptEngine.h"

#include <string>

namespace tarn {

CNativeHoldings::~CNativeHoldings()
{
    for (const auto& entry : Holdings)
        if (entry.second.Kept)
            entry.second.Kept->drop();
}

bool CNativeHoldings::hasRoom(const void* holder, u64 bytes)
{
    if (fits(holder, bytes))
        return true;
    releaseGone();
    return fits(holder, bytes);
}

bool CNativeHoldings::hold(const void* holder, u64 bytes)
{
    return holding(holder, bytes) != nullptr;
}

bool CNativeHoldings::holdForNode(const scene::ISceneNode* node, u64 bytes)
{
    SHolding* copy = holding(node, bytes);
    if (copy && copy->NodeSerial == 0)
        ++Watched;
    if (copy)
        copy->NodeSerial = node->getSerial();
    return copy != nullptr;
}

// The mesh is the holder as an IMesh, as the natives name it.
bool CNativeHoldings::holdForMesh(scene::IMesh* mesh, u64 bytes)
{
    SHolding* kept = holding(static_cast<const void*>(mesh), bytes);
    if (kept && !kept->Kept) {
        mesh->grab();
        kept->Kept = mesh;
        ++Watched;
    }
    return kept != nullptr;
}

u64 CNativeHoldings::heldBy(const void* holder) const
{
    const auto found = Holdings.find(holder);
    return found == Holdings.end() || isGone(holder, found->second) ? 0 : found->second.Bytes;
}

// Holding less always fits.
bool CNativeHoldings::fits(const void* holder, u64 bytes) const
{
    const u64 now = heldBy(holder);
    const u64 others = Held - now;
    return bytes <= now || (others <= Bound && bytes <= Bound - others);
}

// What a destroyed node copy held at the holder's address goes first: the address may be
// another holder's now.
CNativeHoldings::SHolding* CNativeHoldings::holding(const void* holder, u64 bytes)
{
    if (!hasRoom(holder, bytes))
        return nullptr;
    SHolding& entry = Holdings[holder];
    if (isGone(holder, entry))
        forget(entry);
    Held = Held - entry.Bytes + bytes;
    entry.Bytes = bytes;
    return &entry;
}

bool CNativeHoldings::isGone(const void* holder, const SHolding& holding) const
{
    if (holding.NodeSerial != 0)
        return !scene::ISceneNode::findLiveNode(holder, holding.NodeSerial);
    return holding.Kept && holding.Kept->getReferenceCount() == 1;
}

void CNativeHoldings::forget(SHolding& holding)
{
    Held -= holding.Bytes;
    if (holding.NodeSerial != 0 || holding.Kept)
        --Watched;
    if (holding.Kept)
        holding.Kept->drop();
    holding = SHolding();
}

// Variables and textures are never gone: with only those, nothing is walked.
void CNativeHoldings::releaseGone()
{
    if (Watched == 0)
        return;
    for (auto entry = Holdings.begin(); entry != Holdings.end();) {
        if (!isGone(entry->first, entry->second)) {
            ++entry;
            continue;
        }
        forget(entry->second);
        entry = Holdings.erase(entry);
    }
}

void refuseForHoldings(IScriptEngine* engine, const c8* nativeName)
{
    const u64 megabytes = engine->getNativeHoldings().bound() >> 20;
    const std::string message =
        std::string(nativeName) + ": what natives hold for the scripts would pass " + std::to_string(megabytes) + " MB";
    engine->failCall(message.c_str());
}

video::ITexture* loadTextureForScript(IScriptEngine* engine, video::IVideoDriver* driver, const c8* fileName,
                                      const c8* nativeName)
{
    const u32 loaded = driver->getTextureCount();
    video::ITexture* texture = driver->getTexture(fileName);
    if (!texture || driver->getTextureCount() == loaded)
        return texture;
    const u64 bytes = static_cast<u64>(texture->getPitch()) * static_cast<u64>(texture->getSize().Height);
    if (engine->getNativeHoldings().hold(texture, bytes))
        return texture;
    driver->removeTexture(texture);
    refuseForHoldings(engine, nativeName);
    return nullptr;
}

} // namespace tarn
