// Eight triangles laid out for testing them together: each coordinate of each corner in a
// row of its own, with the triangles' places in their selector's list. A block fills five
// cache lines exactly.
#ifndef TARN_SCENE_S_TRIANGLE_BLOCK_H
#define TARN_SCENE_S_TRIANGLE_BLOCK_H

#include "engine/core/CMatrix4.h"
#include "engine/core/triangle3d.h"

namespace tarn {
namespace scene {

struct alignas(64) STriangleBlock
{
    static constexpr u32 LANES = 8;

    // Rows AX, AY, AZ, BX, BY, BZ, CX, CY, CZ.
    f32 Corners[9][LANES];
    // A lane without a triangle holds zeros and the place -1, and is never reported.
    s32 ListIndex[LANES];

    STriangleBlock() : Corners()
    {
        for (s32& place : ListIndex)
            place = -1;
    }

    void set(u32 lane, const core::triangle3df& t, s32 listIndex)
    {
        const core::vector3df* corners[3] = {&t.pointA, &t.pointB, &t.pointC};
        for (u32 c = 0; c < 3; ++c) {
            Corners[3 * c][lane] = corners[c]->X;
            Corners[3 * c + 1][lane] = corners[c]->Y;
            Corners[3 * c + 2][lane] = corners[c]->Z;
        }
        ListIndex[lane] = listIndex;
    }

    // The block with every corner through m, by the same arithmetic as m.transformVector.
    STriangleBlock transformed(const core::matrix4& m) const
    {
        STriangleBlock out;
        for (u32 c = 0; c < 3; ++c) {
            const f32(&x)[LANES] = Corners[3 * c];
            const f32(&y)[LANES] = Corners[3 * c + 1];
            const f32(&z)[LANES] = Corners[3 * c + 2];
            for (u32 i = 0; i < LANES; ++i) {
                out.Corners[3 * c][i] = x[i] * m[0] + y[i] * m[4] + z[i] * m[8] + m[12];
                out.Corners[3 * c + 1][i] = x[i] * m[1] + y[i] * m[5] + z[i] * m[9] + m[13];
                out.Corners[3 * c + 2][i] = x[i] * m[2] + y[i] * m[6] + z[i] * m[10] + m[14];
            }
        }
        for (u32 i = 0; i < LANES; ++i)
            out.ListIndex[i] = ListIndex[i];
        return out;
    }

    core::triangle3df triangle(u32 lane) const
    {
        return core::triangle3df(core::vector3df(Corners[0][lane], Corners[1][lane], Corners[2][lane]),
                                 core::vector3df(Corners[3][lane], Corners[4][lane], Corners[5][lane]),
                                 core::vector3df(Corners[6][lane], Corners[7][lane], Corners[8][lane]));
    }
};

static_assert(sizeof(STriangleBlock) == 5 * 64, "a block fills five cache lines");

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_S_TRIANGLE_BLOCK_H
