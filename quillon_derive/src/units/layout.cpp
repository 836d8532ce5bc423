// The layouts of the numbering: one translation unit of the core (see
// build.rs).

#include "layout/linear_layout.cpp"
#include "layout/mixed_radix.cpp"
#include "layout/output_budget.cpp"
