// Doubly linked list; every node is a separate heap allocation, so iterators stay valid
// until their own node is erased.
#ifndef TARN_CORE_TARN_LIST_H
#define TARN_CORE_TARN_LIST_H

#include "engine/core/tarnTypes.h"

namespace tarn {
namespace core {

template <class T>
class list
{
private:
    struct SKListNode
    {
        explicit SKListNode(const T& e) : Next(nullptr), Prev(nullptr), Element(e) {}

        SKListNode* Next;
        SKListNode* Prev;
        T Element;
    };

    // Moves n nodes forward (n > 0) or -n nodes back, stopping at the end (null).
    static SKListNode* step(SKListNode* node, s32 n)
    {
        if (n > 0) {
            while (n-- && node)
                node = node->Next;
        } else {
            while (n++ && node)
                node = node->Prev;
        }
        return node;
    }

    // Iterator over the nodes; Ref and Ptr give mutable or const access to elements.
    template <typename Ref, typename Ptr>
    class IteratorBase
    {
    public:
        IteratorBase() : Current(nullptr) {}

        // A mutable iterator converts to a const one.
        template <typename R, typename P>
        IteratorBase(const IteratorBase<R, P>& other) : Current(other.Current) {}

        IteratorBase& operator++() { Current = Current->Next; return *this; }
        IteratorBase& operator--() { Current = Current->Prev; return *this; }
        IteratorBase operator++(int) { IteratorBase tmp = *this; ++(*this); return tmp; }
        IteratorBase operator--(int) { IteratorBase tmp = *this; --(*this); return tmp; }

        IteratorBase& operator+=(s32 n) { Current = step(Current, n); return *this; }
        IteratorBase& operator-=(s32 n) { return (*this) += (-n); }
        IteratorBase operator+(s32 n) const { IteratorBase tmp = *this; return tmp += n; }
        IteratorBase operator-(s32 n) const { return (*this) + (-n); }

        bool operator==(const IteratorBase& other) const { return Current == other.Current; }
        bool operator!=(const IteratorBase& other) const { return Current != other.Current; }

        Ref operator*() const { return Current->Element; }
        Ptr operator->() const { return &Current->Element; }

    private:
        explicit IteratorBase(SKListNode* node) : Current(node) {}

        SKListNode* Current;

        template <typename R, typename P>
        friend class IteratorBase;
        friend class list<T>;
    };

public:
    typedef IteratorBase<T&, T*> Iterator;
    typedef IteratorBase<const T&, const T*> ConstIterator;

    list() : First(nullptr), Last(nullptr), Size(0) {}

    list(const list& other) : list() { *this = other; }

    ~list() { clear(); }

    list& operator=(const list& other)
    {
        if (this == &other)
            return *this;
        clear();
        for (SKListNode* node = other.First; node; node = node->Next)
            push_back(node->Element);
        return *this;
    }

    u32 size() const { return Size; }
    bool empty() const { return First == nullptr; }

    void clear()
    {
        while (First) {
            SKListNode* next = First->Next;
            delete First;
            First = next;
        }
        Last = nullptr;
        Size = 0;
    }

    void push_back(const T& element)
    {
        SKListNode* node = new SKListNode(element);
        ++Size;
        if (!First)
            First = node;
        node->Prev = Last;
        if (Last)
            Last->Next = node;
        Last = node;
    }

    void push_front(const T& element)
    {
        SKListNode* node = new SKListNode(element);
        ++Size;
        if (!First) {
            Last = node;
        } else {
            node->Next = First;
            First->Prev = node;
        }
        First = node;
    }

    Iterator begin() { return Iterator(First); }
    ConstIterator begin() const { return ConstIterator(First); }
    Iterator end() { return Iterator(nullptr); }
    ConstIterator end() const { return ConstIterator(nullptr); }
    Iterator getLast() { return Iterator(Last); }
    ConstIterator getLast() const { return ConstIterator(Last); }

    // Links a new node after the iterator's node.
    void insert_after(const Iterator& it, const T& element)
    {
        SKListNode* node = new SKListNode(element);
        node->Next = it.Current->Next;
        if (it.Current->Next)
            it.Current->Next->Prev = node;
        node->Prev = it.Current;
        it.Current->Next = node;
        ++Size;
        if (it.Current == Last)
            Last = node;
    }

    // Unlinks and frees the iterator's node; returns the iterator to the next node.
    Iterator erase(Iterator& it)
    {
        Iterator next(it.Current->Next);
        if (it.Current == First)
            First = it.Current->Next;
        else
            it.Current->Prev->Next = it.Current->Next;

        if (it.Current == Last)
            Last = it.Current->Prev;
        else
            it.Current->Next->Prev = it.Current->Prev;

        delete it.Current;
        it.Current = nullptr;
        --Size;
        return next;
    }

private:
    SKListNode* First;
    SKListNode* Last;
    u32 Size;
};

} // namespace core
} // namespace tarn

#endif // TARN_CORE_TARN_LIST_H
