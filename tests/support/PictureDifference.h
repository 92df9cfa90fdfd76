#pragma once

#include "Color.h"

#include <string>
#include <vector>

// Compares two pictures of the given width, row by row. Returns "" when
// they are the same, else the number of differing pixels and the first few
// of them, e.g. "2 pixels differ: (40,20) rgb(255,255,0) for rgb(255,255,255), ...".
std::string pictureDifference(const std::vector<race::Color>& actual,
                              const std::vector<race::Color>& expected, int width);
