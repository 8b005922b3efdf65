// Replacing a grabbed reference: the new object is grabbed, the old one dropped.
#ifndef PLAYER_NODES_REPLACE_GRABBED_H
#define PLAYER_NODES_REPLACE_GRABBED_H

// Nothing when both are the same; either may be null.
template <class T>
void replaceGrabbed(T*& field, T* value)
{
    if (field == value)
        return;
    if (value)
        value->grab();
    if (field)
        field->drop();
    field = value;
}

#endif // PLAYER_NODES_REPLACE_GRABBED_H
