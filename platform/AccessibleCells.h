#pragma once

#include <functional>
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

// A picture that a screen reader reads as a table of equal cells: Columns
// across, Rows down, each cell a Width()/Columns by Height()/Rows part of the
// picture. The owner of the picture says what each cell holds and what a
// user may do with it; the backend makes the cells' objects only when a
// screen reader asks for them, so a large table costs nothing at start-up.
// Columns and rows count from 0 here, as the picture's pixels do.
struct AccessibleCells
{
    int Columns = 0;
    int Rows = 0;
    // Never empty: a screen reader skips a nameless cell in its review.
    std::function<std::string(int column, int row)> Name;
    std::function<std::string(int column, int row)> Description;
    std::vector<AccessibleCellAction> Actions;

    bool Empty() const { return Columns <= 0 || Rows <= 0; }
};
