#pragma once

#include "PixelImage.h"
#include "TControl.h"
#include "TEvents.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

class FormDriver;

// A top-level window built from a stored layout. The layout creates its
// components in their stored order, sets their properties and binds each
// control's event to the derived form's handler; then Loaded() raises
// OnCreate.
class TForm : public TComponent
{
public:
    enum TFormBorderStyle { bsSizeable, bsSingle };
    enum TBorderIcon : unsigned { biSystemMenu = 0x1, biMinimize = 0x2, biMaximize = 0x4 };
    using TBorderIcons = unsigned;
    // The one system colour that the layout asks for.
    enum TColor { clBtnFace };

    explicit TForm(std::string name);
    ~TForm() override;

    const std::string &Caption() const { return m_caption; }
    void setCaption(const std::string &caption);

    // The window frame's place on the screen.
    int Left() const;
    int Top() const;
    void setLeft(int left);
    void setTop(int top);

    // The client area's size in designed pixels.
    int ClientWidth() const { return m_clientWidth; }
    int ClientHeight() const { return m_clientHeight; }
    void setClientSize(int width, int height);

    TFormBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TFormBorderStyle style) { m_borderStyle = style; }
    TBorderIcons BorderIcons() const { return m_borderIcons; }
    void setBorderIcons(TBorderIcons icons) { m_borderIcons = icons; }

    // What the window's frame offers, on every backend. Only a sizeable form
    // can be resized, and a maximise button on a form that cannot be resized
    // would do nothing, so it has none whatever its icons ask.
    struct TFrame
    {
        bool resizable = false;
        bool systemMenu = false;
        bool minimizeButton = false;
        bool maximizeButton = false;
    };
    static TFrame FrameFor(TFormBorderStyle style, TBorderIcons icons);
    TFrame Frame() const { return FrameFor(m_borderStyle, m_borderIcons); }
    // The button face is what every backend fills a form with already.
    void setColor(TColor) {}

    // The designed font, and the screen density the layout was made for: the
    // font's point size is turned into pixels at this density, so text keeps
    // its designed size relative to the controls.
    const std::string &FontName() const { return m_fontName; }
    int FontSize() const { return m_fontSize; }
    void setFont(const std::string &name, int pointSize);
    int PixelsPerInch() const { return m_pixelsPerInch; }
    void setPixelsPerInch(int pixelsPerInch);
    // The font's height in pixels at the designed density, rounded: 8 points
    // at 96 pixels per inch are 11 pixels. 0 while no font is set.
    int FontPixelSize() const;

    // The window's icon at the sizes title bars and task bars use.
    void setIcon(const std::vector<PixelImage> &sizes);

    // The name under which screen readers read the form's radio buttons as
    // one group, with each button's place in it; empty: no such group.
    const std::string &RadioGroupName() const { return m_radioGroupName; }
    void setRadioGroupName(const std::string &name) { m_radioGroupName = name; }
    // The form's radio buttons, in their stored order.
    std::vector<TControl *> RadioGroup() const;
    // The radio buttons that screen readers read as the one named group:
    // RadioGroup() when the form names it, else none.
    std::vector<TControl *> ReadRadioGroup() const;

    // What a screen reader lists as the form's children, in its order: the
    // painted controls bottom to top, then the windowed ones, with the
    // decoration left out and the named radio group (Control null) in its
    // first button's place. Every backend lists exactly these.
    struct AccessibleChild
    {
        TControl *Control = nullptr;
        bool IsRadioGroup() const { return Control == nullptr; }
        friend bool operator==(const AccessibleChild &, const AccessibleChild &) = default;
    };
    std::vector<AccessibleChild> AccessibleChildren() const;

    // The keyboard's order through the controls that take the focus.
    const std::vector<TControl *> &TabOrder() const { return m_tabOrder; }
    void setTabOrder(std::vector<TControl *> controls);

    // Every component in its stored order, which is also the stacking order
    // of what the form draws itself: later ones lie above earlier ones.
    const std::vector<std::unique_ptr<TComponent>> &Components() const { return m_components; }

    // The controls the form paints itself, bottom to top: their stored order.
    std::vector<TControl *> PaintedControls() const;
    // The controls with windows of their own, which lie above every painted
    // one; among themselves, too, later ones lie above earlier ones.
    std::vector<TControl *> WindowedControls() const;
    // The topmost painted control whose rectangle holds the point (client
    // pixels at the designed density), or null. A transparent picture takes
    // the press on its see-through pixels too: the rectangle decides.
    TControl *PaintedControlAt(int x, int y) const;
    // The control that a press at the point reaches: a windowed control
    // there, else the topmost painted one, else null (the form itself).
    TControl *ControlAt(int x, int y) const;

    TNotifyEvent OnCreate;

    // Shows the window; the main form is shown by TApplication::Run().
    void Show();

    FormDriver &Driver() const { return *m_driver; }

    // Creates and keeps a component of the stored layout.
    template <class Component> Component *CreateComponent(std::string name)
    {
        auto component = std::make_unique<Component>(*this, std::move(name));
        Component *created = component.get();
        if constexpr (std::is_base_of_v<TControl, Component>)
            m_controls.push_back(created);
        m_components.push_back(std::move(component));
        return created;
    }

protected:
    // Called by the derived form's constructor once its layout is loaded:
    // settles stacking and frame, then raises OnCreate.
    void Loaded();

private:
    std::vector<TControl *> controlsOfKind(bool windowed) const;

    std::string m_caption;
    std::string m_radioGroupName;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    TFormBorderStyle m_borderStyle = bsSizeable;
    TBorderIcons m_borderIcons = biSystemMenu | biMinimize | biMaximize;
    std::string m_fontName;
    int m_fontSize = 0;
    int m_pixelsPerInch = 96;
    std::vector<TControl *> m_tabOrder;
    std::vector<std::unique_ptr<TComponent>> m_components;
    // The controls among the components, in the same order.
    std::vector<TControl *> m_controls;
    std::unique_ptr<FormDriver> m_driver;
};
