// The GUI toolkit's entry object: focus and hovering, tool tips, the skin, the font and
// sprite-bank caches, the element factories, the add operations and GUI files.
#ifndef TARN_GUI_I_GUI_ENVIRONMENT_H
#define TARN_GUI_I_GUI_ENVIRONMENT_H

#include "engine/core/IAttributeExchangingObject.h"
#include "engine/core/SEvent.h"
#include "engine/core/rect.h"
#include "engine/gui/EGUIElementTypes.h"
#include "engine/gui/IGUISkin.h"
#include "engine/io/ITarnXMLReader.h"

namespace tarn {
class IEventReceiver;
class IOSOperator;
namespace io {
class IFileSystem;
class IReadFile;
class IWriteFile;
class IXMLWriter;
} // namespace io
namespace video {
class IVideoDriver;
class ITexture;
} // namespace video
namespace gui {

class IGUIButton;
class IGUICheckBox;
class IGUIColorSelectDialog;
class IGUIComboBox;
class IGUIContextMenu;
class IGUIEditBox;
class IGUIElement;
class IGUIElementFactory;
class IGUIFileOpenDialog;
class IGUIFont;
class IGUIImage;
class IGUIInOutFader;
class IGUIListBox;
class IGUIMeshViewer;
class IGUIScrollBar;
class IGUISpinBox;
class IGUISpriteBank;
class IGUIStaticText;
class IGUITab;
class IGUITabControl;
class IGUITable;
class IGUIToolBar;
class IGUIWindow;

// The attribute exchange is the skin's (and is shared with the root element).
class IGUIEnvironment : public virtual io::IAttributeExchangingObject
{
public:
    virtual void drawAll() = 0;
    virtual bool setFocus(IGUIElement* element) = 0;
    virtual IGUIElement* getFocus() const = 0;
    virtual bool removeFocus(IGUIElement* element) = 0;
    virtual bool hasFocus(IGUIElement* element) const = 0;
    virtual video::IVideoDriver* getVideoDriver() const = 0;
    virtual io::IFileSystem* getFileSystem() const = 0;
    virtual IOSOperator* getOSOperator() const = 0;
    virtual void clear() = 0;
    virtual bool postEventFromUser(const SEvent& event) = 0;
    virtual void setUserEventReceiver(IEventReceiver* receiver) = 0;
    virtual IGUISkin* getSkin() const = 0;
    virtual void setSkin(IGUISkin* skin) = 0;
    // The caller owns the result.
    virtual IGUISkin* createSkin(E_GUI_SKIN_TYPE type) = 0;
    virtual IGUIFont* getFont(const c8* fileName, bool load = true) = 0;
    virtual void renameFont(const c8* oldName, const c8* newName) = 0;
    virtual IGUIFont* getBuiltInFont() const = 0;
    virtual IGUISpriteBank* getSpriteBank(const c8* fileName) = 0;
    virtual IGUISpriteBank* addEmptySpriteBank(const c8* name) = 0;
    virtual IGUIElement* getRootGUIElement() = 0;

    // Every add operation takes a null parent as the root; the parent holds the only
    // reference to the result.
    virtual IGUIButton* addButton(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                                  const wchar_t* text = nullptr, const wchar_t* toolTipText = nullptr) = 0;
    virtual IGUIWindow* addWindow(const core::rect<s32>& rectangle, bool modal = false,
                                  const wchar_t* text = nullptr, IGUIElement* parent = nullptr, s32 id = -1) = 0;
    virtual IGUIElement* addModalScreen(IGUIElement* parent) = 0;
    virtual IGUIWindow* addMessageBox(const wchar_t* caption, const wchar_t* text = nullptr, bool modal = true,
                                      s32 flags = 1, IGUIElement* parent = nullptr, s32 id = -1) = 0;
    virtual IGUIScrollBar* addScrollBar(bool horizontal, const core::rect<s32>& rectangle,
                                        IGUIElement* parent = nullptr, s32 id = -1) = 0;
    virtual IGUIImage* addImage(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                                const wchar_t* text = nullptr) = 0;
    virtual IGUIImage* addImage(video::ITexture* texture, core::position2d<s32> position, bool useAlphaChannel = true,
                                IGUIElement* parent = nullptr, s32 id = -1, const wchar_t* text = nullptr) = 0;
    virtual IGUICheckBox* addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                      s32 id = -1, const wchar_t* text = nullptr) = 0;
    virtual IGUIListBox* addListBox(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                                    bool drawBackground = false) = 0;
    virtual IGUIMeshViewer* addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                          s32 id = -1, const wchar_t* text = nullptr) = 0;
    virtual IGUIFileOpenDialog* addFileOpenDialog(const wchar_t* title = nullptr, bool modal = true,
                                                  IGUIElement* parent = nullptr, s32 id = -1) = 0;
    virtual IGUIColorSelectDialog* addColorSelectDialog(const wchar_t* title = nullptr, bool modal = true,
                                                        IGUIElement* parent = nullptr, s32 id = -1) = 0;
    virtual IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border = false,
                                          bool wordWrap = true, IGUIElement* parent = nullptr, s32 id = -1,
                                          bool fillBackground = false) = 0;
    virtual IGUIEditBox* addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border = true,
                                    IGUIElement* parent = nullptr, s32 id = -1) = 0;
    virtual IGUISpinBox* addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle,
                                    IGUIElement* parent = nullptr, s32 id = -1) = 0;
    // A null rectangle covers the screen.
    virtual IGUIInOutFader* addInOutFader(const core::rect<s32>* rectangle = nullptr, IGUIElement* parent = nullptr,
                                          s32 id = -1) = 0;
    virtual IGUITabControl* addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                          bool fillBackground = false, bool border = true, s32 id = -1) = 0;
    virtual IGUITab* addTab(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1) = 0;
    virtual IGUIContextMenu* addContextMenu(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                            s32 id = -1) = 0;
    virtual IGUIContextMenu* addMenu(IGUIElement* parent = nullptr, s32 id = -1) = 0;
    virtual IGUIToolBar* addToolBar(IGUIElement* parent = nullptr, s32 id = -1) = 0;
    virtual IGUIComboBox* addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                      s32 id = -1) = 0;
    virtual IGUITable* addTable(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                                bool drawBackground = false) = 0;

    virtual IGUIElementFactory* getDefaultGUIElementFactory() const = 0;
    virtual void registerGUIElementFactory(IGUIElementFactory* factory) = 0;
    virtual u32 getRegisteredGUIElementFactoryCount() const = 0;
    virtual IGUIElementFactory* getGUIElementFactory(u32 index) const = 0;
    virtual IGUIElement* addGUIElement(const c8* typeName, IGUIElement* parent = nullptr) = 0;

    virtual bool saveGUI(io::IWriteFile* file, IGUIElement* start = nullptr) = 0;
    virtual bool saveGUI(const c8* fileName, IGUIElement* start = nullptr) = 0;
    virtual bool loadGUI(io::IReadFile* file, IGUIElement* parent = nullptr) = 0;
    virtual bool loadGUI(const c8* fileName, IGUIElement* parent = nullptr) = 0;

    virtual void writeGUIElement(io::IXMLWriter* writer, IGUIElement* element) = 0;
    virtual void readGUIElement(io::IXMLReader* reader, IGUIElement* parent) = 0;
};

// The environment of a device; every argument may be null.
IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver,
                                      IOSOperator* op);

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_ENVIRONMENT_H
