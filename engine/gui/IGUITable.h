// A grid of text cells below a header row of column titles; rows are selected with the
// mouse and ordered by a click on a header.
#ifndef TARN_GUI_I_GUI_TABLE_H
#define TARN_GUI_I_GUI_TABLE_H

#include "engine/gui/IGUIElement.h"
#include "engine/video/SColor.h"

namespace tarn {
namespace gui {

// What a click on a column's header does.
enum E_TABLE_COLUMN_ORDERING : s32
{
    ETCO_NONE = 0,
    ETCO_CUSTOM,
    ETCO_ASCEND,
    ETCO_DESCEND,
    ETCO_ASCEND_DESCEND,
    ETCO_COUNT
};

// The current order of the rows.
enum E_TABLE_ORDERING : s32
{
    ETO_NONE = 0,
    ETO_ASCENDING,
    ETO_DESCENDING,
    ETO_COUNT
};

enum E_TABLE_DRAW_FLAGS : s32
{
    TABLE_DRAW_ROW_LINES = 1,
    TABLE_DRAW_COLUMN_LINES = 2,
    TABLE_DRAW_ACTIVE_ROW = 4
};

// Attribute literals, each list null-terminated in the order of its enumeration.
inline const c8* const TableColumnOrderingNames[] = {"none", "custom", "ascend", "descend", "ascend_descend",
                                                     nullptr};
inline const c8* const TableOrderingNames[] = {"none", "ascending", "descending", nullptr};

class IGUITable : public IGUIElement
{
public:
    IGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUIET_TABLE, environment, parent, id, rectangle)
    {
    }

    // An index out of range appends the column.
    virtual void addColumn(const wchar_t* caption, s32 columnIndex = -1) = 0;
    virtual void removeColumn(u32 columnIndex) = 0;
    virtual s32 getColumnCount() const = 0;
    // With doOrder the column's ordering mode orders the rows; false for no such column.
    virtual bool setActiveColumn(s32 columnIndex, bool doOrder = false) = 0;
    virtual s32 getActiveColumn() const = 0;
    virtual E_TABLE_ORDERING getActiveColumnOrdering() const = 0;
    // Never narrower than the column's name and its padding.
    virtual void setColumnWidth(u32 columnIndex, u32 width) = 0;
    virtual void setResizableColumns(bool resizable = true) = 0;
    virtual bool hasResizableColumns() const = 0;
    virtual void setColumnOrdering(u32 columnIndex, E_TABLE_COLUMN_ORDERING mode) = 0;
    virtual s32 getSelected() const = 0;
    virtual s32 getRowCount() const = 0;
    virtual void addRow(u32 rowIndex) = 0;
    virtual void removeRow(u32 rowIndex) = 0;
    virtual void clearRows() = 0;
    virtual void swapRows(u32 rowIndexA, u32 rowIndexB) = 0;
    // Column -1 is the active column; the sort is stable. A mode other than ascending or
    // descending leaves the rows as they are.
    virtual void orderRows(s32 columnIndex = -1, E_TABLE_ORDERING mode = ETO_NONE) = 0;
    // Cell operations ignore a row or column out of range.
    virtual void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text, video::SColor color) = 0;
    virtual void setCellText(u32 rowIndex, u32 columnIndex, const wchar_t* text) = 0;
    // The table does not own the data.
    virtual void setCellData(u32 rowIndex, u32 columnIndex, void* data) = 0;
    virtual void setCellColor(u32 rowIndex, u32 columnIndex, video::SColor color) = 0;
    virtual const wchar_t* getCellText(u32 rowIndex, u32 columnIndex) const = 0;
    virtual void* getCellData(u32 rowIndex, u32 columnIndex) const = 0;
    virtual void clear() = 0;
    virtual void setDrawFlags(s32 flags) = 0;
    virtual s32 getDrawFlags() const = 0;
};

} // namespace gui
} // namespace tarn

#endif // TARN_GUI_I_GUI_TABLE_H
