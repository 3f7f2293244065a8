#pragma once

#include <windows.h>

#include <oleauto.h>

// A child id as a client of MSAA passes it: a VARIANT of type VT_I4 holding the id (0, the
// object itself; 1 and on, its children). The wine tests' clients build it here rather than with
// the backend's own helper, so that a backend that came to expect something else than what the
// interface defines fails them as it would fail a screen reader.
namespace msaa {

inline VARIANT child(long id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

} // namespace msaa
