// The rules that decide whether a control's translated text fits it, from measurements
// taken as the control draws the text: the text's box (the control less its frame, check
// box or margins), the size the text needs there, and where it would spill over.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hshtab::preview {

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool intersects(const Rect& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool contains(const Rect& other) const {
        return left <= other.left && top <= other.top && other.right <= right && other.bottom <= bottom;
    }
    bool operator==(const Rect&) const = default;
};

enum class Alignment { left, center, right };

struct TextMeasure {
    Rect box;              // where the control draws its text
    int neededWidth = 0;   // the ink of the widest line, as the control breaks the text
    int neededHeight = 0;  // of all lines; 0 where the control draws one line, whatever its height
    int lines = 1;         // as the control breaks the text
    Alignment alignment = Alignment::left;
    // Where the control breaks lines (word-wrapped or at line breaks): the lines its box has
    // room for (at least one), and the part of the text it shows when it does not show all,
    // the lines it has room for each cut where its ink leaves the box, joined by spaces.
    int linesShown = 1;
    std::optional<std::string> shownOnly{};
};

// Where the control breaks lines and does not show all: "needs 2 lines, 26 px of height, has
// 16 px; shows only "Processes in"", else "needs 52 px, has 41 px; shows only "Passwor"". Else
// "needs 143 px, has 96 px" when the ink of a line leaves the box, else "needs 3 lines, 39 px
// of height, has 24 px" when the lines do not fit it. One line too tall for its box is not
// judged: its box is the control's own height, which the layout chose for one line.
std::optional<std::string> shortfall(const TextMeasure& measure);

// The rectangle the text would cover if it were not cut at its box: it grows from the box as
// the alignment makes it grow (left-aligned to the right, centred both ways), and downwards.
Rect textExtent(const TextMeasure& measure);

struct Neighbour {
    int index = 0;  // the caller's own number of the control
    Rect rect;
};

// The neighbours the text now spills onto: those its extent meets and its own control does
// not, leaving out any neighbour that encloses the control (a group box around it).
std::vector<int> spilledOnto(const Rect& control, const Rect& extent,
                             const std::vector<Neighbour>& neighbours);

}  // namespace hshtab::preview
