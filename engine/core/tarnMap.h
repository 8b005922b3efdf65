// Ordered map as a red-black tree. Keys are compared with operator< only; two keys are
// equal when neither is less than the other.
#ifndef TARN_CORE_TARN_MAP_H
#define TARN_CORE_TARN_MAP_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace core {

template <class KeyType, class ValueType>
class map
{
public:
    class Node
    {
    public:
        const KeyType& getKey() const { return Key; }
        ValueType& getValue() { return Value; }
        const ValueType& getValue() const { return Value; }
        void setValue(const ValueType& value) { Value = value; }

        Node* getLeftChild() const { return LeftChild; }
        Node* getRightChild() const { return RightChild; }
        Node* getParent() const { return Parent; }
        bool isRed() const { return IsRed; }

    private:
        Node(const KeyType& key, const ValueType& value)
            : LeftChild(nullptr), RightChild(nullptr), Parent(nullptr), Key(key), Value(value),
              IsRed(true)
        {
        }

        Node* LeftChild;
        Node* RightChild;
        Node* Parent;
        KeyType Key;
        ValueType Value;
        bool IsRed;

        friend class map;
    };

    // Walks a node, then its left subtree, then its right subtree.
    class ParentFirstIterator
    {
    public:
        explicit ParentFirstIterator(Node* root) : Current(root) {}

        bool atEnd() const { return Current == nullptr; }
        Node* getNode() const { return Current; }

        ParentFirstIterator& operator++()
        {
            Current = next(Current);
            return *this;
        }

    private:
        static Node* next(Node* node)
        {
            if (node->LeftChild)
                return node->LeftChild;
            if (node->RightChild)
                return node->RightChild;
            // Climb until a node is reached from its left side and has a right subtree.
            while (node->Parent) {
                Node* parent = node->Parent;
                if (parent->LeftChild == node && parent->RightChild)
                    return parent->RightChild;
                node = parent;
            }
            return nullptr;
        }

        Node* Current;
    };

    map() : Root(nullptr), Size(0) {}
    map(const map&) = delete;
    map& operator=(const map&) = delete;
    ~map() { clear(); }

    // Adds the pair; false, leaving the map unchanged, when the key already exists.
    bool insert(const KeyType& key, const ValueType& value)
    {
        Node* parent = nullptr;
        Node* node = Root;
        while (node) {
            if (isEqual(key, node->Key))
                return false;
            parent = node;
            node = key < node->Key ? node->LeftChild : node->RightChild;
        }

        Node* added = new Node(key, value);
        added->Parent = parent;
        if (!parent)
            Root = added;
        else if (key < parent->Key)
            parent->LeftChild = added;
        else
            parent->RightChild = added;
        ++Size;
        repairAfterInsert(added);
        return true;
    }

    // The node of key, null when absent.
    Node* find(const KeyType& key) const
    {
        Node* node = Root;
        while (node && !isEqual(key, node->Key))
            node = key < node->Key ? node->LeftChild : node->RightChild;
        return node;
    }

    // Removes the pair of key; false when absent.
    bool remove(const KeyType& key)
    {
        Node* node = find(key);
        if (!node)
            return false;
        removeNode(node);
        return true;
    }

    // Frees every node in post-order, without recursion.
    void clear()
    {
        Node* node = Root;
        while (node) {
            if (node->LeftChild) {
                node = node->LeftChild;
            } else if (node->RightChild) {
                node = node->RightChild;
            } else {
                Node* parent = node->Parent;
                if (parent)
                    childSlot(parent, isRightChild(node)) = nullptr;
                delete node;
                node = parent;
            }
        }
        Root = nullptr;
        Size = 0;
    }

    bool empty() const { return Root == nullptr; }
    u32 size() const { return Size; }
    Node* getRoot() const { return Root; }

    ParentFirstIterator getParentFirstIterator() const { return ParentFirstIterator(Root); }

private:
    static constexpr bool LEFT = false;
    static constexpr bool RIGHT = true;

    static bool isEqual(const KeyType& a, const KeyType& b) { return !(a < b) && !(b < a); }
    static bool isRed(const Node* node) { return node && node->IsRed; }
    static bool isRightChild(const Node* node) { return node->Parent->RightChild == node; }
    static Node*& childSlot(Node* node, bool right) { return right ? node->RightChild : node->LeftChild; }

    // Puts child in place of node under node's parent (or as the root).
    void replaceInParent(Node* node, Node* child)
    {
        Node* parent = node->Parent;
        if (child)
            child->Parent = parent;
        if (!parent)
            Root = child;
        else
            childSlot(parent, isRightChild(node)) = child;
    }

    // rotate(node, RIGHT) lifts the left child into node's place; rotate(node, LEFT)
    // lifts the right child. A child that becomes the root is coloured black.
    void rotate(Node* node, bool direction)
    {
        Node* child = childSlot(node, !direction);
        Node*& inner = childSlot(child, direction);
        childSlot(node, !direction) = inner;
        if (inner)
            inner->Parent = node;
        replaceInParent(node, child);
        inner = node;
        node->Parent = child;
        if (!child->Parent)
            child->IsRed = false;
    }

    void rotateLeft(Node* node) { rotate(node, LEFT); }
    void rotateRight(Node* node) { rotate(node, RIGHT); }

    void repairAfterInsert(Node* node)
    {
        while (node != Root && node->Parent->IsRed) {
            Node* parent = node->Parent;
            Node* grandparent = parent->Parent;
            const bool parentSide = isRightChild(parent);
            Node* uncle = childSlot(grandparent, !parentSide);
            if (isRed(uncle)) {
                parent->IsRed = false;
                uncle->IsRed = false;
                grandparent->IsRed = true;
                node = grandparent;
                continue;
            }
            if (isRightChild(node) != parentSide) {
                node = parent;
                rotate(node, parentSide);
                parent = node->Parent;
            }
            parent->IsRed = false;
            grandparent->IsRed = true;
            rotate(grandparent, !parentSide);
        }
        Root->IsRed = false;
    }

    void removeNode(Node* node)
    {
        // A node with two children trades places with its in-order successor, which
        // has no left child.
        if (node->LeftChild && node->RightChild) {
            Node* successor = node->RightChild;
            while (successor->LeftChild)
                successor = successor->LeftChild;
            swapPlaces(node, successor);
        }

        Node* child = node->LeftChild ? node->LeftChild : node->RightChild;
        Node* parent = node->Parent;
        const bool side = parent && isRightChild(node);
        replaceInParent(node, child);
        if (!node->IsRed) {
            if (isRed(child))
                child->IsRed = false;
            else
                repairAfterRemove(parent, side);
        }
        delete node;
        --Size;
    }

    // Exchanges the tree positions and colours of a node and its in-order successor,
    // keeping every pair in its own node.
    void swapPlaces(Node* node, Node* successor)
    {
        const bool nodeRed = node->IsRed;
        node->IsRed = successor->IsRed;
        successor->IsRed = nodeRed;

        Node* successorRight = successor->RightChild;
        Node* successorParent = successor->Parent;

        replaceInParent(node, successor);
        successor->LeftChild = node->LeftChild;
        successor->LeftChild->Parent = successor;
        if (successorParent == node) {
            successor->RightChild = node;
            node->Parent = successor;
        } else {
            successor->RightChild = node->RightChild;
            successor->RightChild->Parent = successor;
            successorParent->LeftChild = node;
            node->Parent = successorParent;
        }
        node->LeftChild = nullptr;
        node->RightChild = successorRight;
        if (successorRight)
            successorRight->Parent = node;
    }

    // A black node left the subtree on the given side of parent, which is now one black
    // short.
    void repairAfterRemove(Node* parent, bool side)
    {
        while (parent) {
            Node* sibling = childSlot(parent, !side);
            if (sibling->IsRed) {
                sibling->IsRed = false;
                parent->IsRed = true;
                rotate(parent, side);
                sibling = childSlot(parent, !side);
            }
            Node* nearNephew = childSlot(sibling, side);
            Node* farNephew = childSlot(sibling, !side);
            if (!isRed(nearNephew) && !isRed(farNephew)) {
                sibling->IsRed = true;
                if (parent->IsRed) {
                    parent->IsRed = false;
                    return;
                }
                Node* grandparent = parent->Parent;
                side = grandparent && isRightChild(parent);
                parent = grandparent;
                continue;
            }
            if (!isRed(farNephew)) {
                nearNephew->IsRed = false;
                sibling->IsRed = true;
                rotate(sibling, !side);
                sibling = childSlot(parent, !side);
                farNephew = childSlot(sibling, !side);
            }
            sibling->IsRed = parent->IsRed;
            parent->IsRed = false;
            farNephew->IsRed = false;
            rotate(parent, side);
            return;
        }
    }

    Node* Root;
    u32 Size;
};

} // namespace core
} // namespace tarn

#endif // TARN_CORE_TARN_MAP_H
