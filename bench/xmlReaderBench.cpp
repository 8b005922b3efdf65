// The XML readers on a 4 MB scene-like document in memory: every node, attribute and text is
// read (pointers walked to their ends), beside pugixml and tinyxml2 doing the same with
// their trees. Both readers of the engine start from the bytes of a memory file, as they do
// from a disk file; the peers parse from the same bytes. The closing lines give the narrow
// reader's ratio to each peer.
#include "bench/ratioReporter.h"
#include "engine/io/CXMLReader.h"
#include "engine/io/IReadFile.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <tinyxml2.h>

#include <string>

using namespace tarn;

namespace {

// Elements with a few attributes each, some text with entities, comments and nesting.
std::string makeDocument()
{
    std::string text = "<?xml version=\"1.0\"?>\n<scene name=\"bench\">\n";
    for (int i = 0; text.size() < 4 * 1024 * 1024; ++i) {
        const std::string n = std::to_string(i);
        text += "  <node type=\"mesh\" id=\"" + n + "\">\n";
        text += "    <attributes>\n";
        text += "      <string name=\"Name\" value=\"node " + n + " &amp; friends\"/>\n";
        text += "      <vector3d name=\"Position\" value=\"" + n + ".5, 2.25, -3.125\"/>\n";
        text += "      <bool name=\"Visible\" value=\"true\"/>\n";
        text += "      <float name=\"Scale\" value=\"1.0\"/>\n";
        text += "    </attributes>\n";
        text += "    <!-- node " + n + " -->\n";
        text += "    <text>Some text &lt;with&gt; entities for node " + n + "</text>\n";
        text += "  </node>\n";
    }
    return text + "</scene>\n";
}

const std::string& document()
{
    static const std::string text = makeDocument();
    return text;
}

template <class T>
size_t lengthOf(const T* text)
{
    size_t length = 0;
    while (text && text[length] != 0)
        ++length;
    return length;
}

template <class Reader>
size_t readAllNodes(Reader* reader)
{
    size_t characters = 0;
    while (reader->read()) {
        characters += lengthOf(reader->getNodeName());
        for (s32 i = 0; i < reader->getAttributeCount(); ++i)
            characters += lengthOf(reader->getAttributeName(i)) + lengthOf(reader->getAttributeValue(i));
    }
    return characters;
}

io::IReadFile* documentFile()
{
    return io::createMemoryReadFile(const_cast<char*>(document().data()), static_cast<s32>(document().size()),
                                    "bench.xml", false);
}

void reportBytes(benchmark::State& state)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * document().size()));
}

void narrowReader(benchmark::State& state)
{
    for (auto _ : state) {
        io::IReadFile* file = documentFile();
        io::IXMLReaderUTF8* reader = io::createNarrowXMLReader(file);
        benchmark::DoNotOptimize(readAllNodes(reader));
        reader->drop();
        file->drop();
    }
    reportBytes(state);
}

void wideReader(benchmark::State& state)
{
    for (auto _ : state) {
        io::IReadFile* file = documentFile();
        io::IXMLReader* reader = io::createWideXMLReader(file);
        benchmark::DoNotOptimize(readAllNodes(reader));
        reader->drop();
        file->drop();
    }
    reportBytes(state);
}

size_t walkPugi(const pugi::xml_node& node)
{
    size_t characters = lengthOf(node.name()) + lengthOf(node.value());
    for (const pugi::xml_attribute& attribute : node.attributes())
        characters += lengthOf(attribute.name()) + lengthOf(attribute.value());
    for (const pugi::xml_node& child : node.children())
        characters += walkPugi(child);
    return characters;
}

void pugixmlPeer(benchmark::State& state)
{
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(document().data(), document().size(), pugi::parse_default | pugi::parse_comments);
        benchmark::DoNotOptimize(walkPugi(doc));
    }
    reportBytes(state);
}

size_t walkTinyXml(const tinyxml2::XMLNode* node)
{
    size_t characters = lengthOf(node->Value());
    if (const tinyxml2::XMLElement* element = node->ToElement())
        for (const tinyxml2::XMLAttribute* a = element->FirstAttribute(); a; a = a->Next())
            characters += lengthOf(a->Name()) + lengthOf(a->Value());
    for (const tinyxml2::XMLNode* child = node->FirstChild(); child; child = child->NextSibling())
        characters += walkTinyXml(child);
    return characters;
}

void tinyxml2Peer(benchmark::State& state)
{
    for (auto _ : state) {
        tinyxml2::XMLDocument doc;
        doc.Parse(document().data(), document().size());
        benchmark::DoNotOptimize(walkTinyXml(&doc));
    }
    reportBytes(state);
}

} // namespace

BENCHMARK(narrowReader)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(wideReader)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(pugixmlPeer)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
BENCHMARK(tinyxml2Peer)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return tarn::bench::runWithRatios(argc, argv,
                                      {{"narrowReader", "pugixmlPeer", "xml narrow/pugixml"},
                                       {"narrowReader", "tinyxml2Peer", "xml narrow/tinyxml2"},
                                       {"wideReader", "narrowReader", "xml wide/narrow"}});
}
