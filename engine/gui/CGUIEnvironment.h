// The GUI environment; at the same time the root element of the element tree.
#ifndef TARN_GUI_C_GUI_ENVIRONMENT_H
#define TARN_GUI_C_GUI_ENVIRONMENT_H

#include "engine/core/tarnArray.h"
#include "engine/gui/IGUIElement.h"
#include "engine/gui/IGUIEnvironment.h"

namespace tarn {
namespace gui {

class CGUIEnvironment : public IGUIEnvironment, public IGUIElement
{
public:
    CGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver, IOSOperator* op);
    ~CGUIEnvironment() override;

    void drawAll() override;
    bool setFocus(IGUIElement* element) override;
    IGUIElement* getFocus() const override { return Focus; }
    bool removeFocus(IGUIElement* element) override;
    bool hasFocus(IGUIElement* element) const override { return element == Focus; }
    video::IVideoDriver* getVideoDriver() const override { return Driver; }
    io::IFileSystem* getFileSystem() const override { return FileSystem; }
    IOSOperator* getOSOperator() const override { return Operator; }
    void clear() override;
    bool postEventFromUser(const SEvent& event) override;
    void setUserEventReceiver(IEventReceiver* receiver) override { UserReceiver = receiver; }
    IGUISkin* getSkin() const override { return CurrentSkin; }
    void setSkin(IGUISkin* skin) override;
    IGUISkin* createSkin(E_GUI_SKIN_TYPE type) override;
    IGUIFont* getFont(const c8* fileName, bool load = true) override;
    void renameFont(const c8* oldName, const c8* newName) override;
    IGUIFont* getBuiltInFont() const override;
    IGUISpriteBank* getSpriteBank(const c8* fileName) override;
    IGUISpriteBank* addEmptySpriteBank(const c8* name) override;
    IGUIElement* getRootGUIElement() override { return this; }

    IGUIButton* addButton(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                          const wchar_t* text = nullptr, const wchar_t* toolTipText = nullptr) override;
    IGUIWindow* addWindow(const core::rect<s32>& rectangle, bool modal = false, const wchar_t* text = nullptr,
                          IGUIElement* parent = nullptr, s32 id = -1) override;
    IGUIElement* addModalScreen(IGUIElement* parent) override;
    IGUIWindow* addMessageBox(const wchar_t* caption, const wchar_t* text = nullptr, bool modal = true, s32 flags = 1,
                              IGUIElement* parent = nullptr, s32 id = -1) override;
    IGUIScrollBar* addScrollBar(bool horizontal, const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                s32 id = -1) override;
    IGUIImage* addImage(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                        const wchar_t* text = nullptr) override;
    IGUIImage* addImage(video::ITexture* texture, core::position2d<s32> position, bool useAlphaChannel = true,
                        IGUIElement* parent = nullptr, s32 id = -1, const wchar_t* text = nullptr) override;
    IGUICheckBox* addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                              s32 id = -1, const wchar_t* text = nullptr) override;
    IGUIListBox* addListBox(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                            bool drawBackground = false) override;
    IGUIMeshViewer* addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                                  const wchar_t* text = nullptr) override;
    IGUIFileOpenDialog* addFileOpenDialog(const wchar_t* title = nullptr, bool modal = true,
                                          IGUIElement* parent = nullptr, s32 id = -1) override;
    IGUIColorSelectDialog* addColorSelectDialog(const wchar_t* title = nullptr, bool modal = true,
                                                IGUIElement* parent = nullptr, s32 id = -1) override;
    IGUIStaticText* addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border = false,
                                  bool wordWrap = true, IGUIElement* parent = nullptr, s32 id = -1,
                                  bool fillBackground = false) override;
    IGUIEditBox* addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border = true,
                            IGUIElement* parent = nullptr, s32 id = -1) override;
    IGUISpinBox* addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                            s32 id = -1) override;
    IGUIInOutFader* addInOutFader(const core::rect<s32>* rectangle = nullptr, IGUIElement* parent = nullptr,
                                  s32 id = -1) override;
    IGUITabControl* addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                  bool fillBackground = false, bool border = true, s32 id = -1) override;
    IGUITab* addTab(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1) override;
    IGUIContextMenu* addContextMenu(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr,
                                    s32 id = -1) override;
    IGUIContextMenu* addMenu(IGUIElement* parent = nullptr, s32 id = -1) override;
    IGUIToolBar* addToolBar(IGUIElement* parent = nullptr, s32 id = -1) override;
    IGUIComboBox* addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1) override;
    IGUITable* addTable(const core::rect<s32>& rectangle, IGUIElement* parent = nullptr, s32 id = -1,
                        bool drawBackground = false) override;

    IGUIElementFactory* getDefaultGUIElementFactory() const override { return getGUIElementFactory(0); }
    void registerGUIElementFactory(IGUIElementFactory* factory) override;
    u32 getRegisteredGUIElementFactoryCount() const override { return Factories.size(); }
    IGUIElementFactory* getGUIElementFactory(u32 index) const override;
    IGUIElement* addGUIElement(const c8* typeName, IGUIElement* parent = nullptr) override;

    bool saveGUI(io::IWriteFile* file, IGUIElement* start = nullptr) override;
    bool saveGUI(const c8* fileName, IGUIElement* start = nullptr) override;
    bool loadGUI(io::IReadFile* file, IGUIElement* parent = nullptr) override;
    bool loadGUI(const c8* fileName, IGUIElement* parent = nullptr) override;
    void writeGUIElement(io::IXMLWriter* writer, IGUIElement* element) override;
    void readGUIElement(io::IXMLReader* reader, IGUIElement* parent) override;

    // The root element's part.
    bool OnEvent(const SEvent& event) override;
    void OnPostRender(u32 timeMs) override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

    // Deeper "element" nesting in GUI files is skipped.
    static constexpr s32 MaxGUIFileDepth = 256;

private:
    struct SFont
    {
        core::stringc NamedPath;
        IGUIFont* Font;
        bool operator<(const SFont& other) const { return NamedPath < other.NamedPath; }
    };

    struct SSpriteBank
    {
        core::stringc Name;
        IGUISpriteBank* Bank;
        bool operator<(const SSpriteBank& other) const { return Name < other.Name; }
    };

    struct SToolTip
    {
        u32 LastTime;
        u32 LaunchTime;
        IGUIStaticText* Element;
    };

    CGUIEnvironment(const CGUIEnvironment&) = delete;
    CGUIEnvironment& operator=(const CGUIEnvironment&) = delete;

    void loadBuiltInFont();
    // The built-in font's sprite bank when it is a bitmap font.
    IGUISpriteBank* builtInFontSpriteBank() const;
    // A bitmap font from an XML font file; null for any other file.
    IGUIFont* loadXMLFont(const core::stringc& name, const core::stringc& key, const core::stringc& path);
    void updateHoveredElement(core::position2d<s32> mousePos);
    void showToolTip();
    void removeToolTip();
    IGUIElement* getNextElement(bool reverse, bool group);
    // The parent, or the root for null.
    IGUIElement* parentOrRoot(IGUIElement* parent) { return parent ? parent : this; }
    IGUIElement* modalParent(IGUIElement* parent, bool modal);
    void readGUIElement(io::IXMLReader* reader, IGUIElement* parent, s32 depth);
    // The attributes and child elements up to the node's end tag.
    void readElementContent(io::IXMLReader* reader, IGUIElement* node, s32 depth);
    void screenRect(core::rect<s32>& rect) const;

    SToolTip ToolTip;
    core::array<IGUIElementFactory*> Factories;
    core::array<SFont> Fonts;
    core::array<SSpriteBank> Banks;
    video::IVideoDriver* Driver;
    IGUIElement* Hovered;
    IGUIElement* Focus;
    core::position2d<s32> LastHoveredMousePos;
    IGUISkin* CurrentSkin;
    io::IFileSystem* FileSystem;
    IEventReceiver* UserReceiver;
    IOSOperator* Operator;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_ENVIRONMENT_H
