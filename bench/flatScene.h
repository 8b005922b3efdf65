// The scene graph benchmark's scene as flat arrays, and its visible meshes drawn with plain
// OpenGL: the limits and peers that the engine's scene frame is measured against.
#ifndef TARN_BENCH_FLAT_SCENE_H
#define TARN_BENCH_FLAT_SCENE_H

#include <benchmark/benchmark.h>

#include "bench/openGLBenchDevice.h"
#include "bench/sceneGraphBenchScene.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/video/materialTransparency.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace tarn {
namespace bench {

// The scene's nodes as flat arrays: each group's position and its children's fixed relative
// matrices, local boxes, buffers and materials (an index into the scene's few distinct
// materials), taken from the engine's scene. Each frame asks the driver again which materials
// are transparent and reads their textures, as the scene manager does.
struct SFlatScene
{
    struct SChild
    {
        u32 Group;
        core::matrix4 Relative;
        core::aabbox3df Box;
        u32 Material;
        const scene::IMeshBuffer* Buffer;
    };
    struct SDrawn
    {
        u32 Child;
        f32 Key; // the distance of transparent nodes
    };
    struct SSolid
    {
        u32 Child;
        std::uintptr_t Texture;
    };
    struct SMaterialKey
    {
        bool Transparent;
        std::uintptr_t Texture;
    };

    video::IVideoDriver* Driver;
    std::vector<core::vector3df> GroupPositions;
    std::vector<core::matrix4> GroupMatrices;
    std::vector<video::SMaterial> Materials;
    std::vector<SMaterialKey> MaterialKeys;
    std::vector<SChild> Children;
    std::vector<core::matrix4> ChildMatrices;
    std::vector<SSolid> Solid;
    std::vector<SDrawn> Transparent;
    core::aabbox3df FrustumBox;
    core::vector3df CameraPosition;

    explicit SFlatScene(scene::ISceneManager* manager) : Driver(manager->getVideoDriver())
    {
        scene::ICameraSceneNode* camera = manager->getActiveCamera();
        FrustumBox = camera->getViewFrustum()->getBoundingBox();
        CameraPosition = camera->getAbsolutePosition();
        for (scene::ISceneNode* group : manager->getRootSceneNode()->getChildren()) {
            if (group == camera)
                continue;
            const u32 index = static_cast<u32>(GroupPositions.size());
            GroupPositions.push_back(group->getPosition());
            for (scene::ISceneNode* child : group->getChildren())
                Children.push_back({index, child->getRelativeTransformation(), child->getBoundingBox(),
                                    materialIndex(child->getMaterial(0)),
                                    static_cast<scene::IMeshSceneNode*>(child)->getMesh()->getMeshBuffer(0)});
        }
        GroupMatrices.resize(GroupPositions.size());
        MaterialKeys.resize(Materials.size());
        ChildMatrices.resize(Children.size());
        Solid.reserve(Children.size());
        Transparent.reserve(Children.size());
    }

    u32 materialIndex(const video::SMaterial& material)
    {
        const auto known = std::find(Materials.begin(), Materials.end(), material);
        if (known != Materials.end())
            return static_cast<u32>(known - Materials.begin());
        Materials.push_back(material);
        return static_cast<u32>(Materials.size() - 1);
    }

    void frame(u32 timeMs)
    {
        const core::vector3df spin(0, static_cast<f32>(timeMs % 3600) * 0.1f, 0);
        for (size_t g = 0; g < GroupPositions.size(); ++g) {
            GroupMatrices[g].setEulerRotationRadians(spin * core::DEGTORAD);
            GroupMatrices[g].setTranslation(GroupPositions[g]);
        }
        for (size_t m = 0; m < Materials.size(); ++m)
            MaterialKeys[m] = {video::isTransparentMaterial(Driver, Materials[m]),
                               reinterpret_cast<std::uintptr_t>(Materials[m].getTexture(0))};
        Solid.clear();
        Transparent.clear();
        for (u32 c = 0; c < Children.size(); ++c) {
            const SChild& child = Children[c];
            ChildMatrices[c] = GroupMatrices[child.Group] * child.Relative;
            core::aabbox3df box = child.Box;
            ChildMatrices[c].transformBoxEx(box);
            if (!box.intersectsWithBox(FrustumBox))
                continue;
            const SMaterialKey& key = MaterialKeys[child.Material];
            if (key.Transparent)
                Transparent.push_back({c, (ChildMatrices[c].getTranslation() - CameraPosition).getLengthSQ()});
            else
                Solid.push_back({c, key.Texture});
        }
        const auto byTexture = [](const SSolid& a, const SSolid& b) { return a.Texture < b.Texture; };
        if (!std::is_sorted(Solid.begin(), Solid.end(), byTexture))
            std::sort(Solid.begin(), Solid.end(), byTexture);
        const auto farthestFirst = [](const SDrawn& a, const SDrawn& b) { return a.Key > b.Key; };
        if (!std::is_sorted(Transparent.begin(), Transparent.end(), farthestFirst))
            std::sort(Transparent.begin(), Transparent.end(), farthestFirst);
    }

    // The visible children drawn through the driver as the mesh nodes draw them: solid ones,
    // then transparent ones.
    void draw() const
    {
        for (const SSolid& solid : Solid)
            drawChild(solid.Child);
        for (const SDrawn& transparent : Transparent)
            drawChild(transparent.Child);
    }

    void drawChild(u32 c) const
    {
        Driver->setMaterial(Materials[Children[c].Material]);
        Driver->setTransform(video::ETS_WORLD, ChildMatrices[c]);
        Driver->drawMeshBuffer(Children[c].Buffer);
    }
};

// The flat scene's visible meshes drawn with plain OpenGL 1.x calls: fixed-function lighting
// without lights, as the engine's default material has it, solid meshes first, then the
// transparent ones added with depth writes off. The engine's device gives the window and
// clears and shows the frames.
inline void drawFlatScene(const SFlatScene& flat, const core::matrix4& view)
{
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glEnable(GL_LIGHTING);
    glEnable(GL_COLOR_MATERIAL);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glMatrixMode(GL_MODELVIEW);
    const auto drawList = [&](const auto& list) {
        for (const auto& drawn : list) {
            const SFlatScene::SChild& child = flat.Children[drawn.Child];
            const core::matrix4 modelView = view * flat.ChildMatrices[drawn.Child];
            glLoadMatrixf(modelView.pointer());
            const auto* vertices = static_cast<const video::S3DVertex*>(child.Buffer->getVertices());
            glVertexPointer(3, GL_FLOAT, sizeof(video::S3DVertex), &vertices->Pos);
            glNormalPointer(GL_FLOAT, sizeof(video::S3DVertex), &vertices->Normal);
            glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(video::S3DVertex), &vertices->Color);
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(child.Buffer->getIndexCount()), GL_UNSIGNED_SHORT,
                           child.Buffer->getIndices());
        }
    };
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawList(flat.Solid);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_COLOR);
    glDepthMask(GL_FALSE);
    drawList(flat.Transparent);
    glDepthMask(GL_TRUE);
}

// Frames of the scene drawn with plain OpenGL on the engine's OpenGL device, which gives the
// window and clears and shows the frames; each waits until it is drawn.
inline void runBareOpenGLSceneFrames(benchmark::State& state)
{
    TarnwickDevice* device = createOpenGLBenchDevice(state);
    if (!device)
        return;
    video::IVideoDriver* driver = device->getVideoDriver();
    scene::ISceneManager* manager = device->getSceneManager();
    buildScene(manager);
    driver->beginScene(true, true, video::SColor(255, 40, 40, 60));
    manager->drawAll();
    driver->endScene();
    const core::matrix4 view = manager->getActiveCamera()->getViewMatrix();
    const core::matrix4 projection = manager->getActiveCamera()->getProjectionMatrix();
    SFlatScene flat(manager);
    u32 time = 1000;
    runOpenGLFrames(
        state,
        [&]() {
            flat.frame(time += SceneFrameMs);
            driver->beginScene(true, true, video::SColor(255, 40, 40, 60));
            glMatrixMode(GL_PROJECTION);
            glLoadMatrixf(projection.pointer());
            drawFlatScene(flat, view);
            driver->endScene();
        },
        WarmUpFrames);
    state.counters["drawn"] = static_cast<double>(flat.Solid.size());
    device->drop();
}

} // namespace bench
} // namespace tarn

#endif // TARN_BENCH_FLAT_SCENE_H
