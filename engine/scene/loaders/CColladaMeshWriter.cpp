#include "engine/scene/loaders/CColladaMeshWriter.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/IMeshBuffer.h"
#include "engine/scene/loaders/meshXMLWriting.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

const wchar_t* const COLLADA_NAMESPACE = L"http://www.collada.org/2005/11/COLLADASchema";
const wchar_t* const FIXED_DATE = L"2009-01-31T00:00:00Z";
const wchar_t* const XYZ[] = {L"X", L"Y", L"Z"};
const wchar_t* const UV[] = {L"U", L"V"};

struct SEffectElement
{
    const c8* Attribute;
    const wchar_t* Element;
};

const SEffectElement EFFECT_COLORS[] = {
    {"Emissive", L"emission"}, {"Ambient", L"ambient"}, {"Diffuse", L"diffuse"}, {"Specular", L"specular"}};

core::stringw materialId(u32 index)
{
    return core::stringw(L"mat") + countText(index);
}

bool hasTwoTCoords(const IMeshBuffer* buffer)
{
    return buffer->getVertexType() == video::EVT_2TCOORDS;
}

core::stringc pairText(const core::vector2df& v)
{
    return floatsText({v.X, v.Y});
}

} // namespace

CColladaMeshWriter::CColladaMeshWriter(video::IVideoDriver* driver, io::IFileSystem* fileSystem)
    : CXMLMeshWriter(driver, fileSystem)
{
}

void CColladaMeshWriter::writeDocument(const IMesh* mesh)
{
    Writer->writeElement(L"COLLADA", false, L"xmlns", COLLADA_NAMESPACE, L"version", L"1.4.1");
    Writer->writeLineBreak();
    writeAsset();
    writeMaterials(mesh);
    writeGeometry(mesh);
    Writer->writeClosingTag(L"COLLADA");
}

void CColladaMeshWriter::writeTextElement(const wchar_t* name, const wchar_t* text)
{
    Writer->writeElement(name, false);
    Writer->writeText(text);
    Writer->writeClosingTag(name);
    Writer->writeLineBreak();
}

void CColladaMeshWriter::writeAsset()
{
    Writer->writeElement(L"asset", false);
    Writer->writeLineBreak();
    Writer->writeElement(L"contributor", false);
    Writer->writeLineBreak();
    writeTextElement(L"authoring_tool", L"Velquard");
    Writer->writeClosingTag(L"contributor");
    Writer->writeLineBreak();
    writeTextElement(L"created", FIXED_DATE);
    writeTextElement(L"modified", FIXED_DATE);
    writeTextElement(L"revision", L"1.0");
    Writer->writeClosingTag(L"asset");
    Writer->writeLineBreak();
}

void CColladaMeshWriter::writeMaterials(const IMesh* mesh)
{
    Writer->writeElement(L"library_materials", false);
    Writer->writeLineBreak();
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
        if (!mesh->getMeshBuffer(i))
            continue;
        const core::stringw id = materialId(i);
        Writer->writeElement(L"material", false, L"id", id.c_str(), L"name", id.c_str());
        Writer->writeLineBreak();
        Writer->writeElement(L"instance_effect", true, L"url", (core::stringw(L"#") + id + L"-fx").c_str());
        Writer->writeLineBreak();
        Writer->writeClosingTag(L"material");
        Writer->writeLineBreak();
    }
    Writer->writeClosingTag(L"library_materials");
    Writer->writeLineBreak();

    Writer->writeElement(L"library_effects", false);
    Writer->writeLineBreak();
    for (u32 i = 0; i < mesh->getMeshBufferCount(); ++i)
        if (const IMeshBuffer* buffer = mesh->getMeshBuffer(i))
            writeEffect(buffer, i);
    Writer->writeClosingTag(L"library_effects");
    Writer->writeLineBreak();
}

void CColladaMeshWriter::writeEffect(const IMeshBuffer* buffer, u32 index)
{
    const core::stringw id = materialId(index) + L"-fx";
    Writer->writeElement(L"effect", false, L"id", id.c_str(), L"name", id.c_str());
    Writer->writeLineBreak();
    Writer->writeElement(L"profile_COMMON", false);
    Writer->writeLineBreak();
    Writer->writeElement(L"technique", false, L"sid", L"common");
    Writer->writeLineBreak();
    Writer->writeElement(L"blinn", false);
    Writer->writeLineBreak();
    if (io::IAttributes* attributes = Driver ? Driver->createAttributesFromMaterial(buffer->getMaterial()) : nullptr) {
        for (u32 a = 0; a < attributes->getAttributeCount(); ++a)
            writeColorOrShininess(attributes->getAttributeName(static_cast<s32>(a)),
                                  attributes->getAttributeAsString(static_cast<s32>(a)));
        attributes->drop();
    }
    const wchar_t* const closing[] = {L"blinn", L"technique", L"profile_COMMON", L"effect"};
    for (const wchar_t* name : closing) {
        Writer->writeClosingTag(name);
        Writer->writeLineBreak();
    }
}

void CColladaMeshWriter::writeColorOrShininess(const c8* attributeName, const core::stringc& value)
{
    const core::stringc name = attributeName;
    const wchar_t* element = nullptr;
    const wchar_t* inner = L"color";
    for (const SEffectElement& color : EFFECT_COLORS)
        if (name == color.Attribute)
            element = color.Element;
    if (name == "Shininess") {
        element = L"shininess";
        inner = L"float";
    }
    if (!element)
        return;
    core::stringc text = value;
    for (u32 i = 0; i < text.size(); ++i)
        if (text[i] == ',')
            text[i] = ' ';
    Writer->writeElement(element, false);
    Writer->writeLineBreak();
    Writer->writeElement(inner, false);
    Writer->writeLineBreak();
    Writer->writeText(core::stringw(text.c_str()).c_str());
    Writer->writeClosingTag(inner);
    Writer->writeLineBreak();
    Writer->writeClosingTag(element);
    Writer->writeLineBreak();
}

template <class F>
void CColladaMeshWriter::writeSource(const wchar_t* name, u32 vertexCount, const wchar_t* const* params,
                                     u32 paramCount, bool flowOut, const IMesh* mesh, bool onlyTwoTCoords, F&& text)
{
    const core::stringw id = core::stringw(L"mesh-") + name;
    const core::stringw arrayId = id + L"-array";
    Writer->writeElement(L"source", false, L"id", id.c_str());
    Writer->writeLineBreak();
    Writer->writeElement(L"float_array", false, L"id", arrayId.c_str(), L"count",
                         countText(vertexCount * paramCount).c_str());
    Writer->writeLineBreak();
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        const IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        if (!buffer || (onlyTwoTCoords && !hasTwoTCoords(buffer)))
            continue;
        for (u32 v = 0; v < buffer->getVertexCount(); ++v) {
            Writer->writeText(core::stringw(text(buffer, v).c_str()).c_str());
            Writer->writeLineBreak();
        }
    }
    Writer->writeClosingTag(L"float_array");
    Writer->writeLineBreak();
    Writer->writeElement(L"technique_common", false);
    Writer->writeLineBreak();
    Writer->writeElement(L"accessor", false, L"source", (core::stringw(L"#") + arrayId).c_str(), L"count",
                         countText(vertexCount).c_str(), L"stride", countText(paramCount).c_str());
    Writer->writeLineBreak();
    for (u32 p = 0; p < paramCount; ++p) {
        Writer->writeElement(L"param", true, L"name", params[p], L"type", L"float", L"flow", flowOut ? L"OUT" : nullptr);
        Writer->writeLineBreak();
    }
    const wchar_t* const closing[] = {L"accessor", L"technique_common", L"source"};
    for (const wchar_t* element : closing) {
        Writer->writeClosingTag(element);
        Writer->writeLineBreak();
    }
}

void CColladaMeshWriter::writeGeometry(const IMesh* mesh)
{
    Writer->writeElement(L"library_geometries", false);
    Writer->writeLineBreak();
    Writer->writeElement(L"geometry", false, L"id", L"mesh", L"name", L"mesh");
    Writer->writeLineBreak();
    Writer->writeElement(L"mesh", false);
    Writer->writeLineBreak();

    core::array<SBufferRange> ranges;
    ranges.set_used(mesh->getMeshBufferCount());
    u32 vertexCount = 0;
    u32 secondTCoordCount = 0;
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b) {
        ranges[b] = SBufferRange();
        const IMeshBuffer* buffer = mesh->getMeshBuffer(b);
        if (!buffer)
            continue;
        ranges[b].FirstVertex = static_cast<s32>(vertexCount);
        vertexCount += buffer->getVertexCount();
        if (hasTwoTCoords(buffer)) {
            ranges[b].FirstSecondTCoord = static_cast<s32>(secondTCoordCount);
            secondTCoordCount += buffer->getVertexCount();
        }
    }

    writeSource(L"Pos", vertexCount, XYZ, 3, false, mesh, false, [](const IMeshBuffer* buffer, u32 v) {
        const core::vector3df& p = buffer->getPosition(v);
        return floatsText({p.X, p.Y, p.Z});
    });
    writeSource(L"TexCoord0", vertexCount, UV, 2, true, mesh, false,
                [](const IMeshBuffer* buffer, u32 v) { return pairText(buffer->getTCoords(v)); });
    writeSource(L"Normal", vertexCount, XYZ, 3, true, mesh, false, [](const IMeshBuffer* buffer, u32 v) {
        const core::vector3df& n = buffer->getNormal(v);
        return floatsText({n.X, n.Y, n.Z});
    });
    if (secondTCoordCount > 0)
        writeSource(L"TexCoord1", secondTCoordCount, UV, 2, true, mesh, true, [](const IMeshBuffer* buffer, u32 v) {
            return pairText(static_cast<const video::S3DVertex2TCoords*>(buffer->getVertices())[v].TCoords2);
        });

    Writer->writeElement(L"vertices", false, L"id", L"mesh-Vtx");
    Writer->writeLineBreak();
    Writer->writeElement(L"input", true, L"semantic", L"POSITION", L"source", L"#mesh-Pos");
    Writer->writeLineBreak();
    Writer->writeClosingTag(L"vertices");
    Writer->writeLineBreak();
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
        if (const IMeshBuffer* buffer = mesh->getMeshBuffer(b))
            writeTriangles(buffer, b, ranges[b]);

    const wchar_t* const closing[] = {L"mesh", L"geometry", L"library_geometries"};
    for (const wchar_t* element : closing) {
        Writer->writeClosingTag(element);
        Writer->writeLineBreak();
    }
}

void CColladaMeshWriter::writeTriangles(const IMeshBuffer* buffer, u32 index, const SBufferRange& range)
{
    const u32 triangleCount = buffer->getIndexCount() / 3;
    Writer->writeElement(L"triangles", false, L"count", countText(triangleCount).c_str(), L"material",
                         (core::stringw(L"#") + materialId(index)).c_str());
    Writer->writeLineBreak();
    struct SInput
    {
        const wchar_t* Semantic;
        const wchar_t* Source;
        const wchar_t* Offset;
    };
    const SInput inputs[] = {{L"VERTEX", L"#mesh-Vtx", L"0"},
                             {L"TEXCOORD", L"#mesh-TexCoord0", L"1"},
                             {L"NORMAL", L"#mesh-Normal", L"2"},
                             {L"TEXCOORD", L"#mesh-TexCoord1", L"3"}};
    const bool twoTCoords = hasTwoTCoords(buffer);
    for (u32 i = 0; i < (twoTCoords ? 4u : 3u); ++i) {
        Writer->writeElement(L"input", true, L"semantic", inputs[i].Semantic, L"source", inputs[i].Source, L"idx",
                             inputs[i].Offset);
        Writer->writeLineBreak();
    }

    Writer->writeElement(L"p", false);
    const u16* indices = buffer->getIndices();
    for (u32 t = 0; t < triangleCount; ++t) {
        core::stringc text;
        for (u32 corner = 0; corner < 3; ++corner) {
            const u32 vertex = indices[3 * t + corner];
            const core::stringc shared(vertex + static_cast<u32>(range.FirstVertex));
            text += shared + " " + shared + " " + shared + " ";
            if (twoTCoords)
                text += core::stringc(vertex + static_cast<u32>(range.FirstSecondTCoord)) + " ";
        }
        Writer->writeText(core::stringw(text.c_str()).c_str());
    }
    Writer->writeClosingTag(L"p");
    Writer->writeLineBreak();
    Writer->writeClosingTag(L"triangles");
    Writer->writeLineBreak();
}

} // namespace scene
} // namespace tarn
