#pragma once

#include "TControl.h"

// Asks for the desktop's visual style instead of the classic look. Qt widgets
// always draw with the desktop's style, and on Windows the program's manifest
// asks for it, so it has nothing to do at run time; it is here so that the
// form holds every component of its stored layout.
class TXPManifest : public TComponent
{
public:
    TXPManifest(TForm &, std::string name) : TComponent(std::move(name)) {}
};
