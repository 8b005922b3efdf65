#include "sound/oggClaims.h"

#include "sound/littleEndian.h"

#include <ogg/ogg.h>

#include <algorithm>
#include <bitset>
#include <climits>
#include <cmath>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

namespace wavrel {

namespace {

constexpr c8 TOO_MANY_CHANNELS[] = "it has more than 2 channels";
constexpr c8 BOOK_TOO_LARGE[] = "a codebook uses more entries than the library can decode";
constexpr c8 DAMAGED_PAGES[] = "its pages are damaged or missing";

constexpr s32 PAGE_HEADER_BYTES = 27;
constexpr s32 MOST_PAGE_BYTES = PAGE_HEADER_BYTES + 255 + 255 * 255;
constexpr u8 PAGE_CONTINUES_PACKET = 1;
constexpr u8 PAGE_BEGINS_STREAM = 2;
constexpr s32 MARKER_SEARCH_BYTES = 4096;
// What every page begins with.
constexpr c8 PAGE_MARK[] = "OggS";
// The Ogg library's step when it seeks pages near a place.
constexpr s64 CHUNK_BYTES = 65536;
// Markers that begin no page before a file is taken as damaged; the library checks every one.
constexpr s32 MOST_FALSE_MARKERS = 16;
// The stretch without a page before a file's end is taken as damaged: the library seeks its
// last pages through ever longer stretches.
constexpr s64 MOST_PAGELESS_BYTES = 1 << 20;

constexpr s32 IDENTIFICATION_BYTES = 30;
constexpr s32 MOST_CHANNELS = 2;
constexpr s64 LARGEST_BLOCK = 8192;
constexpr long BOOK_SYNC = 0x564342;
// The library sorts a codebook's used entries through 12 bytes each on the stack.
constexpr s64 MOST_USED_ENTRIES = 1 << 16;

// What the library keeps: a codebook's, floor's, residue's or mapping's record with what its
// decoder looks up beside it (a floor without its linear maps, a residue without its partition
// map); a stream's records (its information, setup and comments); a comment's pointer, length
// and block per 4 bytes of the comment header at most; a used codebook entry's code, index and
// length (each as it is sorted and kept); what decoding takes beside the channels' buffers;
// the Ogg library's pages and packets.
constexpr s64 SETUP_RECORD_BYTES = 4096;
constexpr s64 STREAM_RECORD_BYTES = 16 << 10;
constexpr s64 COMMENT_BYTES_PER_BYTE = 10;
constexpr s64 USED_ENTRY_BYTES = 16;
constexpr s64 DECODING_ALLOWANCE = 64 << 10;
constexpr s64 PAGES_ALLOWANCE = 3 * MOST_PAGE_BYTES;

// The Vorbis bit fields read from a header; each read past its end is -1.
class CBits
{
public:
    explicit CBits(const std::vector<u8>& packet)
    {
        oggpack_readinit(&Buffer, const_cast<u8*>(packet.data()), static_cast<long>(packet.size()));
    }

    long read(s32 bits) { return oggpack_read(&Buffer, bits); }
    // Whether bits more lie in the header; passes over them.
    bool skip(s64 bits)
    {
        const s64 left = static_cast<s64>(Buffer.storage) * 8 - oggpack_bits(&Buffer);
        if (bits < 0 || bits > left)
            return false;
        oggpack_adv(&Buffer, static_cast<int>(bits));
        return true;
    }

private:
    oggpack_buffer Buffer;
};

s32 bitsOf(s64 value)
{
    s32 bits = 0;
    for (; value > 0; value >>= 1)
        ++bits;
    return bits;
}

// The value to the dim-th power, or past most where that is more.
s64 powerUpTo(s64 value, s64 dim, s64 most)
{
    s64 power = 1;
    for (s64 i = 0; i < dim && power <= most; ++i)
        power *= value;
    return power;
}

// The greatest number whose dim-th power is at most entries, as the library reckons it.
s64 latticeValues(s64 entries, s64 dim)
{
    if (dim == 0 || entries < 1)
        return 0;
    s64 values = std::max<s64>(1, static_cast<s64>(std::pow(static_cast<double>(entries), 1.0 / dim)));
    while (powerUpTo(values + 1, dim, entries) <= entries)
        ++values;
    while (values > 1 && powerUpTo(values, dim, entries) > entries)
        --values;
    return values;
}

// What decoding a stream of the channels and block sizes takes: each channel's buffers of the
// long block's floats, and the transforms' tables for both block sizes.
s64 decodingBytes(s64 channels, s64 shortBlock, s64 longBlock)
{
    return channels * longBlock * 4 * 4 + 6 * 4 * (shortBlock + longBlock);
}

struct SVorbisStream
{
    s32 Channels = 0;
    u32 Rate = 0;
    s64 ShortBlock = 0;
    s64 LongBlock = 0;
};

// A setup header read as the library reads it, what it keeps reckoned; the reading stops
// where the library would refuse the header.
class CSetupReckoning
{
public:
    CSetupReckoning(const std::vector<u8>& packet, const SVorbisStream& stream) : Bits(packet), Stream(stream) {}

    // What the setup keeps, the decoding tables built from it included; Refusal is set when
    // the library could not decode one of its codebooks.
    s64 reckon()
    {
        if (Bits.read(8) != 5 || !Bits.skip(48))
            return 0;
        const long books = Bits.read(8) + 1;
        for (long book = 0; book < books && readCodebook(); ++book) {
        }
        if (Refusal || !skipTimes())
            return Bytes;
        const long floors = Bits.read(6) + 1;
        for (long floor = 0; floor < floors && readFloor(); ++floor) {
        }
        const long residues = Bits.read(6) + 1;
        for (long residue = 0; residue < residues && readResidue(); ++residue) {
        }
        const long mappings = Bits.read(6) + 1;
        Bytes += std::max<long>(mappings, 0) * SETUP_RECORD_BYTES;
        return Bytes;
    }

    const c8* Refusal = nullptr;

private:
    struct SBook
    {
        s64 Entries;
        s64 Dim;
    };

    // The entries given a length: all of them in order, or those listed.
    s64 readLengths(s64 entries)
    {
        if (Bits.read(1) == 1) {
            long length = Bits.read(5) + 1;
            for (s64 entry = 0; entry < entries; ++length) {
                const long count = Bits.read(bitsOf(entries - entry));
                if (count < 0 || length > 32 || count > entries - entry)
                    return -1;
                entry += count;
            }
            return entries;
        }
        const bool sparse = Bits.read(1) == 1;
        s64 used = 0;
        for (s64 entry = 0; entry < entries; ++entry) {
            const long listed = sparse ? Bits.read(1) : 1;
            // The entries past a sparse list's end are unused.
            if (listed < 0)
                break;
            if (listed == 1 && Bits.read(5) < 0)
                return -1;
            used += listed;
        }
        return used;
    }

    // The values its lattice or list holds; -1 where the header does not hold them.
    s64 readValues(const SBook& book)
    {
        const long mapping = Bits.read(4);
        if (mapping == 0)
            return 0;
        if (mapping != 1 && mapping != 2)
            return -1;
        Bits.skip(64);
        const long bits = Bits.read(4) + 1;
        Bits.read(1);
        const s64 values = mapping == 1 ? latticeValues(book.Entries, book.Dim) : book.Entries * book.Dim;
        return Bits.skip(values * bits) ? values : -1;
    }

    bool readCodebook()
    {
        if (Bits.read(24) != BOOK_SYNC)
            return false;
        SBook book;
        book.Dim = Bits.read(16);
        book.Entries = Bits.read(24);
        if (book.Entries < 0 || bitsOf(book.Dim) + bitsOf(book.Entries) > 24)
            return false;
        const s64 used = readLengths(book.Entries);
        const s64 values = used < 0 ? -1 : readValues(book);
        if (values < 0)
            return false;
        if (used > MOST_USED_ENTRIES) {
            Refusal = BOOK_TOO_LARGE;
            return false;
        }
        Books.push_back(book);
        Bytes += SETUP_RECORD_BYTES + book.Entries + values * 8 + used * (USED_ENTRY_BYTES + (values ? 4 * book.Dim : 0));
        return true;
    }

    bool skipTimes()
    {
        const long times = Bits.read(6) + 1;
        for (long time = 0; time < times; ++time)
            if (Bits.read(16) != 0)
                return false;
        return times > 0;
    }

    bool readFloor()
    {
        const long type = Bits.read(16);
        Bytes += SETUP_RECORD_BYTES;
        if (type == 0) {
            // Its linear maps, one for each block size.
            Bytes += 4 * (Stream.ShortBlock + Stream.LongBlock + 2);
            Bits.skip(8 + 16 + 16 + 6 + 8);
            return Bits.skip(8 * (Bits.read(4) + 1));
        }
        return type == 1 && skipFloor1();
    }

    bool skipFloor1()
    {
        const long partitions = Bits.read(5);
        long classDims[16] = {};
        std::vector<long> classes;
        long classCount = 0;
        for (long partition = 0; partition < partitions; ++partition) {
            classes.push_back(Bits.read(4));
            classCount = std::max(classCount, classes.back() + 1);
        }
        for (long c = 0; c < classCount; ++c) {
            classDims[c] = Bits.read(3) + 1;
            const long subclasses = Bits.read(2);
            if (subclasses < 0 || (subclasses > 0 && Bits.read(8) < 0))
                return false;
            Bits.skip(8 * (1 << subclasses));
        }
        Bits.read(2);
        const long rangeBits = Bits.read(4);
        long posts = 0;
        for (long c : classes)
            posts += c >= 0 ? classDims[c] : 0;
        return rangeBits >= 0 && Bits.skip(posts * rangeBits);
    }

    bool readResidue()
    {
        const long type = Bits.read(16);
        Bits.skip(24 + 24 + 24);
        const long partitions = Bits.read(6) + 1;
        const long groupBook = Bits.read(8);
        if (type < 0 || type > 2 || groupBook < 0 || groupBook >= static_cast<long>(Books.size()))
            return false;
        s64 stagedBooks = 0;
        for (long partition = 0; partition < partitions; ++partition) {
            const long low = Bits.read(3);
            const long high = Bits.read(1) == 1 ? Bits.read(5) : 0;
            if (low < 0 || high < 0)
                return false;
            const long cascade = high << 3 | low;
            stagedBooks += static_cast<s64>(std::bitset<8>(static_cast<unsigned long>(cascade)).count());
        }
        // The partition map: a pointer and a block of the group book's dimensions for each
        // combination of partitions, no more than the group book's entries.
        const SBook& group = Books[static_cast<size_t>(groupBook)];
        s64 combinations = 1;
        for (s64 d = 0; d < group.Dim && combinations <= group.Entries; ++d)
            combinations *= partitions;
        Bytes += SETUP_RECORD_BYTES + std::min(combinations, group.Entries) * (8 + 4 * group.Dim + 24);
        return Bits.skip(8 * stagedBooks);
    }

    CBits Bits;
    const SVorbisStream& Stream;
    std::vector<SBook> Books;
    s64 Bytes = 0;
};

// A page of the file: its header and segment table, and its body.
struct SPage
{
    s64 Start;
    s64 End;
    u8 Header[PAGE_HEADER_BYTES + 255];
    std::vector<u8> Body;

    u8 flags() const { return Header[5]; }
    bool begins() const { return flags() & PAGE_BEGINS_STREAM; }
    bool hasGranule() const { return littleEndian32(Header + 6) != ~0u || littleEndian32(Header + 10) != ~0u; }
    u32 serial() const { return littleEndian32(Header + 14); }
    u32 sequence() const { return littleEndian32(Header + 18); }
    s32 segments() const { return Header[26]; }
    const u8* lacing() const { return Header + PAGE_HEADER_BYTES; }
};

// Finds pages as the Ogg library finds them: at a page marker whose page lies whole in the file
// and has the right checksum; a wrong page is passed by one byte, and one that runs past the
// file's end ends the search. Markers that begin no page are counted: past a few of them the
// file is taken as damaged and no more pages are found, so that a file of markers costs little.
class COggPages
{
public:
    explicit COggPages(IByteReader* reader) : Reader(reader), Size(reader->getSize()) {}

    s64 size() const { return Size; }
    bool damaged() const { return FalseMarkers > MOST_FALSE_MARKERS; }
    // Where the last search that found nothing stopped, as the library's offset stands then.
    s64 stopped() const { return Stopped; }

    // The first page beginning at or after from and before before (the file's end at -1).
    bool find(s64 from, s64 before, SPage& page)
    {
        const s64 limit = before < 0 ? Size : std::min(before, Size);
        for (s64 marker = findMarker(from, limit); marker >= 0; marker = findMarker(marker + 1, limit)) {
            if (!readPage(marker, page)) {
                Stopped = marker;
                return false;
            }
            if (checksumHolds(page))
                return true;
            if (++FalseMarkers > MOST_FALSE_MARKERS)
                break;
        }
        Stopped = limit;
        return false;
    }

private:
    // False where the page runs past the file's end.
    bool readPage(s64 marker, SPage& page)
    {
        if (!readAt(marker, page.Header, PAGE_HEADER_BYTES)
            || !readAt(marker + PAGE_HEADER_BYTES, page.Header + PAGE_HEADER_BYTES, page.segments()))
            return false;
        s32 bodyBytes = 0;
        for (s32 segment = 0; segment < page.segments(); ++segment)
            bodyBytes += page.lacing()[segment];
        page.Start = marker;
        page.End = marker + PAGE_HEADER_BYTES + page.segments() + bodyBytes;
        page.Body.resize(static_cast<size_t>(bodyBytes));
        return readAt(marker + PAGE_HEADER_BYTES + page.segments(), page.Body.data(), bodyBytes);
    }

    static bool checksumHolds(SPage& page)
    {
        u8 header[sizeof(page.Header)];
        std::memcpy(header, page.Header, sizeof(header));
        ogg_page checked = {header, PAGE_HEADER_BYTES + page.segments(), page.Body.data(),
                            static_cast<long>(page.Body.size())};
        ogg_page_checksum_set(&checked);
        return std::memcmp(header + 22, page.Header + 22, 4) == 0;
    }

    bool readAt(s64 position, u8* bytes, s32 count)
    {
        if (count == 0)
            return position <= Size;
        return position + count <= Size && Reader->seek(static_cast<s32>(position), false)
            && Reader->read(bytes, count) == count;
    }

    // Where the next page marker lies at or after position and before limit; -1 where none does.
    s64 findMarker(s64 position, s64 limit)
    {
        if (damaged())
            return -1;
        u8 bytes[MARKER_SEARCH_BYTES];
        // Most pages follow the last one.
        if (position < limit && readAt(position, bytes, 4) && std::memcmp(bytes, PAGE_MARK, 4) == 0)
            return position;
        while (position < limit && position + 4 <= Size) {
            const s32 count = static_cast<s32>(std::min<s64>(Size - position, sizeof(bytes)));
            if (!readAt(position, bytes, count))
                return -1;
            const u8* found = std::search(bytes, bytes + count, PAGE_MARK, PAGE_MARK + 4);
            if (found != bytes + count)
                return position + (found - bytes) < limit ? position + (found - bytes) : -1;
            position += count - 3;
        }
        return -1;
    }

    IByteReader* Reader;
    s64 Size;
    s32 FalseMarkers = 0;
    s64 Stopped = 0;
};

// A logical stream whose headers are being gathered from its pages.
class CHeaderGathering
{
public:
    explicit CHeaderGathering(u32 serial) : Serial(serial) {}

    u32 serial() const { return Serial; }
    bool done() const { return Done; }
    bool complete() const { return Packets == 3; }

    // Adds the page's packets; a page out of sequence ends the headers, as the library then
    // refuses them.
    void addPage(const SPage& page, SLibraryClaims& claims)
    {
        if (Started && page.sequence() != NextSequence) {
            Done = true;
            return;
        }
        Started = true;
        NextSequence = page.sequence() + 1;
        size_t at = 0;
        s32 segment = 0;
        // The rest of a packet whose start was not seen is dropped.
        if (page.flags() & PAGE_CONTINUES_PACKET && Packet.empty() && PacketBytes == 0)
            for (bool ended = false; segment < page.segments() && !ended; ++segment) {
                at += page.lacing()[segment];
                ended = page.lacing()[segment] < 255;
            }
        for (; segment < page.segments() && !Done; ++segment) {
            const u8 lacing = page.lacing()[segment];
            addBytes(page.Body.data() + at, lacing);
            at += lacing;
            if (lacing < 255)
                endPacket(claims);
        }
    }

    // What the library keeps for the stream's headers, and what decoding it takes.
    s64 headerBytes() const { return HeaderBytes; }
    s64 decodingBytes() const { return wavrel::decodingBytes(Stream.Channels, Stream.ShortBlock, Stream.LongBlock); }
    // 0 until its identification header was read, or for a stream that is not Vorbis.
    s32 channels() const { return Stream.Channels; }
    u32 rate() const { return Stream.Rate; }

private:
    void addBytes(const u8* bytes, s32 count)
    {
        PacketBytes += count;
        // Only the identification's fields and the setup are read.
        if (Packets == 2 || Packet.size() < IDENTIFICATION_BYTES)
            Packet.insert(Packet.end(), bytes, bytes + count);
    }

    void endPacket(SLibraryClaims& claims)
    {
        LargestPacket = std::max(LargestPacket, PacketBytes);
        if (Packets == 0)
            readIdentification();
        else if (Packets == 1)
            HeaderBytes += COMMENT_BYTES_PER_BYTE * PacketBytes;
        else
            readSetup(claims);
        ++Packets;
        Done = Done || Packets == 3;
        Packet.clear();
        PacketBytes = 0;
    }

    void readIdentification()
    {
        const u8* bytes = Packet.data();
        if (Packet.size() < IDENTIFICATION_BYTES || bytes[0] != 1 || std::memcmp(bytes + 1, "vorbis", 6) != 0) {
            Done = true;
            return;
        }
        Stream.Channels = bytes[11];
        Stream.Rate = littleEndian32(bytes + 12);
        Stream.ShortBlock = std::min<s64>(s64(1) << (bytes[28] & 15), LARGEST_BLOCK);
        Stream.LongBlock = std::min<s64>(s64(1) << (bytes[28] >> 4), LARGEST_BLOCK);
        HeaderBytes = STREAM_RECORD_BYTES;
    }

    void readSetup(SLibraryClaims& claims)
    {
        CSetupReckoning setup(Packet, Stream);
        HeaderBytes += setup.reckon() + 2 * LargestPacket;
        if (setup.Refusal)
            claims.Refusal = setup.Refusal;
    }

    u32 Serial;
    u32 NextSequence = 0;
    bool Started = false;
    bool Done = false;
    s32 Packets = 0;
    std::vector<u8> Packet;
    s64 PacketBytes = 0;
    s64 LargestPacket = 0;
    SVorbisStream Stream;
    s64 HeaderBytes = 0;
};

// The chain of linked streams found as the Vorbis library finds it when it opens a file that
// can seek: each link's headers at its start, the file's last page, and the start of each next
// link by bisection. What the library keeps for each link's Vorbis headers is reckoned.
class CChainReckoning
{
public:
    explicit CChainReckoning(IByteReader* reader) : Pages(reader) {}

    SOggClaims reckon()
    {
        SLink link;
        Claims.PlayedBytes = Pages.size();
        if (fetchHeaders(0, link)) {
            First = link;
            play(link);
            passInitialPages(link);
            s64 searched = link.DataStart;
            u32 endSerial = link.Serial;
            const s64 end = previousPage(Pages.size(), link, endSerial);
            // Links past the room the library may have are not sought: the file is refused.
            while (end >= 0 && !Claims.Refusal && tarn::core::CAllocationOwner::allows(static_cast<u64>(bytes()))
                   && !lastLink(link, end, endSerial))
                if (!nextLink(link, searched, end))
                    break;
        }
        if (Pages.damaged() && !Claims.Refusal)
            Claims.Refusal = DAMAGED_PAGES;
        Claims.LibraryBytes = bytes();
        return Claims;
    }

private:
    s64 bytes() const { return HeaderBytes + LargestDecoding + DECODING_ALLOWANCE + PAGES_ALLOWANCE; }

    struct SLink
    {
        std::vector<u32> Serials;
        u32 Serial = 0;
        s64 DataStart = 0;
        // Its Vorbis stream's, 0 where its identification was not read.
        s32 Channels = 0;
        u32 Rate = 0;
        s64 HeaderBytes = 0;
        s64 DecodingBytes = 0;

        bool holds(u32 serial) const { return std::find(Serials.begin(), Serials.end(), serial) != Serials.end(); }
    };

    // Reads the link's streams that begin at at and the first Vorbis stream's three headers,
    // each page sought within a chunk of the last; false where the library would refuse them.
    bool fetchHeaders(s64 at, SLink& link)
    {
        SPage page;
        if (!Pages.find(at, at + CHUNK_BYTES, page))
            return false;
        std::optional<CHeaderGathering> vorbis;
        while (page.begins()) {
            if (link.holds(page.serial()))
                return false;
            link.Serials.push_back(page.serial());
            if (!vorbis) {
                vorbis.emplace(page.serial());
                if (!addHeaderPage(*vorbis, page))
                    vorbis.reset();
            }
            if (!Pages.find(page.End, page.End + CHUNK_BYTES, page))
                return false;
            if (vorbis && page.serial() == vorbis->serial()) {
                addHeaderPage(*vorbis, page);
                break;
            }
        }
        if (!vorbis)
            return false;
        CHeaderGathering& headers = *vorbis;
        for (bool otherBegun = false; !headers.done();) {
            if (!Pages.find(page.End, page.End + CHUNK_BYTES, page))
                break;
            if (page.serial() == headers.serial())
                addHeaderPage(headers, page);
            else if (page.begins() && std::exchange(otherBegun, true))
                break;
        }
        link.Channels = headers.channels();
        link.Rate = headers.rate();
        link.HeaderBytes = headers.headerBytes();
        link.DecodingBytes = headers.decodingBytes();
        link.Serial = headers.serial();
        link.DataStart = page.End;
        return headers.complete() && !Claims.Refusal;
    }

    // Adds the page to the stream's headers; false where the page's first packet is no Vorbis
    // identification. The first Vorbis stream of the file is the one played.
    bool addHeaderPage(CHeaderGathering& headers, const SPage& page)
    {
        headers.addPage(page, Claims);
        if (headers.channels() == 0)
            return false;
        if (!SeenVorbis && headers.channels() > MOST_CHANNELS)
            Claims.Refusal = TOO_MANY_CHANNELS;
        SeenVorbis = true;
        return true;
    }

    // Passes the link's pages up to its first that gives a position in its Vorbis stream, as
    // the library does to learn where the stream starts; returns where that leaves the search.
    s64 passInitialPages(const SLink& link)
    {
        SPage page;
        for (s64 at = link.DataStart; Pages.find(at, -1, page); at = page.End)
            if (page.begins() || (page.serial() == link.Serial && page.hasGranule()))
                return page.End;
        return Pages.stopped();
    }

    // The last page before before of the stream of the serial, or else the last page there,
    // whose serial is given back; -1 where none is found. The library seeks it in a stretch
    // grown by a chunk until it holds a page, forever where none lies before before: a long
    // stretch without one is refused. The part of the stretch sought through to its end holds
    // no page, nor a page that runs past the file's end, for the library to find again.
    s64 previousPage(s64 before, const SLink& link, u32& serial)
    {
        SPage page;
        s64 last = -1;
        s64 preferred = -1;
        u32 lastSerial = serial;
        for (s64 begin = before, unsought = before; last < 0;) {
            if (Pages.damaged())
                return -1;
            if (begin == 0 || before - begin >= MOST_PAGELESS_BYTES) {
                Claims.Refusal = DAMAGED_PAGES;
                return -1;
            }
            begin = std::max<s64>(0, begin - CHUNK_BYTES);
            for (s64 at = begin; at < unsought && Pages.find(at, unsought, page); at = page.End) {
                last = page.Start;
                lastSerial = page.serial();
                if (lastSerial == serial)
                    preferred = page.Start;
                if (!link.holds(lastSerial))
                    preferred = -1;
            }
            if (last < 0 && Pages.stopped() >= unsought)
                unsought = begin;
        }
        if (preferred >= 0)
            return preferred;
        serial = lastSerial;
        return last;
    }

    // Walks back from before to the last page of the link's Vorbis stream.
    bool findLinkEnd(s64 before, const SLink& link, u32 serial)
    {
        for (s64 at = before; serial != link.Serial;) {
            serial = link.Serial;
            at = previousPage(at, link, serial);
            if (at < 0)
                return false;
        }
        return true;
    }

    // Whether the file's last page, at end, belongs to the link, which then ends the chain.
    bool lastLink(const SLink& link, s64 end, u32 endSerial)
    {
        if (!link.holds(endSerial))
            return false;
        findLinkEnd(end, link, endSerial);
        return true;
    }

    // What the library keeps for the link it opens.
    void play(const SLink& link)
    {
        HeaderBytes += link.HeaderBytes;
        LargestDecoding = std::max(LargestDecoding, link.DecodingBytes);
        ++PlayedLinks;
    }

    // Bisects from searched to end for where the link's streams end, and reads the next link's
    // headers there; false where the library would fail or the next link is not played.
    bool nextLink(SLink& link, s64& searched, s64 end)
    {
        SPage page;
        s64 next = end;
        for (s64 endSearched = end; searched < endSearched;) {
            const s64 bisect = endSearched - searched < CHUNK_BYTES ? searched : (searched + endSearched) / 2;
            const bool found = Pages.find(bisect, -1, page);
            if (!found || !link.holds(page.serial())) {
                endSearched = bisect;
                next = found ? page.Start : next;
            } else
                searched = page.End;
        }
        if (!findLinkEnd(next, link, link.Serial + 1))
            return false;
        // A link past the most played is not read at all.
        if (PlayedLinks >= MOST_PLAYED_LINKS) {
            Claims.PlayedBytes = next;
            return false;
        }
        SLink following;
        const c8* refusalBefore = Claims.Refusal;
        const bool fetched = fetchHeaders(next, following);
        // Nor is a link whose stream differs from the first one's: what its headers hold does not
        // count.
        if (following.Channels != 0 && (following.Channels != First.Channels || following.Rate != First.Rate)) {
            Claims.Refusal = refusalBefore;
            Claims.PlayedBytes = next;
            return false;
        }
        if (!fetched)
            return false;
        play(following);
        link = following;
        searched = passInitialPages(link);
        return true;
    }

    COggPages Pages;
    SOggClaims Claims = {{nullptr, 0}, 0};
    SLink First;
    s32 PlayedLinks = 0;
    bool SeenVorbis = false;
    s64 HeaderBytes = 0;
    s64 LargestDecoding = 0;
};

} // namespace

SOggClaims checkOggClaims(IByteReader* reader)
{
    if (!reader->seek(0, false))
        return {{nullptr,
                 decodingBytes(MOST_CHANNELS, LARGEST_BLOCK, LARGEST_BLOCK) + DECODING_ALLOWANCE + PAGES_ALLOWANCE},
                INT_MAX};
    const SOggClaims claims = CChainReckoning(reader).reckon();
    reader->seek(0, false);
    return claims;
}

} // namespace wavrel
