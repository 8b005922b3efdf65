// A copy drawn on headless OpenGL for a document at its bound: what the driver keeps for the
// copy's mesh waits for room, and what the graphics library allocates by itself while it
// draws counts for no document.
#include "tests/engine/video/opengl/openGLTestSupport.h"

#include "engine/core/CAllocationOwner.h"
#include "player/memory/CDocumentMemory.h"

namespace tarn {
namespace video {
namespace test {
namespace {

// The first frame, with room, grows the colours' copy; at the bound each material type
// met for the first time has the graphics library compile a program (megabytes for the
// moment, kilobytes kept), and the account does not move while every frame draws the square.
TEST_F(OpenGLDriverTest, ACopyDrawnAtItsDocumentsBoundAddsNothingToItsAccount)
{
    CDocumentMemory memory;
    // A white square over the whole view, drawn from memory.
    scene::CMeshBuffer<S3DVertex>* square = createGrid(8);
    square->setHardwareMappingHint(scene::EHM_NEVER);
    square->Material.Lighting = false;
    s64 filler = 0;
    for (E_MATERIAL_TYPE type : {EMT_SOLID, EMT_TRANSPARENT_ADD_COLOR, EMT_TRANSPARENT_VERTEX_ALPHA, EMT_SPHERE_MAP}) {
        Driver->beginScene(true, true, ClearBlue);
        set3DView();
        SMaterial material = square->Material;
        material.MaterialType = type;
        const u64 before = memory.held();
        {
            const core::CAllocationOwner copy(memory.account());
            Driver->setMaterial(material);
            Driver->drawMeshBuffer(square);
        }
        IImage* shot = finishFrame();
        ASSERT_NE(nullptr, shot);
        EXPECT_EQ(square->getIndexCount() / 3, Driver->getPrimitiveCountDrawn()) << "type " << type;
        EXPECT_NE(ClearBlue, framePixel(shot, 32, 32)) << "type " << type;
        shot->drop();
        if (type == EMT_SOLID) {
            filler = static_cast<s64>(memory.bound() - memory.held());
            memory.addMeasured(filler);
        } else {
            EXPECT_EQ(memory.held(), before) << "type " << type;
        }
    }
    memory.addMeasured(-filler);
    square->drop();
}

} // namespace
} // namespace test
} // namespace video
} // namespace tarn
