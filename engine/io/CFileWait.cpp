#include "engine/io/CFileWait.h"

#include "engine/io/ioPlatform.h"

#include <atomic>

namespace tarn {
namespace io {

namespace {

std::atomic<const SFileWaitHooks*> CurrentHooks{nullptr};
std::atomic<FileWaitAllowance> CurrentAllowance{nullptr};
std::atomic<FileRefusalHook> CurrentRefusalHook{nullptr};

} // namespace

void setFileWaitHooks(const SFileWaitHooks* hooks)
{
    CurrentHooks.store(hooks);
}

FileWaitAllowance setFileWaitAllowance(FileWaitAllowance allowed)
{
    return CurrentAllowance.exchange(allowed);
}

FileRefusalHook setFileRefusalHook(FileRefusalHook refused)
{
    return CurrentRefusalHook.exchange(refused);
}

bool mayFileWait()
{
    const FileWaitAllowance allowed = CurrentAllowance.load();
    return !allowed || allowed();
}

void tellFileRefused(const c8* name)
{
    if (const FileRefusalHook refused = CurrentRefusalHook.load())
        refused(name);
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
