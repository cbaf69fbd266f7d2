// Every value that parse_json reads is written by both text forms as pure ASCII, and each text
// reads back as an equal value and is written again to the very same text.
#include <stdexcept>
#include <string>

#include "fuzz_common.hpp"
#include "mapdata/json_io.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silence_warnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    JsonValue value;
    try {
        value = parse_json(as_text(data, size));
    } catch (const std::runtime_error&) {
        return 0;
    }
    for (const bool indented : {true, false}) {
        const char* form = indented ? "map-file form" : "compact form";
        // A parsed value holds valid UTF-8 and finite numbers only: writing cannot fail.
        const std::string text = indented ? to_map_file_text(value) : to_compact_text(value);
        FUZZ_CHECK(pure_ascii(text), form);
        if (!indented) FUZZ_CHECK(text.find('\n') == std::string::npos, "a line break in the compact form");
        JsonValue again;
        try {
            again = parse_json(text);
        } catch (const std::runtime_error& e) {
            FUZZ_CHECK(false, std::string(form) + " does not read back: " + e.what() + "\n" + text);
        }
        FUZZ_CHECK(again == value, std::string(form) + " reads back as another value:\n" + text);
        FUZZ_CHECK((indented ? to_map_file_text(again) : to_compact_text(again)) == text,
                   std::string(form) + " is not written the same way twice");
    }
    return 0;
}
