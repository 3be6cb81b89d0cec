#pragma once

#include "TRect.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

// What a user may do through a screen reader with a picture (no arguments) or
// with one of its cells (its column and row).
//
// The first action is the default one, the action that a screen reader's
// "click" or "press" runs: the backend shows it under its platform's own name
// for pressing (Qt: "Press"), and Name is what a platform shows where a
// default action carries a verb of its own. The other actions go by Name,
// which must not be a word that screen readers take for a press ("click",
// "press", "activate", "open", "jump").
template <class... Where> struct AccessibleActionAt
{
    std::string Name;
    // What the action would do now, as a screen reader's list of actions
    // reads it: the same action may do something else in another state.
    std::function<std::string()> Description;
    std::function<void(Where...)> Run;
    // The default action's verb as it stands now, where it changes with the
    // state (MSAA speaks it after the action); Name when not set.
    std::function<std::string()> Verb = {};

    std::string VerbNow() const { return Verb ? Verb() : Name; }
};
using AccessibleAction = AccessibleActionAt<>;
using AccessibleCellAction = AccessibleActionAt<int, int>;

// One cell of a table, counted from 0 as the picture's pixels are.
struct CellPlace
{
    int Column = 0;
    int Row = 0;
    friend bool operator==(const CellPlace &, const CellPlace &) = default;
};

// The ways a screen reader steps from one cell to another.
enum class CellMove { Up, Down, Left, Right, Next, Previous, First, Last };

// A picture that a screen reader reads as a table of equal cells: Columns
// across, Rows down, each cell a Width()/Columns by Height()/Rows part of the
// picture. The owner of the picture says what each cell holds and what a
// user may do with it; the backend makes the cells' objects only when a
// screen reader asks for them, so a large table costs nothing at start-up.
//
// Where the cells are, how they are counted and how a reader moves among
// them is decided here once, so that every platform's screen readers agree.
struct AccessibleCells
{
    int Columns = 0;
    int Rows = 0;
    // Never empty: a screen reader skips a nameless cell in its review.
    std::function<std::string(int column, int row)> Name;
    std::function<std::string(int column, int row)> Description;
    std::vector<AccessibleCellAction> Actions;

    bool Empty() const { return Columns <= 0 || Rows <= 0; }
    int Count() const { return Empty() ? 0 : Columns * Rows; }
    bool Contains(CellPlace cell) const
    {
        return cell.Column >= 0 && cell.Row >= 0 && cell.Column < Columns && cell.Row < Rows;
    }

    // Cells count row by row, in reading order, from 0: screen readers turn
    // a cell's index among its table's children back into its row and column
    // this way, so every path to a cell must use it.
    std::optional<int> IndexOf(CellPlace cell) const;
    std::optional<CellPlace> CellOf(int index) const;

    // The cell's part of the picture when the picture fills `whole`: the
    // cells share its width and height out evenly, so on a denser screen they
    // grow with it and still tile it without a gap or an overlap.
    TRect CellRect(const TRect &whole, CellPlace cell) const;
    // The cell whose part of `whole` holds the point, or none off the
    // picture. Where the picture is shown scaled, toShown turns a pixel of
    // `whole` into the pixels that the point is given in, edge by edge, so
    // that a point lies in exactly the cell whose scaled CellRect holds it.
    std::optional<CellPlace> CellAt(const TRect &whole, int x, int y,
                                    const std::function<int(int)> &toShown = {}) const;

    // Where a screen reader's step leads: none past the table's edge. Next
    // and Previous follow the reading order across rows; First and Last go to
    // the table's first and last cell from anywhere.
    std::optional<CellPlace> Moved(CellPlace from, CellMove move) const;
};
