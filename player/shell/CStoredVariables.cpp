#include "player/shell/CStoredVariables.h"

#include <cstring>

#include "player/document/asciiFold.h"

using namespace tarn;

namespace {

const c8 VARIABLE_KEY[] = "Software\\Kestrane\\VelquardApp";

} // namespace

CStoredVariables::CStoredVariables(u32 intervalMs) : IntervalMs(intervalMs) {}

CStoredVariables::~CStoredVariables()
{
    if (Writer.joinable())
        Writer.join();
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

bool CStoredVariables::load(const char* name, std::string& text)
{
    const std::lock_guard<std::mutex> hold(Lock);
    const morvik::SRegistryString* stored = find(Waiting, name);
    if (!stored)
        stored = find(Writing, name);
    if (stored) {
        text = stored->Text;
        return true;
    }
    c8 bytes[LONGEST_TEXT];
    u32 length = 0;
    if (!morvik::queryRegistryValue(VARIABLE_KEY, name, bytes, LONGEST_TEXT, length))
        return false;
    text.assign(bytes, length);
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
    if (WriteDone)
        takeWrite(refused);
    if (Writer.joinable() || Waiting.List.empty() || (Started && nowMs - LastStartMs < IntervalMs))
        return;
    Started = true;
    LastStartMs = nowMs;
    startWrite();
}

void CStoredVariables::waitForWrite(std::vector<SRefusal>& refused)
{
    const std::lock_guard<std::mutex> hold(Lock);
    takeWrite(refused);
}

void CStoredVariables::finish(std::vector<SRefusal>& refused)
{
    const std::lock_guard<std::mutex> hold(Lock);
    takeWrite(refused);
    if (Waiting.List.empty())
        return;
    morvik::SRegistryFailure failure;
    const bool written = morvik::writeRegistryStrings(VARIABLE_KEY, Waiting.List, failure);
    takeOutcome(written, failure.Reason, Waiting, refused);
}

void CStoredVariables::startWrite()
{
    Writing = std::move(Waiting);
    Waiting = SStores();
    WriteFailure = morvik::SRegistryFailure();
    Writer = std::thread([this] {
        WriteSucceeded = morvik::writeRegistryStrings(VARIABLE_KEY, Writing.List, WriteFailure);
        WriteDone = true;
    });
}

void CStoredVariables::takeWrite(std::vector<SRefusal>& refused)
{
    if (!Writer.joinable())
        return;
    Writer.join();
    WriteDone = false;
    if (!WriteSucceeded && WriteFailure.LockTaken)
        requeueWriting();
    else
        takeOutcome(WriteSucceeded, WriteFailure.Reason, Writing, refused);
}

void CStoredVariables::requeueWriting()
{
    SStores later = std::move(Waiting);
    Waiting = std::move(Writing);
    Writing = SStores();
    for (const morvik::SRegistryString& stored : later.List)
        add(Waiting, stored.Name.c_str(), stored.Text.c_str());
}

// A refusal for the reason of the one before joins it.
void CStoredVariables::takeOutcome(bool written, const std::string& reason, SStores& stores,
                                   std::vector<SRefusal>& refused)
{
    if (!written && !stores.List.empty()) {
        if (refused.empty() || refused.back().Reason != reason)
            refused.push_back({reason, {}});
        for (const morvik::SRegistryString& stored : stores.List)
            refused.back().Names.push_back(stored.Name);
    }
    stores = SStores();
}
