#include "engine/video/d3d/d3d9BuiltInShaders.h"

namespace tarn {
namespace video {

// r3 = the world-space vector r2 in tangent space (r5, r6, r7: tangent, binormal, normal),
// normalised.
#define TARN_TO_TANGENT_SPACE \
    "dp3 r3.x, r5, r2\n" \
    "dp3 r3.y, r6, r2\n" \
    "dp3 r3.z, r7, r2\n" \
    "dp3 r3.w, r3, r3\n" \
    "rsq r3.w, r3.w\n" \
    "mul r3, r3, r3.w\n"

// Inputs: position, normal, colour, texture coordinate, tangent, binormal (c0-c3 world,
// c8-c11 projection x view x world, c12-c15 the lights, c95 one half). Outputs: the
// tangent-space light vectors (0..1) in texture coordinates 2 and 3, the light colours times
// radius / distance in the two colours, the vertex alpha.
#define TARN_TANGENT_SPACE_LIGHTS \
    "vs.1.1\n" \
    "dcl_position v0\n" \
    "dcl_normal v1\n" \
    "dcl_color0 v2\n" \
    "dcl_texcoord0 v3\n" \
    "dcl_texcoord1 v4\n" \
    "dcl_texcoord2 v5\n" \
    "def c95, 0.5, 0.5, 0.5, 0.5\n" \
    "\n" \
    "m4x4 oPos, v0, c8\n" \
    "m3x3 r5, v4, c0\n" \
    "m3x3 r6, v5, c0\n" \
    "m3x3 r7, v1, c0\n" \
    "m4x4 r0, v0, c0\n" \
    "\n" \
    "add r2, c12, -r0\n" \
    TARN_TO_TANGENT_SPACE \
    "mad oT2.xyz, r3, c95, c95\n" \
    "dp3 r2.w, r2, r2\n" \
    "mul r2.w, r2.w, c13.w\n" \
    "rsq r2.w, r2.w\n" \
    "mul oD0.xyz, r2.w, c13\n" \
    "mov oD0.w, v2.w\n" \
    "\n" \
    "add r2, c14, -r0\n" \
    TARN_TO_TANGENT_SPACE \
    "mad oT3.xyz, r3, c95, c95\n" \
    "dp3 r2.w, r2, r2\n" \
    "mul r2.w, r2.w, c15.w\n" \
    "rsq r2.w, r2.w\n" \
    "mul oD1, r2.w, c15\n"

#define TARN_TEXTURE_COORDINATES \
    "mov oT0.xy, v3\n" \
    "mov oT1.xy, v3\n"

const c8* const NormalMapVertexShader = TARN_TANGENT_SPACE_LIGHTS TARN_TEXTURE_COORDINATES;

// Colour map times the sum of the two lights' colours times N.L, alpha from the vertex.
const c8* const NormalMapPixelShader_1_1 =
    "ps.1.1\n"
    "tex t0\n"
    "tex t1\n"
    "texcoord t2\n"
    "texcoord t3\n"
    "dp3_sat r0, t1_bx2, t2_bx2\n"
    "mul r0, r0, v0\n"
    "dp3_sat r1, t1_bx2, t3_bx2\n"
    "mad r0, r1, v1, r0\n"
    "mul r0.rgb, t0, r0\n"
    "+mov r0.a, v0.a\n";

// As the 1.1 program with normalised vectors and no upper clamp on N.L.
const c8* const NormalMapPixelShader_2_0 =
    "ps_2_0\n"
    "dcl_2d s0\n"
    "dcl_2d s1\n"
    "dcl t0.xy\n"
    "dcl t2.xyz\n"
    "dcl t3.xyz\n"
    "dcl v0\n"
    "dcl v1\n"
    "def c0, -0.5, -0.5, -0.5, 0.0\n"
    "texld r0, t0, s0\n"
    "texld r1, t0, s1\n"
    "add r1.xyz, r1, c0\n"
    "nrm r2.xyz, r1\n"
    "add r3.xyz, t2, c0\n"
    "nrm r4.xyz, r3\n"
    "dp3 r5.x, r2, r4\n"
    "max r5.x, r5.x, c0.w\n"
    "mul r6.xyz, r5.x, v0\n"
    "add r3.xyz, t3, c0\n"
    "nrm r4.xyz, r3\n"
    "dp3 r5.x, r2, r4\n"
    "max r5.x, r5.x, c0.w\n"
    "mad r6.xyz, r5.x, v1, r6\n"
    "mul r6.xyz, r6, r0\n"
    "mov r6.w, v0.w\n"
    "mov oC0, r6\n";

// Adds the tangent-space vector from the eye (c4) to the vertex, x negated by c96, in
// texture coordinate 4 (0..1).
const c8* const ParallaxMapVertexShader = TARN_TANGENT_SPACE_LIGHTS
    "add r2, r0, -c4\n"
    TARN_TO_TANGENT_SPACE
    "mul r3, r3, c96\n"
    "mad oT4.xyz, r3, c95, c95\n"
    TARN_TEXTURE_COORDINATES;

// Phase 1: the coordinate moved by height x normal z x scale (c6) along the eye vector.
// Phase 2: colour and normal at the moved coordinate, lit as by the normal-map programs.
const c8* const ParallaxMapPixelShader =
    "ps.1.4\n"
    "texld r1, t1\n"
    "texcrd r4.xyz, t4\n"
    "texcrd r2.xyz, t0\n"
    "mul r0.a, r1_bx2.a, r1_bx2.b\n"
    "mul r3.rgb, r4_bx2, c6\n"
    "mad r2.rgb, r3, r0.a, r2\n"
    "phase\n"
    "texld r0, r2\n"
    "texld r1, r2\n"
    "texcrd r3.xyz, t2\n"
    "texcrd r4.xyz, t3\n"
    "dp3_sat r2, r1_bx2, r3_bx2\n"
    "mul r2, r2, v0\n"
    "dp3_sat r5, r1_bx2, r4_bx2\n"
    "mad r2, r5, v1, r2\n"
    "mul r0.rgb, r0, r2\n"
    "+mov r0.a, v0.a\n";

} // namespace video
} // namespace tarn
