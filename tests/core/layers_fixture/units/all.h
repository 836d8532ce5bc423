// The units include every source.
#include "abi/abi.cpp"
#include "parse/cursor.cpp"
