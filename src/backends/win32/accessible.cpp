#include "backends/win32/accessible.h"

#include "backends/win32/oleacc_library.h"
#include "backends/win32/system_library.h"
#include "backends/win32/text.h"

#include <string>

namespace form::win32 {

// The automation library, for the strings the object hands out: mapped with the accessibility
// library when assistive technology first asks for the object, not at start.
#define PAGEWISE_OLEAUT32_SYMBOLS(SYMBOL, OPTIONAL) SYMBOL(SysAllocStringLen)

PAGEWISE_SYSTEM_LIBRARY(OleAut32, L"oleaut32.dll", PAGEWISE_OLEAUT32_SYMBOLS);

namespace {

constexpr HRESULT not_connected = CO_E_OBJNOTCONNECTED;

// What VariantInit does, without the automation library: the type says empty; nothing is freed.
void set_empty(VARIANT* v) { v->vt = VT_EMPTY; }

VARIANT empty_variant()
{
    VARIANT v;
    set_empty(&v);
    return v;
}

VARIANT long_variant(long value)
{
    VARIANT v = empty_variant();
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

// Null, as when out of memory, where the automation library cannot be loaded.
BSTR new_bstr(std::u16string_view text)
{
    if (!load_library<OleAut32>())
        return nullptr;
    return SysAllocStringLen(wide(text), static_cast<UINT>(text.size()));
}

// A role MSAA has no constant for goes out as the role string that screen readers know for it.
HRESULT role_variant(AccessRole role, int heading_level, VARIANT* out)
{
    switch (role) {
    case AccessRole::Frame: *out = long_variant(ROLE_SYSTEM_CLIENT); return S_OK;
    case AccessRole::PushButton: *out = long_variant(ROLE_SYSTEM_PUSHBUTTON); return S_OK;
    case AccessRole::Text: *out = long_variant(ROLE_SYSTEM_STATICTEXT); return S_OK;
    case AccessRole::Heading: {
        std::u16string name = u"h" + std::u16string(1, static_cast<char16_t>(u'0' + heading_level));
        BSTR text = new_bstr(name);
        if (!text)
            return E_OUTOFMEMORY;
        out->vt = VT_BSTR;
        out->bstrVal = text;
        return S_OK;
    }
    }
    return E_FAIL;
}

} // namespace

Accessible::Accessible(const Accessibility& model, HWND window)
    : m_model(&model)
    , m_window(window)
{
}

void Accessible::disconnect()
{
    m_model = nullptr;
    m_window = nullptr;
}

Accessible::Target Accessible::target(const VARIANT& child) const
{
    if (!m_model)
        return { not_connected, -1 };
    if (child.vt != VT_I4)
        return { E_INVALIDARG, -1 };
    // Child id 0 (CHILDID_SELF) is the client itself, object 0 of the model.
    if (!m_model->contains(child.lVal))
        return { E_INVALIDARG, -1 };
    return { S_OK, static_cast<int>(child.lVal) };
}

Point Accessible::client_origin() const
{
    POINT origin {};
    ClientToScreen(m_window, &origin);
    return { origin.x, origin.y };
}

// IUnknown

HRESULT Accessible::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == __uuidof(IUnknown) || iid == __uuidof(IDispatch) || iid == __uuidof(IAccessible)) {
        *object = static_cast<IAccessible*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

// One thread only: the window's, where COM delivers every call.
ULONG Accessible::AddRef() { return static_cast<ULONG>(++m_references); }

ULONG Accessible::Release()
{
    LONG left = --m_references;
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

// IDispatch

HRESULT Accessible::GetTypeInfoCount(UINT* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    return S_OK;
}

HRESULT Accessible::GetTypeInfo(UINT, LCID, ITypeInfo** info)
{
    if (info)
        *info = nullptr;
    return E_NOTIMPL;
}

HRESULT Accessible::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT Accessible::Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) { return E_NOTIMPL; }

// IAccessible: the tree

HRESULT Accessible::get_accParent(IDispatch** parent)
{
    if (!parent)
        return E_POINTER;
    *parent = nullptr;
    if (!m_model)
        return not_connected;
    // The system's own object for the window (frame, title bar) holds the client area.
    if (!load_library<Oleacc>())
        return E_FAIL;
    return AccessibleObjectFromWindow(
        m_window, static_cast<DWORD>(OBJID_WINDOW), __uuidof(IDispatch), reinterpret_cast<void**>(parent));
}

HRESULT Accessible::get_accChildCount(long* count)
{
    if (!count)
        return E_POINTER;
    *count = 0;
    if (!m_model)
        return not_connected;
    *count = m_model->child_count(0);
    return S_OK;
}

HRESULT Accessible::get_accChild(VARIANT child, IDispatch** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    Target t = target(child);
    if (FAILED(t.error))
        return t.error;
    // The children are simple elements, reached through this object by their ids.
    return t.object == 0 ? E_INVALIDARG : S_FALSE;
}

HRESULT Accessible::accNavigate(long direction, VARIANT start, VARIANT* end)
{
    if (!end)
        return E_POINTER;
    set_empty(end);
    Target t = target(start);
    if (FAILED(t.error))
        return t.error;
    int children = m_model->child_count(0);
    int found = 0;
    switch (direction) {
    case NAVDIR_FIRSTCHILD:
    case NAVDIR_LASTCHILD:
        if (t.object != 0)
            return E_INVALIDARG; // a simple element has no children
        found = children == 0 ? 0 : direction == NAVDIR_FIRSTCHILD ? 1 : children;
        break;
    case NAVDIR_NEXT:
        // The client's own siblings are the system's window object's business.
        found = t.object != 0 && t.object < children ? t.object + 1 : 0;
        break;
    case NAVDIR_PREVIOUS: found = t.object > 1 ? t.object - 1 : 0; break;
    case NAVDIR_UP:
    case NAVDIR_DOWN:
    case NAVDIR_LEFT:
    case NAVDIR_RIGHT: return DISP_E_MEMBERNOTFOUND; // reading order only, not by position
    default: return E_INVALIDARG;
    }
    if (found == 0)
        return S_FALSE;
    *end = long_variant(found);
    return S_OK;
}

HRESULT Accessible::accHitTest(long x, long y, VARIANT* child)
{
    if (!child)
        return E_POINTER;
    set_empty(child);
    if (!m_model)
        return not_connected;
    // Any screen point may come, however far off: the difference is taken where it cannot overflow.
    Point origin = client_origin();
    long long cx = static_cast<long long>(x) - origin.x;
    long long cy = static_cast<long long>(y) - origin.y;
    PixelRect client = m_model->extents(0, { 0, 0 });
    if (cx < client.left || cx >= client.right || cy < client.top || cy >= client.bottom)
        return S_FALSE;
    int object = m_model->object_at({ static_cast<int>(cx), static_cast<int>(cy) });
    if (object < 0)
        return S_FALSE;
    *child = long_variant(object);
    return S_OK;
}

// IAccessible: what each object is

HRESULT Accessible::get_accName(VARIANT child, BSTR* name)
{
    if (!name)
        return E_POINTER;
    *name = nullptr;
    Target t = target(child);
    if (FAILED(t.error))
        return t.error;
    *name = new_bstr(m_model->name(t.object));
    return *name ? S_OK : E_OUTOFMEMORY;
}

HRESULT Accessible::get_accRole(VARIANT child, VARIANT* role)
{
    if (!role)
        return E_POINTER;
    set_empty(role);
    Target t = target(child);
    if (FAILED(t.error))
        return t.error;
    return role_variant(m_model->role(t.object), m_model->heading_level(t.object), role);
}

HRESULT Accessible::get_accState(VARIANT child, VARIANT* state)
{
    if (!state)
        return E_POINTER;
    set_empty(state);
    Target t = target(child);
    if (FAILED(t.error))
        return t.error;
    long bits = 0;
    switch (m_model->role(t.object)) {
    case AccessRole::Frame: bits = STATE_SYSTEM_FOCUSABLE | (GetFocus() == m_window ? STATE_SYSTEM_FOCUSED : 0); break;
    case AccessRole::PushButton: break;
    case AccessRole::Heading:
    case AccessRole::Text: bits = STATE_SYSTEM_READONLY; break;
    }
    if (!m_model->showing(t.object))
        bits |= STATE_SYSTEM_INVISIBLE;
    *state = long_variant(bits);
    return S_OK;
}

HRESULT Accessible::accLocation(long* left, long* top, long* width, long* height, VARIANT child)
{
    if (!left || !top || !width || !height)
        return E_POINTER;
    *left = *top = *width = *height = 0;
    Target t = target(child);
    if (FAILED(t.error))
        return t.error;
    PixelRect r = m_model->extents(t.object, client_origin());
    *left = r.left;
    *top = r.top;
    *width = r.width();
    *height = r.height();
    return S_OK;
}

HRESULT Accessible::get_accFocus(VARIANT* focus)
{
    if (!focus)
        return E_POINTER;
    set_empty(focus);
    if (!m_model)
        return not_connected;
    // No control takes the focus; the window as a whole may have it.
    if (GetFocus() != m_window)
        return S_FALSE;
    *focus = long_variant(CHILDID_SELF);
    return S_OK;
}

// IAccessible: the one action

HRESULT Accessible::get_accDefaultAction(VARIANT child, BSTR* action)
{
    if (!action)
        return E_POINTER;
    *action = nullptr;
    Target t = target(child);
    if (FAILED(t.error))
        return t.error;
    if (m_model->action_count(t.object) == 0)
        return DISP_E_MEMBERNOTFOUND;
    *action = new_bstr(click_action_name);
    return *action ? S_OK : E_OUTOFMEMORY;
}

HRESULT Accessible::accDoDefaultAction(VARIANT child)
{
    Target t = target(child);
    if (FAILED(t.error))
        return t.error;
    if (m_model->action_count(t.object) == 0)
        return DISP_E_MEMBERNOTFOUND;
    return PostMessageW(m_window, click_request, static_cast<WPARAM>(t.object), 0) ? S_OK : E_FAIL;
}

// IAccessible: what no object here has

HRESULT Accessible::unsupported_text(const VARIANT& child, BSTR* text) const
{
    if (!text)
        return E_POINTER;
    *text = nullptr;
    Target t = target(child);
    return FAILED(t.error) ? t.error : DISP_E_MEMBERNOTFOUND;
}

HRESULT Accessible::get_accValue(VARIANT child, BSTR* value) { return unsupported_text(child, value); }

HRESULT Accessible::get_accDescription(VARIANT child, BSTR* description)
{
    return unsupported_text(child, description);
}

HRESULT Accessible::get_accHelp(VARIANT child, BSTR* help) { return unsupported_text(child, help); }

HRESULT Accessible::get_accKeyboardShortcut(VARIANT child, BSTR* shortcut) { return unsupported_text(child, shortcut); }

HRESULT Accessible::get_accHelpTopic(BSTR* file, VARIANT child, long* topic)
{
    if (!topic)
        return E_POINTER;
    *topic = -1;
    return unsupported_text(child, file);
}

HRESULT Accessible::get_accSelection(VARIANT* selection)
{
    if (!selection)
        return E_POINTER;
    set_empty(selection);
    return m_model ? DISP_E_MEMBERNOTFOUND : not_connected;
}

HRESULT Accessible::accSelect(long, VARIANT child)
{
    Target t = target(child);
    return FAILED(t.error) ? t.error : DISP_E_MEMBERNOTFOUND;
}

// Setting a name or value is no longer part of the protocol.
HRESULT Accessible::put_accName(VARIANT, BSTR) { return E_NOTIMPL; }

HRESULT Accessible::put_accValue(VARIANT, BSTR) { return E_NOTIMPL; }

} // namespace form::win32
