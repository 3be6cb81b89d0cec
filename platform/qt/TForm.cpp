#include "TForm.h"

#include "Accessibility.h"
#include "TApplication.h"
#include "TEdit.h"
#include "TRadioButton.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace {

// Sans families with Cyrillic letters, for where the designed font is missing;
// the label's text is Russian.
QStringList cyrillicSansFamilies()
{
    const QStringList installed = QFontDatabase::families(QFontDatabase::Cyrillic);
    QStringList found;
    // The condensed face comes closest to the designed font's widths.
    const QStringList preferred{"DejaVu Sans Condensed", "DejaVu Sans", "Liberation Sans",
                                "Noto Sans", "FreeSans"};
    for (const QString &family : preferred) {
        if (installed.contains(family, Qt::CaseInsensitive))
            found.append(family);
    }
    return found;
}

} // namespace

TForm::TForm(QWidget *parent) : QWidget(parent)
{
    installAccessibility();
    setColor(m_color);
}

void TForm::setBorderStyle(TFormBorderStyle style)
{
    m_borderStyle = style;
}

void TForm::setBorderIcons(TBorderIcons icons)
{
    m_borderIcons = icons;
}

void TForm::setColor(TColor color)
{
    m_color = color;
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
}

void TForm::Loaded()
{
    raiseWindowedControls();
    applyFrame();
    RaiseEvent([this] { emit OnCreate(this); });
}

// Radio buttons and edit fields were child windows on the old platform, and
// child windows always lie above what the form draws itself.
void TForm::raiseWindowedControls()
{
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (qobject_cast<TRadioButton *>(child) || qobject_cast<TEdit *>(child))
            child->raise();
    }
}

void TForm::applyFrame()
{
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (m_borderIcons.testFlag(biSystemMenu))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (m_borderIcons.testFlag(biMinimize))
        flags |= Qt::WindowMinimizeButtonHint;
    if (m_borderIcons.testFlag(biMaximize) && m_borderStyle == bsSizeable)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    if (m_borderStyle == bsSingle && !compositorSetsSize())
        setFixedSize(size());
}

// Under Wayland the compositor has the last word on a window's size: a
// maximised or full-screen window must take exactly the size it is given,
// and a window held to a fixed size is cut off with a protocol error, its
// unsaved work lost. There the designed size is only the size the window
// opens at; the controls keep their places at the top left, and any room
// added around them is bare background.
bool TForm::compositorSetsSize()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void TForm::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange && !m_settlingFont) {
        m_settlingFont = true;
        applyDesignedFont();
        m_settlingFont = false;
    }
    QWidget::changeEvent(event);
}

void TForm::applyDesignedFont()
{
    const QFont designed = font();
    QFont used = designed;
    if (!QFontDatabase::hasFamily(designed.family())) {
        used.setFamilies(cyrillicSansFamilies());
        used.setStyleHint(QFont::SansSerif);
    }
    if (designed.pointSizeF() > 0)
        used.setPixelSize(qRound(designed.pointSizeF() * m_pixelsPerInch / 72.0));
    if (used != designed)
        setFont(used);
}
