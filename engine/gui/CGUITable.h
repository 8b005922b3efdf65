// The table: a header row, rows of shortened cell texts, two scroll bars, ordering by a
// header click and column resizing by dragging a header border.
#ifndef TARN_GUI_C_GUI_TABLE_H
#define TARN_GUI_C_GUI_TABLE_H

#include "engine/core/tarnArray.h"
#include "engine/core/tarnString.h"
#include "engine/gui/IGUITable.h"

#include <deque>
#include <vector>

namespace tarn {
namespace gui {

class IGUIFont;
class IGUIScrollBar;

class CGUITable : public IGUITable
{
public:
    CGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
              bool clip = true, bool drawBack = false, bool moveOverSelect = true);
    ~CGUITable() override;

    void addColumn(const wchar_t* caption, s32 columnIndex = -1) override;
    void removeColumn(u32 columnIndex) override;
    s32 getColumnCount() const override { return static_cast<s32>(Columns.size()); }
    bool setActiveColumn(s32 columnIndex, bool doOrder = false) override;
    s32 getActiveColumn() const override { return ActiveColumn; }
    E_TABLE_ORDERING getActiveColumnOrdering() const override { return CurrentOrdering; }
    void setColumnWidth(u32 columnIndex, u32 width) override;
    void setResizableColumns(bool resizable = true) override { ResizableColumns = resizable; }
    bool hasResizableColumns() const override { return ResizableColumns; }
    void setColumnOrdering(u32 columnIndex, E_TABLE_COLUMN_ORDERING mode) override;
    s32 getSelected() const override { return Selected; }
    s32 getRowCount() const override { return static_cast<s32>(Rows.size()); }
    void addRow(u32 rowIndex) override;
    void removeRow(u32 rowIndex) override;
    void clearRows() override;
    void swapRows(u32 rowIndexA, u32 rowIndexB) override;
    void orderRows(s32 columnIndex = -1, E_TABLE_ORDERING mode = ETO_NONE) override;
    void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text, video::SColor color) override;
    void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text) override;
    void setCellData(u32 rowIndex, u32 columnIndex, void* data) override;
    void setCellColor(u32 rowIndex, u32 columnIndex, video::SColor color) override;
    const wchar_t* getCellText(u32 rowIndex, u32 columnIndex) const override;
    void* getCellData(u32 rowIndex, u32 columnIndex) const override;
    void clear() override;
    void setDrawFlags(s32 flags) override { DrawFlags = flags; }
    s32 getDrawFlags() const override { return DrawFlags; }

    void refreshControls();
    void checkScrollbars();

    // The text a cell shows: its own, or a prefix ending in "...".
    const wchar_t* getCellDisplayText(u32 rowIndex, u32 columnIndex) const;

    bool OnEvent(const SEvent& event) override;
    void draw() override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeExchangeOptions* options = nullptr) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeExchangeOptions* options = nullptr) override;

private:
    struct Cell
    {
        core::stringw Text;
        core::stringw BrokenText;
        video::SColor Color = video::SColor(0);
        void* Data = nullptr;
    };

    struct Column
    {
        core::stringw Name;
        video::SColor TextColor = video::SColor(0);
        s32 Width = 0;
        E_TABLE_COLUMN_ORDERING OrderingMode = ETCO_NONE;
    };

    // Moves without copying its cells.
    struct Row
    {
        std::vector<Cell> Items;
    };

    Cell* cell(u32 rowIndex, u32 columnIndex);
    const Cell* cell(u32 rowIndex, u32 columnIndex) const;
    Row emptyRow() const;
    // The row indices in the mode's order of the column's texts; rows with equal texts keep
    // their order. Empty when the rows already stand in that order.
    std::vector<u32> rowOrder(u32 column, E_TABLE_ORDERING mode) const;
    s32 textWidth(const wchar_t* text) const;
    void breakText(Cell& target, s32 width) const;
    void recalculateHeights();
    void recalculateWidths();
    // The screen x of the first column's left edge.
    s32 columnsLeft(s32 left) const;
    bool onMouse(const SEvent& event);
    bool scrollBarTakes(const SEvent& event);
    void selectRow(s32 y);
    bool selectColumnHeader(s32 x, s32 y);
    bool startColumnResize(s32 x, s32 y);
    void resizeColumn(s32 x);
    void sendToParent(E_GUI_EVENT_TYPE kind);
    void drawRows(IGUIFont* font, const core::rect<s32>& table, s32 headerBottom);
    void drawHeader(IGUIFont* font, const core::rect<s32>& table, s32 headerBottom);

    core::array<Column> Columns;
    // Rows are added and removed at either end in constant time.
    std::deque<Row> Rows;
    IGUIFont* Font;
    IGUIScrollBar* VerticalScrollBar;
    IGUIScrollBar* HorizontalScrollBar;
    bool Clip;
    bool DrawBack;
    bool MoveOverSelect;
    bool Selecting;
    s32 CurrentResizedColumn;
    s32 ResizeStart;
    bool ResizableColumns;
    s32 ItemHeight;
    s32 TotalItemHeight;
    s32 TotalItemWidth;
    s32 Selected;
    s32 CellHeightPadding;
    s32 CellWidthPadding;
    s32 ActiveColumn;
    E_TABLE_ORDERING CurrentOrdering;
    s32 DrawFlags;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_C_GUI_TABLE_H
