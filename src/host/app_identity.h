#pragma once

namespace fenn::host {

inline constexpr const char* kProductName = "Fenn Orra";
inline constexpr const char* kVersion = "0.1.0";
inline constexpr const char* kDescription = "Fenn Orra desktop writing app";
inline constexpr const char* kOrganizationDomain = "fennorra.app";
inline constexpr const char* kApplicationId = "app.fennorra.FennOrra";

} // namespace fenn::host
