// Objects that exchange their editable state with a typed attribute set.
#ifndef TARN_CORE_I_ATTRIBUTE_EXCHANGING_OBJECT_H
#define TARN_CORE_I_ATTRIBUTE_EXCHANGING_OBJECT_H

#include "engine/core/IReferenceCounted.h"

namespace tarn {
namespace io {

class IAttributes;

// Flags of the options word passed to every exchange.
enum E_ATTRIBUTE_EXCHANGE_FLAG
{
    EAEF_FOR_EDITOR = 2,  // the exchange is made for the editor
    EAEF_ENGINE_FORM = 8  // exchange the engine counterpart's attributes
};

struct SAttributeExchangeOptions
{
    s32 Flags = 0;
};

class IAttributeExchangingObject : public virtual IReferenceCounted
{
public:
    // Writes the object's state into out; options may be null.
    virtual void serializeAttributes(IAttributes* out, SAttributeExchangeOptions* options = nullptr) const
    {
        (void)out;
        (void)options;
    }

    // Restores the object's state from in; options may be null.
    virtual void deserializeAttributes(IAttributes* in, SAttributeExchangeOptions* options = nullptr)
    {
        (void)in;
        (void)options;
    }
};

} // namespace io
} // namespace tarn

#endif // TARN_CORE_I_ATTRIBUTE_EXCHANGING_OBJECT_H
