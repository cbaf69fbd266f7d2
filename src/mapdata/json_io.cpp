#include "mapdata/json_io.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <random>
#include <system_error>

#include "mapdata/json_detail.hpp"

namespace fs = std::filesystem;
namespace dom = simdjson::dom;
namespace ondemand = simdjson::ondemand;

// ---------------------------------------------------------------------------------------------
// Errors

namespace {

std::string os_reason(int error) { return std::system_category().message(error); }

std::string data_error_message(const fs::path& path, const std::string& problem) {
    std::string message = "Soubor " + path.string();
    // "nelze přečíst: …" continues the sentence; any other problem follows a colon.
    message += problem.starts_with("nelze ") ? " " : ": ";
    message += problem;
    return message;
}

}  // namespace

DataError::DataError(const fs::path& path, const std::string& problem)
    : std::runtime_error(data_error_message(path, problem)), path_(path), problem_(problem) {}

WriteError::WriteError(const fs::path& path, const std::string& problem)
    : std::runtime_error("Soubor " + path.string() + " nelze zapsat: " + problem), path_(path) {}

// ---------------------------------------------------------------------------------------------
// Parsing

namespace {

dom::parser& shared_parser() {
    thread_local dom::parser parser;
    return parser;
}

std::string_view czech_description(simdjson::error_code code) {
    using simdjson::error_code;
    switch (code) {
        case error_code::EMPTY: return "žádná hodnota (prázdný text)";
        case error_code::UTF8_ERROR: return "neplatné kódování UTF-8";
        case error_code::TAPE_ERROR: return "chybná struktura (chybějící nebo přebytečná čárka, závorka či klíč)";
        case error_code::INCOMPLETE_ARRAY_OR_OBJECT: return "neukončené pole nebo objekt";
        case error_code::STRING_ERROR: return "chybný řetězec (neplatná escape sekvence)";
        case error_code::UNCLOSED_STRING: return "neukončený řetězec";
        case error_code::UNESCAPED_CHARS: return "řídicí znak v řetězci bez escape sekvence";
        case error_code::NUMBER_ERROR: return "chybné číslo nebo číslo mimo rozsah";
        case error_code::NUMBER_OUT_OF_RANGE: return "číslo mimo rozsah";
        case error_code::T_ATOM_ERROR: return "chybná hodnota (očekáváno true)";
        case error_code::F_ATOM_ERROR: return "chybná hodnota (očekáváno false)";
        case error_code::N_ATOM_ERROR: return "chybná hodnota (očekáváno null)";
        case error_code::DEPTH_ERROR: return "příliš hluboké vnoření";
        case error_code::CAPACITY: return "text je příliš velký";
        case error_code::MEMALLOC: return "nedostatek paměti";
        default: return simdjson::error_message(code);
    }
}

// Offset of the first byte that does not start a well-formed UTF-8 sequence.
std::optional<std::size_t> first_bad_utf8(std::string_view text) {
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t i = 0;
    while (i < text.size()) {
        if (bytes[i] < 0x80) {
            ++i;
            continue;
        }
        std::int32_t step = 0;
        const auto available = static_cast<std::int32_t>(std::min<std::size_t>(text.size() - i, 4));
        UChar32 c = 0;
        U8_NEXT(bytes + i, step, available, c);
        if (c < 0) return i;
        i += static_cast<std::size_t>(step);
    }
    return std::nullopt;
}

// Touches every value so that the on-demand parser stops at the first fault.
simdjson::error_code walk(ondemand::value value) {
    ondemand::json_type type{};
    if (auto e = value.type().get(type)) return e;
    switch (type) {
        case ondemand::json_type::array: {
            ondemand::array array;
            if (auto e = value.get_array().get(array)) return e;
            for (auto element : array) {
                ondemand::value v;
                if (auto e = element.get(v)) return e;
                if (auto e = walk(v)) return e;
            }
            return simdjson::SUCCESS;
        }
        case ondemand::json_type::object: {
            ondemand::object object;
            if (auto e = value.get_object().get(object)) return e;
            for (auto field : object) {
                std::string_view key;
                if (auto e = field.unescaped_key().get(key)) return e;
                ondemand::value v;
                if (auto e = field.value().get(v)) return e;
                if (auto e = walk(v)) return e;
            }
            return simdjson::SUCCESS;
        }
        case ondemand::json_type::number: {
            ondemand::number n;
            return value.get_number().get(n);
        }
        case ondemand::json_type::string: {
            std::string_view s;
            return value.get_string().get(s);
        }
        case ondemand::json_type::boolean: {
            bool b = false;
            return value.get_bool().get(b);
        }
        case ondemand::json_type::null: {
            bool is_null = false;
            return value.is_null().get(is_null);
        }
    }
    return simdjson::SUCCESS;
}

// Where a parse failed, found again on the slow path of the error.
std::optional<std::size_t> fault_offset(std::string_view text, simdjson::error_code code) {
    if (code == simdjson::UTF8_ERROR) return first_bad_utf8(text);
    if (code == simdjson::EMPTY) return std::nullopt;
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return std::nullopt;
    if (text[first] != '[' && text[first] != '{') return first;  // a lone scalar
    simdjson::padded_string copy(text);
    ondemand::parser parser;
    ondemand::document doc;
    if (parser.iterate(copy).get(doc)) return std::nullopt;
    ondemand::value root;
    if (!doc.get_value().get(root)) (void)walk(root);
    const char* location = nullptr;
    if (doc.current_location().get(location)) return std::nullopt;
    return static_cast<std::size_t>(location - copy.data());
}

[[noreturn]] void throw_parse_error(std::string_view text, simdjson::error_code code) {
    std::string message = "neplatný JSON";
    if (auto offset = fault_offset(text, code)) {
        const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(*offset), '\n');
        message += " (řádek " + std::to_string(line) + ")";
    }
    message += ": ";
    message += czech_description(code);
    throw std::runtime_error(message);
}

JsonValue from_dom(dom::element element) {
    switch (element.type()) {
        case dom::element_type::ARRAY: {
            const dom::array array = element.get_array().value_unsafe();
            JsonValue::Array items;
            items.reserve(array.size());
            for (dom::element child : array) items.push_back(from_dom(child));
            return JsonValue(std::move(items));
        }
        case dom::element_type::OBJECT: {
            const dom::object object = element.get_object().value_unsafe();
            JsonValue::Object members;
            members.reserve(object.size());
            for (dom::key_value_pair field : object) members.emplace_back(std::string(field.key), from_dom(field.value));
            return JsonValue(std::move(members));
        }
        case dom::element_type::INT64: return JsonValue(element.get_int64().value_unsafe());
        case dom::element_type::UINT64:
            throw std::runtime_error("neplatný JSON: celé číslo " + std::to_string(element.get_uint64().value_unsafe()) +
                                     " je mimo rozsah 64bitového celého čísla se znaménkem");
        case dom::element_type::DOUBLE: return JsonValue(element.get_double().value_unsafe());
        case dom::element_type::STRING: return JsonValue(element.get_string().value_unsafe());
        case dom::element_type::BOOL: return JsonValue(element.get_bool().value_unsafe());
        case dom::element_type::NULL_VALUE: return JsonValue();
    }
    return JsonValue();
}

}  // namespace

namespace mapdata_detail {

dom::element parse_dom(const std::string& text) {
    dom::element root;
    if (auto error = shared_parser().parse(text).get(root)) throw_parse_error(text, error);
    return root;
}

dom::element parse_dom(std::string_view text) {
    dom::element root;
    if (auto error = shared_parser().parse(text.data(), text.size(), true).get(root)) throw_parse_error(text, error);
    return root;
}

JsonValue parse_json_text(const std::string& text) { return from_dom(parse_dom(text)); }

}  // namespace mapdata_detail

JsonValue parse_json(std::string_view text) { return from_dom(mapdata_detail::parse_dom(text)); }

JsonValue read_json_file(const fs::path& path) {
    const std::string text = read_file(path);
    try {
        return mapdata_detail::parse_json_text(text);
    } catch (const std::runtime_error& e) {
        throw DataError(path, e.what());
    }
}

// ---------------------------------------------------------------------------------------------
// Writing

namespace {

constexpr char kHex[] = "0123456789abcdef";

void append_u_escape(std::string& out, unsigned code) {
    const char escape[6] = {'\\', 'u', kHex[(code >> 12) & 0xf], kHex[(code >> 8) & 0xf], kHex[(code >> 4) & 0xf],
                            kHex[code & 0xf]};
    out.append(escape, 6);
}

void append_string(std::string& out, std::string_view text) {
    out += '"';
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    const std::size_t size = text.size();
    std::size_t run = 0;  // start of the bytes not yet copied
    std::size_t i = 0;
    while (i < size) {
        const std::uint8_t c = bytes[i];
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            ++i;
            continue;
        }
        out.append(text.data() + run, i - run);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x80) {
                    append_u_escape(out, c);
                } else {
                    std::int32_t step = 0;
                    const auto available = static_cast<std::int32_t>(std::min<std::size_t>(size - i, 4));
                    UChar32 code = 0;
                    U8_NEXT(bytes + i, step, available, code);
                    if (code < 0) {
                        throw std::invalid_argument("text „" + std::string(text.substr(0, i)) +
                                                    "…“ není platné UTF-8 a nelze ho zapsat do JSON");
                    }
                    if (code > 0xffff) {
                        const auto v = static_cast<unsigned>(code) - 0x10000;
                        append_u_escape(out, 0xd800 + (v >> 10));
                        append_u_escape(out, 0xdc00 + (v & 0x3ff));
                    } else {
                        append_u_escape(out, static_cast<unsigned>(code));
                    }
                    i += static_cast<std::size_t>(step);
                    run = i;
                    continue;
                }
        }
        ++i;
        run = i;
    }
    out.append(text.data() + run, size - run);
    out += '"';
}

// Longest output: sign, 17 digits, "0.000" or "e-308".
constexpr std::size_t kDoubleBuffer = 32;

char* write_double(char* out, double value) {
    if (!std::isfinite(value)) throw std::invalid_argument("číslo NaN ani nekonečno nelze zapsat do JSON");
    char sci[kDoubleBuffer];
    const char* end = std::to_chars(sci, sci + sizeof sci, value, std::chars_format::scientific).ptr;
    const char* s = sci;
    if (*s == '-') {
        *out++ = '-';
        ++s;
    }
    char digits[20];
    int count = 0;
    for (; *s != 'e'; ++s) {
        if (*s != '.') digits[count++] = *s;
    }
    ++s;
    const bool negative_exponent = *s == '-';
    ++s;  // to_chars always writes the exponent's sign
    int exponent = 0;
    std::from_chars(s, end, exponent);
    if (negative_exponent) exponent = -exponent;

    if (exponent < -4 || exponent >= 16) {
        *out++ = digits[0];
        if (count > 1) {
            *out++ = '.';
            out = std::copy(digits + 1, digits + count, out);
        }
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        const int magnitude = exponent < 0 ? -exponent : exponent;
        if (magnitude < 10) *out++ = '0';
        return std::to_chars(out, out + 4, magnitude).ptr;
    }
    if (exponent < 0) {
        *out++ = '0';
        *out++ = '.';
        out = std::fill_n(out, -exponent - 1, '0');
        return std::copy(digits, digits + count, out);
    }
    const int integral = exponent + 1;
    if (count <= integral) {
        out = std::copy(digits, digits + count, out);
        out = std::fill_n(out, integral - count, '0');
        *out++ = '.';
        *out++ = '0';
        return out;
    }
    out = std::copy(digits, digits + integral, out);
    *out++ = '.';
    return std::copy(digits + integral, digits + count, out);
}

void append_double(std::string& out, double value) {
    char buffer[kDoubleBuffer];
    out.append(buffer, write_double(buffer, value));
}

void append_int(std::string& out, std::int64_t value) {
    char buffer[24];
    out.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

void new_line(std::string& out, int depth) {
    out += '\n';
    out.append(static_cast<std::size_t>(depth) * 4, ' ');
}

template <bool Indented>
void append_value(std::string& out, const JsonValue& value, int depth) {
    switch (value.type()) {
        case JsonValue::Type::Null: out += "null"; return;
        case JsonValue::Type::Bool: out += value.as_bool() ? "true" : "false"; return;
        case JsonValue::Type::Int: append_int(out, value.as_int()); return;
        case JsonValue::Type::Double: append_double(out, value.as_double()); return;
        case JsonValue::Type::String: append_string(out, value.as_string()); return;
        case JsonValue::Type::Array: {
            const auto& items = value.as_array();
            if (items.empty()) {
                out += "[]";
                return;
            }
            out += '[';
            bool first = true;
            for (const auto& item : items) {
                if (!first) out += Indented ? "," : ", ";
                first = false;
                if constexpr (Indented) new_line(out, depth + 1);
                append_value<Indented>(out, item, depth + 1);
            }
            if constexpr (Indented) new_line(out, depth);
            out += ']';
            return;
        }
        case JsonValue::Type::Object: {
            const auto& members = value.as_object();
            if (members.empty()) {
                out += "{}";
                return;
            }
            out += '{';
            bool first = true;
            for (const auto& [name, member] : members) {
                if (!first) out += Indented ? "," : ", ";
                first = false;
                if constexpr (Indented) new_line(out, depth + 1);
                append_string(out, name);
                out += ": ";
                append_value<Indented>(out, member, depth + 1);
            }
            if constexpr (Indented) new_line(out, depth);
            out += '}';
            return;
        }
    }
}

}  // namespace

namespace mapdata_detail {

void append_map_file_text(std::string& out, const JsonValue& value) { append_value<true>(out, value, 0); }

}  // namespace mapdata_detail

std::string to_map_file_text(const JsonValue& value) {
    std::string out;
    append_value<true>(out, value, 0);
    return out;
}

std::string to_compact_text(const JsonValue& value) {
    std::string out;
    append_value<false>(out, value, 0);
    return out;
}

std::string format_double(double value) {
    char buffer[kDoubleBuffer];
    return std::string(buffer, write_double(buffer, value));
}

// ---------------------------------------------------------------------------------------------
// Files

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    [[nodiscard]] int get() const { return fd_; }
    // Closes now and reports the result; the destructor then does nothing.
    int close() { return ::close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

}  // namespace

std::string read_file(const fs::path& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) throw DataError(path, "nelze přečíst: " + os_reason(errno));
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0) throw DataError(path, "nelze přečíst: " + os_reason(errno));
    if (S_ISDIR(info.st_mode)) throw DataError(path, "nelze přečíst: " + os_reason(EISDIR));

    const std::size_t expected = S_ISREG(info.st_mode) ? static_cast<std::size_t>(info.st_size) : 65536;
    std::string text;
    // The spare capacity lets the JSON parser work on the text in place.
    text.reserve(expected + simdjson::SIMDJSON_PADDING);
    text.resize(expected);
    std::size_t length = 0;
    for (;;) {
        if (length == text.size()) {
            // Full as announced: either at the end, or the file grew meanwhile.
            char probe[4096];
            const ssize_t got = ::read(fd.get(), probe, sizeof probe);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) throw DataError(path, "nelze přečíst: " + os_reason(errno));
            if (got == 0) break;
            text.append(probe, static_cast<std::size_t>(got));
            length += static_cast<std::size_t>(got);
            text.resize(length + std::max<std::size_t>(65536, length / 2));
            continue;
        }
        const ssize_t got = ::read(fd.get(), text.data() + length, text.size() - length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw DataError(path, "nelze přečíst: " + os_reason(errno));
        if (got == 0) break;
        length += static_cast<std::size_t>(got);
    }
    text.resize(length);
    if (text.capacity() - length < simdjson::SIMDJSON_PADDING) text.reserve(length + simdjson::SIMDJSON_PADDING);
    return text;
}

void write_file_atomically(const fs::path& path, std::string_view content) {
    const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // A long target name is shortened so that the temporary name stays within the name limit.
    const std::string base = path.filename().string().substr(0, 100);

    static std::minstd_rand generator(std::random_device{}());
    fs::path temporary;
    int raw_fd = -1;
    for (int attempt = 0; attempt < 100 && raw_fd < 0; ++attempt) {
        temporary = directory / ("." + base + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(generator()));
        raw_fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (raw_fd < 0 && errno != EEXIST) throw WriteError(path, os_reason(errno));
    }
    if (raw_fd < 0) throw WriteError(path, os_reason(EEXIST));
    FileDescriptor fd(raw_fd);

    auto fail = [&](int error) {
        if (fd.get() >= 0) fd.close();
        ::unlink(temporary.c_str());
        throw WriteError(path, os_reason(error));
    };

    // Keep the permissions of the file being replaced; a new file gets the umask's.
    struct stat old_info {};
    if (::stat(path.c_str(), &old_info) == 0 && S_ISREG(old_info.st_mode)) {
        (void)::fchmod(fd.get(), old_info.st_mode & 07777);  // best effort, the content matters
    }

    const char* data = content.data();
    std::size_t left = content.size();
    while (left > 0) {
        const ssize_t written = ::write(fd.get(), data, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    if (::fsync(fd.get()) != 0) fail(errno);
    if (fd.close() != 0) fail(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) fail(errno);
}
