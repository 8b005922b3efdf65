// Text string in a narrow (char) and a wide (wchar_t) form. The used count includes the
// terminating zero; assignment and appending allocate exactly the needed length.
//
// Wide characters are 16-bit code units held in wchar_t (32 bits on Linux): widening a
// byte sign-extends it to 16 bits (0xE9 -> 0xFFE9), narrowing keeps the low byte.
// Comparisons of narrow text use signed characters, and case folding touches A-Z only.
#ifndef TARN_CORE_TARN_STRING_H
#define TARN_CORE_TARN_STRING_H

#include "engine/core/tarnAllocator.h"
#include "engine/core/tarnTypes.h"

#include <charconv>
#include <cstring>
#include <type_traits>
#include <utility>

namespace tarn {
namespace core {

template <typename T>
constexpr bool isCharType = std::is_same_v<T, char> || std::is_same_v<T, wchar_t>;

// Converts one character between the string forms.
template <typename To, typename From>
inline To convertChar(From c)
{
    static_assert(isCharType<To> && isCharType<From>, "char and wchar_t only");
    if constexpr (std::is_same_v<To, From>)
        return c;
    else if constexpr (std::is_same_v<To, char>)
        return static_cast<char>(static_cast<u8>(c & 0xFF));
    else
        return static_cast<wchar_t>(static_cast<u16>(static_cast<s16>(static_cast<s8>(c))));
}

// 'A'-'Z' become 'a'-'z'; every other character is left alone.
template <typename T>
inline T lowerAscii(T c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<T>(c + ('a' - 'A')) : c;
}

template <typename T>
class string
{
public:
    string() : array(nullptr), allocated(0), used(0) { makeEmpty(); }

    string(const string& other) : array(nullptr), allocated(0), used(0) { *this = other; }

    // From the other form: narrowing or widening every character.
    template <typename B, typename = std::enable_if_t<!std::is_same_v<B, T>>>
    string(const string<B>& other) : array(nullptr), allocated(0), used(0)
    {
        *this = other.c_str();
    }

    template <typename B, typename = std::enable_if_t<isCharType<B>>>
    string(const B* text) : array(nullptr), allocated(0), used(0)
    {
        *this = text;
    }

    // The first length characters of buffer; a null buffer gives the empty string.
    string(const T* buffer, u32 length) : array(nullptr), allocated(0), used(0)
    {
        if (!buffer) {
            makeEmpty();
            return;
        }
        allocated = used = length + 1;
        array = allocator.allocate(used);
        std::memcpy(array, buffer, length * sizeof(T));
        array[length] = 0;
    }

    // The text that fill writes into a buffer of length characters and a terminator, up to its
    // first zero; a fill that fails (returns false) gives the empty string.
    template <typename Fill>
    static string filled(u32 length, Fill fill)
    {
        string text;
        text.reallocate(length + 1);
        if (!fill(text.array)) {
            text = string();
            return text;
        }
        text.array[length] = 0;
        text.used = textLength(text.array) + 1;
        return text;
    }

    explicit string(int number) : array(nullptr), allocated(0), used(0)
    {
        const bool negative = number < 0;
        // Negate through unsigned arithmetic so that INT_MIN keeps all its digits.
        const u32 magnitude = negative ? 0u - static_cast<u32>(number) : static_cast<u32>(number);
        assignDecimal(magnitude, negative);
    }

    explicit string(unsigned int number) : array(nullptr), allocated(0), used(0)
    {
        assignDecimal(number, false);
    }

    // "%0.6f" text in the C locale. The buffer holds the widest double, 1.8e308.
    explicit string(double number) : array(nullptr), allocated(0), used(0)
    {
        char buffer[352];
        const std::to_chars_result r =
            std::to_chars(buffer, buffer + sizeof(buffer) - 1, number, std::chars_format::fixed, 6);
        *r.ptr = 0;
        *this = buffer;
    }

    ~string() { allocator.deallocate(array); }

    string& operator=(const string& other)
    {
        if (this == &other)
            return *this;
        // Allocated first: a failed allocation leaves the string as it was.
        T* copy = allocator.allocate(other.used);
        std::memcpy(copy, other.array, other.used * sizeof(T));
        allocator.deallocate(array);
        array = copy;
        allocated = used = other.used;
        return *this;
    }

    // Takes the other's buffer without copying it; the other is left empty.
    string& operator=(string&& other) noexcept
    {
        if (this == &other)
            return *this;
        std::swap(array, other.array);
        std::swap(allocated, other.allocated);
        std::swap(used, other.used);
        other.makeEmpty();
        return *this;
    }

    template <typename B, typename = std::enable_if_t<!std::is_same_v<B, T>>>
    string& operator=(const string<B>& other)
    {
        return *this = other.c_str();
    }

    // A null text empties the string and keeps the buffer; the own buffer changes nothing.
    template <typename B>
    std::enable_if_t<isCharType<B>, string&> operator=(const B* text)
    {
        if (!text) {
            makeEmpty();
            return *this;
        }
        if (static_cast<const void*>(text) == static_cast<const void*>(array))
            return *this;

        const u32 n = textLength(text) + 1;
        // The text may lie inside the old buffer, so that one is freed last; a failed
        // allocation leaves the string as it was.
        T* copy = allocator.allocate(n);
        copyConverted(copy, text, n);
        if (array)
            allocator.deallocate(array);
        array = copy;
        allocated = used = n;
        return *this;
    }

    string operator+(const string& other) const
    {
        return string(array, used - 1, other.array, other.used - 1);
    }

    string operator+(const T* text) const
    {
        return string(array, used - 1, text, text ? textLength(text) : 0);
    }

    T& operator[](u32 index) { return array[index]; }
    const T& operator[](u32 index) const { return array[index]; }

    // Equal when both texts end at the same index with no difference; false for null.
    bool operator==(const T* text) const
    {
        if (!text)
            return false;
        u32 i = 0;
        for (; array[i] && text[i]; ++i) {
            if (array[i] != text[i])
                return false;
        }
        return !array[i] && !text[i];
    }

    // Equal up to the first zero of either side, and of the same used count.
    bool operator==(const string& other) const
    {
        if (used != other.used)
            return false;
        const u32 stop = firstDifferenceOrZero(other, 0);
        return !array[stop] || !other.array[stop];
    }

    bool operator!=(const T* text) const { return !(*this == text); }
    bool operator!=(const string& other) const { return !(*this == other); }

    // Order at the first differing character (narrow text as signed chars); when one
    // text ends first, the shorter one comes first.
    bool operator<(const string& other) const
    {
        u32 start = 0;
        if constexpr (std::is_same_v<T, char>) {
            // Words of characters 1 to 127, which order alike as signed chars and as unsigned
            // bytes, compare as numbers read first byte highest; any other word is walked.
            for (const u32 shared = sharedUsed(other); start + sizeof(u64) <= shared; start += sizeof(u64)) {
                const u64 mine = wordAt(array + start), theirs = wordAt(other.array + start);
                if (!isPlainWord(mine) || !isPlainWord(theirs))
                    break;
                if (mine != theirs)
                    return firstByteHighest(array + start) < firstByteHighest(other.array + start);
            }
        }
        const u32 stop = firstDifferenceOrZero(other, start);
        if (array[stop] && other.array[stop])
            return ordinal(array[stop]) < ordinal(other.array[stop]);
        return used < other.used;
    }

    // Like operator== with A-Z folded onto a-z on both sides.
    bool equalsIgnoreCase(const string& other) const
    {
        for (u32 i = 0; array[i] && other.array[i]; ++i) {
            if (lowerAscii(array[i]) != lowerAscii(other.array[i]))
                return false;
        }
        return used == other.used;
    }

    // Length of the text, without the terminator.
    u32 size() const { return used - 1; }

    const T* c_str() const { return array; }

    string& makeLower()
    {
        for (u32 i = 0; i < used; ++i)
            array[i] = lowerAscii(array[i]);
        return *this;
    }

    void append(T c) { appendChars(&c, 1); }

    void append(const T* text)
    {
        if (text)
            appendChars(text, textLength(text));
    }

    void append(const string& other) { appendChars(other.array, other.used - 1); }

    // Appends at most length characters of other.
    void append(const string& other, u32 length)
    {
        appendChars(other.array, other.used - 1 < length ? other.used - 1 : length);
    }

    string& operator+=(T c)
    {
        append(c);
        return *this;
    }

    string& operator+=(const T* text)
    {
        append(text);
        return *this;
    }

    string& operator+=(const string& other)
    {
        append(other);
        return *this;
    }

    // Appends the decimal text of number.
    string& operator+=(int number)
    {
        append(string(number));
        return *this;
    }

    // New buffer of n characters keeping min(used, n); writes no terminator, so it is
    // meant for growing only.
    void reallocate(u32 n)
    {
        T* old = array;
        const u32 kept = used < n ? used : n;
        array = allocator.allocate(n);
        std::memcpy(array, old, kept * sizeof(T));
        allocated = n;
        used = kept;
        allocator.deallocate(old);
    }

    // Removes the character at index, which must be below the length.
    void erase(u32 index)
    {
        std::memmove(array + index, array + index + 1, (used - index - 1) * sizeof(T));
        --used;
    }

    // Keeps the part from the first to the last character outside set; the set's
    // terminator counts as a member.
    string& trim(const string& set)
    {
        const s32 begin = findFirstOutsideSet(set.array, set.used);
        if (begin == -1)
            return *this = "";
        const s32 end = findLastOutsideSet(set.array, set.used);
        return *this = subString(static_cast<u32>(begin), end + 1 - begin);
    }

    // Up to length characters from begin; empty when length <= 0 or begin lies at or
    // past the end.
    string subString(u32 begin, s32 length) const
    {
        if (length <= 0 || begin >= used - 1)
            return string();
        const u32 available = used - 1 - begin;
        const u32 count = static_cast<u32>(length) < available ? static_cast<u32>(length) : available;
        return string(array + begin, count);
    }

    // Replaces every toReplace by replaceWith.
    string& replace(T toReplace, T replaceWith)
    {
        for (u32 i = 0; i + 1 < used; ++i) {
            if (array[i] == toReplace)
                array[i] = replaceWith;
        }
        return *this;
    }

    // Replaces every occurrence of what, searching on after each inserted replacement.
    string& replace(const string& what, const string& with)
    {
        if (what.used <= 1)
            return *this;
        if (this == &what || this == &with)
            return replace(string(what), string(with));

        const u32 whatLength = what.used - 1;
        const u32 withLength = with.used - 1;
        if (withLength == whatLength)
            overwriteOccurrences(what.array, with.array, whatLength);
        else if (withLength < whatLength)
            shrinkOccurrences(what.array, whatLength, with.array, withLength);
        else
            growOccurrences(what.array, whatLength, with.array, withLength);
        return *this;
    }

    s32 findFirst(T c) const { return findNext(c, 0); }

    // First index at or after start holding c; -1 when absent or start >= used.
    s32 findNext(T c, u32 start) const
    {
        for (u32 i = start; i < used; ++i) {
            if (array[i] == c)
                return static_cast<s32>(i);
        }
        return -1;
    }

    // Last index at or before start holding c; a negative start means the terminator.
    s32 findLast(T c, s32 start = -1) const
    {
        const s32 last = static_cast<s32>(used) - 1;
        if (start < 0 || start > last)
            start = last;
        for (s32 i = start; i >= 0; --i) {
            if (array[i] == c)
                return i;
        }
        return -1;
    }

    // First position at or after start where text occurs; -1 for a null or empty text.
    s32 find(const T* text, u32 start = 0) const
    {
        if (!text || !*text)
            return -1;
        const u32 length = textLength(text);
        const u32 own = used - 1;
        if (length > own)
            return -1;
        for (u32 p = start; p + length <= own; ++p) {
            if (std::memcmp(array + p, text, length * sizeof(T)) == 0)
                return static_cast<s32>(p);
        }
        return -1;
    }

    // First index whose character is not among the first count characters of set.
    s32 findFirstOutsideSet(const T* set, u32 count) const
    {
        for (u32 i = 0; i + 1 < used; ++i) {
            if (!inSet(array[i], set, count))
                return static_cast<s32>(i);
        }
        return -1;
    }

    s32 findLastOutsideSet(const T* set, u32 count) const
    {
        for (s32 i = static_cast<s32>(used) - 2; i >= 0; --i) {
            if (!inSet(array[i], set, count))
                return i;
        }
        return -1;
    }

private:
    // Exactly sized concatenation of two character runs.
    string(const T* a, u32 aLength, const T* b, u32 bLength) : array(nullptr), allocated(0), used(0)
    {
        allocated = used = aLength + bLength + 1;
        array = allocator.allocate(used);
        std::memcpy(array, a, aLength * sizeof(T));
        if (bLength)
            std::memcpy(array + aLength, b, bLength * sizeof(T));
        array[used - 1] = 0;
    }

    template <typename B>
    static u32 textLength(const B* text)
    {
        u32 n = 0;
        while (text[n])
            ++n;
        return n;
    }

    template <typename B>
    static void copyConverted(T* target, const B* source, u32 count)
    {
        if constexpr (std::is_same_v<B, T>) {
            std::memcpy(target, source, count * sizeof(T));
        } else {
            for (const B* end = source + count; source != end; ++source, ++target)
                *target = convertChar<T>(*source);
        }
    }

    static bool inSet(T c, const T* set, u32 count)
    {
        for (u32 j = 0; j < count; ++j) {
            if (c == set[j])
                return true;
        }
        return false;
    }

    // Narrow texts are compared eight characters (a word) at a time. Both used counts include
    // a terminator, so a word that lies within the shorter used count lies within both buffers.
    u32 sharedUsed(const string& other) const { return used < other.used ? used : other.used; }

    static u64 wordAt(const T* chars)
    {
        u64 word;
        std::memcpy(&word, chars, sizeof(word));
        return word;
    }

    static u64 firstByteHighest(const T* chars)
    {
        const auto byte = [chars](u32 i) { return static_cast<u64>(static_cast<u8>(chars[i])); };
        return byte(0) << 56 | byte(1) << 48 | byte(2) << 40 | byte(3) << 32 | byte(4) << 24 | byte(5) << 16 |
               byte(6) << 8 | byte(7);
    }

    // Every byte is a character from 1 to 127.
    static bool isPlainWord(u64 word)
    {
        return (((word - 0x0101010101010101ull) | word) & 0x8080808080808080ull) == 0;
    }

    // The first index from start on where the two texts differ or this one holds a zero; the
    // shorter text's terminator ends the walk.
    u32 firstDifferenceOrZero(const string& other, u32 start) const
    {
        u32 i = start;
        while (array[i] == other.array[i] && array[i] != 0)
            ++i;
        return i;
    }

    // Narrow text orders by signed characters, whatever the signedness of char.
    static s32 ordinal(T c)
    {
        if constexpr (std::is_same_v<T, char>)
            return static_cast<s8>(c);
        else
            return static_cast<s32>(c);
    }

    // Empty text; a missing buffer gets one character, an existing one is kept.
    void makeEmpty()
    {
        if (!array) {
            array = allocator.allocate(1);
            allocated = 1;
        }
        used = 1;
        array[0] = 0;
    }

    // Decimal digits built backwards from the last one.
    void assignDecimal(u32 magnitude, bool negative)
    {
        char digits[16];
        u32 pos = sizeof(digits) - 1;
        digits[pos] = 0;
        do {
            digits[--pos] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude);
        if (negative)
            digits[--pos] = '-';
        *this = digits + pos;
    }

    // Appends count characters, growing the buffer to exactly the needed size. The
    // characters may lie inside this string, so the old buffer is freed last.
    void appendChars(const T* chars, u32 count)
    {
        const u32 length = size();
        const u32 newUsed = length + count + 1;
        if (allocated < newUsed) {
            T* old = array;
            array = allocator.allocate(newUsed);
            std::memcpy(array, old, length * sizeof(T));
            std::memcpy(array + length, chars, count * sizeof(T));
            allocated = newUsed;
            allocator.deallocate(old);
        } else {
            std::memmove(array + length, chars, count * sizeof(T));
        }
        array[length + count] = 0;
        used = newUsed;
    }

    bool matchesAt(u32 pos, const T* what, u32 whatLength) const
    {
        return pos + whatLength <= used - 1 &&
               std::memcmp(array + pos, what, whatLength * sizeof(T)) == 0;
    }

    void overwriteOccurrences(const T* what, const T* with, u32 length)
    {
        for (s32 pos = find(what, 0); pos != -1; pos = find(what, pos + length))
            std::memcpy(array + pos, with, length * sizeof(T));
    }

    // One compacting pass for a shorter replacement.
    void shrinkOccurrences(const T* what, u32 whatLength, const T* with, u32 withLength)
    {
        const u32 length = used - 1;
        u32 readPos = 0;
        u32 writePos = 0;
        while (readPos < length) {
            if (matchesAt(readPos, what, whatLength)) {
                std::memmove(array + writePos, with, withLength * sizeof(T));
                writePos += withLength;
                readPos += whatLength;
            } else {
                array[writePos++] = array[readPos++];
            }
        }
        array[writePos] = 0;
        used = writePos + 1;
    }

    // A longer replacement: count, grow once, then open a gap for each occurrence.
    void growOccurrences(const T* what, u32 whatLength, const T* with, u32 withLength)
    {
        const u32 difference = withLength - whatLength;
        u32 count = 0;
        for (s32 pos = find(what, 0); pos != -1; pos = find(what, pos + whatLength))
            ++count;
        if (!count)
            return;

        const u32 needed = used + count * difference;
        if (allocated < needed)
            reallocate(needed);
        for (s32 pos = find(what, 0); pos != -1; pos = find(what, pos + withLength)) {
            std::memmove(array + pos + withLength, array + pos + whatLength,
                         (used - pos - whatLength) * sizeof(T));
            std::memcpy(array + pos, with, withLength * sizeof(T));
            used += difference;
        }
    }

    T* array;
    u32 allocated;
    u32 used;
    tarnAllocator<T> allocator;
};

typedef string<c8> stringc;
typedef string<wchar_t> stringw;

} // namespace core
} // namespace tarn

#endif // TARN_CORE_TARN_STRING_H
