// The variables the player stores in the user's registry under its key. Stores wait in a
// list, where a later store of a name (ASCII case ignored) replaces the earlier text; a thread
// of its own writes the list in one write of the registry, one write at a time and at most one
// start per interval, so that a frame never waits for the registry however large it is. A
// load sees what waits or is being written before the registry. A write that found the
// registry's lock taken by another writer all the while leaves its stores waiting for the
// next. Every operation may be called on any thread: the end of a process whose frame loop
// is held elsewhere writes the stores from another thread.
#ifndef TARN_PLAYER_SHELL_C_STORED_VARIABLES_H
#define TARN_PLAYER_SHELL_C_STORED_VARIABLES_H

#include "engine/core/tarnTypes.h"
#include "player/document/registry.h"

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

class CStoredVariables
{
public:
    // The longest text a load reads, and so the longest that is stored.
    static const tarn::u32 LONGEST_TEXT = 4083;

    // Stores that a write could not make, and why.
    struct SRefusal
    {
        std::string Reason;
        std::vector<std::string> Names;
    };

    // Starts of writes are at least intervalMs apart.
    explicit CStoredVariables(tarn::u32 intervalMs);
    // Waits for the write in progress; what still waits is not written (see finish).
    ~CStoredVariables();
    CStoredVariables(const CStoredVariables&) = delete;
    CStoredVariables& operator=(const CStoredVariables&) = delete;

    // False, with nothing stored, when the text is longer than LONGEST_TEXT.
    bool store(const char* name, const char* text);

    // The text last stored under the name when that store waits or is being written, else the
    // registry's; false when neither has one or the registry's is longer than LONGEST_TEXT.
    bool load(const char* name, std::string& text);

    // At nowMs: takes the outcome of a finished write, and starts writing what waits when no
    // write runs and the interval has passed since the last start. refused receives the stores
    // that a finished write could not make.
    void update(tarn::u32 nowMs, std::vector<SRefusal>& refused);

    // Waits for the write in progress, if any, and takes its outcome as update does.
    void waitForWrite(std::vector<SRefusal>& refused);

    // Waits for the write in progress, then writes what waits on this thread; refused receives
    // the stores that could not be made, one entry per reason.
    void finish(std::vector<SRefusal>& refused);

private:
    // Each folded name once, with the text of its last store, in the order of first stores.
    struct SStores
    {
        std::vector<tarn::morvik::SRegistryString> List;
        std::unordered_map<std::string, std::size_t> Index;
    };

    void add(SStores& stores, const char* name, const char* text);
    const tarn::morvik::SRegistryString* find(const SStores& stores, const char* name);
    void startWrite();
    void takeWrite(std::vector<SRefusal>& refused);
    // The stores being written wait again, before those stored since.
    void requeueWriting();
    // Empties the stores; when they were not written, they go to refused with the reason.
    static void takeOutcome(bool written, const std::string& reason, SStores& stores,
                            std::vector<SRefusal>& refused);

    std::mutex Lock;
    tarn::u32 IntervalMs;
    SStores Waiting;
    // The stores being written; the writing thread only reads them.
    SStores Writing;
    std::thread Writer;
    std::atomic<bool> WriteDone{false};
    bool WriteSucceeded = false;
    tarn::morvik::SRegistryFailure WriteFailure;
    bool Started = false;
    tarn::u32 LastStartMs = 0;
    std::string FoldedScratch;
};

#endif // TARN_PLAYER_SHELL_C_STORED_VARIABLES_H
