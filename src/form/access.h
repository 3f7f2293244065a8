#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// Every property access a click handler makes can fail. A failure is an AccessError thrown at
// that access; nothing in the program catches it, so it ends the handler there and reaches the
// event loop as an untrapped error.
namespace form {

enum class Property { Caption, Visible };
enum class AccessKind { Read, Write };

struct Access {
    std::string_view control;
    Property property;
    AccessKind kind;
    std::u16string_view text; // the caption written; empty for reads and Visible writes
    bool visible = false;     // the value written to Visible
};

class AccessError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Called before every property access; it may throw to make that access fail. This is how the
// tests record what a handler does and inject failures; the program itself installs none.
using AccessHook = std::function<void(const Access&)>;

} // namespace form
