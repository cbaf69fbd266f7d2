// parse_json on any bytes: a value, or std::runtime_error with a Czech message; never anything
// else. The padded path that file reading takes gives the same value.
#include <stdexcept>
#include <string>

#include "fuzz_common.hpp"
#include "mapdata/json_detail.hpp"
#include "mapdata/json_io.hpp"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    silence_warnings();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text = as_text(data, size);
    JsonValue value;
    try {
        value = parse_json(text);
    } catch (const std::runtime_error& e) {
        FUZZ_CHECK(std::string_view(e.what()).starts_with("neplatný JSON"), e.what());
        return 0;
    }
    // As read_file hands it over: a string with the parser's padding behind it.
    std::string padded(text);
    padded.reserve(text.size() + simdjson::SIMDJSON_PADDING);
    FUZZ_CHECK(mapdata_detail::parse_json_text(padded) == value, "the padded path reads another value");
    return 0;
}
