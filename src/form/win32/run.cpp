#include "form/backend.h"
#include "form/win32/text.h"
#include "form/win32/window.h"

#include <objbase.h>

#include <cstdio>
#include <exception>
#include <string>

namespace form {

namespace {

// A start-up failure: there is no window to own the message, so it stands alone.
void report(const ProgramIdentity& identity, const std::string& message)
{
    std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(identity.name.size()), identity.name.data(), message.c_str());
    std::wstring text = win32::widen(message);
    std::wstring title = win32::widen(identity.name);
    MessageBoxW(nullptr, text.c_str(), title.c_str(), MB_OK | MB_ICONERROR);
}

} // namespace

int run(Form& form, const ProgramIdentity& identity)
{
    // The picture loader is a COM object.
    HRESULT com = CoInitialize(nullptr);
    int status = 1;
    try {
        win32::Window window(form, identity);
        status = window.run_until_closed();
    } catch (const std::exception& error) {
        report(identity, error.what());
    }
    if (SUCCEEDED(com))
        CoUninitialize();
    return status;
}

} // namespace form
