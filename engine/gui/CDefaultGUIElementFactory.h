// The factory of the toolkit's twenty-two element types.
#ifndef TARN_GUI_C_DEFAULT_GUI_ELEMENT_FACTORY_H
#define TARN_GUI_C_DEFAULT_GUI_ELEMENT_FACTORY_H

#include "engine/gui/IGUIElementFactory.h"

namespace tarn {
namespace gui {

class IGUIEnvironment;

class CDefaultGUIElementFactory : public IGUIElementFactory
{
public:
    // The environment is not held: it owns the factory.
    explicit CDefaultGUIElementFactory(IGUIEnvironment* environment) : Environment(environment) {}

    IGUIElement* addGUIElement(const c8* typeName, IGUIElement* parent = nullptr) override;
    IGUIElement* addGUIElement(E_GUI_ELEMENT_TYPE type, IGUIElement* parent = nullptr) override;
    s32 getCreatableGUIElementTypeCount() const override { return EGUIET_COUNT; }
    E_GUI_ELEMENT_TYPE getCreatableGUIElementType(s32 index) const override;
    const c8* getCreatableGUIElementTypeName(s32 index) const override;
    const c8* getCreatableGUIElementTypeName(E_GUI_ELEMENT_TYPE type) const override;

private:
    IGUIEnvironment* Environment;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_DEFAULT_GUI_ELEMENT_FACTORY_H
