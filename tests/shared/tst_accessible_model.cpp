// What screen readers are told, decided once for both platforms: how a
// picture's cells are counted, where each lies, which cell a point finds and
// where a reader's step leads.

#include "AccessibleCells.h"
#include "TApplication.h"
#include "TEdit.h"
#include "TForm.h"
#include "TImage.h"
#include "TLabel.h"
#include "TRadioButton.h"
#include "TSpeedButton.h"

#include <doctest/doctest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

AccessibleCells table(int columns, int rows)
{
    AccessibleCells cells;
    cells.Columns = columns;
    cells.Rows = rows;
    return cells;
}

// Cells and rectangles are compared as text, so a failed check prints the two places themselves,
// and an empty optional becomes "none", which lets one comparison serve both the cases that find a
// cell and those that find nothing.
std::string describe(std::optional<CellPlace> cell)
{
    if (!cell)
        return "none";
    return "column " + std::to_string(cell->Column) + ", row " + std::to_string(cell->Row);
}

std::string describe(const TRect &r)
{
    std::ostringstream text;
    text << '(' << r.Left << ',' << r.Top << ")-(" << r.Right << ',' << r.Bottom << ')';
    return text.str();
}

// Each edge at 144 pixels per inch for a layout made at 96, rounded as a
// screen of that density shows it.
int atOneAndAHalf(int pixel)
{
    // Halves round away from zero. Integer division cuts towards zero, so the added 1 has to take
    // the sign of the pixel: 25 gives (75 + 1) / 2 = 38 for 37.5, and -1 gives (-3 - 1) / 2 = -2
    // for -1.5. Even pixels come out exact, since the added 1 is lost in the division: 2 gives 7 /
    // 2 = 3.
    return (pixel * 3 + (pixel >= 0 ? 1 : -1)) / 2;
}

} // namespace

TEST_CASE("cells count row by row from 0, and every index names one cell")
{
    const AccessibleCells map = table(20, 20);
    struct Case
    {
        const char *name;
        int index;
        std::optional<CellPlace> cell;
    };
    const Case cases[] = {
        {"the first", 0, CellPlace{0, 0}},
        {"the end of the first row", 19, CellPlace{19, 0}},
        {"the start of the second row", 20, CellPlace{0, 1}},
        {"inside", 5 * 20 + 7, CellPlace{7, 5}},
        {"the last", 399, CellPlace{19, 19}},
        {"one past the last", 400, std::nullopt},
        {"before the first", -1, std::nullopt},
    };
    for (const Case &row : cases) {
        INFO(row.name);
        CHECK(describe(map.CellOf(row.index)) == describe(row.cell));
        // An index outside the table has no cell to turn back into an index, and reading the empty
        // optional would be undefined.
        if (row.cell)
            CHECK(map.IndexOf(*row.cell) == row.index);
    }
    CHECK(map.Count() == 400);
    // Every cell and index agree both ways.
    for (int index = 0; index < map.Count(); ++index)
        CHECK(map.IndexOf(*map.CellOf(index)) == index);
    // Row * 20 + column alone would give some of these a valid index: column 20 of row 0 makes 20,
    // which belongs to column 0 of row 1, and column -1 of row 3 makes 59, the end of row 2. So
    // column and row must each be checked against their own range, not just the resulting index.
    for (CellPlace outside : {CellPlace{20, 0}, CellPlace{0, 20}, CellPlace{-1, 3}}) {
        INFO(describe(outside));
        CHECK_FALSE(map.IndexOf(outside).has_value());
    }
    // A table of unequal sides counts along its columns.
    CHECK(describe(table(3, 2).CellOf(4)) == "column 1, row 1");
    CHECK(table(0, 5).Count() == 0);
    // With no columns, index 0 is already past the end. The emptiness has to be noticed before
    // anything is divided by the number of columns.
    CHECK_FALSE(table(0, 5).CellOf(0).has_value());
}

TEST_CASE("cells tile their picture without a gap, and a point finds the cell it lies in")
{
    struct Case
    {
        const char *name;
        TRect whole;
        int columns;
        int rows;
        // Turns a layout pixel into a shown one. Left empty, it means that the picture is shown at
        // its designed size.
        std::function<int(int)> toShown;
    };
    const Case cases[] = {
        {"the map at its designed size", {0, 0, 500, 500}, 20, 20, {}},
        {"the map away from the origin", {40, 30, 540, 530}, 20, 20, {}},
        {"a side that the cells do not divide", {3, 5, 13, 12}, 3, 4, {}},
        {"the map shown one and a half times larger", {0, 0, 500, 500}, 20, 20, atOneAndAHalf},
        {"an uneven side shown larger", {1, 1, 11, 8}, 3, 4, atOneAndAHalf},
    };
    for (const Case &row : cases) {
        INFO(row.name);
        const AccessibleCells cells = table(row.columns, row.rows);
        // Calling an empty std::function throws, so the unscaled rows pass their pixels through
        // unchanged.
        const auto shown = [&](int pixel) {
            return row.toShown ? row.toShown(pixel) : pixel;
        };
        // The edges are converted one by one, not the width and height, so that the outer cells'
        // edges land on the same pixels as the picture's. The last row's 1 to 11 becomes 2 to 17.
        const TRect whole{shown(row.whole.Left), shown(row.whole.Top), shown(row.whole.Right),
                          shown(row.whole.Bottom)};
        // Every shown pixel of the picture lies in exactly one cell's shown
        // rectangle, and the point finds that cell. Columns and rows are
        // independent, so one line across and one down cover every edge.
        const auto shownRect = [&](CellPlace cell) {
            // The cell is cut in layout pixels and only then are its edges converted. Neighbours
            // that share a layout edge therefore share the shown one, even though their shown
            // sizes differ: the map's edges 0, 25, 50 become 0, 38, 75, a column of 38 pixels
            // beside one of 37.
            const TRect r = cells.CellRect(row.whole, cell);
            return TRect{shown(r.Left), shown(r.Top), shown(r.Right), shown(r.Bottom)};
        };
        // Finds the cell the slow way, by trying every rectangle, so that the answer does not
        // depend on CellAt. A pixel in no cell and a pixel in two or more both give nothing, so a
        // gap and an overlap fail the same requirement.
        const auto holderOf = [&](int x, int y) {
            int holding = 0;
            std::optional<CellPlace> holder;
            for (int index = 0; index < cells.Count(); ++index) {
                if (shownRect(*cells.CellOf(index)).Contains(x, y)) {
                    ++holding;
                    holder = cells.CellOf(index);
                }
            }
            return holding == 1 ? holder : std::nullopt;
        };
        // Right and Bottom are exclusive, so the last pixels tried are Right - 1 and Bottom - 1.
        // Trying both the top and the bottom line covers the first and the last row of cells at
        // every x.
        for (int x = whole.Left; x < whole.Right; ++x) {
            for (int y : {whole.Top, whole.Bottom - 1}) {
                INFO("at " << x << ',' << y);
                const std::optional<CellPlace> holder = holderOf(x, y);
                REQUIRE(holder.has_value());
                // The two kinds of pixel meet in this call: the rectangle is in layout pixels,
                // while the point is in shown ones, and the conversion passed along relates them.
                REQUIRE(describe(cells.CellAt(row.whole, x, y, row.toShown)) == describe(holder));
            }
        }
        for (int y = whole.Top; y < whole.Bottom; ++y) {
            for (int x : {whole.Left, whole.Right - 1}) {
                INFO("at " << x << ',' << y);
                const std::optional<CellPlace> holder = holderOf(x, y);
                REQUIRE(holder.has_value());
                REQUIRE(describe(cells.CellAt(row.whole, x, y, row.toShown)) == describe(holder));
            }
        }
        // Just off each side finds nothing.
        for (const std::pair<int, int> &off : {std::pair{whole.Left - 1, whole.Top},
                                               {whole.Right, whole.Top},
                                               {whole.Left, whole.Top - 1},
                                               {whole.Left, whole.Bottom}}) {
            INFO("off the picture at " << off.first << ',' << off.second);
            // On the left and top the first pixel outside is one less than the edge, but Right and
            // Bottom themselves already lie outside.
            CHECK_FALSE(cells.CellAt(row.whole, off.first, off.second, row.toShown).has_value());
        }
    }
    // The corners' cells are the picture's corners.
    const AccessibleCells map = table(20, 20);
    const TRect whole{40, 30, 540, 530};
    CHECK(describe(map.CellRect(whole, {0, 0})) == "(40,30)-(65,55)");
    CHECK(describe(map.CellRect(whole, {19, 19})) == "(515,505)-(540,530)");
    // Each cell is 500 / 20 = 25 pixels a side, so column 7 starts at 40 + 175 = 215 and row 3 at
    // 30 + 75 = 105.
    CHECK(describe(map.CellRect(whole, {7, 3})) == "(215,105)-(240,130)");
    // The point lies inside the rectangle, so it is the lack of cells alone that leaves nothing to
    // find.
    CHECK_FALSE(table(0, 0).CellAt(whole, 50, 50).has_value());
}

TEST_CASE("a screen reader's step from a cell leads to its neighbour, and nowhere past an edge")
{
    const AccessibleCells map = table(20, 20);
    struct Case
    {
        const char *name;
        CellPlace from;
        CellMove move;
        std::optional<CellPlace> to;
    };
    // Next and Previous follow the index and so cross from row to row, while Left and Right stay
    // in their row: from column 19 of row 0, Next reaches row 1, but from the same column Right
    // leads nowhere. The last row starts outside at column 20, where a plain step left would land
    // on the real column 19, so the start has to be checked as well as the end.
    const Case cases[] = {
        {"next inside a row", {3, 4}, CellMove::Next, CellPlace{4, 4}},
        {"next from a row's end starts the next row", {19, 0}, CellMove::Next, CellPlace{0, 1}},
        {"next from the last but one reaches the last",
         {18, 19},
         CellMove::Next,
         CellPlace{19, 19}},
        {"next from the last", {19, 19}, CellMove::Next, std::nullopt},
        {"previous inside a row", {3, 4}, CellMove::Previous, CellPlace{2, 4}},
        {"previous from a row's start ends the row above",
         {0, 1},
         CellMove::Previous,
         CellPlace{19, 0}},
        {"previous from the second reaches the first", {1, 0}, CellMove::Previous, CellPlace{0, 0}},
        {"previous from the first", {0, 0}, CellMove::Previous, std::nullopt},
        {"up", {3, 4}, CellMove::Up, CellPlace{3, 3}},
        {"up from the top row", {3, 0}, CellMove::Up, std::nullopt},
        {"down", {3, 4}, CellMove::Down, CellPlace{3, 5}},
        {"down to the bottom row", {3, 18}, CellMove::Down, CellPlace{3, 19}},
        {"down from the bottom row", {3, 19}, CellMove::Down, std::nullopt},
        {"left", {3, 4}, CellMove::Left, CellPlace{2, 4}},
        {"left from the first column", {0, 4}, CellMove::Left, std::nullopt},
        {"right", {3, 4}, CellMove::Right, CellPlace{4, 4}},
        {"right to the last column", {18, 4}, CellMove::Right, CellPlace{19, 4}},
        {"right from the last column", {19, 4}, CellMove::Right, std::nullopt},
        {"first from anywhere", {7, 9}, CellMove::First, CellPlace{0, 0}},
        {"last from anywhere", {7, 9}, CellMove::Last, CellPlace{19, 19}},
        {"no step from outside the table", {20, 4}, CellMove::Left, std::nullopt},
    };
    for (const Case &row : cases) {
        INFO(row.name);
        CHECK(describe(map.Moved(row.from, row.move)) == describe(row.to));
    }
    // First normally succeeds from any cell of a table, but an empty one has no cell 0, 0 to lead
    // to.
    CHECK_FALSE(table(0, 0).Moved({0, 0}, CellMove::First).has_value());
}

namespace {

// A form's controls in their stored order: a control is one letter, its
// name the rest ("Pmap": a painted picture named "map"; "P": a nameless
// one, which is decoration). P picture, L label, S speed button, R radio
// button, E edit field.
struct FormOfControls
{
    // Creates the controls in the order given, which is the stored order the cases rely on. Each
    // component is numbered by the count of those before it, whatever their kind, so names stay
    // unique: "Pmap", "Rbrick" become Image0, Radio1. A code needs at least its letter, since
    // substr(1) throws on an empty string.
    FormOfControls(const std::string &radioGroupName, std::vector<std::string> controls)
    {
        form.setRadioGroupName(radioGroupName);
        for (const std::string &code : controls) {
            const std::string name = code.substr(1);
            TControl *made = nullptr;
            switch (code[0]) {
            case 'P':
                made = form.CreateComponent<TImage>("Image" + std::to_string(byName.size()));
                made->setAccessibleName(name);
                break;
            case 'L':
                made = form.CreateComponent<TLabel>("Label" + std::to_string(byName.size()));
                static_cast<TLabel *>(made)->setCaption(name);
                break;
            case 'S':
                made = form.CreateComponent<TSpeedButton>("Button" + std::to_string(byName.size()));
                static_cast<TSpeedButton *>(made)->setCaption(name);
                break;
            case 'R':
                made = form.CreateComponent<TRadioButton>("Radio" + std::to_string(byName.size()));
                made->setAccessibleName(name);
                break;
            case 'E':
                made = form.CreateComponent<TEdit>("Edit" + std::to_string(byName.size()));
                break;
            }
            byName.emplace_back(code, made);
        }
    }

    // The children as the codes that made them, "group" for the group.
    std::string children() const
    {
        std::string listed;
        for (const TForm::AccessibleChild &child : form.AccessibleChildren()) {
            // Stays "group" when the child's control is none of those created here. Controls are
            // matched by pointer, not by code, so two with the same code, such as two "P", remain
            // distinct.
            std::string code = "group";
            for (const auto &[each, control] : byName) {
                if (control == child.Control)
                    code = each;
            }
            listed += (listed.empty() ? "" : " ") + code;
        }
        return listed;
    }

    TForm form{"TestForm"};
    // Plain pointers to the form's controls, which nothing here deletes. They are of use only
    // while the form above lives.
    std::vector<std::pair<std::string, TControl *>> byName;
};

int argumentCount = 1;
// A writable array, because argv holds char * and a string literal does not convert to that. The
// count above leaves out the closing null pointer.
char programName[] = "tst_accessible_model";
char *arguments[] = {programName, nullptr};

} // namespace

TEST_CASE("a form lists what a screen reader needs, with its radio buttons as one named group")
{
    // Declared ahead of the forms, so it exists before the first of them and is destroyed after
    // the last.
    TApplication application(argumentCount, arguments);
    struct Case
    {
        const char *name;
        std::string groupName;
        std::vector<std::string> controls;
        std::string children;
    };
    // The expected lists put pictures, labels and speed buttons first, then radio buttons and edit
    // fields, each part in stored order. In the third case "SSave" therefore moves ahead of "E",
    // though it was created later, and the group follows "E" because "Rbrick" does.
    const Case cases[] = {
        {"painted ones first, decoration left out, the group at its first button",
         "Tiles",
         {"Pmap", "Rbrick", "P", "Rwater", "LCount:", "E", "SSave"},
         "Pmap LCount: SSave group E"},
        {"no group without its name: each button on its own",
         "",
         {"Pmap", "Rbrick", "P", "Rwater", "LCount:", "E", "SSave"},
         "Pmap LCount: SSave Rbrick Rwater E"},
        {"the group keeps its first button's place when others lie between",
         "Tiles",
         {"E", "Rbrick", "SSave", "Rwater"},
         "SSave E group"},
        {"a form of decoration only lists nothing", "Tiles", {"P", "P"}, ""},
    };
    for (const Case &row : cases) {
        INFO(row.name);
        const FormOfControls form(row.groupName, row.controls);
        CHECK(form.children() == row.children);
        // Without a group name nothing may be reported as a group, even where the form has radio
        // buttons. With one, both lists must have the same length.
        CHECK(form.form.ReadRadioGroup().size() ==
              (row.groupName.empty() ? 0u : form.form.RadioGroup().size()));
    }
}

TEST_CASE("a screen reader hears a field by its label, a button by its caption unless named")
{
    TApplication application(argumentCount, arguments);
    TForm form("TestForm");
    auto *field = form.CreateComponent<TEdit>("Edit1");
    auto *otherField = form.CreateComponent<TEdit>("Edit2");
    auto *label = form.CreateComponent<TLabel>("Label1");
    label->setCaption("Танков:");
    auto *save = form.CreateComponent<TSpeedButton>("SpeedButton1");
    save->setCaption("Save");
    auto *named = form.CreateComponent<TSpeedButton>("SpeedButton2");
    named->setCaption("S");
    // This button has both a caption and a name, to show that the name wins. The other speed
    // button has only its caption.
    named->setAccessibleName("Save the map");
    auto *radio = form.CreateComponent<TRadioButton>("RadioButton1");
    radio->setAccessibleName("Brick");

    struct Case
    {
        const char *name;
        const TControl *control;
        std::string heard;
    };
    const auto check = [](const Case &row) {
        INFO(row.name);
        CHECK(row.control->NameForScreenReaders() == row.heard);
    };
    // Has to run before the label is pointed at the field in the next statement, which is why this
    // case stands apart from the list below.
    check({"a field with no label pointing to it", field, ""});
    // Only this field is linked. The other one stays without a label, to show that a label on the
    // form does not name every field.
    label->setFocusControl(field);
    for (const Case &row : {
             Case{"a field by the label that points to it", field, "Танков:"},
             Case{"not a field the label does not point to", otherField, ""},
             Case{"a label by its caption", label, "Танков:"},
             Case{"a button by its caption", save, "Save"},
             Case{"a button named otherwise by its name", named, "Save the map"},
             Case{"a radio button by its name", radio, "Brick"},
         })
        check(row);
}
