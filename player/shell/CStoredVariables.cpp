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
    foldAsciiCase(name, std::strlen(name), FoldedScratch);
    const auto known = Waiting.Index.try_emplace(FoldedScratch, Waiting.List.size());
    if (known.second)
        Waiting.List.push_back({name, text});
    else
        Waiting.List[known.first->second].Text = text;
    return true;
}

bool CStoredVariables::load(const char* name, std::string& text)
{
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

void CStoredVariables::update(u32 nowMs, std::vector<std::string>& failed)
{
    if (WriteDone)
        waitForWrite(failed);
    if (Writer.joinable() || Waiting.List.empty() || (Started && nowMs - LastStartMs < IntervalMs))
        return;
    Started = true;
    LastStartMs = nowMs;
    startWrite();
}

void CStoredVariables::waitForWrite(std::vector<std::string>& failed)
{
    if (!Writer.joinable())
        return;
    Writer.join();
    WriteDone = false;
    takeFailures(WriteSucceeded, Writing, failed);
}

void CStoredVariables::finish(std::vector<std::string>& failed)
{
    waitForWrite(failed);
    if (!Waiting.List.empty())
        takeFailures(morvik::writeRegistryStrings(VARIABLE_KEY, Waiting.List), Waiting, failed);
}

void CStoredVariables::startWrite()
{
    Writing = std::move(Waiting);
    Waiting = SStores();
    Writer = std::thread([this] {
        WriteSucceeded = morvik::writeRegistryStrings(VARIABLE_KEY, Writing.List);
        WriteDone = true;
    });
}

void CStoredVariables::takeFailures(bool written, SStores& stores, std::vector<std::string>& failed)
{
    if (!written)
        for (const morvik::SRegistryString& stored : stores.List)
            failed.push_back(stored.Name);
    stores = SStores();
}
