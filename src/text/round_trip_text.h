// A real as the operator would type it to get exactly that real back.
#pragma once

#include <string>

namespace chipplan {

// The shortest text that reads back as `value`: "12.5", "250", "1e-05".
std::string roundTripText(double value);

}  // namespace chipplan
