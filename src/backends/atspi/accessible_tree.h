#pragma once

#include "backends/atspi/sd_bus_library.h"
#include "form/accessibility.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The form's accessibility model served on the accessibility bus as AT-SPI 2 objects: the
// application root (/org/a11y/atspi/accessible/root) holds the frame, model object N is
// /org/a11y/atspi/accessible/N. Each AT-SPI interface is an sd-bus vtable, so the library checks
// the signatures and answers Properties and Introspectable; the methods are answered straight
// from the model, and a request for an object, index or range that does not exist gets a D-Bus
// error reply, never a guess.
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
    // Takes the connection to the accessibility bus, started but perhaps not yet connected: the
    // objects are served from now on, and the application joins the registry once the bus is
    // ready (embed_once_ready).
    AccessibleTree(sd_bus* bus, Accessibility& model, Host& host, std::string app_name);
    ~AccessibleTree();
    AccessibleTree(const AccessibleTree&) = delete;
    AccessibleTree& operator=(const AccessibleTree&) = delete;

    sd_bus* bus() const { return m_bus; }
    // Once the bus has answered the connection's Hello, and only then, the program has a name on
    // it: the registry is told of the application and the change events begin. Called after each
    // message the bus has processed, so that this comes before any request is answered.
    void embed_once_ready();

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
    // Whether the bus has stopped taking what the program sends: more messages wait to be written
    // than this, which a bus that reads never lets pile up. Nothing more is announced then.
    static constexpr std::uint64_t max_queued_writes = 256;
    bool overflowing() const;
    // The window got or lost the keyboard focus: screen readers take an active frame as where
    // the user is.
    void set_active(bool active);

private:
    // What a path names: the application root, the cache or a model object.
    struct Node {
        AccessibleTree* tree;
        bool root = false;
        bool cache = false;
        int object = 0;
    };
    struct Request; // one request to one object: the interfaces' vtables and their handlers

    Node* node_at(const char* path);
    void emit_active();

    sd_bus* m_bus;
    Accessibility& m_model;
    Host& m_host;
    std::string m_app_name;
    std::string m_unique_name; // empty until the application is embedded
    std::vector<Node> m_nodes; // the model's objects, then the root, then the cache
    int m_application_id = 0;
    std::vector<int> m_clicks;
    bool m_active = false;
    std::vector<std::u16string> m_known_text; // what the last announcement said each text holds
};

} // namespace form::atspi
