#include "platform/text.hpp"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(FindFontFile, FindsAnOpenableFileForTheFamiliesInUse) {
    for (const char* family : {"Arial", "monospace"}) {
        const std::string file = find_font_file(family);
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << family << " -> " << file;
        TTF_Font* font = TTF_OpenFont(file.c_str(), 20);
        EXPECT_NE(font, nullptr) << family << " -> " << file;
        if (font != nullptr) TTF_CloseFont(font);
    }
}

TEST(FontTest, OpeningAMissingFileIsAClearError) {
    EXPECT_THROW(Font("/nonexistent/font.ttf", 20, 1), std::runtime_error);
}

class TextRendererTest : public ::testing::Test {
protected:
    TextRenderer text;
    Font& font = text.font("Arial", 30);
};

TEST_F(TextRendererTest, FontsAreOpenedOncePerFamilyAndSize) {
    EXPECT_EQ(&text.font("Arial", 30), &font);
    Font& small = text.font("Arial", 20);
    EXPECT_NE(&small, &font);
    EXPECT_NE(small.id(), font.id());
    EXPECT_NE(text.font("monospace", 30).id(), font.id());
    EXPECT_EQ(font.size(), 30);
    EXPECT_EQ(font.line_height(), TTF_FontHeight(font.ttf()));
}

TEST_F(TextRendererTest, RenderGivesTheTextInItsColourOnTransparency) {
    const Surface& s = text.render(font, "Praha", {10, 20, 200});
    ASSERT_TRUE(s.valid());
    EXPECT_EQ(s.kind(), Surface::Kind::Alpha);
    EXPECT_GT(s.width(), 30);
    EXPECT_EQ(s.height(), font.line_height());
    EXPECT_EQ(s.dirty(), (Rect{0, 0, s.width(), s.height()}));
    int solid = 0;
    int clear = 0;
    for (int y = 0; y < s.height(); ++y)
        for (int x = 0; x < s.width(); ++x) {
            const std::uint32_t p = s.pixel(x, y);
            if (alpha_of(p) == 255) {
                ++solid;
                EXPECT_EQ(rgb_of(p), (Rgb{10, 20, 200}));
            }
            if (alpha_of(p) == 0) ++clear;
        }
    EXPECT_GT(solid, 20);
    EXPECT_GT(clear, solid);  // background around the glyphs
}

TEST_F(TextRendererTest, NonAsciiTextIsRendered) {
    const Surface& plain = text.render(font, "zpet", kBlack);
    const Surface& czech = text.render(font, "zpět", kBlack);
    EXPECT_TRUE(czech.valid());
    EXPECT_NE(&plain, &czech);
    EXPECT_EQ(czech.height(), font.line_height());
}

TEST_F(TextRendererTest, SameCallReturnsTheCachedSurface) {
    const Surface& a = text.render(font, "Brno", kBlack);
    const Surface& b = text.render(font, "Brno", kBlack);
    EXPECT_EQ(&a, &b);
    EXPECT_NE(&text.render(font, "Brno", {255, 0, 0}), &a);
    EXPECT_NE(&text.render(text.font("Arial", 20), "Brno", kBlack), &a);
    EXPECT_EQ(text.cached_count(), 3u);
    // Still the same after a frame in which it was used.
    text.begin_frame();
    EXPECT_EQ(&text.render(font, "Brno", kBlack), &a);
}

TEST_F(TextRendererTest, EmptyTextHasNoWidthAndTheFontsHeight) {
    const Surface& s = text.render(font, "", kBlack);
    EXPECT_EQ(s.width(), 0);
    EXPECT_EQ(s.height(), font.line_height());
    EXPECT_EQ(&text.render(font, "", kBlack), &s);
}

TEST_F(TextRendererTest, TextsUnusedForAWhileAreDropped) {
    (void)text.render(font, "stale", kBlack);
    const Surface* kept = &text.render(font, "kept", kBlack);
    for (int frame = 0; frame < 400; ++frame) {
        text.begin_frame();
        EXPECT_EQ(&text.render(font, "kept", kBlack), kept);
    }
    EXPECT_EQ(text.cached_count(), 1u);
}

TEST_F(TextRendererTest, CacheStaysBoundedWhileTypingForLong) {
    // Every frame a new text, as while typing; a few per frame for a long time.
    std::string typed;
    for (int frame = 0; frame < 3000; ++frame) {
        text.begin_frame();
        typed += static_cast<char>('a' + frame % 26);
        if (typed.size() > 12) typed.erase(0, 1);
        (void)text.render(font, typed + std::to_string(frame), kBlack);
        (void)text.render(font, "menu", kBlack);
        ASSERT_LE(text.cached_count(), 400u) << frame;
    }
}

TEST_F(TextRendererTest, CacheIsCappedWhenManyTextsAreUsedAtOnce) {
    Font& tiny = text.font("Arial", 6);
    for (int frame = 0; frame < 300; ++frame) {
        text.begin_frame();
        for (int i = 0; i < 12; ++i) (void)text.render(tiny, std::to_string(frame * 100 + i), kBlack);
    }
    EXPECT_LE(text.cached_count(), 2048u + 12u);
    EXPECT_GT(text.cached_count(), 1000u);
}

// The width SDL_ttf itself gives a text, independent of the cache.
int ttf_width(const Font& font, const std::string& text) {
    int w = 0;
    int h = 0;
    return TTF_SizeUTF8(font.ttf(), text.c_str(), &w, &h) == 0 ? w : -1;
}

TEST_F(TextRendererTest, ATextWiderThanAnyWindowIsRenderedOnlyAsFarAsOneCanShow) {
    // 1 000 000 characters, some of two bytes: some 15 million pixels wide at this size.
    std::string long_text;
    while (long_text.size() < 1000000) long_text += "Oblast \xc5\x99" "eky ";
    const Surface& image = text.render(font, long_text, kBlack);
    EXPECT_LE(image.width(), 16384);
    EXPECT_GT(image.width(), 16000) << "as far as fits";
    EXPECT_EQ(image.height(), font.line_height());
    EXPECT_LT(text.cached_bytes(), std::size_t{4} << 20);
    // The start is drawn as it would be alone.
    const std::string start = long_text.substr(0, 200);
    const Surface& alone = text.render(font, start, kBlack);
    ASSERT_EQ(alone.width(), ttf_width(font, start));
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 0; x < alone.width() - 20; ++x)
            ASSERT_EQ(image.pixel(x, y), alone.pixel(x, y)) << x << "," << y;
    // Short texts are not cut.
    EXPECT_EQ(text.render(font, "Ústí nad Labem", kBlack).width(), ttf_width(font, "Ústí nad Labem"));
}

TEST_F(TextRendererTest, TypingALongTextKeepsTheCacheWithinItsBytes) {
    // One more character every frame, as a held key types: each text is new and wider.
    std::string typed;
    std::size_t most = 0;
    for (int frame = 0; frame < 3000; ++frame) {
        text.begin_frame();
        typed += static_cast<char>('a' + frame % 26);
        (void)text.render(font, typed, kBlack);
        (void)text.render(font, "menu", kBlack);
        most = std::max(most, text.cached_bytes());
    }
    // 32 MB and the texts of one frame (two of at most 16384 pixels of the font's height).
    const std::size_t frame_bytes = 2 * (16384 * static_cast<std::size_t>(font.line_height()) * 4 + 3000 + 96);
    EXPECT_LE(most, (std::size_t{32} << 20) + frame_bytes);
    EXPECT_GT(most, std::size_t{16} << 20) << "the cache is used up to its bound";
    EXPECT_EQ(text.render(font, "menu", kBlack).width(), ttf_width(font, "menu"));
}

}  // namespace
