// A source made by s12gen in the test's folder, for the binary tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "support/program_runner.h"
#include "support/test_support.h"

// `dir`/`name`: `blocks` blocks of `type` ("800" or "803") and `extra` bytes after them, from
// `seed`; a failure of s12gen fails the test.
inline std::string GeneratedSource(const testing_support::TempDir& dir, const std::string& name,
                                   const std::string& type, int blocks, int extra, int seed = 1) {
    const testing_support::ProgramResult made = testing_support::RunProgram(
        S12GEN_PATH, {type, dir / name, "--blocks", std::to_string(blocks), "--extra",
                      std::to_string(extra), "--seed", std::to_string(seed)});
    EXPECT_EQ(made.exit_status, 0) << made.err;
    return dir / name;
}
