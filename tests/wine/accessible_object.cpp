// The window's IAccessible called in its own process, as a screen reader's in-process helper
// may call it: what a client in another process cannot send (null out pointers, interfaces COM
// would not marshal) and what it cannot see (the object after its window is gone). Prints one
// "ok - ..." or "not ok - ..." line per check; exits 1 if any failed.
#include "editions/text_set.h"
#include "form/accessibility.h"
#include "form/win32/accessible.h"
#include "support/fixed_pitch_measurer.h"
#include "viewer/form1.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Counted by check() and turned into the exit code at the end of main; a failed check doesn't stop
// the later ones.
int failures = 0;

// The detail is printed only on failure, after a colon: a failed check named "x" with detail
// "0x80004003" prints "not ok - accessible object: x: 0x80004003".
void check(const std::string& name, bool good, const std::string& detail = {})
{
    if (!good)
        ++failures;
    std::printf("%s - accessible object: %s%s%s\n", good ? "ok" : "not ok", name.c_str(), good || detail.empty() ? "" : ": ",
        good ? "" : detail.c_str());
}

// Always eight digits, so E_POINTER reads 0x80004003. With the prefix and the closing NUL that
// takes 11 of the 16 characters.
std::string hex(HRESULT result)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

// Id 0 means the object itself, 1 and on its children.
VARIANT child(long id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

// Every request, by name, with the child id it names and an out pointer of the caller's choice.
struct Request {
    // Goes into the failure detail, so that one check can name each request that went wrong.
    const char* name;
    std::function<HRESULT(IAccessible*, long, bool null_out)> call;
};

// Requests of the same signature share a factory that captures the method to call; the others are
// written out. Each call owns what it gets back and returns only the HRESULT, which is all the
// checks compare.
std::vector<Request> requests()
{
    auto text = [](HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
        return [get](IAccessible* a, long id, bool null_out) {
            // Starts as null because the free below runs whether or not the call succeeded, and
            // freeing a null BSTR does nothing.
            BSTR out = nullptr;
            HRESULT r = (a->*get)(child(id), null_out ? nullptr : &out);
            SysFreeString(out);
            return r;
        };
    };
    auto variant = [](HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) {
        return [get](IAccessible* a, long id, bool null_out) {
            VARIANT out;
            // An initialised VARIANT is empty, so clearing it is harmless when the call failed or
            // was given a null pointer instead.
            VariantInit(&out);
            HRESULT r = (a->*get)(child(id), null_out ? nullptr : &out);
            VariantClear(&out);
            return r;
        };
    };
    return {
        { "name", text(&IAccessible::get_accName) },
        { "value", text(&IAccessible::get_accValue) },
        { "description", text(&IAccessible::get_accDescription) },
        { "help", text(&IAccessible::get_accHelp) },
        { "keyboard shortcut", text(&IAccessible::get_accKeyboardShortcut) },
        { "default action", text(&IAccessible::get_accDefaultAction) },
        { "role", variant(&IAccessible::get_accRole) },
        { "state", variant(&IAccessible::get_accState) },
        { "help topic", [](IAccessible* a, long id, bool null_out) {
             BSTR file = nullptr;
             long topic = 0;
             // Here the child id stands between the two out pointers, and both of them are null
             // together.
             HRESULT r = a->get_accHelpTopic(null_out ? nullptr : &file, child(id), null_out ? nullptr : &topic);
             SysFreeString(file);
             return r;
         } },
        { "child", [](IAccessible* a, long id, bool null_out) {
             IDispatch* out = nullptr;
             HRESULT r = a->get_accChild(child(id), null_out ? nullptr : &out);
             // A child without an object of its own leaves the pointer null, so only a real one is
             // released.
             if (out)
                 out->Release();
             return r;
         } },
        { "child count", [](IAccessible* a, long, bool null_out) {
             // Child count, parent, hit test, focus and selection concern the whole object, so the
             // id goes unused in them.
             long count = 0;
             return a->get_accChildCount(null_out ? nullptr : &count);
         } },
        { "parent", [](IAccessible* a, long, bool null_out) {
             IDispatch* out = nullptr;
             HRESULT r = a->get_accParent(null_out ? nullptr : &out);
             if (out)
                 out->Release();
             return r;
         } },
        { "location", [](IAccessible* a, long id, bool null_out) {
             long l, t, w, h;
             // Only the width pointer is null: one null among four good pointers must be enough
             // for a refusal.
             return a->accLocation(&l, &t, null_out ? nullptr : &w, &h, child(id));
         } },
        { "navigate", [](IAccessible* a, long id, bool null_out) {
             VARIANT out;
             VariantInit(&out);
             return a->accNavigate(NAVDIR_NEXT, child(id), null_out ? nullptr : &out);
         } },
        { "hit test", [](IAccessible* a, long, bool null_out) {
             VARIANT out;
             VariantInit(&out);
             return a->accHitTest(0, 0, null_out ? nullptr : &out);
         } },
        { "focus", [](IAccessible* a, long, bool null_out) {
             VARIANT out;
             VariantInit(&out);
             return a->get_accFocus(null_out ? nullptr : &out);
         } },
        { "selection", [](IAccessible* a, long, bool null_out) {
             VARIANT out;
             VariantInit(&out);
             return a->get_accSelection(null_out ? nullptr : &out);
         } },
    };
}

} // namespace

int main()
{
    viewer::Form1 window(editions::english);
    form::Form& form = window.form();
    FixedPitchMeasurer measurer;
    form::Accessibility model(form, measurer);
    // A window of the right size that is never shown: the object only asks it where it is.
    HWND host = CreateWindowExW(0, L"STATIC", L"Pagewise", WS_POPUP, 0, 0, 639, 478, nullptr, nullptr,
        GetModuleHandleW(nullptr), nullptr);
    // main holds the first reference until the Release at the end, which must bring the count to
    // 0. Whatever reference is gained in between has to be given back, or that last check fails.
    auto* accessible = new form::win32::Accessible(model, host);
    const long label3 = 3;
    const long heading = 7;

    // each request that gets something else, with what it got
    std::string wrong;
    // All requests run before the check, so a single result line lists each one that answered
    // otherwise.
    for (const Request& request : requests()) {
        if (HRESULT r = request.call(accessible, 1, true); r != E_POINTER)
            wrong += std::string(" ") + request.name + " " + hex(r);
    }
    check("every request refuses a null out pointer", wrong.empty(), wrong);

    void* object = nullptr;
    HRESULT r = accessible->QueryInterface(__uuidof(IEnumVARIANT), &object);
    // The pointer was null before the call, so this also shows that a refusal hands out no object.
    check("an interface it does not have is refused", r == E_NOINTERFACE && !object, hex(r));
    r = accessible->QueryInterface(__uuidof(IAccessible), nullptr);
    check("an interface asked for into a null pointer is refused", r == E_POINTER, hex(r));
    r = accessible->QueryInterface(__uuidof(IDispatch), &object);
    // IAccessible derives from IDispatch, so one pointer serves for both. The cast matters because
    // the void pointer can only be compared with the address of that base.
    check("it is its own IDispatch", r == S_OK && object == static_cast<IAccessible*>(accessible), hex(r));
    if (object)
        static_cast<IUnknown*>(object)->Release();

    // The click action only asks the window; the handler runs when the window takes the message.
    std::u16string before = static_cast<form::Label*>(form.find("WelcomeUp"))->caption_text();
    // Nothing in this program dispatches messages, so a caption that changed would mean the
    // handler ran inside this call.
    r = accessible->accDoDefaultAction(child(label3));
    MSG message {};
    // Both ends of the filter are the click request, so other messages are left alone. Removing it
    // leaves the queue without one for the heading's check, and unlike GetMessageW this returns at
    // once when there is none.
    bool posted = PeekMessageW(&message, host, form::win32::click_request, form::win32::click_request, PM_REMOVE);
    check("the click action posts the window a click request for the control and returns",
        r == S_OK && posted && message.wParam == static_cast<WPARAM>(label3)
            && static_cast<form::Label*>(form.find("WelcomeUp"))->caption_text() == before,
        hex(r));
    // A refusal must also post nothing, so the queue is looked at again after the error code.
    r = accessible->accDoDefaultAction(child(heading));
    check("the heading has no click action", r == DISP_E_MEMBERNOTFOUND
            && !PeekMessageW(&message, host, form::win32::click_request, form::win32::click_request, PM_REMOVE),
        hex(r));

    // The window is gone but a client still holds the object.
    accessible->disconnect();
    // The object is disconnected first, while the handle is still valid.
    DestroyWindow(host);
    wrong.clear();
    for (const Request& request : requests()) {
        // The out pointers are good this time, leaving the lost window as the reason to fail;
        // E_POINTER would be wrong here.
        if (r = request.call(accessible, 1, false); r != CO_E_OBJNOTCONNECTED)
            wrong += std::string(" ") + request.name + " " + hex(r);
    }
    // The click action has no out pointer, so it isn't among requests() and is tried separately.
    if (r = accessible->accDoDefaultAction(child(label3)); r != CO_E_OBJNOTCONNECTED)
        wrong += " click action " + hex(r);
    check("after the window is gone every request fails as disconnected", wrong.empty(), wrong);
    check("the last reference frees it", accessible->Release() == 0);
    return failures ? 1 : 0;
}
