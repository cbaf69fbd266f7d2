#include "mapdata/json_io.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

#include "mapdata/json_value.hpp"
#include "mapdata/warnings.hpp"
#include "mapdata_test_util.hpp"
#include "support/test_support.hpp"

namespace fs = std::filesystem;
using Array = JsonValue::Array;
using Object = JsonValue::Object;

namespace {

// Every kind of value and every string escape the writers know.
JsonValue fixture() {
    return JsonValue(Object{
        {"\xc4\x8c" "e\xc5\xa1tina", "\xc4\x8c"},       // "Čeština": "Č"
        {"astral", "a\xf0\x9d\x84\x9e" "b"},              // U+1D11E
        {"controls", JsonValue(std::string("\x00\x01\x1f\x7f\xc2\x80", 6))},
        {"escapes", "\"\\\b\f\n\r\t/"},
        {"ints", Array{0, -1, std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()}},
        {"floats", Array{0.1, 2.0, -0.0, 1e-05, 1e16, 1.5e300, 123456789012345.0, 0.0001, 5e-324, -2.5e-7}},
        {"empty_array", JsonValue::array()},
        {"empty_object", JsonValue::object()},
        {"nested", Object{{"a", Array{JsonValue::array(), JsonValue::object(), Array{JsonValue::array()}}},
                          {"b", nullptr},
                          {"c", true},
                          {"d", false}}},
    });
}

constexpr std::string_view kFixtureMapText = R"({
    "\u010ce\u0161tina": "\u010c",
    "astral": "a\ud834\udd1eb",
    "controls": "\u0000\u0001\u001f\u007f\u0080",
    "escapes": "\"\\\b\f\n\r\t/",
    "ints": [
        0,
        -1,
        9223372036854775807,
        -9223372036854775808
    ],
    "floats": [
        0.1,
        2.0,
        -0.0,
        1e-05,
        1e+16,
        1.5e+300,
        123456789012345.0,
        0.0001,
        5e-324,
        -2.5e-07
    ],
    "empty_array": [],
    "empty_object": {},
    "nested": {
        "a": [
            [],
            {},
            [
                []
            ]
        ],
        "b": null,
        "c": true,
        "d": false
    }
})";

constexpr std::string_view kFixtureCompactText =
    R"({"\u010ce\u0161tina": "\u010c", "astral": "a\ud834\udd1eb", "controls": "\u0000\u0001\u001f\u007f\u0080", )"
    R"("escapes": "\"\\\b\f\n\r\t/", "ints": [0, -1, 9223372036854775807, -9223372036854775808], )"
    R"("floats": [0.1, 2.0, -0.0, 1e-05, 1e+16, 1.5e+300, 123456789012345.0, 0.0001, 5e-324, -2.5e-07], )"
    R"("empty_array": [], "empty_object": {}, "nested": {"a": [[], {}, [[]]], "b": null, "c": true, "d": false}})";

}  // namespace

// ---------------------------------------------------------------------------------------------
// Writers

TEST(JsonWriters, MapFileFormByteForByte) { EXPECT_EQ(to_map_file_text(fixture()), kFixtureMapText); }

TEST(JsonWriters, CompactFormByteForByte) { EXPECT_EQ(to_compact_text(fixture()), kFixtureCompactText); }

TEST(JsonWriters, TopLevelEmptiesAndScalars) {
    EXPECT_EQ(to_map_file_text(JsonValue::object()), "{}");
    EXPECT_EQ(to_map_file_text(JsonValue::array()), "[]");
    EXPECT_EQ(to_compact_text(JsonValue::object()), "{}");
    EXPECT_EQ(to_map_file_text(JsonValue("/")), "\"/\"");
    EXPECT_EQ(to_compact_text(JsonValue(Array{1, 2.5})), "[1, 2.5]");
}

TEST(JsonWriters, NotANumberAndInfinityCannotBeWritten) {
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(to_map_file_text(JsonValue(Array{1.0, bad})), std::invalid_argument);
        EXPECT_THROW(to_compact_text(JsonValue(bad)), std::invalid_argument);
        EXPECT_THROW(format_double(bad), std::invalid_argument);
    }
}

TEST(JsonWriters, InvalidUtf8CannotBeWritten) {
    for (std::string bad : {"\xc3", "a\xff", "\xed\xa0\x80" /* a surrogate */, "\xc0\xaf" /* overlong */}) {
        EXPECT_THROW(to_compact_text(JsonValue(bad)), std::invalid_argument) << bad;
        EXPECT_THROW(to_map_file_text(JsonValue(Object{{bad, 1}})), std::invalid_argument) << bad;
    }
}

struct DoubleCase {
    double value;
    const char* text;
};

TEST(FormatDouble, ShortestReprForm) {
    const DoubleCase cases[] = {
        {0.0, "0.0"},
        {-0.0, "-0.0"},
        {0.1, "0.1"},
        {2.0, "2.0"},
        {-2.0, "-2.0"},
        {100.0, "100.0"},
        {1e-05, "1e-05"},
        {0.0001, "0.0001"},
        {0.00012345, "0.00012345"},
        {1.2345e-05, "1.2345e-05"},
        {1e16, "1e+16"},
        {1e15, "1000000000000000.0"},
        {9999999999999998.0, "9999999999999998.0"},
        {1.5e300, "1.5e+300"},
        {1e100, "1e+100"},
        {123456789012345.0, "123456789012345.0"},
        {123456789012345678.0, "1.2345678901234568e+17"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {-179.99999999999997, "-179.99999999999997"},
        {0.30000000000000004, "0.30000000000000004"},
        {1.0 / 3.0, "0.3333333333333333"},
        {12.5, "12.5"},
    };
    for (const auto& c : cases) EXPECT_EQ(format_double(c.value), c.text) << c.text;
}

TEST(FormatDouble, RandomDoublesReadBackExactly) {
    std::mt19937_64 generator(12345);
    std::uniform_real_distribution<double> coordinate(-200.0, 200.0);
    for (int i = 0; i < 20000; ++i) {
        double value = 0.0;
        if (i % 2 == 0) {
            value = coordinate(generator);
        } else {
            const std::uint64_t bits = generator();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value)) continue;
        }
        const std::string text = format_double(value);
        ASSERT_EQ(std::strtod(text.c_str(), nullptr), value) << text;
        // Always recognisably a float, so it reads back as one.
        ASSERT_NE(text.find_first_of(".e"), std::string::npos) << text;
        const JsonValue back = parse_json(text);
        ASSERT_TRUE(back.is_double()) << text;
        ASSERT_EQ(std::signbit(back.as_double()), std::signbit(value)) << text;
    }
}

// ---------------------------------------------------------------------------------------------
// Reading

TEST(JsonReader, FixtureReadsBackToTheSameValue) {
    EXPECT_EQ(parse_json(kFixtureMapText), fixture());
    EXPECT_EQ(parse_json(kFixtureCompactText), fixture());
}

TEST(JsonReader, UnchangedFileIsReproducedByteForByte) {
    const std::string_view map_file = R"({
    "Praha": {
        "geometry": [
            14.42,
            50.08
        ],
        "rank": 0,
        "capital": true
    },
    "\u00dast\u00ed nad Labem": {
        "geometry": [
            14,
            -0.5
        ],
        "rank": 3,
        "capital": false
    },
    "Empty": {}
})";
    EXPECT_EQ(to_map_file_text(parse_json(map_file)), map_file);
    EXPECT_EQ(to_map_file_text(parse_json(kFixtureMapText)), kFixtureMapText);
    EXPECT_EQ(to_compact_text(parse_json(kFixtureCompactText)), kFixtureCompactText);
}

TEST(JsonReader, DecodesEveryEscape) {
    const JsonValue v = parse_json(R"(["\"\\\/\b\f\n\r\t", "\u010C\u010c", "\ud834\udd1e", "a\u0000b"])");
    const auto& a = v.as_array();
    EXPECT_EQ(a[0].as_string(), "\"\\/\b\f\n\r\t");
    EXPECT_EQ(a[1].as_string(), "\xc4\x8c\xc4\x8c");
    EXPECT_EQ(a[2].as_string(), "\xf0\x9d\x84\x9e");
    EXPECT_EQ(a[3].as_string(), std::string("a\0b", 3));
}

TEST(JsonReader, NumbersKeepTheirKind) {
    const JsonValue v = parse_json("[1, -7, 1.0, 1e2, 2E-3, 9223372036854775807, -9223372036854775808]");
    const auto& a = v.as_array();
    EXPECT_TRUE(a[0].is_int());
    EXPECT_EQ(a[1].as_int(), -7);
    EXPECT_TRUE(a[2].is_double());
    EXPECT_TRUE(a[3].is_double());
    EXPECT_EQ(a[3].as_double(), 100.0);
    EXPECT_EQ(a[4].as_double(), 0.002);
    EXPECT_EQ(a[5].as_int(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(a[6].as_int(), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(to_compact_text(v), "[1, -7, 1.0, 100.0, 0.002, 9223372036854775807, -9223372036854775808]");
}

TEST(JsonReader, KeepsMemberOrderAndDuplicateMembers) {
    const JsonValue v = parse_json(R"({"z": 1, "a": 2, "m": 3, "a": 4})");
    ASSERT_EQ(v.as_object().size(), 4u);
    EXPECT_EQ(v.as_object()[0].first, "z");
    EXPECT_EQ(v.as_object()[2].first, "m");
    EXPECT_EQ(v.find("a")->as_int(), 2);  // first match
}

struct BadJsonCase {
    const char* text;
    const char* fragment;  // expected in the message
};

TEST(JsonReader, BadTextGivesCzechMessageWithLine) {
    const BadJsonCase cases[] = {
        {"", "prázdný"},
        {"{\"a\": 1,\n\"b\":\n[1, 2,\n}", "řádek 4"},
        {"[1,\n2,\ntrux]", "řádek 3"},
        {"{\"a\" 1}", "řádek 1"},
        {"[1, 2]\n]", "neplatný JSON"},
        {"\"abc", "neukončený řetězec"},
        {"[\"\\x\"]", "řetězec"},
        {"[1,\n\"a\xff\"]", "řádek 2): neplatné kódování UTF-8"},
        {"9223372036854775808", "mimo rozsah"},
        {"[-9223372036854775809]", "číslo"},
        {"[123456789012345678901234567890]", "číslo"},
        {"[1e400]", "číslo"},
    };
    for (const auto& c : cases) {
        try {
            parse_json(c.text);
            ADD_FAILURE() << "no error for " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << c.text << " -> " << e.what();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// JsonValue

TEST(JsonValueSet, NewKeyAtEndExistingInPlaceLaterDuplicatesDropped) {
    JsonValue v = parse_json(R"({"a": 1, "b": 2, "a": 3, "c": 4})");
    v.set("d", 5);
    v.set("a", "new");
    EXPECT_EQ(to_compact_text(v), R"({"a": "new", "b": 2, "c": 4, "d": 5})");
    EXPECT_EQ(v.find("missing"), nullptr);
    EXPECT_EQ(JsonValue(3).find("a"), nullptr);
    JsonValue not_object = JsonValue::array();
    EXPECT_THROW(not_object.set("a", 1), std::bad_variant_access);
}

// ---------------------------------------------------------------------------------------------
// Files

TEST(ReadFile, ReadsBytesAndNamesFileOnFailure) {
    TempDir dir;
    write_test_file(dir / "a.json", std::string("x\0y", 3));
    EXPECT_EQ(read_file(dir / "a.json"), std::string("x\0y", 3));
    write_test_file(dir / "empty.json", "");
    EXPECT_EQ(read_file(dir / "empty.json"), "");

    const fs::path missing = dir / "missing.json";
    try {
        read_file(missing);
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), "Soubor " + missing.string() + " nelze přečíst: soubor nebo adresář neexistuje");
        EXPECT_EQ(e.path(), missing);
    }
    try {
        read_file(dir.path());
        ADD_FAILURE();
    } catch (const DataError& e) {
        EXPECT_EQ(std::string(e.what()), "Soubor " + dir.path().string() + " nelze přečíst: je to adresář");
    }
}

TEST(ReadJsonFile, ParseErrorNamesFileAndLine) {
    TempDir dir;
    const fs::path path = dir / "bad.json";
    write_test_file(path, "{\n\"a\": 1,\n\"b\": ]\n}");
    try {
        read_json_file(path);
        ADD_FAILURE();
    } catch (const DataError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind("Soubor " + path.string() + ": neplatný JSON (řádek 3): ", 0), 0u) << message;
    }
}

TEST(WriteFileAtomically, CreatesAndReplacesKeepingMode) {
    TempDir dir;
    const fs::path path = dir / "out.json";
    write_file_atomically(path, "first");
    EXPECT_EQ(read_test_file(path), "first");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    write_file_atomically(path, std::string(100000, 'x'));
    EXPECT_EQ(read_test_file(path), std::string(100000, 'x'));
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    write_file_atomically(path, "");
    EXPECT_EQ(read_test_file(path), "");
    EXPECT_EQ(entry_names(dir.path()), std::vector<std::string>{"out.json"});
}

TEST(WriteFileAtomically, ReadOnlyDirectoryLeavesOldFileIntact) {
    TempDir dir;
    const fs::path sub = dir / "ro";
    const fs::path path = sub / "set.json";
    write_test_file(path, "old content");
    fs::permissions(sub, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    {
        Unprivileged unprivileged;
        if (!unprivileged.effective()) GTEST_SKIP() << "running as root without the right to change user";
        try {
            write_file_atomically(path, "new content");
            ADD_FAILURE() << "the write was not refused";
        } catch (const WriteError& e) {
            EXPECT_EQ(std::string(e.what()), "Soubor " + path.string() + " nelze zapsat: přístup odepřen");
            EXPECT_EQ(e.path(), path);
        }
    }
    EXPECT_EQ(read_test_file(path), "old content");
    EXPECT_EQ(entry_names(sub), std::vector<std::string>{"set.json"});
}

TEST(WriteFileAtomically, FailedWriteMidwayLeavesOldFileAndNoTemporary) {
    TempDir dir;
    const fs::path path = dir / "big.json";
    write_test_file(path, "old content");
    // A file size limit makes the write itself fail after a few bytes.
    rlimit old_limit{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old_limit;
    small.rlim_cur = 16;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    bool refused = false;
    std::string message;
    try {
        write_file_atomically(path, std::string(5000, 'n'));
    } catch (const WriteError& e) {
        refused = true;
        message = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_TRUE(refused);
    EXPECT_EQ(message, "Soubor " + path.string() + " nelze zapsat: soubor je příliš velký");
    EXPECT_EQ(read_test_file(path), "old content");
    EXPECT_EQ(entry_names(dir.path()), std::vector<std::string>{"big.json"});
}

TEST(WriteFileAtomically, OtherRefusals) {
    TempDir dir;
    // Target is a directory: the rename fails, the temporary goes.
    fs::create_directory(dir / "target.json");
    EXPECT_THROW(write_file_atomically(dir / "target.json", "x"), WriteError);
    EXPECT_EQ(entry_names(dir.path()), std::vector<std::string>{"target.json"});
    EXPECT_TRUE(fs::is_directory(dir / "target.json"));
    // Missing parent directory.
    try {
        write_file_atomically(dir / "nowhere" / "a.json", "x");
        ADD_FAILURE();
    } catch (const WriteError& e) {
        EXPECT_NE(std::string(e.what()).find("soubor nebo adresář neexistuje"), std::string::npos) << e.what();
    }
}

// ---------------------------------------------------------------------------------------------
// Warnings

TEST(Warnings, SinkCapturesAndEmptySinkRestoresStderr) {
    {
        WarningCapture capture;
        warn("první");
        warn("second");
        EXPECT_EQ(capture.messages, (std::vector<std::string>{"první", "second"}));
    }
    // Back on stderr: redirect the descriptor to a file for a moment.
    TempDir dir;
    const fs::path log = dir / "stderr.txt";
    std::fflush(stderr);
    const int saved = ::dup(2);
    FILE* file = std::fopen(log.c_str(), "w");
    ASSERT_NE(file, nullptr);
    ::dup2(::fileno(file), 2);
    warn("na stderr");
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(file);
    EXPECT_EQ(read_test_file(log), "geoquiz: na stderr\n");
}
