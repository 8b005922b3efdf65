// The script context's promise jobs (the reactions of settled promises, the steps of async
// functions and generators) in the order they were made, and the promises rejected with no
// handler, in the order of their rejection. The script engine runs the jobs as its outermost
// run ends, inside that run, and reports the rejections still unhandled after them.
//
// The script library is built without run-time type information: this class's file is
// compiled without it too, so that its table of virtual functions names none.
#ifndef TARN_PLAYER_SCRIPT_C_PROMISE_JOB_QUEUE_H
#define TARN_PLAYER_SCRIPT_C_PROMISE_JOB_QUEUE_H

#include <js/Promise.h>
#include <js/RootingAPI.h>

#include <deque>
#include <list>

namespace tarn {

class CPromiseJobQueue : public JS::JobQueue
{
public:
    // Called for a job whose call failed, in the job's realm, with its exception pending
    // (none where the run was stopped). Null calls nothing.
    using JobFailed = void (*)(JSContext* context);

    CPromiseJobQueue() = default;
    ~CPromiseJobQueue() override;
    CPromiseJobQueue(const CPromiseJobQueue&) = delete;
    CPromiseJobQueue& operator=(const CPromiseJobQueue&) = delete;

    // Makes this the context's job queue and rejection tracker.
    void install(JSContext* context);
    void setJobFailedHandler(JobFailed handler) { OnJobFailed = handler; }

    // Runs the jobs, each in its own realm, those they make included, until none is left or the
    // run is stopped. Jobs of a realm whose engine is gone are dropped.
    void runJobs(JSContext* context) override;

    // The oldest promise rejected with no handler that still has none, taken from the list;
    // null when there is none.
    JSObject* takeUnhandledRejection();

    // Drops every job and rejection: those of a stopped run, or all before the context goes.
    void clear();

    JSObject* getIncumbentGlobal(JSContext* context) override;
    bool enqueuePromiseJob(JSContext* context, JS::HandleObject promise, JS::HandleObject job,
                           JS::HandleObject allocationSite, JS::HandleObject incumbentGlobal) override;
    bool empty() const override;

private:
    class CSavedJobs;

    // Only the library's debugger interface saves the queue, which the player does not use.
    js::UniquePtr<SavedJobQueue> saveJobQueue(JSContext* context) override;
    static void trackRejection(JSContext* context, bool mutedErrors, JS::HandleObject promise,
                               JS::PromiseRejectionHandlingState state, void* queue);

    JobFailed OnJobFailed = nullptr;
    std::deque<JS::PersistentRootedObject> Jobs;
    // A list: a promise that gets its handler later leaves from anywhere in it.
    std::list<JS::PersistentRootedObject> Rejections;
};

} // namespace tarn

#endif // TARN_PLAYER_SCRIPT_C_PROMISE_JOB_QUEUE_H
