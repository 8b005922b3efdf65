#include "direct3DCallLog.h"

namespace tarn {
namespace test {

CD3DCallLog* CD3DCallLog::Current = nullptr;

CD3DCallLog::CD3DCallLog()
{
    Current = this;
}

CD3DCallLog::~CD3DCallLog()
{
    Current = nullptr;
}

void PrintTo(const SD3DCall& call, std::ostream* out)
{
    *out << call.Name;
    for (DWORD arg : call.Args)
        *out << " " << arg;
}

size_t CD3DCallLog::count(const std::string& name) const
{
    size_t n = 0;
    for (const SD3DCall& call : Calls)
        n += call.Name == name;
    return n;
}

std::vector<DWORD> CD3DCallLog::renderStates(DWORD state) const
{
    std::vector<DWORD> values;
    for (const SD3DCall& call : Calls)
        if (call.Name == "SetRenderState" && call.Args[0] == state)
            values.push_back(call.Args[1]);
    return values;
}

std::vector<std::string> CD3DCallLog::names() const
{
    std::vector<std::string> result;
    for (const SD3DCall& call : Calls)
        result.push_back(call.Name);
    return result;
}

bool CD3DCallLog::takeResult(const char* name, HRESULT& result)
{
    auto found = Results.find(name);
    if (found == Results.end() || found->second.empty())
        return false;
    result = found->second.front();
    found->second.pop_front();
    return true;
}

void recordDirect3DCall(const char* name, std::vector<DWORD> args)
{
    if (CD3DCallLog::Current && CD3DCallLog::Current->Recording)
        CD3DCallLog::Current->Calls.push_back(SD3DCall{name, std::move(args)});
}

bool chosenDirect3DResult(const char* name, HRESULT& result)
{
    return CD3DCallLog::Current && CD3DCallLog::Current->takeResult(name, result);
}

} // namespace test
} // namespace tarn
