// Tables driven by mouse events through the environment.
#include "tests/engine/gui/guiTestSupport.h"

#include "engine/gui/CGUITable.h"
#include "engine/gui/IGUIFont.h"
#include "engine/gui/IGUISkin.h"
#include "engine/io/CAttributes.h"

#include <cstdint>
#include <string>
#include <vector>

using namespace tarn;
using namespace guitest;

namespace {

class TableFixture : public FormFixture
{
protected:
    void SetUp() override
    {
        FormFixture::SetUp();
        Table = static_cast<gui::CGUITable*>(Environment->addTable(core::rect<s32>(10, 10, 310, 210), Form));
        ItemHeight = font()->getDimension(L"A").Height + 4;
    }

    gui::IGUIFont* font() const { return Environment->getSkin()->getFont(); }
    s32 width(const wchar_t* text) const { return font()->getDimension(text).Width; }

    void fill(const std::vector<std::wstring>& names)
    {
        Table->addColumn(L"name");
        Table->addColumn(L"id");
        for (u32 i = 0; i < names.size(); ++i) {
            Table->addRow(i);
            Table->setCellText(i, 0, names[i].c_str());
            Table->setCellText(i, 1, std::to_wstring(i).c_str());
        }
    }

    std::wstring ids() const
    {
        std::wstring all;
        for (s32 i = 0; i < Table->getRowCount(); ++i)
            all += Table->getCellText(static_cast<u32>(i), 1);
        return all;
    }

    // Screen points: a column's header middle and a row's middle.
    core::position2d<s32> header(s32 x) const { return core::position2d<s32>(x, 11 + ItemHeight / 2); }
    s32 rowY(s32 row) const { return 11 + ItemHeight + 1 + row * ItemHeight + ItemHeight / 2; }

    gui::CGUITable* Table = nullptr;
    s32 ItemHeight = 0;
};

TEST_F(TableFixture, AnAscendDescendHeaderTogglesAStableOrder)
{
    fill({L"ba", L"b", L"a", L"b"});
    Table->setColumnOrdering(0, gui::ETCO_ASCEND_DESCEND);
    click(20, rowY(2));
    EXPECT_EQ(Table->getSelected(), 2);

    const core::position2d<s32> name = header(20);
    click(name.X, name.Y);
    EXPECT_EQ(Table->getActiveColumnOrdering(), gui::ETO_ASCENDING);
    EXPECT_EQ(ids(), L"2130");
    EXPECT_EQ(Table->getSelected(), 0);
    click(name.X, name.Y);
    EXPECT_EQ(Table->getActiveColumnOrdering(), gui::ETO_DESCENDING);
    EXPECT_EQ(ids(), L"0132");
    EXPECT_EQ(Table->getSelected(), 3);
    EXPECT_EQ(count(gui::GUI_EVENT_TABLE_HEADER_CHANGED), 0);
    Environment->drawAll();
}

// Enough rows for the ordering to merge runs, with few distinct names, some alike in their
// first eight characters: equal names keep their rows' order (ids ascending) in both
// directions, and the selection stays on its row; ordering rows already in order again
// leaves them.
TEST_F(TableFixture, ManyRowsWithEqualNamesOrderStablyAndTheSelectionFollows)
{
    const wchar_t* const names[] = {L"b",         L"",         L"ba",        L"a",          L"b\u00e9",
                                    L"abcdefghX", L"abcdefgh", L"abcdefghY", L"abcdefghXZ", L"\uFF01"};
    std::vector<std::wstring> column;
    for (u32 i = 0; i < 200; ++i)
        column.push_back(names[i * 7 % 10]);
    fill(column);
    click(20, rowY(5));
    ASSERT_EQ(Table->getSelected(), 5);

    for (gui::E_TABLE_ORDERING mode :
         {gui::ETO_ASCENDING, gui::ETO_ASCENDING, gui::ETO_DESCENDING, gui::ETO_DESCENDING}) {
        Table->orderRows(0, mode);
        EXPECT_STREQ(Table->getCellText(static_cast<u32>(Table->getSelected()), 1), L"5") << mode;
        for (u32 row = 0; row + 1 < column.size(); ++row) {
            const std::wstring upper = Table->getCellText(row, 0);
            const std::wstring lower = Table->getCellText(row + 1, 0);
            const bool inOrder = mode == gui::ETO_ASCENDING ? upper < lower : lower < upper;
            ASSERT_TRUE(inOrder || (upper == lower && std::stoi(Table->getCellText(row, 1))
                                                          < std::stoi(Table->getCellText(row + 1, 1))))
                << mode << " row " << row;
        }
    }
}

// Only the two orders sort: "none" and values outside the enumeration (such as the -1 that a
// table read without an order holds) leave the rows and the selection as they are.
TEST_F(TableFixture, OnlyAscendingAndDescendingOrderTheRows)
{
    const struct
    {
        s32 Mode;
        const wchar_t* Ids;
    } cases[] = {{gui::ETO_NONE, L"012"}, {gui::ETO_COUNT, L"012"}, {-1, L"012"},           {7, L"012"},
                 {INT32_MIN, L"012"},     {INT32_MAX, L"012"},     {gui::ETO_ASCENDING, L"201"}, {gui::ETO_DESCENDING, L"102"}};
    for (const auto& c : cases) {
        Table->clear();
        fill({L"b", L"c", L"a"});
        click(20, rowY(1));
        Table->orderRows(0, static_cast<gui::E_TABLE_ORDERING>(c.Mode));
        EXPECT_EQ(ids(), c.Ids) << c.Mode;
        EXPECT_STREQ(Table->getCellText(static_cast<u32>(Table->getSelected()), 1), L"1") << c.Mode;
    }
}

TEST_F(TableFixture, RowsAndColumnsInsertedAndRemovedInsideKeepTheOtherCells)
{
    fill({L"a", L"b", L"c"});
    Table->addRow(1);
    Table->addColumn(L"middle", 1);
    ASSERT_EQ(Table->getRowCount(), 4);
    ASSERT_EQ(Table->getColumnCount(), 3);
    const wchar_t* const expected[4][3] = {{L"a", L"", L"0"}, {L"", L"", L""}, {L"b", L"", L"1"}, {L"c", L"", L"2"}};
    for (u32 row = 0; row < 4; ++row)
        for (u32 column = 0; column < 3; ++column)
            EXPECT_STREQ(Table->getCellText(row, column), expected[row][column]) << row << " " << column;

    Table->removeColumn(1);
    Table->removeRow(1);
    EXPECT_EQ(ids(), L"012");
}

TEST_F(TableFixture, ACustomHeaderOnlyTellsTheParent)
{
    fill({L"b", L"a"});
    Table->setColumnOrdering(1, gui::ETCO_CUSTOM);
    const s32 idLeft = 11 + width(L"name") + 2 * 5 + 15;
    click(idLeft + 3, header(0).Y);
    EXPECT_EQ(Table->getActiveColumn(), 1);
    EXPECT_EQ(count(gui::GUI_EVENT_TABLE_HEADER_CHANGED), 2);
    click(idLeft + 3, header(0).Y);
    EXPECT_EQ(count(gui::GUI_EVENT_TABLE_HEADER_CHANGED), 3);
    EXPECT_EQ(ids(), L"01");
}

TEST_F(TableFixture, DraggingAHeaderBorderResizesDownToTheNameAndPadding)
{
    fill({L"x"});
    const s32 start = width(L"name") + 2 * 5 + 15;
    const s32 border = 11 + start;
    click(border + 10, header(0).Y);
    EXPECT_EQ(Table->getActiveColumn(), 1);
    mouse(MOUSE_LEFT_PRESSED, border + 2, header(0).Y);
    mouse(MOUSE_MOVED, border + 22, header(0).Y);
    mouse(MOUSE_LEFT_RELEASED, border + 22, header(0).Y);
    EXPECT_EQ(Table->getActiveColumn(), 1);
    click(border + 10, header(0).Y);
    EXPECT_EQ(Table->getActiveColumn(), 0);
    const s32 idLeft = border + 20;
    click(idLeft + 4, header(0).Y);
    EXPECT_EQ(Table->getActiveColumn(), 1);

    mouse(MOUSE_LEFT_PRESSED, idLeft - 3, header(0).Y);
    mouse(MOUSE_MOVED, 12, header(0).Y);
    mouse(MOUSE_LEFT_RELEASED, 12, header(0).Y);
    click(11 + width(L"name") + 10 + 4, header(0).Y);
    EXPECT_EQ(Table->getActiveColumn(), 1);
    click(11 + width(L"name") + 10 - 4, header(0).Y);
    EXPECT_EQ(Table->getActiveColumn(), 0);
}

TEST_F(TableFixture, AReleaseBelowTheLastRowSelectsItAndAgainReportsSelectedAgain)
{
    click(20, rowY(3));
    EXPECT_EQ(Table->getSelected(), -1);
    EXPECT_EQ(count(gui::GUI_EVENT_TABLE_SELECTED_AGAIN), 1);

    fill({L"a", L"b", L"c"});
    click(20, 200);
    EXPECT_EQ(Table->getSelected(), 2);
    EXPECT_EQ(count(gui::GUI_EVENT_TABLE_CHANGED), 1);
    click(20, rowY(2));
    EXPECT_EQ(count(gui::GUI_EVENT_TABLE_SELECTED_AGAIN), 2);
    click(20, rowY(0));
    EXPECT_EQ(Table->getSelected(), 0);

    Table->removeRow(3);
    EXPECT_EQ(Table->getRowCount(), 3);
    Table->swapRows(0, 2);
    EXPECT_EQ(Table->getSelected(), 2);
    Table->removeRow(2);
    EXPECT_EQ(Table->getSelected(), 1);
    Table->removeColumn(0);
    EXPECT_EQ(Table->getActiveColumn(), 0);
    Table->removeColumn(0);
    EXPECT_EQ(Table->getActiveColumn(), -1);
}

TEST_F(TableFixture, LongTextsAreShortenedWithDots)
{
    fill({L"a rather long text for a narrow column", L"ab\nc", L"ok"});
    Table->setColumnWidth(0, 60);
    const std::wstring shown = Table->getCellDisplayText(0, 0);
    ASSERT_GE(shown.size(), 4u);
    EXPECT_EQ(shown.substr(shown.size() - 3), L"...");
    EXPECT_LE(width(shown.c_str()), 60 - 2 * 5);
    EXPECT_STREQ(Table->getCellDisplayText(1, 0), L"...");
    EXPECT_STREQ(Table->getCellDisplayText(2, 0), L"ok");
    EXPECT_EQ(Table->getCellDisplayText(3, 0), nullptr);
    Environment->drawAll();
}

TEST_F(TableFixture, AttributesRoundTripAndAbsurdCountsAreRefused)
{
    fill({L"b", L"a"});
    Table->setColumnOrdering(0, gui::ETCO_DESCEND);
    io::CAttributes attributes;
    Table->serializeAttributes(&attributes);

    gui::CGUITable* copy = static_cast<gui::CGUITable*>(Environment->addTable(core::rect<s32>(0, 0, 100, 100)));
    copy->deserializeAttributes(&attributes);
    ASSERT_EQ(copy->getColumnCount(), 2);
    ASSERT_EQ(copy->getRowCount(), 2);
    EXPECT_STREQ(copy->getCellText(1, 0), L"a");
    EXPECT_EQ(copy->getActiveColumn(), -1);
    EXPECT_EQ(copy->getActiveColumnOrdering(), gui::ETO_NONE);

    for (s32 n : {2147483647, -3}) {
        io::CAttributes odd;
        Table->serializeAttributes(&odd);
        odd.setAttribute("ColumnCount", n);
        odd.setAttribute("RowCount", n);
        odd.setAttribute("CellWidthPadding", n);
        copy->deserializeAttributes(&odd);
        EXPECT_EQ(copy->getColumnCount(), 0) << n;
        EXPECT_EQ(copy->getRowCount(), 0) << n;
        EXPECT_EQ(copy->getActiveColumnOrdering(), gui::ETO_NONE);
        copy->draw();
    }

    io::CAttributes bare;
    copy->deserializeAttributes(&bare);
    EXPECT_EQ(copy->getActiveColumnOrdering(), -1);
}

} // namespace
