// Shared pieces of the GUI tests: a null driver that records 2D drawing, a fixture with an
// environment on it, and helpers that post input events.
#ifndef TARN_TESTS_GUI_GUI_TEST_SUPPORT_H
#define TARN_TESTS_GUI_GUI_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/IOSOperator.h"
#include "engine/core/tarnTimer.h"
#include "engine/gui/IGUIElement.h"
#include "engine/gui/IGUIEnvironment.h"
#include "engine/io/IFileSystem.h"
#include "engine/video/CNullDriver.h"
#include "engine/video/IImage.h"

namespace guitest {

using namespace tarn;

struct SDrawnRectangle
{
    core::rect<s32> Rect;
    video::SColor TopLeft;
    video::SColor BottomRight;
};

struct SDrawnImage
{
    const video::ITexture* Texture;
    core::position2d<s32> Position;
    core::rect<s32> Source;
    video::SColor Color;
};

class CRecordingDriver : public video::CNullDriver
{
public:
    CRecordingDriver(io::IFileSystem* fileSystem, const core::dimension2d<s32>& size) : CNullDriver(fileSystem, size)
    {
        Rectangles.reserve(256);
        Images.reserve(1024);
    }

    void draw2DImage(const video::ITexture* texture, const core::position2d<s32>& destPos,
                     const core::rect<s32>& sourceRect, const core::rect<s32>* clipRect, video::SColor color,
                     bool useAlpha) override
    {
        CNullDriver::draw2DImage(texture, destPos, sourceRect, clipRect, color, useAlpha);
        Images.push_back(SDrawnImage{texture, destPos, sourceRect, color});
    }

    void draw2DRectangle(video::SColor color, const core::rect<s32>& pos, const core::rect<s32>*) override
    {
        Rectangles.push_back(SDrawnRectangle{pos, color, color});
    }

    void draw2DRectangle(const core::rect<s32>& pos, video::SColor leftUp, video::SColor,
                         video::SColor, video::SColor rightDown, const core::rect<s32>*) override
    {
        Rectangles.push_back(SDrawnRectangle{pos, leftUp, rightDown});
    }

    void drawVertexPrimitiveList(const void* vertices, u32 vertexCount, const void* indexList, u32 primitiveCount,
                                 video::E_VERTEX_TYPE vType, video::E_PRIMITIVE_TYPE pType,
                                 video::E_INDEX_TYPE iType) override
    {
        CNullDriver::drawVertexPrimitiveList(vertices, vertexCount, indexList, primitiveCount, vType, pType, iType);
        VertexCounts.push_back(vertexCount);
    }

    void setViewPort(const core::rect<s32>& area) override
    {
        CNullDriver::setViewPort(area);
        ViewPorts.push_back(area);
    }

    using CNullDriver::addTexture;

    // Keeps the image of the last texture made from an image, for its pixels.
    video::ITexture* addTexture(const c8* name, video::IImage* image) override
    {
        if (LastTextureImage)
            LastTextureImage->drop();
        LastTextureImage = image;
        if (image)
            image->grab();
        return CNullDriver::addTexture(name, image);
    }

    ~CRecordingDriver() override
    {
        if (LastTextureImage)
            LastTextureImage->drop();
    }

    void forget()
    {
        Rectangles.clear();
        Images.clear();
        VertexCounts.clear();
        ViewPorts.clear();
    }

    std::vector<SDrawnRectangle> Rectangles;
    std::vector<SDrawnImage> Images;
    std::vector<u32> VertexCounts;
    std::vector<core::rect<s32>> ViewPorts;
    video::IImage* LastTextureImage = nullptr;
};

// An element that records the events it gets and can be told to absorb them.
class CProbeElement : public gui::IGUIElement
{
public:
    CProbeElement(gui::IGUIEnvironment* environment, gui::IGUIElement* parent, const core::rect<s32>& rect, s32 id = -1)
        : IGUIElement(gui::EGUIET_IMAGE, environment, parent, id, rect)
    {
    }

    bool OnEvent(const SEvent& event) override
    {
        Events.push_back(event);
        if (event.EventType == EVENT_GUI && event.GUIEvent.EventType == AbsorbedGUIEvent)
            return true;
        if (event.EventType == EVENT_MOUSE_INPUT && AbsorbMouse)
            return true;
        return IGUIElement::OnEvent(event);
    }

    bool receivedGUIEvent(gui::E_GUI_EVENT_TYPE kind) const
    {
        for (const SEvent& event : Events) {
            if (event.EventType == EVENT_GUI && event.GUIEvent.EventType == kind)
                return true;
        }
        return false;
    }

    std::vector<SEvent> Events;
    s32 AbsorbedGUIEvent = -1;
    bool AbsorbMouse = false;
};

// An OS operator whose clipboard is a string.
class CClipboardOperator : public IOSOperator
{
public:
    const wchar_t* getOperatingSystemVersion() const override { return L"test"; }
    void copyToClipboard(const c8* text) const override
    {
        if (text && *text)
            Clipboard = text;
    }
    const c8* getTextFromClipboard() const override { return Clipboard.c_str(); }
    bool getProcessorSpeedMHz(u32*) const override { return false; }
    bool getSystemMemory(u32*, u32*) const override { return false; }

    mutable std::string Clipboard;
};

inline bool sawLineStarting(const std::vector<std::string>& lines, const std::string& start)
{
    for (const std::string& line : lines) {
        if (line.rfind(start, 0) == 0)
            return true;
    }
    return false;
}

class GUIFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setVirtualTime(0);
        FileSystem = io::createFileSystem();
        Driver = new CRecordingDriver(FileSystem, core::dimension2d<s32>(640, 480));
        Environment = gui::createGUIEnvironment(FileSystem, Driver, Operator);
        Root = Environment->getRootGUIElement();
    }

    void TearDown() override
    {
        Environment->drop();
        Driver->drop();
        FileSystem->drop();
        if (Operator)
            Operator->drop();
    }

    CProbeElement* addProbe(const core::rect<s32>& rect, gui::IGUIElement* parent = nullptr, s32 id = -1)
    {
        CProbeElement* probe = new CProbeElement(Environment, parent ? parent : Root, rect, id);
        probe->drop();
        return probe;
    }

    bool mouse(E_MOUSE_INPUT_EVENT kind, s32 x, s32 y, f32 wheel = 0)
    {
        SEvent event;
        event.EventType = EVENT_MOUSE_INPUT;
        event.MouseInput.X = x;
        event.MouseInput.Y = y;
        event.MouseInput.Wheel = wheel;
        event.MouseInput.Event = kind;
        return Environment->postEventFromUser(event);
    }

    bool key(s32 code, bool shift = false, bool control = false, bool pressed = true, wchar_t character = 0)
    {
        SEvent event;
        event.EventType = EVENT_KEY_INPUT;
        event.KeyInput.Char = static_cast<u16>(character);
        event.KeyInput.Key = code;
        event.KeyInput.PressedDown = pressed;
        event.KeyInput.Shift = shift;
        event.KeyInput.Control = control;
        return Environment->postEventFromUser(event);
    }

    // Set before SetUp to give the environment an OS operator (the fixture drops it).
    IOSOperator* Operator = nullptr;
    io::IFileSystem* FileSystem = nullptr;
    CRecordingDriver* Driver = nullptr;
    gui::IGUIEnvironment* Environment = nullptr;
    gui::IGUIElement* Root = nullptr;
};

// A fixture with a probe element covering the screen as the parent of the controls under
// test: it records what they report.
class FormFixture : public GUIFixture
{
protected:
    void SetUp() override
    {
        GUIFixture::SetUp();
        Form = addProbe(core::rect<s32>(0, 0, 640, 480));
    }

    // The GUI events of a kind the form received.
    s32 count(gui::E_GUI_EVENT_TYPE kind) const
    {
        s32 n = 0;
        for (const SEvent& event : Form->Events)
            n += event.EventType == EVENT_GUI && event.GUIEvent.EventType == kind;
        return n;
    }

    void click(s32 x, s32 y)
    {
        mouse(MOUSE_LEFT_PRESSED, x, y);
        mouse(MOUSE_LEFT_RELEASED, x, y);
    }

    void clickCentre(const gui::IGUIElement* element)
    {
        const core::rect<s32>& box = element->getAbsolutePosition();
        click((box.UpperLeftCorner.X + box.LowerRightCorner.X) / 2,
              (box.UpperLeftCorner.Y + box.LowerRightCorner.Y) / 2);
    }

    CProbeElement* Form = nullptr;
};

} // namespace guitest

#endif // TARN_TESTS_GUI_GUI_TEST_SUPPORT_H
