#include "Win32Form.h"

#include "Dpi.h"
#include "FormAccessible.h"
#include "Icons.h"
#include "LayoutFont.h"
#include "TForm.h"
#include "TLabel.h"
#include "TRadioButton.h"
#include "Unicode.h"

#include <algorithm>
#include <climits>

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
    const LOGFONTW request = layoutFont(m_form.FontName(), m_form.FontPixelSize(), m_dpi);
    m_font = CreateFontIndirectW(&request);
}

void Win32Form::fontChanged()
{
    remakeFont();
    for (FormChild *child : m_children)
        child->rescale();
}

void Win32Form::adopt(FormChild *child)
{
    m_children.push_back(child);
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
    return toDesigned(frame.left, m_dpi);
}

int Win32Form::top() const
{
    RECT frame;
    GetWindowRect(m_window, &frame);
    return toDesigned(frame.top, m_dpi);
}

void Win32Form::moveTo(int left, int top)
{
    SetWindowPos(m_window, nullptr, toDevice(left, m_dpi), toDevice(top, m_dpi), 0, 0,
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
    const int width = toDevice(m_form.ClientWidth(), m_dpi);
    const int height = toDevice(m_form.ClientHeight(), m_dpi);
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
    const TForm::TBorderIcons icons = m_form.BorderIcons();
    if (icons & TForm::biSystemMenu)
        style |= WS_SYSMENU;
    if (icons & TForm::biMinimize)
        style |= WS_MINIMIZEBOX;
    if (m_form.BorderStyle() == TForm::bsSizeable) {
        style |= WS_THICKFRAME;
        if (icons & TForm::biMaximize)
            style |= WS_MAXIMIZEBOX;
    }
    return style;
}

void Win32Form::setIcon(const std::vector<PixelImage> &sizes)
{
    m_iconSizes = sizes;
    destroyIcons();
    m_bigIcon = iconOfSize(sizes, GetSystemMetrics(SM_CXICON) * int(m_dpi) / int(DesignedDpi));
    m_smallIcon = iconOfSize(sizes, GetSystemMetrics(SM_CXSMICON) * int(m_dpi) / int(DesignedDpi));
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
// keyboard: the dialog manager tabs down it, arrow keys move within a group
// (from a WS_GROUP control to the next), and screen readers name a field by
// the label just above it. So the order is, from the top: the tab order, with
// each label just before the control it names, radio buttons and fields above
// whatever the form draws, as they were child windows on the old platform;
// then every other control, later ones in the stored order above earlier ones.
void Win32Form::settleStacking()
{
    std::vector<FormChild *> order;
    const auto childFor = [this](const TControl *control) -> FormChild * {
        for (FormChild *child : m_children) {
            if (&child->control() == control)
                return child;
        }
        return nullptr;
    };
    const auto place = [&order](FormChild *child) {
        if (child && std::find(order.begin(), order.end(), child) == order.end())
            order.push_back(child);
    };
    for (TControl *stop : m_form.TabOrder()) {
        for (FormChild *child : m_children) {
            const auto *label = dynamic_cast<const TLabel *>(&child->control());
            if (label && label->FocusControl() == stop)
                place(child);
        }
        place(childFor(stop));
    }
    for (auto child = m_children.rbegin(); child != m_children.rend(); ++child) {
        if ((*child)->control().Windowed())
            place(*child);
    }
    for (auto child = m_children.rbegin(); child != m_children.rend(); ++child)
        place(*child);

    m_stacking = order;
    const std::vector<TControl *> &tabOrder = m_form.TabOrder();
    bool inRadioGroup = false;
    for (FormChild *child : order) {
        SetWindowPos(child->window(), HWND_BOTTOM, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        const bool radio = dynamic_cast<const TRadioButton *>(&child->control()) != nullptr;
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
    remakeFont();
    if (!m_iconSizes.empty())
        setIcon(std::vector<PixelImage>(m_iconSizes));
    for (FormChild *child : m_children)
        child->rescale();
    InvalidateRect(m_window, nullptr, TRUE);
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

LRESULT Win32Form::handle(UINT message, WPARAM w, LPARAM l)
{
    switch (message) {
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
        if (m_form.BorderStyle() != TForm::bsSizeable) {
            auto *limits = reinterpret_cast<MINMAXINFO *>(l);
            limits->ptMaxTrackSize = {SHRT_MAX, SHRT_MAX};
        }
        return 0;
    case WM_GETOBJECT:
        return answerFormAccessibility(*this, w, l);
    case PaintedActionMessage:
        doPaintedAction(*this, w);
        return 0;
    case 0x02E0: // WM_DPICHANGED
        densityChanged(HIWORD(w), *reinterpret_cast<const RECT *>(l));
        return 0;
    case WM_DESTROY:
        SetWindowLongPtrW(m_window, GWLP_USERDATA, 0);
        if (m_main)
            PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(m_window, message, w, l);
    }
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
