/*
 * Picks the node by what the element is; a table also gets its painted index, which counts a
 * different list from its id.
 */
#include "FormElementNodes.h"

#include "CellsAccessible.h"
#include "FormElements.h"
#include "GroupAccessible.h"
#include "PaintedControl.h"

std::unique_ptr<AccessibleNode> formElementNode(HWND form, const FormElement &element, long id)
{
    if (element.isGroup())
        return newGroupNode(form, id);
    if (element.painted && element.painted->accessibleCells())
        return newCellsNode(form, element.paintedIndex, id);
    return nullptr;
}
