#include "player/script/CPromiseJobQueue.h"

#include "player/memory/documentAllocations.h"
#include "player/script/CScriptContext.h"

#include <js/Realm.h>
#include <js/UniquePtr.h>
#include <jsapi.h>

#include <cstdlib>
#include <new>

namespace tarn {

class CPromiseJobQueue::CSavedJobs : public JS::JobQueue::SavedJobQueue
{
public:
    explicit CSavedJobs(CPromiseJobQueue& queue) : Queue(queue) { Saved.swap(queue.Jobs); }
    ~CSavedJobs() override { Queue.Jobs.swap(Saved); }
    CSavedJobs(const CSavedJobs&) = delete;
    CSavedJobs& operator=(const CSavedJobs&) = delete;

private:
    CPromiseJobQueue& Queue;
    std::deque<JS::PersistentRootedObject> Saved;
};

CPromiseJobQueue::~CPromiseJobQueue() = default;

void CPromiseJobQueue::install(JSContext* context)
{
    JS::SetJobQueue(context, this);
    JS::SetPromiseRejectionTrackerCallback(context, trackRejection, this);
}

void CPromiseJobQueue::runJobs(JSContext* context)
{
    while (!Jobs.empty() && !CScriptContext::isStopping()) {
        JS::RootedObject job(context, Jobs.front());
        Jobs.pop_front();
        JSAutoRealm realm(context, job);
        // A realm's private data is its engine, which its natives lead to.
        if (!JS::GetRealmPrivate(JS::GetCurrentRealmOrNull(context)))
            continue;
        JS::RootedValue result(context);
        if (!JS::Call(context, JS::UndefinedHandleValue, job, JS::HandleValueArray::empty(), &result) &&
            OnJobFailed)
            OnJobFailed(context);
    }
}

JSObject* CPromiseJobQueue::takeUnhandledRejection()
{
    if (Rejections.empty())
        return nullptr;
    JSObject* promise = Rejections.front();
    Rejections.pop_front();
    return promise;
}

void CPromiseJobQueue::clear()
{
    Jobs.clear();
    Rejections.clear();
}

JSObject* CPromiseJobQueue::getIncumbentGlobal(JSContext* context)
{
    return JS::CurrentGlobalOrNull(context);
}

// Called within the library, where no allocation may be refused for a bound; a failure to keep
// the job is the library's out of memory.
bool CPromiseJobQueue::enqueuePromiseJob(JSContext* context, JS::HandleObject, JS::HandleObject job,
                                         JS::HandleObject, JS::HandleObject)
{
    const CBoundRefusal unrefused(NoAllocationAccount);
    try {
        Jobs.emplace_back(context, job);
        return true;
    } catch (const std::bad_alloc&) {
        JS_ReportOutOfMemory(context);
        return false;
    }
}

bool CPromiseJobQueue::empty() const
{
    return Jobs.empty();
}

// The library deletes the saved queue with free (js_delete), so it is made in memory from malloc.
js::UniquePtr<JS::JobQueue::SavedJobQueue> CPromiseJobQueue::saveJobQueue(JSContext* context)
{
    void* memory = std::malloc(sizeof(CSavedJobs));
    if (!memory) {
        JS_ReportOutOfMemory(context);
        return nullptr;
    }
    return js::UniquePtr<SavedJobQueue>(new (memory) CSavedJobs(*this));
}

// A promise that gets a handler after its rejection was noted is no longer reported. A
// rejection that cannot be noted goes unreported.
void CPromiseJobQueue::trackRejection(JSContext* context, bool, JS::HandleObject promise,
                                      JS::PromiseRejectionHandlingState state, void* queue)
{
    const CBoundRefusal unrefused(NoAllocationAccount);
    std::list<JS::PersistentRootedObject>& rejections = static_cast<CPromiseJobQueue*>(queue)->Rejections;
    if (state == JS::PromiseRejectionHandlingState::Handled) {
        rejections.remove_if([&promise](const JS::PersistentRootedObject& rejected) { return rejected == promise; });
        return;
    }
    try {
        rejections.emplace_back(context, promise);
    } catch (const std::bad_alloc&) {
    }
}

} // namespace tarn
