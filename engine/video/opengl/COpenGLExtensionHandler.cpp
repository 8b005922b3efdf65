// Version and extension parsing, entry-point lookup and the limits of the GL context.
#include "engine/video/opengl/COpenGLExtensionHandler.h"

#include <cstring>

#include "engine/core/tarnLog.h"
#include "engine/video/opengl/COpenGLContext.h"

namespace tarn {
namespace video {

const c8* const OpenGLExtensionNames[TARN_OPENGL_EXTENSION_COUNT] = {
    "GL_3DFX_multisample", "GL_3DFX_tbuffer", "GL_3DFX_texture_compression_FXT1", "GL_APPLE_client_storage",
    "GL_APPLE_element_array", "GL_APPLE_fence", "GL_APPLE_flush_buffer_range", "GL_APPLE_specular_vector",
    "GL_APPLE_transform_hint", "GL_APPLE_vertex_array_object", "GL_APPLE_vertex_array_range", "GL_APPLE_ycbcr_422",
    "GL_ARB_color_buffer_float", "GL_ARB_depth_buffer_float", "GL_ARB_depth_texture", "GL_ARB_draw_buffers",
    "GL_ARB_draw_instanced", "GL_ARB_fragment_program", "GL_ARB_fragment_program_shadow", "GL_ARB_fragment_shader",
    "GL_ARB_framebuffer_object", "GL_ARB_framebuffer_sRGB", "GL_ARB_geometry_shader4", "GL_ARB_half_float_pixel",
    "GL_ARB_half_float_vertex", "GL_ARB_imaging", "GL_ARB_instanced_arrays", "GL_ARB_map_buffer_range",
    "GL_ARB_matrix_palette", "GL_ARB_multisample", "GL_ARB_multitexture", "GL_ARB_occlusion_query",
    "GL_ARB_pixel_buffer_object", "GL_ARB_point_parameters", "GL_ARB_point_sprite", "GL_ARB_shader_objects",
    "GL_ARB_shading_language_100", "GL_ARB_shadow", "GL_ARB_shadow_ambient", "GL_ARB_texture_border_clamp",
    "GL_ARB_texture_buffer_object", "GL_ARB_texture_compression", "GL_ARB_texture_compression_rgtc",
    "GL_ARB_texture_cube_map", "GL_ARB_texture_env_add", "GL_ARB_texture_env_combine", "GL_ARB_texture_env_crossbar",
    "GL_ARB_texture_env_dot3", "GL_ARB_texture_float", "GL_ARB_texture_mirrored_repeat",
    "GL_ARB_texture_non_power_of_two", "GL_ARB_texture_rectangle", "GL_ARB_texture_rg", "GL_ARB_transpose_matrix",
    "GL_ARB_vertex_array_object", "GL_ARB_vertex_blend", "GL_ARB_vertex_buffer_object", "GL_ARB_vertex_program",
    "GL_ARB_vertex_shader", "GL_ARB_window_pos", "GL_ATI_draw_buffers", "GL_ATI_element_array",
    "GL_ATI_envmap_bumpmap", "GL_ATI_fragment_shader", "GL_ATI_map_object_buffer", "GL_ATI_pixel_format_float",
    "GL_ATI_pn_triangles", "GL_ATI_separate_stencil", "GL_ATI_text_fragment_shader", "GL_ATI_texture_env_combine3",
    "GL_ATI_texture_float", "GL_ATI_texture_mirror_once", "GL_ATI_vertex_array_object",
    "GL_ATI_vertex_attrib_array_object", "GL_ATI_vertex_streams", "GL_EXT_422_pixels", "GL_EXT_abgr", "GL_EXT_bgra",
    "GL_EXT_bindable_uniform", "GL_EXT_blend_color", "GL_EXT_blend_equation_separate", "GL_EXT_blend_func_separate",
    "GL_EXT_blend_logic_op", "GL_EXT_blend_minmax", "GL_EXT_blend_subtract", "GL_EXT_clip_volume_hint",
    "GL_EXT_cmyka", "GL_EXT_color_subtable", "GL_EXT_compiled_vertex_array", "GL_EXT_convolution",
    "GL_EXT_coordinate_frame", "GL_EXT_copy_texture", "GL_EXT_cull_vertex", "GL_EXT_depth_bounds_test",
    "GL_EXT_direct_state_access", "GL_EXT_draw_buffers2", "GL_EXT_draw_instanced", "GL_EXT_draw_range_elements",
    "GL_EXT_fog_coord", "GL_EXT_framebuffer_blit", "GL_EXT_framebuffer_multisample", "GL_EXT_framebuffer_object",
    "GL_EXT_framebuffer_sRGB", "GL_EXT_geometry_shader4", "GL_EXT_gpu_program_parameters", "GL_EXT_gpu_shader4",
    "GL_EXT_histogram", "GL_EXT_index_array_formats", "GL_EXT_index_func", "GL_EXT_index_material",
    "GL_EXT_index_texture", "GL_EXT_light_texture", "GL_EXT_misc_attribute", "GL_EXT_multi_draw_arrays",
    "GL_EXT_multisample", "GL_EXT_packed_depth_stencil", "GL_EXT_packed_float", "GL_EXT_packed_pixels",
    "GL_EXT_paletted_texture", "GL_EXT_pixel_buffer_object", "GL_EXT_pixel_transform",
    "GL_EXT_pixel_transform_color_table", "GL_EXT_point_parameters", "GL_EXT_polygon_offset",
    "GL_EXT_rescale_normal", "GL_EXT_secondary_color", "GL_EXT_separate_specular_color", "GL_EXT_shadow_funcs",
    "GL_EXT_shared_texture_palette", "GL_EXT_stencil_clear_tag", "GL_EXT_stencil_two_side", "GL_EXT_stencil_wrap",
    "GL_EXT_subtexture", "GL_EXT_texture", "GL_EXT_texture3D", "GL_EXT_texture_array",
    "GL_EXT_texture_buffer_object", "GL_EXT_texture_compression_latc", "GL_EXT_texture_compression_rgtc",
    "GL_EXT_texture_compression_s3tc", "GL_EXT_texture_cube_map", "GL_EXT_texture_env_add",
    "GL_EXT_texture_env_combine", "GL_EXT_texture_env_dot3", "GL_EXT_texture_filter_anisotropic",
    "GL_EXT_texture_integer", "GL_EXT_texture_lod_bias", "GL_EXT_texture_mirror_clamp", "GL_EXT_texture_object",
    "GL_EXT_texture_perturb_normal", "GL_EXT_texture_shared_exponent", "GL_EXT_texture_sRGB", "GL_EXT_timer_query",
    "GL_EXT_transform_feedback", "GL_EXT_vertex_array", "GL_EXT_vertex_array_bgra", "GL_EXT_vertex_shader",
    "GL_EXT_vertex_weighting", "GL_FfdMaskSGIX", "GL_GREMEDY_frame_terminator", "GL_GREMEDY_string_marker",
    "GL_HP_convolution_border_modes", "GL_HP_image_transform", "GL_HP_occlusion_test", "GL_HP_texture_lighting",
    "GL_IBM_cull_vertex", "GL_IBM_multimode_draw_arrays", "GL_IBM_rasterpos_clip", "GL_IBM_texture_mirrored_repeat",
    "GL_IBM_vertex_array_lists", "GL_INGR_blend_func_separate", "GL_INGR_color_clamp", "GL_INGR_interlace_read",
    "GL_INGR_palette_buffer", "GL_INTEL_parallel_arrays", "GL_INTEL_texture_scissor", "GL_MESA_pack_invert",
    "GL_MESA_resize_buffers", "GL_MESA_window_pos", "GL_MESAX_texture_stack", "GL_MESA_ycbcr_texture",
    "GL_NV_blend_square", "GL_NV_conditional_render", "GL_NV_copy_depth_to_color", "GL_NV_depth_buffer_float",
    "GL_NV_depth_clamp", "GL_NV_evaluators", "GL_NV_fence", "GL_NV_float_buffer", "GL_NV_fog_distance",
    "GL_NV_fragment_program", "GL_NV_fragment_program2", "GL_NV_fragment_program4", "GL_NV_fragment_program_option",
    "GL_NV_framebuffer_multisample_coverage", "GL_NV_geometry_program4", "GL_NV_geometry_shader4",
    "GL_NV_gpu_program4", "GL_NV_half_float", "GL_NV_light_max_exponent", "GL_NV_multisample_filter_hint",
    "GL_NV_occlusion_query", "GL_NV_packed_depth_stencil", "GL_NV_parameter_buffer_object", "GL_NV_pixel_data_range",
    "GL_NV_point_sprite", "GL_NV_present_video", "GL_NV_primitive_restart", "GL_NV_register_combiners",
    "GL_NV_register_combiners2", "GL_NV_texgen_emboss", "GL_NV_texgen_reflection", "GL_NV_texture_compression_vtc",
    "GL_NV_texture_env_combine4", "GL_NV_texture_expand_normal", "GL_NV_texture_rectangle", "GL_NV_texture_shader",
    "GL_NV_texture_shader2", "GL_NV_texture_shader3", "GL_NV_transform_feedback", "GL_NV_vertex_array_range",
    "GL_NV_vertex_array_range2", "GL_NV_vertex_program", "GL_NV_vertex_program1_1", "GL_NV_vertex_program2",
    "GL_NV_vertex_program2_option", "GL_NV_vertex_program3", "GL_NV_vertex_program4", "GL_OES_read_format",
    "GL_OML_interlace", "GL_OML_resample", "GL_OML_subsample", "GL_PGI_misc_hints", "GL_PGI_vertex_hints",
    "GL_REND_screen_coordinates", "GL_S3_s3tc", "GL_SGI_color_matrix", "GL_SGI_color_table",
    "GL_SGI_depth_pass_instrument", "GL_SGIS_detail_texture", "GL_SGIS_fog_function", "GL_SGIS_generate_mipmap",
    "GL_SGIS_multisample", "GL_SGIS_pixel_texture", "GL_SGIS_point_line_texgen", "GL_SGIS_point_parameters",
    "GL_SGIS_sharpen_texture", "GL_SGIS_texture4D", "GL_SGIS_texture_border_clamp", "GL_SGIS_texture_color_mask",
    "GL_SGIS_texture_edge_clamp", "GL_SGIS_texture_filter4", "GL_SGIS_texture_lod", "GL_SGIS_texture_select",
    "GL_SGI_texture_color_table", "GL_SGIX_async", "GL_SGIX_async_histogram", "GL_SGIX_async_pixel",
    "GL_SGIX_blend_alpha_minmax", "GL_SGIX_calligraphic_fragment", "GL_SGIX_clipmap", "GL_SGIX_convolution_accuracy",
    "GL_SGIX_depth_pass_instrument", "GL_SGIX_depth_texture", "GL_SGIX_flush_raster", "GL_SGIX_fog_offset",
    "GL_SGIX_fog_scale", "GL_SGIX_fragment_lighting", "GL_SGIX_framezoom", "GL_SGIX_igloo_interface",
    "GL_SGIX_impact_pixel_texture", "GL_SGIX_instruments", "GL_SGIX_interlace", "GL_SGIX_ir_instrument1",
    "GL_SGIX_list_priority", "GL_SGIX_pixel_texture", "GL_SGIX_pixel_tiles", "GL_SGIX_polynomial_ffd",
    "GL_SGIX_reference_plane", "GL_SGIX_resample", "GL_SGIX_scalebias_hint", "GL_SGIX_shadow",
    "GL_SGIX_shadow_ambient", "GL_SGIX_sprite", "GL_SGIX_subsample", "GL_SGIX_tag_sample_buffer",
    "GL_SGIX_texture_add_env", "GL_SGIX_texture_coordinate_clamp", "GL_SGIX_texture_lod_bias",
    "GL_SGIX_texture_multi_buffer", "GL_SGIX_texture_scale_bias", "GL_SGIX_texture_select", "GL_SGIX_vertex_preclip",
    "GL_SGIX_ycrcb", "GL_SGIX_ycrcba", "GL_SGIX_ycrcb_subsample", "GL_SUN_convolution_border_modes",
    "GL_SUN_global_alpha", "GL_SUN_mesh_array", "GL_SUN_slice_accum", "GL_SUN_triangle_list", "GL_SUN_vertex",
    "GL_SUNX_constant_data", "GL_WIN_phong_shading", "GL_WIN_specular_fog",
};

namespace {

bool isDigit(c8 c)
{
    return c >= '0' && c <= '9';
}

// Texture units a material can address.
const u32 MaxMaterialTextureUnits = 4;

} // namespace

u32 parseOpenGLVersion(const c8* text)
{
    if (!text || !isDigit(*text))
        return 0;
    u32 major = 0;
    for (; isDigit(*text); ++text) {
        // Absurdly long numbers stop growing instead of wrapping.
        if (major < 1000000)
            major = major * 10 + (u32)(*text - '0');
    }
    u32 minor = 0;
    if (*text == '.' && isDigit(text[1])) {
        ++text;
        minor = (u32)(*text - '0');
        bool roundUp = false;
        for (++text; isDigit(*text); ++text)
            roundUp = roundUp || *text != '0';
        if (roundUp)
            ++minor;
    }
    return major * 100 + minor;
}

COpenGLExtensionHandler::COpenGLExtensionHandler()
    : HasStencilBuffer(false), MultiTextureUsable(false), MultiSampleUsable(false), AnisotropyUsable(false),
      TextureCompressionUsable(false), TextureUnitCount(1), LightLimit(1), IndexLimit(65535), AnisotropyLimit(1.0f),
      ClipPlaneLimit(0), GLVersion(0), GLSLVersion(0)
{
    for (bool& present : ExtensionPresent)
        present = false;
#define TARN_OPENGL_CLEAR_ENTRY_POINT(type, name, condition) p##name = nullptr;
    TARN_OPENGL_ENTRY_POINTS(TARN_OPENGL_CLEAR_ENTRY_POINT)
#undef TARN_OPENGL_CLEAR_ENTRY_POINT
}

void COpenGLExtensionHandler::readVersionAndExtensions(const c8* versionText, const c8* extensionText)
{
    GLVersion = parseOpenGLVersion(versionText);
    if (!extensionText)
        return;
    const c8* name = extensionText;
    while (*name) {
        const size_t length = std::strcspn(name, " ");
        for (u32 i = 0; i < TARN_OPENGL_EXTENSION_COUNT; ++i) {
            if (length && std::strlen(OpenGLExtensionNames[i]) == length
                && std::strncmp(OpenGLExtensionNames[i], name, length) == 0) {
                ExtensionPresent[i] = true;
                break;
            }
        }
        name += length;
        if (*name == ' ')
            ++name;
    }
}

void COpenGLExtensionHandler::loadExtensions(bool stencilBuffer, const COpenGLContext& context)
{
    readVersionAndExtensions(reinterpret_cast<const c8*>(glGetString(GL_VERSION)),
                             reinterpret_cast<const c8*>(glGetString(GL_EXTENSIONS)));
    if (GLVersion >= 102)
        logText("OpenGL driver version is 1.2 or better.", LOG_INFORMATION);
    else
        logText("OpenGL driver version is not 1.2 or better.", LOG_WARNING);

    MultiTextureUsable = ExtensionPresent[TARN_ARB_multitexture];
    MultiSampleUsable = ExtensionPresent[TARN_ARB_multisample];
    AnisotropyUsable = ExtensionPresent[TARN_EXT_texture_filter_anisotropic];
    TextureCompressionUsable = ExtensionPresent[TARN_ARB_texture_compression];
    HasStencilBuffer = stencilBuffer;

    loadEntryPoints(context);
    readLimits();
    readShadingLanguageVersion();
    checkMultiTexturing();
    if (TextureUnitCount > MaxMaterialTextureUnits)
        TextureUnitCount = MaxMaterialTextureUnits;
}

void COpenGLExtensionHandler::loadEntryPoints(const COpenGLContext& context)
{
    // A looked-up address alone proves nothing on every platform, so each entry point
    // needs the GL version or extension that brings it.
    const bool multiTexture = ExtensionPresent[TARN_ARB_multitexture] || GLVersion >= 103;
    const bool programs = ExtensionPresent[TARN_ARB_vertex_program] || ExtensionPresent[TARN_ARB_fragment_program];
    const bool shaderObjects = ExtensionPresent[TARN_ARB_shader_objects];
    const bool pointParameters = ExtensionPresent[TARN_ARB_point_parameters] || GLVersion >= 104;
    const bool version20 = GLVersion >= 200;
    const bool separateStencilATI = ExtensionPresent[TARN_ATI_separate_stencil];
    const bool version13 = GLVersion >= 103;
    const bool frameBuffers = ExtensionPresent[TARN_EXT_framebuffer_object];
    const bool vertexBuffers = ExtensionPresent[TARN_ARB_vertex_buffer_object];

#define TARN_OPENGL_LOAD_ENTRY_POINT(type, name, condition)                                                          \
    p##name = condition ? reinterpret_cast<type>(context.getProcAddress(#name)) : nullptr;
    TARN_OPENGL_ENTRY_POINTS(TARN_OPENGL_LOAD_ENTRY_POINT)
#undef TARN_OPENGL_LOAD_ENTRY_POINT
}

namespace {

u32 readLimit(GLenum name)
{
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value > 0 ? (u32)value : 0;
}

} // namespace

void COpenGLExtensionHandler::readLimits()
{
    if (GLVersion > 102 || ExtensionPresent[TARN_ARB_multitexture])
        TextureUnitCount = readLimit(GL_MAX_TEXTURE_UNITS_ARB);
    LightLimit = readLimit(GL_MAX_LIGHTS);
    if (AnisotropyUsable)
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &AnisotropyLimit);
    if (GLVersion > 101)
        IndexLimit = readLimit(GL_MAX_ELEMENTS_INDICES);
    ClipPlaneLimit = readLimit(GL_MAX_CLIP_PLANES);
}

void COpenGLExtensionHandler::readShadingLanguageVersion()
{
    if (!ExtensionPresent[TARN_ARB_shading_language_100] && GLVersion < 200)
        return;
    while (glGetError() != GL_NO_ERROR) {
    }
    const GLubyte* text = glGetString(GL_SHADING_LANGUAGE_VERSION_ARB);
    if (glGetError() == GL_INVALID_ENUM)
        GLSLVersion = 100;
    else
        GLSLVersion = parseOpenGLVersion(reinterpret_cast<const c8*>(text));
}

void COpenGLExtensionHandler::checkMultiTexturing()
{
    if (!pglActiveTextureARB || !pglClientActiveTextureARB) {
        MultiTextureUsable = false;
        logText("Failed to load OpenGL's multitexture extension, proceeding without.", LOG_WARNING);
    } else if (TextureUnitCount < 2) {
        MultiTextureUsable = false;
        logText("Warning: OpenGL device only has one texture unit. Disabling multitexturing.", LOG_WARNING);
    }
}

void COpenGLExtensionHandler::extGlUniform(GLenum type, GLint location, s32 count, const GLfloat* values) const
{
    switch (type) {
    case GL_FLOAT:
        if (pglUniform1fvARB)
            pglUniform1fvARB(location, count, values);
        break;
    case GL_FLOAT_VEC2_ARB:
        if (pglUniform2fvARB)
            pglUniform2fvARB(location, count / 2, values);
        break;
    case GL_FLOAT_VEC3_ARB:
        if (pglUniform3fvARB)
            pglUniform3fvARB(location, count / 3, values);
        break;
    case GL_FLOAT_VEC4_ARB:
        if (pglUniform4fvARB)
            pglUniform4fvARB(location, count / 4, values);
        break;
    case GL_FLOAT_MAT2_ARB:
        if (pglUniformMatrix2fvARB)
            pglUniformMatrix2fvARB(location, count / 4, GL_FALSE, values);
        break;
    case GL_FLOAT_MAT3_ARB:
        if (pglUniformMatrix3fvARB)
            pglUniformMatrix3fvARB(location, count / 9, GL_FALSE, values);
        break;
    case GL_FLOAT_MAT4_ARB:
        if (pglUniformMatrix4fvARB)
            pglUniformMatrix4fvARB(location, count / 16, GL_FALSE, values);
        break;
    default:
        // Integers, booleans and samplers: the caller passes integers through the pointer.
        if (pglUniform1ivARB)
            pglUniform1ivARB(location, count, reinterpret_cast<const GLint*>(values));
        break;
    }
}

bool COpenGLExtensionHandler::queryExtensionFeature(E_VIDEO_DRIVER_FEATURE feature) const
{
    switch (feature) {
    case EVDF_RENDER_TO_TARGET:
    case EVDF_BILINEAR_FILTER:
    case EVDF_MIP_MAP:
    case EVDF_TEXTURE_NSQUARE:
        return true;
    case EVDF_MULTITEXTURE:
        return MultiTextureUsable;
    case EVDF_MIP_MAP_AUTO_UPDATE:
        return ExtensionPresent[TARN_SGIS_generate_mipmap];
    case EVDF_STENCIL_BUFFER:
        return HasStencilBuffer;
    case EVDF_ARB_VERTEX_PROGRAM_1:
        return ExtensionPresent[TARN_ARB_vertex_program];
    case EVDF_ARB_FRAGMENT_PROGRAM_1:
        return ExtensionPresent[TARN_ARB_fragment_program];
    case EVDF_ARB_GLSL:
        return ExtensionPresent[TARN_ARB_shading_language_100] || GLVersion >= 200;
    case EVDF_TEXTURE_NPOT:
        return ExtensionPresent[TARN_ARB_texture_non_power_of_two];
    case EVDF_FRAMEBUFFER_OBJECT:
        return ExtensionPresent[TARN_EXT_framebuffer_object];
    case EVDF_VERTEX_BUFFER_OBJECT:
        return ExtensionPresent[TARN_ARB_vertex_buffer_object];
    default:
        return false;
    }
}

} // namespace video
} // namespace tarn
