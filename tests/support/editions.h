#pragma once

#include "editions/text_set.h"

// Both editions, for the tests that hold for each of them.
inline const editions::TextSet* const both_editions[] = { &editions::english, &editions::german };
