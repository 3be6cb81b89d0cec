#include "DecorationPlace.h"

#include "PaintedControl.h"
#include "PaintingForm.h"
#include "TForm.h"

#include <vector>

LRESULT answerDecorationPlace(const PaintingForm &form, WPARAM index)
{
    std::vector<const TControl *> decoration;
    for (const TControl *control : form.form().PaintedControls()) {
        if (control->Decoration())
            decoration.push_back(control);
    }
    const PaintedControl *control =
        index < decoration.size() ? form.paintedFor(decoration[index]) : nullptr;
    return control ? packedPlace(control->placeOnForm()) : 0;
}
