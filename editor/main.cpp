/*
 * Stops with status 1 when there is no display, before any application object exists; otherwise
 * creates the form and runs the application.
 */
#include "TApplication.h"
#include "Unit1.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (!TApplication::HasDisplay()) {
        std::fputs("tank-map-editor: no display to open the window on; "
                   "set DISPLAY or WAYLAND_DISPLAY\n",
                   stderr);
        return 1;
    }
    TApplication application(argc, argv);
    Application->CreateForm(Form1);
    return Application->Run();
}
