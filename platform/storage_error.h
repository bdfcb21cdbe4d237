#pragma once

#include <string>
#include <string_view>

namespace cotejo::platform {

// The answers that the file objects' open algorithm tells apart.
enum class OpenStatus { Ok, AccessDenied, NotFound, InvalidLayout, Other };

// DOS-style storage error numbers; their descriptions live in one table (storage_error.cpp).
namespace error_no {
constexpr int FileNotFound = 2;
constexpr int PathNotFound = 3;
constexpr int TooManyOpenFiles = 4;
constexpr int AccessDenied = 5;
constexpr int NotEnoughMemory = 8;
constexpr int InvalidRecordDeclaration = 13;
constexpr int GeneralFailure = 31;
constexpr int DiskFull = 112;
constexpr int InvalidName = 123;
} // namespace error_no

// The storage layer's current error, as the error service saves it when raising a message.
struct StorageError {
    int number = 0;
    std::string description;
    int file_number = 0;
    std::string file_description;
};

std::string_view describe(int number);
const StorageError& last_error(); // of the calling thread
void set_last_error(int number, int file_number = 0, std::string file_description = {});
void clear_last_error();

} // namespace cotejo::platform
