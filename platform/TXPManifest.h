#pragma once

#include "TControl.h"

// On the old platform this component switched the window from the classic
// look to the desktop's visual style. Qt widgets always draw with the
// desktop's style; on Windows the program's manifest asks for it. So it has
// nothing left to do at run time; it stays so that the form holds every
// component of its stored layout.
class TXPManifest : public TComponent
{
public:
    TXPManifest(TForm &, std::string name) : TComponent(std::move(name)) {}
};
