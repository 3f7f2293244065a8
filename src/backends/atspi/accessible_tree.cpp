/*
 * Answers AT-SPI requests on a D-Bus connection from a form's accessibility model, and sends
 * signals when that model changes. An incoming call first passes Request::check, then
 * Request::find turns its path into a Node, and an adapter builds a short-lived Request whose
 * handler reads the arguments and replies. Node numbers tie it together: object 0 is the frame,
 * the higher numbers are its children, and separate nodes stand for the application root and the
 * cache. Signals wait until embed_once_ready has recorded the connection's unique name and the
 * starting texts. Clicks are only queued here, and the owner collects them with take_click.
 */
#include "backends/atspi/accessible_tree.h"

#include "backends/atspi/text_segments.h"
#include "form/utf8.h"

#include <systemd/sd-bus-vtable.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace form::atspi {

namespace {

// Followed by a model object's decimal number, so object 3 is served at
// /org/a11y/atspi/accessible/3. path_of builds such paths and node_at takes them apart, so the two
// must agree.
constexpr const char* object_prefix = "/org/a11y/atspi/accessible/";
constexpr const char* root_path = "/org/a11y/atspi/accessible/root";
// Stands for "no object" in replies. It is not served itself: node_at finds no node for it, so a
// call to it gets an unknown-object error.
constexpr const char* null_path = "/org/a11y/atspi/null";
constexpr const char* cache_path = "/org/a11y/atspi/cache";
constexpr const char* registry = "org.a11y.atspi.Registry";

constexpr const char* i_accessible = "org.a11y.atspi.Accessible";
constexpr const char* i_application = "org.a11y.atspi.Application";
constexpr const char* i_component = "org.a11y.atspi.Component";
constexpr const char* i_action = "org.a11y.atspi.Action";
constexpr const char* i_text = "org.a11y.atspi.Text";
constexpr const char* i_cache = "org.a11y.atspi.Cache";
constexpr const char* i_event_object = "org.a11y.atspi.Event.Object";
constexpr const char* i_event_window = "org.a11y.atspi.Event.Window";
// get_interfaces uses this prefix to leave out the interfaces that only carry signals.
constexpr std::string_view events_prefix = "org.a11y.atspi.Event.";

// AT-SPI's role and state numbers.
constexpr std::uint32_t role_application = 75, role_frame = 23, role_push_button = 43, role_heading = 83,
                        role_text = 61;
// The values are bit positions, not masks; get_state spreads them over two 32-bit words.
enum State : unsigned {
    state_active = 1,
    state_enabled = 8,
    state_multi_line = 17,
    state_sensitive = 24,
    state_showing = 25,
    state_visible = 30,
    state_read_only = 43,
};

// The numbers come straight from the caller as the coord_type argument. Handlers compare against
// parent, the highest, to reject the rest, so a new value must keep that bound right.
enum CoordType : unsigned { screen = 0, window = 1, parent = 2 };

// The result is a temporary where a caller takes its c_str() in place, and that pointer holds only
// to the end of the full expression. Keep the string in a variable if it is needed longer.
std::string utf8(std::u16string_view text) { return to_utf8(text); }

// A model object's path; -1 the application root's, -2 that of nothing.
std::string path_of(int object)
{
    // The two negative numbers are private to this code and never appear in a path: -1 gives the
    // root path, -2 the null path, and 7 gives the prefix followed by "7".
    return object == -1 ? root_path : object == -2 ? null_path : object_prefix + std::to_string(object);
}

std::uint32_t role_number(bool root, AccessRole role)
{
    // The root has to be tested first: its node carries the default object 0, so the role passed
    // in for it is the frame's.
    if (root)
        return role_application;
    switch (role) {
    case AccessRole::Frame: return role_frame;
    case AccessRole::PushButton: return role_push_button;
    case AccessRole::Heading: return role_heading;
    case AccessRole::Text: return role_text;
    }
    // Reached only by a value outside the listed roles. With no default label in the switch, a
    // compiler can warn when a new role is left out.
    return 0;
}

// Must stay in step with role_number: a client can ask for either, and both describe the same
// object.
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

// The interfaces of each kind of object; the event interfaces, last, only declare the signals.
std::span<const char* const> interfaces_of(bool root, bool cache, AccessRole role)
{
    // The arrays are static because the returned span only points into them. These lists decide
    // both what find() serves and what GetInterfaces reports, so an interface missing here is
    // unreachable even though its vtable is registered.
    static constexpr const char* cache_interfaces[] = { i_cache };
    static constexpr const char* root_interfaces[] = { i_accessible, i_application };
    static constexpr const char* frame[] = { i_accessible, i_component, i_event_object, i_event_window };
    static constexpr const char* button[] = { i_accessible, i_action, i_component, i_text, i_event_object };
    static constexpr const char* label[] = { i_accessible, i_component, i_text, i_event_object };
    if (cache)
        return cache_interfaces;
    if (root)
        return root_interfaces;
    // Frame and button have lists of their own; headings and texts share the label list, which is
    // also the fallback. Only the button adds Action, and the frame has no Text.
    switch (role) {
    case AccessRole::Frame: return frame;
    case AccessRole::PushButton: return button;
    case AccessRole::Heading:
    case AccessRole::Text: break;
    }
    return label;
}

// One AT-SPI event of a model object: a detail, two numbers, a value (an integer or a string) and
// no properties.
template<class Value>
void emit(sd_bus* bus, int object, const char* interface, const char* member, const char* detail, int detail1,
    int detail2, Value value)
{
    // The value travels as a variant, so its own signature, "i" or "s", comes just before it; a
    // Value other than int must therefore be a C string. The closing 0 is the number of entries in
    // the property dictionary. The path's temporary string lives until the call returns. The
    // result is dropped, so a signal that cannot be queued is simply lost.
    sd_bus_emit_signal(bus, path_of(object).c_str(), interface, member, "siiva{sv}", detail, detail1, detail2,
        std::is_same_v<Value, int> ? "i" : "s", value, 0);
}

} // namespace

// One request to one object: a method call, or the reading or writing of a property. The
// handlers answer it; an error they set in `error` is the reply.
struct AccessibleTree::Request {
    AccessibleTree& tree;
    const Node& node;
    sd_bus_message* message; // the call; for a property, the reply to append to or the value
    sd_bus_error* error;
    // This and the two members below are filled from tree and node, which must stay declared above
    // them, since members are initialised in the order of declaration.
    Accessibility& model = tree.m_model;
    bool root = node.root;
    int object = node.object;

    // The adapters between the library's callbacks and the handlers: the object is the node
    // that find() gave.
    template<int (Request::*handler)()> static int method(sd_bus_message* m, void* userdata, sd_bus_error* error)
    {
        // userdata is the pointer that find() stored in *found, not the tree that was registered
        // with the vtable.
        const Node& node = *static_cast<const Node*>(userdata);
        Request request { *node.tree, node, m, error };
        int r = (request.*handler)();
        // A negative result goes back to the library, which sends the content of error as the
        // reply. Anything else becomes 1, so that a handler returning 0 is not taken for one that
        // left the call unanswered.
        return r < 0 ? r : 1; // answered
    }
    template<int (Request::*handler)()>
    static int property(
        sd_bus*, const char*, const char*, const char*, sd_bus_message* m, void* userdata, sd_bus_error* error)
    {
        // Getters and setters can share the method adapter because the library treats only a
        // negative result as a failure here. What differs is the message: a getter appends to it,
        // a setter reads from it, and neither sends a reply itself.
        return method<handler>(m, userdata, error);
    }

    // The node a path names, where it has the interface.
    static int find(sd_bus*, const char* path, const char* interface, void* userdata, void** found, sd_bus_error*)
    {
        // Returning 0 tells the library that this vtable does not apply to the path, which is how
        // one registration under a common prefix serves different interfaces on different objects.
        // A button's path yields a node for Action, a heading's path does not.
        Node* node = static_cast<AccessibleTree*>(userdata)->node_at(path);
        if (!node || !has(*node, interface))
            return 0;
        *found = node;
        return 1;
    }
    // Ahead of the vtables at every path below theirs, what they cannot tell: that a path names no
    // object (with this handler there, the library takes every path for one), and that a Get or
    // Set of an interface the object lacks asks for a missing interface (the library would say a
    // missing property; a GetAll it answers so itself).
    static int check(sd_bus_message* m, void* userdata, sd_bus_error* error)
    {
        // Here userdata is the tree, as registered in the constructor, since no node has been
        // looked up yet.
        const Node* node = static_cast<AccessibleTree*>(userdata)->node_at(sd_bus_message_get_path(m));
        if (!node)
            return sd_bus_error_set(error, SD_BUS_ERROR_UNKNOWN_OBJECT, "No such object");
        const char* properties = "org.freedesktop.DBus.Properties";
        const char* interface = nullptr;
        // The type test comes first so that the string is read only from a Get or Set, whose first
        // argument is the interface name. Other calls keep their arguments untouched.
        if ((sd_bus_message_is_method_call(m, properties, "Get") > 0
                || sd_bus_message_is_method_call(m, properties, "Set") > 0)
            && sd_bus_message_read(m, "s", &interface) > 0 && !has(*node, interface))
            return sd_bus_error_set(error, SD_BUS_ERROR_UNKNOWN_INTERFACE, "No such interface");
        // Zero means not handled: the library goes on to the vtables, which produce the real
        // answer.
        return 0;
    }
    static bool has(const Node& node, std::string_view interface)
    {
        // For the root and the cache the role looked up is that of object 0, and interfaces_of
        // ignores it. The comparison is by characters, not by pointer, since the name comes out of
        // a message.
        auto interfaces = interfaces_of(node.root, node.cache, node.tree->m_model.role(node.object));
        return std::any_of(interfaces.begin(), interfaces.end(), [&](const char* i) { return interface == i; });
    }

    // Every interface's vtable, made once the library is loaded: their start refers to one of its
    // variables.
    static std::span<const std::pair<const char*, const sd_bus_vtable*>> vtables();

    // sd_bus_error_set returns a negative number for an error name, so a handler can return this
    // directly and have it sent as the reply.
    int invalid(const char* why) { return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, why); }
    template<class... Values> int reply(const char* types, Values... values)
    {
        // The values go through C varargs, so each must have exactly the type its signature letter
        // stands for: a const char* for "s" and "o", never a std::string. An array takes its
        // element count first, which is why an empty one is written as a lone 0.
        return sd_bus_reply_method_return(message, types, values...);
    }
    // A reply of one array, its elements appended by append(reply, index).
    template<class Append> int reply_array(const char* element, int count, Append append)
    {
        // Each step runs only if those before it succeeded, so the first failure skips to the end
        // and its code is returned. The unref is reached on each path and accepts the null left
        // when the message could not be created.
        sd_bus_message* reply = nullptr;
        int r = sd_bus_message_new_method_return(message, &reply);
        if (r >= 0)
            r = sd_bus_message_open_container(reply, 'a', element);
        for (int i = 0; i < count && r >= 0; ++i)
            r = append(reply, i);
        if (r >= 0)
            r = sd_bus_message_close_container(reply);
        // With no bus given, the library sends on the one the message belongs to. It keeps its own
        // reference while the reply is queued, so dropping ours afterwards is right.
        if (r >= 0)
            r = sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return r;
    }
    // A reference to an object, by its path_of().
    int append_reference(sd_bus_message* m, int to)
    {
        // An AT-SPI reference is a pair of bus name and object path. The name is empty until
        // embed_once_ready has run, which is why that must come before requests are answered.
        return sd_bus_message_append(m, "(so)", tree.m_unique_name.c_str(), path_of(to).c_str());
    }
    int reply_reference(int to) { return reply("(so)", tree.m_unique_name.c_str(), path_of(to).c_str()); }
    // The object's rectangle in the coordinates asked for; false for a type AT-SPI does not have.
    bool rect_in(unsigned coord_type, PixelRect& rect)
    {
        // Tested before rect is touched, so on false the caller's rectangle is unchanged and must
        // not be used.
        if (coord_type > parent)
            return false;
        // Window and parent coordinates are both relative to the client area, where the frame sits.
        bool on_screen = coord_type == screen || (coord_type == parent && object == 0);
        // The frame's parent is the application, which has no area of its own, so for object 0
        // parent coordinates count as screen coordinates. For a label, whose parent is the frame,
        // they start at the client area's corner like window coordinates, and the origin passed is
        // zero.
        rect = model.extents(object, on_screen ? tree.m_host.client_origin() : Point {});
        return true;
    }
    // Built without line and word breaks, which is enough for lengths, ranges and single
    // characters. Requests that cut at words or lines need text_with_breaks().
    TextSegments text() { return TextSegments(model.text(object), {}, {}); }
    TextSegments text_with_breaks()
    {
        return TextSegments(model.text(object), model.lines(object), model.words(object));
    }

    // Properties
    int string(const std::string& value) { return sd_bus_message_append(message, "s", value.c_str()); }
    int integer(int value) { return sd_bus_message_append(message, "i", value); }
    int name() { return string(root ? tree.m_app_name : utf8(model.name(object))); }
    int empty_string() { return string(""); }
    int accessible_id() { return string(root ? "" : object == 0 ? "Form1" : std::string(model.control_name(object))); }
    // The root has one child, the frame.
    int child_count() { return integer(root ? 1 : model.child_count(object)); }
    int parent_reference()
    {
        // The root's parent lives in another process, so the reference carries the registry's bus
        // name instead of our own, and append_reference cannot be used.
        if (root)
            return sd_bus_message_append(message, "(so)", registry, root_path);
        // The tree is two levels deep below the root: the frame hangs from the root (-1),
        // everything else from the frame (0).
        return append_reference(message, object == 0 ? -1 : 0);
    }
    int toolkit_name() { return string(tree.m_app_name); }
    int version() { return string("1.00"); }
    int atspi_version() { return string("2.1"); }
    int application_id() { return integer(tree.m_application_id); }
    // The registry numbers the applications it holds.
    int set_application_id() { return sd_bus_message_read(message, "i", &tree.m_application_id); }
    // Sets the bound that action_string and do_action check their index against.
    int action_count() { return integer(model.action_count(object)); }
    int character_count() { return integer(text().length()); }
    int caret_offset() { return integer(0); }

    // Accessible
    int get_child_at_index()
    {
        // The library has matched the call against the vtable's signature before the handler runs,
        // so the read finds an integer there. The same holds for the argument reads in the other
        // handlers.
        int index = 0;
        sd_bus_message_read(message, "i", &index);
        if (root)
            return index == 0 ? reply_reference(0) : invalid("No child at that index");
        if (index < 0 || index >= model.child_count(object))
            return invalid("No child at that index");
        // The frame's children are numbered from 1, because 0 is the frame itself: child index 2
        // is object 3. get_children adds the same 1 and get_index_in_parent takes it off again, so
        // the three have to change together.
        return reply_reference(index + 1);
    }
    int get_children()
    {
        return reply_array("(so)", root ? 1 : model.child_count(object),
            [&](sd_bus_message* m, int i) { return append_reference(m, root ? 0 : i + 1); });
    }
    // The inverse of get_child_at_index: object 3 is at index 2, and the frame is at index 0 of
    // the root. The root answers -1, as it has no index here.
    int get_index_in_parent() { return reply("i", root ? -1 : object == 0 ? 0 : object - 1); }
    int get_relation_set() { return reply("a(ua(so))", 0); }
    int get_role() { return reply("u", role_number(root, model.role(object))); }
    int get_role_name() { return reply("s", role_name(root, model.role(object))); }
    int get_state()
    {
        // Two words hold states 0 to 63. State 25 is bit 25 of the first word; state 43 is bit 43
        // - 32 = 11 of the second. The root sets none and replies with two zero words.
        std::array<std::uint32_t, 2> bits {};
        auto set = [&](unsigned state) { bits[state / 32] |= 1u << (state % 32); };
        // The root also has object 0, so without the root test it would report itself active along
        // with the frame.
        if (!root && object == 0 && tree.m_active)
            set(state_active);
        if (!root) {
            set(state_enabled);
            set(state_sensitive);
            // The model has one notion of being shown, so showing and visible are set together,
            // just as announce() sends both when it changes.
            if (model.showing(object)) {
                set(state_showing);
                set(state_visible);
            }
            AccessRole role = model.role(object);
            if (role == AccessRole::Text || role == AccessRole::Heading)
                set(state_read_only);
            if (role == AccessRole::Text)
                set(state_multi_line);
        }
        // The 2 is the array's length and must match the number of words that follow.
        return reply("au", 2, bits[0], bits[1]);
    }
    int get_attributes()
    {
        // The root is kept away from the model, where its object number would ask about the frame.
        // Level 0 means no heading and gives an empty dictionary; level 2 gives "level" = "2".
        int level = root ? 0 : model.heading_level(object);
        if (level > 0)
            return reply("a{ss}", 1, "level", std::to_string(level).c_str());
        return reply("a{ss}", 0);
    }
    int get_application() { return reply_reference(-1); }
    int get_interfaces()
    {
        // What a client may call: the event interfaces are only declared.
        auto interfaces = interfaces_of(root, node.cache, model.role(object));
        // Counting is enough because interfaces_of puts the event interfaces last: the first so
        // many entries are the ones to list. A button has five entries, one of them an event
        // interface, so indices 0 to 3 are sent.
        auto listed = std::count_if(
            interfaces.begin(), interfaces.end(), [](std::string_view i) { return !i.starts_with(events_prefix); });
        return reply_array("s", static_cast<int>(listed),
            [&](sd_bus_message* m, int i) { return sd_bus_message_append(m, "s", interfaces[i]); });
    }

    // Application and cache
    int get_locale() { return reply("s", ""); }
    // No private connection: clients talk to the objects over the accessibility bus.
    int get_bus_address() { return reply("s", ""); }
    // An empty cache: clients ask each object for what they need, so nothing goes stale.
    int get_items() { return reply("a((so)(so)(so)iiassusau)", 0); }

    // Component
    int contains()
    {
        int x = 0, y = 0;
        unsigned coord_type = 0;
        sd_bus_message_read(message, "iiu", &x, &y, &coord_type);
        PixelRect rect;
        if (!rect_in(coord_type, rect))
            return invalid("Unknown coordinate type");
        // A D-Bus boolean is passed through varargs as an int, hence the explicit 1 or 0.
        return reply("b", rect.contains({ x, y }) ? 1 : 0);
    }
    int accessible_at_point()
    {
        int x = 0, y = 0;
        unsigned coord_type = 0;
        sd_bus_message_read(message, "iiu", &x, &y, &coord_type);
        // Comes before the test for the frame, so that an unknown coordinate type is an error on a
        // label too, not a null reference.
        if (coord_type > parent)
            return invalid("Unknown coordinate type");
        if (object != 0)
            return reply_reference(-2); // labels have no children
        // The model looks points up in client coordinates. With the client area at (100, 50),
        // screen point (110, 70) is looked up as (10, 20). Only the frame gets this far, and its
        // parent coordinates are the screen's, so just window coordinates are left unshifted.
        Point origin = coord_type == window ? Point {} : tree.m_host.client_origin();
        int hit = model.object_at({ x - origin.x, y - origin.y });
        // A hit on the frame itself (0) or on nothing both become the null reference, because the
        // question is which child lies there.
        return reply_reference(hit > 0 ? hit : -2);
    }
    int get_extents()
    {
        unsigned coord_type = 0;
        sd_bus_message_read(message, "u", &coord_type);
        PixelRect r;
        if (!rect_in(coord_type, r))
            return invalid("Unknown coordinate type");
        return reply("(iiii)", r.left, r.top, r.width(), r.height());
    }
    int get_position()
    {
        unsigned coord_type = 0;
        sd_bus_message_read(message, "u", &coord_type);
        PixelRect r;
        if (!rect_in(coord_type, r))
            return invalid("Unknown coordinate type");
        return reply("ii", r.left, r.top);
    }
    int get_size()
    {
        // No origin is needed, since moving a rectangle changes neither its width nor its height.
        PixelRect r = model.extents(object, {});
        return reply("ii", r.width(), r.height());
    }
    // The frame is a window; the labels lie in its widget layer.
    int get_layer() { return reply("u", object == 0 ? 7u : 3u); }
    // The cast shows the type of "n"; in varargs the value is promoted to int, which is what the
    // library reads for it.
    int get_mdi_z_order() { return reply("n", static_cast<std::int16_t>(0)); }
    // Shared by GrabFocus and SetCaretOffset: the request is understood but not carried out, so it
    // answers false rather than an error.
    int reply_false() { return reply("b", 0); }
    int get_alpha() { return reply("d", 1.0); }

    // Action
    int action_string()
    {
        // Serves GetName, GetLocalizedName, GetDescription and GetKeyBinding, told apart by the
        // member name in the message. The first two give the action's name, the others an empty
        // string. The index is checked first, so an object without actions gets an error from all
        // four.
        int index = 0;
        sd_bus_message_read(message, "i", &index);
        if (index < 0 || index >= model.action_count(object))
            return invalid("No action at that index");
        std::string_view member = sd_bus_message_get_member(message);
        std::string value = member == "GetName" || member == "GetLocalizedName" ? utf8(click_action_name) : "";
        return reply("s", value.c_str());
    }
    int get_actions()
    {
        std::string click = utf8(click_action_name);
        if (model.action_count(object) > 0)
            return reply("a(sss)", 1, click.c_str(), "", "");
        return reply("a(sss)", 0);
    }
    int do_action()
    {
        // A reply of true means the click was queued, not that it has happened. Nothing in the
        // model changes until the owner of the tree takes the click out with take_click.
        int index = 0;
        sd_bus_message_read(message, "i", &index);
        if (index < 0 || index >= model.action_count(object))
            return invalid("No action at that index");
        // The loop carries the click out, as it does a pointer release; answered at once, since
        // the click may end the program. A flood of requests waits in no queue longer than a few.
        if (tree.m_clicks.size() >= max_pending_clicks)
            return sd_bus_error_set(error, SD_BUS_ERROR_LIMITS_EXCEEDED, "Too many clicks waiting");
        // Appended at the back while take_click removes from the front, so clicks are carried out
        // in the order they were asked for. The same object may be queued more than once.
        tree.m_clicks.push_back(object);
        return reply("b", 1);
    }

    // Text
    int get_text()
    {
        int start = 0, end = 0;
        sd_bus_message_read(message, "ii", &start, &end);
        TextSegments segments = text();
        // The start and end arrive as the client sent them; range() gives no value when they do
        // not fit the text, and only a checked range is passed on to utf8().
        auto range = segments.range(start, end);
        if (!range)
            return invalid("Range outside the text");
        return reply("s", segments.utf8(*range).c_str());
    }
    int text_around()
    {
        int offset = 0;
        unsigned boundary = 0;
        sd_bus_message_read(message, "iu", &offset, &boundary);
        std::string_view member = sd_bus_message_get_member(message);
        // Three methods share this handler. The member name picks the direction, and the last case
        // is GetTextAtOffset, the only other method mapped to it.
        Direction direction = member == "GetTextBeforeOffset" ? Direction::Before
            : member == "GetTextAfterOffset"                  ? Direction::After
                                                              : Direction::At;
        // Has to precede the cast below, so that no number above LineEnd is turned into a
        // Boundary. Being unsigned, the value needs no lower test.
        if (boundary > static_cast<unsigned>(Boundary::LineEnd))
            return invalid("Unknown boundary type");
        TextSegments segments = text_with_breaks();
        auto segment = segments.around(offset, static_cast<Boundary>(boundary), direction);
        if (!segment)
            return invalid("Offset outside the text");
        return reply("sii", segments.utf8(*segment).c_str(), segment->start, segment->end);
    }
    int string_at_offset()
    {
        int offset = 0;
        unsigned granularity = 0;
        sd_bus_message_read(message, "iu", &offset, &granularity);
        // The same guard as in text_around, with Paragraph as the highest value accepted.
        if (granularity > static_cast<unsigned>(Granularity::Paragraph))
            return invalid("Unknown granularity");
        TextSegments segments = text_with_breaks();
        auto segment = segments.string_at(offset, static_cast<Granularity>(granularity));
        if (!segment)
            return invalid("Offset outside the text");
        return reply("sii", segments.utf8(*segment).c_str(), segment->start, segment->end);
    }
    int character_at_offset()
    {
        int offset = 0;
        sd_bus_message_read(message, "i", &offset);
        auto c = text().character(offset);
        if (!c)
            return invalid("Offset outside the text");
        return reply("i", static_cast<int>(*c));
    }
    int empty_attributes() { return reply("a{ss}", 0); }
    int attribute_run()
    {
        int offset = 0;
        sd_bus_message_read(message, "i", &offset);
        int length = text().length();
        // The offset just past the last character is allowed, so an empty text still answers at
        // offset 0, with a run from 0 to 0. GetAttributeRun also sends a boolean, which is left
        // unread because the answer is the same either way.
        if (offset < 0 || offset > length)
            return invalid("Offset outside the text");
        // One run over the whole text: a label has one font and one colour.
        return reply("a{ss}ii", 0, 0, length);
    }
    int text_extents()
    {
        // Where the text lies, to the precision of its label.
        int start = 0, end = 0;
        unsigned coord_type = 0;
        TextSegments segments = text();
        bool in_range = false;
        // The two methods mapped here have different signatures, so the member name must be known
        // before reading. Single characters are checked with character(), ranges with range().
        if (std::string_view(sd_bus_message_get_member(message)) == "GetCharacterExtents") {
            sd_bus_message_read(message, "iu", &start, &coord_type);
            in_range = segments.character(start).has_value();
        } else {
            sd_bus_message_read(message, "iiu", &start, &end, &coord_type);
            in_range = segments.range(start, end).has_value();
        }
        if (!in_range)
            return invalid("Offset outside the text");
        PixelRect r;
        // The offsets only decide between an answer and an error: a valid request gets the whole
        // label's rectangle, whichever characters it names.
        if (!rect_in(coord_type, r))
            return invalid("Unknown coordinate type");
        return reply("iiii", r.left, r.top, r.width(), r.height());
    }
    // A fixed answer: -1 says that no offset is known for the point, whose arguments are not read.
    // The selection handlers below are fixed in the same way, with a count of zero and an error
    // for any index.
    int offset_at_point() { return reply("i", -1); }
    int n_selections() { return reply("i", 0); }
    int no_selection() { return invalid("No selection at that index"); }
};

// Every method is for whoever is on the bus, which is the session's own: marked so, the library
// asks the bus daemon nothing about a caller (and would wait for its answer).
#define PAGEWISE_METHOD(member, in, out, handler)                                                                      \
    SD_BUS_METHOD(member, in, out, method<&Request::handler>, SD_BUS_VTABLE_UNPRIVILEGED)
// An offset of 0 makes the library hand the getter the node pointer unchanged; any other value
// would be added to it. Without a setter the property is read-only.
#define PAGEWISE_PROPERTY(member, type, getter) SD_BUS_PROPERTY(member, type, property<&Request::getter>, 0, 0)

// The tables are function-local statics, built on the first call and kept until the program ends.
// The library goes on using them after registration, so they must outlive every connection.
std::span<const std::pair<const char*, const sd_bus_vtable*>> AccessibleTree::Request::vtables()
{
    // clang-format off
    static const sd_bus_vtable accessible[] = {
        SD_BUS_VTABLE_START(0),
        PAGEWISE_PROPERTY("Name", "s", name),
        PAGEWISE_PROPERTY("Description", "s", empty_string),
        PAGEWISE_PROPERTY("Parent", "(so)", parent_reference),
        PAGEWISE_PROPERTY("ChildCount", "i", child_count),
        PAGEWISE_PROPERTY("Locale", "s", empty_string),
        PAGEWISE_PROPERTY("AccessibleId", "s", accessible_id),
        PAGEWISE_PROPERTY("HelpText", "s", empty_string),
        PAGEWISE_METHOD("GetChildAtIndex", "i", "(so)", get_child_at_index),
        PAGEWISE_METHOD("GetChildren", "", "a(so)", get_children),
        PAGEWISE_METHOD("GetIndexInParent", "", "i", get_index_in_parent),
        PAGEWISE_METHOD("GetRelationSet", "", "a(ua(so))", get_relation_set),
        PAGEWISE_METHOD("GetRole", "", "u", get_role),
        PAGEWISE_METHOD("GetRoleName", "", "s", get_role_name),
        PAGEWISE_METHOD("GetLocalizedRoleName", "", "s", get_role_name),
        PAGEWISE_METHOD("GetState", "", "au", get_state),
        PAGEWISE_METHOD("GetAttributes", "", "a{ss}", get_attributes),
        PAGEWISE_METHOD("GetApplication", "", "(so)", get_application),
        PAGEWISE_METHOD("GetInterfaces", "", "as", get_interfaces),
        SD_BUS_VTABLE_END,
    };
    // Id is the one property here that can be written. The registry stores its number through
    // set_application_id, and application_id reads the same field back.
    static const sd_bus_vtable application[] = {
        SD_BUS_VTABLE_START(0),
        PAGEWISE_PROPERTY("ToolkitName", "s", toolkit_name),
        PAGEWISE_PROPERTY("Version", "s", version),
        PAGEWISE_PROPERTY("AtspiVersion", "s", atspi_version),
        SD_BUS_WRITABLE_PROPERTY("Id", "i", property<&Request::application_id>,
            property<&Request::set_application_id>, 0, SD_BUS_VTABLE_UNPRIVILEGED),
        PAGEWISE_METHOD("GetLocale", "u", "s", get_locale),
        PAGEWISE_METHOD("GetApplicationBusAddress", "", "s", get_bus_address),
        SD_BUS_VTABLE_END,
    };
    // Served on the cache node alone, whose path lies outside the prefix of the other objects.
    static const sd_bus_vtable cache[] = {
        SD_BUS_VTABLE_START(0),
        PAGEWISE_METHOD("GetItems", "", "a((so)(so)(so)iiassusau)", get_items),
        SD_BUS_VTABLE_END,
    };
    static const sd_bus_vtable component[] = {
        SD_BUS_VTABLE_START(0),
        PAGEWISE_METHOD("Contains", "iiu", "b", contains),
        PAGEWISE_METHOD("GetAccessibleAtPoint", "iiu", "(so)", accessible_at_point),
        PAGEWISE_METHOD("GetExtents", "u", "(iiii)", get_extents),
        PAGEWISE_METHOD("GetPosition", "u", "ii", get_position),
        PAGEWISE_METHOD("GetSize", "", "ii", get_size),
        PAGEWISE_METHOD("GetLayer", "", "u", get_layer),
        PAGEWISE_METHOD("GetMDIZOrder", "", "n", get_mdi_z_order),
        PAGEWISE_METHOD("GrabFocus", "", "b", reply_false),
        PAGEWISE_METHOD("GetAlpha", "", "d", get_alpha),
        SD_BUS_VTABLE_END,
    };
    // The four string queries share action_string, which depends on these exact member names.
    static const sd_bus_vtable action[] = {
        SD_BUS_VTABLE_START(0),
        PAGEWISE_PROPERTY("NActions", "i", action_count),
        PAGEWISE_METHOD("GetName", "i", "s", action_string),
        PAGEWISE_METHOD("GetLocalizedName", "i", "s", action_string),
        PAGEWISE_METHOD("GetDescription", "i", "s", action_string),
        PAGEWISE_METHOD("GetKeyBinding", "i", "s", action_string),
        PAGEWISE_METHOD("GetActions", "", "a(sss)", get_actions),
        PAGEWISE_METHOD("DoAction", "i", "b", do_action),
        SD_BUS_VTABLE_END,
    };
    // text_around and text_extents also choose by member name, so renaming a method here or
    // mapping another one to them changes which branch runs.
    static const sd_bus_vtable text[] = {
        SD_BUS_VTABLE_START(0),
        PAGEWISE_PROPERTY("CharacterCount", "i", character_count),
        PAGEWISE_PROPERTY("CaretOffset", "i", caret_offset),
        PAGEWISE_METHOD("GetText", "ii", "s", get_text),
        PAGEWISE_METHOD("GetTextAtOffset", "iu", "sii", text_around),
        PAGEWISE_METHOD("GetTextBeforeOffset", "iu", "sii", text_around),
        PAGEWISE_METHOD("GetTextAfterOffset", "iu", "sii", text_around),
        PAGEWISE_METHOD("GetStringAtOffset", "iu", "sii", string_at_offset),
        PAGEWISE_METHOD("GetCharacterAtOffset", "i", "i", character_at_offset),
        PAGEWISE_METHOD("GetDefaultAttributes", "", "a{ss}", empty_attributes),
        PAGEWISE_METHOD("GetDefaultAttributeSet", "", "a{ss}", empty_attributes),
        PAGEWISE_METHOD("GetAttributes", "i", "a{ss}ii", attribute_run),
        PAGEWISE_METHOD("GetAttributeRun", "ib", "a{ss}ii", attribute_run),
        PAGEWISE_METHOD("GetCharacterExtents", "iu", "iiii", text_extents),
        PAGEWISE_METHOD("GetRangeExtents", "iiu", "iiii", text_extents),
        PAGEWISE_METHOD("GetOffsetAtPoint", "iiu", "i", offset_at_point),
        PAGEWISE_METHOD("GetNSelections", "", "i", n_selections),
        PAGEWISE_METHOD("GetSelection", "i", "ii", no_selection),
        PAGEWISE_METHOD("SetCaretOffset", "i", "b", reply_false),
        SD_BUS_VTABLE_END,
    };
    // Each event: a detail, two numbers, a value and properties.
    static const sd_bus_vtable object_events[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_SIGNAL("PropertyChange", "siiva{sv}", 0),
        SD_BUS_SIGNAL("StateChanged", "siiva{sv}", 0),
        SD_BUS_SIGNAL("TextChanged", "siiva{sv}", 0),
        SD_BUS_VTABLE_END,
    };
    // These entries make the signals visible to introspection and have no handler. Their names and
    // signature must match what emit() is given in emit_active() and announce().
    static const sd_bus_vtable window_events[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_SIGNAL("Activate", "siiva{sv}", 0),
        SD_BUS_SIGNAL("Deactivate", "siiva{sv}", 0),
        SD_BUS_VTABLE_END,
    };
    // clang-format on
    static const std::pair<const char*, const sd_bus_vtable*> all[] = {
        { i_accessible, accessible },
        { i_application, application },
        { i_cache, cache },
        { i_component, component },
        { i_action, action },
        { i_text, text },
        { i_event_object, object_events },
        { i_event_window, window_events },
    };
    // The order of the pairs does not matter, since find() decides for each path whether an
    // interface applies.
    return all;
}

#undef PAGEWISE_METHOD
#undef PAGEWISE_PROPERTY

// The tree takes over the connection and closes it in the destructor, but only refers to the model
// and the host, which must outlive it. Each node and each registration holds this object's
// address, so the tree must stay where it was built.
AccessibleTree::AccessibleTree(sd_bus* bus, Accessibility& model, Host& host, std::string app_name)
    : m_bus(bus)
    , m_model(model)
    , m_host(host)
    , m_app_name(std::move(app_name))
{
    // The order is relied on by node_at: a model object's number is its index, the root is second
    // to last and the cache last. Handlers hold pointers into the vector, so it must not grow
    // after this. With three objects, the root is at index 3 and the cache at 4.
    for (int i = 0; i < m_model.count(); ++i)
        m_nodes.push_back({ .tree = this, .object = i });
    m_nodes.push_back({ .tree = this, .root = true });
    m_nodes.push_back({ .tree = this, .cache = true });
    // No slot is asked for, so the registrations last as long as the connection. The fallback
    // covers the whole subtree, which lets check() refuse paths that name nothing.
    sd_bus_add_fallback(m_bus, nullptr, "/org/a11y/atspi", &Request::check, this);
    for (const auto& [interface, vtable] : Request::vtables())
        sd_bus_add_fallback_vtable(m_bus, nullptr, "/org/a11y/atspi", interface, vtable, &Request::find, this);
}

AccessibleTree::~AccessibleTree()
{
    // Done first, while the model is still reachable, so that it stops announcing for a tree that
    // is going away.
    m_model.set_announcing(false);
    // Not flushed: a bus that does not read would hold the program on its way off it.
    sd_bus_close_unref(m_bus);
}

// Returns a pointer into m_nodes, or null for a path that names nothing served here. A null path
// is treated as an empty one, which matches neither the cache nor the prefix.
AccessibleTree::Node* AccessibleTree::node_at(const char* path)
{
    std::string_view p(path ? path : "");
    if (p == cache_path)
        return &m_nodes.back();
    std::string_view prefix(object_prefix);
    if (!p.starts_with(prefix))
        return nullptr;
    std::string_view rest = p.substr(prefix.size());
    // Tested before the digits, because "root" shares the prefix with the numbered objects and
    // would fail as a number.
    if (rest == "root")
        return &m_nodes[m_nodes.size() - 2];
    // A plain decimal number of a model object, without a sign or leading zeros.
    if (rest.empty() || rest.size() > 6 || (rest.size() > 1 && rest[0] == '0'))
        return nullptr;
    // At most six digits get here, so the largest value is 999999 and the sum cannot overflow an
    // int. "12" becomes 1, then 1 * 10 + 2 = 12. Since leading zeros were refused, each object has
    // one path: "0" is the frame, "007" is nothing.
    int object = 0;
    for (char c : rest) {
        if (c < '0' || c > '9')
            return nullptr;
        object = object * 10 + (c - '0');
    }
    // The model's own check comes before the indexing. Without it a number equal to the object
    // count would return the root's node.
    return m_model.contains(object) ? &m_nodes[static_cast<std::size_t>(object)] : nullptr;
}

void AccessibleTree::embed_once_ready()
{
    const char* unique = nullptr;
    // A filled m_unique_name marks the work as done, so repeated calls return at once. Before the
    // connection is ready the call also does nothing and can simply be made again.
    if (!m_unique_name.empty() || sd_bus_is_ready(m_bus) <= 0 || sd_bus_get_unique_name(m_bus, &unique) < 0 || !unique)
        return;
    // Copied, because the pointer belongs to the bus. From here on references carry a real name
    // and set_active sends its signals.
    m_unique_name = unique;
    // Records one text per object, in object order, as the starting point for later changes. It
    // comes before announcing is switched on because announce() indexes this list without checking
    // its size.
    for (int i = 0; i < m_model.count(); ++i)
        m_known_text.emplace_back(m_model.text(i));
    m_model.set_announcing(true);
    // The registry lists the application on the desktop once it is embedded; its answer, the
    // desktop's reference, is known already.
    sd_bus_call_method_async(
        m_bus, nullptr, registry, root_path, "org.a11y.atspi.Socket", "Embed",
        [](sd_bus_message*, void*, sd_bus_error*) { return 0; }, nullptr, "(so)", unique, root_path);
    // The window may have become active before there was a name to send from; set_active only
    // stored that, and it is sent now.
    if (m_active)
        emit_active();
}

void AccessibleTree::set_active(bool active)
{
    // Repeated reports of the same state end here, so clients see one signal per actual change.
    if (active == m_active)
        return;
    m_active = active;
    if (!m_unique_name.empty())
        emit_active();
}

void AccessibleTree::emit_active()
{
    // Kept in a variable because its c_str() is passed to the second signal.
    std::string name = utf8(m_model.name(0));
    // The change goes out twice, as a state change of the frame (1 for active, 0 for inactive) and
    // as a window event carrying the frame's name. Both use object 0.
    emit(m_bus, 0, i_event_object, "StateChanged", "active", m_active ? 1 : 0, 0, 0);
    emit(m_bus, 0, i_event_window, m_active ? "Activate" : "Deactivate", "", 0, 0, name.c_str());
}

bool AccessibleTree::overflowing() const
{
    std::uint64_t queued = 0;
    // If the library cannot give the queue's length, the answer is false and announcing goes on.
    // Exactly 256 waiting messages still pass; 257 do not.
    return sd_bus_get_n_queued_write(m_bus, &queued) >= 0 && queued > max_queued_writes;
}

void AccessibleTree::announce(const std::vector<AccessChange>& changes)
{
    // Tested once for the whole batch, so a batch is either skipped entirely or sent entirely. A
    // skipped one leaves m_known_text as it was: if "A" was announced, "B" skipped and "C" comes
    // next, clients are told that "A" was deleted and "C" inserted, which fits what they last
    // heard.
    if (overflowing())
        return;
    for (const AccessChange& change : changes) {
        int object = change.object;
        if (change.kind == AccessChangeKind::Showing) {
            // The state is read from the model now, not from the change, so two changes to one
            // object in the same batch both report its latest state.
            int shown = m_model.showing(object) ? 1 : 0;
            emit(m_bus, object, i_event_object, "StateChanged", "showing", shown, 0, 0);
            emit(m_bus, object, i_event_object, "StateChanged", "visible", shown, 0, 0);
            continue;
        }
        // Every label has the Text interface, so a new caption is new text too.
        std::u16string& known = m_known_text[static_cast<std::size_t>(object)];
        // Holds the text clients last heard of, since the model already has the new one.
        TextSegments before(known, {}, {});
        TextSegments after(m_model.text(object), {}, {});
        // The whole text is replaced rather than compared piece by piece. Going from "Page 1" to
        // "Page 2" sends a delete at 0 of length 6 with "Page 1", then an insert at 0 of length 6
        // with "Page 2". The delete must come first, or a client following along would remove the
        // new text.
        emit(m_bus, object, i_event_object, "TextChanged", "delete", 0, before.length(),
            before.utf8({ 0, before.length() }).c_str());
        emit(m_bus, object, i_event_object, "TextChanged", "insert", 0, after.length(),
            after.utf8({ 0, after.length() }).c_str());
        // Updated only after both signals are out, because the deleted text above is taken from
        // the old value.
        known.assign(m_model.text(object));
        emit(m_bus, object, i_event_object, "PropertyChange", "accessible-name", 0, 0,
            utf8(m_model.name(object)).c_str());
    }
}

} // namespace form::atspi
