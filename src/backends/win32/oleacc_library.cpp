#include "backends/win32/oleacc_library.h"

#include <string>

namespace form::win32::oleacc {

namespace {

using ResultFromObject = LRESULT(WINAPI*)(REFIID, WPARAM, LPUNKNOWN);
using ObjectFromWindow = HRESULT(WINAPI*)(HWND, DWORD, REFIID, void**);

struct Library {
    ResultFromObject result_from_object = nullptr;
    ObjectFromWindow object_from_window = nullptr;
};

// GetProcAddress hands back a generic function pointer; the cast through void(*)() tells the
// compiler that the caller, not the type system, vouches for the signature.
template<typename Function> Function entry(HMODULE module, const char* name)
{
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

const Library& library()
{
    static const Library loaded = [] {
        Library l;
        // By its full path in the system directory, never from the program's or current directory.
        wchar_t directory[MAX_PATH];
        UINT length = GetSystemDirectoryW(directory, MAX_PATH);
        if (length == 0 || length >= MAX_PATH)
            return l;
        std::wstring path(directory, length);
        path += L"\\oleacc.dll";
        if (HMODULE module = LoadLibraryW(path.c_str())) {
            l.result_from_object = entry<ResultFromObject>(module, "LresultFromObject");
            l.object_from_window = entry<ObjectFromWindow>(module, "AccessibleObjectFromWindow");
        }
        return l;
    }();
    return loaded;
}

} // namespace

LRESULT result_from_object(REFIID iid, WPARAM wparam, IUnknown* object)
{
    const Library& l = library();
    return l.result_from_object ? l.result_from_object(iid, wparam, object) : 0;
}

HRESULT object_from_window(HWND window, LONG object_id, IDispatch** object)
{
    *object = nullptr;
    const Library& l = library();
    if (!l.object_from_window)
        return E_FAIL;
    return l.object_from_window(
        window, static_cast<DWORD>(object_id), __uuidof(IDispatch), reinterpret_cast<void**>(object));
}

} // namespace form::win32::oleacc
