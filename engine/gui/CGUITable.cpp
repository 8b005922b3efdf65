#include "engine/gui/CGUITable.h"

#include "engine/gui/IGUIEnvironment.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUIScrollBar.h"
#include "engine/gui/IGUISkin.h"
#include "engine/gui/heldReference.h"
#include "engine/io/IAttributes.h"
#include "engine/video/IVideoDriver.h"

#include <algorithm>
#include <utility>

namespace tarn {
namespace gui {

namespace {

// Paddings and column widths are limited so that no position computation can overflow.
const s32 MaxCellPadding = 1024;
const s32 MaxColumnWidth = 65535;
const s64 MaxTotalSize = 1 << 30;

core::stringc columnKey(u32 column, const c8* suffix)
{
    core::stringc key("Column");
    key += static_cast<int>(column);
    key += suffix;
    return key;
}

core::stringc cellKey(u32 row, u32 column, const c8* suffix)
{
    core::stringc key("Row");
    key += static_cast<int>(row);
    key += "cell";
    key += static_cast<int>(column);
    key += suffix;
    return key;
}

// Unsigned 16-bit character order; a prefix comes first.
bool isLess(const core::stringw& a, const core::stringw& b)
{
    const u32 shorter = core::min_(a.size(), b.size());
    for (u32 i = 0; i < shorter; ++i) {
        const u16 left = static_cast<u16>(a[i]);
        const u16 right = static_cast<u16>(b[i]);
        if (left != right)
            return left < right;
    }
    return a.size() < b.size();
}

// A row's place in an ordering, with the first characters of its text inline: most
// comparisons end there, in one array, instead of reaching the texts all over the heap.
struct SOrderKey
{
    u64 Head;   // characters 0 to 3 as 16-bit codes, the first highest; 0 past the end
    u64 Follow; // characters 4 to 7 alike
    u32 Length;
    u32 Row;
};

const u32 InlineCharacters = 8;

u64 packedCharacters(const core::stringw& text, u32 first)
{
    u64 packed = 0;
    for (u32 i = first; i < first + 4; ++i)
        packed = packed << 16 | (i < text.size() ? static_cast<u16>(text[i]) : 0u);
    return packed;
}

SOrderKey orderKey(const core::stringw& text, u32 row)
{
    return {packedCharacters(text, 0), packedCharacters(text, 4), text.size(), row};
}

// The inline characters decide unless both texts are longer and agree in them.
bool headsDecide(const SOrderKey& a, const SOrderKey& b)
{
    return a.Head != b.Head || a.Follow != b.Follow || a.Length <= InlineCharacters || b.Length <= InlineCharacters;
}

// isLess for keys whose heads decide: with equal heads the shorter text is a prefix of the other.
bool headsLess(const SOrderKey& a, const SOrderKey& b)
{
    if (a.Head != b.Head)
        return a.Head < b.Head;
    if (a.Follow != b.Follow)
        return a.Follow < b.Follow;
    return a.Length < b.Length;
}

// A stable sort that only checks keys already in order, as after a repeated header click;
// false for those.
template <typename Less> bool sortUnlessOrdered(std::vector<SOrderKey>& keys, const Less& less)
{
    if (std::is_sorted(keys.begin(), keys.end(), less))
        return false;
    std::stable_sort(keys.begin(), keys.end(), less);
    return true;
}

// A count from a file: each counted entry has its own attribute, so a count beyond the
// attribute count is refused, as is a negative one.
u32 acceptedCount(io::IAttributes* in, const c8* name)
{
    const s32 count = in->getAttributeAsInt(name);
    return count > 0 && static_cast<u32>(count) <= in->getAttributeCount() ? static_cast<u32>(count) : 0;
}

} // namespace

CGUITable::CGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
                     bool clip, bool drawBack, bool moveOverSelect)
    : IGUITable(environment, parent, id, rectangle), Font(nullptr), VerticalScrollBar(nullptr),
      HorizontalScrollBar(nullptr), Clip(clip), DrawBack(drawBack), MoveOverSelect(moveOverSelect), Selecting(false),
      CurrentResizedColumn(-1), ResizeStart(0), ResizableColumns(true), ItemHeight(0), TotalItemHeight(0),
      TotalItemWidth(0), Selected(-1), CellHeightPadding(2), CellWidthPadding(5), ActiveColumn(-1),
      CurrentOrdering(ETO_NONE), DrawFlags(TABLE_DRAW_ROW_LINES | TABLE_DRAW_COLUMN_LINES | TABLE_DRAW_ACTIVE_ROW)
{
    for (bool horizontal : {false, true}) {
        IGUIScrollBar* bar = Environment->addScrollBar(horizontal, core::rect<s32>(0, 0, 100, 100), this, -1);
        bar->grab();
        bar->setNotClipped(false);
        bar->setSubElement(true);
        (horizontal ? HorizontalScrollBar : VerticalScrollBar) = bar;
    }
    refreshControls();
}

CGUITable::~CGUITable()
{
    VerticalScrollBar->drop();
    HorizontalScrollBar->drop();
    if (Font)
        Font->drop();
}

// ---- columns ----------------------------------------------------------------------------------

s32 CGUITable::textWidth(const wchar_t* text) const
{
    return Font ? Font->getDimension(text).Width : 0;
}

void CGUITable::addColumn(const wchar_t* caption, s32 columnIndex)
{
    Column column;
    column.Name = caption ? caption : L"";
    column.Width = textWidth(column.Name.c_str()) + 2 * CellWidthPadding + 15;
    if (IGUISkin* skin = Environment->getSkin())
        column.TextColor = skin->getColor(EGDC_BUTTON_TEXT);

    if (columnIndex < 0 || columnIndex >= getColumnCount()) {
        Columns.push_back(column);
        for (u32 i = 0; i < Rows.size(); ++i)
            Rows[i].Items.push_back(Cell());
    } else {
        Columns.insert(column, static_cast<u32>(columnIndex));
        for (u32 i = 0; i < Rows.size(); ++i)
            Rows[i].Items.insert(Rows[i].Items.begin() + columnIndex, Cell());
    }
    if (ActiveColumn == -1)
        ActiveColumn = 0;
    recalculateWidths();
}

void CGUITable::removeColumn(u32 columnIndex)
{
    if (columnIndex < Columns.size()) {
        Columns.erase(columnIndex);
        for (u32 i = 0; i < Rows.size(); ++i)
            Rows[i].Items.erase(Rows[i].Items.begin() + columnIndex);
        if (ActiveColumn >= static_cast<s32>(columnIndex))
            ActiveColumn = Columns.empty() ? -1 : 0;
    }
    recalculateWidths();
}

void CGUITable::setColumnWidth(u32 columnIndex, u32 width)
{
    if (columnIndex < Columns.size()) {
        Column& column = Columns[columnIndex];
        const u32 narrowest = static_cast<u32>(textWidth(column.Name.c_str()) + 2 * CellWidthPadding);
        column.Width = static_cast<s32>(core::min_(core::max_(width, narrowest), static_cast<u32>(MaxColumnWidth)));
        for (u32 i = 0; i < Rows.size(); ++i)
            breakText(Rows[i].Items[columnIndex], column.Width);
    }
    recalculateWidths();
}

void CGUITable::setColumnOrdering(u32 columnIndex, E_TABLE_COLUMN_ORDERING mode)
{
    if (columnIndex < Columns.size())
        Columns[columnIndex].OrderingMode = mode;
}

bool CGUITable::setActiveColumn(s32 columnIndex, bool doOrder)
{
    if (columnIndex < 0 || columnIndex >= getColumnCount())
        return false;
    const bool changed = ActiveColumn != columnIndex;
    ActiveColumn = columnIndex;
    if (doOrder) {
        switch (Columns[static_cast<u32>(ActiveColumn)].OrderingMode) {
        case ETCO_CUSTOM:
            CurrentOrdering = ETO_NONE;
            sendToParent(GUI_EVENT_TABLE_HEADER_CHANGED);
            break;
        case ETCO_ASCEND:
            CurrentOrdering = ETO_ASCENDING;
            break;
        case ETCO_DESCEND:
            CurrentOrdering = ETO_DESCENDING;
            break;
        case ETCO_ASCEND_DESCEND:
            CurrentOrdering = CurrentOrdering == ETO_ASCENDING ? ETO_DESCENDING : ETO_ASCENDING;
            break;
        default:
            CurrentOrdering = ETO_NONE;
            break;
        }
        orderRows(ActiveColumn, CurrentOrdering);
    }
    if (changed)
        sendToParent(GUI_EVENT_TABLE_HEADER_CHANGED);
    return true;
}

void CGUITable::sendToParent(E_GUI_EVENT_TYPE kind)
{
    if (Parent)
        Parent->OnEvent(makeGUIEvent(this, nullptr, kind));
}

// ---- rows and cells ---------------------------------------------------------------------------

CGUITable::Row CGUITable::emptyRow() const
{
    Row row;
    row.Items.resize(Columns.size());
    return row;
}

void CGUITable::addRow(u32 rowIndex)
{
    if (rowIndex > Rows.size())
        return;
    if (rowIndex == Rows.size())
        Rows.push_back(emptyRow());
    else
        Rows.insert(Rows.begin() + rowIndex, emptyRow());
    recalculateHeights();
}

void CGUITable::removeRow(u32 rowIndex)
{
    if (rowIndex >= Rows.size())
        return;
    Rows.erase(Rows.begin() + rowIndex);
    if (Selected > getRowCount() - 1)
        Selected = getRowCount() - 1;
    recalculateHeights();
}

void CGUITable::clearRows()
{
    Rows.clear();
    VerticalScrollBar->setPos(0);
    recalculateHeights();
}

void CGUITable::clear()
{
    Rows.clear();
    Columns.clear();
    VerticalScrollBar->setPos(0);
    HorizontalScrollBar->setPos(0);
    recalculateHeights();
    recalculateWidths();
}

void CGUITable::swapRows(u32 rowIndexA, u32 rowIndexB)
{
    if (rowIndexA >= Rows.size() || rowIndexB >= Rows.size())
        return;
    std::swap(Rows[rowIndexA], Rows[rowIndexB]);
    if (Selected == static_cast<s32>(rowIndexA))
        Selected = static_cast<s32>(rowIndexB);
    else if (Selected == static_cast<s32>(rowIndexB))
        Selected = static_cast<s32>(rowIndexA);
}

std::vector<u32> CGUITable::rowOrder(u32 column, E_TABLE_ORDERING mode) const
{
    std::vector<SOrderKey> keys;
    keys.reserve(Rows.size());
    for (u32 i = 0; i < Rows.size(); ++i)
        keys.push_back(orderKey(Rows[i].Items[column].Text, i));
    const auto less = [this, column](const SOrderKey& a, const SOrderKey& b) {
        if (headsDecide(a, b))
            return headsLess(a, b);
        return isLess(Rows[a.Row].Items[column].Text, Rows[b.Row].Items[column].Text);
    };
    const auto greater = [&less](const SOrderKey& a, const SOrderKey& b) { return less(b, a); };
    const bool moved = mode == ETO_ASCENDING ? sortUnlessOrdered(keys, less) : sortUnlessOrdered(keys, greater);
    std::vector<u32> order;
    if (!moved)
        return order;
    order.reserve(keys.size());
    for (const SOrderKey& key : keys)
        order.push_back(key.Row);
    return order;
}

void CGUITable::orderRows(s32 columnIndex, E_TABLE_ORDERING mode)
{
    if (columnIndex == -1)
        columnIndex = ActiveColumn;
    // Only the two orders sort: "none" and a value outside the enumeration leave the rows.
    const bool sorting = mode == ETO_ASCENDING || mode == ETO_DESCENDING;
    if (columnIndex < 0 || columnIndex >= getColumnCount() || !sorting || Rows.size() < 2)
        return;
    const std::vector<u32> order = rowOrder(static_cast<u32>(columnIndex), mode);
    if (order.empty())
        return;
    std::deque<Row> ordered;
    s32 selected = Selected;
    for (u32 i = 0; i < order.size(); ++i) {
        ordered.push_back(std::move(Rows[order[i]]));
        if (static_cast<s32>(order[i]) == Selected)
            selected = static_cast<s32>(i);
    }
    Rows.swap(ordered);
    Selected = selected;
}

CGUITable::Cell* CGUITable::cell(u32 rowIndex, u32 columnIndex)
{
    return rowIndex < Rows.size() && columnIndex < Columns.size() ? &Rows[rowIndex].Items[columnIndex] : nullptr;
}

const CGUITable::Cell* CGUITable::cell(u32 rowIndex, u32 columnIndex) const
{
    return rowIndex < Rows.size() && columnIndex < Columns.size() ? &Rows[rowIndex].Items[columnIndex] : nullptr;
}

void CGUITable::setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text, video::SColor color)
{
    if (Cell* target = cell(rowIndex, columnIndex)) {
        target->Text = text ? text : L"";
        breakText(*target, Columns[columnIndex].Width);
        target->Color = color;
    }
}

void CGUITable::setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text)
{
    IGUISkin* skin = Environment->getSkin();
    setCellText(rowIndex, columnIndex, text, skin ? skin->getColor(EGDC_BUTTON_TEXT) : video::SColor(255, 0, 0, 0));
}

void CGUITable::setCellData(u32 rowIndex, u32 columnIndex, void* data)
{
    if (Cell* target = cell(rowIndex, columnIndex))
        target->Data = data;
}

void CGUITable::setCellColor(u32 rowIndex, u32 columnIndex, video::SColor color)
{
    if (Cell* target = cell(rowIndex, columnIndex))
        target->Color = color;
}

const wchar_t* CGUITable::getCellText(u32 rowIndex, u32 columnIndex) const
{
    const Cell* source = cell(rowIndex, columnIndex);
    return source ? source->Text.c_str() : nullptr;
}

const wchar_t* CGUITable::getCellDisplayText(u32 rowIndex, u32 columnIndex) const
{
    const Cell* source = cell(rowIndex, columnIndex);
    return source ? source->BrokenText.c_str() : nullptr;
}

void* CGUITable::getCellData(u32 rowIndex, u32 columnIndex) const
{
    const Cell* source = cell(rowIndex, columnIndex);
    return source ? source->Data : nullptr;
}

void CGUITable::breakText(Cell& target, s32 width) const
{
    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
    if (!Font || !font) {
        target.BrokenText = target.Text;
        return;
    }
    const s32 inner = width - 2 * CellWidthPadding;
    const s32 limit = inner - font->getDimension(L"...").Width;

    core::stringw shown;
    core::stringw dotted;
    bool haveDotted = false;
    s32 sum = 0;
    for (u32 i = 0; i < target.Text.size(); ++i) {
        const wchar_t character[2] = {target.Text[i], 0};
        if (character[0] == L'\n')
            break;
        const s32 characterWidth = font->getDimension(character).Width;
        sum += characterWidth;
        if (sum > inner)
            break;
        if (!haveDotted && font->getDimension(shown.c_str()).Width + characterWidth > limit) {
            dotted = shown;
            haveDotted = true;
        }
        shown += character[0];
    }
    if (shown.size() == target.Text.size()) {
        target.BrokenText = target.Text;
    } else {
        target.BrokenText = dotted;
        target.BrokenText += L"...";
    }
}

// ---- layout -------------------------------------------------------------------------------------

void CGUITable::recalculateHeights()
{
    TotalItemHeight = 0;
    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
    if (font != Font) {
        hold(Font, font);
        ItemHeight = Font ? Font->getDimension(L"A").Height + 2 * CellHeightPadding : 0;
    }
    const s64 total = static_cast<s64>(ItemHeight) * getRowCount();
    TotalItemHeight = static_cast<s32>(core::min_(total, MaxTotalSize));
    checkScrollbars();
}

void CGUITable::recalculateWidths()
{
    s64 total = 0;
    for (u32 i = 0; i < Columns.size(); ++i)
        total += Columns[i].Width;
    TotalItemWidth = static_cast<s32>(core::min_(total, MaxTotalSize));
    checkScrollbars();
}

void CGUITable::refreshControls()
{
    updateAbsolutePosition();
    VerticalScrollBar->setVisible(false);
    HorizontalScrollBar->setVisible(false);
    recalculateHeights();
    recalculateWidths();
}

void CGUITable::checkScrollbars()
{
    IGUISkin* skin = Environment->getSkin();
    if (!VerticalScrollBar || !HorizontalScrollBar || !skin)
        return;
    const s32 size = skin->getSize(EGDS_SCROLLBAR_SIZE);
    const bool wasHorizontal = HorizontalScrollBar->isVisible();
    const bool wasVertical = VerticalScrollBar->isVisible();
    HorizontalScrollBar->setVisible(false);
    VerticalScrollBar->setVisible(false);

    core::rect<s32> client = AbsoluteRect;
    client.UpperLeftCorner.X += 1;
    client.UpperLeftCorner.Y += ItemHeight + 2;
    if (client.getWidth() < TotalItemWidth) {
        HorizontalScrollBar->setVisible(true);
        HorizontalScrollBar->setMax(TotalItemWidth - client.getWidth());
        client.LowerRightCorner.Y -= size;
    }
    if (client.getHeight() < TotalItemHeight) {
        VerticalScrollBar->setVisible(true);
        VerticalScrollBar->setMax(TotalItemHeight - client.getHeight());
        if (!HorizontalScrollBar->isVisible() && client.getWidth() - size < TotalItemWidth) {
            HorizontalScrollBar->setVisible(true);
            HorizontalScrollBar->setMax(TotalItemWidth - (client.getWidth() - size));
        }
    }
    if (HorizontalScrollBar->isVisible() && !wasHorizontal)
        HorizontalScrollBar->setPos(0);
    if (VerticalScrollBar->isVisible() && !wasVertical)
        VerticalScrollBar->setPos(0);

    const s32 width = RelativeRect.getWidth();
    const s32 height = RelativeRect.getHeight();
    const bool horizontal = HorizontalScrollBar->isVisible();
    const bool vertical = VerticalScrollBar->isVisible();
    VerticalScrollBar->setRelativePosition(
        core::rect<s32>(width - size, 1, width - 1, horizontal ? height - size - 1 : height - 1));
    HorizontalScrollBar->setRelativePosition(
        core::rect<s32>(1, height - size, vertical ? width - size - 1 : width - 1, height - 1));
}

s32 CGUITable::columnsLeft(s32 left) const
{
    return left - (HorizontalScrollBar->isVisible() ? HorizontalScrollBar->getPos() : 0);
}

// ---- events -------------------------------------------------------------------------------------

void CGUITable::selectRow(s32 y)
{
    if (!Environment->getSkin())
        return;
    const s32 top = AbsoluteRect.UpperLeftCorner.Y;
    if (y < top + ItemHeight)
        return;
    const s32 previous = Selected;
    if (ItemHeight != 0)
        Selected = (VerticalScrollBar->getPos() + y - top - ItemHeight - 1) / ItemHeight;
    Selected = core::min_(core::max_(Selected, 0), getRowCount() - 1);
    sendToParent(Selected == previous ? GUI_EVENT_TABLE_SELECTED_AGAIN : GUI_EVENT_TABLE_CHANGED);
}

bool CGUITable::selectColumnHeader(s32 x, s32 y)
{
    if (y > AbsoluteRect.UpperLeftCorner.Y + ItemHeight)
        return false;
    s32 left = columnsLeft(AbsoluteRect.UpperLeftCorner.X + 1);
    for (u32 i = 0; i < Columns.size(); ++i) {
        const s32 right = left + Columns[i].Width;
        if (x >= left && x < right)
            return setActiveColumn(static_cast<s32>(i), true);
        left = right;
    }
    return false;
}

bool CGUITable::startColumnResize(s32 x, s32 y)
{
    if (!ResizableColumns || y > AbsoluteRect.UpperLeftCorner.Y + ItemHeight)
        return false;
    const s32 left = columnsLeft(AbsoluteRect.UpperLeftCorner.X + 1);
    s32 border = left + TotalItemWidth;
    for (s32 i = getColumnCount() - 1; i >= 0; --i) {
        if (x >= border - 3 && x < border + 3) {
            CurrentResizedColumn = i;
            ResizeStart = x;
            return true;
        }
        border -= Columns[static_cast<u32>(i)].Width;
    }
    return false;
}

void CGUITable::resizeColumn(s32 x)
{
    if (!ResizableColumns || CurrentResizedColumn >= getColumnCount()) {
        CurrentResizedColumn = -1;
        return;
    }
    const u32 column = static_cast<u32>(CurrentResizedColumn);
    const s32 width = core::max_(0, Columns[column].Width + x - ResizeStart);
    setColumnWidth(column, static_cast<u32>(width));
    ResizeStart = x;
}

bool CGUITable::scrollBarTakes(const SEvent& event)
{
    if (!Environment->hasFocus(this))
        return false;
    const core::position2d<s32> point(event.MouseInput.X, event.MouseInput.Y);
    for (IGUIScrollBar* bar : {VerticalScrollBar, HorizontalScrollBar}) {
        if (bar->isVisible() && bar->getAbsolutePosition().isPointInside(point) && bar->OnEvent(event))
            return true;
    }
    return false;
}

bool CGUITable::onMouse(const SEvent& event)
{
    const s32 x = event.MouseInput.X;
    const s32 y = event.MouseInput.Y;
    switch (event.MouseInput.Event) {
    case MOUSE_LEFT_PRESSED:
        if (scrollBarTakes(event))
            return true;
        if (startColumnResize(x, y)) {
            Environment->setFocus(this);
        } else if (!selectColumnHeader(x, y)) {
            Selecting = true;
            Environment->setFocus(this);
        }
        return true;
    case MOUSE_LEFT_RELEASED:
        CurrentResizedColumn = -1;
        Selecting = false;
        if (!AbsoluteRect.isPointInside(core::position2d<s32>(x, y)))
            Environment->removeFocus(this);
        if (scrollBarTakes(event))
            return true;
        selectRow(y);
        return true;
    case MOUSE_MOVED:
        if (CurrentResizedColumn >= 0)
            resizeColumn(x);
        if ((Selecting || MoveOverSelect) && AbsoluteRect.isPointInside(core::position2d<s32>(x, y))) {
            selectRow(y);
            return true;
        }
        return false;
    case MOUSE_WHEEL:
        VerticalScrollBar->setPos(VerticalScrollBar->getPos() - static_cast<s32>(event.MouseInput.Wheel) * 10);
        return true;
    default:
        return false;
    }
}

bool CGUITable::OnEvent(const SEvent& event)
{
    if (IsEnabled) {
        if (event.EventType == EVENT_GUI) {
            const SEvent::SGUIEvent& gui = event.GUIEvent;
            if (gui.EventType == GUI_EVENT_FOCUS_LOST) {
                CurrentResizedColumn = -1;
                Selecting = false;
            } else if (gui.EventType == GUI_EVENT_SCROLL_BAR_CHANGED &&
                       (gui.Caller == VerticalScrollBar || gui.Caller == HorizontalScrollBar)) {
                return true;
            }
        } else if (event.EventType == EVENT_MOUSE_INPUT && onMouse(event)) {
            return true;
        }
    }
    return IGUIElement::OnEvent(event);
}

// ---- drawing ----------------------------------------------------------------------------------

void CGUITable::draw()
{
    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
    if (!IsVisible || !font)
        return;
    const s32 scrollBarSize = skin->getSize(EGDS_SCROLLBAR_SIZE);
    core::rect<s32> table = AbsoluteRect;
    table.UpperLeftCorner += core::position2d<s32>(1, 1);
    if (VerticalScrollBar->isVisible())
        table.LowerRightCorner.X -= scrollBarSize;
    if (HorizontalScrollBar->isVisible())
        table.LowerRightCorner.Y -= scrollBarSize;
    const s32 headerBottom = table.UpperLeftCorner.Y + ItemHeight;

    skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, DrawBack, AbsoluteRect,
                           Clip ? &AbsoluteClippingRect : nullptr);
    // The rows after the header, so that what the first row's glyphs reach above it shows.
    drawHeader(font, table, headerBottom);
    drawRows(font, table, headerBottom);
    IGUIElement::draw();
}

void CGUITable::drawRows(IGUIFont* font, const core::rect<s32>& table, s32 headerBottom)
{
    video::IVideoDriver* driver = Environment->getVideoDriver();
    if (!driver)
        return;
    IGUISkin* skin = Environment->getSkin();
    const core::rect<s32> clip(table.UpperLeftCorner.X, headerBottom + 1, table.LowerRightCorner.X,
                               table.LowerRightCorner.Y);
    const s32 left = columnsLeft(table.UpperLeftCorner.X);
    s32 top = headerBottom + 1 - (VerticalScrollBar->isVisible() ? VerticalScrollBar->getPos() : 0);

    for (u32 i = 0; i < Rows.size(); ++i, top += ItemHeight) {
        const core::rect<s32> band(left, top, left + TotalItemWidth, top + ItemHeight);
        if (band.LowerRightCorner.Y < AbsoluteRect.UpperLeftCorner.Y ||
            band.UpperLeftCorner.Y > AbsoluteRect.LowerRightCorner.Y)
            continue;
        const bool selected = static_cast<s32>(i) == Selected;
        if (DrawFlags & TABLE_DRAW_ROW_LINES)
            driver->draw2DRectangle(skin->getColor(EGDC_3D_SHADOW),
                                    core::rect<s32>(band.UpperLeftCorner.X, band.LowerRightCorner.Y - 1,
                                                    band.LowerRightCorner.X, band.LowerRightCorner.Y),
                                    &clip);
        if (selected && (DrawFlags & TABLE_DRAW_ACTIVE_ROW))
            driver->draw2DRectangle(skin->getColor(EGDC_HIGH_LIGHT), band, &clip);

        s32 cellLeft = left;
        for (u32 j = 0; j < Columns.size(); ++j) {
            const Cell& item = Rows[i].Items[j];
            const s32 cellRight = cellLeft + Columns[j].Width;
            const core::rect<s32> text(cellLeft + CellWidthPadding, top, cellRight - CellWidthPadding,
                                       top + ItemHeight);
            video::SColor colour = selected ? skin->getColor(EGDC_HIGH_LIGHT_TEXT) : item.Color;
            if (!IsEnabled)
                colour = skin->getColor(EGDC_GRAY_TEXT);
            font->draw(item.BrokenText.c_str(), text, colour, false, true, &clip);
            cellLeft = cellRight;
        }
    }
}

void CGUITable::drawHeader(IGUIFont* font, const core::rect<s32>& table, s32 headerBottom)
{
    IGUISkin* skin = Environment->getSkin();
    video::IVideoDriver* driver = Environment->getVideoDriver();
    const core::rect<s32> clip(table.UpperLeftCorner.X, headerBottom + 1, table.LowerRightCorner.X,
                               table.LowerRightCorner.Y);
    const video::SColor textColour = skin->getColor(IsEnabled ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT);
    s32 x = columnsLeft(table.UpperLeftCorner.X);
    for (u32 i = 0; i < Columns.size(); ++i) {
        const core::rect<s32> header(x, table.UpperLeftCorner.Y, x + Columns[i].Width, headerBottom);
        skin->draw3DButtonPaneStandard(this, header, &table);
        if ((DrawFlags & TABLE_DRAW_COLUMN_LINES) && driver)
            driver->draw2DRectangle(skin->getColor(EGDC_3D_SHADOW),
                                    core::rect<s32>(x, clip.UpperLeftCorner.Y, x + 1, clip.LowerRightCorner.Y),
                                    &clip);
        const core::rect<s32> name(x + CellWidthPadding, header.UpperLeftCorner.Y, header.LowerRightCorner.X,
                                   headerBottom);
        font->draw(Columns[i].Name.c_str(), name, textColour, false, true, &table);
        if (static_cast<s32>(i) == ActiveColumn)
            skin->drawIcon(this, CurrentOrdering == ETO_ASCENDING ? EGDI_CURSOR_UP : EGDI_CURSOR_DOWN,
                           core::position2d<s32>(header.LowerRightCorner.X - CellWidthPadding - 5,
                                                 header.UpperLeftCorner.Y + 7));
        x = header.LowerRightCorner.X;
    }
    if (x < table.LowerRightCorner.X)
        skin->draw3DButtonPaneStandard(
            this, core::rect<s32>(x, table.UpperLeftCorner.Y, table.LowerRightCorner.X, headerBottom), &table);
}

// ---- attributes -------------------------------------------------------------------------------

void CGUITable::serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options) const
{
    IGUITable::serializeAttributes(out, options);
    out->addInt("ColumnCount", getColumnCount());
    for (u32 i = 0; i < Columns.size(); ++i) {
        out->addString(columnKey(i, "name").c_str(), Columns[i].Name.c_str());
        out->addColor(columnKey(i, "color").c_str(), Columns[i].TextColor);
        out->addInt(columnKey(i, "width").c_str(), Columns[i].Width);
        out->addEnum(columnKey(i, "OrderingMode").c_str(), Columns[i].OrderingMode, TableColumnOrderingNames);
    }
    out->addInt("RowCount", getRowCount());
    for (u32 i = 0; i < Rows.size(); ++i) {
        for (u32 j = 0; j < Columns.size(); ++j) {
            out->addString(cellKey(i, j, "text").c_str(), Rows[i].Items[j].Text.c_str());
            out->addColor(cellKey(i, j, "color").c_str(), Rows[i].Items[j].Color);
        }
    }
    out->addBool("Clip", Clip);
    out->addBool("DrawBack", DrawBack);
    out->addBool("MoveOverSelect", MoveOverSelect);
    out->addBool("ResizableColumns", ResizableColumns);
    out->addInt("CellWidthPadding", CellWidthPadding);
    out->addInt("CellHeightPadding", CellHeightPadding);
    out->addEnum("CurrentOrdering", CurrentOrdering, TableOrderingNames);
    out->addInt("DrawFlags", DrawFlags);
}

void CGUITable::deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options)
{
    IGUITable::deserializeAttributes(in, options);

    Columns.clear();
    const u32 columnCount = acceptedCount(in, "ColumnCount");
    for (u32 i = 0; i < columnCount; ++i) {
        Column column;
        column.Name = core::stringw(in->getAttributeAsString(columnKey(i, "name").c_str()));
        column.TextColor = in->getAttributeAsColor(columnKey(i, "color").c_str());
        column.Width = core::clamp(in->getAttributeAsInt(columnKey(i, "width").c_str()), 0, MaxColumnWidth);
        const s32 mode = in->getAttributeAsEnumeration(columnKey(i, "OrderingMode").c_str(), TableColumnOrderingNames);
        column.OrderingMode = mode >= 0 && mode < ETCO_COUNT ? static_cast<E_TABLE_COLUMN_ORDERING>(mode) : ETCO_NONE;
        Columns.push_back(column);
    }

    Rows.clear();
    const u32 rowCount = acceptedCount(in, "RowCount");
    for (u32 i = 0; i < rowCount; ++i) {
        Row row = emptyRow();
        for (u32 j = 0; j < Columns.size(); ++j) {
            Cell& item = row.Items[j];
            item.Text = core::stringw(in->getAttributeAsString(cellKey(i, j, "text").c_str()));
            breakText(item, Columns[j].Width);
            item.Color = in->getAttributeAsColor(cellKey(i, j, "color").c_str());
        }
        Rows.push_back(std::move(row));
    }

    hold(Font, static_cast<IGUIFont*>(nullptr));
    ItemHeight = TotalItemHeight = TotalItemWidth = 0;

    Clip = in->getAttributeAsBool("Clip");
    DrawBack = in->getAttributeAsBool("DrawBack");
    MoveOverSelect = in->getAttributeAsBool("MoveOverSelect");
    ResizableColumns = in->getAttributeAsBool("ResizableColumns");
    CellWidthPadding = core::clamp(in->getAttributeAsInt("CellWidthPadding"), 0, MaxCellPadding);
    CellHeightPadding = core::clamp(in->getAttributeAsInt("CellHeightPadding"), 0, MaxCellPadding);
    const s32 ordering = in->getAttributeAsEnumeration("CurrentOrdering", TableOrderingNames);
    CurrentOrdering = ordering >= 0 && ordering < ETO_COUNT ? static_cast<E_TABLE_ORDERING>(ordering)
                                                             : static_cast<E_TABLE_ORDERING>(-1);
    DrawFlags = in->getAttributeAsInt("DrawFlags");

    CurrentResizedColumn = -1;
    Selected = -1;
    ActiveColumn = -1;
    ResizeStart = 0;
    Selecting = false;
    refreshControls();
}

} // namespace gui
} // namespace tarn
