/*
 * Runs FcInit on a thread that wait() joins once; later calls, the destructor's included, return
 * at once.
 */
#include "FontConfigWarmUp.h"

#include <fontconfig/fontconfig.h>

namespace ui {

FontConfigWarmUp::FontConfigWarmUp() : thread_([] { FcInit(); }) {}

FontConfigWarmUp::~FontConfigWarmUp()
{
    wait();
}

void FontConfigWarmUp::wait()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace ui
