#pragma once

#include "form/form.h"
#include "form/label.h"

#include <algorithm>
#include <random>
#include <vector>

// Random pointer positions over a form, biased towards where hit testing goes wrong most
// easily: inside labels (the hidden buttons too), on and just beside their edges, in the gaps
// between neighbouring labels of a row, and on and just past the window's edges. A quarter of
// the points fall inside the Next and Previous buttons: a page deep inside a topic is reached
// only by several paging clicks in a row, which uniform points on twelve controls rarely make.
class StormPoints {
public:
    explicit StormPoints(const form::Form& form)
        : m_client(form.client_rect())
    {
        for (const auto& control : form.controls()) {
            if (dynamic_cast<const form::Label*>(control.get())) {
                m_labels.push_back(form.pixel_rect(*control));
                if (control->name() == "nextp" || control->name() == "prev")
                    m_buttons.push_back(form.pixel_rect(*control));
            }
        }
        // Gaps between labels on the same row (the topic labels, and Previous beside the footer).
        std::vector<form::PixelRect> sorted = m_labels;
        std::sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.left < b.left; });
        for (const auto& a : sorted) {
            for (const auto& b : sorted) {
                if (&a != &b && a.top == b.top && a.right <= b.left) {
                    bool nearest = std::none_of(sorted.begin(), sorted.end(), [&](auto& c) {
                        return c.top == a.top && c.left >= a.right && c.right <= b.left && &c != &a && &c != &b;
                    });
                    if (nearest)
                        m_gaps.push_back({ a.right, a.top, b.left, a.bottom });
                }
            }
        }
    }

    form::Point next(std::mt19937& rng)
    {
        int choice = pick(rng, 0, 99);
        if (choice < 25 && !m_buttons.empty())
            return inside(rng, m_buttons[pick_index(rng, m_buttons.size())]);
        choice = pick(rng, 0, 99);
        if (choice < 40)
            return inside(rng, m_labels[pick_index(rng, m_labels.size())]);
        if (choice < 60)
            return on_edge(rng, m_labels[pick_index(rng, m_labels.size())]);
        if (choice < 75 && !m_gaps.empty()) {
            form::PixelRect gap = m_gaps[pick_index(rng, m_gaps.size())];
            return { pick(rng, gap.left - 1, gap.right), pick(rng, gap.top - 2, gap.bottom + 1) };
        }
        if (choice < 85)
            return on_edge(rng, m_client);
        return { pick(rng, m_client.left - 4, m_client.right + 3), pick(rng, m_client.top - 4, m_client.bottom + 3) };
    }

    const std::vector<form::PixelRect>& gaps() const { return m_gaps; }

private:
    static int pick(std::mt19937& rng, int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng); }
    static std::size_t pick_index(std::mt19937& rng, std::size_t size)
    {
        return std::uniform_int_distribution<std::size_t>(0, size - 1)(rng);
    }
    static form::Point inside(std::mt19937& rng, form::PixelRect r)
    {
        return { pick(rng, r.left, r.right - 1), pick(rng, r.top, r.bottom - 1) };
    }
    // The first and last pixel row or column inside, and the ones just outside.
    static form::Point on_edge(std::mt19937& rng, form::PixelRect r)
    {
        const int xs[] = { r.left - 1, r.left, r.right - 1, r.right };
        const int ys[] = { r.top - 1, r.top, r.bottom - 1, r.bottom };
        if (pick(rng, 0, 1) == 0)
            return { xs[pick(rng, 0, 3)], pick(rng, r.top - 1, r.bottom) };
        return { pick(rng, r.left - 1, r.right), ys[pick(rng, 0, 3)] };
    }

    form::PixelRect m_client;
    std::vector<form::PixelRect> m_labels;
    std::vector<form::PixelRect> m_buttons;
    std::vector<form::PixelRect> m_gaps;
};
