#pragma once

// The names the program is known by: the application and vendor names of the
// toolkit and the configuration, the caption of its message boxes and prompts,
// the title of its window.
constexpr const char* kAppName = "Norvane Data Server";
constexpr const char* kVendorName = "Norvane SARL";
