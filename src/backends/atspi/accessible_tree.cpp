#include "backends/atspi/accessible_tree.h"

#include "backends/atspi/text_segments.h"
#include "form/utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace form::atspi {

namespace {

constexpr const char* object_prefix = "/org/a11y/atspi/accessible/";
constexpr const char* root_path = "/org/a11y/atspi/accessible/root";
constexpr const char* null_path = "/org/a11y/atspi/null";
constexpr const char* cache_path = "/org/a11y/atspi/cache";

constexpr const char* i_accessible = "org.a11y.atspi.Accessible";
constexpr const char* i_application = "org.a11y.atspi.Application";
constexpr const char* i_component = "org.a11y.atspi.Component";
constexpr const char* i_action = "org.a11y.atspi.Action";
constexpr const char* i_text = "org.a11y.atspi.Text";
constexpr const char* i_cache = "org.a11y.atspi.Cache";
constexpr const char* i_properties = "org.freedesktop.DBus.Properties";
constexpr const char* i_event_object = "org.a11y.atspi.Event.Object";
constexpr const char* i_event_window = "org.a11y.atspi.Event.Window";

// AT-SPI's role and state numbers.
constexpr std::uint32_t role_application = 75, role_frame = 23, role_push_button = 43, role_heading = 83,
                        role_text = 61;
enum State : unsigned {
    state_active = 1,
    state_enabled = 8,
    state_multi_line = 17,
    state_sensitive = 24,
    state_showing = 25,
    state_visible = 30,
    state_read_only = 43,
};

enum CoordType : unsigned { screen = 0, window = 1, parent = 2 };

std::string utf8(std::u16string_view text) { return to_utf8(text); }

} // namespace

struct AccessibleTree::Node {
    bool root = false; // the application; otherwise a model object
    bool cache = false;
    int object = 0;
};

struct AccessibleTree::Method {
    const char* interface;
    const char* member;
    const char* signature;
    Handler handler;
};

// Every method the objects answer: interface, member, argument signature, handler.
const AccessibleTree::Method AccessibleTree::methods[] = {
    { i_properties, "Get", "ss", &AccessibleTree::get_property },
    { i_properties, "GetAll", "s", &AccessibleTree::get_all_properties },
    { i_properties, "Set", "ssv", &AccessibleTree::set_property },
    { i_accessible, "GetChildAtIndex", "i", &AccessibleTree::get_child_at_index },
    { i_accessible, "GetChildren", "", &AccessibleTree::get_children },
    { i_accessible, "GetIndexInParent", "", &AccessibleTree::get_index_in_parent },
    { i_accessible, "GetRelationSet", "", &AccessibleTree::get_relation_set },
    { i_accessible, "GetRole", "", &AccessibleTree::get_role },
    { i_accessible, "GetRoleName", "", &AccessibleTree::get_role_name },
    { i_accessible, "GetLocalizedRoleName", "", &AccessibleTree::get_role_name },
    { i_accessible, "GetState", "", &AccessibleTree::get_state },
    { i_accessible, "GetAttributes", "", &AccessibleTree::get_attributes },
    { i_accessible, "GetApplication", "", &AccessibleTree::get_application },
    { i_accessible, "GetInterfaces", "", &AccessibleTree::get_interfaces },
    { i_application, "GetLocale", "u", &AccessibleTree::get_locale },
    { i_application, "GetApplicationBusAddress", "", &AccessibleTree::get_bus_address },
    { i_cache, "GetItems", "", &AccessibleTree::get_items },
    { i_component, "Contains", "iiu", &AccessibleTree::contains },
    { i_component, "GetAccessibleAtPoint", "iiu", &AccessibleTree::accessible_at_point },
    { i_component, "GetExtents", "u", &AccessibleTree::get_extents },
    { i_component, "GetPosition", "u", &AccessibleTree::get_position },
    { i_component, "GetSize", "", &AccessibleTree::get_size },
    { i_component, "GetLayer", "", &AccessibleTree::get_layer },
    { i_component, "GetMDIZOrder", "", &AccessibleTree::get_mdi_z_order },
    { i_component, "GrabFocus", "", &AccessibleTree::reply_false },
    { i_component, "GetAlpha", "", &AccessibleTree::get_alpha },
    { i_action, "GetName", "i", &AccessibleTree::action_string },
    { i_action, "GetLocalizedName", "i", &AccessibleTree::action_string },
    { i_action, "GetDescription", "i", &AccessibleTree::action_string },
    { i_action, "GetKeyBinding", "i", &AccessibleTree::action_string },
    { i_action, "GetActions", "", &AccessibleTree::get_actions },
    { i_action, "DoAction", "i", &AccessibleTree::do_action },
    { i_text, "GetText", "ii", &AccessibleTree::get_text },
    { i_text, "GetTextAtOffset", "iu", &AccessibleTree::text_around },
    { i_text, "GetTextBeforeOffset", "iu", &AccessibleTree::text_around },
    { i_text, "GetTextAfterOffset", "iu", &AccessibleTree::text_around },
    { i_text, "GetStringAtOffset", "iu", &AccessibleTree::string_at_offset },
    { i_text, "GetCharacterAtOffset", "i", &AccessibleTree::character_at_offset },
    { i_text, "GetDefaultAttributes", "", &AccessibleTree::empty_attributes },
    { i_text, "GetDefaultAttributeSet", "", &AccessibleTree::empty_attributes },
    { i_text, "GetAttributes", "i", &AccessibleTree::attribute_run },
    { i_text, "GetAttributeRun", "ib", &AccessibleTree::attribute_run },
    { i_text, "GetCharacterExtents", "iu", &AccessibleTree::text_extents },
    { i_text, "GetRangeExtents", "iiu", &AccessibleTree::text_extents },
    { i_text, "GetOffsetAtPoint", "iiu", &AccessibleTree::offset_at_point },
    { i_text, "GetNSelections", "", &AccessibleTree::n_selections },
    { i_text, "GetSelection", "i", &AccessibleTree::no_selection },
    { i_text, "SetCaretOffset", "i", &AccessibleTree::reply_false },
};

namespace {

std::vector<const char*> interfaces_of(bool root, bool cache, AccessRole role)
{
    if (cache)
        return { i_cache };
    if (root)
        return { i_accessible, i_application };
    switch (role) {
    case AccessRole::Frame: return { i_accessible, i_component };
    case AccessRole::PushButton: return { i_accessible, i_action, i_component, i_text };
    case AccessRole::Heading:
    case AccessRole::Text: return { i_accessible, i_component, i_text };
    }
    return {};
}

bool has_interface(const std::vector<const char*>& interfaces, std::string_view name)
{
    return std::any_of(interfaces.begin(), interfaces.end(), [&](const char* i) { return name == i; });
}

int on_message(sd_bus_message* m, void* userdata, sd_bus_error*)
{
    return static_cast<AccessibleTree*>(userdata)->handle(m);
}

int on_embedded(sd_bus_message*, void*, sd_bus_error*) { return 0; }

} // namespace

AccessibleTree::AccessibleTree(sd_bus* bus, Accessibility& model, Host& host, std::string app_name)
    : m_bus(bus)
    , m_model(model)
    , m_host(host)
    , m_app_name(std::move(app_name))
{
    const char* unique = nullptr;
    if (sd_bus_get_unique_name(m_bus, &unique) >= 0 && unique)
        m_unique_name = unique;
    for (int i = 0; i < m_model.count(); ++i)
        m_known_text.emplace_back(m_model.text(i));
    sd_bus_add_fallback(m_bus, &m_objects, "/org/a11y/atspi", on_message, this);
    // The registry lists the application on the desktop once it is embedded.
    sd_bus_call_method_async(m_bus, &m_embed, "org.a11y.atspi.Registry", root_path, "org.a11y.atspi.Socket", "Embed",
        on_embedded, this, "(so)", m_unique_name.c_str(), root_path);
    m_model.set_announcing(true);
}

AccessibleTree::~AccessibleTree()
{
    m_model.set_announcing(false);
    sd_bus_slot_unref(m_embed);
    sd_bus_slot_unref(m_objects);
    sd_bus_flush_close_unref(m_bus);
}

std::string AccessibleTree::path_of(int object) const { return object_prefix + std::to_string(object); }

bool AccessibleTree::parse_path(const char* path, Node& node) const
{
    if (!path)
        return false;
    std::string_view p(path);
    if (p == cache_path) {
        node.cache = true;
        return true;
    }
    std::string_view prefix(object_prefix);
    if (p.substr(0, prefix.size()) != prefix)
        return false;
    std::string_view rest = p.substr(prefix.size());
    if (rest == "root") {
        node.root = true;
        return true;
    }
    // A plain decimal number of a model object, without a sign or leading zeros.
    if (rest.empty() || rest.size() > 6 || (rest.size() > 1 && rest[0] == '0'))
        return false;
    int object = 0;
    for (char c : rest) {
        if (c < '0' || c > '9')
            return false;
        object = object * 10 + (c - '0');
    }
    if (!m_model.contains(object))
        return false;
    node.object = object;
    return true;
}

int AccessibleTree::handle(sd_bus_message* m)
{
    std::uint8_t type = 0;
    if (sd_bus_message_get_type(m, &type) < 0 || type != SD_BUS_MESSAGE_METHOD_CALL)
        return 0;
    Node node;
    if (!parse_path(sd_bus_message_get_path(m), node))
        return error(m, "org.freedesktop.DBus.Error.UnknownObject", "No such object");
    const char* interface = sd_bus_message_get_interface(m);
    const char* member = sd_bus_message_get_member(m);
    const char* signature = sd_bus_message_get_signature(m, 1);
    if (!member)
        return error(m, "org.freedesktop.DBus.Error.UnknownMethod", "No method");
    auto interfaces
        = interfaces_of(node.root, node.cache, node.root || node.cache ? AccessRole::Frame : m_model.role(node.object));
    for (const Method& method : methods) {
        if (std::strcmp(method.member, member) != 0 || (interface && std::strcmp(method.interface, interface) != 0))
            continue;
        if (std::strcmp(method.interface, i_properties) != 0 && !has_interface(interfaces, method.interface))
            continue;
        if (!signature || std::strcmp(signature, method.signature) != 0)
            return invalid(m, "Wrong arguments");
        int r = (this->*method.handler)(m, node);
        return r < 0 ? r : 1; // answered
    }
    return error(m, "org.freedesktop.DBus.Error.UnknownMethod", "No such method on this object");
}

int AccessibleTree::error(sd_bus_message* m, const char* name, const char* message)
{
    return sd_bus_reply_method_errorf(m, name, "%s", message);
}

// References and properties

int AccessibleTree::append_reference(sd_bus_message* reply, int object)
{
    // -1: the application root; -2: nothing.
    std::string path = object == -1 ? root_path : object == -2 ? null_path : path_of(object);
    return sd_bus_message_append(reply, "(so)", m_unique_name.c_str(), path.c_str());
}

int AccessibleTree::reply_reference(sd_bus_message* m, int object)
{
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(m, &reply);
    if (r >= 0)
        r = append_reference(reply, object);
    if (r >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

int AccessibleTree::append_property(
    sd_bus_message* reply, const Node& node, std::string_view interface, std::string_view name)
{
    // 1: appended; 0: no such property; negative: the library's error.
    auto done = [](int r) { return r < 0 ? r : 1; };
    auto string = [&](const std::string& value) { return done(sd_bus_message_append(reply, "v", "s", value.c_str())); };
    auto integer = [&](int value) { return done(sd_bus_message_append(reply, "v", "i", value)); };
    bool root = node.root;
    int object = node.object;
    if (interface == i_accessible) {
        if (name == "Name")
            return string(root ? m_app_name : utf8(m_model.name(object)));
        if (name == "Description" || name == "Locale" || name == "HelpText")
            return string("");
        if (name == "AccessibleId")
            return string(root ? "" : object == 0 ? "Form1" : std::string(m_model.control_name(object)));
        if (name == "ChildCount")
            return integer(root ? 1 : m_model.child_count(object));
        if (name == "Parent") {
            int r = sd_bus_message_open_container(reply, 'v', "(so)");
            if (r < 0)
                return r;
            if (root)
                r = sd_bus_message_append(reply, "(so)", m_desktop_name.c_str(), m_desktop_path.c_str());
            else
                r = append_reference(reply, object == 0 ? -1 : 0);
            return done(r < 0 ? r : sd_bus_message_close_container(reply));
        }
    } else if (interface == i_application && root) {
        if (name == "ToolkitName")
            return string(m_app_name);
        if (name == "Version")
            return string("1.00");
        if (name == "AtspiVersion")
            return string("2.1");
        if (name == "Id")
            return integer(m_application_id);
    } else if (interface == i_action && !root) {
        if (name == "NActions")
            return integer(m_model.action_count(object));
    } else if (interface == i_text && !root) {
        if (name == "CharacterCount")
            return integer(TextSegments(m_model.text(object), {}, {}).length());
        if (name == "CaretOffset")
            return integer(0);
    }
    return 0; // no such property
}

namespace {

const char* const properties_of[][2] = {
    { i_accessible, "Name" },
    { i_accessible, "Description" },
    { i_accessible, "Parent" },
    { i_accessible, "ChildCount" },
    { i_accessible, "Locale" },
    { i_accessible, "AccessibleId" },
    { i_accessible, "HelpText" },
    { i_application, "ToolkitName" },
    { i_application, "Version" },
    { i_application, "AtspiVersion" },
    { i_application, "Id" },
    { i_action, "NActions" },
    { i_text, "CharacterCount" },
    { i_text, "CaretOffset" },
};

} // namespace

int AccessibleTree::get_property(sd_bus_message* m, const Node& node)
{
    const char* interface = nullptr;
    const char* name = nullptr;
    if (sd_bus_message_read(m, "ss", &interface, &name) < 0)
        return invalid(m, "Wrong arguments");
    auto interfaces
        = interfaces_of(node.root, node.cache, node.root || node.cache ? AccessRole::Frame : m_model.role(node.object));
    if (!has_interface(interfaces, interface))
        return error(m, "org.freedesktop.DBus.Error.UnknownInterface", "No such interface");
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(m, &reply);
    if (r >= 0)
        r = append_property(reply, node, interface, name);
    if (r > 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r > 0 ? r : error(m, "org.freedesktop.DBus.Error.UnknownProperty", "No such property");
}

int AccessibleTree::get_all_properties(sd_bus_message* m, const Node& node)
{
    const char* interface = nullptr;
    if (sd_bus_message_read(m, "s", &interface) < 0)
        return invalid(m, "Wrong arguments");
    auto interfaces
        = interfaces_of(node.root, node.cache, node.root || node.cache ? AccessRole::Frame : m_model.role(node.object));
    if (!has_interface(interfaces, interface))
        return error(m, "org.freedesktop.DBus.Error.UnknownInterface", "No such interface");
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(m, &reply);
    if (r >= 0)
        r = sd_bus_message_open_container(reply, 'a', "{sv}");
    for (const auto& property : properties_of) {
        if (r < 0 || std::strcmp(property[0], interface) != 0)
            continue;
        r = sd_bus_message_open_container(reply, 'e', "sv");
        if (r >= 0)
            r = sd_bus_message_append(reply, "s", property[1]);
        if (r >= 0)
            r = append_property(reply, node, interface, property[1]);
        if (r >= 0)
            r = sd_bus_message_close_container(reply);
    }
    if (r >= 0)
        r = sd_bus_message_close_container(reply);
    if (r >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

int AccessibleTree::set_property(sd_bus_message* m, const Node& node)
{
    // Only the application's Id is writable: the registry numbers the applications it holds.
    const char* interface = nullptr;
    const char* name = nullptr;
    int id = 0;
    if (sd_bus_message_read(m, "ss", &interface, &name) < 0 || !node.root || std::strcmp(interface, i_application) != 0
        || std::strcmp(name, "Id") != 0 || sd_bus_message_read(m, "v", "i", &id) < 0)
        return error(m, "org.freedesktop.DBus.Error.PropertyReadOnly", "Read-only property");
    m_application_id = id;
    return sd_bus_reply_method_return(m, "");
}

// Accessible

int AccessibleTree::get_child_at_index(sd_bus_message* m, const Node& node)
{
    int index = 0;
    sd_bus_message_read(m, "i", &index);
    if (node.root)
        return index == 0 ? reply_reference(m, 0) : invalid(m, "No child at that index");
    if (index < 0 || index >= m_model.child_count(node.object))
        return invalid(m, "No child at that index");
    return reply_reference(m, index + 1);
}

int AccessibleTree::get_children(sd_bus_message* m, const Node& node)
{
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(m, &reply);
    if (r >= 0)
        r = sd_bus_message_open_container(reply, 'a', "(so)");
    int count = node.root ? 1 : m_model.child_count(node.object);
    for (int i = 0; i < count && r >= 0; ++i)
        r = append_reference(reply, node.root ? 0 : i + 1);
    if (r >= 0)
        r = sd_bus_message_close_container(reply);
    if (r >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

int AccessibleTree::get_index_in_parent(sd_bus_message* m, const Node& node)
{
    return sd_bus_reply_method_return(m, "i", node.root ? -1 : node.object == 0 ? 0 : node.object - 1);
}

int AccessibleTree::get_relation_set(sd_bus_message* m, const Node&)
{
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(m, &reply);
    if (r >= 0)
        r = sd_bus_message_open_container(reply, 'a', "(ua(so))");
    if (r >= 0)
        r = sd_bus_message_close_container(reply);
    if (r >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

namespace {

std::uint32_t role_number(bool root, AccessRole role)
{
    if (root)
        return role_application;
    switch (role) {
    case AccessRole::Frame: return role_frame;
    case AccessRole::PushButton: return role_push_button;
    case AccessRole::Heading: return role_heading;
    case AccessRole::Text: return role_text;
    }
    return 0;
}

const char* role_name(bool root, AccessRole role)
{
    if (root)
        return "application";
    switch (role) {
    case AccessRole::Frame: return "frame";
    case AccessRole::PushButton: return "push button";
    case AccessRole::Heading: return "heading";
    case AccessRole::Text: return "text";
    }
    return "unknown";
}

} // namespace

int AccessibleTree::get_role(sd_bus_message* m, const Node& node)
{
    return sd_bus_reply_method_return(m, "u", role_number(node.root, m_model.role(node.object)));
}

int AccessibleTree::get_role_name(sd_bus_message* m, const Node& node)
{
    return sd_bus_reply_method_return(m, "s", role_name(node.root, m_model.role(node.object)));
}

int AccessibleTree::get_state(sd_bus_message* m, const Node& node)
{
    std::array<std::uint32_t, 2> bits {};
    auto set = [&](unsigned state) { bits[state / 32] |= 1u << (state % 32); };
    if (!node.root && node.object == 0 && m_active)
        set(state_active);
    if (!node.root) {
        set(state_enabled);
        set(state_sensitive);
        if (m_model.showing(node.object)) {
            set(state_showing);
            set(state_visible);
        }
        AccessRole role = m_model.role(node.object);
        if (role == AccessRole::Text || role == AccessRole::Heading)
            set(state_read_only);
        if (role == AccessRole::Text)
            set(state_multi_line);
    }
    return sd_bus_reply_method_return(m, "au", 2, bits[0], bits[1]);
}

int AccessibleTree::get_attributes(sd_bus_message* m, const Node& node)
{
    int level = node.root ? 0 : m_model.heading_level(node.object);
    if (level > 0)
        return sd_bus_reply_method_return(m, "a{ss}", 1, "level", std::to_string(level).c_str());
    return sd_bus_reply_method_return(m, "a{ss}", 0);
}

int AccessibleTree::get_application(sd_bus_message* m, const Node&) { return reply_reference(m, -1); }

int AccessibleTree::get_interfaces(sd_bus_message* m, const Node& node)
{
    auto interfaces = interfaces_of(node.root, node.cache, m_model.role(node.object));
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(m, &reply);
    if (r >= 0)
        r = sd_bus_message_open_container(reply, 'a', "s");
    for (const char* interface : interfaces) {
        if (r >= 0)
            r = sd_bus_message_append(reply, "s", interface);
    }
    if (r >= 0)
        r = sd_bus_message_close_container(reply);
    if (r >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

// Application and cache

int AccessibleTree::get_locale(sd_bus_message* m, const Node&) { return sd_bus_reply_method_return(m, "s", ""); }

int AccessibleTree::get_bus_address(sd_bus_message* m, const Node&)
{
    // No private connection: clients talk to the objects over the accessibility bus.
    return sd_bus_reply_method_return(m, "s", "");
}

int AccessibleTree::get_items(sd_bus_message* m, const Node&)
{
    // An empty cache: clients ask each object for what they need, so nothing goes stale.
    return sd_bus_reply_method_return(m, "a((so)(so)(so)iiassusau)", 0);
}

// Component

PixelRect AccessibleTree::rect_in(const Node& node, unsigned coord_type, bool& ok)
{
    ok = coord_type <= parent;
    if (!ok)
        return {};
    // Window and parent coordinates are both relative to the client area, where the frame sits.
    bool on_screen = coord_type == screen || (coord_type == parent && node.object == 0);
    return m_model.extents(node.object, on_screen ? m_host.client_origin() : Point {});
}

int AccessibleTree::contains(sd_bus_message* m, const Node& node)
{
    int x = 0, y = 0;
    unsigned coord_type = 0;
    sd_bus_message_read(m, "iiu", &x, &y, &coord_type);
    bool ok = false;
    PixelRect rect = rect_in(node, coord_type, ok);
    if (!ok)
        return invalid(m, "Unknown coordinate type");
    return sd_bus_reply_method_return(m, "b", rect.contains({ x, y }) ? 1 : 0);
}

int AccessibleTree::accessible_at_point(sd_bus_message* m, const Node& node)
{
    int x = 0, y = 0;
    unsigned coord_type = 0;
    sd_bus_message_read(m, "iiu", &x, &y, &coord_type);
    if (coord_type > parent)
        return invalid(m, "Unknown coordinate type");
    if (node.object != 0)
        return reply_reference(m, -2); // labels have no children
    Point origin = coord_type == window ? Point {} : m_host.client_origin();
    int hit = m_model.object_at({ x - origin.x, y - origin.y });
    return reply_reference(m, hit > 0 ? hit : -2);
}

int AccessibleTree::get_extents(sd_bus_message* m, const Node& node)
{
    unsigned coord_type = 0;
    sd_bus_message_read(m, "u", &coord_type);
    bool ok = false;
    PixelRect r = rect_in(node, coord_type, ok);
    if (!ok)
        return invalid(m, "Unknown coordinate type");
    return sd_bus_reply_method_return(m, "(iiii)", r.left, r.top, r.width(), r.height());
}

int AccessibleTree::get_position(sd_bus_message* m, const Node& node)
{
    unsigned coord_type = 0;
    sd_bus_message_read(m, "u", &coord_type);
    bool ok = false;
    PixelRect r = rect_in(node, coord_type, ok);
    if (!ok)
        return invalid(m, "Unknown coordinate type");
    return sd_bus_reply_method_return(m, "ii", r.left, r.top);
}

int AccessibleTree::get_size(sd_bus_message* m, const Node& node)
{
    PixelRect r = m_model.extents(node.object, {});
    return sd_bus_reply_method_return(m, "ii", r.width(), r.height());
}

int AccessibleTree::get_layer(sd_bus_message* m, const Node& node)
{
    // The frame is a window; the labels lie in its widget layer.
    return sd_bus_reply_method_return(m, "u", node.object == 0 ? 7u : 3u);
}

int AccessibleTree::get_mdi_z_order(sd_bus_message* m, const Node&)
{
    return sd_bus_reply_method_return(m, "n", static_cast<std::int16_t>(0));
}

int AccessibleTree::reply_false(sd_bus_message* m, const Node&) { return sd_bus_reply_method_return(m, "b", 0); }

int AccessibleTree::get_alpha(sd_bus_message* m, const Node&) { return sd_bus_reply_method_return(m, "d", 1.0); }

// Action

int AccessibleTree::action_string(sd_bus_message* m, const Node& node)
{
    int index = 0;
    sd_bus_message_read(m, "i", &index);
    if (index < 0 || index >= m_model.action_count(node.object))
        return invalid(m, "No action at that index");
    std::string_view member = sd_bus_message_get_member(m);
    std::string value = member == "GetName" || member == "GetLocalizedName" ? utf8(click_action_name) : "";
    return sd_bus_reply_method_return(m, "s", value.c_str());
}

int AccessibleTree::get_actions(sd_bus_message* m, const Node& node)
{
    std::string click = utf8(click_action_name);
    if (m_model.action_count(node.object) > 0)
        return sd_bus_reply_method_return(m, "a(sss)", 1, click.c_str(), "", "");
    return sd_bus_reply_method_return(m, "a(sss)", 0);
}

int AccessibleTree::do_action(sd_bus_message* m, const Node& node)
{
    int index = 0;
    sd_bus_message_read(m, "i", &index);
    if (index < 0 || index >= m_model.action_count(node.object))
        return invalid(m, "No action at that index");
    // The loop carries the click out, as it does a pointer release; answered at once, since the
    // click may end the program. A flood of requests waits in no queue longer than a few.
    if (m_clicks.size() >= max_pending_clicks)
        return error(m, "org.freedesktop.DBus.Error.LimitsExceeded", "Too many clicks waiting");
    m_clicks.push_back(node.object);
    return sd_bus_reply_method_return(m, "b", 1);
}

// Text

int AccessibleTree::get_text(sd_bus_message* m, const Node& node)
{
    int start = 0, end = 0;
    sd_bus_message_read(m, "ii", &start, &end);
    TextSegments text(m_model.text(node.object), {}, {});
    auto range = text.range(start, end);
    if (!range)
        return invalid(m, "Range outside the text");
    return sd_bus_reply_method_return(m, "s", text.utf8(*range).c_str());
}

int AccessibleTree::text_around(sd_bus_message* m, const Node& node)
{
    int offset = 0;
    unsigned boundary = 0;
    sd_bus_message_read(m, "iu", &offset, &boundary);
    std::string_view member = sd_bus_message_get_member(m);
    Direction direction = member == "GetTextBeforeOffset" ? Direction::Before
        : member == "GetTextAfterOffset"                  ? Direction::After
                                                          : Direction::At;
    if (boundary > static_cast<unsigned>(Boundary::LineEnd))
        return invalid(m, "Unknown boundary type");
    TextSegments text(m_model.text(node.object), m_model.lines(node.object), m_model.words(node.object));
    auto segment = text.around(offset, static_cast<Boundary>(boundary), direction);
    if (!segment)
        return invalid(m, "Offset outside the text");
    return sd_bus_reply_method_return(m, "sii", text.utf8(*segment).c_str(), segment->start, segment->end);
}

int AccessibleTree::string_at_offset(sd_bus_message* m, const Node& node)
{
    int offset = 0;
    unsigned granularity = 0;
    sd_bus_message_read(m, "iu", &offset, &granularity);
    if (granularity > static_cast<unsigned>(Granularity::Paragraph))
        return invalid(m, "Unknown granularity");
    TextSegments text(m_model.text(node.object), m_model.lines(node.object), m_model.words(node.object));
    auto segment = text.string_at(offset, static_cast<Granularity>(granularity));
    if (!segment)
        return invalid(m, "Offset outside the text");
    return sd_bus_reply_method_return(m, "sii", text.utf8(*segment).c_str(), segment->start, segment->end);
}

int AccessibleTree::character_at_offset(sd_bus_message* m, const Node& node)
{
    int offset = 0;
    sd_bus_message_read(m, "i", &offset);
    auto c = TextSegments(m_model.text(node.object), {}, {}).character(offset);
    if (!c)
        return invalid(m, "Offset outside the text");
    return sd_bus_reply_method_return(m, "i", static_cast<int>(*c));
}

int AccessibleTree::empty_attributes(sd_bus_message* m, const Node&)
{
    return sd_bus_reply_method_return(m, "a{ss}", 0);
}

int AccessibleTree::attribute_run(sd_bus_message* m, const Node& node)
{
    int offset = 0;
    sd_bus_message_read(m, "i", &offset);
    TextSegments text(m_model.text(node.object), {}, {});
    if (offset < 0 || offset > text.length())
        return invalid(m, "Offset outside the text");
    // One run over the whole text: a label has one font and one colour.
    return sd_bus_reply_method_return(m, "a{ss}ii", 0, 0, text.length());
}

int AccessibleTree::text_extents(sd_bus_message* m, const Node& node)
{
    // Where the text lies, to the precision of its label.
    int start = 0, end = 0;
    unsigned coord_type = 0;
    std::string_view member = sd_bus_message_get_member(m);
    TextSegments text(m_model.text(node.object), {}, {});
    bool in_range = false;
    if (member == "GetCharacterExtents") {
        sd_bus_message_read(m, "iu", &start, &coord_type);
        in_range = text.character(start).has_value();
    } else {
        sd_bus_message_read(m, "iiu", &start, &end, &coord_type);
        in_range = text.range(start, end).has_value();
    }
    if (!in_range)
        return invalid(m, "Offset outside the text");
    bool ok = false;
    PixelRect r = rect_in(node, coord_type, ok);
    if (!ok)
        return invalid(m, "Unknown coordinate type");
    return sd_bus_reply_method_return(m, "iiii", r.left, r.top, r.width(), r.height());
}

int AccessibleTree::offset_at_point(sd_bus_message* m, const Node&) { return sd_bus_reply_method_return(m, "i", -1); }

int AccessibleTree::n_selections(sd_bus_message* m, const Node&) { return sd_bus_reply_method_return(m, "i", 0); }

int AccessibleTree::no_selection(sd_bus_message* m, const Node&) { return invalid(m, "No selection at that index"); }

// Events

void AccessibleTree::emit(int object, const char* interface, const char* member, const char* detail, int detail1,
    int detail2, char type, const void* value)
{
    sd_bus_message* signal = nullptr;
    std::string path = path_of(object);
    char signature[2] = { type, 0 };
    int r = sd_bus_message_new_signal(m_bus, &signal, path.c_str(), interface, member);
    if (r >= 0)
        r = sd_bus_message_append(signal, "sii", detail, detail1, detail2);
    if (r >= 0)
        r = sd_bus_message_open_container(signal, 'v', signature);
    if (r >= 0)
        r = sd_bus_message_append_basic(signal, type, value);
    if (r >= 0)
        r = sd_bus_message_close_container(signal);
    if (r >= 0)
        r = sd_bus_message_append(signal, "a{sv}", 0);
    if (r >= 0)
        sd_bus_send(m_bus, signal, nullptr);
    sd_bus_message_unref(signal);
}

void AccessibleTree::set_active(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    int zero = 0;
    std::string name = utf8(m_model.name(0));
    const char* name_value = name.c_str();
    emit(0, i_event_object, "StateChanged", "active", active ? 1 : 0, 0, 'i', &zero);
    emit(0, i_event_window, active ? "Activate" : "Deactivate", "", 0, 0, 's', name_value);
}

void AccessibleTree::announce(const std::vector<AccessChange>& changes)
{
    for (const AccessChange& change : changes) {
        int object = change.object;
        if (change.kind == AccessChangeKind::Showing) {
            int zero = 0;
            int shown = m_model.showing(object) ? 1 : 0;
            emit(object, i_event_object, "StateChanged", "showing", shown, 0, 'i', &zero);
            emit(object, i_event_object, "StateChanged", "visible", shown, 0, 'i', &zero);
            continue;
        }
        std::string name = utf8(m_model.name(object));
        const char* name_value = name.c_str();
        // Every label has the Text interface, so a new caption is new text too.
        {
            std::u16string& known = m_known_text[static_cast<std::size_t>(object)];
            TextSegments before(known, {}, {});
            TextSegments after(m_model.text(object), {}, {});
            std::string old_text = before.utf8({ 0, before.length() });
            std::string new_text = after.utf8({ 0, after.length() });
            const char* old_value = old_text.c_str();
            const char* new_value = new_text.c_str();
            emit(object, i_event_object, "TextChanged", "delete", 0, before.length(), 's', old_value);
            emit(object, i_event_object, "TextChanged", "insert", 0, after.length(), 's', new_value);
            known.assign(m_model.text(object));
        }
        emit(object, i_event_object, "PropertyChange", "accessible-name", 0, 0, 's', name_value);
    }
}

} // namespace form::atspi
