#pragma once
// Warnings about data that was read but is not quite right. They go to stderr, one line each,
// prefixed "geoquiz: ", unless a sink has been set.

#include <functional>
#include <string_view>

void warn(std::string_view message);
// What `warn` does without a sink: the message on standard error.
void warn_on_stderr(std::string_view message);
// Routes warnings to `sink` (tests capture them); an empty function restores stderr.
void set_warning_sink(std::function<void(std::string_view)> sink);
