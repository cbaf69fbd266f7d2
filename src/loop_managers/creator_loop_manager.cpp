#include "loop_managers/creator_loop_manager.hpp"

#include <algorithm>
#include <stdexcept>

#include "loop_managers/framed_button.hpp"
#include "loop_managers/press_latch.hpp"
#include "loop_managers/set_editor_layout.hpp"
#include "loop_managers/palette.hpp"
#include "loop_managers/text_wrap.hpp"
#include "mapdata/json_io.hpp"
#include "platform/canvas.hpp"
#include "platform/unicode.hpp"

namespace {

constexpr Rgb kFieldFocused{150, 150, 150};
constexpr Rgb kFieldIdle{50, 50, 50};
constexpr Rgb kChosenHover{150, 0, 0};
constexpr Rgb kResultHover{100, 180, 100};

Rgb kind_colour(Kind kind) {
    switch (kind) {
        case Kind::Polygons: return {255, 204, 0};
        case Kind::Lines: return {51, 153, 255};
        case Kind::BluePolygons: return {0, 51, 153};
        case Kind::Points: return {180, 100, 180};
        case Kind::NewPolygons: return {120, 120, 120};
    }
    return kWhite;
}

int px(double v) { return static_cast<int>(v); }

// Cuts the capture's own text to `limit` code points and returns it.
const std::string& limited(InputCapture& capture, std::size_t limit) {
    if (code_point_count(capture.input_text) > limit)
        capture.input_text = std::string(first_code_points(capture.input_text, limit));
    return capture.get_text();
}

}  // namespace

CreatorLoopManager::CreatorLoopManager(ScreenEnv& env)
    : font(env.text.font("monospace", 40)),
      object_font(env.text.font("monospace", 20)),
      env_(env),
      objects_(read_catalogue(env.maps_dir)) {}

void CreatorLoopManager::set_catalogue(TermLists catalogue) {
    objects_ = std::move(catalogue);
    lowered_valid_ = false;
}

void CreatorLoopManager::input(const Event& event) {
    if (event.type == Event::Type::Wheel) text_offset = std::min(0, text_offset + 3 * event.wheel_y);
}

void CreatorLoopManager::change_input_goal(InputField field) {
    input_active = field;
    input_capture.activate();
    if (field == InputField::Name) input_capture.input_text = name;
    if (field == InputField::Region) input_capture.input_text = continent;
}

const std::vector<CreatorLoopManager::Hit>& CreatorLoopManager::search_hits() {
    if (!lowered_valid_) {
        lowered_valid_ = true;
        lowered_names_.clear();
        for (const auto& [kind, list] : objects_.lists()) {
            std::vector<std::string>& lowered = lowered_names_.emplace_back();
            lowered.reserve(list.size());
            for (const std::string& n : list) lowered.push_back(to_lower(n));
        }
        hits_valid_ = false;
    }
    if (!hits_valid_ || object_text != searched_text_) {
        searched_text_ = object_text;
        const std::string needle = to_lower(object_text);
        hits_.clear();
        for (std::size_t k = 0; k < lowered_names_.size(); ++k)
            for (std::size_t n = 0; n < lowered_names_[k].size(); ++n)
                if (lowered_names_[k][n].find(needle) != std::string::npos) hits_.push_back({k, n});
        hits_valid_ = true;
    }
    return hits_;
}

bool CreatorLoopManager::save() {
    if (!is_valid_set_name(name)) {
        save_message_ = "Kvíz nebyl uložen: název nesmí obsahovat „/“ ani „\\“.";
        return false;
    }
    try {
        write_learning_set(env_.maps_dir, name, LearningSet{continent, my_objects});
    } catch (const WriteError& e) {
        save_message_ = std::string("Kvíz nebyl uložen. ") + e.what();
        return false;
    } catch (const std::invalid_argument&) {
        save_message_ = "Kvíz nebyl uložen: tento název nelze použít jako název souboru.";
        return false;
    }
    save_message_.clear();
    return true;
}

void CreatorLoopManager::draw_save_message(int x, int bottom, int width) {
    if (save_message_.empty()) return;
    const std::vector<std::string>& lines = message_.lines(object_font, save_message_, std::max(width, 1));
    Canvas canvas(env_.window.surface());
    const int lh = object_font.line_height();
    int y = bottom - static_cast<int>(lines.size()) * lh;
    for (const std::string& line : lines) {
        canvas.draw_image(env_.text.render(object_font, line, kMessageRed), x, y);
        y += lh;
    }
}

std::pair<bool, bool> CreatorLoopManager::update() {
    const Input& in = env_.input;
    const bool left = in.button(MouseButton::Left);
    const bool new_press = left && !left_was_down_;
    left_was_down_ = left;
    if (new_press) save_refused_this_press_ = false;

    // 1. The typing into its field.
    std::string* target = input_active == InputField::Name     ? &name
                          : input_active == InputField::Region ? &continent
                          : input_active == InputField::Search ? &object_text
                                                               : nullptr;
    if (target != nullptr) {
        const std::string& typed = input_active == InputField::Search ? input_capture.get_text()
                                                                      : limited(input_capture, max_name_length);
        // A refused save's message stays until the next edit or press.
        if (typed != *target || new_press) save_message_.clear();
        if (typed != *target) *target = typed;
    } else if (new_press) {
        save_message_.clear();
    }

    // 2. The layout and the form.
    Surface& screen = env_.window.surface();
    Canvas canvas(screen);
    const int W = screen.width();
    const int H = screen.height();
    const SetEditorLayout l = set_editor_layout(W, H, padding);
    const int t = l.thickness;
    const int u = l.outline;
    const CursorPos c = in.cursor();

    canvas.rect_outline(l.column, t, kBlack);
    auto label = [&](std::string_view text, TextSpot at) {
        canvas.draw_image(env_.text.render(font, text, kBlack), at.x, at.y);
    };
    auto field = [&](const Rect& r, InputField which) {
        canvas.rect_outline(r, u, input_active == which && input_capture.active ? kFieldFocused : kFieldIdle);
    };
    label("Název kvízu", l.name_label);
    field(l.name_field, InputField::Name);
    label(name, l.name_text);
    label("Oblast", l.region_label);
    field(l.region_field, InputField::Region);
    label(continent, l.region_text);
    label("Pojmy", l.terms_label);
    field(l.search_field, InputField::Search);
    label(object_text, l.search_text);

    // 3. "Nový pojem".
    {
        const int lw = env_.text.render(font, "Nový pojem", kBlack).width();
        const FramedButton b{l.new_term, "Nový pojem", px(W / 2.0 - lw / 2.0), l.new_term_label_y, u};
        if (draw_framed_button(canvas, env_.text, font, in, b)) return {false, true};
    }

    // 4. The chosen terms; a removal is applied after the list is drawn.
    {
        PressLatch latch(clicked);
        Kind remove_kind = Kind::Points;
        const std::string* remove_name = nullptr;
        int i = 0;
        for (const auto& [kind, list] : my_objects.lists()) {
            for (const std::string& term : list) {
                const Rect row = l.chosen_row(i, text_offset);
                const int text_y = l.chosen_text_y(i, text_offset);
                ++i;
                if (row.contains(c.x, c.y)) {
                    canvas.fill_rect(row, kChosenHover);
                    canvas.draw_image(env_.text.render(object_font, term, kWhite), row.x, text_y);
                    if (latch.fires(left)) {
                        remove_kind = kind;
                        remove_name = &term;
                    }
                } else if (text_y < H && text_y + object_font.line_height() > 0) {
                    canvas.draw_image(env_.text.render(object_font, term, kBlack), row.x, text_y);
                }
            }
        }
        if (remove_name != nullptr) {
            const std::string victim = *remove_name;
            TermLists::List& list = my_objects.list(remove_kind);
            list.erase(std::find(list.begin(), list.end(), victim));
        }
    }

    // 5. The latch is armed again once the button is up.
    PressLatch(clicked).rearm_if_up(left);

    // 6. The search results.
    if (!object_text.empty()) {
        const std::vector<Hit>& hits = search_hits();
        const std::string* add_name = nullptr;
        Kind add_kind = Kind::Points;
        for (std::size_t k = 0; k < hits.size(); ++k) {
            const auto& [kind, list] = objects_.lists()[hits[k].kind_index];
            const std::string& term = list[hits[k].name_index];
            const Rect row = l.result_row(static_cast<int>(k));
            const bool inside = row.contains(c.x, c.y);
            if (inside && left) {
                add_name = &term;
                add_kind = kind;
            }
            if (row.y >= H) continue;  // below the window: nothing to draw
            canvas.fill_rect(row, inside ? kResultHover : kind_colour(kind));
            canvas.draw_image(env_.text.render(object_font, term, kBlack), 0, row.y);
        }
        if (add_name != nullptr) {
            change_input_goal(InputField::Search);
            my_objects.list(add_kind).push_back(*add_name);
        }
    }

    // 7. "Uložit".
    {
        const Rect& r = l.save;
        const bool inside = r.contains(c.x, c.y);
        canvas.rect_outline(r, u, inside ? kFieldFocused : kFieldIdle);
        const Surface& l = env_.text.render(font, "Uložit", kBlack);
        canvas.draw_image(l, r.x + r.w / 2 - l.width() / 2, r.y + r.h / 2 - l.height() / 2);
        if (inside && left && !save_refused_this_press_) {
            if (save()) return {false, false};
            save_refused_this_press_ = true;
        }
        draw_save_message(r.x, r.y - padding, r.w);
    }

    // 8. "zahodit".
    {
        const Surface& l = env_.text.render(font, "zahodit", kBlack);
        const FramedButton b = standard_label_button(W - l.width() - 40, H - l.height() - 20, l.width(), "zahodit");
        if (draw_framed_button(canvas, env_.text, font, in, b)) {
            my_objects = TermLists::empty_set_lists();
            object_text.clear();
            return {false, false};
        }
    }

    // 9. A press on a field sends the typing there.
    if (left) {
        if (l.name_field.contains(c.x, c.y)) change_input_goal(InputField::Name);
        if (l.region_field.contains(c.x, c.y)) change_input_goal(InputField::Region);
        if (l.search_field.contains(c.x, c.y)) change_input_goal(InputField::Search);
    }
    return {true, false};
}
