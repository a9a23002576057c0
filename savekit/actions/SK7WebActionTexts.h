#pragma once
// The fixed texts of the web transfer actions and the collection proxy persistence
// actions: the default script address, the start, success and error log texts, the
// default file name of the proxies and the separators of their default tags.

#include <string_view>

namespace ludomat::savekit::texts::webactions {

// The initial script address of the web actions.
inline constexpr std::string_view kDefaultUrl = "http://localhost/SK7.php";
inline constexpr std::string_view kUrlTooltip =
    "The URL to our SK7.PHP file. The Stowkeep setup guide for SK7Web explains how to install it.";

// Followed directly by the action's path.
inline constexpr std::string_view kDownloadStart = "Downloading from ";
inline constexpr std::string_view kUploadStart = "Uploading to ";
inline constexpr std::string_view kDeleteStart = "Deleting on the web: ";
inline constexpr std::string_view kTransferError = "The web transfer failed for ";
// Around the path of the success entry.
inline constexpr std::string_view kSuccessBefore = "The web transfer of ";
inline constexpr std::string_view kSuccessAfter = " succeeded";
inline constexpr std::string_view kNoHost = "Stowkeep: the machine has no host to run the web transfer on";
inline constexpr std::string_view kDownloadComponentNoTarget = "Download component: the target game object is missing";

// --- collection proxies ----------------------------------------------------------------
inline constexpr std::string_view kProxyFileName = "collections.sk7";
// The default tag: owner name, separator, machine name, separator, reference.
inline constexpr std::string_view kTagSeparator = "_";
inline constexpr std::string_view kArrayListTagSeparator = "_ArrayList_";
inline constexpr std::string_view kHashTableTagSeparator = "_HashTable_";
inline constexpr std::string_view kProxySaved = "Saved the collection proxy to ";
inline constexpr std::string_view kProxyLoaded = "Loaded the collection proxy from ";
inline constexpr std::string_view kProxyUploading = "Uploading the collection proxy as ";
inline constexpr std::string_view kProxyDownloading = "Downloading the collection proxy as ";
inline constexpr std::string_view kProxyDownloaded = "Downloaded the collection proxy as ";
inline constexpr std::string_view kProxyNothingLoaded = "Nothing was loaded; the collection proxy keeps its contents: ";

}  // namespace ludomat::savekit::texts::webactions
