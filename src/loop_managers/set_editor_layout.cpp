#include "loop_managers/set_editor_layout.hpp"

SetEditorLayout set_editor_layout(int width, int height, int padding) {
    const double W = width;
    const double H = height;
    const double p = padding;
    const auto px = [](double v) { return static_cast<int>(v); };

    SetEditorLayout l;
    l.thickness = static_cast<int>((H * W / 2073600.0) * 10);
    if (l.thickness == 0) l.thickness = 1;
    const int t = l.thickness;
    l.outline = t / 3 + 1;
    l.padding = padding;
    l.third = px(W / 3.0);

    const double x1 = W / 3.0 + t + p;
    const double x2 = W / 3.0 + t + 2 * p;
    const double y0 = 20 + t + p;
    const int fw = px(W / 3.0 - 2 * t - 2 * p);

    l.column = {px(W / 3.0), 20, px(W / 3.0), height - 40};
    l.name_label = {px(x2), px(y0 + p)};
    l.name_field = {px(x1), px(y0 + 50), fw, 50};
    l.name_text = {px(x2), px(y0 + p + 50)};
    l.region_label = {px(x1), px(y0 + 100 + 2 * p)};
    l.region_field = {px(x1), px(y0 + 150 + 2 * p), fw, 50};
    l.region_text = {px(x2), px(y0 + 150 + 3 * p)};
    l.terms_label = {px(x1), px(y0 + 200 + 2 * p)};
    l.search_field = {px(x1), px(y0 + 250 + 2 * p), fw, 50};
    l.search_text = {px(x2), px(y0 + 250 + 3 * p)};
    l.new_term = {px(x1), px(y0 + 310 + 2 * p), fw, 60};
    l.new_term_label_y = px(y0 + 320 + 2 * p);
    l.save = {px(x1), px(H - t - p - 100), fw, 70};
    l.chosen_x = px(2 * W / 3.0 + t + p);
    return l;
}
