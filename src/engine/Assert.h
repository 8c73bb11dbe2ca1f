// The project's assert, kept in every build type. It guards what would otherwise go on as
// undefined behaviour on a programmer's mistake (a node made its own ancestor, a routine waiting
// with no host, no running engine): the failed condition is logged with its file and line, and
// the process aborts. Bad data from files is never asserted on; it is refused with a message.
#pragma once

#define PAGODA_ASSERT(condition, message)                                                    \
    (static_cast<bool>(condition) ? static_cast<void>(0)                                     \
                                  : ::assert_detail::Fail(#condition, message, __FILE__, __LINE__))

namespace assert_detail {
/// Logs "assertion failed: <condition> (<message>) at <file>:<line>" and aborts.
[[noreturn]] void Fail(const char* condition, const char* message, const char* file, int line);
}  // namespace assert_detail
