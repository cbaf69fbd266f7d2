#pragma once
// Measuring and wrapping texts for messages shown on the screens.

#include <string>
#include <string_view>
#include <vector>

#include "platform/text.hpp"

// The width in pixels of `text` rendered with `font`, without rendering it.
int text_width(const Font& font, std::string_view text);

// Greedy word wrap at spaces to lines of at most `width` pixels; a word wider than that stands
// on a line of its own.
std::vector<std::string> wrap_text(const Font& font, std::string_view text, int width);
