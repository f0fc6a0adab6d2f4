// The program's own executable, where the files that travel with it are.
#pragma once

#include <string>

namespace chipplan {

// The absolute path of the running executable; empty when the system does
// not say.
std::string executablePath();

}  // namespace chipplan
