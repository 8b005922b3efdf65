#include "engine/gui/CGUIEnvironment.h"

#include "engine/core/IOSOperator.h"
#include "engine/core/tarnLog.h"
#include "engine/core/tarnTimer.h"
#include "engine/gui/CDefaultGUIElementFactory.h"
#include "engine/gui/CGUIButton.h"
#include "engine/gui/CGUICheckBox.h"
#include "engine/gui/CGUIColorSelectDialog.h"
#include "engine/gui/CGUIComboBox.h"
#include "engine/gui/CGUIContextMenu.h"
#include "engine/gui/CGUIEditBox.h"
#include "engine/gui/CGUIFileOpenDialog.h"
#include "engine/gui/CGUIFont.h"
#include "engine/gui/CGUIImage.h"
#include "engine/gui/CGUIInOutFader.h"
#include "engine/gui/CGUIListBox.h"
#include "engine/gui/CGUIMenu.h"
#include "engine/gui/CGUIMeshViewer.h"
#include "engine/gui/CGUIMessageBox.h"
#include "engine/gui/CGUIModalScreen.h"
#include "engine/gui/CGUIScrollBar.h"
#include "engine/gui/CGUISkin.h"
#include "engine/gui/CGUISpinBox.h"
#include "engine/gui/CGUISpriteBank.h"
#include "engine/gui/CGUIStaticText.h"
#include "engine/gui/CGUITabControl.h"
#include "engine/gui/CGUITable.h"
#include "engine/gui/CGUIToolBar.h"
#include "engine/gui/CGUIWindow.h"
#include "engine/gui/builtInFont.h"
#include "engine/gui/findPathIgnoringCase.h"
#include "engine/io/CAttributes.h"
#include "engine/io/IFileSystem.h"
#include "engine/io/IReadFile.h"
#include "engine/io/IWriteFile.h"
#include "engine/io/IXMLWriter.h"
#include "engine/video/ITexture.h"
#include "engine/video/IVideoDriver.h"

#include <cwchar>

namespace tarn {
namespace gui {

namespace {

const c8* const BuiltInFontName = "#DefaultFont";

template <typename T>
void grabIfSet(T* object)
{
    if (object)
        object->grab();
}

template <typename T>
void dropIfSet(T* object)
{
    if (object)
        object->drop();
}

bool isNamed(io::IXMLReader* reader, const wchar_t* name)
{
    return std::wcscmp(reader->getNodeName(), name) == 0;
}

bool isElementTag(io::IXMLReader* reader)
{
    return isNamed(reader, L"element") || isNamed(reader, L"tarn_gui");
}

// Reads past the end of the current element and everything inside it.
void skipElement(io::IXMLReader* reader)
{
    if (reader->isEmptyElement())
        return;
    s32 depth = 1;
    while (depth > 0 && reader->read()) {
        if (reader->getNodeType() == io::XML_NODE_ELEMENT && !reader->isEmptyElement())
            ++depth;
        else if (reader->getNodeType() == io::XML_NODE_ELEMENT_END)
            --depth;
    }
}

core::stringc lowerCased(const c8* name)
{
    core::stringc key(name ? name : "");
    key.makeLower();
    return key;
}

} // namespace

IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver, IOSOperator* op)
{
    return new CGUIEnvironment(fileSystem, driver, op);
}

CGUIEnvironment::CGUIEnvironment(io::IFileSystem* fileSystem, video::IVideoDriver* driver, IOSOperator* op)
    : IGUIElement(GUI_ELEMENT_ROOT, this, nullptr, 0, core::rect<s32>(0, 0, 0, 0)), ToolTip{0, 1000, nullptr},
      Driver(driver), Hovered(nullptr), Focus(nullptr), CurrentSkin(nullptr), FileSystem(fileSystem),
      UserReceiver(nullptr), Operator(op)
{
    grabIfSet(Driver);
    grabIfSet(FileSystem);
    grabIfSet(Operator);

    core::rect<s32> screen;
    screenRect(screen);
    DesiredRect = RelativeRect = AbsoluteRect = AbsoluteClippingRect = screen;
    setTabGroup(true);

    IGUIElementFactory* factory = new CDefaultGUIElementFactory(this);
    registerGUIElementFactory(factory);
    factory->drop();

    loadBuiltInFont();

    IGUISkin* skin = createSkin(EGST_WINDOWS_METALLIC);
    setSkin(skin);
    skin->drop();
}

CGUIEnvironment::~CGUIEnvironment()
{
    if (Hovered && Hovered != this)
        Hovered->drop();
    dropIfSet(Driver);
    dropIfSet(Focus);
    dropIfSet(ToolTip.Element);
    dropIfSet(FileSystem);
    dropIfSet(Operator);
    dropIfSet(CurrentSkin);
    for (u32 i = 0; i < Banks.size(); ++i)
        Banks[i].Bank->drop();
    for (u32 i = 0; i < Fonts.size(); ++i)
        Fonts[i].Font->drop();
    for (u32 i = 0; i < Factories.size(); ++i)
        Factories[i]->drop();
}

void CGUIEnvironment::screenRect(core::rect<s32>& rect) const
{
    rect = core::rect<s32>(0, 0, 0, 0);
    if (Driver)
        rect.LowerRightCorner = core::position2d<s32>(Driver->getScreenSize().Width, Driver->getScreenSize().Height);
}

// ---- fonts and sprite banks ---------------------------------------------------------------

void CGUIEnvironment::loadBuiltInFont()
{
    const SBuiltInFontImage& image = getBuiltInFontImage();
    io::IReadFile* file = io::createMemoryReadFile(const_cast<u8*>(image.Bytes), static_cast<s32>(image.Size),
                                                   BuiltInFontName, false);
    CGUIFont* font = new CGUIFont(this, BuiltInFontName);
    if (font->load(file)) {
        Fonts.push_back(SFont{BuiltInFontName, font});
    } else {
        logText("Error: Could not load built-in Font. Did you compile without the BMP loader?", LOG_ERROR);
        font->drop();
    }
    file->drop();
}

IGUIFont* CGUIEnvironment::getBuiltInFont() const
{
    return Fonts.size() ? Fonts[0].Font : nullptr;
}

IGUIFont* CGUIEnvironment::getFont(const c8* fileName, bool load)
{
    const core::stringc key = lowerCased(fileName);
    const s32 index = Fonts.binary_search(SFont{key, nullptr});
    if (index >= 0)
        return Fonts[index].Font;
    if (!load)
        return nullptr;

    // Linux file names keep their case: the lower-cased key may name no file on disk.
    core::stringc path = key;
    if (!FileSystem || !FileSystem->existFile(path))
        path = findPathIgnoringCase(key);
    if (path.size() == 0) {
        logTextWithHint("Could not load font because the file does not exist", key.c_str(), LOG_ERROR);
        return nullptr;
    }

    IGUIFont* font = loadXMLFont(fileName ? core::stringc(fileName) : key, key, path);
    if (!font) {
        CGUIFont* imageFont = new CGUIFont(this, key.c_str());
        if (!imageFont->load(path.c_str())) {
            imageFont->drop();
            return nullptr;
        }
        font = imageFont;
    }
    Fonts.push_back(SFont{key, font});
    return font;
}

IGUIFont* CGUIEnvironment::loadXMLFont(const core::stringc& name, const core::stringc& key,
                                       const core::stringc& path)
{
    io::IXMLReader* reader = FileSystem ? FileSystem->createXMLReader(path.c_str()) : nullptr;
    if (!reader)
        return nullptr;

    CGUIFont* font = nullptr;
    while (reader->read()) {
        if (reader->getNodeType() != io::XML_NODE_ELEMENT || !isNamed(reader, L"font"))
            continue;
        const core::stringw type(reader->getAttributeValueSafe(L"type"));
        if (type == L"vector") {
            logTextWithHint("Unable to load font, XML vector fonts are not supported yet", key.c_str(), LOG_ERROR);
        } else if (type == L"bitmap") {
            font = new CGUIFont(this, name.c_str());
            const core::stringc previousDirectory(FileSystem->getWorkingDirectory());
            FileSystem->changeWorkingDirectoryTo(FileSystem->getFileDir(path).c_str());
            if (!font->load(reader)) {
                font->drop();
                font = nullptr;
            }
            FileSystem->changeWorkingDirectoryTo(previousDirectory.c_str());
        }
        break;
    }
    reader->drop();
    return font;
}

void CGUIEnvironment::renameFont(const c8* oldName, const c8* newName)
{
    const core::stringc key = lowerCased(oldName);
    const s32 font = Fonts.binary_search(SFont{key, nullptr});
    if (font >= 0) {
        Fonts[font].NamedPath = newName ? newName : "";
        Fonts.sort();
    }
    const s32 bank = Banks.binary_search(SSpriteBank{key, nullptr});
    if (bank >= 0) {
        Banks[bank].Name = newName ? newName : "";
        Banks.sort();
    }
}

IGUISpriteBank* CGUIEnvironment::getSpriteBank(const c8* fileName)
{
    const core::stringc key = lowerCased(fileName);
    const s32 index = Banks.binary_search(SSpriteBank{key, nullptr});
    if (index >= 0)
        return Banks[index].Bank;
    if (!FileSystem || !FileSystem->existFile(key))
        logTextWithHint("Could not load sprite bank because the file does not exist", fileName ? fileName : "",
                        LOG_ERROR);
    return nullptr;
}

IGUISpriteBank* CGUIEnvironment::addEmptySpriteBank(const c8* name)
{
    const core::stringc bankName(name ? name : "");
    if (Banks.binary_search(SSpriteBank{bankName, nullptr}) >= 0)
        return nullptr;
    IGUISpriteBank* bank = new CGUISpriteBank(this);
    Banks.push_back(SSpriteBank{bankName, bank});
    return bank;
}

// ---- skin -----------------------------------------------------------------------------------

void CGUIEnvironment::setSkin(IGUISkin* skin)
{
    if (CurrentSkin == skin)
        return;
    dropIfSet(CurrentSkin);
    CurrentSkin = skin;
    grabIfSet(CurrentSkin);
}

IGUISkin* CGUIEnvironment::createSkin(E_GUI_SKIN_TYPE type)
{
    IGUISkin* skin = new CGUISkin(type, Driver);
    skin->setFont(getBuiltInFont());
    skin->setSpriteBank(builtInFontSpriteBank());
    return skin;
}

IGUISpriteBank* CGUIEnvironment::builtInFontSpriteBank() const
{
    IGUIFont* font = getBuiltInFont();
    return font && font->getType() == EGFT_BITMAP ? static_cast<IGUIFontBitmap*>(font)->getSpriteBank() : nullptr;
}

// ---- focus, hovering and tool tips --------------------------------------------------------

bool CGUIEnvironment::setFocus(IGUIElement* element)
{
    if (element == Focus)
        return false;
    if (element == this)
        element = nullptr;
    grabIfSet(element);

    if (Focus && Focus->OnEvent(makeGUIEvent(Focus, element, GUI_EVENT_FOCUS_LOST))) {
        dropIfSet(element);
        return false;
    }
    if (element && element->OnEvent(makeGUIEvent(element, Focus, GUI_EVENT_FOCUSED))) {
        dropIfSet(element);
        return false;
    }
    dropIfSet(Focus);
    Focus = element;
    return true;
}

bool CGUIEnvironment::removeFocus(IGUIElement* element)
{
    if (Focus && Focus == element && Focus->OnEvent(makeGUIEvent(Focus, nullptr, GUI_EVENT_FOCUS_LOST)))
        return false;
    dropIfSet(Focus);
    Focus = nullptr;
    return true;
}

void CGUIEnvironment::clear()
{
    dropIfSet(Focus);
    Focus = nullptr;
    if (Hovered && Hovered != this)
        Hovered->drop();
    Hovered = nullptr;
    while (!Children.empty())
        (*Children.getLast())->remove();
}

void CGUIEnvironment::removeToolTip()
{
    ToolTip.Element->remove();
    ToolTip.Element->drop();
    ToolTip.Element = nullptr;
}

void CGUIEnvironment::updateHoveredElement(core::position2d<s32> mousePos)
{
    LastHoveredMousePos = mousePos;
    IGUIElement* previous = Hovered;
    Hovered = getElementFromPoint(mousePos);

    if (Hovered) {
        const u32 now = getVirtualTime();
        if (Hovered != this)
            Hovered->grab();
        if (Hovered != previous) {
            if (previous)
                previous->OnEvent(makeGUIEvent(previous, nullptr, GUI_EVENT_LEFT));
            if (ToolTip.Element) {
                removeToolTip();
                ToolTip.LastTime += 500;
            } else if (now - ToolTip.LastTime < ToolTip.LastTime) {
                ToolTip.LastTime += 500;
            } else {
                ToolTip.LastTime = now;
            }
            Hovered->OnEvent(makeGUIEvent(Hovered, nullptr, GUI_EVENT_HOVERED));
        }
    }
    if (previous && previous != this)
        previous->drop();
}

void CGUIEnvironment::showToolTip()
{
    IGUIFont* font = CurrentSkin->getFont(EGDF_TOOLTIP);
    const core::stringw& text = Hovered->getToolTipText();
    const core::dimension2d<s32> size = font->getDimension(text.c_str());
    const s32 width = size.Width + 2 * CurrentSkin->getSize(EGDS_TEXT_DISTANCE_X);
    const s32 height = size.Height + 2 * CurrentSkin->getSize(EGDS_TEXT_DISTANCE_Y);

    core::rect<s32> box(LastHoveredMousePos.X, LastHoveredMousePos.Y - height - 1, 0, 0);
    box.LowerRightCorner = core::position2d<s32>(box.UpperLeftCorner.X + width, box.UpperLeftCorner.Y + height - 1);
    box.constrainTo(getAbsolutePosition());

    ToolTip.Element = addStaticText(text.c_str(), box, true, true, this, -1, true);
    ToolTip.Element->setOverrideColor(CurrentSkin->getColor(EGDC_TOOLTIP));
    ToolTip.Element->setBackgroundColor(CurrentSkin->getColor(EGDC_TOOLTIP_BACKGROUND));
    ToolTip.Element->setOverrideFont(font);
    ToolTip.Element->setSubElement(true);
    ToolTip.Element->grab();

    core::rect<s32> fitted = ToolTip.Element->getRelativePosition();
    fitted.LowerRightCorner.Y = fitted.UpperLeftCorner.Y + ToolTip.Element->getTextHeight();
    ToolTip.Element->setRelativePosition(fitted);
}

void CGUIEnvironment::OnPostRender(u32 timeMs)
{
    if (timeMs - ToolTip.LastTime >= ToolTip.LaunchTime && Hovered && Hovered != this && !ToolTip.Element &&
        Hovered->getToolTipText().size() && CurrentSkin && CurrentSkin->getFont(EGDF_TOOLTIP))
        showToolTip();
    IGUIElement::OnPostRender(timeMs);
}

void CGUIEnvironment::drawAll()
{
    if (Driver) {
        const core::dimension2d<s32>& screen = Driver->getScreenSize();
        const core::position2d<s32> screenCorner(screen.Width, screen.Height);
        if (AbsoluteRect.LowerRightCorner != screenCorner) {
            DesiredRect.LowerRightCorner = screenCorner;
            AbsoluteClippingRect = DesiredRect;
            AbsoluteRect = DesiredRect;
            updateAbsolutePosition();
        }
    }
    if (ToolTip.Element)
        bringToFront(ToolTip.Element);
    draw();
    OnPostRender(getVirtualTime());
}

// ---- events -------------------------------------------------------------------------------

bool CGUIEnvironment::postEventFromUser(const SEvent& event)
{
    switch (event.EventType) {
    case EVENT_MOUSE_INPUT: {
        updateHoveredElement(core::position2d<s32>(event.MouseInput.X, event.MouseInput.Y));
        if (event.MouseInput.Event == MOUSE_LEFT_PRESSED && ((Hovered && Hovered != Focus) || !Focus))
            setFocus(Hovered);
        if (Focus)
            return Focus->OnEvent(event);
        return Hovered && Hovered->OnEvent(event);
    }
    case EVENT_KEY_INPUT: {
        if (event.KeyInput.PressedDown && event.KeyInput.Key == KEY_TAB) {
            IGUIElement* next = getNextElement(event.KeyInput.Shift, event.KeyInput.Control);
            if (next && next != Focus && setFocus(next))
                return true;
        }
        return Focus && Focus->OnEvent(event);
    }
    default:
        return false;
    }
}

IGUIElement* CGUIEnvironment::getNextElement(bool reverse, bool group)
{
    IGUIElement* tabGroup = Focus ? Focus->getTabGroup() : nullptr;
    s32 startOrder = -1;
    IGUIElement* start = this;
    if (group) {
        if (tabGroup)
            startOrder = tabGroup->getTabOrder();
    } else {
        if (Focus && !Focus->isTabGroup()) {
            IGUIElement* ordered = Focus;
            while (ordered && ordered->getTabOrder() == -1)
                ordered = ordered->getParent();
            startOrder = ordered ? ordered->getTabOrder() : -1;
        }
        if (tabGroup)
            start = tabGroup;
    }

    IGUIElement* first = nullptr;
    IGUIElement* closest = nullptr;
    start->getNextElement(startOrder, reverse, group, first, closest);
    if (closest)
        return closest;
    if (first)
        return first;
    return group ? this : nullptr;
}

bool CGUIEnvironment::OnEvent(const SEvent& event)
{
    if (!UserReceiver || event.EventType == EVENT_MOUSE_INPUT || event.EventType == EVENT_KEY_INPUT)
        return false;
    if (event.EventType == EVENT_GUI && event.GUIEvent.Caller == this)
        return false;
    return UserReceiver->OnEvent(event);
}

// ---- element factories ----------------------------------------------------------------------

void CGUIEnvironment::registerGUIElementFactory(IGUIElementFactory* factory)
{
    if (!factory)
        return;
    factory->grab();
    Factories.push_back(factory);
}

IGUIElementFactory* CGUIEnvironment::getGUIElementFactory(u32 index) const
{
    return index < Factories.size() ? Factories[index] : nullptr;
}

IGUIElement* CGUIEnvironment::addGUIElement(const c8* typeName, IGUIElement* parent)
{
    for (u32 i = 0; i < Factories.size(); ++i) {
        if (IGUIElement* element = Factories[i]->addGUIElement(typeName, parentOrRoot(parent)))
            return element;
    }
    return nullptr;
}

// ---- add operations ---------------------------------------------------------------------------

IGUIElement* CGUIEnvironment::modalParent(IGUIElement* parent, bool modal)
{
    parent = parentOrRoot(parent);
    return modal ? addModalScreen(parent) : parent;
}

IGUIStaticText* CGUIEnvironment::addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border,
                                               bool wordWrap, IGUIElement* parent, s32 id, bool fillBackground)
{
    IGUIStaticText* element =
        new CGUIStaticText(text, border, this, parentOrRoot(parent), id, rectangle, fillBackground);
    element->setWordWrap(wordWrap);
    element->drop();
    return element;
}

IGUIButton* CGUIEnvironment::addButton(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                       const wchar_t* text, const wchar_t* toolTipText)
{
    IGUIButton* button = new CGUIButton(this, parentOrRoot(parent), id, rectangle);
    if (text)
        button->setText(text);
    if (toolTipText)
        button->setToolTipText(toolTipText);
    button->drop();
    return button;
}

IGUIScrollBar* CGUIEnvironment::addScrollBar(bool horizontal, const core::rect<s32>& rectangle, IGUIElement* parent,
                                             s32 id)
{
    IGUIScrollBar* bar = new CGUIScrollBar(horizontal, this, parentOrRoot(parent), id, rectangle);
    bar->drop();
    return bar;
}

IGUIListBox* CGUIEnvironment::addListBox(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                         bool drawBackground)
{
    IGUIListBox* list = new CGUIListBox(this, parentOrRoot(parent), id, rectangle, true, drawBackground, false);
    if (CurrentSkin && CurrentSkin->getSpriteBank())
        list->setSpriteBank(CurrentSkin->getSpriteBank());
    else
        list->setSpriteBank(builtInFontSpriteBank());
    list->drop();
    return list;
}

IGUICheckBox* CGUIEnvironment::addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent,
                                           s32 id, const wchar_t* text)
{
    IGUICheckBox* box = new CGUICheckBox(checked, this, parentOrRoot(parent), id, rectangle);
    if (text)
        box->setText(text);
    box->drop();
    return box;
}

IGUIEditBox* CGUIEnvironment::addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border,
                                         IGUIElement* parent, s32 id)
{
    IGUIEditBox* box = new CGUIEditBox(text, border, this, parentOrRoot(parent), id, rectangle);
    box->drop();
    return box;
}

IGUISpinBox* CGUIEnvironment::addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle, IGUIElement* parent,
                                         s32 id)
{
    IGUISpinBox* box = new CGUISpinBox(text, this, parentOrRoot(parent), id, rectangle);
    box->drop();
    return box;
}

IGUIComboBox* CGUIEnvironment::addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id)
{
    IGUIComboBox* box = new CGUIComboBox(this, parentOrRoot(parent), id, rectangle);
    box->drop();
    return box;
}

IGUIElement* CGUIEnvironment::addModalScreen(IGUIElement* parent)
{
    IGUIElement* screen = new CGUIModalScreen(this, parentOrRoot(parent), -1);
    screen->drop();
    return screen;
}

IGUIImage* CGUIEnvironment::addImage(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                     const wchar_t* text)
{
    IGUIImage* image = new CGUIImage(this, parentOrRoot(parent), id, rectangle);
    if (text)
        image->setText(text);
    image->drop();
    return image;
}

IGUIImage* CGUIEnvironment::addImage(video::ITexture* texture, core::position2d<s32> position, bool useAlphaChannel,
                                     IGUIElement* parent, s32 id, const wchar_t* text)
{
    const core::dimension2d<s32> size = texture ? texture->getOriginalSize() : core::dimension2d<s32>(0, 0);
    IGUIImage* image = addImage(core::rect<s32>(position, size), parent, id, text);
    if (useAlphaChannel)
        image->setUseAlphaChannel(true);
    if (texture)
        image->setImage(texture);
    return image;
}

IGUIMeshViewer* CGUIEnvironment::addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                               const wchar_t* text)
{
    IGUIMeshViewer* viewer = new CGUIMeshViewer(this, parentOrRoot(parent), id, rectangle);
    if (text)
        viewer->setText(text);
    viewer->drop();
    return viewer;
}

IGUIInOutFader* CGUIEnvironment::addInOutFader(const core::rect<s32>* rectangle, IGUIElement* parent, s32 id)
{
    const core::rect<s32> screen(core::position2d<s32>(0, 0),
                                 Driver ? Driver->getScreenSize() : core::dimension2d<s32>(0, 0));
    IGUIInOutFader* fader = new CGUIInOutFader(this, parentOrRoot(parent), id, rectangle ? *rectangle : screen);
    fader->drop();
    return fader;
}

IGUIWindow* CGUIEnvironment::addWindow(const core::rect<s32>& rectangle, bool modal, const wchar_t* text,
                                       IGUIElement* parent, s32 id)
{
    IGUIWindow* window = new CGUIWindow(this, modalParent(parent, modal), id, rectangle);
    if (text)
        window->setText(text);
    window->drop();
    return window;
}

IGUIWindow* CGUIEnvironment::addMessageBox(const wchar_t* caption, const wchar_t* text, bool modal, s32 flags,
                                           IGUIElement* parent, s32 id)
{
    if (!CurrentSkin)
        return nullptr;
    parent = parentOrRoot(parent);
    const core::rect<s32>& area = parent->getAbsolutePosition();
    const s32 width = CurrentSkin->getSize(EGDS_MESSAGE_BOX_WIDTH);
    const s32 height = CurrentSkin->getSize(EGDS_MESSAGE_BOX_HEIGHT);
    const core::position2d<s32> corner((area.getWidth() - width) / 2, (area.getHeight() - height) / 2);
    const core::rect<s32> rectangle(corner, core::dimension2d<s32>(width, height));
    IGUIWindow* box = new CGUIMessageBox(this, caption, text, flags, modalParent(parent, modal), id, rectangle);
    box->drop();
    return box;
}

IGUIFileOpenDialog* CGUIEnvironment::addFileOpenDialog(const wchar_t* title, bool modal, IGUIElement* parent,
                                                      s32 id)
{
    IGUIFileOpenDialog* dialog = new CGUIFileOpenDialog(title, this, modalParent(parent, modal), id);
    dialog->drop();
    return dialog;
}

IGUIColorSelectDialog* CGUIEnvironment::addColorSelectDialog(const wchar_t* title, bool modal, IGUIElement* parent,
                                                            s32 id)
{
    IGUIColorSelectDialog* dialog = new CGUIColorSelectDialog(title, this, modalParent(parent, modal), id);
    dialog->drop();
    return dialog;
}

IGUITabControl* CGUIEnvironment::addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent,
                                               bool fillBackground, bool border, s32 id)
{
    IGUITabControl* control = new CGUITabControl(this, parentOrRoot(parent), rectangle, fillBackground, border, id);
    control->drop();
    return control;
}

IGUITab* CGUIEnvironment::addTab(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id)
{
    IGUITab* tab = new CGUITab(-1, this, parentOrRoot(parent), rectangle, id);
    tab->drop();
    return tab;
}

IGUIContextMenu* CGUIEnvironment::addContextMenu(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id)
{
    IGUIContextMenu* menu = new CGUIContextMenu(this, parentOrRoot(parent), id, rectangle, true, true);
    menu->drop();
    return menu;
}

IGUIContextMenu* CGUIEnvironment::addMenu(IGUIElement* parent, s32 id)
{
    parent = parentOrRoot(parent);
    const core::rect<s32>& area = parent->getAbsolutePosition();
    const core::rect<s32> rectangle(0, 0, area.getWidth(), area.getHeight());
    IGUIContextMenu* menu = new CGUIMenu(this, parent, id, rectangle);
    menu->drop();
    return menu;
}

IGUIToolBar* CGUIEnvironment::addToolBar(IGUIElement* parent, s32 id)
{
    IGUIToolBar* bar = new CGUIToolBar(this, parentOrRoot(parent), id, core::rect<s32>(0, 0, 10, 10));
    bar->drop();
    return bar;
}

IGUITable* CGUIEnvironment::addTable(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                     bool drawBackground)
{
    IGUITable* table = new CGUITable(this, parentOrRoot(parent), id, rectangle, true, drawBackground, false);
    table->drop();
    return table;
}

// ---- GUI files -------------------------------------------------------------------------------

bool CGUIEnvironment::saveGUI(io::IWriteFile* file, IGUIElement* start)
{
    io::IXMLWriter* writer = file && FileSystem ? FileSystem->createXMLWriter(file) : nullptr;
    if (!writer)
        return false;
    writer->writeXMLHeader();
    writeGUIElement(writer, start ? start : this);
    writer->drop();
    return true;
}

bool CGUIEnvironment::saveGUI(const c8* fileName, IGUIElement* start)
{
    io::IWriteFile* file = FileSystem ? FileSystem->createAndWriteFile(fileName, false) : nullptr;
    if (!file)
        return false;
    const bool saved = saveGUI(file, start);
    file->drop();
    return saved;
}

bool CGUIEnvironment::loadGUI(io::IReadFile* file, IGUIElement* parent)
{
    if (!file) {
        logText("Unable to open GUI file", LOG_ERROR);
        return false;
    }
    io::IXMLReader* reader = FileSystem ? FileSystem->createXMLReader(file) : nullptr;
    if (!reader) {
        logTextWithHint("GUI is not a valid XML file", file->getFileName(), LOG_ERROR);
        return false;
    }
    while (reader->read())
        readGUIElement(reader, parent);
    reader->drop();
    return true;
}

bool CGUIEnvironment::loadGUI(const c8* fileName, IGUIElement* parent)
{
    io::IReadFile* file = FileSystem ? FileSystem->createAndOpenFile(fileName) : nullptr;
    if (!file) {
        logTextWithHint("Unable to open gui file", fileName ? fileName : "", LOG_ERROR);
        return false;
    }
    const bool loaded = loadGUI(file, parent);
    file->drop();
    return loaded;
}

void CGUIEnvironment::writeGUIElement(io::IXMLWriter* writer, IGUIElement* element)
{
    if (!writer || !element)
        return;
    io::IAttributes* attributes = new io::CAttributes(nullptr);
    element->serializeAttributes(attributes);

    const bool written = attributes->getAttributeCount() != 0;
    const wchar_t* tag = element == this ? L"tarn_gui" : L"element";
    if (written) {
        const core::stringw typeName(element->getTypeName());
        if (element == this)
            writer->writeElement(tag, false);
        else
            writer->writeElement(tag, false, L"type", typeName.c_str());
        writer->writeLineBreak();
        writer->writeLineBreak();
        attributes->write(writer);
        writer->writeLineBreak();
    }
    for (IGUIElement* child : element->getChildren()) {
        if (!child->isSubElement())
            writeGUIElement(writer, child);
    }
    if (written) {
        writer->writeClosingTag(tag);
        writer->writeLineBreak();
        writer->writeLineBreak();
    }
    attributes->drop();
}

void CGUIEnvironment::readGUIElement(io::IXMLReader* reader, IGUIElement* parent)
{
    readGUIElement(reader, parent, 0);
}

void CGUIEnvironment::readGUIElement(io::IXMLReader* reader, IGUIElement* parent, s32 depth)
{
    if (!reader)
        return;
    const io::E_XML_NODE_TYPE type = reader->getNodeType();
    if (type == io::XML_NODE_NONE || type == io::XML_NODE_ELEMENT_END || type == io::XML_NODE_UNKNOWN)
        return;

    IGUIElement* node = nullptr;
    if (!parent && isNamed(reader, L"tarn_gui")) {
        node = this;
    } else if (isNamed(reader, L"element")) {
        const core::stringc typeName(reader->getAttributeValueSafe(L"type"));
        node = addGUIElement(typeName.c_str(), parent);
        if (!node)
            logTextWithHint("Could not create GUI element of unknown type", typeName.c_str(), LOG_INFORMATION);
    }
    if (type == io::XML_NODE_ELEMENT && reader->isEmptyElement())
        return;

    // An element read may close another one (a context menu closes when a later element
    // takes the focus): the node stays alive until its content is read.
    if (node)
        node->grab();
    readElementContent(reader, node, depth);
    if (node)
        node->drop();
}

void CGUIEnvironment::readElementContent(io::IXMLReader* reader, IGUIElement* node, s32 depth)
{
    while (reader->read()) {
        const io::E_XML_NODE_TYPE nodeType = reader->getNodeType();
        if (nodeType == io::XML_NODE_ELEMENT_END && isElementTag(reader))
            return;
        if (nodeType != io::XML_NODE_ELEMENT)
            continue;
        if (isNamed(reader, L"attributes")) {
            io::IAttributes* attributes = new io::CAttributes(Driver);
            attributes->read(reader, true);
            if (node)
                node->deserializeAttributes(attributes);
            attributes->drop();
        } else if (isElementTag(reader)) {
            if (depth + 1 < MaxGUIFileDepth)
                readGUIElement(reader, node, depth + 1);
            else
                skipElement(reader);
        } else {
            const core::stringc name(reader->getNodeName());
            logTextWithHint("Found unknown element in tarnwick GUI file", name.c_str(), LOG_INFORMATION);
            skipElement(reader);
        }
    }
}

// ---- attributes ---------------------------------------------------------------------------------

void CGUIEnvironment::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    if (!CurrentSkin)
        return;
    out->addEnum("Skin", CurrentSkin->getType(), GUISkinTypeNames);
    CurrentSkin->serializeAttributes(out, options);
}

void CGUIEnvironment::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    if (in->existsAttribute("Skin")) {
        const E_GUI_SKIN_TYPE type = static_cast<E_GUI_SKIN_TYPE>(in->getAttributeAsEnumeration("Skin", GUISkinTypeNames));
        if (!CurrentSkin || CurrentSkin->getType() != type) {
            IGUISkin* skin = createSkin(type);
            setSkin(skin);
            skin->drop();
        }
    }
    if (CurrentSkin)
        CurrentSkin->deserializeAttributes(in, options);

    core::rect<s32> screen;
    screenRect(screen);
    RelativeRect = AbsoluteRect = screen;
}

} // namespace gui
} // namespace tarn
