#pragma once

#include "backends/win32/system_library.h"

#include <oleacc.h>

// The system's accessibility library, mapped only when assistive technology first asks the
// window for its object (WM_GETOBJECT): a program that nobody reads with a screen reader never
// loads it. Within form::win32 each of these names is the loaded library's function; where the
// library cannot be loaded, the window has no object of its own and the system's stands in.
namespace form::win32 {

#define PAGEWISE_OLEACC_SYMBOLS(SYMBOL, OPTIONAL) SYMBOL(LresultFromObject) SYMBOL(AccessibleObjectFromWindow)

PAGEWISE_SYSTEM_LIBRARY(Oleacc, L"oleacc.dll", PAGEWISE_OLEACC_SYMBOLS);

} // namespace form::win32
