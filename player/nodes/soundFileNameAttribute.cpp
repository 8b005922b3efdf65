#include "player/nodes/soundFileNameAttribute.h"

#include "engine/core/tarnArray.h"
#include "engine/io/IAttributes.h"
#include "sound/ISoundEngine.h"

using namespace tarn;

namespace {

const char* const FILE_NAME_ATTRIBUTE = "SoundFileName";

} // namespace

void addSoundFileNameAttribute(io::IAttributes* out, const core::stringc& fileName, wavrel::ISoundEngine* engine)
{
    if (!engine) {
        out->addString(FILE_NAME_ATTRIBUTE, fileName.c_str());
        return;
    }
    core::array<const char*> literals;
    for (s32 i = 0; i < engine->getSourceCount(); ++i)
        literals.push_back(engine->getSourceAt(i)->getName());
    literals.push_back("");
    if (fileName.size() > 0 && !engine->findSource(fileName.c_str(), false))
        literals.push_back(fileName.c_str());
    literals.push_back("<select>");
    literals.push_back(nullptr);
    out->addEnum(FILE_NAME_ATTRIBUTE, fileName.c_str(), literals.pointer());
}
