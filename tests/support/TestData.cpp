/*
 * Builds fixture paths under AUTO_TEST_DATA_DIR and reads a file whole in binary mode, so its line
 * ends reach the tests byte for byte.
 */
#include "TestData.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

std::string testDataPath(std::string_view name)
{
    return std::string(AUTO_TEST_DATA_DIR) + "/" + std::string(name);
}

std::string testData(std::string_view name)
{
    const std::string path = testDataPath(name);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
