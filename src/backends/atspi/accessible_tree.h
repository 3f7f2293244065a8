#pragma once

#include "backends/atspi/sd_bus_library.h"
#include "form/accessibility.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The form's accessibility model served on the accessibility bus as AT-SPI 2 objects: the
// application root (/org/a11y/atspi/accessible/root) holds the frame, model object N is
// /org/a11y/atspi/accessible/N. Requests are answered straight from the model; a request for an
// object, index or range that does not exist gets a D-Bus error reply, never a guess.
namespace form::atspi {

// What only the window system knows.
class Host {
public:
    // Where the window's client area lies on the screen, in pixels.
    virtual Point client_origin() = 0;

protected:
    ~Host() = default;
};

class AccessibleTree {
public:
    // Takes the connection to the accessibility bus, already started.
    AccessibleTree(sd_bus* bus, Accessibility& model, Host& host, std::string app_name);
    ~AccessibleTree();
    AccessibleTree(const AccessibleTree&) = delete;
    AccessibleTree& operator=(const AccessibleTree&) = delete;

    sd_bus* bus() const { return m_bus; }
    // The clicks requested and not yet carried out, at most this many; more are refused.
    static constexpr std::size_t max_pending_clicks = 4;
    // The object of the oldest click requested, taken from the queue; none when there is none.
    std::optional<int> take_click()
    {
        if (m_clicks.empty())
            return std::nullopt;
        int object = m_clicks.front();
        m_clicks.erase(m_clicks.begin());
        return object;
    }
    void announce(const std::vector<AccessChange>& changes);
    // The window got or lost the keyboard focus: screen readers take an active frame as where
    // the user is.
    void set_active(bool active);

    // Answers one method call addressed to the program's objects (public for the bus callback).
    int handle(sd_bus_message* m);

private:
    struct Node; // the application root or one model object
    using Handler = int (AccessibleTree::*)(sd_bus_message*, const Node&);
    struct Method;
    static const Method methods[];

    bool parse_path(const char* path, Node& node) const;
    std::string path_of(int object) const;
    int reply_reference(sd_bus_message* m, int object);
    int append_reference(sd_bus_message* reply, int object);
    int append_property(sd_bus_message* reply, const Node& node, std::string_view interface, std::string_view name);
    int error(sd_bus_message* m, const char* name, const char* message);
    int invalid(sd_bus_message* m, const char* message)
    {
        return error(m, "org.freedesktop.DBus.Error.InvalidArgs", message);
    }
    void emit(int object, const char* interface, const char* member, const char* detail, int detail1, int detail2,
        char type, const void* value);
    PixelRect rect_in(const Node& node, unsigned coord_type, bool& ok);

    int get_property(sd_bus_message* m, const Node& node);
    int get_all_properties(sd_bus_message* m, const Node& node);
    int set_property(sd_bus_message* m, const Node& node);
    int get_child_at_index(sd_bus_message* m, const Node& node);
    int get_children(sd_bus_message* m, const Node& node);
    int get_index_in_parent(sd_bus_message* m, const Node& node);
    int get_relation_set(sd_bus_message* m, const Node& node);
    int get_role(sd_bus_message* m, const Node& node);
    int get_role_name(sd_bus_message* m, const Node& node);
    int get_state(sd_bus_message* m, const Node& node);
    int get_attributes(sd_bus_message* m, const Node& node);
    int get_application(sd_bus_message* m, const Node& node);
    int get_interfaces(sd_bus_message* m, const Node& node);
    int get_locale(sd_bus_message* m, const Node& node);
    int get_bus_address(sd_bus_message* m, const Node& node);
    int get_items(sd_bus_message* m, const Node& node);
    int contains(sd_bus_message* m, const Node& node);
    int accessible_at_point(sd_bus_message* m, const Node& node);
    int get_extents(sd_bus_message* m, const Node& node);
    int get_position(sd_bus_message* m, const Node& node);
    int get_size(sd_bus_message* m, const Node& node);
    int get_layer(sd_bus_message* m, const Node& node);
    int get_mdi_z_order(sd_bus_message* m, const Node& node);
    int reply_false(sd_bus_message* m, const Node& node);
    int get_alpha(sd_bus_message* m, const Node& node);
    int action_string(sd_bus_message* m, const Node& node);
    int get_actions(sd_bus_message* m, const Node& node);
    int do_action(sd_bus_message* m, const Node& node);
    int get_text(sd_bus_message* m, const Node& node);
    int text_around(sd_bus_message* m, const Node& node);
    int string_at_offset(sd_bus_message* m, const Node& node);
    int character_at_offset(sd_bus_message* m, const Node& node);
    int empty_attributes(sd_bus_message* m, const Node& node);
    int attribute_run(sd_bus_message* m, const Node& node);
    int text_extents(sd_bus_message* m, const Node& node);
    int offset_at_point(sd_bus_message* m, const Node& node);
    int n_selections(sd_bus_message* m, const Node& node);
    int no_selection(sd_bus_message* m, const Node& node);

    sd_bus* m_bus;
    sd_bus_slot* m_objects = nullptr;
    sd_bus_slot* m_embed = nullptr;
    Accessibility& m_model;
    Host& m_host;
    std::string m_app_name;
    std::string m_unique_name;
    std::string m_desktop_name = "org.a11y.atspi.Registry";
    std::string m_desktop_path = "/org/a11y/atspi/accessible/root";
    int m_application_id = 0;
    std::vector<int> m_clicks;
    bool m_active = false;
    std::vector<std::u16string> m_known_text; // what the last announcement said each text holds
};

} // namespace form::atspi
