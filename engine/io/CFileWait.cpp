#include "engine/io/CFileWait.h"

#include "engine/io/ioPlatform.h"

#include <atomic>

namespace tarn {
namespace io {

namespace {

std::atomic<const SFileWaitHooks*> CurrentHooks{nullptr};

} // namespace

void setFileWaitHooks(const SFileWaitHooks* hooks)
{
    CurrentHooks.store(hooks);
}

CFileWait::CFileWait() : Hooks(CurrentHooks.load())
{
    if (Hooks)
        Hooks->Begins();
}

CFileWait::~CFileWait()
{
    if (Hooks)
        Hooks->Ends();
}

bool CFileWait::triesAgain() const
{
    return platform::wasInterrupted() && Hooks && !Hooks->GivesUp();
}

} // namespace io
} // namespace tarn
