// The fit rules; see fit.h.
#include "preview/fit.h"

#include "preview/preview_findings.h"

namespace hshtab::preview {

// Turns one text measurement into words for what does not fit and into the rectangle the uncut
// text would cover, then finds the neighbours such a rectangle meets. The functions share no
// state; the result of textExtent is meant as the `extent` of spilledOnto.
std::optional<std::string> shortfall(const TextMeasure& m) {
    if (m.shownOnly) {
        const std::string shows = "; shows only " + quotedText(*m.shownOnly);
        if (m.lines > m.linesShown)
            return "needs " + std::to_string(m.lines) + " lines, " + std::to_string(m.neededHeight) +
                   " px of height, has " + std::to_string(m.box.height()) + " px" + shows;
        return "needs " + std::to_string(m.neededWidth) + " px, has " + std::to_string(m.box.width()) + " px" + shows;
    }
    if (m.neededWidth > m.box.width())
        return "needs " + std::to_string(m.neededWidth) + " px, has " + std::to_string(m.box.width()) + " px";
    if (m.lines > 1 && m.neededHeight > m.box.height())
        return "needs " + std::to_string(m.lines) + " lines, " + std::to_string(m.neededHeight) +
               " px of height, has " + std::to_string(m.box.height()) + " px";
    return std::nullopt;
}

Rect textExtent(const TextMeasure& m) {
    Rect extent = m.box;
    const int extra = m.neededWidth - m.box.width();
    if (extra > 0) {
        switch (m.alignment) {
        case Alignment::left: extent.right += extra; break;
        case Alignment::right: extent.left -= extra; break;
        case Alignment::center:
            // The odd pixel goes to the right: 7 px too many move the left edge by 3 and the right
            // by 4, so the extent is exactly neededWidth wide.
            extent.left -= extra / 2;
            extent.right += extra - extra / 2;
            break;
        }
    }
    // The same test as in shortfall, so a single tall line does not grow downwards.
    if (m.lines > 1 && m.neededHeight > m.box.height()) extent.bottom = m.box.top + m.neededHeight;
    return extent;
}

std::vector<int> spilledOnto(const Rect& control, const Rect& extent,
                             const std::vector<Neighbour>& neighbours) {
    std::vector<int> met;
    for (const auto& n : neighbours) {
        // A neighbour that already overlaps the control says nothing about the text, and the
        // control itself, if listed, drops out here too.
        if (n.rect.contains(control) || n.rect.intersects(control)) continue;
        if (extent.intersects(n.rect)) met.push_back(n.index);
    }
    return met;
}

}  // namespace hshtab::preview
