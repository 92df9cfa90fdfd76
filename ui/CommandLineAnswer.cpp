/*
 * Picks the help or version text from the first argument and writes it out, reporting a failed
 * write through the exit status.
 */
#include "CommandLineAnswer.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace ui {

namespace {

constexpr std::string_view HelpText =
    "Použití: auto [--help | --version]\n"
    "\n"
    "Otevře okno „Auto - automobil“: tlačítkem „Načíst mapu“ načtete závodní\n"
    "mapu, tlačítkem „Načíst trať“ po ní přehrajete tahy auta.\n"
    "\n"
    "  --help     vypíše tuto nápovědu a skončí\n"
    "  --version  vypíše verzi programu a skončí\n"
    "\n"
    "Jiné argumenty program nebere v úvahu. Podrobnosti: man 6 auto\n";

// AUTO_VERSION is the CMake project's version (ui/CMakeLists.txt).
constexpr std::string_view VersionText = "auto (Auto - automobil) " AUTO_VERSION "\n";

} // namespace

CommandLineAnswer::CommandLineAnswer(int argc, const char* const argv[])
{
    // The text stays empty here, as for an unknown first argument, and asked() is then false;
    // "auto x --help" asks for nothing either.
    if (argc < 2 || argv[1] == nullptr)
        return;
    const std::string_view first = argv[1];
    if (first == "--help")
        text_ = HelpText;
    else if (first == "--version")
        text_ = VersionText;
}

int CommandLineAnswer::print(std::FILE* out) const
{
    errno = 0;
    const bool written = std::fwrite(text_.data(), 1, text_.size(), out) == text_.size();
    // fwrite may only fill the buffer, so an error such as a full disk can first show at the
    // flush.
    if (std::fflush(out) == 0 && written)
        return 0;
    // Kept before fprintf, which may change errno itself.
    const int error = errno;
    std::fprintf(stderr, "auto: odpověď nelze vypsat: %s\n", std::strerror(error));
    return 1;
}

} // namespace ui
