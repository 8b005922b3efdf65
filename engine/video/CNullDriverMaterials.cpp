// The material renderer table, the attribute form of materials and the shader-material
// services, which the base only forwards or refuses.
#include <cstdio>
#include <vector>

#include "engine/core/tarnLog.h"
#include "engine/io/CAttributes.h"
#include "engine/video/CNullDriver.h"

namespace tarn {
namespace video {

// ---- material renderer table ----------------------------------------------------------

namespace {

// The name list ends with a null pointer.
const u32 BuiltInMaterialTypeCount = sizeof(sBuiltInMaterialTypeNames) / sizeof(sBuiltInMaterialTypeNames[0]) - 1;

} // namespace

s32 CNullDriver::addMaterialRenderer(IMaterialRenderer* renderer, const c8* name)
{
    if (!renderer)
        return -1;
    SMaterialRenderer entry;
    entry.Renderer = renderer;
    if (name)
        entry.Name = name;
    else if (MaterialRenderers.size() < BuiltInMaterialTypeCount)
        entry.Name = sBuiltInMaterialTypeNames[MaterialRenderers.size()];
    renderer->grab();
    MaterialRenderers.push_back(entry);
    return (s32)MaterialRenderers.size() - 1;
}

s32 CNullDriver::addAndDropMaterialRenderer(IMaterialRenderer* renderer)
{
    const s32 index = addMaterialRenderer(renderer);
    if (renderer)
        renderer->drop();
    return index;
}

IMaterialRenderer* CNullDriver::getMaterialRenderer(u32 index)
{
    return index < MaterialRenderers.size() ? MaterialRenderers[index].Renderer : nullptr;
}

u32 CNullDriver::getMaterialRendererCount() const
{
    return MaterialRenderers.size();
}

const c8* CNullDriver::getMaterialRendererName(u32 index) const
{
    return index < MaterialRenderers.size() ? MaterialRenderers[index].Name.c_str() : nullptr;
}

void CNullDriver::setMaterialRendererName(s32 index, const c8* name)
{
    // The built-in names stay fixed.
    if (index < (s32)BuiltInMaterialTypeCount || index >= (s32)MaterialRenderers.size())
        return;
    MaterialRenderers[(u32)index].Name = name ? name : "";
}

void CNullDriver::deleteMaterialRenderers()
{
    for (u32 i = 0; i < MaterialRenderers.size(); ++i)
        MaterialRenderers[i].Renderer->drop();
    MaterialRenderers.clear();
}

void CNullDriver::logRendererName()
{
    core::stringc text("Using renderer: ");
    text += core::stringc(getName());
    logText(text.c_str(), LOG_INFORMATION);
}

// ---- attribute form of materials ------------------------------------------------------

namespace {

// "Texture" and layer 0 give "Texture1".
struct SLayerName
{
    SLayerName(const c8* prefix, u32 layer) { std::snprintf(Text, sizeof(Text), "%s%u", prefix, layer + 1); }

    c8 Text[32];
};

// One numbered filter flag per layer.
void addFilterFlags(io::IAttributes* attr, const c8* name, const SMaterial& material, bool SMaterialLayer::*flag)
{
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
        attr->addBool(SLayerName(name, i).Text, material.TextureLayer[i].*flag);
}

} // namespace

io::IAttributes* CNullDriver::createAttributesFromMaterial(const SMaterial& material)
{
    io::CAttributes* attr = new io::CAttributes(this);

    attr->addEnum("Type", (s32)material.MaterialType, sBuiltInMaterialTypeNames);
    attr->addColor("Ambient", material.AmbientColor);
    attr->addColor("Diffuse", material.DiffuseColor);
    attr->addColor("Emissive", material.EmissiveColor);
    attr->addColor("Specular", material.SpecularColor);
    attr->addFloat("Shininess", material.Shininess);
    attr->addFloat("Param1", material.MaterialTypeParam);
    attr->addFloat("Param2", material.MaterialTypeParam2);
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
        attr->addTexture(SLayerName("Texture", i).Text, material.TextureLayer[i].Texture);
    attr->addBool("Wireframe", material.Wireframe);
    attr->addBool("GouraudShading", material.GouraudShading);
    attr->addBool("Lighting", material.Lighting);
    attr->addBool("ZWriteEnable", material.ZWriteEnable);
    attr->addInt("ZBuffer", material.ZBuffer);
    attr->addBool("BackfaceCulling", material.BackfaceCulling);
    attr->addBool("FrontfaceCulling", material.FrontfaceCulling);
    attr->addBool("FogEnable", material.FogEnable);
    attr->addBool("NormalizeNormals", material.NormalizeNormals);
    addFilterFlags(attr, "BilinearFilter", material, &SMaterialLayer::BilinearFilter);
    addFilterFlags(attr, "TrilinearFilter", material, &SMaterialLayer::TrilinearFilter);
    addFilterFlags(attr, "AnisotropicFilter", material, &SMaterialLayer::AnisotropicFilter);
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
        attr->addEnum(SLayerName("TextureWrap", i).Text, (s32)material.TextureLayer[i].TextureWrap,
                      aTextureClampNames);
    return attr;
}

namespace {

// One filter flag for all layers when the unnumbered attribute exists, else per layer.
void readFilterFlag(io::IAttributes* attr, const c8* name, SMaterial& material, bool SMaterialLayer::*flag)
{
    const bool forAllLayers = attr->existsAttribute(name);
    const bool common = forAllLayers && attr->getAttributeAsBool(name);
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
        material.TextureLayer[i].*flag = forAllLayers ? common : attr->getAttributeAsBool(SLayerName(name, i).Text);
}

} // namespace

void CNullDriver::fillMaterialStructureFromAttribute(SMaterial& outMaterial, io::IAttributes* attr)
{
    if (!attr)
        return;

    outMaterial.MaterialType = EMT_SOLID;
    const core::stringc type = attr->getAttributeAsString("Type");
    for (u32 i = 0; i < MaterialRenderers.size(); ++i) {
        if (MaterialRenderers[i].Name == type) {
            outMaterial.MaterialType = (E_MATERIAL_TYPE)i;
            break;
        }
    }

    outMaterial.AmbientColor = attr->getAttributeAsColor("Ambient");
    outMaterial.DiffuseColor = attr->getAttributeAsColor("Diffuse");
    outMaterial.EmissiveColor = attr->getAttributeAsColor("Emissive");
    outMaterial.SpecularColor = attr->getAttributeAsColor("Specular");
    outMaterial.Shininess = attr->getAttributeAsFloat("Shininess");
    outMaterial.MaterialTypeParam = attr->getAttributeAsFloat("Param1");
    outMaterial.MaterialTypeParam2 = attr->getAttributeAsFloat("Param2");
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i)
        outMaterial.setTexture(i, attr->getAttributeAsTexture(SLayerName("Texture", i).Text));
    outMaterial.Wireframe = attr->getAttributeAsBool("Wireframe");
    outMaterial.GouraudShading = attr->getAttributeAsBool("GouraudShading");
    outMaterial.Lighting = attr->getAttributeAsBool("Lighting");
    outMaterial.ZWriteEnable = attr->getAttributeAsBool("ZWriteEnable");
    outMaterial.ZBuffer = (u8)attr->getAttributeAsInt("ZBuffer");
    outMaterial.BackfaceCulling = attr->getAttributeAsBool("BackfaceCulling");
    outMaterial.FrontfaceCulling = attr->getAttributeAsBool("FrontfaceCulling");
    outMaterial.FogEnable = attr->getAttributeAsBool("FogEnable");
    outMaterial.NormalizeNormals = attr->getAttributeAsBool("NormalizeNormals");
    readFilterFlag(attr, "BilinearFilter", outMaterial, &SMaterialLayer::BilinearFilter);
    readFilterFlag(attr, "TrilinearFilter", outMaterial, &SMaterialLayer::TrilinearFilter);
    readFilterFlag(attr, "AnisotropicFilter", outMaterial, &SMaterialLayer::AnisotropicFilter);
    for (u32 i = 0; i < MATERIAL_MAX_TEXTURES; ++i) {
        // A missing or unknown literal keeps the layer addressable: it repeats.
        const s32 wrap = attr->getAttributeAsEnumeration(SLayerName("TextureWrap", i).Text, aTextureClampNames);
        outMaterial.TextureLayer[i].TextureWrap = wrap < 0 ? (u32)ETC_REPEAT : (u32)wrap;
    }
}

// ---- GPU programming ------------------------------------------------------------------

s32 CNullDriver::addHighLevelShaderMaterial(const c8* /*vertexShaderProgram*/,
                                            const c8* /*vertexShaderEntryPointName*/, u32 /*vsCompileTarget*/,
                                            const c8* /*pixelShaderProgram*/, const c8* /*pixelShaderEntryPointName*/,
                                            u32 /*psCompileTarget*/, IShaderConstantSetCallBack* /*callback*/,
                                            E_MATERIAL_TYPE /*baseMaterial*/, s32 /*userData*/)
{
    logText("High level shader materials not available (yet) in this driver, sorry", LOG_INFORMATION);
    return -1;
}

s32 CNullDriver::addShaderMaterial(const c8* /*vertexShaderProgram*/, const c8* /*pixelShaderProgram*/,
                                   IShaderConstantSetCallBack* /*callback*/, E_MATERIAL_TYPE /*baseMaterial*/,
                                   s32 /*userData*/)
{
    logText("Shader materials not implemented yet in this driver, sorry.", LOG_INFORMATION);
    return -1;
}

namespace {

// A shader program read whole from a file: the text, or empty (no text) for no file or an
// empty file.
class CProgramText
{
public:
    explicit CProgramText(io::IReadFile* file)
    {
        const s32 size = file ? file->getSize() : 0;
        if (size <= 0)
            return;
        Text.resize((size_t)size + 1, '\0');
        const s32 read = file->read(Text.data(), (u32)size);
        Text[read > 0 ? (size_t)read : 0] = '\0';
    }

    const c8* get() const { return Text.empty() ? nullptr : Text.data(); }

private:
    std::vector<c8> Text;
};

// Opens both programs by name; false, with the warning line, when a given one cannot be
// opened. The caller drops the files.
bool openPrograms(io::IFileSystem* fileSystem, const c8* vertexName, const c8* pixelName, io::IReadFile*& vertexFile,
                  io::IReadFile*& pixelFile)
{
    vertexFile = nullptr;
    pixelFile = nullptr;
    if (vertexName) {
        vertexFile = fileSystem ? fileSystem->createAndOpenFile(vertexName) : nullptr;
        if (!vertexFile) {
            logTextWithHint("Could not open vertex shader program file", vertexName, LOG_WARNING);
            return false;
        }
    }
    if (pixelName) {
        pixelFile = fileSystem ? fileSystem->createAndOpenFile(pixelName) : nullptr;
        if (!pixelFile) {
            logTextWithHint("Could not open pixel shader program file", pixelName, LOG_WARNING);
            if (vertexFile)
                vertexFile->drop();
            vertexFile = nullptr;
            return false;
        }
    }
    return true;
}

void dropPrograms(io::IReadFile* vertexFile, io::IReadFile* pixelFile)
{
    if (vertexFile)
        vertexFile->drop();
    if (pixelFile)
        pixelFile->drop();
}

} // namespace

s32 CNullDriver::addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
                                                     const c8* vertexShaderEntryPointName, u32 vsCompileTarget,
                                                     io::IReadFile* pixelShaderProgram,
                                                     const c8* pixelShaderEntryPointName, u32 psCompileTarget,
                                                     IShaderConstantSetCallBack* callback,
                                                     E_MATERIAL_TYPE baseMaterial, s32 userData)
{
    const CProgramText vertexText(vertexShaderProgram);
    // One file may hold both programs.
    if (pixelShaderProgram && pixelShaderProgram == vertexShaderProgram)
        pixelShaderProgram->seek(0);
    const CProgramText pixelText(pixelShaderProgram);
    return addHighLevelShaderMaterial(vertexText.get(), vertexShaderEntryPointName, vsCompileTarget, pixelText.get(),
                                      pixelShaderEntryPointName, psCompileTarget, callback, baseMaterial, userData);
}

s32 CNullDriver::addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                                     const c8* vertexShaderEntryPointName, u32 vsCompileTarget,
                                                     const c8* pixelShaderProgramFileName,
                                                     const c8* pixelShaderEntryPointName, u32 psCompileTarget,
                                                     IShaderConstantSetCallBack* callback,
                                                     E_MATERIAL_TYPE baseMaterial, s32 userData)
{
    io::IReadFile* vertexFile;
    io::IReadFile* pixelFile;
    if (!openPrograms(FileSystem, vertexShaderProgramFileName, pixelShaderProgramFileName, vertexFile, pixelFile))
        return -1;
    const s32 result =
        addHighLevelShaderMaterialFromFiles(vertexFile, vertexShaderEntryPointName, vsCompileTarget, pixelFile,
                                            pixelShaderEntryPointName, psCompileTarget, callback, baseMaterial,
                                            userData);
    dropPrograms(vertexFile, pixelFile);
    return result;
}

s32 CNullDriver::addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData)
{
    const CProgramText vertexText(vertexShaderProgram);
    const CProgramText pixelText(pixelShaderProgram);
    return addShaderMaterial(vertexText.get(), pixelText.get(), callback, baseMaterial, userData);
}

s32 CNullDriver::addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                            const c8* pixelShaderProgramFileName,
                                            IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                            s32 userData)
{
    io::IReadFile* vertexFile;
    io::IReadFile* pixelFile;
    if (!openPrograms(FileSystem, vertexShaderProgramFileName, pixelShaderProgramFileName, vertexFile, pixelFile))
        return -1;
    const s32 result = addShaderMaterialFromFiles(vertexFile, pixelFile, callback, baseMaterial, userData);
    dropPrograms(vertexFile, pixelFile);
    return result;
}

} // namespace video
} // namespace tarn
