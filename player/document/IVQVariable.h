// A named variable of a published scene: a text, an integer or a float, converted between
// them on request. Actions, behaviours and scripts share the player's variables.
#ifndef PLAYER_DOCUMENT_I_VQ_VARIABLE_H
#define PLAYER_DOCUMENT_I_VQ_VARIABLE_H

#include "engine/core/IReferenceCounted.h"
#include "engine/core/tarnString.h"

class IVQVariable : public tarn::IReferenceCounted
{
public:
    virtual const char* getName() = 0;
    virtual const tarn::core::stringc& getNameString() = 0;
    virtual bool isString() = 0;
    virtual bool isInt() = 0;
    virtual bool isFloat() = 0;
    // Takes the kind and every value of other; the name stays. Nothing for null.
    virtual void assignValue(IVQVariable* other) = 0;
    virtual const char* getString() = 0;
    virtual tarn::s32 getInt() = 0;
    virtual tarn::f32 getFloat() = 0;
    // Null stores "".
    virtual void setString(const char* text) = 0;
    virtual void setInt(tarn::s32 value) = 0;
    virtual void setFloat(tarn::f32 value) = 0;
    // Null stores "".
    virtual void setName(const char* name) = 0;
};

#endif // PLAYER_DOCUMENT_I_VQ_VARIABLE_H
