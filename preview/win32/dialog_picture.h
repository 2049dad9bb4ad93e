// A picture of a dialog as it appears on the screen: the client area of the dialog and of
// every control printed (WM_PRINT) each into a bitmap of its own and copied into place, since
// a printed dialog shows only its background and a control printed at an offset shows nothing
// (controls clip to their own client area in device coordinates); around each client area
// its frame, caption, menu bar, edges and scroll bars drawn as the screen shows them.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

namespace hshtab::preview {

class DialogPicture {
public:
    explicit DialogPicture(HWND dialog);

    int width() const { return width_; }
    int height() const { return height_; }
    // Rows from the top, 3 bytes a pixel (blue, green, red), each row padded to 4 bytes.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    int stride() const { return (width_ * 3 + 3) & ~3; }
    // Where the dialog's client area lies in the picture.
    POINT clientOrigin() const { return clientOrigin_; }

private:
    int width_ = 0, height_ = 0;
    POINT clientOrigin_{};
    std::vector<std::uint8_t> pixels_;
};

}  // namespace hshtab::preview
