#include "engine/io/CFileWait.h"

#include "engine/io/ioPlatform.h"

#include <atomic>

namespace tarn {
namespace io {

namespace {

std::atomic<const SFileWaitHooks*> CurrentHooks{nullptr};
std::atomic<bool (*)()> CurrentAllowance{nullptr};

} // namespace

void setFileWaitHooks(const SFileWaitHooks* hooks)
{
    CurrentHooks.store(hooks);
}

void setFileWaitAllowance(bool (*allowed)())
{
    CurrentAllowance.store(allowed);
}

bool mayFileWait()
{
    bool (*const allowed)() = CurrentAllowance.load();
    return !allowed || allowed();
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
