// The window's IAccessible called in its own process, as a screen reader's in-process helper
// may call it: what a client in another process cannot send (null out pointers, interfaces COM
// would not marshal) and what it cannot see (the object after its window is gone). Prints one
// "ok - ..." or "not ok - ..." line per check; exits 1 if any failed.
#include "backends/win32/accessible.h"
#include "editions/text_set.h"
#include "form/accessibility.h"
#include "support/fixed_pitch_measurer.h"
#include "support/msaa_child.h"
#include "viewer/form1.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

int failures = 0;

// Counts and prints in one place, so the exit code agrees with the lines printed. The detail
// appears only on a failed check, and its ": " is dropped with it when there is none: a passing
// check may be handed the hex of a result that was expected.
void check(const std::string& name, bool good, const std::string& detail = {})
{
    if (!good)
        ++failures;
    std::printf("%s - accessible object: %s%s%s\n", good ? "ok" : "not ok", name.c_str(),
        good || detail.empty() ? "" : ": ", good ? "" : detail.c_str());
}

// HRESULT is a signed long, so it is cast for %lx, which wants an unsigned one. The longest text
// is ten characters and the terminator, as in 0x80070057 for E_INVALIDARG, which fits the buffer.
std::string hex(HRESULT result)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08lx", static_cast<unsigned long>(result));
    return text;
}

using msaa::child;

// Every request, by name, with the child id it names and an out pointer of the caller's choice.
struct Request {
    const char* name;
    // With null_out set, the call passes nullptr where the answer should go. Requests about the
    // whole object, such as the parent or the focus, ignore the id.
    std::function<HRESULT(IAccessible*, long, bool null_out)> call;
};

std::vector<Request> requests()
{
    // Makes a request from a getter that answers with a string. The returned lambda copies the
    // member pointer, because it is called long after this one has returned. SysFreeString accepts
    // null, so a refused call needs no branch.
    auto text = [](HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
        return [get](IAccessible* a, long id, bool null_out) {
            BSTR out = nullptr;
            HRESULT r = (a->*get)(child(id), null_out ? nullptr : &out);
            SysFreeString(out);
            return r;
        };
    };
    // The same for getters that answer with a VARIANT. It is initialised before the call because
    // VariantClear reads its type, even when the getter wrote nothing.
    auto variant = [](HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) {
        return [get](IAccessible* a, long id, bool null_out) {
            VARIANT out;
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
        { "help topic",
            [](IAccessible* a, long id, bool null_out) {
                BSTR file = nullptr;
                long topic = 0;
                // Both out pointers are null together here, so this does not tell which of them
                // was tested.
                HRESULT r = a->get_accHelpTopic(null_out ? nullptr : &file, child(id), null_out ? nullptr : &topic);
                SysFreeString(file);
                return r;
            } },
        { "child",
            [](IAccessible* a, long id, bool null_out) {
                IDispatch* out = nullptr;
                HRESULT r = a->get_accChild(child(id), null_out ? nullptr : &out);
                // An object handed out carries a reference for the caller. Kept, it could hold up
                // the count that the last check in main expects to reach zero.
                if (out)
                    out->Release();
                return r;
            } },
        { "child count",
            [](IAccessible* a, long, bool null_out) {
                long count = 0;
                return a->get_accChildCount(null_out ? nullptr : &count);
            } },
        { "parent",
            [](IAccessible* a, long, bool null_out) {
                IDispatch* out = nullptr;
                HRESULT r = a->get_accParent(null_out ? nullptr : &out);
                if (out)
                    out->Release();
                return r;
            } },
        { "location",
            [](IAccessible* a, long id, bool null_out) {
                long l, t, w, h;
                // Only the width pointer is null and the other three are good, so an
                // implementation that tests just the first pointer does not pass.
                return a->accLocation(&l, &t, null_out ? nullptr : &w, &h, child(id));
            } },
        { "navigate",
            [](IAccessible* a, long id, bool null_out) {
                VARIANT out;
                VariantInit(&out);
                return a->accNavigate(NAVDIR_NEXT, child(id), null_out ? nullptr : &out);
            } },
        { "hit test",
            [](IAccessible* a, long, bool null_out) {
                VARIANT out;
                VariantInit(&out);
                return a->accHitTest(0, 0, null_out ? nullptr : &out);
            } },
        { "focus",
            [](IAccessible* a, long, bool null_out) {
                VARIANT out;
                VariantInit(&out);
                return a->get_accFocus(null_out ? nullptr : &out);
            } },
        { "selection",
            [](IAccessible* a, long, bool null_out) {
                VARIANT out;
                VariantInit(&out);
                return a->get_accSelection(null_out ? nullptr : &out);
            } },
    };
}

// Random requests of every kind with every kind of child id: each answer is one the protocol
// knows, an id that names no object always gets E_INVALIDARG, and a failed request leaves its
// out values empty. Returns what went wrong, or nothing.
std::string fuzz(IAccessible* accessible, long objects, HWND host)
{
    // A fixed seed gives the same requests on each run, so a failure can be repeated.
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of a generator modulo 2^32 repeat quickly, the lowest simply alternating,
        // and the small remainders taken below would show it. Dropping eight leaves values of 24
        // bits.
        return seed >> 8;
    };
    // One string serves all the iterations that need it. It is freed after the loop, so id must
    // not be given to VariantClear inside it.
    BSTR text = SysAllocString(L"3");
    std::string wrong;
    // Stops early once the report is long enough to read, so a broken object does not fill the
    // output with thousands of entries.
    for (int i = 0; i < 20000 && wrong.size() < 400; ++i) {
        VARIANT id;
        VariantInit(&id);
        switch (next() % 6) {
        case 0: break; // VT_EMPTY
        // Goes two past each end of the valid range: with 8 objects the ids run from -2 to 9, of
        // which 0 to 7 name something.
        case 1: id = child(static_cast<long>(next() % (objects + 4)) - 2); break;
        // The shift fills the top eight bits that next() leaves empty, so huge and negative ids
        // occur too.
        case 2: id = child(static_cast<long>(next() << 8 ^ next())); break;
        // A number that may well be a valid id, but in the wrong type: it must be refused like any
        // other id that is not VT_I4.
        case 3: id.vt = VT_I2, id.iVal = static_cast<SHORT>(next() % 12); break;
        case 4: id.vt = VT_BSTR, id.bstrVal = text; break;
        default: id.vt = VT_R8, id.dblVal = 1.0; break;
        }
        // Worked out apart from the object, from the type and range alone. Id 0 is the object
        // itself, so it counts as named.
        bool named = id.vt == VT_I4 && id.lVal >= 0 && id.lVal < objects;
        BSTR out_text = nullptr;
        VARIANT out;
        VariantInit(&out);
        long l = 0, t = 0, w = 0, h = 0;
        IDispatch* dispatch = nullptr;
        unsigned kind = next() % 12;
        // Not among the known answers below, so a kind that set no result would be reported.
        HRESULT r = E_UNEXPECTED;
        switch (kind) {
        case 0: r = accessible->get_accName(id, &out_text); break;
        case 1: r = accessible->get_accValue(id, &out_text); break;
        case 2: r = accessible->get_accDefaultAction(id, &out_text); break;
        case 3: r = accessible->get_accKeyboardShortcut(id, &out_text); break;
        case 4: r = accessible->get_accRole(id, &out); break;
        case 5: r = accessible->get_accState(id, &out); break;
        case 6: r = accessible->accLocation(&l, &t, &w, &h, id); break;
        // Directions from -1 to 10, which runs past the NAVDIR values at both ends.
        case 7: r = accessible->accNavigate(static_cast<long>(next() % 12) - 1, id, &out); break;
        case 8: r = accessible->get_accChild(id, &dispatch); break;
        case 9: r = accessible->accDoDefaultAction(id); break;
        // Flags 0 to 63 include combinations that make no sense together and a bit beyond the
        // defined SELFLAG values.
        case 10: r = accessible->accSelect(static_cast<long>(next() % 64), id); break;
        default:
            r = accessible->accHitTest(
                static_cast<long>(next() << 8 ^ next()) % 2000, static_cast<long>(next()) % 2000, &out);
            named = true; // takes a point, not an id
            break;
        }
        MSG message;
        // A click action posts to the window. The messages are taken out but not dispatched, so
        // they neither pile up nor reach a window procedure.
        while (PeekMessageW(&message, host, 0, 0, PM_REMOVE)) { }
        bool known = r == S_OK || r == S_FALSE || r == E_INVALIDARG || r == DISP_E_MEMBERNOTFOUND || r == E_NOTIMPL;
        // S_FALSE is held to this as well: anything but S_OK must leave the out values as they
        // were initialised.
        bool cleared = r == S_OK || (!out_text && out.vt == VT_EMPTY && !dispatch && l == 0 && w == 0);
        if (!known || (!named && r != E_INVALIDARG) || !cleared)
            wrong += " request " + std::to_string(kind) + " of vt " + std::to_string(id.vt) + ": " + hex(r);
        SysFreeString(out_text);
        VariantClear(&out);
        if (dispatch)
            dispatch->Release();
    }
    SysFreeString(text);
    return wrong;
}

} // namespace

int main()
{
    viewer::Form1 window(editions::english);
    form::Form& form = window.form();
    FixedPitchMeasurer measurer;
    form::Accessibility model(form, measurer);
    // A window of the right size that is never shown: the object only asks it where it is.
    HWND host = CreateWindowExW(
        0, L"STATIC", L"Pagewise", WS_POPUP, 0, 0, 639, 478, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // Lives by its reference count, and main holds the first reference. Each one taken below has
    // to be given back for the final Release to return 0.
    auto* accessible = new form::win32::Accessible(model, host);
    const long label3 = 3;
    const long heading = 7;

    // each request that gets something else, with what it got
    std::string wrong;
    // Id 1 names a real child, so the null pointer is the only thing to refuse.
    for (const Request& request : requests()) {
        if (HRESULT r = request.call(accessible, 1, true); r != E_POINTER)
            wrong += std::string(" ") + request.name + " " + hex(r);
    }
    check("every request refuses a null out pointer", wrong.empty(), wrong);

    void* object = nullptr;
    HRESULT r = accessible->QueryInterface(__uuidof(IEnumVARIANT), &object);
    check("an interface it does not have is refused", r == E_NOINTERFACE && !object, hex(r));
    // The interface is one it does have, so the refusal can only be about the pointer.
    r = accessible->QueryInterface(__uuidof(IAccessible), nullptr);
    check("an interface asked for into a null pointer is refused", r == E_POINTER, hex(r));
    r = accessible->QueryInterface(__uuidof(IDispatch), &object);
    check("it is its own IDispatch", r == S_OK && object == static_cast<IAccessible*>(accessible), hex(r));
    // Gives back the reference that QueryInterface added.
    if (object)
        static_cast<IUnknown*>(object)->Release();

    // The click action only asks the window; the handler runs when the window takes the message.
    std::u16string before = static_cast<form::Label*>(form.find("WelcomeUp"))->caption_text();
    r = accessible->accDoDefaultAction(child(label3));
    MSG message {};
    // The filter admits only click requests, and PM_REMOVE empties the queue of this one, so a
    // request found after the heading's call would be the heading's own.
    bool posted = PeekMessageW(&message, host, form::win32::click_request, form::win32::click_request, PM_REMOVE);
    check("the click action posts the window a click request for the control and returns",
        r == S_OK && posted && message.wParam == static_cast<WPARAM>(label3)
            && static_cast<form::Label*>(form.find("WelcomeUp"))->caption_text() == before,
        hex(r));
    r = accessible->accDoDefaultAction(child(heading));
    check("the heading has no click action",
        r == DISP_E_MEMBERNOTFOUND
            && !PeekMessageW(&message, host, form::win32::click_request, form::win32::click_request, PM_REMOVE),
        hex(r));

    wrong = fuzz(accessible, model.count(), host);
    check("20000 random requests get the protocol's answers", wrong.empty(), wrong);

    // The window is gone but a client still holds the object.
    accessible->disconnect();
    // Comes after the disconnect, so at no time does a connected object have a destroyed window
    // behind it.
    DestroyWindow(host);
    wrong.clear();
    // The out pointers are good this time, so E_POINTER cannot hide the answer wanted here.
    for (const Request& request : requests()) {
        if (r = request.call(accessible, 1, false); r != CO_E_OBJNOTCONNECTED)
            wrong += std::string(" ") + request.name + " " + hex(r);
    }
    // Asked separately, as it has no out pointer and so is not in requests().
    if (r = accessible->accDoDefaultAction(child(label3)); r != CO_E_OBJNOTCONNECTED)
        wrong += " click action " + hex(r);
    check("after the window is gone every request fails as disconnected", wrong.empty(), wrong);
    // Has to come last, since the pointer is dead afterwards. A count above zero would mean that
    // some call kept a reference.
    check("the last reference frees it", accessible->Release() == 0);
    return failures ? 1 : 0;
}
