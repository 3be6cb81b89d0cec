/*
 * Keeps the form's layout state and passes what the window must show to its driver. m_components
 * owns the components, while m_controls holds plain pointers to the controls among them, in the
 * same stored order. Painting order, hit testing, the radio group and the screen readers' list are
 * filtered from m_controls on each call, so adding a control leaves no cached list to refresh.
 * Loaded() comes last, once the layout has set the properties.
 */
#include "TForm.h"

#include "Drivers.h"

#include <algorithm>
#include <iterator>
#include <utility>

TForm::TForm(std::string name) : TComponent(std::move(name)), m_driver(newFormDriver(*this)) {}

// The components' drivers go before the form's, whose window holds theirs.
TForm::~TForm()
{
    // The plain pointers go first, so that none outlives the component it points to.
    m_tabOrder.clear();
    m_controls.clear();
    m_components.clear();
}

void TForm::setCaption(const std::string &caption)
{
    m_caption = caption;
    m_driver->setCaption(caption);
}

int TForm::Left() const
{
    return m_driver->left();
}

int TForm::Top() const
{
    return m_driver->top();
}

void TForm::setLeft(int left)
{
    // The driver takes both coordinates at once, so the one that stays is read back from it.
    m_driver->moveTo(left, Top());
}

void TForm::setTop(int top)
{
    m_driver->moveTo(Left(), top);
}

void TForm::setClientSize(int width, int height)
{
    m_clientWidth = width;
    m_clientHeight = height;
    m_driver->setClientSize(width, height);
}

TForm::TFrame TForm::FrameFor(TFormBorderStyle style, TBorderIcons icons)
{
    TFrame frame;
    frame.resizable = style == bsSizeable;
    frame.systemMenu = (icons & biSystemMenu) != 0;
    frame.minimizeButton = (icons & biMinimize) != 0;
    frame.maximizeButton = frame.resizable && (icons & biMaximize) != 0;
    return frame;
}

void TForm::setFont(const std::string &name, int pointSize)
{
    m_fontName = name;
    m_fontSize = pointSize;
    m_driver->fontChanged();
}

void TForm::setPixelsPerInch(int pixelsPerInch)
{
    m_pixelsPerInch = pixelsPerInch;
    // Before a font is set the density is only stored; setFont() tells the driver later.
    if (m_fontSize > 0)
        m_driver->fontChanged();
}

int TForm::FontPixelSize() const
{
    // Adding 36, half of 72, rounds to the nearest pixel: 8 points at 96 give (768 + 36) / 72 =
    // 11, where plain division would give 10.
    return (m_fontSize * m_pixelsPerInch + 36) / 72;
}

void TForm::setIcon(const std::vector<PixelImage> &sizes)
{
    m_driver->setIcon(sizes);
}

void TForm::setTabOrder(std::vector<TControl *> controls)
{
    m_tabOrder = std::move(controls);
}

std::vector<TControl *> TForm::controlsOfKind(bool windowed) const
{
    std::vector<TControl *> controls;
    for (TControl *control : m_controls) {
        if (control->Windowed() == windowed)
            controls.push_back(control);
    }
    return controls;
}

std::vector<TControl *> TForm::PaintedControls() const
{
    return controlsOfKind(false);
}

std::vector<TControl *> TForm::WindowedControls() const
{
    return controlsOfKind(true);
}

std::vector<TControl *> TForm::RadioGroup() const
{
    std::vector<TControl *> group;
    std::copy_if(m_controls.begin(), m_controls.end(), std::back_inserter(group),
                 [](const TControl *control) { return control->InRadioGroup(); });
    return group;
}

std::vector<TControl *> TForm::ReadRadioGroup() const
{
    return m_radioGroupName.empty() ? std::vector<TControl *>() : RadioGroup();
}

std::vector<TForm::AccessibleChild> TForm::AccessibleChildren() const
{
    std::vector<AccessibleChild> children;
    for (TControl *control : PaintedControls()) {
        if (!control->Decoration())
            children.push_back({control});
    }
    const bool grouped = !m_radioGroupName.empty();
    // Set by the first grouped button, which adds the one null entry; later ones add nothing. An
    // edit, two radio buttons and another edit are listed as edit, group, edit.
    bool groupListed = false;
    for (TControl *control : WindowedControls()) {
        if (!grouped || !control->InRadioGroup())
            children.push_back({control});
        else if (!std::exchange(groupListed, true))
            children.push_back({nullptr});
    }
    return children;
}

namespace {

TControl *topmostAt(const std::vector<TControl *> &bottomToTop, int x, int y)
{
    // Later controls lie on top, so the search runs backwards and its first hit is the topmost.
    for (auto control = bottomToTop.rbegin(); control != bottomToTop.rend(); ++control) {
        if ((*control)->BoundsRect().Contains(x, y))
            return *control;
    }
    return nullptr;
}

} // namespace

TControl *TForm::PaintedControlAt(int x, int y) const
{
    return topmostAt(PaintedControls(), x, y);
}

TControl *TForm::ControlAt(int x, int y) const
{
    // Windowed controls are tried first because they cover painted ones wherever the two overlap,
    // whatever their stored order.
    if (TControl *windowed = topmostAt(WindowedControls(), x, y))
        return windowed;
    return PaintedControlAt(x, y);
}

void TForm::Show()
{
    m_driver->show();
}

void TForm::Loaded()
{
    // The driver settles first, so OnCreate finds it ready. With an exception handler set, an
    // OnCreate that throws is reported there and the form still gets built.
    m_driver->loaded();
    if (OnCreate)
        RaiseEvent([this] { OnCreate(this); });
}
