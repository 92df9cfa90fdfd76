#pragma once

#include "Color.h"
#include "TestData.h"

#include <QByteArray>
#include <QImage>

#include <string_view>
#include <vector>

// What the window tests share: the fixture files of tests/data/ (its
// README.md says what each holds and paints) and the board's picture as the
// race library's colours, for pictureDifference().
namespace fixtures {

inline QByteArray file(std::string_view name)
{
    return QByteArray::fromStdString(testData(name));
}

// The image's pixels row by row as race colours (red in the lowest byte).
inline std::vector<race::Color> picture(const QImage& image)
{
    std::vector<race::Color> pixels;
    pixels.reserve(static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            pixels.push_back(race::rgb(qRed(p), qGreen(p), qBlue(p)));
        }
    return pixels;
}

// A colour of the tests' table (ReferencePicture.h) as Qt writes it.
inline QRgb qtRgb(race::Color c)
{
    return qRgb(race::redOf(c), race::greenOf(c), race::blueOf(c));
}

} // namespace fixtures
