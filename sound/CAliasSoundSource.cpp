#include "sound/CAliasSoundSource.h"

namespace wavrel {

CAliasSoundSource::CAliasSoundSource(ISoundSource* target, const c8* name, CSoundEngine* engine)
    : CFileSoundSource(name, ESM_AUTOMATIC, engine), Target(target)
{
    Target->grab();
}

CAliasSoundSource::~CAliasSoundSource()
{
    Target->drop();
}

} // namespace wavrel
