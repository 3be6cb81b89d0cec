#include "TForm.h"

#include "Drivers.h"

TForm::TForm(std::string name) : TComponent(std::move(name)), m_driver(newFormDriver(*this)) {}

// The components' drivers go before the form's, whose window holds theirs.
TForm::~TForm()
{
    m_tabOrder.clear();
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

void TForm::setFont(const std::string &name, int pointSize)
{
    m_fontName = name;
    m_fontSize = pointSize;
    m_driver->fontChanged();
}

void TForm::setPixelsPerInch(int pixelsPerInch)
{
    m_pixelsPerInch = pixelsPerInch;
    if (m_fontSize > 0)
        m_driver->fontChanged();
}

int TForm::FontPixelSize() const
{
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

void TForm::Show()
{
    m_driver->show();
}

void TForm::Loaded()
{
    m_driver->loaded();
    if (OnCreate)
        RaiseEvent([this] { OnCreate(this); });
}
