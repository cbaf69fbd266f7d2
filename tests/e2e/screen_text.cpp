#include "e2e/screen_text.hpp"

#include "platform/canvas.hpp"
#include "platform/surface.hpp"

namespace e2e {

ScreenText::ScreenText() = default;

int ScreenText::width(const Font& font, std::string_view text) { return text_.render(font, text, kBlack).width(); }

bool ScreenText::shows(const Image& image, int x, int y, const Font& font, std::string_view text, Rgb background,
                       const std::optional<Rect>& clip) {
    const Surface& glyphs = text_.render(font, text, kBlack);
    if (glyphs.width() == 0) return false;
    Surface expected(glyphs.width(), glyphs.height(), Surface::Kind::Opaque);
    expected.fill(background);
    Canvas(expected).draw_image(glyphs, 0, 0);
    int compared = 0;
    for (int j = 0; j < expected.height(); ++j) {
        for (int i = 0; i < expected.width(); ++i) {
            if (clip && !clip->contains(x + i, y + j)) continue;
            if (!image.contains(x + i, y + j)) return false;
            if (!(image.at(x + i, y + j) == rgb_of(expected.pixel(i, j)))) return false;
            ++compared;
        }
    }
    return compared > 0;
}

std::vector<std::string> ScreenText::centred(const Image& image, int centre_x, int y, const Font& font,
                                             const std::vector<std::string>& candidates, Rgb background) {
    std::vector<std::string> found;
    for (const std::string& c : candidates)
        if (shows(image, centre_x - width(font, c) / 2, y, font, c, background)) found.push_back(c);
    return found;
}

}  // namespace e2e
