#include "player/memory/librarySlots.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <unistd.h>
#include <unwind.h>

namespace tarn {
namespace librarySlots {

#if defined(__x86_64__)

namespace {

struct SReplacements
{
    const SReplacement* First;
    std::size_t Count;
};

// What the loader says of the library: where it lies, its dynamic section and the range it
// made read-only after relocating (whole pages).
struct SLoadedLibrary
{
    const char* Name = nullptr;
    std::uintptr_t Base = 0;
    const ElfW(Dyn)* Dynamic = nullptr;
    std::uintptr_t ReadOnlyStart = 0;
    std::uintptr_t ReadOnlyEnd = 0;
};

std::uintptr_t pageSize()
{
    return static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
}

std::uintptr_t pageOf(std::uintptr_t address)
{
    return address & ~(pageSize() - 1);
}

// "libx.so" names "libx.so" and "libx.so.1" in any folder.
bool isNamed(const char* path, const char* name)
{
    const char* slash = std::strrchr(path, '/');
    const char* file = slash ? slash + 1 : path;
    const std::size_t length = std::strlen(name);
    return std::strncmp(file, name, length) == 0 && (file[length] == '\0' || file[length] == '.');
}

int findLibrary(dl_phdr_info* info, std::size_t, void* data)
{
    SLoadedLibrary& library = *static_cast<SLoadedLibrary*>(data);
    if (!info->dlpi_name || !isNamed(info->dlpi_name, library.Name))
        return 0;
    library.Base = info->dlpi_addr;
    for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type == PT_DYNAMIC)
            library.Dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + segment.p_vaddr);
        if (segment.p_type == PT_GNU_RELRO) {
            library.ReadOnlyStart = pageOf(info->dlpi_addr + segment.p_vaddr);
            library.ReadOnlyEnd = pageOf(info->dlpi_addr + segment.p_vaddr + segment.p_memsz);
        }
    }
    return 1;
}

// The tables of the dynamic section that name the slots to redirect.
struct SRelocationTables
{
    const ElfW(Sym)* Symbols = nullptr;
    const char* Names = nullptr;
    const ElfW(Rela)* Relocations = nullptr;
    std::size_t RelocationBytes = 0;
    const ElfW(Rela)* CallRelocations = nullptr;
    std::size_t CallRelocationBytes = 0;
    const std::uint32_t* SymbolHash = nullptr;
};

// The loader rewrites the addresses in a writable dynamic section to absolute ones; a
// read-only one keeps them relative to the base.
std::uintptr_t absolute(const SLoadedLibrary& library, ElfW(Addr) address)
{
    return address < library.Base ? library.Base + address : address;
}

SRelocationTables readTables(const SLoadedLibrary& library)
{
    SRelocationTables tables;
    for (const ElfW(Dyn)* entry = library.Dynamic; entry->d_tag != DT_NULL; ++entry) {
        const std::uintptr_t address = absolute(library, entry->d_un.d_ptr);
        switch (entry->d_tag) {
        case DT_SYMTAB:
            tables.Symbols = reinterpret_cast<const ElfW(Sym)*>(address);
            break;
        case DT_STRTAB:
            tables.Names = reinterpret_cast<const char*>(address);
            break;
        case DT_RELA:
            tables.Relocations = reinterpret_cast<const ElfW(Rela)*>(address);
            break;
        case DT_RELASZ:
            tables.RelocationBytes = entry->d_un.d_val;
            break;
        case DT_JMPREL:
            tables.CallRelocations = reinterpret_cast<const ElfW(Rela)*>(address);
            break;
        case DT_PLTRELSZ:
            tables.CallRelocationBytes = entry->d_un.d_val;
            break;
        case DT_GNU_HASH:
            tables.SymbolHash = reinterpret_cast<const std::uint32_t*>(address);
            break;
        }
    }
    return tables;
}

void* replacementFor(const SReplacements& replacements, const char* name)
{
    for (std::size_t i = 0; i < replacements.Count; ++i)
        if (std::strcmp(name, replacements.First[i].Name) == 0)
            return replacements.First[i].Function;
    return nullptr;
}

// A slot in the read-only range is made writable for the moment of the write.
bool writeSlot(const SLoadedLibrary& library, std::uintptr_t slot, void* value)
{
    const std::uintptr_t page = pageOf(slot);
    const bool readOnly = page >= library.ReadOnlyStart && page < library.ReadOnlyEnd;
    void* pageAddress = reinterpret_cast<void*>(page);
    if (readOnly && mprotect(pageAddress, pageSize(), PROT_READ | PROT_WRITE) != 0)
        return false;
    __atomic_store_n(reinterpret_cast<void**>(slot), value, __ATOMIC_RELEASE);
    return !readOnly || mprotect(pageAddress, pageSize(), PROT_READ) == 0;
}

// The number of slots redirected, or -1 when one could not be written.
int redirectSlots(const SLoadedLibrary& library, const SRelocationTables& tables, const SReplacements& replacements,
                  const ElfW(Rela)* relocations, std::size_t bytes)
{
    int redirected = 0;
    for (std::size_t i = 0; relocations && i < bytes / sizeof(ElfW(Rela)); ++i) {
        const ElfW(Rela)& relocation = relocations[i];
        const auto type = ELF64_R_TYPE(relocation.r_info);
        if (type != R_X86_64_GLOB_DAT && type != R_X86_64_JUMP_SLOT)
            continue;
        void* replacement =
            replacementFor(replacements, tables.Names + tables.Symbols[ELF64_R_SYM(relocation.r_info)].st_name);
        if (!replacement)
            continue;
        if (!writeSlot(library, library.Base + relocation.r_offset, replacement))
            return -1;
        ++redirected;
    }
    return redirected;
}

// The number of symbols in the table, from its hash table: past the symbols that no bucket
// names, each bucket's chain ends with a marked entry, and the highest bucket's ends the table.
std::size_t symbolCount(const std::uint32_t* hash)
{
    const std::uint32_t bucketCount = hash[0];
    const std::uint32_t firstHashed = hash[1];
    const std::uint32_t filterWords = hash[2];
    const std::uint32_t* buckets = hash + 4 + filterWords * (sizeof(ElfW(Addr)) / sizeof(std::uint32_t));
    const std::uint32_t* chains = buckets + bucketCount;
    std::uint32_t last = 0;
    for (std::uint32_t bucket = 0; bucket < bucketCount; ++bucket)
        last = std::max(last, buckets[bucket]);
    if (last < firstHashed)
        return firstHashed;
    while ((chains[last - firstHashed] & 1) == 0)
        ++last;
    return last + 1;
}

bool isFunction(const ElfW(Sym)& symbol)
{
    return ELF64_ST_TYPE(symbol.st_info) == STT_FUNC && symbol.st_shndx != SHN_UNDEF && symbol.st_value != 0;
}

bool isNamedBy(const SRelocationTables& tables, const ElfW(Sym)& symbol, const char* prefix)
{
    return std::strncmp(tables.Names + symbol.st_name, prefix, std::strlen(prefix)) == 0;
}

// The part's range relative to the library's base.
SCodeRange partOf(const SRelocationTables& tables, std::size_t count, const char* prefix)
{
    SCodeRange part{UINTPTR_MAX, 0};
    std::uintptr_t lastEnd = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const ElfW(Sym)& symbol = tables.Symbols[i];
        if (!isFunction(symbol) || !isNamedBy(tables, symbol, prefix))
            continue;
        part.Begin = std::min<std::uintptr_t>(part.Begin, symbol.st_value);
        if (symbol.st_value >= part.End) {
            part.End = symbol.st_value;
            lastEnd = symbol.st_value + symbol.st_size;
        }
    }
    if (part.End == 0)
        return {};
    std::uintptr_t next = UINTPTR_MAX;
    for (std::size_t i = 0; i < count; ++i) {
        const ElfW(Sym)& symbol = tables.Symbols[i];
        if (isFunction(symbol) && symbol.st_value > part.End && !isNamedBy(tables, symbol, prefix))
            next = std::min<std::uintptr_t>(next, symbol.st_value);
    }
    part.End = next == UINTPTR_MAX ? lastEnd : next;
    return part;
}

struct SFrameSearch
{
    SCodeRange Code;
    int FramesLeft;
    bool Found;
};

// A frame's address is where it returns to: just past its call.
_Unwind_Reason_Code searchFrame(_Unwind_Context* context, void* data)
{
    SFrameSearch& search = *static_cast<SFrameSearch*>(data);
    const std::uintptr_t address = _Unwind_GetIP(context);
    search.Found = address > search.Code.Begin && address <= search.Code.End;
    return search.Found || --search.FramesLeft <= 0 ? _URC_END_OF_STACK : _URC_NO_REASON;
}

} // namespace

bool findPart(const char* libraryName, const char* symbolPrefix, SCodeRange& part)
{
    SLoadedLibrary library;
    library.Name = libraryName;
    if (!dl_iterate_phdr(findLibrary, &library) || !library.Dynamic)
        return false;
    const SRelocationTables tables = readTables(library);
    if (!tables.Symbols || !tables.Names || !tables.SymbolHash)
        return false;
    const SCodeRange found = partOf(tables, symbolCount(tables.SymbolHash), symbolPrefix);
    if (found.End == 0)
        return false;
    part = {library.Base + found.Begin, library.Base + found.End};
    return true;
}

bool isCalledFrom(const SCodeRange& code, int frames)
{
    SFrameSearch search = {code, frames, false};
    _Unwind_Backtrace(searchFrame, &search);
    return search.Found;
}

bool redirect(const char* libraryName, const SReplacement* replacements, std::size_t count)
{
    SLoadedLibrary library;
    library.Name = libraryName;
    if (!dl_iterate_phdr(findLibrary, &library) || !library.Dynamic)
        return false;
    const SRelocationTables tables = readTables(library);
    if (!tables.Symbols || !tables.Names)
        return false;
    const SReplacements table = {replacements, count};
    const int data = redirectSlots(library, tables, table, tables.Relocations, tables.RelocationBytes);
    const int calls = redirectSlots(library, tables, table, tables.CallRelocations, tables.CallRelocationBytes);
    return data >= 0 && calls >= 0 && data + calls > 0;
}

#else

bool redirect(const char*, const SReplacement*, std::size_t)
{
    return false;
}

bool findPart(const char*, const char*, SCodeRange&)
{
    return false;
}

bool isCalledFrom(const SCodeRange&, int)
{
    return false;
}

#endif

} // namespace librarySlots
} // namespace tarn
