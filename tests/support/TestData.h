#pragma once

#include <string>
#include <string_view>

// The fixture files of tests/data/, shared by the race, window, end-to-end
// and fuzz tests (tests/data/README.md says what each holds).

// The path of tests/data/<name> in the source tree.
std::string testDataPath(std::string_view name);

// The bytes of tests/data/<name>; throws std::runtime_error when it cannot
// be read.
std::string testData(std::string_view name);
