/*
 * Presents a form's labels as a numbered list of objects and answers a backend's questions about
 * them. The numbers are fixed once, at construction, as positions in m_objects. The queries turn a
 * number into a label or null through label() and read the form's current state, so nothing but
 * the numbering is cached. Clicks run through the form itself, and take_changes() turns the writes
 * the form recorded into object numbers.
 */
#include "form/accessibility.h"

#include "form/text_layout.h"

#include <algorithm>

namespace form {

namespace {

bool is_space(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

} // namespace

Accessibility::Accessibility(Form& form, TextMeasurer& measurer)
    : m_form(form)
    , m_measurer(measurer)
{
    m_objects.push_back(nullptr);
    for (const auto& control : form.controls()) {
        // Controls that are not labels get no number, so object_of() answers -1 for them. The
        // pointers are not owned: the form's controls must outlive this object.
        if (auto* label = dynamic_cast<Label*>(control.get()))
            m_objects.push_back(label);
    }
    // Reading order: the designed rectangles, top to bottom and then left to right.
    std::stable_sort(m_objects.begin() + 1, m_objects.end(), [](const Label* a, const Label* b) {
        // Labels with the same top and left keep the form's control order because the sort is
        // stable. Labels at (left, top) of (500, 100), (20, 100) and (900, 40) come out as (900,
        // 40), (20, 100), (500, 100).
        return a->rect().top != b->rect().top ? a->rect().top < b->rect().top : a->rect().left < b->rect().left;
    });
}

Label* Accessibility::label(int object) const { return object > 0 && contains(object) ? m_objects[object] : nullptr; }

int Accessibility::object_of(const Control& control) const
{
    auto found = std::find(m_objects.begin() + 1, m_objects.end(), &control);
    return found == m_objects.end() ? -1 : static_cast<int>(found - m_objects.begin());
}

AccessRole Accessibility::role(int object) const
{
    const Label* l = label(object);
    if (!l)
        return AccessRole::Frame;
    // Clickable wins over heading, so a clickable label with a heading level is a push button, and
    // heading_level() answers 0 for it.
    if (l->is_clickable())
        return AccessRole::PushButton;
    return l->heading_level() > 0 ? AccessRole::Heading : AccessRole::Text;
}

int Accessibility::heading_level(int object) const
{
    const Label* l = label(object);
    return l && !l->is_clickable() ? l->heading_level() : 0;
}

std::u16string_view Accessibility::name(int object) const
{
    if (object == 0)
        return m_form.caption();
    const Label* l = label(object);
    return l ? std::u16string_view(l->caption_text()) : std::u16string_view {};
}

std::string_view Accessibility::control_name(int object) const
{
    const Label* l = label(object);
    return l ? std::string_view(l->name()) : std::string_view {};
}

bool Accessibility::showing(int object) const
{
    if (object == 0)
        return true;
    const Label* l = label(object);
    return l && l->is_visible();
}

int Accessibility::action_count(int object) const
{
    const Label* l = label(object);
    return l && l->is_clickable() && l->is_visible() ? 1 : 0;
}

bool Accessibility::do_action(int object, int action)
{
    if (action != 0 || action_count(object) == 0)
        return false;
    // The test above has ruled out the frame, unknown numbers and hidden labels, so label() is not
    // null here.
    m_form.click(*label(object));
    return true;
}

PixelRect Accessibility::extents(int object, Point client_origin) const
{
    PixelRect rect;
    if (object == 0)
        rect = m_form.client_rect();
    else if (const Label* l = label(object))
        rect = m_form.pixel_rect(*l);
    else
        return {};
    return { rect.left + client_origin.x, rect.top + client_origin.y, rect.right + client_origin.x,
        rect.bottom + client_origin.y };
}

int Accessibility::object_at(Point client_point) const
{
    if (!m_form.client_rect().contains(client_point))
        return -1;
    const Control* hit = m_form.control_at(client_point);
    int object = hit ? object_of(*hit) : -1;
    // A hit on a control that is not exposed counts as the frame behind it.
    return object > 0 ? object : 0;
}

std::u16string_view Accessibility::text(int object) const
{
    const Label* l = label(object);
    return l ? std::u16string_view(l->caption_text()) : std::u16string_view {};
}

std::vector<TextRange> Accessibility::lines(int object) const
{
    std::vector<TextRange> ranges;
    const Label* l = label(object);
    if (!l)
        return ranges;
    // The window's own layout, in the label's width but without its bottom edge, so that a line
    // cut off or below the rectangle still reads as the line it would be.
    const std::u16string& caption = l->caption_text();
    PixelRect rect = m_form.pixel_rect(*l);
    rect.bottom = rect.top + (1 << 24);
    for (const LaidOutLine& line : lay_out_text(caption, l->font(), l->alignment(), rect, m_measurer)) {
        // Each line's text must be a view into the caption itself, since its offset is the
        // distance between the two data pointers.
        int start = static_cast<int>(line.text.data() - caption.data());
        ranges.push_back({ start, start + static_cast<int>(line.text.size()) });
    }
    return ranges;
}

std::vector<TextRange> Accessibility::words(int object) const
{
    std::vector<TextRange> ranges;
    std::u16string_view t = text(object);
    int n = static_cast<int>(t.size());
    for (int i = 0; i < n;) {
        while (i < n && is_space(t[i]))
            ++i;
        int start = i;
        while (i < n && !is_space(t[i]))
            ++i;
        // Trailing spaces leave start == i == n and add no word; u" Hi you" gives {1, 3} and {4,
        // 7}.
        if (i > start)
            ranges.push_back({ start, i });
    }
    return ranges;
}

std::vector<AccessChange> Accessibility::take_changes()
{
    std::vector<AccessChange> changes;
    for (const Form::Write& write : m_form.take_writes()) {
        int object = object_of(*write.control);
        if (object < 0)
            continue;
        // The kind follows the role at the time of this call, so the caption of a button or a
        // heading is reported as Name.
        AccessChangeKind kind = write.property == Property::Visible ? AccessChangeKind::Showing
            : role(object) == AccessRole::Text                      ? AccessChangeKind::Text
                                                                    : AccessChangeKind::Name;
        changes.push_back({ object, kind });
    }
    return changes;
}

} // namespace form
