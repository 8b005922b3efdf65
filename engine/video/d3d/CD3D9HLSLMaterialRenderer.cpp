#include "engine/video/d3d/CD3D9HLSLMaterialRenderer.h"

#include <cstring>
#include <string>

#include "engine/core/tarnLog.h"
#include "engine/video/d3d/CD3D9Driver.h"
#include "engine/video/d3d/d3dx9Library.h"

namespace tarn {
namespace video {

namespace {

// Profiles by target number. Vertex target 4 and pixel target 8 have none.
const c8* const VertexProfiles[] = {"vs_1_1", "vs_2_0", "vs_2_a", "vs_3_0"};
const c8* const PixelProfiles[] = {"ps_1_1", "ps_1_2", "ps_1_3", "ps_1_4", "ps_2_0", "ps_2_a", "ps_2_b", "ps_3_0"};

template <size_t Count>
const c8* profileOf(const c8* const (&profiles)[Count], u32 target)
{
    return target < Count ? profiles[target] : nullptr;
}

// Compiles program into its code and constant table, and hands the code to create. Null
// programs need nothing.
template <typename TCreate>
bool createHLSLShader(const c8* program, const c8* entryPoint, const c8* profile, ID3DXConstantTable*& table,
                      const c8* compileFailure, const c8* createFailure, TCreate create)
{
    if (!program)
        return true;
    ID3DXBuffer* code = nullptr;
    ID3DXBuffer* errors = nullptr;
    const HRESULT result = compileShader(program, static_cast<UINT>(std::strlen(program)), nullptr, nullptr,
                                         entryPoint, profile, 0, &code, &errors, &table);
    if (FAILED(result)) {
        logText(compileFailure, LOG_INFORMATION);
        if (errors) {
            logBufferText(errors);
            releaseAndClear(errors);
        }
        releaseAndClear(code);
        return false;
    }
    releaseAndClear(errors);
    // No code and no error: the compiler is missing, which its loading has logged.
    return code && createShaderFromCode(code, createFailure, create);
}

} // namespace

CD3D9HLSLMaterialRenderer::CD3D9HLSLMaterialRenderer(
    IDirect3DDevice9* device, CD3D9Driver* driver, s32& outMaterialTypeNr, const c8* vertexShaderProgram,
    const c8* vertexShaderEntryPointName, u32 vsCompileTarget, const c8* pixelShaderProgram,
    const c8* pixelShaderEntryPointName, u32 psCompileTarget, IShaderConstantSetCallBack* callback,
    IMaterialRenderer* baseMaterial, s32 userData)
    : CD3D9ShaderMaterialRenderer(device, driver, callback, baseMaterial, userData), VSConstantsTable(nullptr),
      PSConstantsTable(nullptr)
{
    outMaterialTypeNr = -1;
    const c8* vertexProfile = profileOf(VertexProfiles, vsCompileTarget);
    if (!vertexProfile) {
        logText("Invalid HLSL vertex shader compilation target", LOG_INFORMATION);
        return;
    }
    const c8* pixelProfile = profileOf(PixelProfiles, psCompileTarget);
    if (!pixelProfile) {
        logText("Invalid HLSL pixel shader compilation target", LOG_INFORMATION);
        return;
    }
    if (createHLSLVertexShader(vertexShaderProgram, vertexShaderEntryPointName, vertexProfile)
        && createHLSLPixelShader(pixelShaderProgram, pixelShaderEntryPointName, pixelProfile))
        outMaterialTypeNr = Driver->addMaterialRenderer(this);
}

CD3D9HLSLMaterialRenderer::~CD3D9HLSLMaterialRenderer()
{
    releaseAndClear(VSConstantsTable);
    releaseAndClear(PSConstantsTable);
}

bool CD3D9HLSLMaterialRenderer::createHLSLVertexShader(const c8* program, const c8* entryPoint, const c8* profile)
{
    return createHLSLShader(program, entryPoint, profile, VSConstantsTable, "HLSL vertex shader compilation failed:",
                            "Could not create hlsl vertex shader.",
                            [this](const DWORD* code) { return Device->CreateVertexShader(code, &VertexShader); });
}

bool CD3D9HLSLMaterialRenderer::createHLSLPixelShader(const c8* program, const c8* entryPoint, const c8* profile)
{
    return createHLSLShader(program, entryPoint, profile, PSConstantsTable, "HLSL pixel shader compilation failed:",
                            "Could not create hlsl pixel shader.",
                            [this](const DWORD* code) { return Device->CreatePixelShader(code, &PixelShader); });
}

bool CD3D9HLSLMaterialRenderer::OnRender(IMaterialRendererServices* services, E_VERTEX_TYPE vertexType)
{
    if (VSConstantsTable)
        VSConstantsTable->SetDefaults(Device);
    return CD3D9ShaderMaterialRenderer::OnRender(services, vertexType);
}

bool CD3D9HLSLMaterialRenderer::setVariable(bool vertexShader, const c8* name, const f32* floats, int count)
{
    ID3DXConstantTable* table = vertexShader ? VSConstantsTable : PSConstantsTable;
    if (!table)
        return false;
    const D3DXHANDLE handle = name ? table->GetConstantByName(nullptr, name) : nullptr;
    if (!handle) {
        const std::string heading = std::string("HLSL Variable to set not found: '") + (name ? name : "")
                                    + "'. Available variables are:";
        logText(heading.c_str(), LOG_WARNING);
        listConstants(table);
        return false;
    }
    if (FAILED(table->SetFloatArray(Device, handle, floats, count))) {
        logText("Error setting float array for HLSL variable", LOG_WARNING);
        return false;
    }
    return true;
}

void CD3D9HLSLMaterialRenderer::listConstants(ID3DXConstantTable* table) const
{
    D3DXCONSTANTTABLE_DESC tableDesc;
    if (FAILED(table->GetDesc(&tableDesc)))
        return;
    for (UINT i = 0; i < tableDesc.Constants; ++i) {
        const D3DXHANDLE handle = table->GetConstant(nullptr, i);
        D3DXCONSTANT_DESC desc;
        UINT descCount = 1;
        if (FAILED(table->GetConstantDesc(handle, &desc, &descCount)))
            continue;
        const std::string line = std::string("  '") + desc.Name + "' Registers:[begin:"
                                 + std::to_string(desc.RegisterIndex) + ", count:"
                                 + std::to_string(desc.RegisterCount) + "]";
        logText(line.c_str(), LOG_INFORMATION);
    }
}

} // namespace video
} // namespace tarn
