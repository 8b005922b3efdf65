#include "engine/scene/loaders/CColladaMeshWriter.h"

#include "engine/io/IAttributes.h"
#include "engine/scene/loaders/CDrawnMeshBuffer.h"
#include "engine/scene/loaders/meshXMLWriting.h"
#include "engine/scene/meshes/meshTriangles.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

const wchar_t* const COLLADA_NAMESPACE = L"http://www.collada.org/2005/11/COLLADASchema";
const wchar_t* const FIXED_DATE = L"2009-01-31T00:00:00Z";
const wchar_t* const XYZ[] = {L"X", L"Y", L"Z"};
const wchar_t* const UV[] = {L"U", L"V"};
// The sampler of an effect's texture and the texture coordinate set bound to it.
const wchar_t* const SURFACE_SID = L"surface";
const wchar_t* const SAMPLER_SID = L"sampler";
const wchar_t* const TEXCOORD_SYMBOL = L"uv0";

struct SEffectElement
{
    const c8* Attribute;
    const wchar_t* Element;
    const wchar_t* Inner;
    // The material's texture replaces the colour.
    bool Textured;
};

// In the order the schema gives the blinn shading's elements.
const SEffectElement EFFECT_ELEMENTS[] = {{"Emissive", L"emission", L"color", false},
                                          {"Ambient", L"ambient", L"color", false},
                                          {"Diffuse", L"diffuse", L"color", true},
                                          {"Specular", L"specular", L"color", false},
                                          {"Shininess", L"shininess", L"float", false}};

core::stringw materialId(u32 index)
{
    return core::stringw(L"mat") + countText(index);
}

core::stringw reference(const core::stringw& id)
{
    return core::stringw(L"#") + id;
}

bool hasTwoTCoords(const IMeshBuffer* buffer)
{
    return buffer->getVertexType() == video::EVT_2TCOORDS;
}

const video::ITexture* firstTexture(const video::SMaterial& material)
{
    return material.TextureLayer[0].Texture;
}

core::stringc pairText(const core::vector2df& v)
{
    return floatsText({v.X, v.Y});
}

core::stringc tripleText(const core::vector3df& v)
{
    return floatsText({v.X, v.Y, v.Z});
}

// Calls f(buffer, index) for every buffer of the mesh that is not null.
template <class F>
void forEachMeshBuffer(const IMesh* mesh, F&& f)
{
    for (u32 b = 0; b < mesh->getMeshBufferCount(); ++b)
        if (const IMeshBuffer* buffer = mesh->getMeshBuffer(b))
            f(buffer, b);
}

bool hasBuffers(const IMesh* mesh)
{
    bool found = false;
    forEachMeshBuffer(mesh, [&found](const IMeshBuffer*, u32) { found = true; });
    return found;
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
    collectImages(mesh);
    writeImages();
    // The schema wants every library to hold at least one entry.
    if (hasBuffers(mesh))
        writeMaterials(mesh);
    writeGeometry(mesh);
    writeVisualScene(mesh);
    Writer->writeElement(L"scene", false);
    Writer->writeLineBreak();
    Writer->writeElement(L"instance_visual_scene", true, L"url", L"#scene");
    Writer->writeLineBreak();
    closeElements({L"scene"});
    Writer->writeClosingTag(L"COLLADA");
}

void CColladaMeshWriter::writeTextElement(const wchar_t* name, const wchar_t* text)
{
    Writer->writeElement(name, false);
    Writer->writeText(text);
    Writer->writeClosingTag(name);
    Writer->writeLineBreak();
}

void CColladaMeshWriter::closeElements(std::initializer_list<const wchar_t*> names)
{
    for (const wchar_t* name : names) {
        Writer->writeClosingTag(name);
        Writer->writeLineBreak();
    }
}

void CColladaMeshWriter::writeAsset()
{
    Writer->writeElement(L"asset", false);
    Writer->writeLineBreak();
    Writer->writeElement(L"contributor", false);
    Writer->writeLineBreak();
    writeTextElement(L"authoring_tool", L"Velquard");
    closeElements({L"contributor"});
    writeTextElement(L"created", FIXED_DATE);
    writeTextElement(L"modified", FIXED_DATE);
    writeTextElement(L"revision", L"1.0");
    closeElements({L"asset"});
}

void CColladaMeshWriter::collectImages(const IMesh* mesh)
{
    ImageNames.clear();
    forEachMeshBuffer(mesh, [this](const IMeshBuffer* buffer, u32) {
        const video::ITexture* texture = firstTexture(buffer->getMaterial());
        if (texture && ImageNames.linear_search(texture->getName()) < 0)
            ImageNames.push_back(texture->getName());
    });
}

core::stringw CColladaMeshWriter::imageId(const video::SMaterial& material) const
{
    const video::ITexture* texture = firstTexture(material);
    if (!texture)
        return core::stringw();
    return core::stringw(L"img") + countText(static_cast<u32>(ImageNames.linear_search(texture->getName())));
}

void CColladaMeshWriter::writeImages()
{
    if (ImageNames.empty())
        return;
    Writer->writeElement(L"library_images", false);
    Writer->writeLineBreak();
    for (u32 i = 0; i < ImageNames.size(); ++i) {
        const core::stringw id = core::stringw(L"img") + countText(i);
        Writer->writeElement(L"image", false, L"id", id.c_str(), L"name", id.c_str());
        Writer->writeLineBreak();
        writeTextElement(L"init_from", core::stringw(ImageNames[i].c_str()).c_str());
        closeElements({L"image"});
    }
    closeElements({L"library_images"});
}

void CColladaMeshWriter::writeMaterials(const IMesh* mesh)
{
    Writer->writeElement(L"library_materials", false);
    Writer->writeLineBreak();
    forEachMeshBuffer(mesh, [this](const IMeshBuffer*, u32 i) {
        const core::stringw id = materialId(i);
        Writer->writeElement(L"material", false, L"id", id.c_str(), L"name", id.c_str());
        Writer->writeLineBreak();
        Writer->writeElement(L"instance_effect", true, L"url", reference(id + L"-fx").c_str());
        Writer->writeLineBreak();
        closeElements({L"material"});
    });
    closeElements({L"library_materials"});

    Writer->writeElement(L"library_effects", false);
    Writer->writeLineBreak();
    forEachMeshBuffer(mesh, [this](const IMeshBuffer* buffer, u32 i) { writeEffect(buffer, i); });
    closeElements({L"library_effects"});
}

void CColladaMeshWriter::writeEffect(const IMeshBuffer* buffer, u32 index)
{
    const core::stringw id = materialId(index) + L"-fx";
    const core::stringw image = imageId(buffer->getMaterial());
    Writer->writeElement(L"effect", false, L"id", id.c_str(), L"name", id.c_str());
    Writer->writeLineBreak();
    Writer->writeElement(L"profile_COMMON", false);
    Writer->writeLineBreak();
    if (image.size())
        writeSampler(image);
    Writer->writeElement(L"technique", false, L"sid", L"common");
    Writer->writeLineBreak();
    Writer->writeElement(L"blinn", false);
    Writer->writeLineBreak();
    io::IAttributes* attributes = Driver ? Driver->createAttributesFromMaterial(buffer->getMaterial()) : nullptr;
    for (const SEffectElement& element : EFFECT_ELEMENTS) {
        if (element.Textured && image.size()) {
            Writer->writeElement(element.Element, false);
            Writer->writeLineBreak();
            Writer->writeElement(L"texture", true, L"texture", SAMPLER_SID, L"texcoord", TEXCOORD_SYMBOL);
            Writer->writeLineBreak();
            closeElements({element.Element});
        } else if (attributes && attributes->existsAttribute(element.Attribute)) {
            writeColorOrShininess(element.Element, element.Inner, attributes->getAttributeAsString(element.Attribute));
        }
    }
    if (attributes)
        attributes->drop();
    closeElements({L"blinn", L"technique", L"profile_COMMON", L"effect"});
}

void CColladaMeshWriter::writeSampler(const core::stringw& image)
{
    Writer->writeElement(L"newparam", false, L"sid", SURFACE_SID);
    Writer->writeLineBreak();
    Writer->writeElement(L"surface", false, L"type", L"2D");
    Writer->writeLineBreak();
    writeTextElement(L"init_from", image.c_str());
    closeElements({L"surface", L"newparam"});
    Writer->writeElement(L"newparam", false, L"sid", SAMPLER_SID);
    Writer->writeLineBreak();
    Writer->writeElement(L"sampler2D", false);
    Writer->writeLineBreak();
    writeTextElement(L"source", SURFACE_SID);
    closeElements({L"sampler2D", L"newparam"});
}

void CColladaMeshWriter::writeColorOrShininess(const wchar_t* element, const wchar_t* inner,
                                               const core::stringc& value)
{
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
    closeElements({element});
}

template <class F>
void CColladaMeshWriter::writeSource(const wchar_t* name, u32 vertexCount, const wchar_t* const* params,
                                     u32 paramCount, const IMesh* mesh, bool onlyTwoTCoords, F&& text)
{
    const core::stringw id = core::stringw(L"mesh-") + name;
    const core::stringw arrayId = id + L"-array";
    Writer->writeElement(L"source", false, L"id", id.c_str());
    Writer->writeLineBreak();
    Writer->writeElement(L"float_array", false, L"id", arrayId.c_str(), L"count",
                         countText(vertexCount * paramCount).c_str());
    Writer->writeLineBreak();
    forEachMeshBuffer(mesh, [&](const IMeshBuffer* buffer, u32) {
        if (onlyTwoTCoords && !hasTwoTCoords(buffer))
            return;
        const CDrawnMeshBuffer drawn(buffer);
        for (u32 v = 0; v < buffer->getVertexCount(); ++v) {
            Writer->writeText(core::stringw(text(drawn, v).c_str()).c_str());
            Writer->writeLineBreak();
        }
    });
    closeElements({L"float_array"});
    Writer->writeElement(L"technique_common", false);
    Writer->writeLineBreak();
    Writer->writeElement(L"accessor", false, L"source", reference(arrayId).c_str(), L"count",
                         countText(vertexCount).c_str(), L"stride", countText(paramCount).c_str());
    Writer->writeLineBreak();
    for (u32 p = 0; p < paramCount; ++p) {
        Writer->writeElement(L"param", true, L"name", params[p], L"type", L"float");
        Writer->writeLineBreak();
    }
    closeElements({L"accessor", L"technique_common", L"source"});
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
    for (u32 b = 0; b < ranges.size(); ++b)
        ranges[b] = SBufferRange();
    u32 vertexCount = 0;
    u32 secondTCoordCount = 0;
    forEachMeshBuffer(mesh, [&](const IMeshBuffer* buffer, u32 b) {
        ranges[b].FirstVertex = static_cast<s32>(vertexCount);
        vertexCount += buffer->getVertexCount();
        if (hasTwoTCoords(buffer)) {
            ranges[b].FirstSecondTCoord = static_cast<s32>(secondTCoordCount);
            secondTCoordCount += buffer->getVertexCount();
        }
    });

    writeSource(L"Pos", vertexCount, XYZ, 3, mesh, false,
                [](const CDrawnMeshBuffer& drawn, u32 v) { return tripleText(drawn.position(v)); });
    writeSource(L"TexCoord0", vertexCount, UV, 2, mesh, false,
                [](const CDrawnMeshBuffer& drawn, u32 v) { return pairText(drawn.buffer()->getTCoords(v)); });
    writeSource(L"Normal", vertexCount, XYZ, 3, mesh, false,
                [](const CDrawnMeshBuffer& drawn, u32 v) { return tripleText(drawn.normal(v)); });
    if (secondTCoordCount > 0)
        writeSource(L"TexCoord1", secondTCoordCount, UV, 2, mesh, true, [](const CDrawnMeshBuffer& drawn, u32 v) {
            return pairText(static_cast<const video::S3DVertex2TCoords*>(drawn.buffer()->getVertices())[v].TCoords2);
        });

    Writer->writeElement(L"vertices", false, L"id", L"mesh-Vtx");
    Writer->writeLineBreak();
    Writer->writeElement(L"input", true, L"semantic", L"POSITION", L"source", L"#mesh-Pos");
    Writer->writeLineBreak();
    closeElements({L"vertices"});
    forEachMeshBuffer(mesh, [&](const IMeshBuffer* buffer, u32 b) { writeTriangles(buffer, b, ranges[b]); });
    closeElements({L"mesh", L"geometry", L"library_geometries"});
}

void CColladaMeshWriter::writeTriangles(const IMeshBuffer* buffer, u32 index, const SBufferRange& range)
{
    u32 triangleCount = 0;
    forEachTriangleOfAnyWidth(buffer, [&triangleCount](u32, u32, u32) { ++triangleCount; });
    Writer->writeElement(L"triangles", false, L"count", countText(triangleCount).c_str(), L"material",
                         materialId(index).c_str());
    Writer->writeLineBreak();
    struct SInput
    {
        const wchar_t* Semantic;
        const wchar_t* Source;
        const wchar_t* Offset;
        const wchar_t* Set;
    };
    const SInput inputs[] = {{L"VERTEX", L"#mesh-Vtx", L"0", nullptr},
                             {L"TEXCOORD", L"#mesh-TexCoord0", L"1", L"0"},
                             {L"NORMAL", L"#mesh-Normal", L"2", nullptr},
                             {L"TEXCOORD", L"#mesh-TexCoord1", L"3", L"1"}};
    const bool twoTCoords = hasTwoTCoords(buffer);
    for (u32 i = 0; i < (twoTCoords ? 4u : 3u); ++i) {
        Writer->writeElement(L"input", true, L"semantic", inputs[i].Semantic, L"source", inputs[i].Source,
                             L"offset", inputs[i].Offset, L"set", inputs[i].Set);
        Writer->writeLineBreak();
    }

    Writer->writeElement(L"p", false);
    forEachTriangleOfAnyWidth(buffer, [&](u32 i0, u32 i1, u32 i2) {
        core::stringc text;
        for (const u32 vertex : {i0, i1, i2}) {
            const core::stringc shared(vertex + static_cast<u32>(range.FirstVertex));
            text += shared + " " + shared + " " + shared + " ";
            if (twoTCoords)
                text += core::stringc(vertex + static_cast<u32>(range.FirstSecondTCoord)) + " ";
        }
        Writer->writeText(core::stringw(text.c_str()).c_str());
    });
    Writer->writeClosingTag(L"p");
    Writer->writeLineBreak();
    closeElements({L"triangles"});
}

void CColladaMeshWriter::writeVisualScene(const IMesh* mesh)
{
    Writer->writeElement(L"library_visual_scenes", false);
    Writer->writeLineBreak();
    Writer->writeElement(L"visual_scene", false, L"id", L"scene", L"name", L"scene");
    Writer->writeLineBreak();
    Writer->writeElement(L"node", false, L"id", L"mesh-node", L"name", L"mesh");
    Writer->writeLineBreak();
    Writer->writeElement(L"instance_geometry", false, L"url", L"#mesh");
    Writer->writeLineBreak();
    if (hasBuffers(mesh)) {
        Writer->writeElement(L"bind_material", false);
        Writer->writeLineBreak();
        Writer->writeElement(L"technique_common", false);
        Writer->writeLineBreak();
        forEachMeshBuffer(mesh, [this](const IMeshBuffer*, u32 i) {
            const core::stringw id = materialId(i);
            Writer->writeElement(L"instance_material", false, L"symbol", id.c_str(), L"target", reference(id).c_str());
            Writer->writeLineBreak();
            Writer->writeElement(L"bind_vertex_input", true, L"semantic", TEXCOORD_SYMBOL, L"input_semantic",
                                 L"TEXCOORD", L"input_set", L"0");
            Writer->writeLineBreak();
            closeElements({L"instance_material"});
        });
        closeElements({L"technique_common", L"bind_material"});
    }
    closeElements({L"instance_geometry", L"node", L"visual_scene", L"library_visual_scenes"});
}

} // namespace scene
} // namespace tarn
