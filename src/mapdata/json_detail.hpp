#pragma once
// Internals shared by the readers and writers of src/mapdata.

#include <simdjson.h>

#include <string>
#include <string_view>

#include "mapdata/json_value.hpp"

namespace mapdata_detail {

// Parses with the one parser of the thread; the result stays valid until the next parse.
// `text` is used in place when its capacity leaves SIMDJSON_PADDING spare bytes (read_file's
// strings do), otherwise copied. Throws std::runtime_error with a Czech description and, where
// it can be found, the line of the fault.
simdjson::dom::element parse_dom(const std::string& text);
simdjson::dom::element parse_dom(std::string_view text);

// parse_json on a text that may carry the parser's padding (see parse_dom).
JsonValue parse_json_text(const std::string& text);

// Appends the indented map-file form of `value` to `out`, so that callers can reserve.
void append_map_file_text(std::string& out, const JsonValue& value);

}  // namespace mapdata_detail
