#pragma once

#include "form/form.h"
#include "form/painter.h"

#include <string_view>
#include <vector>

// What assistive technology sees of a form, with no platform types; a backend only translates it
// into its platform's protocol (AT-SPI 2, MSAA).
//
// Objects are numbered: 0 is the frame (the window, named by its caption), 1..count()-1 are its
// children in reading order (top to bottom, then left to right). Every label is a child; the
// picture is decorative and not exposed. Roles:
//   PushButton  a clickable label, named by its caption, with one action "click" while shown
//   Heading     a label designed as a heading (heading_level() > 0), named by its caption
//   Text        any other label: read-only text, named by its caption, read whole (text()),
//               by line (lines(): the breaks the window shows) and by word (words())
// Text offsets are UTF-16 code units into the caption; a backend whose protocol counts
// characters converts.
//
// extents() is the object's rectangle on the screen: the window's client origin (which only the
// backend knows) plus the control's pixel rectangle at the form's current density.
// showing() is false for a hidden label; a hidden label has no action.
//
// do_action() runs exactly what a left click on the control runs: the same dispatch, and a
// failure in the handler becomes the form's untrapped error, which the backend must then treat
// exactly as after a mouse click (present what was written, report it, end the program).
//
// Change events: while announcing (set_announcing(true), which a backend does once assistive
// technology is attached), every write of a caption or a visibility that changes it is recorded,
// once per write and in order. The backend presents the window first and then calls
// take_changes() and sends them, so a screen reader reads what is already on the screen.
//
// Every query takes any object number: out of range, it answers as for nothing (empty name, no
// action, empty rectangle, not showing). contains() lets a backend turn that into its protocol's
// error.
namespace form {

enum class AccessRole { Frame, PushButton, Heading, Text };

enum class AccessChangeKind {
    Name,    // a push button's or the heading's caption was written
    Text,    // a text's caption was written (its name follows it too)
    Showing, // a label was shown or hidden
};

struct AccessChange {
    int object = 0;
    AccessChangeKind kind = AccessChangeKind::Name;
    friend bool operator==(const AccessChange&, const AccessChange&) = default;
};

struct TextRange {
    int start = 0; // UTF-16 code units
    int end = 0;   // exclusive
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

inline constexpr std::u16string_view click_action_name = u"click";

class Accessibility {
public:
    // The measurer lays text out as the window paints it (the backend's painter).
    Accessibility(Form& form, TextMeasurer& measurer);
    Accessibility(const Accessibility&) = delete;
    Accessibility& operator=(const Accessibility&) = delete;

    int count() const { return static_cast<int>(m_objects.size()); }
    bool contains(int object) const { return object >= 0 && object < count(); }
    int parent(int object) const { return object > 0 && contains(object) ? 0 : -1; }
    // The object numbers of the frame's children, in reading order.
    int child_count(int object) const { return object == 0 ? count() - 1 : 0; }

    AccessRole role(int object) const;
    int heading_level(int object) const;
    std::u16string_view name(int object) const;
    // The control's designed name ("Label3"), for a platform's automation id; empty for the frame.
    std::string_view control_name(int object) const;
    bool showing(int object) const;

    int action_count(int object) const;
    // Returns false, running nothing, where the object has no such action.
    bool do_action(int object, int action);

    PixelRect extents(int object, Point client_origin) const;
    // The child whose rectangle holds the point in client pixels, topmost first, or 0 (the frame)
    // inside the client area, or -1 outside it. Hidden labels are never hit.
    int object_at(Point client_point) const;

    // The full caption of a label; empty for the frame.
    std::u16string_view text(int object) const;
    std::vector<TextRange> lines(int object) const;
    std::vector<TextRange> words(int object) const;

    void set_announcing(bool on) { m_form.set_announcing(on); }
    std::vector<AccessChange> take_changes();

    // The object number of a control, or -1 if it is not exposed.
    int object_of(const Control& control) const;

private:
    Label* label(int object) const;

    Form& m_form;
    TextMeasurer& m_measurer;
    std::vector<Label*> m_objects; // [0] is the frame (null)
};

} // namespace form
