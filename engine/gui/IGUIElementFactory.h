// Creates GUI elements by type name or type number.
#ifndef TARN_GUI_I_GUI_ELEMENT_FACTORY_H
#define TARN_GUI_I_GUI_ELEMENT_FACTORY_H

#include "engine/core/IReferenceCounted.h"
#include "engine/gui/EGUIElementTypes.h"

namespace tarn {
namespace gui {

class IGUIElement;

class IGUIElementFactory : public virtual IReferenceCounted
{
public:
    virtual IGUIElement* addGUIElement(const c8* typeName, IGUIElement* parent = nullptr) = 0;
    virtual IGUIElement* addGUIElement(E_GUI_ELEMENT_TYPE type, IGUIElement* parent = nullptr) = 0;
    virtual s32 getCreatableGUIElementTypeCount() const = 0;
    virtual E_GUI_ELEMENT_TYPE getCreatableGUIElementType(s32 index) const = 0;
    virtual const c8* getCreatableGUIElementTypeName(s32 index) const = 0;
    virtual const c8* getCreatableGUIElementTypeName(E_GUI_ELEMENT_TYPE type) const = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_ELEMENT_FACTORY_H
