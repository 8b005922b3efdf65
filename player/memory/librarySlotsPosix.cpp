#include "player/memory/librarySlots.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/stat.h>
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
    const char* Path = nullptr;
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
    library.Path = info->dlpi_name;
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

// The library's file, mapped to be read; empty when it cannot be.
class CMappedFile
{
public:
    explicit CMappedFile(const char* path)
    {
        const int file = open(path, O_RDONLY | O_CLOEXEC);
        if (file < 0)
            return;
        struct stat status;
        if (fstat(file, &status) == 0 && status.st_size > 0) {
            void* mapped = mmap(nullptr, static_cast<std::size_t>(status.st_size), PROT_READ, MAP_PRIVATE, file, 0);
            if (mapped != MAP_FAILED) {
                Bytes = static_cast<const unsigned char*>(mapped);
                Size = static_cast<std::size_t>(status.st_size);
            }
        }
        close(file);
    }
    ~CMappedFile()
    {
        if (Bytes)
            munmap(const_cast<unsigned char*>(Bytes), Size);
    }
    CMappedFile(const CMappedFile&) = delete;
    CMappedFile& operator=(const CMappedFile&) = delete;

    // The count items of the type at the offset, or null where the file does not hold them all.
    template <typename Item>
    const Item* itemsAt(std::uint64_t offset, std::uint64_t count) const
    {
        if (offset > Size || count > (Size - offset) / sizeof(Item) || offset % alignof(Item) != 0)
            return nullptr;
        return reinterpret_cast<const Item*>(Bytes + offset);
    }

private:
    const unsigned char* Bytes = nullptr;
    std::size_t Size = 0;
};

// A symbol table of the file and the names it points into.
struct SSymbolTable
{
    const ElfW(Sym)* Symbols = nullptr;
    std::size_t Count = 0;
    const char* Names = nullptr;
    std::size_t NamesBytes = 0;
    bool Whole = false;
};

// The file's whole symbol table, else the table of what it exports (both as its sections say).
SSymbolTable symbolTableOf(const CMappedFile& file)
{
    const ElfW(Ehdr)* header = file.itemsAt<ElfW(Ehdr)>(0, 1);
    if (!header || std::memcmp(header->e_ident, ELFMAG, SELFMAG) != 0 || header->e_ident[EI_CLASS] != ELFCLASS64 ||
        header->e_shentsize != sizeof(ElfW(Shdr)))
        return {};
    const ElfW(Shdr)* sections = file.itemsAt<ElfW(Shdr)>(header->e_shoff, header->e_shnum);
    if (!sections)
        return {};
    for (const ElfW(Word) type : {SHT_SYMTAB, SHT_DYNSYM})
        for (ElfW(Half) i = 0; i < header->e_shnum; ++i) {
            const ElfW(Shdr)& table = sections[i];
            if (table.sh_type != type || table.sh_entsize != sizeof(ElfW(Sym)) || table.sh_link >= header->e_shnum)
                continue;
            const ElfW(Shdr)& names = sections[table.sh_link];
            SSymbolTable found;
            found.Count = table.sh_size / sizeof(ElfW(Sym));
            found.Symbols = file.itemsAt<ElfW(Sym)>(table.sh_offset, found.Count);
            found.Names = file.itemsAt<char>(names.sh_offset, names.sh_size);
            found.NamesBytes = names.sh_size;
            found.Whole = type == SHT_SYMTAB;
            if (found.Symbols && found.Names)
                return found;
        }
    return {};
}

bool isFunction(const ElfW(Sym)& symbol)
{
    return ELF64_ST_TYPE(symbol.st_info) == STT_FUNC && symbol.st_shndx != SHN_UNDEF && symbol.st_value != 0;
}

// Names are read only within the table of names.
bool isNamedBy(const SSymbolTable& table, const ElfW(Sym)& symbol, const char* prefix)
{
    const std::size_t length = std::strlen(prefix);
    return symbol.st_name < table.NamesBytes && length <= table.NamesBytes - symbol.st_name &&
           std::memcmp(table.Names + symbol.st_name, prefix, length) == 0;
}

// Ranges that touch or overlap become one.
void joinRanges(std::vector<SCodeRange>& ranges)
{
    std::sort(ranges.begin(), ranges.end(),
              [](const SCodeRange& a, const SCodeRange& b) { return a.Begin < b.Begin; });
    std::size_t kept = 0;
    for (const SCodeRange& range : ranges)
        if (kept > 0 && range.Begin <= ranges[kept - 1].End)
            ranges[kept - 1].End = std::max(ranges[kept - 1].End, range.End);
        else
            ranges[kept++] = range;
    ranges.resize(kept);
}

// The part's ranges relative to the library's base.
std::vector<SCodeRange> partOf(const SSymbolTable& table, const char* prefix)
{
    std::vector<SCodeRange> part;
    std::uintptr_t highest = 0;
    std::uintptr_t highestEnd = 0;
    for (std::size_t i = 0; i < table.Count; ++i) {
        const ElfW(Sym)& symbol = table.Symbols[i];
        if (!isFunction(symbol) || !isNamedBy(table, symbol, prefix) || symbol.st_value > UINTPTR_MAX - symbol.st_size)
            continue;
        part.push_back({symbol.st_value, symbol.st_value + symbol.st_size});
        if (symbol.st_value >= highest) {
            highest = symbol.st_value;
            highestEnd = symbol.st_value + symbol.st_size;
        }
    }
    joinRanges(part);
    if (part.empty() || table.Whole)
        return part;
    std::uintptr_t next = UINTPTR_MAX;
    for (std::size_t i = 0; i < table.Count; ++i) {
        const ElfW(Sym)& symbol = table.Symbols[i];
        if (isFunction(symbol) && symbol.st_value > highest && !isNamedBy(table, symbol, prefix))
            next = std::min<std::uintptr_t>(next, symbol.st_value);
    }
    return {{part.front().Begin, next == UINTPTR_MAX ? highestEnd : next}};
}

struct SFrameSearch
{
    const std::vector<SCodeRange>& Code;
    int FramesLeft;
    bool Found;
};

_Unwind_Reason_Code searchFrame(_Unwind_Context* context, void* data)
{
    SFrameSearch& search = *static_cast<SFrameSearch*>(data);
    search.Found = isWithin(search.Code, _Unwind_GetIP(context));
    return search.Found || --search.FramesLeft <= 0 ? _URC_END_OF_STACK : _URC_NO_REASON;
}

} // namespace

bool findPart(const char* libraryName, const char* symbolPrefix, std::vector<SCodeRange>& part)
{
    SLoadedLibrary library;
    library.Name = libraryName;
    if (!dl_iterate_phdr(findLibrary, &library) || !library.Path)
        return false;
    const CMappedFile file(library.Path);
    std::vector<SCodeRange> found = partOf(symbolTableOf(file), symbolPrefix);
    if (found.empty())
        return false;
    for (SCodeRange& range : found)
        range = {library.Base + range.Begin, library.Base + range.End};
    part.swap(found);
    return true;
}

bool isCalledFrom(const std::vector<SCodeRange>& code, int frames)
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

bool findPart(const char*, const char*, std::vector<SCodeRange>&)
{
    return false;
}

bool isCalledFrom(const std::vector<SCodeRange>&, int)
{
    return false;
}

#endif

} // namespace librarySlots
} // namespace tarn
