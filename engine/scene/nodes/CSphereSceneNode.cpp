#include "engine/scene/nodes/CSphereSceneNode.h"

#include <cmath>

#include "engine/io/IAttributes.h"
#include "engine/scene/meshes/CGeometryCreator.h"
#include "engine/scene/ISceneManager.h"
#include "engine/video/IVideoDriver.h"

namespace tarn {
namespace scene {

namespace {

const f32 MinimalRadius = 0.0001f;

} // namespace

CSphereSceneNode::CSphereSceneNode(f32 radius, u32 polyCountX, u32 polyCountY, ISceneNode* parent,
                                   ISceneManager* manager, s32 id, const core::vector3df& position,
                                   const core::vector3df& rotation, const core::vector3df& scale)
    : IMeshSceneNode(parent, manager, id, position, rotation, scale), Mesh(nullptr), Radius(radius),
      PolyCountX(polyCountX), PolyCountY(polyCountY)
{
    Mesh = createSphereMesh(radius, polyCountX, polyCountY);
}

CSphereSceneNode::~CSphereSceneNode()
{
    if (Mesh)
        Mesh->drop();
}

void CSphereSceneNode::onRegisterSceneNode()
{
    if (IsVisible)
        SceneManager->registerForPass(this, ERP_AUTOMATIC);
    ISceneNode::onRegisterSceneNode();
}

void CSphereSceneNode::render()
{
    video::IVideoDriver* driver = SceneManager->getVideoDriver();
    if (!Mesh || !driver)
        return;

    IMeshBuffer* buffer = Mesh->getMeshBuffer(0u);
    driver->setMaterial(buffer->getMaterial());
    driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
    driver->drawMeshBuffer(buffer);

    if (DebugDataVisible & EDD_BBOX) {
        video::SMaterial debugMaterial;
        debugMaterial.Lighting = false;
        driver->setMaterial(debugMaterial);
        driver->draw3DBox(buffer->getBoundingBox(), video::SColor(0xFFFFFFFF));
    }
}

const core::aabbox3df& CSphereSceneNode::getBoundingBox() const
{
    return Mesh ? Mesh->getBoundingBox() : Box;
}

video::SMaterial& CSphereSceneNode::getMaterial(u32 index)
{
    if (index == 0 && Mesh)
        return Mesh->getMeshBuffer(0u)->getMaterial();
    return ISceneNode::getMaterial(index);
}

ISceneNode* CSphereSceneNode::clone(ISceneNode* newParent, ISceneManager* newManager,
                                    ISceneChangeListener* /*listener*/)
{
    CSphereSceneNode* copy =
        new CSphereSceneNode(Radius, PolyCountX, PolyCountY, newParent ? newParent : Parent,
                             newManager ? newManager : SceneManager, ID, RelativeTranslation);
    return finishClone(copy, [&] {
        copy->cloneMembers(this, newManager);
        copy->getMaterial(0) = getMaterial(0);
    });
}

void CSphereSceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    ISceneNode::serializeAttributes(out, options);
    if (!out)
        return;
    out->addFloat("Radius", Radius);
    out->addInt("PolyCountX", static_cast<s32>(PolyCountX));
    out->addInt("PolyCountY", static_cast<s32>(PolyCountY));
}

void CSphereSceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    if (!in)
        return;
    const f32 oldRadius = Radius;
    const u32 oldPolyCountX = PolyCountX;
    const u32 oldPolyCountY = PolyCountY;

    Radius = in->getAttributeAsFloat("Radius");
    PolyCountX = static_cast<u32>(in->getAttributeAsInt("PolyCountX"));
    PolyCountY = static_cast<u32>(in->getAttributeAsInt("PolyCountY"));
    // Older sets have a single count for both directions.
    const u32 polyCount = static_cast<u32>(in->getAttributeAsInt("PolyCount"));
    if (PolyCountX == 0 && PolyCountY == 0)
        PolyCountX = PolyCountY = polyCount;
    if (Radius < MinimalRadius)
        Radius = MinimalRadius;

    if (std::fabs(Radius - oldRadius) > core::ROUNDING_ERROR || PolyCountX != oldPolyCountX
        || PolyCountY != oldPolyCountY) {
        if (Mesh)
            Mesh->drop();
        Mesh = createSphereMesh(Radius, PolyCountX, PolyCountY);
    }

    ISceneNode::deserializeAttributes(in, options);
}

} // namespace scene
} // namespace tarn
