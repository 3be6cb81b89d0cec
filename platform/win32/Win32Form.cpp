#include "Win32Form.h"

#include "DecorationPlace.h"
#include "Dpi.h"
#include "FormAccessible.h"
#include "FormElements.h"
#include "Icons.h"
#include "LayoutFont.h"
#include "TForm.h"
#include "Unicode.h"

#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

const wchar_t FormClassName[] = L"TForm";

void registerFormClass(WNDPROC procedure)
{
    static const bool registered = [procedure] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        windowClass.lpszClassName = FormClassName;
        return RegisterClassExW(&windowClass) != 0;
    }();
    (void)registered;
}

void setStyleBits(HWND window, LONG_PTR bits, bool on)
{
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR wanted = on ? style | bits : style & ~bits;
    if (wanted != style)
        SetWindowLongPtrW(window, GWL_STYLE, wanted);
}

} // namespace

Win32Form::Win32Form(TForm &form) : m_form(form)
{
    registerFormClass(windowProcedure);
    m_window = CreateWindowExW(0, FormClassName, L"", frameStyle(), CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                               GetModuleHandleW(nullptr), this);
    attachFormForAccessibility(m_window, this);
    answerWindowTestsDecorationPlace(m_window);
    m_dpi = dpiOfWindow(m_window);
}

Win32Form::~Win32Form()
{
    if (IsWindow(m_window))
        DestroyWindow(m_window);
    if (m_font)
        DeleteObject(m_font);
    destroyIcons();
}

Win32Form *Win32Form::of(HWND window)
{
    wchar_t className[16] = {};
    GetClassNameW(window, className, 16);
    if (std::wstring_view(className) != FormClassName)
        return nullptr;
    return reinterpret_cast<Win32Form *>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

HFONT Win32Form::font()
{
    if (!m_font)
        remakeFont();
    return m_font;
}

void Win32Form::remakeFont()
{
    if (m_font)
        DeleteObject(m_font);
    const LOGFONTW request = layoutFont(m_form.FontName(), m_form.FontPixelSize(), density());
    m_font = CreateFontIndirectW(&request);
}

Density Win32Form::density() const
{
    return {m_form.PixelsPerInch(), int(m_dpi)};
}

void Win32Form::fontChanged()
{
    rescaleControls();
}

// Every control takes the font and place that the form's font and density
// now give it.
void Win32Form::rescaleControls()
{
    remakeFont();
    for (FormChild *child : m_children)
        child->rescale();
    for (PaintedControl *control : m_painted)
        control->rescale();
}

void Win32Form::adopt(FormChild *child)
{
    m_children.push_back(child);
}

void Win32Form::adopt(PaintedControl *control)
{
    m_painted.push_back(control);
}

void Win32Form::release(PaintedControl *control)
{
    m_painted.erase(std::remove(m_painted.begin(), m_painted.end(), control), m_painted.end());
    if (m_pressed == control)
        m_pressed = nullptr;
    if (m_hovered == control)
        m_hovered = nullptr;
}

void Win32Form::repaint(const RECT &part)
{
    if (!IsRectEmpty(&part))
        InvalidateRect(m_window, &part, FALSE);
}

void Win32Form::release(FormChild *child)
{
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
    m_stacking.erase(std::remove(m_stacking.begin(), m_stacking.end(), child), m_stacking.end());
    if (m_focus == child->window())
        m_focus = nullptr;
}

void Win32Form::setCaption(const std::string &caption)
{
    SetWindowTextW(m_window, widened(caption).c_str());
}

int Win32Form::left() const
{
    RECT frame;
    GetWindowRect(m_window, &frame);
    return toDesigned(frame.left, density());
}

int Win32Form::top() const
{
    RECT frame;
    GetWindowRect(m_window, &frame);
    return toDesigned(frame.top, density());
}

void Win32Form::moveTo(int left, int top)
{
    SetWindowPos(m_window, nullptr, toDevice(left, density()), toDevice(top, density()), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32Form::setClientSize(int, int)
{
    fitFrame();
}

// The client area is the layout's; the frame is whatever this Windows draws
// around it at this density. Should the frame drawn differ from the one
// computed, the measured difference is added.
void Win32Form::fitFrame()
{
    const int width = toDevice(m_form.ClientWidth(), density());
    const int height = toDevice(m_form.ClientHeight(), density());
    const RECT frame =
        frameAround({0, 0, width, height}, DWORD(GetWindowLongPtrW(m_window, GWL_STYLE)),
                    DWORD(GetWindowLongPtrW(m_window, GWL_EXSTYLE)), m_dpi);
    const int frameWidth = frame.right - frame.left;
    const int frameHeight = frame.bottom - frame.top;
    const UINT flags = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(m_window, nullptr, 0, 0, frameWidth, frameHeight, flags | SWP_FRAMECHANGED);
    RECT client;
    GetClientRect(m_window, &client);
    if (client.right != width || client.bottom != height)
        SetWindowPos(m_window, nullptr, 0, 0, frameWidth + width - client.right,
                     frameHeight + height - client.bottom, flags);
}

DWORD Win32Form::frameStyle() const
{
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
    const TForm::TFrame frame = m_form.Frame();
    if (frame.systemMenu)
        style |= WS_SYSMENU;
    if (frame.minimizeButton)
        style |= WS_MINIMIZEBOX;
    if (frame.resizable)
        style |= WS_THICKFRAME;
    if (frame.maximizeButton)
        style |= WS_MAXIMIZEBOX;
    return style;
}

void Win32Form::setIcon(const std::vector<PixelImage> &sizes)
{
    m_iconSizes = sizes;
    destroyIcons();
    // Windows gives the icons' sizes at its own density, not the layout's.
    const Density metrics{int(WindowsMetricsDpi), int(m_dpi)};
    m_bigIcon = iconOfSize(sizes, toDevice(GetSystemMetrics(SM_CXICON), metrics));
    m_smallIcon = iconOfSize(sizes, toDevice(GetSystemMetrics(SM_CXSMICON), metrics));
    SendMessageW(m_window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_bigIcon));
    SendMessageW(m_window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_smallIcon));
}

void Win32Form::destroyIcons()
{
    if (m_bigIcon)
        DestroyIcon(m_bigIcon);
    if (m_smallIcon)
        DestroyIcon(m_smallIcon);
    m_bigIcon = m_smallIcon = nullptr;
}

// The controls already stand in the layout's font at this density: each took
// the font as it was made, and the font is made before any control.
void Win32Form::loaded()
{
    SetWindowLongPtrW(m_window, GWL_STYLE, LONG_PTR(frameStyle()));
    fitFrame();
    settleStacking();
}

// Windows keeps one order of a window's children for both stacking and the
// keyboard: the dialog manager tabs down it and arrow keys move within a group
// (from a WS_GROUP control to the next). So the order is, from the top: the
// tab order, then every other windowed control, later ones in the stored
// order above earlier ones. The painted controls lie beneath them all, in
// the form's own painting.
void Win32Form::settleStacking()
{
    std::vector<FormChild *> order;
    const auto place = [&order](FormChild *child) {
        if (child && std::find(order.begin(), order.end(), child) == order.end())
            order.push_back(child);
    };
    for (TControl *stop : m_form.TabOrder()) {
        for (FormChild *child : m_children) {
            if (&child->control() == stop)
                place(child);
        }
    }
    for (auto child = m_children.rbegin(); child != m_children.rend(); ++child)
        place(*child);

    m_stacking = order;
    // Each new child window goes to the bottom, so the windows made in the
    // stored order usually stand as wanted already; moving them anyway
    // costs a round trip to the window server each at start-up.
    HWND above = nullptr;
    bool inPlace = true;
    for (FormChild *child : order) {
        inPlace = inPlace && GetWindow(child->window(), GW_HWNDPREV) == above;
        above = child->window();
    }
    const std::vector<TControl *> &tabOrder = m_form.TabOrder();
    bool inRadioGroup = false;
    for (FormChild *child : order) {
        if (!inPlace)
            SetWindowPos(child->window(), HWND_BOTTOM, 0, 0, 0, 0,
                         SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        const bool radio = child->control().InRadioGroup();
        setStyleBits(child->window(), WS_GROUP, !(radio && inRadioGroup));
        inRadioGroup = radio;
        if (!radio) {
            const bool stop =
                std::find(tabOrder.begin(), tabOrder.end(), &child->control()) != tabOrder.end();
            setStyleBits(child->window(), WS_TABSTOP, stop);
        }
    }
}

void Win32Form::show()
{
    ShowWindow(m_window, SW_SHOWNORMAL);
    UpdateWindow(m_window);
    if (!m_shown) {
        m_shown = true;
        // Focus cues as a dialog starts: hidden until the keyboard is used,
        // where the user's settings say so.
        SendMessageW(m_window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_INITIALIZE, 0), 0);
        // The first control of the tab order, as a dialog starts.
        if (HWND first = GetNextDlgTabItem(m_window, nullptr, FALSE))
            SetFocus(first);
    }
}

void Win32Form::rememberFocus()
{
    HWND focus = GetFocus();
    if (focus && IsChild(m_window, focus))
        m_focus = focus;
}

void Win32Form::restoreFocus()
{
    if (m_focus && IsWindow(m_focus))
        SetFocus(m_focus);
}

void Win32Form::densityChanged(UINT dpi, const RECT &suggested)
{
    m_dpi = dpi;
    SetWindowPos(m_window, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    fitFrame();
    if (!m_iconSizes.empty())
        setIcon(std::vector<PixelImage>(m_iconSizes));
    rescaleControls();
    InvalidateRect(m_window, nullptr, FALSE);
}

LRESULT CALLBACK Win32Form::windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l)
{
    if (message == WM_NCCREATE) {
        auto *form = static_cast<Win32Form *>(reinterpret_cast<CREATESTRUCTW *>(l)->lpCreateParams);
        form->m_window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto *form = reinterpret_cast<Win32Form *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    return form ? form->handle(message, w, l) : DefWindowProcW(window, message, w, l);
}

PaintedControl *Win32Form::paintedFor(const TControl *control) const
{
    for (PaintedControl *painted : m_painted) {
        if (&painted->control() == control)
            return painted;
    }
    return nullptr;
}

// Child windows take the pointer over themselves, so what reaches the form
// lies over a painted control or the bare form.
PaintedControl *Win32Form::paintedAt(POINT onForm) const
{
    const TControl *control =
        m_form.ControlAt(toDesigned(onForm.x, density()), toDesigned(onForm.y, density()));
    return control && !control->Windowed() ? paintedFor(control) : nullptr;
}

// The painted controls, bottom to top, into one buffer over the invalid part
// only; the child windows are clipped out of the form's painting.
void Win32Form::paint()
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_window, &paint);
    RECT client;
    GetClientRect(m_window, &client);
    if (m_buffer.begin(dc, {client.right, client.bottom}, paint.rcPaint)) {
        const RECT &area = m_buffer.area();
        FillRect(m_buffer.dc(), &area, GetSysColorBrush(COLOR_BTNFACE));
        for (TControl *control : m_form.PaintedControls()) {
            PaintedControl *painted = paintedFor(control);
            RECT overlap;
            const RECT place = painted ? painted->placeOnForm() : RECT{};
            if (painted && IntersectRect(&overlap, &place, &area))
                painted->paint(m_buffer);
        }
        m_buffer.show(dc);
    }
    EndPaint(m_window, &paint);
}

void Win32Form::pointerPressed(WPARAM w, POINT at)
{
    PaintedControl *control = paintedAt(at);
    if (!control)
        return;
    hover(nullptr);
    m_pressed = control;
    SetCapture(m_window);
    control->pointerPressed(w, at);
}

void Win32Form::pointerMoved(WPARAM w, POINT at)
{
    if (m_pressed) {
        m_pressed->pointerMoved(w, at);
        return;
    }
    PaintedControl *control = paintedAt(at);
    hover(control);
    if (control)
        control->pointerMoved(w, at);
}

// The capture goes before the control hears of the release: a click may
// open a modal box, which must find the pointer free.
void Win32Form::pointerReleased(WPARAM w, POINT at)
{
    PaintedControl *control = m_pressed;
    if (!control)
        return;
    m_pressed = nullptr;
    if (GetCapture() == m_window)
        ReleaseCapture();
    control->pointerReleased(w, at);
    hover(paintedAt(at));
}

void Win32Form::pointerLost()
{
    PaintedControl *control = m_pressed;
    m_pressed = nullptr;
    if (control)
        control->pointerLost();
}

// Windows tells the form when the pointer leaves it only when asked, once
// per entry.
void Win32Form::hover(PaintedControl *control)
{
    if (control == m_hovered)
        return;
    if (m_hovered)
        m_hovered->hovered(false);
    m_hovered = control;
    if (control) {
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, m_window, 0};
        TrackMouseEvent(&track);
        control->hovered(true);
    }
}

LRESULT Win32Form::handle(UINT message, WPARAM w, LPARAM l)
{
    const POINT at{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
    switch (message) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // WM_PAINT covers every pixel
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        pointerPressed(w, at);
        return 0;
    case WM_MOUSEMOVE:
        pointerMoved(w, at);
        return 0;
    case WM_LBUTTONUP:
        pointerReleased(w, at);
        return 0;
    case WM_MOUSELEAVE:
        hover(nullptr);
        return 0;
    case WM_CAPTURECHANGED:
        pointerLost();
        return 0;
    case WM_THEMECHANGED:
    case WM_SYSCOLORCHANGE:
        // The button's look and the face colour are asked for at each paint.
        InvalidateRect(m_window, nullptr, FALSE);
        return DefWindowProcW(m_window, message, w, l);
    case WM_CANCELMODE:
        if (GetCapture() == m_window)
            ReleaseCapture();
        return 0;
    case WM_COMMAND:
        if (FormChild *child = formChildOf(reinterpret_cast<HWND>(l)))
            child->command(HIWORD(w));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(w) == WA_INACTIVE)
            rememberFocus();
        else
            restoreFocus();
        return 0;
    case WM_GETMINMAXINFO:
        // A fixed-size form keeps the layout's size even where the screen is
        // smaller (a small screen at 200 %): Windows would otherwise cut the
        // frame to the screen, and the controls at the bottom with it. The
        // user cannot resize such a form, so the only sizes set are its own.
        if (!m_form.Frame().resizable) {
            auto *limits = reinterpret_cast<MINMAXINFO *>(l);
            limits->ptMaxTrackSize = {SHRT_MAX, SHRT_MAX};
        }
        return 0;
    case WM_GETOBJECT:
        return answerFormAccessibility(m_window, w, l);
    case PaintedActionMessage:
        doPaintedAction(w, l);
        return 0;
    case 0x02E0: // WM_DPICHANGED
        densityChanged(HIWORD(w), *reinterpret_cast<const RECT *>(l));
        return 0;
    case WM_DESTROY:
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        detachFormForAccessibility(m_window);
        if (m_main)
            PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(m_window, message, w, l);
    }
}

// A screen reader's default action on a painted control, posted by the
// form's accessible object, or on one of its cells, posted by the cells'
// table (CellsAccessible.h): cell is the cell's child id there, 0 for the
// control itself.
void Win32Form::doPaintedAction(WPARAM index, LPARAM cell)
{
    const std::vector<TControl *> controls = m_form.PaintedControls();
    PaintedControl *painted = index < controls.size() ? paintedFor(controls[index]) : nullptr;
    if (!painted)
        return;
    if (cell == 0) {
        painted->doDefaultAction();
        return;
    }
    const AccessibleCells *cells = painted->accessibleCells();
    if (!cells || cells->Actions.empty() || !cells->Actions.front().Run)
        return;
    if (const std::optional<CellPlace> place = cells->CellOf(int(cell) - 1))
        cells->Actions.front().Run(place->Column, place->Row);
}

// One count for every kind of control: a dialog's keyboard handling and a
// notification's sender are found by id, so no two controls may share one.
int Win32Form::nextControlId()
{
    static int nextId = 1000;
    return nextId++;
}

std::unique_ptr<FormDriver> newFormDriver(TForm &form)
{
    return std::make_unique<Win32Form>(form);
}
