#pragma once

// What each backend provides under the platform's classes. The classes in
// this folder hold the state that the layout and the handlers see; a driver
// puts it on the screen and reports the user's actions back through the
// class's own entry points (TImage::MouseMove, TRadioButton::Click, ...).
// Each backend folder (qt/, win32/) implements these interfaces and the
// factory functions at the end; CMake compiles exactly one of them.

#include "PixelImage.h"
#include "TRect.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TApplication;
class TControl;
class TEdit;
class TForm;
class TImage;
class TLabel;
class TRadioButton;
class TSpeedButton;

class ControlDriver
{
public:
    virtual ~ControlDriver() = default;
    // In the form's client pixels at its designed density.
    virtual TRect bounds() const = 0;
    virtual void setBounds(const TRect &bounds) = 0;
    virtual void setAccessibleName(const std::string &name) = 0;
};

class ImageDriver : public ControlDriver
{
public:
    // The picture was replaced, or its transparency switched: show it anew.
    virtual void pictureReplaced() = 0;
    // A drawing changed this part of the picture, and only this part.
    virtual void pictureChanged(const TRect &changed) = 0;
    // TImage::Cells() were set anew, or a cell's contents may have changed.
    // A backend without tables for screen readers ignores both.
    virtual void accessibleCellsReplaced() {}
    virtual void accessibleCellChanged(int /*column*/, int /*row*/) {}
};

class EditDriver : public ControlDriver
{
public:
    virtual std::string text() const = 0;
    virtual void setText(const std::string &text) = 0;
};

class LabelDriver : public ControlDriver
{
public:
    virtual void setCaption(const std::string &caption) = 0;
    // Fits the label to its caption in the font it is drawn with.
    virtual void fitToText() = 0;
    virtual void setFocusControl(TControl *control) = 0;
};

// A radio button's check, and whether Tab stops at it; TRadioButton decides
// when each changes.
class RadioButtonDriver : public ControlDriver
{
public:
    virtual bool checked() const = 0;
    virtual void setChecked(bool checked) = 0;
    virtual void setTabStop(bool stop) = 0;
};

class SpeedButtonDriver : public ControlDriver
{
public:
    virtual void setCaption(const std::string &caption) = 0;
};

class FormDriver
{
public:
    virtual ~FormDriver() = default;
    virtual void setCaption(const std::string &caption) = 0;
    // The frame's top-left corner on the screen.
    virtual int left() const = 0;
    virtual int top() const = 0;
    virtual void moveTo(int left, int top) = 0;
    virtual void setClientSize(int width, int height) = 0;
    virtual void setIcon(const std::vector<PixelImage> &sizes) = 0;
    // The form's font or density changed: draw with TForm::FontName() at
    // TForm::FontPixelSize() from now on. Called as the layout sets them,
    // before any control exists, so that every control is laid out once, in
    // the font it keeps.
    virtual void fontChanged() {}
    // Every component exists and holds its stored settings: settle the font,
    // the stacking, the tab order and the frame.
    virtual void loaded() = 0;
    virtual void show() = 0;
};

class ApplicationDriver
{
public:
    virtual ~ApplicationDriver() = default;
    // The program file's name without its folder, UTF-8.
    virtual std::string programFileName() const = 0;
    // Runs the event loop until the main form, already shown, closes.
    virtual int run(TForm &mainForm) = 0;
    // Modal, with the error icon and one OK button; returns when it closes.
    virtual void showError(const std::string &caption, const std::string &text, TForm *owner) = 0;
};

// One set per backend.
std::unique_ptr<ApplicationDriver> newApplicationDriver(int &argc, char **argv);
bool platformHasDisplay();
// Unicode lower case, as the platform knows it.
std::string platformLowerCase(std::string_view text);
std::unique_ptr<FormDriver> newFormDriver(TForm &form);
std::unique_ptr<ImageDriver> newImageDriver(TImage &image);
std::unique_ptr<EditDriver> newEditDriver(TEdit &edit);
std::unique_ptr<LabelDriver> newLabelDriver(TLabel &label);
std::unique_ptr<RadioButtonDriver> newRadioButtonDriver(TRadioButton &button);
std::unique_ptr<SpeedButtonDriver> newSpeedButtonDriver(TSpeedButton &button);
