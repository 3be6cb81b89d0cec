#pragma once

#include "AccessibleCells.h"

#include <string>

// What a control tells a screen reader about itself. Every control's driver
// describes itself through this, windowed and painted alike, so that the
// accessible objects that serve them ask the driver and never the control's
// type. For a windowed control it adds to what Windows' standard object
// knows: under Wine that object calls every control a "client", and on
// Windows it names a control by its window text, which a radio button here
// does not show. A painted control has no window, so the form's object
// tells everything about it from this.
class AccessibleDescription
{
public:
    virtual ~AccessibleDescription() = default;
    virtual long accessibleRole() const = 0;
    virtual std::wstring accessibleName() const = 0;
    // The state that the serving object found (a window's standard state
    // bits, or whether the form is shown), with what this control knows of
    // its own.
    virtual long accessibleState(long standard) const { return standard; }
    // Empty: the standard object's value, or none.
    virtual std::wstring accessibleValue() const { return {}; }
    // Empty: none.
    virtual std::wstring defaultAction() const { return {}; }
    // Called on the window's own thread, after the screen reader's call has
    // returned, as MSAA asks of an action.
    virtual void doDefaultAction() {}
    // A picture that reads as a table of cells: the cells' names and actions,
    // which the table's object (CellsAccessible) asks; none for others.
    virtual const AccessibleCells *accessibleCells() const { return nullptr; }
};
