// Shared pieces of the scene graph tests: a null driver that records what it is asked to
// do, probe nodes and animators that record what happens to them, and a fixture with a
// scene manager on the recording driver.
#ifndef TARN_TESTS_SCENE_SCENE_GRAPH_TEST_SUPPORT_H
#define TARN_TESTS_SCENE_SCENE_GRAPH_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/tarnTimer.h"
#include "engine/io/IAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/scene/nodes/ICameraSceneNode.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/ISceneNode.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/IMaterialRenderer.h"
#include "tests/engine/scene/sceneTestHelpers.h"

namespace scenetest {

using namespace tarn;

typedef std::vector<std::string> CallLog;

class CPlainRenderer : public video::IMaterialRenderer
{
public:
    explicit CPlainRenderer(bool transparent) : Transparent(transparent) {}
    bool isTransparent() const override { return Transparent; }

private:
    bool Transparent;
};

// Registers a renderer for every built-in material type (the transparent ones report so)
// and writes the calls the scene graph makes into Log.
class CRecordingDriver : public video::CNullDriver
{
public:
    CRecordingDriver(io::IFileSystem* fileSystem, const core::dimension2d<s32>& size)
        : CNullDriver(fileSystem, size), MaxLights(8), TargetSize(size)
    {
        for (u32 type = 0; type <= video::EMT_ONETEXTURE_BLEND; ++type) {
            const bool transparent = type >= video::EMT_TRANSPARENT_ADD_COLOR
                && type <= video::EMT_TRANSPARENT_REFLECTION_2_LAYER;
            addAndDropMaterialRenderer(new CPlainRenderer(transparent));
        }
    }

    void setTransform(video::E_TRANSFORMATION_STATE state, const core::matrix4& mat) override
    {
        CNullDriver::setTransform(state, mat);
        Transforms[state] = mat;
        if (RecordTransforms)
            Log.push_back("transform " + std::to_string(state));
    }

    const core::matrix4& getTransform(video::E_TRANSFORMATION_STATE state) const override
    {
        return Transforms[state];
    }

    void setMaterial(const video::SMaterial& material) override
    {
        CNullDriver::setMaterial(material);
        Log.push_back("material " + std::to_string(material.MaterialType) + (material.Wireframe ? " wire" : ""));
    }

    void drawMeshBuffer(const scene::IMeshBuffer* mb) override
    {
        CNullDriver::drawMeshBuffer(mb);
        DrawnBuffers.push_back(mb);
        Log.push_back("draw");
    }

    void draw3DBox(const core::aabbox3df& box, video::SColor color) override
    {
        CNullDriver::draw3DBox(box, color);
        Log.push_back("box " + std::to_string(color.color));
    }

    void deleteAllDynamicLights() override
    {
        CNullDriver::deleteAllDynamicLights();
        Log.push_back("delete lights");
    }

    void drawStencilShadow(bool clear, video::SColor a, video::SColor b, video::SColor c, video::SColor d) override
    {
        CNullDriver::drawStencilShadow(clear, a, b, c, d);
        Log.push_back("stencil shadow");
    }

    u32 getMaximalDynamicLightAmount() const override { return MaxLights; }
    const core::dimension2d<s32>& getCurrentRenderTargetSize() const override { return TargetSize; }

    CallLog Log;
    core::matrix4 Transforms[video::ETS_COUNT];
    std::vector<const scene::IMeshBuffer*> DrawnBuffers;
    bool RecordTransforms = true;
    u32 MaxLights;
    core::dimension2d<s32> TargetSize;
};

// A node that registers for one pass (or none) and logs its renders with the pass the
// scene manager reports.
class CProbeNode : public scene::ISceneNode
{
public:
    CProbeNode(scene::ISceneNode* parent, scene::ISceneManager* manager, CallLog* log, const std::string& name,
               scene::E_RENDER_PASS pass = scene::ERP_SOLID)
        : ISceneNode(parent, manager), Log(log), Pass(pass)
    {
        setName(name.c_str());
        drop(); // the parent holds it
    }

    void onRegisterSceneNode() override
    {
        if (IsVisible && Pass != scene::ERP_NONE)
            SceneManager->registerForPass(this, Pass);
        ISceneNode::onRegisterSceneNode();
    }

    void render() override
    {
        Log->push_back(std::string("render ") + getName() + " in "
                       + std::to_string(SceneManager->getSceneNodeRenderPass()));
    }

    const core::aabbox3df& getBoundingBox() const override { return Box; }
    video::SMaterial& getMaterial(u32) override { return Material; }
    u32 getMaterialCount() const override { return HasMaterial ? 1 : 0; }

    core::aabbox3df Box;
    video::SMaterial Material;
    bool HasMaterial = false;

private:
    CallLog* Log;
    scene::E_RENDER_PASS Pass;
};

// Runs a function on every animateNode and answers events as told.
class CProbeAnimator : public scene::ISceneNodeAnimator
{
public:
    explicit CProbeAnimator(std::function<void(CProbeAnimator*, scene::ISceneNode*, u32)> onAnimate = nullptr)
        : OnAnimate(onAnimate)
    {
    }

    void animateNode(scene::ISceneNode* node, u32 timeMs) override
    {
        ++Calls;
        if (OnAnimate)
            OnAnimate(this, node, timeMs);
    }

    scene::ISceneNodeAnimator* createClone(scene::ISceneNode*, scene::ISceneManager*) override
    {
        return new CProbeAnimator(OnAnimate);
    }

    bool isEventReceiverEnabled() const override { return ReceivesEvents; }

    bool OnEvent(const SEvent&) override
    {
        ++Events;
        return Consumes;
    }

    std::function<void(CProbeAnimator*, scene::ISceneNode*, u32)> OnAnimate;
    int Calls = 0;
    int Events = 0;
    bool ReceivesEvents = true;
    bool Consumes = false;
};

// A scene manager on an 800 x 600 recording driver; the virtual time starts at 1000 ms.
class SceneFixture : public ::testing::Test
{
protected:
    SceneFixture()
        : FileSystem(io::createFileSystem()), Driver(new CRecordingDriver(FileSystem, {800, 600})),
          Manager(scene::createSceneManager(Driver, FileSystem, nullptr, nullptr))
    {
        setVirtualTime(1000);
    }

    ~SceneFixture() override
    {
        Manager->drop();
        Driver->drop();
        FileSystem->drop();
    }

    CProbeNode* probe(const std::string& name, scene::E_RENDER_PASS pass = scene::ERP_SOLID,
                      scene::ISceneNode* parent = nullptr)
    {
        return new CProbeNode(parent ? parent : Manager->getRootSceneNode(), Manager, &Driver->Log, name, pass);
    }

    // The render lines of the log, in order.
    CallLog renders() const
    {
        CallLog lines;
        for (const std::string& line : Driver->Log)
            if (line.rfind("render ", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    s32 parameter(const char* name) { return Manager->getParameters()->getAttributeAsInt(name); }

    io::IFileSystem* FileSystem;
    CRecordingDriver* Driver;
    scene::ISceneManager* Manager;
};

} // namespace scenetest

#endif // TARN_TESTS_SCENE_SCENE_GRAPH_TEST_SUPPORT_H
