/*
 * Turns a command's outcome into comparable text; exceptions other than CommandError pass through
 * to the caller.
 */
#include "CommandMessage.h"

#include "CommandError.h"

std::string commandMessage(const std::function<void()>& command)
{
    try {
        command();
    } catch (const race::CommandError& error) {
        return error.message();
    }
    return "(no error)";
}
