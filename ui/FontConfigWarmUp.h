#pragma once

#include <thread>

namespace ui {

// Loads the system's font configuration (fontconfig's FcInit) on a second
// thread while the rest of start-up goes on, so that it is ready when the
// window first needs a font. It is the very configuration Qt would load on
// that first use: FcInit loads it once per process, whoever calls it first.
// wait() or the destructor waits for the thread to finish.
class FontConfigWarmUp {
public:
    FontConfigWarmUp();
    ~FontConfigWarmUp();
    FontConfigWarmUp(const FontConfigWarmUp&) = delete;
    FontConfigWarmUp& operator=(const FontConfigWarmUp&) = delete;

    void wait();

private:
    std::thread thread_;
};

} // namespace ui
