#include "player/script/nativeHoldings.h"

#include "engine/core/CAllocationOwner.h"
#include "engine/device/TarnwickDevice.h"
#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"
#include "engine/video/imageFileHelpers.h"
#include "player/memory/CDocumentMemory.h"
#include "player/memory/processHeap.h"
#include "player/script/IScriptEngine.h"

#include <string>

namespace tarn {

SHeldAttributes::~SHeldAttributes()
{
    List->drop();
}

// The message is no document's: it is made at the bound.
void refuseForHoldings(IScriptEngine* engine, const c8* nativeName)
{
    const core::CAllocationOwner uncounted(NoAllocationAccount);
    const u64 megabytes = engine->getDocumentMemory().bound() >> 20;
    const std::string message =
        std::string(nativeName) + ": what natives hold for the scripts would pass " + std::to_string(megabytes) + " MB";
    engine->failCall(message.c_str());
}

namespace {

// Counts what the step keeps in the C allocator beside what it allocated through the counted
// functions, which counted itself; a step that frees gives back what the C allocator took
// back beyond that. Other threads' use of the allocator meanwhile counts too.
template <class Step>
void countMeasured(CDocumentMemory& memory, bool frees, Step step)
{
    const u64 heapBefore = processHeapBytes();
    const u64 heldBefore = memory.held();
    step();
    const s64 heapGrowth = static_cast<s64>(processHeapBytes() - heapBefore);
    const s64 beyond = heapGrowth - static_cast<s64>(memory.held() - heldBefore);
    if (frees ? beyond < 0 : beyond > 0)
        memory.addMeasured(beyond);
}

// The driver's cache keeps a texture by the file's absolute name: it is asked as the driver's
// own getTexture asks, by that name first, then by the name as given.
video::ITexture* cachedTexture(IScriptEngine* engine, video::IVideoDriver* driver, const c8* fileName)
{
    TarnwickDevice* device = engine->getDevice();
    if (io::IFileSystem* files = device ? device->getFileSystem() : nullptr)
        if (video::ITexture* cached = driver->findTexture(files->getAbsolutePath(fileName).c_str()))
            return cached;
    return driver->findTexture(fileName);
}

// A texture loaded already costs nothing more. refused tells a failed call from a picture
// that could not be loaded.
video::ITexture* loadCountedTexture(IScriptEngine* engine, video::IVideoDriver* driver, const c8* fileName,
                                    const c8* nativeName, bool& refused)
{
    refused = false;
    if (video::ITexture* loaded = cachedTexture(engine, driver, fileName))
        return loaded;
    CDocumentMemory& memory = engine->getDocumentMemory();
    // The driver's loaders are not made to be refused halfway: a load runs unrefused, measured
    // and removed again past the bound.
    const CBoundRefusal unrefused(NoAllocationAccount);
    const u64 before = memory.held();
    // A picture is refused before it is decoded when its pixels alone would pass one
    // statement's bound or what room the natives have left.
    const u64 room = memory.hasRoom(0) ? memory.bound() - before : 0;
    const bool roomFirst = room < CDocumentMemory::StatementBytes;
    video::ITexture* texture = nullptr;
    video::CImageSizeLimit limit(static_cast<s64>(roomFirst ? room : CDocumentMemory::StatementBytes));
    countMeasured(memory, false, [&] { texture = driver->getTexture(fileName); });
    if (!texture && limit.passed()) {
        if (roomFirst)
            refuseForHoldings(engine, nativeName);
        else
            engine->failCall(
                (std::string(nativeName) + ": the picture is larger than one statement may allocate (24 MB)").c_str());
        refused = true;
        return nullptr;
    }
    if (texture && !memory.passedSince(before))
        return texture;
    // What the driver gives back is measured as it was counted.
    countMeasured(memory, true, [&] {
        if (texture)
            driver->removeTexture(texture);
    });
    if (texture) {
        refuseForHoldings(engine, nativeName);
        refused = true;
    }
    return nullptr;
}

} // namespace

video::ITexture* loadTextureForScript(IScriptEngine* engine, video::IVideoDriver* driver, const c8* fileName,
                                      const c8* nativeName)
{
    bool refused = false;
    return loadCountedTexture(engine, driver, fileName, nativeName, refused);
}

bool setAttributeForScript(IScriptEngine* engine, video::IVideoDriver* driver, io::IAttributes* attributes,
                           const c8* name, const c8* text, const c8* nativeName)
{
    const s32 index = attributes->findAttribute(name);
    if (!driver || index < 0 || attributes->getAttributeType(index) != io::EAT_TEXTURE || !*text) {
        attributes->setAttribute(name, text);
        return true;
    }
    bool refused = false;
    video::ITexture* texture = loadCountedTexture(engine, driver, text, nativeName, refused);
    if (!refused)
        attributes->setAttribute(index, texture);
    return !refused;
}

} // namespace tarn
