#pragma once

#include "PixelImage.h"
#include "Win32Painted.h"

class TImage;

// A picture that the form paints from the picture's pixels at its density. A
// transparent one shows through its see-through pixels whatever the form
// painted beneath it. A left press holds the pointer until release, and every
// movement reaches the image's handler with the buttons and keys held at
// that moment.
class Win32Image : public Win32Painted<ImageDriver>
{
public:
    explicit Win32Image(TImage &image);

    void pictureReplaced() override;
    void pictureChanged(const TRect &changed) override;
    void setBounds(const TRect &bounds) override;
    void accessibleCellChanged(int column, int row) override;
    void rescale() override;

    long accessibleRole() const override;
    std::wstring accessibleName() const override;
    std::wstring defaultAction() const override;
    void doDefaultAction() override;
    const AccessibleCells *accessibleCells() const override;

    void paint(BackBuffer &buffer) override;
    void pointerPressed(WPARAM w, POINT at) override;
    void pointerMoved(WPARAM w, POINT at) override;

private:
    bool transparent() const;
    std::vector<POINT> movesSinceLast(POINT screen);
    void pointerAt(WPARAM w, POINT onForm);
    bool showsPictureItself() const;
    const PixelImage &shownPixels();

    TImage &m_image;
    // The shown pixels at the device's density, see-through ones
    // TransparentPixel, when they differ from the picture's: remade on the
    // first painting after they went stale.
    PixelImage m_device;
    bool m_deviceStale = true;
    // The last pointer position reported, on the screen, with its time.
    MOUSEMOVEPOINT m_lastPointer{};
    bool m_lastPointerKnown = false;
};
