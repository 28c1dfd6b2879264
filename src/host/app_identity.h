#pragma once

namespace fenn::host {

inline constexpr const char* kProductName = "Fenn Orra";
inline constexpr const char* kVersion = "0.1.0";
inline constexpr const char* kDescription = "Fenn Orra desktop writing app";
inline constexpr const char* kOrganizationDomain = "fennorra.app";
inline constexpr const char* kApplicationId = "app.fennorra.FennOrra";
// The licence as the About pane names it. No licence has been granted so far; the package and
// its metadata say the same as LicenseRef-proprietary (packaging/CMakeLists.txt).
inline constexpr const char* kLicenceName = "All rights reserved";

} // namespace fenn::host
