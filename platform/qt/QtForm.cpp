#include "QtForm.h"

#include "QtBackend.h"
#include "TForm.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>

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

std::unique_ptr<FormDriver> newFormDriver(TForm &form)
{
    return std::make_unique<QtForm>(form);
}

QtForm::QtForm(const TForm &form) : m_form(form)
{
    setObjectName(QString::fromStdString(form.Name()));
    // The button face is the one colour a form of this layout has.
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
}

void QtForm::setCaption(const std::string &caption)
{
    setWindowTitle(QString::fromStdString(caption));
}

int QtForm::left() const
{
    return x();
}

int QtForm::top() const
{
    return y();
}

void QtForm::moveTo(int left, int top)
{
    move(left, top);
}

void QtForm::setClientSize(int width, int height)
{
    resize(width, height);
}

void QtForm::setIcon(const std::vector<PixelImage> &sizes)
{
    QIcon icon;
    for (const PixelImage &size : sizes)
        icon.addPixmap(QPixmap::fromImage(qtImage(size)));
    setWindowIcon(icon);
}

// The font's point size becomes pixels at the designed density, so text
// keeps its designed size relative to the controls.
void QtForm::fontChanged()
{
    const QString designed = QString::fromStdString(m_form.FontName());
    QFont font;
    if (QFontDatabase::hasFamily(designed)) {
        font.setFamily(designed);
    } else {
        font.setFamilies(cyrillicSansFamilies());
        font.setStyleHint(QFont::SansSerif);
    }
    if (m_form.FontPixelSize() > 0)
        font.setPixelSize(m_form.FontPixelSize());
    setFont(font);
}

void QtForm::loaded()
{
    raiseWindowedControls();
    applyTabOrder();
    applyFrame();
}

void QtForm::show()
{
    QWidget::show();
}

// Radio buttons and edit fields are windowed controls, and windowed controls
// always lie above what the form draws itself, as on Windows.
void QtForm::raiseWindowedControls()
{
    for (TControl *control : m_form.WindowedControls())
        qtWidget(*control)->raise();
}

void QtForm::applyTabOrder()
{
    const std::vector<TControl *> &order = m_form.TabOrder();
    for (std::size_t i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(qtWidget(*order[i - 1]), qtWidget(*order[i]));
}

void QtForm::applyFrame()
{
    const TForm::TFrame frame = m_form.Frame();
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (frame.systemMenu)
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (frame.minimizeButton)
        flags |= Qt::WindowMinimizeButtonHint;
    if (frame.maximizeButton)
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    if (!frame.resizable && !compositorSetsSize())
        setFixedSize(size());
}

// Under Wayland the compositor has the last word on a window's size: a
// maximised or full-screen window must take exactly the size it is given,
// and a window held to a fixed size is cut off with a protocol error, its
// unsaved work lost. There the designed size is only the size the window
// opens at; the controls keep their places at the top left, and any room
// added around them is bare background.
bool QtForm::compositorSetsSize()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}
