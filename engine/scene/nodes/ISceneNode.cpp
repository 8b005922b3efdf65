#include "engine/scene/nodes/ISceneNode.h"

#include "engine/core/CAllocationOwner.h"
#include "engine/io/IAttributes.h"
#include "engine/scene/ISceneManager.h"
#include "engine/scene/nodes/CLiveSceneNodeTable.h"
#include "engine/scene/prefetchSceneNode.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <vector>

namespace tarn {
namespace scene {

namespace {

// Nodes may be made on any thread.
std::atomic<u64> LastSerial{0};

// Never destroyed: nodes may outlive the other static objects.
CLiveSceneNodeTable& liveNodes()
{
    static CLiveSceneNodeTable* nodes = new CLiveSceneNodeTable();
    return *nodes;
}

// The nodes that the innermost removeAll running on this thread has yet to drop, the next
// last. A node destroyed meanwhile hands its children over to it rather than dropping them
// itself, so that a tree of any depth is destroyed on a stack of fixed depth.
thread_local std::vector<ISceneNode*>* NodesToDrop = nullptr;

// Drops the nodes, and the children that a node destroyed hands over right after it, in
// their order: the order in which nested destructors would destroy them, parents first.
void dropInOrder(std::vector<ISceneNode*>& nodes)
{
    std::vector<ISceneNode*>* const outer = NodesToDrop;
    NodesToDrop = &nodes;
    while (!nodes.empty()) {
        ISceneNode* node = nodes.back();
        nodes.pop_back();
        const size_t handedOver = nodes.size();
        node->drop();
        std::reverse(nodes.begin() + static_cast<std::ptrdiff_t>(handedOver), nodes.end());
    }
    NodesToDrop = outer;
}

} // namespace

ISceneNode::ISceneNode(ISceneNode* parent, ISceneManager* manager, s32 id, const core::vector3df& position,
                       const core::vector3df& rotation, const core::vector3df& scale, ISceneChangeListener* listener)
    : IsVisible(true), IsDebugObject(false), AutomaticCulling(EAC_BOX), Parent(nullptr), SceneManager(manager),
      DebugDataVisible(EDD_OFF), AllocationOwner(core::CAllocationOwner::current()), RelativeTranslation(position), RelativeRotation(rotation), RelativeScale(scale), ID(id),
      TriangleSelector(nullptr), Serial(++LastSerial), MoveTarget(nullptr)
{
    liveNodes().add(this, Serial);
    try {
        if (parent)
            parent->addChild(this, listener);
    } catch (...) {
        liveNodes().remove(this);
        throw;
    }
    updateAbsolutePosition();
}

ISceneNode::~ISceneNode()
{
    // Only a node whose construction failed after it joined its parent is destroyed while a
    // parent holds it: it leaves the parent's children, whose reference is lost with it.
    if (Parent)
        Parent->ChildSequence.remove(this);
    liveNodes().remove(this);
    if (NodesToDrop)
        handChildrenOver();
    else
        ISceneNode::removeAll();
    for (ISceneNodeAnimator* animator : Animators)
        animator->drop();
    Animators.clear();
    if (TriangleSelector)
        TriangleSelector->drop();
}

namespace {

// How many children ahead the passes start loading a child's first lines.
const u32 PrefetchDistance = 4;

// The slot of children that holds child (looked for at hint first), or slotCount() if none.
u32 slotHolding(const CChildSequence& children, const ISceneNode* child, u32 hint)
{
    if (children.atSlot(hint) == child)
        return hint;
    u32 slot = 0;
    while (slot < children.slotCount() && children.atSlot(slot) != child)
        ++slot;
    return slot;
}

} // namespace

template <class TPrefetch, class TVisit>
void ISceneNode::visitChildren(TPrefetch prefetch, TVisit visit)
{
    u32 slot = 0;
    u32 index = 0; // the child's place among the children
    while (slot < ChildSequence.slotCount()) {
        ISceneNode* child = ChildSequence.atSlot(slot);
        if (!child) {
            ++slot;
            continue;
        }
        if (const ISceneNode* ahead = ChildSequence.atSlot(slot + PrefetchDistance))
            prefetch(ahead);
        const u64 changes = ChildSequence.changeCount();
        visit(child);
        if (ChildSequence.changeCount() == changes) {
            ++slot;
            ++index;
            continue;
        }
        // Children added or removed meanwhile: go on after the child's place as it is now. The
        // child may be gone, so only its address is compared.
        const u32 place = slotHolding(ChildSequence, child, slot);
        if (place < ChildSequence.slotCount()) {
            slot = place + 1;
            index = ChildSequence.indexAtSlot(slot);
        } else {
            slot = ChildSequence.slotOf(index); // it left: the one now at its place comes next
        }
    }
}

template <class TPass>
inline void ISceneNode::passOf(ISceneNode* child, TPass pass)
{
    if (child->AllocationOwner == AllocationOwner) {
        pass();
        return;
    }
    core::CAllocationOwner owner(child->AllocationOwner);
    pass();
}

void ISceneNode::onRegisterSceneNode()
{
    if (!IsVisible)
        return;
    visitChildren([](const ISceneNode* child) { prefetchForRegistration(child); },
                  [this](ISceneNode* child) { passOf(child, [child] { child->onRegisterSceneNode(); }); });
}

void ISceneNode::onAnimate(u32 timeMs)
{
    if (!IsVisible)
        return;
    runAnimators(timeMs);
    updateAbsolutePosition();
    animateChildren(timeMs);
}

void ISceneNode::animateChildren(u32 timeMs)
{
    static_assert(sizeof(ISceneNode) >= AnimationLines * CacheLineBytes, "the hints ask for lines past the node");
    visitChildren([](const ISceneNode* child) { prefetchNodeLines(child, 0, AnimationLines); },
                  [this, timeMs](ISceneNode* child) {
                      child->grab();
                      passOf(child, [child, timeMs] { child->onAnimate(timeMs); });
                      child->drop();
                  });
}

void ISceneNode::runAnimators(u32 timeMs)
{
    SAnimatorRun run{Animators.begin(), AnimatorRun};
    AnimatorRun = &run;
    while (run.Next != Animators.end()) {
        ISceneNodeAnimator* current = *run.Next;
        ++run.Next;
        current->grab();
        current->animateNode(this, timeMs);
        current->drop();
    }
    AnimatorRun = run.Outer;
}

void ISceneNode::skipRemovedAnimatorLink(const core::list<ISceneNodeAnimator*>::Iterator& link)
{
    for (SAnimatorRun* run = AnimatorRun; run; run = run->Outer)
        if (run->Next == link)
            ++run->Next;
}

const core::aabbox3df ISceneNode::getTransformedBoundingBox() const
{
    core::aabbox3df box = getBoundingBox();
    AbsoluteTransformation.transformBoxEx(box);
    return box;
}

namespace {

// The same bits: a rotation of -0 is not one of +0, as the sines tell.
bool sameBits(const core::vector3df& a, const core::vector3df& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// target = a * b as the matrix product gives it (a factor flagged as identity is skipped),
// written straight into target.
void setProduct(core::matrix4& target, const core::matrix4& a, const core::matrix4& b)
{
    if (a.getIdentityFlag())
        target = b;
    else if (b.getIdentityFlag())
        target = a;
    else
        target.setByProduct(a, b);
}

} // namespace

core::matrix4 ISceneNode::getRelativeTransformation() const
{
    SRotationCache& cache = RotationCache;
    if (!cache.Valid || !sameBits(cache.Degrees, RelativeRotation)) {
        core::matrix4 rotation;
        rotation.setEulerRotationRadians(RelativeRotation * core::DEGTORAD);
        std::memcpy(cache.Elements, rotation.pointer(), sizeof(cache.Elements));
        cache.Degrees = RelativeRotation;
        cache.Valid = true;
    }

    // The axes are copied as whole rows, which the product reads whole at once.
    core::matrix4 matrix;
    std::memcpy(matrix.pointer(), cache.Elements, sizeof(cache.Elements));
    matrix.setTranslation(RelativeTranslation);
    if (!RelativeScale.equals(core::vector3df(1, 1, 1))) {
        core::matrix4 scale;
        scale.setScale(RelativeScale);
        matrix *= scale;
    }
    return matrix;
}

void ISceneNode::addChild(ISceneNode* child, ISceneChangeListener* listener)
{
    if (!child || child == this)
        return;
    if (child->SceneManager != SceneManager)
        child->setSceneManagerRecursive(SceneManager);

    child->grab();
    child->detachTowards(this, listener);
    if (listener)
        listener->childListChanged(ESCK_CHILD_ADDED, child, this, static_cast<s32>(ChildSequence.size()));
    dropIfThrows(child, [&] { ChildSequence.append(child); });
    child->Parent = this;
}

void ISceneNode::insertChild(ISceneNode* child, s32 index, ISceneChangeListener* listener)
{
    if (!child || child == this)
        return;

    child->grab();
    child->detachTowards(this, listener);
    if (index <= 0 || static_cast<u32>(index) > ChildSequence.size())
        ChildSequence.insert(0, child);
    else
        ChildSequence.insert(static_cast<u32>(index), child);
    child->Parent = this;
    if (listener)
        listener->childListChanged(ESCK_CHILD_ADDED, child, this, index);
}

// What a removal allocates on its way (the nodes leaving, those to drop) is no one's: it is
// let go at once, and a removal is not refused for its owner's bound.
bool ISceneNode::removeChild(ISceneNode* child, ISceneChangeListener* listener)
{
    const s32 index = ChildSequence.indexOf(child);
    if (index < 0)
        return false;
    const core::CAllocationOwner nobody(0);
    if (listener)
        listener->childListChanged(ESCK_CHILD_REMOVED, child, this, index);

    ISceneNode* root = getTreeRoot();
    if (!child->MoveTarget || child->MoveTarget->getTreeRoot() != root)
        root->reportNodesLeaving(child);
    child->Parent = nullptr;
    // Unlinked before the drop, which may destroy the child and its subtree.
    ChildSequence.remove(child);
    child->drop();
    return true;
}

void ISceneNode::removeAll()
{
    const core::CAllocationOwner nobody(0);
    ISceneNode* root = getTreeRoot();
    std::vector<ISceneNode*> toDrop;
    for (ISceneNode* child : ChildSequence.list()) {
        root->reportNodesLeaving(child);
        child->Parent = nullptr;
        toDrop.push_back(child);
        dropInOrder(toDrop);
    }
    ChildSequence.clear();
}

// A node being destroyed is the head of its tree, and no other tree reports nodes leaving.
void ISceneNode::handChildrenOver()
{
    for (ISceneNode* child : ChildSequence.list()) {
        child->Parent = nullptr;
        NodesToDrop->push_back(child);
    }
    ChildSequence.clear();
}

void ISceneNode::remove(ISceneChangeListener* listener)
{
    if (Parent)
        Parent->removeChild(this, listener);
}

ISceneNode* ISceneNode::findLiveNode(const void* address)
{
    return liveNodes().find(address).Node;
}

ISceneNode* ISceneNode::findLiveNode(const void* address, u64 serial)
{
    const CLiveSceneNodeTable::SEntry entry = liveNodes().find(address);
    return entry.Serial == serial ? entry.Node : nullptr;
}

bool ISceneNode::isAtOrBelow(const ISceneNode* top, bool visibleOnly) const
{
    for (const ISceneNode* node = this; node; node = node->Parent) {
        if (visibleOnly && !node->isVisible())
            return false;
        if (node == top)
            return true;
    }
    return false;
}

ISceneNode* ISceneNode::getTreeRoot()
{
    ISceneNode* node = this;
    while (node->Parent)
        node = node->Parent;
    return node;
}

void ISceneNode::detachTowards(ISceneNode* newParent, ISceneChangeListener* listener)
{
    MoveTarget = newParent;
    remove(listener);
    MoveTarget = nullptr;
}

void ISceneNode::addAnimator(ISceneNodeAnimator* animator, ISceneChangeListener* listener)
{
    if (animator)
        insertAnimator(animator, static_cast<s32>(Animators.size()), listener);
}

void ISceneNode::insertAnimator(ISceneNodeAnimator* animator, s32 index, ISceneChangeListener* listener)
{
    if (!animator)
        return;

    const u32 count = Animators.size();
    if (index <= 0 || static_cast<u32>(index) > count)
        Animators.push_front(animator);
    else if (static_cast<u32>(index) == count)
        Animators.push_back(animator);
    else
        Animators.insert_after(Animators.begin() + (index - 1), animator);
    // Held once it is listed: a failed allocation lists it nowhere and holds nothing.
    animator->grab();
    if (listener)
        listener->animatorListChanged(ESCK_ANIMATOR_ADDED, this, animator, index);
}

void ISceneNode::removeAnimator(ISceneNodeAnimator* animator, ISceneChangeListener* listener)
{
    s32 index = 0;
    for (core::list<ISceneNodeAnimator*>::Iterator it = Animators.begin(); it != Animators.end(); ++it, ++index) {
        if (*it != animator)
            continue;
        if (listener)
            listener->animatorListChanged(ESCK_ANIMATOR_REMOVED, this, animator, index);
        skipRemovedAnimatorLink(it);
        Animators.erase(it);
        animator->drop();
        return;
    }
}

void ISceneNode::removeAnimators(ISceneChangeListener* listener)
{
    if (listener) {
        while (!Animators.empty())
            removeAnimator(*Animators.begin(), listener);
        return;
    }
    for (SAnimatorRun* run = AnimatorRun; run; run = run->Outer)
        run->Next = Animators.end();
    for (ISceneNodeAnimator* animator : Animators)
        animator->drop();
    Animators.clear();
}

ISceneNodeAnimator* ISceneNode::getAnimatorOfType(s32 type) const
{
    for (ISceneNodeAnimator* animator : Animators) {
        if (animator->getType() == type)
            return animator;
    }
    return nullptr;
}

video::SMaterial& ISceneNode::getMaterial(u32 /*index*/)
{
    // A scratch default for callers that ask a node without materials anyway.
    static video::SMaterial noMaterial;
    noMaterial = video::SMaterial();
    return noMaterial;
}

void ISceneNode::setVectorNotified(core::vector3df& field, const core::vector3df& value,
                                   ISceneChangeListener* listener)
{
    if (field.equals(value))
        return;
    if (listener)
        listener->vectorChanged(this, &field, field.X, field.Y, field.Z, value.X, value.Y, value.Z);
    field = value;
}

void ISceneNode::setScale(const core::vector3df& scale, ISceneChangeListener* listener)
{
    setVectorNotified(RelativeScale, scale, listener);
}

void ISceneNode::setRotation(const core::vector3df& rotation, ISceneChangeListener* listener)
{
    setVectorNotified(RelativeRotation, rotation, listener);
}

void ISceneNode::setPosition(const core::vector3df& position, ISceneChangeListener* listener)
{
    setVectorNotified(RelativeTranslation, position, listener);
}

void ISceneNode::setParent(ISceneNode* newParent, ISceneChangeListener* listener)
{
    if (newParent == Parent)
        return;
    grab();
    detachTowards(newParent, listener);
    Parent = newParent;
    if (Parent)
        Parent->addChild(this, listener);
    drop();
}

void ISceneNode::setTriangleSelector(ITriangleSelector* selector)
{
    if (selector == TriangleSelector)
        return;
    if (selector)
        selector->grab();
    if (TriangleSelector)
        TriangleSelector->drop();
    TriangleSelector = selector;
}

void ISceneNode::updateAbsolutePosition()
{
    if (Parent)
        setProduct(AbsoluteTransformation, Parent->getAbsoluteTransformation(), getRelativeTransformation());
    else
        AbsoluteTransformation = getRelativeTransformation();
}

ISceneNode* ISceneNode::clone(ISceneNode* /*newParent*/, ISceneManager* /*newManager*/,
                              ISceneChangeListener* /*listener*/)
{
    return nullptr;
}

void ISceneNode::setMaterialTexture(u32 layer, video::ITexture* texture)
{
    if (layer >= video::MATERIAL_MAX_TEXTURES)
        return;
    for (u32 i = 0; i < getMaterialCount(); ++i)
        getMaterial(i).setTexture(layer, texture);
}

void ISceneNode::setSceneManagerRecursive(ISceneManager* manager)
{
    SceneManager = manager;
    for (ISceneNode* child : ChildSequence.list())
        child->setSceneManagerRecursive(manager);
}

void ISceneNode::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* /*options*/) const
{
    if (!out)
        return;
    out->addString("Name", Name.c_str());
    out->addInt("Id", ID);
    out->addVector3d("Position", getPosition());
    out->addVector3d("Rotation", getRotation());
    out->addVector3d("Scale", getScale());
    out->addBool("Visible", IsVisible);
    out->addEnum("AutomaticCulling", static_cast<s32>(AutomaticCulling), AutomaticCullingNames);
    out->addInt("DebugDataVisible", DebugDataVisible);
    out->addBool("IsDebugObject", IsDebugObject);
}

void ISceneNode::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* /*options*/)
{
    if (!in)
        return;
    Name = in->getAttributeAsString("Name");
    if (in->existsAttribute("Id"))
        ID = in->getAttributeAsInt("Id");
    setPosition(in->getAttributeAsVector3d("Position"));
    setRotation(in->getAttributeAsVector3d("Rotation"));
    setScale(in->getAttributeAsVector3d("Scale"));
    IsVisible = in->getAttributeAsBool("Visible");
    AutomaticCulling = static_cast<u32>(in->getAttributeAsEnumeration("AutomaticCulling", AutomaticCullingNames));
    DebugDataVisible = in->getAttributeAsInt("DebugDataVisible");
    IsDebugObject = in->getAttributeAsBool("IsDebugObject");
    updateAbsolutePosition();
}

void ISceneNode::cloneMembers(ISceneNode* source, ISceneManager* newManager)
{
    Name = source->Name;
    AbsoluteTransformation = source->AbsoluteTransformation;
    RelativeTranslation = source->RelativeTranslation;
    RelativeRotation = source->RelativeRotation;
    RelativeScale = source->RelativeScale;
    ID = source->ID;
    AutomaticCulling = source->AutomaticCulling;
    DebugDataVisible = source->DebugDataVisible;
    IsVisible = source->IsVisible;
    IsDebugObject = source->IsDebugObject;
    SceneManager = newManager ? newManager : source->SceneManager;

    for (ISceneNode* child : source->getChildren())
        child->clone(this, newManager);

    for (ISceneNodeAnimator* animator : source->Animators) {
        ISceneNodeAnimator* copy = animator->createClone(this, SceneManager);
        if (!copy)
            continue;
        dropIfThrows(copy, [&] { addAnimator(copy); });
        copy->drop();
    }
}

} // namespace scene
} // namespace tarn
