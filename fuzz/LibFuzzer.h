// What libFuzzer offers to a target's own mutator.
#pragma once

#include <cstddef>

/// Changes the bytes in one of libFuzzer's own ways, and gives their new number.
extern "C" std::size_t LLVMFuzzerMutate(char* data, std::size_t size, std::size_t maxSize);
