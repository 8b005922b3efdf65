// The variables the player stores in the user's registry under its key. Stores wait in a
// list, where a later store of a name (ASCII case ignored) replaces the earlier text; a thread
// of its own writes the list in one write of the registry, one write at a time and at most one
// start per interval, so that a frame never waits for the registry however large it is. A
// load sees what waits or is being written before the registry. The stores of a write that
// failed, for any reason, wait again for the next, behind later stores of their names.
//
// Every call of the registry runs on a thread of its own, which may outlive the call's caller
// and this object: a file system that does not answer holds that thread only. Nobody waits
// for it longer than PATIENCE_MS, enough for a write to wait for another writer's lock and
// finish. Every operation may be called on any thread: the end of a process whose frame loop
// is held elsewhere writes the stores from another thread.
#ifndef TARN_PLAYER_SHELL_C_STORED_VARIABLES_H
#define TARN_PLAYER_SHELL_C_STORED_VARIABLES_H

#include "engine/core/tarnTypes.h"
#include "player/document/registry.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

class CStoredVariables
{
public:
    // The longest text a load reads, and so the longest that is stored.
    static const tarn::u32 LONGEST_TEXT = 4083;
    // The longest a load, the end or the destructor waits for the registry.
    static constexpr tarn::u32 PATIENCE_MS = 3000;

    // Stores that a write could not make, and why.
    struct SRefusal
    {
        std::string Reason;
        std::vector<std::string> Names;
    };

    // Starts of writes are at least intervalMs apart.
    explicit CStoredVariables(tarn::u32 intervalMs);
    // Waits for the write in progress, at most PATIENCE_MS; what still waits is not written
    // (see finish).
    ~CStoredVariables();
    CStoredVariables(const CStoredVariables&) = delete;
    CStoredVariables& operator=(const CStoredVariables&) = delete;

    // False, with nothing stored, when the text is longer than LONGEST_TEXT.
    bool store(const char* name, const char* text);

    // The text last stored under the name when that store waits or is being written, else the
    // registry's; false when neither has one, the registry's is longer than LONGEST_TEXT, or the
    // registry does not answer within PATIENCE_MS (then at once while it still does not).
    bool load(const char* name, std::string& text);

    // At nowMs: takes the outcome of a finished write, and starts writing what waits when no
    // write runs and the interval has passed since the last start. refused receives the stores
    // that a finished write could not make for another reason than the lock; they wait again.
    void update(tarn::u32 nowMs, std::vector<SRefusal>& refused);

    // Waits for the write in progress, if any, however long, and takes its outcome as update
    // does.
    void waitForWrite(std::vector<SRefusal>& refused);

    // Waits for the write in progress, then writes what waits, all within PATIENCE_MS; refused
    // receives every store not written, in one entry with the last reason.
    void finish(std::vector<SRefusal>& refused);

private:
    // Each folded name once, with the text of its last store, in the order of first stores.
    struct SStores
    {
        std::vector<tarn::morvik::SRegistryString> List;
        std::unordered_map<std::string, std::size_t> Index;
    };

    // A call of the registry on a thread of its own, which fills in the call's outcome.
    struct SRegistryCall
    {
        bool waitUntil(std::chrono::steady_clock::time_point giveUp);
        void wait();
        bool hasAnswered();
        void answer();

        std::mutex Lock;
        std::condition_variable Answered;
        bool Done = false;
    };
    // The stores are only read until the call answers.
    struct SWrite : SRegistryCall
    {
        SStores Stores;
        bool Written = false;
        tarn::morvik::SRegistryFailure Failure;
    };
    struct SRead : SRegistryCall
    {
        std::string Name;
        std::string Text;
        bool Found = false;
    };

    void add(SStores& stores, const char* name, const char* text);
    const tarn::morvik::SRegistryString* find(const SStores& stores, const char* name);
    void startWrite();
    // Takes the outcome of the write, which has answered: its stores wait again when it failed;
    // false with the reason then.
    bool takeWrite(std::string& reason);
    // takeWrite, and a failure for another reason than the lock goes to refused.
    void takeWrite(std::vector<SRefusal>& refused);
    // Takes the outcome of the write in progress, if any, once it answers before giveUp; false,
    // with the reason, when it does not answer. reason is also that of a failure.
    bool awaitWrite(std::chrono::steady_clock::time_point giveUp, std::string& reason);
    // The stores not written, those being written first, go to refused with the reason; a write
    // that does not answer is left to its thread.
    void refuseUnwritten(const std::string& reason, std::vector<SRefusal>& refused);

    std::mutex Lock;
    tarn::u32 IntervalMs;
    SStores Waiting;
    // The write in progress, null when none runs.
    std::shared_ptr<SWrite> Writing;
    // The last read of the registry.
    std::shared_ptr<SRead> Reading;
    bool Started = false;
    tarn::u32 LastStartMs = 0;
    std::string FoldedScratch;
};

#endif // TARN_PLAYER_SHELL_C_STORED_VARIABLES_H
