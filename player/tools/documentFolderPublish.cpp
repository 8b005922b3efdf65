// The publish settings' chunks after the title as the elements of document.xml's <publish>, and
// back: one element per chunk in stored order, one XML attribute per stored field.
#include "player/tools/documentFolderWork.h"

#include "player/document/EDocumentChunk.h"

#include <algorithm>
#include <cstdlib>

using namespace tarn;

namespace folder {

namespace {

enum E_PUBLISH_FIELD
{
    // Whole numbers, ", " between them.
    EPF_NUMBERS,
    // "true" or "false" for each stored byte.
    EPF_FLAGS,
    EPF_TEXT,
    // aarrggbb.
    EPF_COLOR
};

struct SPublishField
{
    const char* Name;
    E_PUBLISH_FIELD Kind;
    u32 Count;
    const char* Default;
    // The field is stored only when the number at GateIndex of field GateField has a bit of
    // GateMask; a GateField of -1 stores it always.
    s32 GateField;
    u32 GateIndex;
    s32 GateMask;
};

struct SPublishChunk
{
    u16 Tag;
    const char* Element;
    std::vector<SPublishField> Fields;
};

const std::vector<SPublishChunk>& publishChunks()
{
    static const std::vector<SPublishChunk> chunks = {
        {EDC_PUBLISH_WINDOW_D3D, "windowD3D",
         {{"values", EPF_NUMBERS, 7, "640, 480, 4, 16, 0, 16, 0", -1, 0, 0},
          {"flags", EPF_FLAGS, 4, "false, false, false, false", -1, 0, 0}}},
        {EDC_PUBLISH_WINDOW_GL, "windowGL",
         {{"values", EPF_NUMBERS, 7, "640, 480, 5, 16, 0, 16, 0", -1, 0, 0},
          {"flags", EPF_FLAGS, 4, "false, false, false, false", -1, 0, 0}}},
        {EDC_PUBLISH_VIEW_IMAGE, "viewImage",
         {{"values", EPF_NUMBERS, 5, "640, 480, 40, 1, 128", -1, 0, 0}, {"texture", EPF_TEXT, 1, "", 0, 4, 7}}},
        {EDC_PUBLISH_VIEW_TEXT, "viewText",
         {{"values", EPF_NUMBERS, 5, "640, 480, 40, 1, 1", -1, 0, 0},
          {"text", EPF_TEXT, 1, "", -1, 0, 0},
          {"number", EPF_NUMBERS, 1, "0", -1, 0, 0}}},
        {EDC_PUBLISH_LOADING, "loading",
         {{"flags", EPF_NUMBERS, 1, "2", -1, 0, 0},
          {"reserved", EPF_NUMBERS, 1, "0", -1, 0, 0},
          {"color", EPF_COLOR, 1, "ff000000", 0, 0, 2},
          {"text", EPF_TEXT, 1, "Loading $PROGRESS$...", 0, 0, 2}}},
        {EDC_PUBLISH_APP_PACKAGE, "appPackage",
         {{"values", EPF_NUMBERS, 5, "0, 1, 0, 0, 1", -1, 0, 0},
          {"id", EPF_TEXT, 1, "", -1, 0, 0},
          {"text", EPF_TEXT, 1, "", -1, 0, 0},
          {"version", EPF_TEXT, 1, "1.0", -1, 0, 0}}},
    };
    return chunks;
}

// The loading chunk's flag of the frame rate in the caption.
const s32 SHOW_FRAME_RATE = 1;

const SPublishChunk* findChunk(u16 tag)
{
    for (const SPublishChunk& chunk : publishChunks())
        if (chunk.Tag == tag)
            return &chunk;
    return nullptr;
}

s32 readS32(const std::vector<u8>& bytes, std::size_t at)
{
    return static_cast<s32>(static_cast<u32>(bytes[at]) | static_cast<u32>(bytes[at + 1]) << 8
                            | static_cast<u32>(bytes[at + 2]) << 16 | static_cast<u32>(bytes[at + 3]) << 24);
}

void writeS32(std::vector<u8>& bytes, s32 value)
{
    for (u32 shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<u8>(static_cast<u32>(value) >> shift));
}

std::string hexColor(u32 color)
{
    static const char DIGITS[] = "0123456789abcdef";
    std::string text;
    for (s32 shift = 28; shift >= 0; shift -= 4)
        text += DIGITS[(color >> shift) & 15];
    return text;
}

bool isGatedOut(const SPublishField& field, const std::vector<std::vector<s32>>& numbers)
{
    return field.GateField >= 0
        && (numbers[static_cast<std::size_t>(field.GateField)][field.GateIndex] & field.GateMask) == 0;
}

// The chunk's content as the element's attributes; false when the content has another form.
bool readChunk(const SPublishChunk& chunk, const std::vector<u8>& bytes, std::size_t at, std::size_t end,
               SPublishElement& element)
{
    std::vector<std::vector<s32>> numbers(chunk.Fields.size());
    for (std::size_t i = 0; i < chunk.Fields.size(); ++i) {
        const SPublishField& field = chunk.Fields[i];
        if (isGatedOut(field, numbers))
            continue;
        std::string text;
        if (field.Kind == EPF_TEXT) {
            if (end - at < 4)
                return false;
            const u32 size = static_cast<u32>(readS32(bytes, at));
            if (size > end - at - 4)
                return false;
            text.assign(bytes.begin() + static_cast<long>(at + 4), bytes.begin() + static_cast<long>(at + 4 + size));
            at += 4 + size;
        } else if (field.Kind == EPF_FLAGS) {
            if (end - at < field.Count)
                return false;
            for (u32 j = 0; j < field.Count; ++j, ++at) {
                if (bytes[at] > 1)
                    return false;
                text += (j ? ", " : "") + std::string(bytes[at] ? "true" : "false");
            }
        } else {
            if ((end - at) / 4 < field.Count)
                return false;
            for (u32 j = 0; j < field.Count; ++j, at += 4) {
                numbers[i].push_back(readS32(bytes, at));
                text += field.Kind == EPF_COLOR ? hexColor(static_cast<u32>(numbers[i].back()))
                                                : (j ? ", " : "") + std::to_string(numbers[i].back());
            }
        }
        element.Attributes.emplace_back(field.Name, text);
    }
    return at == end;
}

// The parts of a list with ", " between them, without their spaces.
std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t comma = text.find(','); start <= text.size(); comma = text.find(',', start)) {
        std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        part.erase(0, part.find_first_not_of(' '));
        part.erase(part.find_last_not_of(' ') + 1);
        parts.push_back(part);
        start = comma == std::string::npos ? text.size() + 1 : comma + 1;
    }
    return parts;
}

// The field's stored bytes of the text, with its numbers; false for text of another form.
bool parseField(const std::string& text, const SPublishField& field, std::vector<u8>& content,
                std::vector<s32>& numbers)
{
    const std::vector<std::string> parts = splitList(text);
    if (parts.size() != field.Count)
        return false;
    for (const std::string& part : parts) {
        if (field.Kind == EPF_FLAGS) {
            if (part != "true" && part != "false")
                return false;
            content.push_back(part == "true" ? 1 : 0);
            continue;
        }
        char* end = nullptr;
        const long long value = std::strtoll(part.c_str(), &end, field.Kind == EPF_COLOR ? 16 : 10);
        if (part.empty() || *end || value < -2147483648LL || value > 4294967295LL)
            return false;
        numbers.push_back(static_cast<s32>(static_cast<u32>(value)));
        writeS32(content, numbers.back());
    }
    return true;
}

// What the field's text holds, as "needs ..." words it.
std::string describeField(const SPublishField& field)
{
    const bool one = field.Count == 1;
    switch (field.Kind) {
    case EPF_NUMBERS:
        return one ? "a whole number" : std::to_string(field.Count) + " whole numbers with \", \" between them";
    case EPF_FLAGS:
        return std::to_string(field.Count) + " of true and false with \", \" between them";
    default:
        return "a colour as aarrggbb";
    }
}

} // namespace

bool publishElementsOf(const std::vector<u8>& chunks, std::vector<SPublishElement>& elements, std::string& error)
{
    for (std::size_t at = 0; at < chunks.size();) {
        if (chunks.size() - at < DOCUMENT_CHUNK_HEADER_SIZE) {
            error = "the publish settings end in a part of a chunk";
            return false;
        }
        const u16 tag = static_cast<u16>(chunks[at] | chunks[at + 1] << 8);
        const u32 size = static_cast<u32>(readS32(chunks, at + 2));
        const std::size_t content = at + DOCUMENT_CHUNK_HEADER_SIZE;
        const SPublishChunk* chunk = findChunk(tag);
        SPublishElement element;
        element.Name = chunk ? chunk->Element : "";
        if (!chunk || size > chunks.size() - content || !readChunk(*chunk, chunks, content, content + size, element)) {
            error = "the publish settings' chunk " + std::to_string(tag) + " has a form a folder does not hold";
            return false;
        }
        elements.push_back(element);
        at = content + size;
    }
    return true;
}

bool publishChunksOf(const std::vector<SPublishElement>& elements, std::vector<u8>& chunks, std::string& error)
{
    for (const SPublishElement& element : elements) {
        const SPublishChunk* chunk = nullptr;
        std::vector<std::string> known;
        for (const SPublishChunk& candidate : publishChunks()) {
            known.push_back(candidate.Element);
            if (element.Name == candidate.Element)
                chunk = &candidate;
        }
        if (!chunk) {
            error = "unknown publish setting <" + element.Name + ">" + nearestNames(element.Name, known);
            return false;
        }
        known.clear();
        for (const SPublishField& field : chunk->Fields)
            known.push_back(field.Name);
        for (const auto& given : element.Attributes) {
            if (std::find(known.begin(), known.end(), given.first) == known.end()) {
                error = "<" + element.Name + ">: unknown attribute \"" + given.first + "\""
                    + nearestNames(given.first, known);
                return false;
            }
        }
        std::vector<u8> content;
        std::vector<std::vector<s32>> numbers(chunk->Fields.size());
        for (std::size_t i = 0; i < chunk->Fields.size(); ++i) {
            const SPublishField& field = chunk->Fields[i];
            const std::string* given = nullptr;
            for (const auto& attribute : element.Attributes)
                if (attribute.first == field.Name)
                    given = &attribute.second;
            if (isGatedOut(field, numbers)) {
                if (given && !given->empty()) {
                    error = "<" + element.Name + ">: \"" + field.Name + "\" is kept only when number "
                        + std::to_string(field.GateIndex + 1) + " of \""
                        + chunk->Fields[static_cast<std::size_t>(field.GateField)].Name + "\" has a bit of "
                        + std::to_string(field.GateMask);
                    return false;
                }
                continue;
            }
            const std::string text = given ? *given : field.Default;
            if (field.Kind == EPF_TEXT) {
                writeS32(content, static_cast<s32>(text.size()));
                content.insert(content.end(), text.begin(), text.end());
            } else if (!parseField(text, field, content, numbers[i])) {
                error = "<" + element.Name + ">: \"" + field.Name + "\" needs " + describeField(field) + ", not \""
                    + text + "\"";
                return false;
            }
        }
        chunks.push_back(static_cast<u8>(chunk->Tag));
        chunks.push_back(static_cast<u8>(chunk->Tag >> 8));
        writeS32(chunks, static_cast<s32>(content.size()));
        chunks.insert(chunks.end(), content.begin(), content.end());
    }
    return true;
}

std::vector<std::string> publishTextures(const std::vector<SPublishElement>& elements)
{
    const SPublishChunk* viewImage = findChunk(EDC_PUBLISH_VIEW_IMAGE);
    std::vector<std::string> names;
    for (const SPublishElement& element : elements)
        for (const auto& attribute : element.Attributes)
            if (element.Name == viewImage->Element && attribute.first == viewImage->Fields[1].Name
                && !attribute.second.empty())
                names.push_back(attribute.second);
    return names;
}

void setFrameRateFlag(std::vector<SPublishElement>& elements, bool frameRate)
{
    const SPublishChunk* loading = findChunk(EDC_PUBLISH_LOADING);
    bool found = false;
    for (SPublishElement& element : elements) {
        if (element.Name != loading->Element)
            continue;
        found = true;
        auto flags = std::find_if(element.Attributes.begin(), element.Attributes.end(),
                                  [&](const auto& attribute) { return attribute.first == loading->Fields[0].Name; });
        if (flags == element.Attributes.end())
            flags = element.Attributes.emplace(element.Attributes.begin(), loading->Fields[0].Name,
                                               loading->Fields[0].Default);
        std::vector<u8> content;
        std::vector<s32> numbers;
        if (parseField(flags->second, loading->Fields[0], content, numbers))
            flags->second = std::to_string(frameRate ? numbers[0] | SHOW_FRAME_RATE : numbers[0] & ~SHOW_FRAME_RATE);
    }
    if (frameRate && !found)
        elements.push_back({loading->Element, {{loading->Fields[0].Name, std::to_string(SHOW_FRAME_RATE)}}});
}

} // namespace folder
