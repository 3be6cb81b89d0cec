/*
 * Joins a picture to its driver: drawing on the canvas reports just the changed rectangle, while a
 * new picture or transparency setting reports a full replacement. Auto-sizing is applied after
 * either the picture or the setting changes, so the layout may set them in either order.
 */
#include "TImage.h"

#include "Drivers.h"
#include "NamedPictures.h"

TImage::TImage(TForm &owner, std::string name)
    : TGraphicControl(owner, std::move(name)), m_driver(newImageDriver(*this))
{
    m_picture.Canvas()->OnChange = [this](const TRect &changed) {
        m_driver->pictureChanged(changed);
    };
}

TImage::~TImage() = default;

void TImage::setPicture(const std::string &name)
{
    m_picture.Assign(pictureNamed(name));
    fitToPicture();
    m_driver->pictureReplaced();
}

void TImage::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    fitToPicture();
}

void TImage::setTransparent(bool transparent)
{
    m_transparent = transparent;
    m_driver->pictureReplaced();
}

void TImage::fitToPicture()
{
    // An empty picture leaves the bounds alone instead of shrinking the image to nothing.
    if (m_autoSize && !m_picture.Empty())
        SetBounds(Left(), Top(), m_picture.Width(), m_picture.Height());
}

void TImage::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        RaiseEvent([&] { OnMouseMove(this, Shift, X, Y); });
}

void TImage::setAccessibleCells(AccessibleCells cells)
{
    m_cells = std::move(cells);
    m_driver->accessibleCellsReplaced();
}

void TImage::AccessibleCellChanged(int column, int row)
{
    // Indices count from 0, so column == Columns is already outside and is ignored.
    if (column >= 0 && column < m_cells.Columns && row >= 0 && row < m_cells.Rows)
        m_driver->accessibleCellChanged(column, row);
}
