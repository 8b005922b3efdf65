// The COM part of the forwarding Direct3D objects of both versions: a count of its own, and
// the real object released with the last reference. Needs no Direct3D header.
#ifndef TARN_TESTS_VIDEO_D3D_FORWARDING_DIRECT3D_H
#define TARN_TESTS_VIDEO_D3D_FORWARDING_DIRECT3D_H

#include <unknwn.h>

#include <atomic>

#include "direct3DCallLog.h"

namespace tarn {
namespace test {

template <class TInterface>
class CForwarding : public TInterface
{
public:
    explicit CForwarding(TInterface* real) : Real(real), References(1) {}
    virtual ~CForwarding() { Real->Release(); }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** object) override
    {
        if (riid == __uuidof(IUnknown) || riid == __uuidof(TInterface)) {
            *object = this;
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++References; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --References;
        if (!left)
            delete this;
        return left;
    }

    TInterface* Real;

protected:
    void record(const char* name) const { recordDirect3DCall(name); }

private:
    std::atomic<ULONG> References;
};

} // namespace test
} // namespace tarn

// In a class deriving from CForwarding: the interface method method(parameters) returning
// result, which notes its name and hands the arguments to the real object.
#define TARN_FORWARD(result, method, parameters, arguments)                                                          \
    result STDMETHODCALLTYPE method parameters override                                                              \
    {                                                                                                                \
        record(#method);                                                                                             \
        return Real->method arguments;                                                                               \
    }

#endif // TARN_TESTS_VIDEO_D3D_FORWARDING_DIRECT3D_H
