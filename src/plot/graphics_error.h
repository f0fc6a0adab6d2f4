// The texts of the graphics screen's open statuses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace chipplan {

// The message for an open status; driverFile and fontFile name the files
// that the messages about missing or invalid files carry.
std::string graphicsErrorMessage(std::int16_t status, std::string_view driverFile, std::string_view fontFile);

}  // namespace chipplan
