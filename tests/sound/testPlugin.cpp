// A sound plug-in for the tests: counts its initialisations in the engine's spare factor
// (which nothing else uses) and registers the ".tone" loader.
#include "sound/ISoundEngine.h"
#include "tests/sound/ToneStream.h"

#include <cstring>

void WavrelPluginInit(wavrel::ISoundEngine* engine, const char* version)
{
    if (std::strcmp(version, wavrel::WAVREL_SDK_VERSION) != 0)
        return;
    engine->setSpareFactor(engine->getSpareFactor() + 1.0f);
    wavrel_test::ToneLoader* loader = new wavrel_test::ToneLoader();
    engine->addStreamLoader(loader);
    loader->drop();
}
