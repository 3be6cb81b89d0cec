#pragma once

#include "Drivers.h"
#include "TObject.h"
#include "TRect.h"

#include <string>

class TForm;

// Anything a form holds and names in its stored layout.
class TComponent : public TObject
{
public:
    explicit TComponent(std::string name) : m_name(std::move(name)) {}
    const std::string &Name() const { return m_name; }

private:
    std::string m_name;
};

// A component with a place on the form. Positions are the form's client
// pixels at its designed density.
class TControl : public TComponent
{
public:
    TForm &Owner() const { return m_owner; }

    int Left() const { return BoundsRect().Left; }
    int Top() const { return BoundsRect().Top; }
    int Width() const { return BoundsRect().Width(); }
    int Height() const { return BoundsRect().Height(); }
    TRect BoundsRect() const;
    void setLeft(int left);
    void setTop(int top);
    void SetBounds(int left, int top, int width, int height);

    // What a screen reader calls the control, where its own text does not say.
    const std::string &AccessibleName() const { return m_accessibleName; }
    void setAccessibleName(const std::string &name);
    // The name that every platform's screen readers are given: the
    // accessible name, unless the control's own text or its label says it.
    virtual std::string NameForScreenReaders() const { return AccessibleName(); }
    // Decoration says nothing that a user needs, so screen readers skip it,
    // on every backend alike.
    virtual bool Decoration() const { return false; }

    virtual ControlDriver &Driver() const = 0;

    // A windowed control is a window of its own, above everything the form
    // paints; any other control is painted by the form itself.
    virtual bool Windowed() const = 0;

    // One of the form's radio buttons. They make one group, which the
    // keyboard enters once, at the checked one (TRadioButton), and within
    // which the arrow keys move.
    virtual bool InRadioGroup() const { return false; }

protected:
    TControl(TForm &owner, std::string name) : TComponent(std::move(name)), m_owner(owner) {}

private:
    TForm &m_owner;
    std::string m_accessibleName;
};

// A control the form paints itself, in the stored order: later ones over
// earlier ones, and all of them under the windowed controls. It takes the
// pointer where it is the topmost painted control, and never the focus.
class TGraphicControl : public TControl
{
public:
    bool Windowed() const final { return false; }

protected:
    using TControl::TControl;
};

// A control with a window of its own: it lies above whatever the form
// paints, and it can take the keyboard focus.
class TWinControl : public TControl
{
public:
    bool Windowed() const final { return true; }

protected:
    using TControl::TControl;
};
