#pragma once
// The names under which the running application is found on the session
// bus, derived from the product name ("NORDA Pinecrest 104" gives
// "com.norda.Pinecrest104"): the well-known name, the object path, the
// interface and the prefix of its error names.
#include <string>

namespace pinecrest::features::companion {

std::string CompanionBusName();       // com.norda.Pinecrest104
std::string CompanionObjectPath();    // /com/norda/Pinecrest104
std::string CompanionInterface();     // com.norda.Pinecrest104.Companion
std::string CompanionErrorName(const char* what);  // com.norda.Pinecrest104.Error.<what>

// Error names the service replies with.
inline constexpr const char* kErrorInvalidRequest = "InvalidRequest";
inline constexpr const char* kErrorFrameTooLong = "FrameTooLong";
inline constexpr const char* kErrorParameters = "InvalidParameters";
inline constexpr const char* kErrorUnknownGameEvent = "UnknownGameEvent";
inline constexpr const char* kErrorGameWParam = "InvalidGameParameter";
inline constexpr const char* kErrorModeOutsideTable = "ModeOutsideTable";
inline constexpr const char* kErrorNoDevice = "NoDevice";
inline constexpr const char* kErrorUpdateStage = "InvalidUpdateStage";
inline constexpr const char* kErrorUnknownFamily = "UnknownFamily";

}  // namespace pinecrest::features::companion
