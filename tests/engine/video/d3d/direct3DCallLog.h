// The call log of the Direct3D recording layers, shared by both Direct3D versions: it needs
// no Direct3D header, so each version's layer includes it beside its own.
#ifndef TARN_TESTS_VIDEO_D3D_DIRECT3D_CALL_LOG_H
#define TARN_TESTS_VIDEO_D3D_DIRECT3D_CALL_LOG_H

#include <windows.h>

#include <deque>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace tarn {
namespace test {

struct SD3DCall
{
    std::string Name;
    // The state arguments of the state-setting calls; empty for the others.
    std::vector<DWORD> Args;

    bool operator==(const SD3DCall& other) const { return Name == other.Name && Args == other.Args; }
};

void PrintTo(const SD3DCall& call, std::ostream* out);

// The calls of one test and the results it chose. Made current by its constructor, no
// longer by its destructor; one at a time.
class CD3DCallLog
{
public:
    CD3DCallLog();
    virtual ~CD3DCallLog();

    // Calls made while Recording is on.
    std::vector<SD3DCall> Calls;
    bool Recording = false;
    // Results returned, one per call, instead of calling Direct3D (method name -> results).
    std::map<std::string, std::deque<HRESULT>> Results;

    void clear() { Calls.clear(); }
    size_t count(const std::string& name) const;
    // The values set to render state in the log, in order.
    std::vector<DWORD> renderStates(DWORD state) const;
    std::vector<std::string> names() const;
    // Pops a chosen result for the method; false when there is none.
    bool takeResult(const char* name, HRESULT& result);

    static CD3DCallLog* Current;
};

// Notes one call in the current log while it records.
void recordDirect3DCall(const char* name, std::vector<DWORD> args = {});
// The result the current log chose for the method, popped; false when there is none.
bool chosenDirect3DResult(const char* name, HRESULT& result);

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_VIDEO_D3D_DIRECT3D_CALL_LOG_H
