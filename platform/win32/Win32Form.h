#pragma once

#include "Dpi.h"
#include "Drivers.h"
#include "FormChild.h"
#include "FormForAccessibility.h"
#include "PaintedControl.h"

#include <windows.h>

#include <vector>

class TForm;

// A form as a top-level window. Its windowed controls are child windows of
// it, above everything it paints; its painted controls have no window: it
// paints them itself in their stored order, routes the pointer to them and
// holds it for them from press to release. It keeps the controls' stacking,
// their tab order, their font and their density.
class Win32Form : public FormDriver, public FormForAccessibility
{
public:
    explicit Win32Form(TForm &form);
    ~Win32Form() override;

    HWND window() const { return m_window; }
    TForm &form() const override { return m_form; }
    // The layout's designed density and the window's.
    Density density() const override;
    // The layout's font at the window's density, made when first asked for.
    HFONT font();

    void adopt(FormChild *child);
    void release(FormChild *child);
    const std::vector<FormChild *> &children() const { return m_children; }
    void adopt(PaintedControl *control);
    void release(PaintedControl *control);
    PaintedControl *paintedFor(const TControl *control) const override;
    // Paints this part of the client area (device pixels) anew, soon.
    void repaint(const RECT &part);
    // The children from the top of the stacking down, once the layout is
    // loaded; kept here so that painting need not ask the system for it.
    const std::vector<FormChild *> &stacking() const { return m_stacking; }

    // The keyboard focus goes back to the control that last had it whenever
    // the window becomes active again.
    void rememberFocus();
    void restoreFocus();

    void setCaption(const std::string &caption) override;
    int left() const override;
    int top() const override;
    void moveTo(int left, int top) override;
    void setClientSize(int width, int height) override;
    void setIcon(const std::vector<PixelImage> &sizes) override;
    void fontChanged() override;
    void loaded() override;
    void show() override;

    // The application's main form: its window's end ends the program. Told
    // by the application, which alone knows which form that is.
    void makeMain() { m_main = true; }

    // A control id that no other control of the program has.
    static int nextControlId();

    // The form whose window this is, or null.
    static Win32Form *of(HWND window);

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);

    DWORD frameStyle() const;
    void fitFrame();
    void remakeFont();
    void rescaleControls();
    void settleStacking();
    void densityChanged(UINT dpi, const RECT &suggested);
    void destroyIcons();
    void paint();
    PaintedControl *paintedAt(POINT onForm) const;
    void pointerPressed(WPARAM w, POINT at);
    void pointerMoved(WPARAM w, POINT at);
    void pointerReleased(WPARAM w, POINT at);
    void pointerLost();
    void hover(PaintedControl *control);
    void doPaintedAction(WPARAM index, LPARAM cell);

    TForm &m_form;
    HWND m_window = nullptr;
    // The density of the monitor the window is on.
    UINT m_dpi = WindowsMetricsDpi;
    HFONT m_font = nullptr;
    HICON m_bigIcon = nullptr;
    HICON m_smallIcon = nullptr;
    std::vector<PixelImage> m_iconSizes;
    HWND m_focus = nullptr;
    bool m_shown = false;
    bool m_main = false;
    std::vector<FormChild *> m_children;
    std::vector<FormChild *> m_stacking;
    std::vector<PaintedControl *> m_painted;
    // The painted control holding the pointer from its press, and the one
    // under the pointer with no button held.
    PaintedControl *m_pressed = nullptr;
    PaintedControl *m_hovered = nullptr;
    BackBuffer m_buffer;
};
