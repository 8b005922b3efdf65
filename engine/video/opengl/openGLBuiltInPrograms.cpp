#include "engine/video/opengl/openGLBuiltInPrograms.h"

namespace tarn {
namespace video {

namespace {

// ---- vertex programs ------------------------------------------------------------------

// Clip position, the tangent frame and the world position; texture coordinates 0 pass.
#define TARN_TANGENT_FRAME                                                                                           \
    "PARAM MVP[4] = { state.matrix.mvp };\n"                                                                         \
    "PARAM World[4] = { program.local[0..3] };\n"                                                                    \
    "PARAM Half = { 0.5, 0.5, 0.5, 0.5 };\n"                                                                         \
    "TEMP position, normal, tangent, binormal, light, frame, distance;\n"                                            \
    "DP4 result.position.x, MVP[0], vertex.position;\n"                                                              \
    "DP4 result.position.y, MVP[1], vertex.position;\n"                                                              \
    "DP4 result.position.z, MVP[2], vertex.position;\n"                                                              \
    "DP4 result.position.w, MVP[3], vertex.position;\n"                                                              \
    "DP3 normal.x, World[0], vertex.normal;\n"                                                                       \
    "DP3 normal.y, World[1], vertex.normal;\n"                                                                       \
    "DP3 normal.z, World[2], vertex.normal;\n"                                                                       \
    "DP3 tangent.x, World[0], vertex.texcoord[1];\n"                                                                 \
    "DP3 tangent.y, World[1], vertex.texcoord[1];\n"                                                                 \
    "DP3 tangent.z, World[2], vertex.texcoord[1];\n"                                                                 \
    "DP3 binormal.x, World[0], vertex.texcoord[2];\n"                                                                \
    "DP3 binormal.y, World[1], vertex.texcoord[2];\n"                                                                \
    "DP3 binormal.z, World[2], vertex.texcoord[2];\n"                                                                \
    "DP4 position.x, World[0], vertex.position;\n"                                                                   \
    "DP4 position.y, World[1], vertex.position;\n"                                                                   \
    "DP4 position.z, World[2], vertex.position;\n"                                                                   \
    "DP4 position.w, World[3], vertex.position;\n"                                                                   \
    "MOV result.texcoord[0], vertex.texcoord[0];\n"

// frame = light expressed in the tangent frame, normalised.
#define TARN_LIGHT_IN_TANGENT_FRAME                                                                                  \
    "DP3 frame.x, tangent, light;\n"                                                                                 \
    "DP3 frame.y, binormal, light;\n"                                                                                \
    "DP3 frame.z, normal, light;\n"                                                                                  \
    "DP3 frame.w, frame, frame;\n"                                                                                   \
    "RSQ frame.w, frame.w;\n"                                                                                        \
    "MUL frame, frame, frame.w;\n"

// Light k (registers position, colour): its vector mapped to 0..1 as texture coordinates
// texcoord, its colour times radius / distance as the colour output.
#define TARN_LIGHT(position, colour, texcoord, output)                                                               \
    "SUB light, program.local[" #position "], position;\n" TARN_LIGHT_IN_TANGENT_FRAME                               \
    "MAD result.texcoord[" #texcoord "], frame, Half, Half;\n"                                                       \
    "DP3 distance.x, light, light;\n"                                                                                \
    "MUL distance.x, distance.x, program.local[" #colour "].w;\n"                                                    \
    "RSQ distance.x, distance.x;\n"                                                                                  \
    "MUL " output ".xyz, program.local[" #colour "], distance.x;\n"

#define TARN_NORMAL_MAP_VERTEX                                                                                       \
    "!!ARBvp1.0\n" TARN_TANGENT_FRAME TARN_LIGHT(12, 13, 1, "result.color.primary")                                  \
        TARN_LIGHT(14, 15, 2, "result.color.secondary") "MOV result.color.primary.w, vertex.color.w;\n"

// ---- fragment programs ----------------------------------------------------------------

#define TARN_FRAGMENT_CONSTANTS                                                                                      \
    "PARAM Two = { 2.0, 2.0, 2.0, 2.0 };\n"                                                                          \
    "PARAM MinusOne = { -1.0, -1.0, -1.0, -1.0 };\n"                                                                 \
    "TEMP color, normal, light, lighting, eye, coordinates;\n"

// color and normal read at coordinates, lit by both lights; alpha from the vertex.
#define TARN_LIT_COLOUR_MAP(coordinates)                                                                             \
    "TXP color, " coordinates ", texture[0], 2D;\n"                                                                  \
    "TXP normal, " coordinates ", texture[1], 2D;\n"                                                                 \
    "MAD normal, normal, Two, MinusOne;\n"                                                                           \
    "MAD light, fragment.texcoord[1], Two, MinusOne;\n"                                                              \
    "DP3_SAT light.x, light, normal;\n"                                                                              \
    "MUL lighting, light.x, fragment.color.primary;\n"                                                               \
    "MAD light, fragment.texcoord[2], Two, MinusOne;\n"                                                              \
    "DP3_SAT light.x, light, normal;\n"                                                                              \
    "MAD lighting, light.x, fragment.color.secondary, lighting;\n"                                                   \
    "MUL result.color.xyz, color, lighting;\n"                                                                       \
    "MOV result.color.w, fragment.color.primary.w;\n"                                                                \
    "END\n"

} // namespace

const c8* const NormalMapVertexProgram = TARN_NORMAL_MAP_VERTEX "END\n";

// The eye vector in the tangent frame, y and z negated, as texture coordinates 3.
const c8* const ParallaxMapVertexProgram = TARN_NORMAL_MAP_VERTEX
    "PARAM FlipYZ = { 1.0, -1.0, -1.0, 1.0 };\n"
    "SUB light, program.local[16], position;\n" TARN_LIGHT_IN_TANGENT_FRAME "MUL frame, frame, FlipYZ;\n"
    "MAD result.texcoord[3], frame, Half, Half;\n"
    "END\n";

const c8* const NormalMapFragmentProgram = "!!ARBfp1.0\n" TARN_FRAGMENT_CONSTANTS TARN_LIT_COLOUR_MAP(
    "fragment.texcoord[0]");

// The height (the normal map's alpha, scaled) moves the coordinates along the eye vector.
const c8* const ParallaxMapFragmentProgram =
    "!!ARBfp1.0\n" TARN_FRAGMENT_CONSTANTS
    "TXP normal, fragment.texcoord[0], texture[1], 2D;\n"
    "MAD normal, normal, Two, MinusOne;\n"
    "MUL normal, normal, program.local[0];\n"
    "MAD eye, fragment.texcoord[3], Two, MinusOne;\n"
    "MOV coordinates, fragment.texcoord[0];\n"
    "MAD coordinates.xy, eye, normal.w, fragment.texcoord[0];\n" TARN_LIT_COLOUR_MAP("coordinates");

} // namespace video
} // namespace tarn
