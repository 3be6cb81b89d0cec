#pragma once

#include "PixelImage.h"
#include "Win32Child.h"

#include <vector>

class TImage;

// A picture control: its own window, painted from the picture's pixels at the
// form's density. A transparent one shows through its see-through pixels
// whatever the pictures beneath it show. A left press holds the pointer until
// release, and every movement reaches the image's handler with the buttons
// and keys held at that moment.
class Win32Image : public Win32Child<ImageDriver>
{
public:
    explicit Win32Image(TImage &image);

    void pictureReplaced() override;
    void pictureChanged(const TRect &changed) override;
    // Screen readers read a picture's window text.
    void setAccessibleName(const std::string &name) override;
    void setBounds(const TRect &bounds) override;
    void rescale() override;

    bool transparent() const;
    // The shown pixels at the device's density; see-through ones are
    // TransparentPixel.
    const PixelImage &devicePixels() const { return m_device; }
    RECT placeOnForm() const { return deviceBounds(); }

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM w, LPARAM l);
    LRESULT handle(UINT message, WPARAM w, LPARAM l);
    void paint();
    PixelImage composedWithWhatIsBeneath() const;
    void mouseMoved(WPARAM w, LPARAM l);
    void pointerAt(WPARAM w, POINT client);
    std::vector<POINT> movesSinceLast(POINT screen);
    void remakeDevicePixels();
    void repaint(const RECT &part);
    void repaintTransparentOnesAbove(const RECT &onForm) const;
    std::vector<const Win32Image *> neighbours(bool above) const;

    TImage &m_image;
    PixelImage m_device;
    // The last pointer position reported, on the screen, with its time.
    MOUSEMOVEPOINT m_lastPointer{};
    bool m_lastPointerKnown = false;
};
