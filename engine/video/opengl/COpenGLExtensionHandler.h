// What the current GL context offers: version, extensions, limits and the entry points
// beyond OpenGL 1.1. A base of the OpenGL driver; its textures and material renderers read
// the flags and call the entry points directly. An entry point is kept only when its GL
// version or extension is present, so a null pointer means "not available"; the ext*
// wrappers turn a call through a missing one into nothing.
#ifndef TARN_VIDEO_OPENGL_C_OPEN_GL_EXTENSION_HANDLER_H
#define TARN_VIDEO_OPENGL_C_OPEN_GL_EXTENSION_HANDLER_H

#include "engine/core/tarnTypes.h"
#include "engine/video/EDriverFeatures.h"
#include "engine/video/opengl/openGLHeaders.h"

namespace tarn {
namespace video {

class COpenGLContext;

// Indices into the extension table of the extensions the engine reads.
enum E_OPENGL_EXTENSION
{
    TARN_ARB_fragment_program = 17,
    TARN_ARB_multisample = 29,
    TARN_ARB_multitexture = 30,
    TARN_ARB_point_parameters = 33,
    TARN_ARB_point_sprite = 34,
    TARN_ARB_shader_objects = 35,
    TARN_ARB_shading_language_100 = 36,
    TARN_ARB_texture_border_clamp = 39,
    TARN_ARB_texture_compression = 41,
    TARN_ARB_texture_mirrored_repeat = 49,
    TARN_ARB_texture_non_power_of_two = 50,
    TARN_ARB_vertex_buffer_object = 56,
    TARN_ARB_vertex_program = 57,
    TARN_ATI_separate_stencil = 67,
    TARN_EXT_fog_coord = 98,
    TARN_EXT_framebuffer_object = 101,
    TARN_EXT_packed_depth_stencil = 115,
    TARN_EXT_separate_specular_color = 126,
    TARN_EXT_texture_filter_anisotropic = 144,
    TARN_MESA_pack_invert = 176,
    TARN_SGIS_generate_mipmap = 241,
    TARN_SGIS_texture_border_clamp = 248,
    TARN_SGIS_texture_edge_clamp = 250,
    TARN_OPENGL_EXTENSION_COUNT = 305
};

// The table of extension names, by index.
extern const c8* const OpenGLExtensionNames[TARN_OPENGL_EXTENSION_COUNT];

// "2.1.2 vendor text" gives 201: major × 100 + the tenths of the minor part, rounded up
// when further digits are not all zero (1.15 gives 102). Null or no digits give 0.
u32 parseOpenGLVersion(const c8* text);

// Every entry point with the condition that makes it usable: X(type, name, condition).
#define TARN_OPENGL_ENTRY_POINTS(X)                                                                                  \
    X(PFNGLACTIVETEXTUREARBPROC, glActiveTextureARB, multiTexture)                                                   \
    X(PFNGLCLIENTACTIVETEXTUREARBPROC, glClientActiveTextureARB, multiTexture)                                       \
    X(PFNGLGENPROGRAMSARBPROC, glGenProgramsARB, programs)                                                           \
    X(PFNGLBINDPROGRAMARBPROC, glBindProgramARB, programs)                                                           \
    X(PFNGLPROGRAMSTRINGARBPROC, glProgramStringARB, programs)                                                       \
    X(PFNGLDELETEPROGRAMSARBPROC, glDeleteProgramsARB, programs)                                                     \
    X(PFNGLPROGRAMLOCALPARAMETER4FVARBPROC, glProgramLocalParameter4fvARB, programs)                                 \
    X(PFNGLCREATESHADEROBJECTARBPROC, glCreateShaderObjectARB, shaderObjects)                                        \
    X(PFNGLSHADERSOURCEARBPROC, glShaderSourceARB, shaderObjects)                                                    \
    X(PFNGLCOMPILESHADERARBPROC, glCompileShaderARB, shaderObjects)                                                  \
    X(PFNGLCREATEPROGRAMOBJECTARBPROC, glCreateProgramObjectARB, shaderObjects)                                      \
    X(PFNGLATTACHOBJECTARBPROC, glAttachObjectARB, shaderObjects)                                                    \
    X(PFNGLLINKPROGRAMARBPROC, glLinkProgramARB, shaderObjects)                                                      \
    X(PFNGLUSEPROGRAMOBJECTARBPROC, glUseProgramObjectARB, shaderObjects)                                            \
    X(PFNGLDELETEOBJECTARBPROC, glDeleteObjectARB, shaderObjects)                                                    \
    X(PFNGLGETINFOLOGARBPROC, glGetInfoLogARB, shaderObjects)                                                        \
    X(PFNGLGETOBJECTPARAMETERIVARBPROC, glGetObjectParameterivARB, shaderObjects)                                    \
    X(PFNGLGETUNIFORMLOCATIONARBPROC, glGetUniformLocationARB, shaderObjects)                                        \
    X(PFNGLUNIFORM4FVARBPROC, glUniform4fvARB, shaderObjects)                                                        \
    X(PFNGLUNIFORM1IVARBPROC, glUniform1ivARB, shaderObjects)                                                        \
    X(PFNGLUNIFORM1FVARBPROC, glUniform1fvARB, shaderObjects)                                                        \
    X(PFNGLUNIFORM2FVARBPROC, glUniform2fvARB, shaderObjects)                                                        \
    X(PFNGLUNIFORM3FVARBPROC, glUniform3fvARB, shaderObjects)                                                        \
    X(PFNGLUNIFORMMATRIX2FVARBPROC, glUniformMatrix2fvARB, shaderObjects)                                            \
    X(PFNGLUNIFORMMATRIX3FVARBPROC, glUniformMatrix3fvARB, shaderObjects)                                            \
    X(PFNGLUNIFORMMATRIX4FVARBPROC, glUniformMatrix4fvARB, shaderObjects)                                            \
    X(PFNGLGETACTIVEUNIFORMARBPROC, glGetActiveUniformARB, shaderObjects)                                            \
    X(PFNGLPOINTPARAMETERFARBPROC, glPointParameterfARB, pointParameters)                                            \
    X(PFNGLPOINTPARAMETERFVARBPROC, glPointParameterfvARB, pointParameters)                                          \
    X(PFNGLSTENCILFUNCSEPARATEPROC, glStencilFuncSeparate, version20)                                                \
    X(PFNGLSTENCILOPSEPARATEPROC, glStencilOpSeparate, version20)                                                    \
    X(PFNGLSTENCILFUNCSEPARATEATIPROC, glStencilFuncSeparateATI, separateStencilATI)                                 \
    X(PFNGLSTENCILOPSEPARATEATIPROC, glStencilOpSeparateATI, separateStencilATI)                                     \
    X(PFNGLCOMPRESSEDTEXIMAGE2DPROC, glCompressedTexImage2D, version13)                                              \
    X(PFNGLBINDFRAMEBUFFEREXTPROC, glBindFramebufferEXT, frameBuffers)                                               \
    X(PFNGLDELETEFRAMEBUFFERSEXTPROC, glDeleteFramebuffersEXT, frameBuffers)                                         \
    X(PFNGLGENFRAMEBUFFERSEXTPROC, glGenFramebuffersEXT, frameBuffers)                                               \
    X(PFNGLCHECKFRAMEBUFFERSTATUSEXTPROC, glCheckFramebufferStatusEXT, frameBuffers)                                 \
    X(PFNGLFRAMEBUFFERTEXTURE2DEXTPROC, glFramebufferTexture2DEXT, frameBuffers)                                     \
    X(PFNGLBINDRENDERBUFFEREXTPROC, glBindRenderbufferEXT, frameBuffers)                                             \
    X(PFNGLDELETERENDERBUFFERSEXTPROC, glDeleteRenderbuffersEXT, frameBuffers)                                       \
    X(PFNGLGENRENDERBUFFERSEXTPROC, glGenRenderbuffersEXT, frameBuffers)                                             \
    X(PFNGLRENDERBUFFERSTORAGEEXTPROC, glRenderbufferStorageEXT, frameBuffers)                                       \
    X(PFNGLFRAMEBUFFERRENDERBUFFEREXTPROC, glFramebufferRenderbufferEXT, frameBuffers)                               \
    X(PFNGLGENBUFFERSARBPROC, glGenBuffersARB, vertexBuffers)                                                        \
    X(PFNGLBINDBUFFERARBPROC, glBindBufferARB, vertexBuffers)                                                        \
    X(PFNGLBUFFERDATAARBPROC, glBufferDataARB, vertexBuffers)                                                        \
    X(PFNGLDELETEBUFFERSARBPROC, glDeleteBuffersARB, vertexBuffers)                                                  \
    X(PFNGLBUFFERSUBDATAARBPROC, glBufferSubDataARB, vertexBuffers)                                                  \
    X(PFNGLGETBUFFERSUBDATAARBPROC, glGetBufferSubDataARB, vertexBuffers)                                            \
    X(PFNGLMAPBUFFERARBPROC, glMapBufferARB, vertexBuffers)                                                          \
    X(PFNGLUNMAPBUFFERARBPROC, glUnmapBufferARB, vertexBuffers)                                                      \
    X(PFNGLISBUFFERARBPROC, glIsBufferARB, vertexBuffers)                                                            \
    X(PFNGLGETBUFFERPARAMETERIVARBPROC, glGetBufferParameterivARB, vertexBuffers)                                    \
    X(PFNGLGETBUFFERPOINTERVARBPROC, glGetBufferPointervARB, vertexBuffers)

class COpenGLExtensionHandler
{
public:
    COpenGLExtensionHandler();

    // Reads version, extensions, entry points and limits of the current context.
    void loadExtensions(bool stencilBuffer, const COpenGLContext& context);

    // The version and extension part of loadExtensions, without GL: sets GLVersion and
    // the extension flags from the two texts (either may be null).
    void readVersionAndExtensions(const c8* versionText, const c8* extensionText);

    bool queryExtensionFeature(E_VIDEO_DRIVER_FEATURE feature) const;

    bool isExtensionPresent(E_OPENGL_EXTENSION extension) const { return ExtensionPresent[extension]; }
    u32 getGLVersion() const { return GLVersion; }

    // ---- calls through the entry points; nothing when one is missing ------------------
    void extGlActiveTexture(GLenum unit) const
    {
        if (pglActiveTextureARB)
            pglActiveTextureARB(unit);
    }
    void extGlClientActiveTexture(GLenum unit) const
    {
        if (pglClientActiveTextureARB)
            pglClientActiveTextureARB(unit);
    }
    void extGlPointParameterf(GLenum name, GLfloat value) const
    {
        if (pglPointParameterfARB)
            pglPointParameterfARB(name, value);
    }
    void extGlPointParameterfv(GLenum name, const GLfloat* values) const
    {
        if (pglPointParameterfvARB)
            pglPointParameterfvARB(name, values);
    }
    void extGlBindFramebuffer(GLenum target, GLuint name) const
    {
        if (pglBindFramebufferEXT)
            pglBindFramebufferEXT(target, name);
    }
    void extGlDeleteFramebuffers(GLsizei count, const GLuint* names) const
    {
        if (pglDeleteFramebuffersEXT)
            pglDeleteFramebuffersEXT(count, names);
    }
    void extGlGenFramebuffers(GLsizei count, GLuint* names) const
    {
        if (pglGenFramebuffersEXT)
            pglGenFramebuffersEXT(count, names);
    }
    GLenum extGlCheckFramebufferStatus(GLenum target) const
    {
        return pglCheckFramebufferStatusEXT ? pglCheckFramebufferStatusEXT(target) : 0;
    }
    void extGlFramebufferTexture2D(GLenum target, GLenum attachment, GLenum textureTarget, GLuint texture,
                                   GLint level) const
    {
        if (pglFramebufferTexture2DEXT)
            pglFramebufferTexture2DEXT(target, attachment, textureTarget, texture, level);
    }
    void extGlBindRenderbuffer(GLenum target, GLuint name) const
    {
        if (pglBindRenderbufferEXT)
            pglBindRenderbufferEXT(target, name);
    }
    void extGlDeleteRenderbuffers(GLsizei count, const GLuint* names) const
    {
        if (pglDeleteRenderbuffersEXT)
            pglDeleteRenderbuffersEXT(count, names);
    }
    void extGlGenRenderbuffers(GLsizei count, GLuint* names) const
    {
        if (pglGenRenderbuffersEXT)
            pglGenRenderbuffersEXT(count, names);
    }
    void extGlRenderbufferStorage(GLenum target, GLenum format, GLsizei width, GLsizei height) const
    {
        if (pglRenderbufferStorageEXT)
            pglRenderbufferStorageEXT(target, format, width, height);
    }
    void extGlFramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbufferTarget,
                                      GLuint renderbuffer) const
    {
        if (pglFramebufferRenderbufferEXT)
            pglFramebufferRenderbufferEXT(target, attachment, renderbufferTarget, renderbuffer);
    }
    void extGlGenBuffers(GLsizei count, GLuint* names) const
    {
        if (pglGenBuffersARB)
            pglGenBuffersARB(count, names);
    }
    void extGlBindBuffer(GLenum target, GLuint name) const
    {
        if (pglBindBufferARB)
            pglBindBufferARB(target, name);
    }
    void extGlBufferData(GLenum target, GLsizeiptrARB size, const void* data, GLenum usage) const
    {
        if (pglBufferDataARB)
            pglBufferDataARB(target, size, data, usage);
    }
    void extGlBufferSubData(GLenum target, GLintptrARB offset, GLsizeiptrARB size, const void* data) const
    {
        if (pglBufferSubDataARB)
            pglBufferSubDataARB(target, offset, size, data);
    }
    void extGlDeleteBuffers(GLsizei count, const GLuint* names) const
    {
        if (pglDeleteBuffersARB)
            pglDeleteBuffersARB(count, names);
    }
    void extGlProgramLocalParameter4fv(GLenum target, GLuint index, const GLfloat* values) const
    {
        if (pglProgramLocalParameter4fvARB)
            pglProgramLocalParameter4fvARB(target, index, values);
    }
    void extGlGenPrograms(GLsizei count, GLuint* names) const
    {
        if (pglGenProgramsARB)
            pglGenProgramsARB(count, names);
    }
    void extGlBindProgram(GLenum target, GLuint name) const
    {
        if (pglBindProgramARB)
            pglBindProgramARB(target, name);
    }
    void extGlProgramString(GLenum target, GLenum format, GLsizei length, const void* text) const
    {
        if (pglProgramStringARB)
            pglProgramStringARB(target, format, length, text);
    }
    void extGlDeletePrograms(GLsizei count, const GLuint* names) const
    {
        if (pglDeleteProgramsARB)
            pglDeleteProgramsARB(count, names);
    }
    GLhandleARB extGlCreateShaderObject(GLenum type) const
    {
        return pglCreateShaderObjectARB ? pglCreateShaderObjectARB(type) : 0;
    }
    void extGlShaderSource(GLhandleARB shader, GLsizei count, const GLcharARB** texts, const GLint* lengths) const
    {
        if (pglShaderSourceARB)
            pglShaderSourceARB(shader, count, texts, lengths);
    }
    void extGlCompileShader(GLhandleARB shader) const
    {
        if (pglCompileShaderARB)
            pglCompileShaderARB(shader);
    }
    GLhandleARB extGlCreateProgramObject() const
    {
        return pglCreateProgramObjectARB ? pglCreateProgramObjectARB() : 0;
    }
    void extGlAttachObject(GLhandleARB program, GLhandleARB shader) const
    {
        if (pglAttachObjectARB)
            pglAttachObjectARB(program, shader);
    }
    void extGlLinkProgram(GLhandleARB program) const
    {
        if (pglLinkProgramARB)
            pglLinkProgramARB(program);
    }
    void extGlUseProgramObject(GLhandleARB program) const
    {
        if (pglUseProgramObjectARB)
            pglUseProgramObjectARB(program);
    }
    void extGlDeleteObject(GLhandleARB object) const
    {
        if (pglDeleteObjectARB)
            pglDeleteObjectARB(object);
    }
    void extGlGetInfoLog(GLhandleARB object, GLsizei maxLength, GLsizei* length, GLcharARB* text) const
    {
        if (pglGetInfoLogARB)
            pglGetInfoLogARB(object, maxLength, length, text);
    }
    // False (value untouched) when the query cannot be made.
    bool extGlGetObjectParameteriv(GLhandleARB object, GLenum name, GLint* value) const
    {
        if (!pglGetObjectParameterivARB)
            return false;
        pglGetObjectParameterivARB(object, name, value);
        return true;
    }
    GLint extGlGetUniformLocation(GLhandleARB program, const GLcharARB* name) const
    {
        return pglGetUniformLocationARB ? pglGetUniformLocationARB(program, name) : 0;
    }
    void extGlGetActiveUniform(GLhandleARB program, GLuint index, GLsizei maxLength, GLsizei* length, GLint* size,
                               GLenum* type, GLcharARB* name) const
    {
        if (pglGetActiveUniformARB)
            pglGetActiveUniformARB(program, index, maxLength, length, size, type, name);
    }
    // Sends count values to the uniform at location as its GL type takes them: whole
    // vectors or untransposed matrices of floats (count / their size, truncated), and for
    // any other type count integers read from the same memory.
    void extGlUniform(GLenum type, GLint location, s32 count, const GLfloat* values) const;

protected:
    bool HasStencilBuffer;
    bool MultiTextureUsable;
    bool MultiSampleUsable;
    bool AnisotropyUsable;
    bool TextureCompressionUsable;
    u32 TextureUnitCount;
    u32 LightLimit;
    u32 IndexLimit;
    f32 AnisotropyLimit;
    u32 ClipPlaneLimit;
    u32 GLVersion;
    u32 GLSLVersion;
    bool ExtensionPresent[TARN_OPENGL_EXTENSION_COUNT];

#define TARN_OPENGL_DECLARE_ENTRY_POINT(type, name, condition) type p##name;
    TARN_OPENGL_ENTRY_POINTS(TARN_OPENGL_DECLARE_ENTRY_POINT)
#undef TARN_OPENGL_DECLARE_ENTRY_POINT

private:
    void loadEntryPoints(const COpenGLContext& context);
    void readLimits();
    void readShadingLanguageVersion();
    void checkMultiTexturing();
};

} // namespace video
} // namespace tarn

#endif // TARN_VIDEO_OPENGL_C_OPEN_GL_EXTENSION_HANDLER_H
