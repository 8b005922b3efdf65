// Asked by the scene model of authored mesh nodes: whether the node's triangles belong to
// the scene's collision world.
#ifndef PLAYER_DOCUMENT_I_QUELT_COLLIDABLE_NODE_H
#define PLAYER_DOCUMENT_I_QUELT_COLLIDABLE_NODE_H

class IQueltCollidableNode
{
public:
    virtual bool isCollisionEnabled() const = 0;

protected:
    ~IQueltCollidableNode() = default;
};

#endif // PLAYER_DOCUMENT_I_QUELT_COLLIDABLE_NODE_H
