#include "form/backend.h"
#include "form/stamp.h"
#include "viewer/form1.h"
#include "viewer/selected_edition.h"

// The program takes no arguments and reads no settings: it shows its one window until the
// user closes it.
int main()
{
    form::stamp("main");
    viewer::Form1 window(viewer::selected_edition());
    const editions::BuildIdentity& identity = viewer::selected_edition().identity;
    return form::run(window.form(), { identity.internal_name, viewer::window_class(), viewer::desktop_id() });
}
