// tests/doc/DataCases.h
// The document tests read their .dat files through the shared reader.
#pragma once

#include "tests/support/DataCases.h"
