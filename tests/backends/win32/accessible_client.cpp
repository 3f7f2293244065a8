// An assistive technology's view of a program's window, for the wine tests: it reaches the
// window's client object from another process, as a screen reader does, and reports what it finds.
//   accessible_client TITLE tree           one line per object: id, role, state, location, action,
//                                          the object hit at its centre, name (UTF-8, with CR,
//                                          LF, tab and backslash escaped), tab-separated; then the
//                                          order of logical navigation, the children as oleacc
//                                          lists them and whether there is a parent
//   accessible_client TITLE press ID       the object's default action; then the name, show and
//                                          hide events that follow it, in order
//   accessible_client TITLE hold           takes the object, says "held" and waits to be killed,
//                                          as a screen reader that crashes holding it
//   accessible_client TITLE loaded DLL     whether the window's process has the DLL loaded, asked
//                                          without touching the window's object: "yes" or "no"
//   accessible_client TITLE bad HEADING HIDDEN
//                                          bad requests, each with the error it must get
//                                          ("ok - ..." lines); HEADING is the heading's id,
//                                          HIDDEN a hidden button's
// Waits up to thirty seconds for the window (not a message box with the same title). Exits 1 if
// the object cannot be had or a check failed.
#include "support/msaa_child.h"

#include <windows.h>

#include <oleacc.h>
#include <psapi.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string utf8(const wchar_t* text, int length)
{
    if (length <= 0)
        return {};
    int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    return out;
}

std::string escaped(BSTR text)
{
    std::string out;
    for (char c : utf8(text, text ? static_cast<int>(SysStringLen(text)) : 0)) {
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\\')
            out += "\\\\";
        else
            out += c;
    }
    return out;
}

using msaa::child;

// What a BSTR-returning property gives, and frees it.
struct Text {
    HRESULT result;
    std::string value;
};

template<typename Get> Text text(Get get)
{
    BSTR value = nullptr;
    HRESULT result = get(&value);
    Text t { result, escaped(value) };
    SysFreeString(value);
    return t;
}

std::string role_text(const VARIANT& role)
{
    if (role.vt == VT_I4)
        return std::to_string(role.lVal);
    if (role.vt == VT_BSTR)
        return "s:" + escaped(role.bstrVal);
    return "vt" + std::to_string(role.vt);
}

int tree(IAccessible* client)
{
    long count = 0;
    if (FAILED(client->get_accChildCount(&count))) {
        std::fputs("no child count\n", stderr);
        return 1;
    }
    std::printf("count\t%ld\n", count);
    for (long id = 0; id <= count; ++id) {
        VARIANT role, state, hit;
        VariantInit(&role);
        VariantInit(&state);
        VariantInit(&hit);
        client->get_accRole(child(id), &role);
        client->get_accState(child(id), &state);
        long left = 0, top = 0, width = 0, height = 0;
        client->accLocation(&left, &top, &width, &height, child(id));
        Text name = text([&](BSTR* out) { return client->get_accName(child(id), out); });
        Text action = text([&](BSTR* out) { return client->get_accDefaultAction(child(id), out); });
        client->accHitTest(left + width / 2, top + height / 2, &hit);
        std::printf("object\t%ld\t%s\t0x%lx\t%ld %ld %ld %ld\t%s\t%ld\t%s\n", id, role_text(role).c_str(),
            state.vt == VT_I4 ? state.lVal : -1L, left, top, width, height,
            SUCCEEDED(action.result) ? action.value.c_str() : "-", hit.vt == VT_I4 ? hit.lVal : -1L,
            name.value.c_str());
        VariantClear(&role);
        VariantClear(&hit);
    }
    // Reading order as the logical navigation gives it.
    std::string order;
    VARIANT at;
    VariantInit(&at);
    HRESULT result = client->accNavigate(NAVDIR_FIRSTCHILD, child(CHILDID_SELF), &at);
    for (int steps = 0; result == S_OK && at.vt == VT_I4 && steps <= count; ++steps) {
        if (!order.empty())
            order += ' ';
        order += std::to_string(at.lVal);
        long from = at.lVal;
        result = client->accNavigate(NAVDIR_NEXT, child(from), &at);
    }
    std::printf("navigation\t%s\n", order.c_str());
    // The children as screen readers list them, through oleacc's own enumeration.
    std::vector<VARIANT> children(static_cast<std::size_t>(count));
    long obtained = 0;
    std::string listed;
    if (SUCCEEDED(AccessibleChildren(client, 0, count, children.data(), &obtained))) {
        for (long i = 0; i < obtained; ++i) {
            if (!listed.empty())
                listed += ' ';
            listed
                += children[i].vt == VT_I4 ? std::to_string(children[i].lVal) : "vt" + std::to_string(children[i].vt);
            VariantClear(&children[i]);
        }
    }
    std::printf("children\t%s\n", listed.c_str());
    // The system's object for the whole window holds the client.
    IDispatch* parent = nullptr;
    HRESULT parent_result = client->get_accParent(&parent);
    std::printf("parent\t%s\n", SUCCEEDED(parent_result) && parent ? "yes" : "no");
    if (parent)
        parent->Release();
    return 0;
}

struct Event {
    DWORD event;
    LONG object;
    LONG child;
};
std::vector<Event> events;
HWND watched = nullptr;

void CALLBACK on_event(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD, DWORD)
{
    if (window == watched)
        events.push_back({ event, object, child });
}

const char* event_name(DWORD event)
{
    switch (event) {
    case EVENT_OBJECT_NAMECHANGE: return "name";
    case EVENT_OBJECT_SHOW: return "show";
    case EVENT_OBJECT_HIDE: return "hide";
    default: return "other";
    }
}

int press(IAccessible* client, HWND window, long id)
{
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    watched = window;
    HWINEVENTHOOK hook = SetWinEventHook(
        EVENT_OBJECT_SHOW, EVENT_OBJECT_NAMECHANGE, nullptr, on_event, process, 0, WINEVENT_OUTOFCONTEXT);
    HRESULT result = client->accDoDefaultAction(child(id));
    std::printf("result\t0x%08lx\n", static_cast<unsigned long>(result));
    // The events of one click come together; a quiet second after the first ends them. A loaded
    // machine may be seconds late with the first, so the wait for it is long.
    DWORD start = GetTickCount();
    DWORD last = 0;
    while (GetTickCount() - start < 30000 && (events.empty() || GetTickCount() - last < 1000)) {
        std::size_t before = events.size();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
        if (events.size() != before)
            last = GetTickCount();
    }
    if (hook)
        UnhookWinEvent(hook);
    for (const Event& e : events) {
        if (e.object == OBJID_CLIENT)
            std::printf("event\t%s\t%ld\n", event_name(e.event), e.child);
    }
    return 0;
}

int failures = 0;

void check(const std::string& name, HRESULT got, HRESULT want)
{
    if (got == want) {
        std::printf("ok - %s\n", name.c_str());
    } else {
        ++failures;
        std::printf("not ok - %s: 0x%08lx, not 0x%08lx\n", name.c_str(), static_cast<unsigned long>(got),
            static_cast<unsigned long>(want));
    }
}

int bad_requests(IAccessible* client, long heading, long hidden)
{
    long count = 0;
    client->get_accChildCount(&count);
    VARIANT text_id;
    VariantInit(&text_id);
    text_id.vt = VT_BSTR;
    text_id.bstrVal = SysAllocString(L"1");
    VARIANT short_id = child(1);
    short_id.vt = VT_I2;
    short_id.iVal = 1;
    VARIANT no_id;
    VariantInit(&no_id);

    // request                                     child                   error
    struct Case {
        const char* request;
        VARIANT id;
        const char* id_text;
        HRESULT want;
    };
    const Case cases[] = {
        { "name", child(count + 1), "one past the last child", E_INVALIDARG },
        { "name", child(-1), "-1", E_INVALIDARG },
        { "name", child(0x7fffffff), "the largest id", E_INVALIDARG },
        { "name", text_id, "a string", E_INVALIDARG },
        { "name", short_id, "a 16-bit integer", E_INVALIDARG },
        { "name", no_id, "no value", E_INVALIDARG },
        { "role", child(count + 1), "one past the last child", E_INVALIDARG },
        { "state", text_id, "a string", E_INVALIDARG },
        { "location", child(-1), "-1", E_INVALIDARG },
        { "child", child(CHILDID_SELF), "the client itself", E_INVALIDARG },
        { "child", child(1), "a simple element", S_FALSE },
        { "child", child(count + 1), "one past the last child", E_INVALIDARG },
        { "value", child(1), "a label", DISP_E_MEMBERNOTFOUND },
        { "description", child(count + 1), "one past the last child", E_INVALIDARG },
        { "default action", child(heading), "the heading", DISP_E_MEMBERNOTFOUND },
        { "default action", child(hidden), "a hidden button", DISP_E_MEMBERNOTFOUND },
        { "default action", child(CHILDID_SELF), "the client itself", DISP_E_MEMBERNOTFOUND },
        { "do default action", child(heading), "the heading", DISP_E_MEMBERNOTFOUND },
        { "do default action", child(hidden), "a hidden button", DISP_E_MEMBERNOTFOUND },
        { "do default action", child(count + 1), "one past the last child", E_INVALIDARG },
        { "do default action", text_id, "a string", E_INVALIDARG },
        { "select", child(1), "a label", DISP_E_MEMBERNOTFOUND },
        { "navigate to direction 99", child(CHILDID_SELF), "the client itself", E_INVALIDARG },
        { "navigate to the first child", child(1), "a simple element", E_INVALIDARG },
        { "navigate next", child(count), "the last child", S_FALSE },
        { "navigate previous", child(1), "the first child", S_FALSE },
        { "navigate next", child(count + 1), "one past the last child", E_INVALIDARG },
        { "navigate left", child(1), "a label", DISP_E_MEMBERNOTFOUND },
        { "set name", child(1), "a label", E_NOTIMPL },
    };
    for (const Case& c : cases) {
        std::string request = c.request;
        HRESULT got = E_UNEXPECTED;
        VARIANT out;
        VariantInit(&out);
        if (request == "name" || request == "value" || request == "description" || request == "default action") {
            got = text([&](BSTR* value) {
                if (request == "name")
                    return client->get_accName(c.id, value);
                if (request == "value")
                    return client->get_accValue(c.id, value);
                if (request == "description")
                    return client->get_accDescription(c.id, value);
                return client->get_accDefaultAction(c.id, value);
            }).result;
        } else if (request == "role") {
            got = client->get_accRole(c.id, &out);
        } else if (request == "state") {
            got = client->get_accState(c.id, &out);
        } else if (request == "location") {
            long l, t, w, h;
            got = client->accLocation(&l, &t, &w, &h, c.id);
        } else if (request == "child") {
            IDispatch* object = nullptr;
            got = client->get_accChild(c.id, &object);
            if (object) {
                object->Release();
                got = E_UNEXPECTED;
            }
        } else if (request == "do default action") {
            got = client->accDoDefaultAction(c.id);
        } else if (request == "select") {
            got = client->accSelect(SELFLAG_TAKEFOCUS, c.id);
        } else if (request.rfind("navigate", 0) == 0) {
            long direction = request == "navigate to direction 99" ? 99
                : request == "navigate to the first child"         ? NAVDIR_FIRSTCHILD
                : request == "navigate next"                       ? NAVDIR_NEXT
                : request == "navigate previous"                   ? NAVDIR_PREVIOUS
                                                                   : NAVDIR_LEFT;
            got = client->accNavigate(direction, c.id, &out);
            if (got == S_FALSE && out.vt != VT_EMPTY)
                got = E_UNEXPECTED;
        } else if (request == "set name") {
            BSTR name = SysAllocString(L"x");
            got = client->put_accName(c.id, name);
            SysFreeString(name);
        }
        VariantClear(&out);
        check(request + " of " + c.id_text, got, c.want);
    }
    // points outside the window, up to the farthest a long can name
    const POINT outside[] = { { -30000, -30000 }, { LONG_MIN, LONG_MIN }, { LONG_MAX, LONG_MAX }, { LONG_MIN, 100 } };
    for (POINT p : outside) {
        VARIANT hit;
        VariantInit(&hit);
        HRESULT got = client->accHitTest(p.x, p.y, &hit);
        check("hit test at " + std::to_string(p.x) + ", " + std::to_string(p.y),
            got == S_FALSE && hit.vt == VT_EMPTY ? S_FALSE : got, S_FALSE);
    }
    VariantClear(&text_id);
    // The window still answers after all that.
    long after = 0;
    check("the child count after the bad requests",
        client->get_accChildCount(&after) == S_OK && after == count ? S_OK : E_UNEXPECTED, S_OK);
    return failures ? 1 : 0;
}

int loaded(HWND window, const wchar_t* dll)
{
    DWORD id = 0;
    GetWindowThreadProcessId(window, &id);
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
    HMODULE modules[512];
    DWORD size = 0;
    if (!process || !EnumProcessModules(process, modules, sizeof modules, &size)) {
        std::fputs("no module list\n", stderr);
        return 1;
    }
    bool found = false;
    for (DWORD i = 0; i < size / sizeof(HMODULE) && i < 512; ++i) {
        wchar_t name[MAX_PATH] {};
        GetModuleBaseNameW(process, modules[i], name, MAX_PATH);
        found = found || _wcsicmp(name, dll) == 0;
    }
    CloseHandle(process);
    std::printf("loaded\t%s\n", found ? "yes" : "no");
    return 0;
}

// The program's window with the title, not a message box that carries the same title.
HWND program_window(const wchar_t* title)
{
    for (HWND w = FindWindowExW(nullptr, nullptr, nullptr, title); w; w = FindWindowExW(nullptr, w, nullptr, title)) {
        wchar_t name[16] {};
        GetClassNameW(w, name, 16);
        if (std::wcscmp(name, L"#32770") != 0)
            return w;
    }
    return nullptr;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3) {
        std::fputs("usage: accessible_client TITLE tree | press ID | hold | loaded DLL | bad HEADING HIDDEN\n", stderr);
        return 2;
    }
    HWND window = nullptr;
    // Wine starts the program slowly on a loaded machine.
    for (int i = 0; i < 300 && !window; ++i) {
        window = program_window(argv[1]);
        if (!window)
            Sleep(100);
    }
    if (!window) {
        std::fputs("no window\n", stderr);
        return 1;
    }
    if (std::wstring(argv[2]) == L"loaded" && argc == 4)
        return loaded(window, argv[3]);
    CoInitialize(nullptr);
    IAccessible* client = nullptr;
    HRESULT result = AccessibleObjectFromWindow(
        window, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible, reinterpret_cast<void**>(&client));
    if (FAILED(result) || !client) {
        std::fprintf(stderr, "no client object: 0x%08lx\n", static_cast<unsigned long>(result));
        return 1;
    }
    std::wstring command = argv[2];
    int status = 2;
    if (command == L"tree")
        status = tree(client);
    else if (command == L"hold") {
        long count = 0;
        client->get_accChildCount(&count);
        std::printf("held\t%ld\n", count);
        std::fflush(stdout);
        Sleep(INFINITE);
    } else if (command == L"press" && argc == 4)
        status = press(client, window, std::wcstol(argv[3], nullptr, 10));
    else if (command == L"bad" && argc == 5)
        status = bad_requests(client, std::wcstol(argv[3], nullptr, 10), std::wcstol(argv[4], nullptr, 10));
    client->Release();
    CoUninitialize();
    std::fflush(stdout);
    return status;
}
