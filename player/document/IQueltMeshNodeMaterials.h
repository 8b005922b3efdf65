// Asked by the document writer of authored mesh and sky box nodes: whether the node's
// materials are its own (and so stored after its payload) rather than its mesh's.
#ifndef PLAYER_DOCUMENT_I_QUELT_MESH_NODE_MATERIALS_H
#define PLAYER_DOCUMENT_I_QUELT_MESH_NODE_MATERIALS_H

class IQueltMeshNodeMaterials
{
public:
    virtual bool writesOwnMaterials() const = 0;

protected:
    ~IQueltMeshNodeMaterials() = default;
};

#endif // PLAYER_DOCUMENT_I_QUELT_MESH_NODE_MATERIALS_H
