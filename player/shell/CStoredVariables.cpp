#include "player/shell/CStoredVariables.h"

#include <cstring>
#include <thread>

#include "player/document/asciiFold.h"

using namespace tarn;

namespace {

const c8 VARIABLE_KEY[] = "Software\\Kestrane\\VelquardApp";

std::chrono::steady_clock::time_point patienceFromNow()
{
    return std::chrono::steady_clock::now() + std::chrono::milliseconds(CStoredVariables::PATIENCE_MS);
}

// Runs the call's work on a thread that nobody joins; the thread keeps the call alive.
template <typename Call>
void startCall(const std::shared_ptr<Call>& call, void (*work)(Call&))
{
    std::thread([call, work] {
        work(*call);
        call->answer();
    }).detach();
}

} // namespace

bool CStoredVariables::SRegistryCall::waitUntil(std::chrono::steady_clock::time_point giveUp)
{
    std::unique_lock<std::mutex> hold(Lock);
    return Answered.wait_until(hold, giveUp, [this] { return Done; });
}

void CStoredVariables::SRegistryCall::wait()
{
    std::unique_lock<std::mutex> hold(Lock);
    Answered.wait(hold, [this] { return Done; });
}

bool CStoredVariables::SRegistryCall::hasAnswered()
{
    const std::lock_guard<std::mutex> hold(Lock);
    return Done;
}

void CStoredVariables::SRegistryCall::answer()
{
    const std::lock_guard<std::mutex> hold(Lock);
    Done = true;
    Answered.notify_all();
}

CStoredVariables::CStoredVariables(u32 intervalMs) : IntervalMs(intervalMs) {}

CStoredVariables::~CStoredVariables()
{
    if (Writing)
        Writing->waitUntil(patienceFromNow());
}

bool CStoredVariables::store(const char* name, const char* text)
{
    if (std::strlen(text) > LONGEST_TEXT)
        return false;
    const std::lock_guard<std::mutex> hold(Lock);
    add(Waiting, name, text);
    return true;
}

void CStoredVariables::add(SStores& stores, const char* name, const char* text)
{
    foldAsciiCase(name, std::strlen(name), FoldedScratch);
    const auto known = stores.Index.try_emplace(FoldedScratch, stores.List.size());
    if (known.second)
        stores.List.push_back({name, text});
    else
        stores.List[known.first->second].Text = text;
}

// The registry is read without the lock held, so that the end need not wait for a read.
bool CStoredVariables::load(const char* name, std::string& text)
{
    std::shared_ptr<SRead> read;
    {
        const std::lock_guard<std::mutex> hold(Lock);
        const morvik::SRegistryString* stored = find(Waiting, name);
        if (!stored && Writing)
            stored = find(Writing->Stores, name);
        if (stored) {
            text = stored->Text;
            return true;
        }
        if (Reading && !Reading->hasAnswered())
            return false;
        read = std::make_shared<SRead>();
        read->Name = name;
        Reading = read;
    }
    startCall<SRead>(read, [](SRead& call) {
        c8 bytes[LONGEST_TEXT];
        u32 length = 0;
        call.Found = morvik::queryRegistryValue(VARIABLE_KEY, call.Name.c_str(), bytes, LONGEST_TEXT, length);
        if (call.Found)
            call.Text.assign(bytes, length);
    });
    if (!read->waitUntil(patienceFromNow()) || !read->Found)
        return false;
    text = read->Text;
    return true;
}

const morvik::SRegistryString* CStoredVariables::find(const SStores& stores, const char* name)
{
    foldAsciiCase(name, std::strlen(name), FoldedScratch);
    const auto known = stores.Index.find(FoldedScratch);
    return known == stores.Index.end() ? nullptr : &stores.List[known->second];
}

void CStoredVariables::update(u32 nowMs, std::vector<SRefusal>& refused)
{
    const std::lock_guard<std::mutex> hold(Lock);
    if (Writing && Writing->hasAnswered())
        takeWrite(refused);
    if (Writing || Waiting.List.empty() || (Started && nowMs - LastStartMs < IntervalMs))
        return;
    Started = true;
    LastStartMs = nowMs;
    startWrite();
}

void CStoredVariables::waitForWrite(std::vector<SRefusal>& refused)
{
    const std::lock_guard<std::mutex> hold(Lock);
    if (!Writing)
        return;
    Writing->wait();
    takeWrite(refused);
}

void CStoredVariables::finish(std::vector<SRefusal>& refused)
{
    const std::chrono::steady_clock::time_point giveUp = patienceFromNow();
    const std::lock_guard<std::mutex> hold(Lock);
    std::string reason;
    if (awaitWrite(giveUp, reason) && !Waiting.List.empty()) {
        startWrite();
        awaitWrite(giveUp, reason);
    }
    refuseUnwritten(reason, refused);
}

void CStoredVariables::startWrite()
{
    Writing = std::make_shared<SWrite>();
    Writing->Stores = std::move(Waiting);
    Waiting = SStores();
    startCall<SWrite>(Writing, [](SWrite& call) {
        call.Written = morvik::writeRegistryStrings(VARIABLE_KEY, call.Stores.List, call.Failure);
    });
}

bool CStoredVariables::takeWrite(std::string& reason)
{
    const std::shared_ptr<SWrite> write = std::move(Writing);
    if (write->Written)
        return true;
    reason = write->Failure.Reason;
    SStores later = std::move(Waiting);
    Waiting = std::move(write->Stores);
    for (const morvik::SRegistryString& stored : later.List)
        add(Waiting, stored.Name.c_str(), stored.Text.c_str());
    return false;
}

void CStoredVariables::takeWrite(std::vector<SRefusal>& refused)
{
    const bool lockTaken = Writing->Failure.LockTaken;
    const std::size_t count = Writing->Stores.List.size();
    std::string reason;
    if (takeWrite(reason) || lockTaken)
        return;
    refused.push_back({reason, {}});
    for (std::size_t i = 0; i < count; ++i)
        refused.back().Names.push_back(Waiting.List[i].Name);
}

bool CStoredVariables::awaitWrite(std::chrono::steady_clock::time_point giveUp, std::string& reason)
{
    if (!Writing)
        return true;
    if (!Writing->waitUntil(giveUp)) {
        reason = morvik::getRegistryLocation(VARIABLE_KEY) + " does not answer";
        return false;
    }
    takeWrite(reason);
    return true;
}

void CStoredVariables::refuseUnwritten(const std::string& reason, std::vector<SRefusal>& refused)
{
    SRefusal refusal{reason, {}};
    if (Writing)
        for (const morvik::SRegistryString& stored : Writing->Stores.List)
            refusal.Names.push_back(stored.Name);
    for (const morvik::SRegistryString& stored : Waiting.List)
        if (!Writing || !find(Writing->Stores, stored.Name.c_str()))
            refusal.Names.push_back(stored.Name);
    Waiting = SStores();
    Writing.reset();
    if (!refusal.Names.empty())
        refused.push_back(std::move(refusal));
}
