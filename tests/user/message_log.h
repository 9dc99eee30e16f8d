// The window tests' support lives in tests/support/window_test_support.h.
#pragma once

#include "tests/support/window_test_support.h"
