#include "form/dirty_region.h"

namespace form {

namespace {

long long area(PixelRect r) { return r.empty() ? 0 : static_cast<long long>(r.width()) * r.height(); }

// Joining pays where the rectangle around both is hardly larger than what they cover together:
// painting the few pixels more costs less than painting their overlap twice.
bool worth_joining(PixelRect a, PixelRect b)
{
    long long covered = area(a) + area(b) - area(intersect(a, b));
    long long joined = area(unite(a, b));
    return (joined - covered) * 8 <= covered;
}

} // namespace

void DirtyRegion::add(PixelRect rect)
{
    if (rect.empty())
        return;
    // A joined rectangle may now be worth joining with one passed over before.
    for (bool joined = true; joined;) {
        joined = false;
        for (auto it = m_rects.begin(); it != m_rects.end(); ++it) {
            if (worth_joining(*it, rect)) {
                rect = unite(*it, rect);
                m_rects.erase(it);
                joined = true;
                break;
            }
        }
    }
    m_rects.push_back(rect);
}

PixelRect DirtyRegion::bounds() const
{
    PixelRect all;
    for (const PixelRect& r : m_rects)
        all = unite(all, r);
    return all;
}

void DirtyRegion::bands(int rows, std::vector<PixelRect>& out) const
{
    out.clear();
    rows = std::max(rows, 1);
    for (const PixelRect& r : m_rects) {
        for (int top = r.top; top < r.bottom; top += rows)
            out.push_back({ r.left, top, r.right, std::min(r.bottom, top + rows) });
    }
}

} // namespace form
