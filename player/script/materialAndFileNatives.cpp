// Natives of node materials, textures, sound, text files, the working folder and the
// operating system's command processor.
#include "engine/device/TarnwickDevice.h"
#include "engine/io/CNarrowTextReader.h"
#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/io/utfConversion.h"
#include "engine/io/wholeFile.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/video/IVideoDriver.h"
#include "player/memory/CDocumentMemory.h"
#include "player/memory/soundAllocations.h"
#include "player/script/CNativeArguments.h"
#include "player/script/CSpidermonkeyScriptEngine.h"
#include "player/script/engineNatives.h"
#include "player/script/nativeHoldings.h"
#include "player/script/returnAttributeValue.h"
#include "player/script/shellCommand.h"
#include "sound/ISound.h"
#include "sound/ISoundEngine.h"
#include "sound/ISoundSource.h"
#include "sound/formatRefusals.h"
#include "sound/wavrel.h"

#include <string>

namespace tarn {

namespace {

// A material native's texts: the node and count texts, and the one of a bad material index.
struct SMaterialMessages
{
    SNativeMessages Node;
    const c8* InvalidIndex;
};

const SNativeMessages MATERIAL_COUNT = {"Could not get material count, provided scene node is invalid.",
                                        "Could not get material count, wrong amount of parameters."};
const SMaterialMessages GET_MATERIAL = {{"Could not get material property, provided scene node is invalid.",
                                         "Could not get material property, wrong amount of parameters."},
                                        "Could not get material property, invalid material index."};
const SMaterialMessages SET_MATERIAL = {{"Could not set material property, provided scene node is invalid.",
                                         "Could not set material property, wrong amount of parameters."},
                                        "Could not set material property, invalid material index."};

video::IVideoDriver* videoDriverOf(IScriptEngine* engine)
{
    return engine->getDevice() ? engine->getDevice()->getVideoDriver() : nullptr;
}

// The material that arguments 0 (node) and 1 (index) name when the call has the expected
// count, the node is in the engine's scene and the index is one of its materials; otherwise
// logs why and gives null.
video::SMaterial* checkedMaterial(IScriptEngine* engine, const CNativeArguments& arguments, u32 expected,
                                  const SMaterialMessages& messages)
{
    scene::ISceneNode* node = checkedNode(engine, arguments, expected, messages.Node);
    if (!node || !videoDriverOf(engine))
        return nullptr;
    const s32 index = arguments.integer(1);
    if (index < 0 || static_cast<u32>(index) >= node->getMaterialCount()) {
        logNativeMessage(engine, messages.InvalidIndex);
        return nullptr;
    }
    return &node->getMaterial(static_cast<u32>(index));
}

// True when the call has exactly one argument; otherwise logs the native's text.
bool hasOneArgument(IScriptEngine* engine, const CNativeArguments& arguments, const c8* wrongCount)
{
    if (arguments.count() == 1)
        return true;
    logNativeMessage(engine, wrongCount);
    return false;
}

wavrel::ISoundEngine* soundEngineOf(IScriptEngine* engine)
{
    CSpidermonkeyScriptEngine* scriptEngine = dynamic_cast<CSpidermonkeyScriptEngine*>(engine);
    return scriptEngine ? scriptEngine->getSoundEngine() : nullptr;
}

} // namespace

s32 vqbGetSceneNodeMaterialCount(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    scene::ISceneNode* node = checkedNode(engine, arguments, 1, MATERIAL_COUNT);
    engine->returnInt(node ? static_cast<s32>(node->getMaterialCount()) : 0);
    return 0;
}

s32 vqbGetSceneNodeMaterialProperty(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    video::SMaterial* material = checkedMaterial(engine, arguments, 3, GET_MATERIAL);
    const core::stringc name = arguments.text(2);
    io::IAttributes* properties = material ? videoDriverOf(engine)->createAttributesFromMaterial(*material) : nullptr;
    returnAttributeValueOrFalse(engine, properties, name.c_str());
    return 0;
}

// The whole material is written back from a list made of its current values, so only the
// named property changes; a texture's picture loads as vqbLoadTexture loads it.
s32 vqbSetSceneNodeMaterialProperty(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    video::SMaterial* material = checkedMaterial(engine, arguments, 4, SET_MATERIAL);
    if (!material)
        return 0;
    video::IVideoDriver* driver = videoDriverOf(engine);
    const core::stringc name = arguments.text(2);
    const core::stringc value = arguments.text(3);
    const SHeldAttributes held{driver->createAttributesFromMaterial(*material)};
    if (setAttributeForScript(engine, driver, held.List, name.c_str(), value.c_str(),
                              "vqbSetSceneNodeMaterialProperty"))
        driver->fillMaterialStructureFromAttribute(*material, held.List);
    return 0;
}

s32 vqbLoadTexture(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    bool loaded = false;
    if (hasOneArgument(engine, arguments, "Could not load texture, wrong amount of parameters.")) {
        video::IVideoDriver* driver = videoDriverOf(engine);
        loaded = driver && loadTextureForScript(engine, driver, arguments.text(0).c_str(), "vqbLoadTexture");
    }
    engine->returnBool(loaded);
    return 0;
}

// A play that failed for the reason, the file named.
void refusePlay(IScriptEngine* engine, const c8* fileName, const std::string& reason)
{
    engine->failCall((std::string("vqbPlaySound: playing \"") + fileName + "\", " + reason).c_str());
}

// A play that would take what natives hold past their bound.
void refusePlayPastBound(IScriptEngine* engine, const c8* fileName)
{
    const u64 megabytes = engine->getDocumentMemory().bound() >> 20;
    refusePlay(engine, fileName, "what natives hold for the scripts would pass " + std::to_string(megabytes) + " MB");
}

// The sound plays once to its end on its own; nobody keeps it. It counts for the document until
// it ends, so it starts only once it is counted: one that takes the natives past their bound
// (also where its decoder is refused a block for the bound, so that it does not start), or
// comes while they are past it or while the sounds hold as many files open as they may, does
// not start and the call fails; so does a module or Ogg Vorbis file that its stream refused.
s32 vqbPlaySound(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    if (!hasOneArgument(engine, arguments, "Could not play sound, wrong amount of parameters"))
        return 0;
    wavrel::ISoundEngine* sound = soundEngineOf(engine);
    if (!sound)
        return 0;
    const CDocumentMemory& memory = engine->getDocumentMemory();
    if (!memory.hasRoom(0)) {
        refuseForHoldings(engine, "vqbPlaySound");
        return 0;
    }
    if (!wavrel::hasRoomForSoundFile()) {
        engine->failCall("vqbPlaySound: the sounds hold as many files open as they may");
        return 0;
    }
    const u64 before = memory.held();
    const std::uint64_t refusedBefore = refusedSoundBlocks();
    const u64 refusedFilesBefore = wavrel::formatRefusals().Count;
    const core::stringc fileName = arguments.text(0);
    // The sound library is not made to be refused halfway: a start runs unrefused, measured and
    // stopped again past the bound.
    const CBoundRefusal unrefused(NoAllocationAccount);
    wavrel::ISound* played = sound->playFile(fileName.c_str(), false, true, true, wavrel::ESM_AUTOMATIC, false);
    if (!played) {
        const wavrel::SFormatRefusals refusedFiles = wavrel::formatRefusals();
        if (refusedSoundBlocks() != refusedBefore)
            refusePlayPastBound(engine, fileName.c_str());
        else if (refusedFiles.Count != refusedFilesBefore)
            refusePlay(engine, fileName.c_str(),
                       std::string(refusedFiles.LastFormat->Noun) + " is refused: " + refusedFiles.LastReason);
        return 0;
    }
    if (memory.passedSince(before)) {
        played->stop();
        refusePlayPastBound(engine, fileName.c_str());
    } else {
        played->setPaused(false);
    }
    played->drop();
    return 0;
}

s32 vqbSetWorkingDirectory(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    if (!hasOneArgument(engine, arguments, "Could not set working directory, wrong amount of parameters."))
        return 0;
    TarnwickDevice* device = engine->getDevice();
    const core::stringc path = core::toUTF8(arguments.fileName(0));
    if (device && device->getFileSystem()->changeWorkingDirectoryTo(path.c_str()))
        logNativeMessage(engine, "Set working directory to", arguments.text(0).c_str());
    else
        logNativeMessage(engine, "Could not set working directory to", arguments.text(0).c_str());
    return 0;
}

// A text that the scripts could never keep is refused before it is read; another is read
// straight into the script's string.
s32 vqbReadFileContent(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    if (!hasOneArgument(engine, arguments, "Could not read file content, wrong amount of parameters."))
        return 0;
    io::IReadFile* file = io::createReadFile(arguments.fileName(0).c_str());
    if (!file)
        return 0;
    io::CNarrowTextReader reader(file);
    if (reader.maxLength() >= CDocumentMemory::KeptScriptBytes) {
        const std::string message = "vqbReadFileContent: the file's text is longer than the scripts may keep ("
            + std::to_string(CDocumentMemory::KeptScriptBytes >> 20) + " MB)";
        engine->failCall(message.c_str());
    } else
        engine->returnText(reader.maxLength(), [&reader](c8* text) { return reader.read(text); });
    file->drop();
    return 0;
}

// Script texts are already one byte per character, so the content is written as it came, from
// a copy made before the file is opened (a copy past the bound fails the call and leaves the
// file as it was), and the name's in wide characters. A regular file is replaced whole, so a
// failed write leaves it as it was; a pipe or a device is written in place.
s32 vqbWriteFileContent(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    if (arguments.count() != 2) {
        logNativeMessage(engine, "Could not write file content, wrong amount of parameters.");
        return 0;
    }
    const core::stringc content = arguments.text(1);
    std::string error;
    const bool written
        = io::writeFileContent(core::toUTF8(arguments.fileName(0)).c_str(), {content.c_str(), content.size()}, error);
    if (!written)
        logNativeMessage(engine, "Could not write file content", error.c_str());
    engine->returnBool(written);
    return 0;
}

// Waits for the command to end; when the process is asked to end, the command is ended too.
s32 system(IScriptEngine* engine)
{
    CNativeArguments arguments(engine);
    if (hasOneArgument(engine, arguments, "Could not call system(), wrong amount of parameters."))
        runShellCommand(arguments.text(0).c_str());
    return 0;
}

} // namespace tarn
