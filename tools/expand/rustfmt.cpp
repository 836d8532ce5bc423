/*
 * Pipes the code through an external `rustfmt` by way of `run_program`, passing its result on
 * unchanged.
 */
#include "rustfmt.h"

#include "process.h"

namespace quillon::expand {

std::optional<std::string> run_rustfmt(std::string_view code,
                                       std::chrono::milliseconds timeout) {
  return run_program({"rustfmt", "--edition", "2021", "--emit", "stdout"}, code, timeout);
}

}  // namespace quillon::expand
