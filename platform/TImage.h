#pragma once

#include "AccessibleCells.h"
#include "TBitmap.h"
#include "TControl.h"
#include "TShiftState.h"

#include "TEvents.h"

#include <memory>

class ImageDriver;

// Shows a picture at its place in the form; the picture can be drawn on, and
// a transparent image lets the form or the controls beneath show through.
// A left press on it holds the pointer until release.
class TImage : public TGraphicControl
{
public:
    TImage(TForm &owner, std::string name);
    ~TImage() override;

    const TBitmap *Picture() const { return &m_picture; }
    // Loads the picture by name (see NamedPictures.h).
    void setPicture(const std::string &name);

    // Draws into the picture itself; only the changed part is repainted.
    TCanvas *Canvas() { return m_picture.Canvas(); }

    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool autoSize);
    bool Transparent() const { return m_transparent; }
    void setTransparent(bool transparent);

    // X and Y are relative to the image's top-left corner; while the image
    // holds the pointer they may be negative or beyond its size.
    TMouseMoveEvent OnMouseMove;
    // Called by the backend for every pointer movement over the image or
    // while it holds the pointer.
    void MouseMove(TShiftState Shift, int X, int Y);

    // Makes the picture a table of cells for screen readers (AccessibleCells.h);
    // without them it reads as one picture.
    const AccessibleCells &Cells() const { return m_cells; }
    void setAccessibleCells(AccessibleCells cells);
    // What a cell holds may have changed: a screen reader that has the cell
    // in hand hears its new name. Cheap when no screen reader asked for it.
    void AccessibleCellChanged(int column, int row);

    // What a screen reader may do with the picture itself (AccessibleCells.h);
    // none by default.
    const std::vector<AccessibleAction> &AccessibleActions() const { return m_actions; }
    void setAccessibleActions(std::vector<AccessibleAction> actions)
    {
        m_actions = std::move(actions);
    }

    // A picture with no accessible name is decoration: the layout names
    // only the pictures a user works with.
    bool Decoration() const override { return AccessibleName().empty(); }

    ImageDriver &Driver() const override { return *m_driver; }

private:
    void fitToPicture();

    TBitmap m_picture;
    bool m_autoSize = false;
    bool m_transparent = false;
    AccessibleCells m_cells;
    std::vector<AccessibleAction> m_actions;
    std::unique_ptr<ImageDriver> m_driver;
};
