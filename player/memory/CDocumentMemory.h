// What a document holds, and its bounds: this class owns that account. Its scripts keep at
// most KeptScriptBytes (the script library's heap and what its objects hold outside it), one
// statement is refused before StatementBytes, and what the document's natives leave allocated
// is limited to the natives' bound: every block that the C++ allocation functions give out
// while its scripts run (its natives' work, the script library's own memory aside) counts, by
// the bytes it took, as it is allocated, until it is freed (a copy of a node destroyed at a
// scene switch, a variable overwritten by an action);
// memory that a native has another allocator give (the driver's storage of a texture) is
// measured around that call and counted likewise. The account is the owner of the engine's
// core::CAllocationOwner: what nodes made by natives allocate later in the scene's passes
// counts too. While a native runs, a block that would take the account past the bound is
// refused before it is made (CBoundRefusal), and the call fails as a script error; a native
// call that leaves the account past the bound otherwise (memory measured, another thread's),
// having added to it, fails so too.
#ifndef TARN_PLAYER_MEMORY_C_DOCUMENT_MEMORY_H
#define TARN_PLAYER_MEMORY_C_DOCUMENT_MEMORY_H

#include "engine/core/tarnTypes.h"
#include "player/memory/documentAllocations.h"

#include <atomic>
#include <cstdint>

namespace tarn {

class CDocumentMemory
{
public:
    // 8 MB.
    static const u64 KeptScriptBytes = 8ull << 20;
    // 24 MB: no single native allocation may reach it either.
    static const u64 StatementBytes = 24ull << 20;
    // 64 MB.
    static const u64 NativesBound = 64ull << 20;

    explicit CDocumentMemory(u64 nativesBound = NativesBound);
    ~CDocumentMemory();
    CDocumentMemory(const CDocumentMemory&) = delete;
    CDocumentMemory& operator=(const CDocumentMemory&) = delete;

    // What natives hold for the document now.
    u64 held() const
    {
        const std::int64_t bytes = allocationAccountBytes(Account);
        return bytes > 0 ? static_cast<u64>(bytes) : 0;
    }
    // What the account reads, not clamped: below zero only by a fault (a block given back that
    // it never counted).
    std::int64_t accountBytes() const { return allocationAccountBytes(Account); }
    u64 bound() const { return Bound; }
    // The owner that the document's allocations count for: a core::CAllocationOwner of it
    // makes the calling thread's allocations count for the document, one of
    // NoAllocationAccount for no document.
    u32 account() const { return Account; }
    // Whether natives may keep bytes more.
    bool hasRoom(u64 bytes) const { return held() <= Bound && bytes <= Bound - held(); }
    // Whether what natives hold grew past the bound since it was before.
    bool passedSince(u64 before) const
    {
        const u64 now = held();
        return now > Bound && now > before;
    }
    // Whether any document's natives may have passed their bound since that was last asked:
    // one read.
    static bool anyPassing() { return AllocationAccountPassing.load(std::memory_order_relaxed); }
    // Whether what natives hold rose past the bound, or past where it stood above it when this
    // was last asked, and stands there now.
    bool takePassing();
    // The most natives held since this was last asked; from now on the peak is counted anew.
    u64 takePeak();
    // Counts bytes that another allocator gave for the document (negative gives back).
    void addMeasured(s64 bytes);
    // Whether the document whose account it is may keep bytes more; true for an account no
    // document has open.
    static bool accountHasRoom(std::uint32_t account, u64 bytes = 0);

private:
    u64 Bound;
    std::uint32_t Account;
};

} // namespace tarn

#endif // TARN_PLAYER_MEMORY_C_DOCUMENT_MEMORY_H
