// Its own folder, by folder or by bare name, and the folders below.
#include "base/vocabulary.h"
#include "layout/mixed_radix.h"
#include "parse/definition.h"
#include "reads_down.h"
