#pragma once
// Internals shared by the readers and writers of src/mapdata.

#include <simdjson.h>

#include <filesystem>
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

// A file written beside its target under a temporary name and renamed over the target by
// commit(); until then the target is untouched, and the temporary is removed when the object
// goes without having been committed. Every step throws WriteError naming the target.
class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    void write(std::string_view data);
    // Flushes to the disk and closes; after this only commit() remains.
    void finish();
    // Renames the finished temporary over the target.
    void commit();
    // From now on the temporary is left in place when the object goes (a journal names it).
    void keep() { kept_ = true; }
    [[nodiscard]] const std::filesystem::path& target() const { return target_; }
    [[nodiscard]] const std::filesystem::path& temporary() const { return temporary_; }

private:
    [[noreturn]] void fail(int error);

    std::filesystem::path target_;
    std::filesystem::path temporary_;
    int fd_ = -1;
    bool committed_ = false;
    bool kept_ = false;
};

// Flushes a directory's entries (a rename, a removal) to the disk; best effort.
void sync_directory(const std::filesystem::path& directory);

// Writes the map-file form of `value` into `file` in chunks, without building the whole text.
// Throws std::invalid_argument for a value that cannot be written (see to_map_file_text).
void write_map_file_text(AtomicFile& file, const JsonValue& value);

}  // namespace mapdata_detail
