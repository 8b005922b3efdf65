// Base of every scene node: its place in the tree (one parent, ordered children and
// animators, all held by reference), its relative transformation from position, rotation
// (degrees) and scale, and the cached absolute transformation refreshed once per frame.
// Rendering, the box, the materials and the type code come from the derived classes.
#ifndef TARN_SCENE_I_SCENE_NODE_H
#define TARN_SCENE_I_SCENE_NODE_H

#include "engine/core/CMatrix4.h"
#include "engine/core/IAttributeExchangingObject.h"
#include "engine/core/aabbox3d.h"
#include "engine/core/tarnArray.h"
#include "engine/core/tarnList.h"
#include "engine/core/tarnString.h"
#include "engine/scene/nodes/CChildSequence.h"
#include "engine/scene/nodes/ESceneNodeTypes.h"
#include "engine/scene/nodes/ISceneChangeListener.h"
#include "engine/scene/nodes/ISceneNodeAnimator.h"
#include "engine/scene/ITriangleSelector.h"
#include "engine/scene/prefetchSceneNode.h"
#include "engine/video/SMaterial.h"

namespace tarn {
namespace scene {

class ISceneManager;

class alignas(64) ISceneNode : public virtual io::IAttributeExchangingObject, public virtual IReferenceCounted
{
public:
    // Attaches itself to parent when one is given (which then holds it) and computes the
    // absolute transformation.
    ISceneNode(ISceneNode* parent, ISceneManager* manager, s32 id = -1,
               const core::vector3df& position = core::vector3df(0, 0, 0),
               const core::vector3df& rotation = core::vector3df(0, 0, 0),
               const core::vector3df& scale = core::vector3df(1, 1, 1), ISceneChangeListener* listener = nullptr);
    ~ISceneNode() override;

    virtual void onRegisterSceneNode();
    virtual void onAnimate(u32 timeMs);
    virtual void render() = 0;
    virtual const c8* getName() const { return Name.c_str(); }
    virtual void setName(const core::stringc& name) { Name = name; }
    virtual void setName(const c8* name) { Name = name; }
    // In the node's own coordinates.
    virtual const core::aabbox3df& getBoundingBox() const = 0;
    virtual const core::aabbox3df getTransformedBoundingBox() const;
    virtual const core::matrix4& getAbsoluteTransformation() const { return AbsoluteTransformation; }
    virtual core::matrix4 getRelativeTransformation() const;
    virtual bool isVisible() const { return IsVisible; }
    virtual void setVisible(bool visible) { IsVisible = visible; }
    virtual s32 getID() const { return ID; }
    // A number that no other node of the process has had or will have.
    u64 getSerial() const { return Serial; }
    // The node made at address and not yet destroyed, else null. address is only compared,
    // so it may be anything, a freed node included. Safe from any thread.
    static ISceneNode* findLiveNode(const void* address);
    // As above, and only while it is the node of that serial, not one made later where that
    // node was.
    static ISceneNode* findLiveNode(const void* address, u64 serial);
    // Whether the node is top or lies below it; with visibleOnly, also whether it and every
    // node above it up to top are visible. Takes time in proportion to the node's depth.
    bool isAtOrBelow(const ISceneNode* top, bool visibleOnly = false) const;
    virtual void setID(s32 id) { ID = id; }
    virtual void addChild(ISceneNode* child, ISceneChangeListener* listener = nullptr);
    virtual void insertChild(ISceneNode* child, s32 index, ISceneChangeListener* listener = nullptr);
    virtual bool removeChild(ISceneNode* child, ISceneChangeListener* listener = nullptr);
    virtual void removeAll();
    virtual void remove(ISceneChangeListener* listener = nullptr);
    virtual void addAnimator(ISceneNodeAnimator* animator, ISceneChangeListener* listener = nullptr);
    virtual void insertAnimator(ISceneNodeAnimator* animator, s32 index, ISceneChangeListener* listener = nullptr);
    virtual void removeAnimator(ISceneNodeAnimator* animator, ISceneChangeListener* listener = nullptr);
    virtual void removeAnimators(ISceneChangeListener* listener = nullptr);
    virtual ISceneNodeAnimator* getAnimatorOfType(s32 type) const;
    // The base has no material: callers stay below getMaterialCount.
    virtual video::SMaterial& getMaterial(u32 index);
    virtual u32 getMaterialCount() const { return 0; }
    virtual const core::vector3df& getScale() const { return RelativeScale; }
    virtual void setScale(const core::vector3df& scale) { RelativeScale = scale; }
    virtual void setScale(const core::vector3df& scale, ISceneChangeListener* listener);
    virtual const core::vector3df& getRotation() const { return RelativeRotation; }
    virtual void setRotation(const core::vector3df& rotation) { RelativeRotation = rotation; }
    virtual void setRotation(const core::vector3df& rotation, ISceneChangeListener* listener);
    virtual const core::vector3df& getPosition() const { return RelativeTranslation; }
    virtual void setPosition(const core::vector3df& position) { RelativeTranslation = position; }
    virtual void setPosition(const core::vector3df& position, ISceneChangeListener* listener);
    virtual core::vector3df getAbsolutePosition() const { return AbsoluteTransformation.getTranslation(); }
    virtual void setDebugDataVisible(s32 flags) { DebugDataVisible = flags; }
    virtual void setParent(ISceneNode* newParent, ISceneChangeListener* listener = nullptr);
    virtual ITriangleSelector* getTriangleSelector() const { return TriangleSelector; }
    virtual void setTriangleSelector(ITriangleSelector* selector);
    virtual void updateAbsolutePosition();
    virtual E_SCENE_NODE_TYPE getType() const { return ESNT_UNKNOWN; }
    // Null: node classes that can be copied override it. The copy is held by its parent.
    virtual ISceneNode* clone(ISceneNode* newParent = nullptr, ISceneManager* newManager = nullptr,
                              ISceneChangeListener* listener = nullptr);

    ISceneNode* getParent() const { return Parent; }
    // A node that has never had a child gives an empty list that all such nodes share: ask
    // again after adding one.
    const core::list<ISceneNode*>& getChildren() const { return ChildSequence.list(); }
    // The child at index in the order of getChildren, or null past the last; takes time
    // logarithmic in the children's number.
    ISceneNode* getChild(u32 index) const { return ChildSequence.at(index); }
    // Whether one child more may be added without its growth of the children's storage passing
    // the room of the calling thread's allocation owner (core::CAllocationOwner).
    bool mayAddChild() const { return ChildSequence.mayAppend(); }
    const core::list<ISceneNodeAnimator*>& getAnimators() const { return Animators; }
    ISceneManager* getSceneManager() const { return SceneManager; }
    u32 getAutomaticCulling() const { return AutomaticCulling; }
    void setAutomaticCulling(u32 state) { AutomaticCulling = state; }
    s32 getDebugDataVisible() const { return DebugDataVisible; }
    bool isDebugObject() const { return IsDebugObject; }
    // Whom the node was made for: the owner its thread's allocations counted for then
    // (core::CAllocationOwner). The frame's passes over the node count its allocations so.
    u32 getAllocationOwner() const { return AllocationOwner; }
    void setIsDebugObject(bool debugObject) { IsDebugObject = debugObject; }

    // Sets the texture of a layer (0 to 3) in every material of the node.
    void setMaterialTexture(u32 layer, video::ITexture* texture);
    void setSceneManagerRecursive(ISceneManager* manager);

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

protected:
    // Lets every animator animate the node, in list order. An animator may remove itself,
    // other animators or the node meanwhile: each runs holding a reference, and one removed
    // before its turn is left out.
    void runAnimators(u32 timeMs);

    // Animates every child in list order, each holding a reference while its pass runs, so
    // that a child removed by its own animators lives until its pass ends.
    void animateChildren(u32 timeMs);

    // Copies the common fields, clones of the children and of the animators from source;
    // a null manager keeps the source's. The triangle selector is not copied.
    void cloneMembers(ISceneNode* source, ISceneManager* newManager);

    // Called on the head of a tree when top and its subtree leave that tree; a scene
    // manager tells the triangle selectors of those nodes that they are gone.
    virtual void reportNodesLeaving(ISceneNode* /*top*/) {}

    // Ends a clone: fill copies the members into the new copy, then the creation reference is
    // given up when a parent holds the copy. A copy made without any parent would be destroyed
    // by that, so it stays the caller's. A failed allocation (std::bad_alloc) while filling
    // takes the copy from its parent and destroys it, with what it holds so far, and goes on.
    template <class TFill>
    static ISceneNode* finishClone(ISceneNode* copy, TFill fill)
    {
        try {
            fill();
        } catch (...) {
            copy->remove();
            copy->drop();
            throw;
        }
        if (copy->getParent())
            copy->drop();
        return copy;
    }

    // The fields the frame passes read come first, in the node's first cache lines (the node
    // is aligned to them): a pass over thousands of nodes loads little else of each.
    // Registration and drawing find what they ask of every node in the first RegistrationLines
    // lines (the second holds the absolute matrix) and in the first fields of the derived
    // class; the animation reads on to the end of the rotation's cache, in the first
    // AnimationLines.
    static const u32 RegistrationLines = 2;
    static const u32 AnimationLines = 4;
    bool IsVisible;
    bool IsDebugObject;
    u32 AutomaticCulling;
    ISceneNode* Parent;
    ISceneManager* SceneManager;
    s32 DebugDataVisible;
    u32 AllocationOwner;

    // Starts loading what registering or drawing node reads of it: its first lines and the
    // first fields of its class past the scene node's own.
    [[gnu::always_inline]] static void prefetchForRegistration(const ISceneNode* node)
    {
        prefetchNodeLines(node, 0, RegistrationLines);
        prefetchNodeLines(&node->MoveTarget + 1, 0, 1);
    }

private:
    // The children, also as one array: the frame passes walk it rather than the list's links
    // spread over the heap, and can look ahead in it.
    CChildSequence ChildSequence;

protected:
    core::matrix4 AbsoluteTransformation;
    core::vector3df RelativeTranslation;
    core::vector3df RelativeRotation;
    core::vector3df RelativeScale;
    core::list<ISceneNodeAnimator*> Animators;

private:
    // The rotation part of the relative transformation last built and the rotation it was
    // built from, bit for bit: the sines and cosines are taken again only when it changes.
    struct SRotationCache
    {
        core::vector3df Degrees;
        f32 Elements[12]; // elements 0 to 11 of the matrix: the rotated axes
        bool Valid = false;
    };
    mutable SRotationCache RotationCache;

protected:
    core::stringc Name;
    s32 ID;

private:
    friend class CChildSequence;
    // The node's slot in its parent's children.
    u32 SlotInParent = 0;

protected:
    ITriangleSelector* TriangleSelector;

private:
    const u64 Serial;

    void setVectorNotified(core::vector3df& field, const core::vector3df& value, ISceneChangeListener* listener);
    // The node at the top of this node's parent chain.
    ISceneNode* getTreeRoot();
    // Gives the children to the removeAll in progress on this thread, which drops them.
    void handChildrenOver();
    // Takes the node from its parent on its way to newParent (null: nowhere). It leaves its
    // tree unless newParent is in the same tree.
    void detachTowards(ISceneNode* newParent, ISceneChangeListener* listener);

    // Runs a pass of the child with its allocations counted for the child's owner, where that
    // is not this node's, as it is for this node's pass.
    template <class TPass>
    void passOf(ISceneNode* child, TPass pass);

    // Calls visit with every child in list order, calling prefetch with the children ahead.
    // A child may add or remove its siblings meanwhile; the walk goes on after the child's
    // place in the children as they are then.
    template <class TPrefetch, class TVisit>
    void visitChildren(TPrefetch prefetch, TVisit visit);

    // A run of runAnimators over the node's animators: the link of the next animator, which
    // removeAnimator moves on when it removes that link. Runs nest through Outer.
    struct SAnimatorRun
    {
        core::list<ISceneNodeAnimator*>::Iterator Next;
        SAnimatorRun* Outer;
    };
    void skipRemovedAnimatorLink(const core::list<ISceneNodeAnimator*>::Iterator& link);

    // Where detachTowards is taking the node; null at all other times.
    ISceneNode* MoveTarget;
    // The runs over the animators in progress, innermost first; null outside one.
    SAnimatorRun* AnimatorRun = nullptr;
};

} // namespace scene
} // namespace tarn

#endif // TARN_SCENE_I_SCENE_NODE_H
