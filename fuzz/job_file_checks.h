// What must hold for reading a job file whatever its bytes: shared by the
// job file fuzzer and by the test suite, which replays its seeds.
#pragma once

#include <string>
#include <string_view>

namespace chipplan::fuzz {

// Reads `file` as a job file under several sets of mapping options, each
// time checking that a job it accepts keeps the dialogue's invariants and
// that the job saved from it reads back as the same job, and that every
// problem points into the file; then runs it whole with --job and
// --save-job: the run ends 0, 65 with its line last, or with a stop of the
// later stages, and the saved job replays to the same console and program.
// Gives the first rule broken, or an empty text when all held.
std::string checkJobFile(std::string_view file);

}  // namespace chipplan::fuzz
