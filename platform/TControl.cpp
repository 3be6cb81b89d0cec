/*
 * Keeps no position of its own: bounds are read from and written to the driver, so moving one edge
 * first reads the rectangle, then shifts the opposite edge to keep the size.
 */
#include "TControl.h"

#include "Drivers.h"

TRect TControl::BoundsRect() const
{
    return Driver().bounds();
}

void TControl::setLeft(int left)
{
    const TRect r = BoundsRect();
    Driver().setBounds({left, r.Top, left + r.Width(), r.Bottom});
}

void TControl::setTop(int top)
{
    const TRect r = BoundsRect();
    Driver().setBounds({r.Left, top, r.Right, top + r.Height()});
}

void TControl::SetBounds(int left, int top, int width, int height)
{
    Driver().setBounds({left, top, left + width, top + height});
}

void TControl::setAccessibleName(const std::string &name)
{
    m_accessibleName = name;
    Driver().setAccessibleName(name);
}
