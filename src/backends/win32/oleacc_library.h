#pragma once

#include <windows.h>

#include <oleacc.h>

// The system's accessibility library is mapped only when assistive technology first asks the
// window for its object: a program that nobody reads with a screen reader never loads it.
namespace form::win32::oleacc {

// LresultFromObject; 0 (the window has no object of its own) if the library cannot be loaded.
LRESULT result_from_object(REFIID iid, WPARAM wparam, IUnknown* object);

// AccessibleObjectFromWindow; E_FAIL if the library cannot be loaded.
HRESULT object_from_window(HWND window, LONG object_id, IDispatch** object);

} // namespace form::win32::oleacc
