#pragma once

#include <QString>

// The words the utility's texts use for things of the computer it runs on: a Linux desktop
// printing through CUPS. Every text that names one of them takes it from here.
namespace PlatformWords {

// The machine the printer is plugged into.
inline constexpr const char *kComputer = "computer";

// The rows of the source-application popup that name kinds of application; the pages that
// decide by the chosen row compare against these.
inline constexpr const char *kBrowserRow = "Web Browser (ie Firefox, Chrome etc)";
inline constexpr const char *kPdfViewerRow = "PDF Viewer";
inline constexpr const char *kOtherApplicationRow = "Other Application i.e. a word processor";

// The same applications in running text.
inline constexpr const char *kPdfViewer = "a PDF viewer";
inline constexpr const char *kWordProcessor = "a word processor";

// CUPS's own usb backend: the device-row suffix and the name in running text.
inline constexpr const char *kSystemUsbBackendSuffix = " - Using CUPS USB Backend";
inline constexpr const char *kSystemUsbBackend = "CUPS's USB backend";

inline constexpr const char *kAdministrator = "Administrator";

// The application's name.
inline constexpr const char *kApplicationName = "Tolvane Utility";

} // namespace PlatformWords
