#pragma once

#include "EventTypes.h"

#include <QWidget>

// A top-level window built from a stored layout; the layout's connections
// bind each control's event to the derived form's handler.
class TForm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE setLeft)
    Q_PROPERTY(int Top READ Top WRITE setTop)
    Q_PROPERTY(TFormBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(TBorderIcons BorderIcons READ BorderIcons WRITE setBorderIcons)
    Q_PROPERTY(TColor Color READ Color WRITE setColor)
    Q_PROPERTY(int PixelsPerInch READ PixelsPerInch WRITE setPixelsPerInch)

public:
    enum TFormBorderStyle { bsSizeable, bsSingle };
    Q_ENUM(TFormBorderStyle)
    enum TBorderIcon { biSystemMenu = 0x1, biMinimize = 0x2, biMaximize = 0x4 };
    Q_DECLARE_FLAGS(TBorderIcons, TBorderIcon)
    Q_FLAG(TBorderIcons)
    // The one system colour that the layout asks for.
    enum TColor { clBtnFace };
    Q_ENUM(TColor)

    explicit TForm(QWidget *parent = nullptr);

    // The window frame's place on the screen.
    int Left() const { return x(); }
    int Top() const { return y(); }
    void setLeft(int left) { move(left, y()); }
    void setTop(int top) { move(x(), top); }

    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TFormBorderStyle style);
    TBorderIcons BorderIcons() const { return m_borderIcons; }
    void setBorderIcons(TBorderIcons icons);
    TColor Color() const { return m_color; }
    void setColor(TColor color);
    // The screen density the layout was made for; the font's point size is
    // turned into pixels at this density, so text keeps its designed size
    // relative to the controls.
    int PixelsPerInch() const { return m_pixelsPerInch; }
    void setPixelsPerInch(int pixelsPerInch) { m_pixelsPerInch = pixelsPerInch; }

signals:
    void OnCreate(TObject *Sender);

protected:
    // Called by the derived form's constructor once its layout is loaded:
    // settles stacking and frame, then raises OnCreate.
    void Loaded();

    // The designed font is settled the moment the layout sets it, before any
    // control exists, so that every control is laid out once, in the font it
    // keeps, instead of again after a second font has been loaded.
    void changeEvent(QEvent *event) override;

private:
    void raiseWindowedControls();
    void applyFrame();
    static bool compositorSetsSize();
    void applyDesignedFont();

    TFormBorderStyle m_borderStyle = bsSizeable;
    TBorderIcons m_borderIcons = TBorderIcons(biSystemMenu | biMinimize | biMaximize);
    TColor m_color = clBtnFace;
    int m_pixelsPerInch = 96;
    bool m_settlingFont = false;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(TForm::TBorderIcons)
